#pragma once
// The harness of the tests that play scripted and bot runs of small levels and read them back from
// their traces. Each run starts and stops its own engine, as the command line does, so these tests
// set up only the folders and the log.
// Boards are pictures of their bottom rows (see BoardFixture.h): the last string is row 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "RunSandboxTest.h"
#include "app/headless/HeadlessRun.h"
#include "app/headless/Trace.h"
#include "framework/Debug.h"

namespace Quorvane::App::HeadlessTesting {

using Records = std::vector<Trace::Record>;

// Row 1: g b r p c y; row 0: r r g y p p. The red chip at (2, 1) moved down completes three reds in
// row 0; the chips above fall into the gap and nothing else matches. The purple chip at (3, 1)
// moved down would complete three purples, so a move is left afterwards and no shuffle mixes the
// board. No generators: nothing new comes in.
extern const std::vector<std::string> kThreeReds;

PacketGameInfo Level(const std::vector<std::string>& rows, const std::string& goals, int moves);

// Generators on every column above four rows of random colours.
PacketGameInfo GeneratedLevel(const std::string& goals, int moves);

class HeadlessRunTest : public Testing::RunSandboxTest {
protected:
    void SetUp() override {
        RunSandboxTest::SetUp();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error || type == LogType::Exception) errors.push_back(message);
        });
    }

    // Plays the script and returns the trace text.
    std::string TraceOf(const PacketGameInfo& level, const std::string& script, uint64_t seed = 5,
                        HeadlessRunReport* report = nullptr) {
        ScriptParseResult parsed = ParseScript(script);
        EXPECT_TRUE(parsed.script) << parsed.error->ToString();
        std::ostringstream trace;
        HeadlessRunSettings settings;
        settings.level = level;
        settings.seed = seed;
        settings.script = parsed.script;
        settings.trace = &trace;
        HeadlessRunReport result = PlayHeadless(settings);
        EXPECT_EQ(result.exitStatus, 0) << result.error;
        if (report) *report = result;
        return trace.str();
    }
    Records Play(const PacketGameInfo& level, const std::string& script, uint64_t seed = 5) {
        return Lines(TraceOf(level, script, seed));
    }
    static Records Lines(const std::string& text) {
        Records records;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) records.push_back(Trace::Record::parse(line));
        return records;
    }
    static Records Events(const Records& all, const std::string& event) {
        Records found;
        for (const auto& r : all)
            if (r["event"] == event) found.push_back(r);
        return found;
    }
    // The first effect sound of that name, or null.
    static const Trace::Record* Sound(const Records& all, const std::string& name) {
        for (const auto& r : all)
            if (r["event"] == "sound" && r["name"] == name) return &r;
        return nullptr;
    }

    std::vector<std::string> errors;
};

}  // namespace Quorvane::App::HeadlessTesting
