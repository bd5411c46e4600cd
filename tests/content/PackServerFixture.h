#pragma once
// A content server on 127.0.0.1 for the content-pack tests: tables published with the real
// publisher into a folder, served by a loopback server that can also fail on chosen files
// (a status, a reply cut short, a damaged or truncated body), and a JSON-data loader pointed
// at it with the device folder in the test's data folder. Questions put to the player are
// recorded and answered by the test.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "LoopbackServer.h"
#include "content/packs/AssetBundleLoaderJsonData.h"

namespace Quorvane::Testing {

struct PackFault {
    int status = 200;          // anything but 200 is sent as is
    std::size_t keep = 0;      // > 0: only the first `keep` bytes of the body are sent
    bool cut = false;          // the full length is announced, then the connection is dropped
    bool flipMiddle = false;   // one byte in the middle of the body is changed
};

using PackFiles = std::map<std::string, std::string>;  // file name -> content

class PackServerTest : public HeadlessTest {
protected:

    void SetUp() override;
    void TearDown() override;

    // Publishes the packs (folder name -> files) as version 1.0.0 for Android.
    void Publish(const std::map<std::string, PackFiles>& packs,
                 const std::map<std::string, std::vector<std::string>>& dependencies = {});
    // The served folder of the packs, and one served file's path.
    std::filesystem::path platformFolder() const;
    std::string servedPath(const std::string& file) const;  // "/1.0.0/AssetBundle/JsonData/Android/<file>"
    void SetFault(const std::string& file, PackFault fault);
    void ClearFaults();
    // Paths requested from the server, in order, shortened to the file name.
    std::vector<std::string> fetched() const;

    // A new loader (the old one goes), as at the next start of the game.
    AssetBundleLoaderJsonData& NewLoader();
    // Check and download; true when both completed, false when a step failed and the player was
    // asked (see questions()), or nothing ended within `maxFrames`.
    bool CheckAndDownload(int maxFrames = 10000);
    // Steps until a question is asked or the run completed.
    bool StepUntilSettled(int maxFrames = 10000);
    // Steps frames, a millisecond apart so that downloads can arrive, until `done` holds.
    bool StepUntilServed(const std::function<bool()>& done, int maxFrames = 10000);
    void Answer(bool yes);

    std::filesystem::path deviceFolder() const { return userDataDir() / "JsonData"; }
    std::string Stored(const std::string& file);  // decrypted, or "" when unreadable

    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<AssetBundleLoaderJsonData> loader;
    std::vector<std::string> questions;
    bool completed = false, failed = false;

private:
    void Serve(const httplib::Request& request, httplib::Response& response);
    std::filesystem::path published_;
    mutable std::mutex lock_;
    std::map<std::string, PackFault> faults_;
    std::vector<std::function<void(bool)>> answers_;
};

}  // namespace Quorvane::Testing
