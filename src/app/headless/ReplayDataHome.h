#pragma once
// The stored progress a recording of the whole game starts from, and the data home a replay of
// it runs in.
//
// A window run being recorded notes what the store holds before the game starts: the player's
// record and the language (ReadRecordedStart); the recording names both (`player`, `language`).
// A replay makes a data home of its own in the temporary folder, puts them in it and plays there
// (ReplayDataHome), so the player's own data home is never read or written, and removes it after.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/Script.h"

namespace Quorvane::App {

// What the store of this run holds now; `languageOverride` is the code --lang gives, which the run
// plays in whatever is stored.
RecordedStart ReadRecordedStart(std::optional<int32_t> languageOverride);

class ReplayDataHome {
public:
    // The data home with `start` stored in it, made the run's; null with the reason when it cannot
    // be made or written.
    static std::unique_ptr<ReplayDataHome> Make(const RecordedStart& start, std::string& error);
    // Closes the store, gives the run its former data home back and removes this one.
    ~ReplayDataHome();
    ReplayDataHome(const ReplayDataHome&) = delete;
    ReplayDataHome& operator=(const ReplayDataHome&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

private:
    ReplayDataHome(std::filesystem::path dir, std::filesystem::path previous)
        : dir_(std::move(dir)), previous_(std::move(previous)) {}

    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

}  // namespace Quorvane::App
