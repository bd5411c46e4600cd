/*
 * Checks the sound registry's name lists against the clips on disk, in both directions: a
 * registered name must lead to a playable clip, and a file in the sound folder must belong to a
 * registered name. InspectWav decodes a clip into samples between -1 and 1 or gives the reason it
 * was refused, and the length, loop and loudness tests work on that result. The remaining tests
 * pin the order of the names, exact lookup and the form of the clip paths. The tests share no
 * changing state, so they can run in any order.
 */
#include "framework/SoundRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Quorvane {
namespace {

namespace fs = std::filesystem;
using Kind = SoundRegistry::E_Kind;

// QUORVANE_SOURCE_DATA has to be defined by the build as a path string, or this does not compile.
const fs::path kSoundFolder = fs::path(QUORVANE_SOURCE_DATA) / "sound";

// Either valid is true and seconds and samples are filled, or problem says why the file was
// refused and samples stays empty.
struct WavInfo {
    bool valid = false;
    std::string problem;
    double seconds = 0.0;
    std::vector<double> samples;  // -1 ... 1
};

// Builds the number from the last byte down, so the first byte ends up lowest: 22 56 00 00 (hex)
// gives 0x5622 = 22050. It does no bounds check; the caller makes sure that at_ + count_ stays
// within the bytes, and count_ may be at most 4.
uint32_t ReadLe(const std::vector<unsigned char>& bytes_, size_t at_, int count_) {
    uint32_t value = 0;
    for (int i = count_ - 1; i >= 0; --i) value = (value << 8) | bytes_[at_ + static_cast<size_t>(i)];
    return value;
}

// Reads the chunks of a RIFF/WAVE file and checks it is the format every clip is written in:
// PCM, mono, 16 bit, 22050 Hz, with a non-empty data chunk that fits inside the file.
WavInfo InspectWav(const fs::path& path_) {
    std::ifstream in(path_, std::ios::binary);
    // A file that cannot be opened yields no bytes and is refused by the size check below.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    WavInfo info;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        info.problem = "not a RIFF/WAVE file";
        return info;
    }
    // The stored size leaves out the first 8 bytes, so a file of 1044 bytes stores 1036. A stored
    // size so large that adding 8 wraps around gives at most 7, which cannot match a file of 12
    // bytes or more.
    if (ReadLe(bytes, 4, 4) + 8 != bytes.size()) {
        info.problem = "RIFF size does not match the file size";
        return info;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(at) + 4);
        const uint32_t size = ReadLe(bytes, at + 4, 4);
        const size_t body = at + 8;
        // This check comes before any read of the body, so the reads below stay inside the file.
        if (body + size > bytes.size()) {
            info.problem = "chunk '" + id + "' runs past the end of the file";
            return info;
        }
        if (id == "fmt ") {
            if (size < 16 || ReadLe(bytes, body, 2) != 1 || ReadLe(bytes, body + 2, 2) != 1 ||
                ReadLe(bytes, body + 4, 4) != 22050 || ReadLe(bytes, body + 14, 2) != 16) {
                info.problem = "format is not PCM mono 16-bit 22050 Hz";
                return info;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The samples are decoded right here as 16-bit mono, so the format must have been
            // checked by now.
            if (!haveFormat) {
                info.problem = "data chunk before the format chunk";
                return info;
            }
            if (size == 0 || size % 2 != 0) {
                info.problem = "data chunk is empty or holds half a sample";
                return info;
            }
            info.valid = true;
            // size is even at this point: 44100 bytes are 22050 samples, or 1 second.
            info.seconds = size / 2 / 22050.0;
            // The cast to int16_t restores the sign: bytes 00 80 read as 0x8000, become -32768 and
            // end as -1.0.
            for (size_t i = 0; i < size; i += 2)
                info.samples.push_back(static_cast<int16_t>(ReadLe(bytes, body + i, 2)) / 32768.0);
            return info;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one padding byte.
        // Chunks with other ids are skipped here too.
        at = body + size + (size % 2);
    }
    info.problem = "no data chunk";
    return info;
}

struct Registered {
    Kind kind;
    std::string name;
};

std::vector<Registered> AllRegistered() {
    std::vector<Registered> all;
    for (auto name : SoundRegistry::kMusicNames) all.push_back({Kind::BGM, std::string(name)});
    for (auto name : SoundRegistry::kEffectNames) all.push_back({Kind::EFFECT, std::string(name)});
    return all;
}

TEST(SoundRegistry, EveryRegisteredNameHasAPlayableClipOfTheRightLength) {
    for (const auto& r : AllRegistered()) {
        SCOPED_TRACE(r.name);
        const fs::path path = kSoundFolder / SoundRegistry::ClipPath(r.kind, r.name);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        const WavInfo wav = InspectWav(path);
        ASSERT_TRUE(wav.valid) << path << ": " << wav.problem;
        EXPECT_GT(wav.seconds, 0.0);
        if (r.kind == Kind::EFFECT) {
            EXPECT_LE(wav.seconds, 1.0) << "effects are short one-shots";
        } else if (r.name == "bgm_sample") {
            EXPECT_GE(wav.seconds, 4.0) << "the music player's test bed";
            EXPECT_LE(wav.seconds, 8.0);
        } else {
            EXPECT_GE(wav.seconds, 60.0) << "a player hears the beds for hours: a short loop tires";
            EXPECT_LE(wav.seconds, 120.0);
        }
    }
}

// Root mean square of count_ samples: a steady 0.5 or -0.5 gives 0.5. The range must lie inside s_
// and count_ must not be 0, which would divide by zero.
double Rms(const std::vector<double>& s_, size_t from_, size_t count_) {
    double sum = 0.0;
    for (size_t i = from_; i < from_ + count_; ++i) sum += s_[i] * s_[i];
    return std::sqrt(sum / static_cast<double>(count_));
}

TEST(SoundRegistry, MusicTurnsOverWithoutASeam) {
    for (auto name : SoundRegistry::kMusicNames) {
        SCOPED_TRACE(std::string(name));
        const WavInfo wav = InspectWav(kSoundFolder / SoundRegistry::ClipPath(Kind::BGM, name));
        // A valid clip has at least one sample, which front() and back() below rely on.
        ASSERT_TRUE(wav.valid) << wav.problem;
        const std::vector<double>& s = wav.samples;
        double largestStep = 0.0;
        for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // The jump from the last sample back to the first is one the clip makes anyway, and the
        // end still sounds (notes ring over the turn) at least as much as the quietest moment
        // inside, instead of dying away before the top.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        const size_t tenth = 22050 / 10;
        double quietest = 1.0;
        // Windows of 2205 samples move on by 551. The first tenth of a second is left out, and the
        // last window stops at least a tenth before the end, so the tail tested next is not part
        // of its own yardstick.
        for (size_t i = tenth; i + 2 * tenth <= s.size(); i += tenth / 4) quietest = std::min(quietest, Rms(s, i, tenth));
        // With a quietest window of 0.020, the tail must reach 0.018.
        EXPECT_GE(Rms(s, s.size() - tenth, tenth), 0.9 * quietest);
    }
}

TEST(SoundRegistry, EffectsAreDistinctAndEquallyLoud) {
    std::vector<std::vector<double>> clips;
    double softest = 1.0, loudest = 0.0;
    for (auto name : SoundRegistry::kEffectNames) {
        SCOPED_TRACE(std::string(name));
        const WavInfo wav = InspectWav(kSoundFolder / SoundRegistry::ClipPath(Kind::EFFECT, name));
        ASSERT_TRUE(wav.valid) << wav.problem;
        // The loudest 50 ms of each clip, the part a player hears as its loudness.
        const size_t window = std::min<size_t>(22050 / 20, wav.samples.size());
        double level = 0.0;
        // A clip shorter than 50 ms is measured once, as a whole, because window is then its full
        // length.
        for (size_t i = 0; i + window <= wav.samples.size(); i += 50) level = std::max(level, Rms(wav.samples, i, window));
        softest = std::min(softest, level);
        loudest = std::max(loudest, level);
        // Compares decoded samples, so copies that differ only in their other chunks still count
        // as the same sound.
        for (const auto& other : clips) EXPECT_NE(other, wav.samples) << "two names share one sound";
        clips.push_back(wav.samples);
    }
    // A loudness ratio of 1.41 is about 2.98 dB and passes; 1.5 is about 3.5 dB and fails. A
    // silent clip among audible ones makes the ratio infinite and fails as well.
    EXPECT_LE(20.0 * std::log10(loudest / softest), 3.0) << "effects within 3 dB of each other";
}

TEST(SoundRegistry, EveryFileInTheSoundFolderIsARegisteredClip) {
    std::set<std::string> expected;
    for (const auto& r : AllRegistered()) expected.insert(SoundRegistry::ClipPath(r.kind, r.name));

    ASSERT_TRUE(fs::is_directory(kSoundFolder)) << kSoundFolder;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSoundFolder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // generic_string writes forward slashes on every platform, as ClipPath does, so the two
        // compare as plain strings.
        const std::string relative = fs::relative(entry.path(), kSoundFolder).generic_string();
        EXPECT_TRUE(expected.count(relative)) << relative << " is not registered under any name";
    }
    // Once each file is known to be registered, equal counts mean that no registered clip is
    // missing.
    EXPECT_EQ(files, expected.size());
}

TEST(SoundRegistry, KeepsTheAuthoredOrderWhereItIsNotAlphabetical) {
    ASSERT_EQ(SoundRegistry::kMusicNames.size(), 4u);

    // the name with the space sorts before the one without it
    EXPECT_EQ(SoundRegistry::kEffectNames[7], "pt_sfx_ingame_block_3x3_use 1");
    // Plain string sorting would put this name first, as it is a prefix of the other, so sorting
    // the list would break this pair.
    EXPECT_EQ(SoundRegistry::kEffectNames[8], "pt_sfx_ingame_block_3x3_use");

    // the combo clips run 1, 10-16, 2-9 from position 14
    const int expectedNumbers[] = {1, 10, 11, 12, 13, 14, 15, 16, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 16; ++i) {
        // For example, i = 7 is position 21 and clip 16, and i = 8 is position 22 and clip 2.
        EXPECT_EQ(SoundRegistry::kEffectNames[14 + i],
                  "pt_sfx_ingame_block_break_" + std::to_string(expectedNumbers[i]));
    }
    EXPECT_EQ(SoundRegistry::kEffectNames[13], "pt_sfx_ingame_block_break");
    EXPECT_EQ(SoundRegistry::kEffectNames[30], "pt_sfx_ingame_block_drop");
}

TEST(SoundRegistry, LooksNamesUpExactlyAndOnlyInTheirOwnList) {
    for (const auto& r : AllRegistered()) {
        const auto index = SoundRegistry::Index(r.kind, r.name);
        // Position 0 is a valid answer, so the test asks whether there is a value, not whether it
        // is nonzero.
        ASSERT_TRUE(index.has_value()) << r.name;
        const auto at = static_cast<size_t>(*index);
        // An index counts within the list of its own kind, so it has to be read back from that
        // same list.
        const std::string_view back =
            r.kind == Kind::BGM ? SoundRegistry::kMusicNames.at(at) : SoundRegistry::kEffectNames.at(at);
        EXPECT_EQ(back, r.name) << "names are unique, so each maps back to itself";
    }

    EXPECT_EQ(SoundRegistry::MusicIndex("pt_bgm_lobby_normal"), 2);
    EXPECT_EQ(SoundRegistry::EffectIndex("pt_sfx_ingame_block_3x3_use 1"), 7);
    EXPECT_EQ(SoundRegistry::EffectIndex("pt_sfx_ingame_block_3x3_use"), 8);
    EXPECT_EQ(SoundRegistry::EffectIndex(SoundRegistry::kEffectNames.back()),
              static_cast<int>(SoundRegistry::kEffectNames.size()) - 1)
        << "the last of the list";

    const char* unregisteredEffects[] = {
        "button",                          // the message box's sound name, never registered
        "",                                //
        "pt_sfx_ingame_block_3x3_use  1",  // two spaces
        "pt_sfx_ingame_block_3x3_use_1",   //
        "PT_SFX_COMMON_BUTTON",            // case matters
        "pt_sfx_common_button ",           // trailing space
        "pt_sfx_ingame_block_break_17",    //
        "pt_bgm_ingame_normal",            // a music name is not an effect
    };
    for (const char* name : unregisteredEffects) EXPECT_FALSE(SoundRegistry::EffectIndex(name)) << name;
    EXPECT_FALSE(SoundRegistry::MusicIndex("pt_sfx_common_button"));
    // A lookup takes the bare name; the extension is added by ClipPath.
    EXPECT_FALSE(SoundRegistry::MusicIndex("st_lobby_bgm.wav"));
}

TEST(SoundRegistry, ClipPathsUseTheNameAsItStands) {
    // The path is relative to the sound folder: the kind picks the subfolder, and a space in the
    // name is kept.
    EXPECT_EQ(SoundRegistry::ClipPath(Kind::BGM, "st_lobby_bgm"), "bgm/st_lobby_bgm.wav");
    EXPECT_EQ(SoundRegistry::ClipPath(Kind::EFFECT, "pt_sfx_ingame_block_3x3_use 1"),
              "effect/pt_sfx_ingame_block_3x3_use 1.wav");
}

}  // namespace
}  // namespace Quorvane
