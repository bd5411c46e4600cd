#pragma once
// One copy of the game at a time on a data home: the copy that holds the player's record keeps a
// lock on a file there for as long as it runs. The operating system drops the lock when the process
// ends, however it ends, so a killed game never locks the player out.
#include <filesystem>
#include <memory>
#include <string>

namespace Quorvane {

class DataHomeLock {
public:
    ~DataHomeLock();
    DataHomeLock(const DataHomeLock&) = delete;
    DataHomeLock& operator=(const DataHomeLock&) = delete;

    // The lock on `dataHome`, or null with `error` saying why: another copy holds it, or the lock
    // file cannot be made.
    static std::unique_ptr<DataHomeLock> Take(const std::filesystem::path& dataHome, std::string& error);

private:
    explicit DataHomeLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace Quorvane
