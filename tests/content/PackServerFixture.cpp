/*
 * Runs content-pack tests end to end: tables are written to a source folder, published into a
 * second folder and handed out over loopback HTTP to the JSON-data loader. Requests are answered
 * on the server's threads while the test steps frames, so the planned faults they share sit behind
 * a lock. The loader reports through flags and recorded questions, and the stepping methods wait
 * for one of these to change. SetUp installs hooks that are shared by the whole process, and
 * TearDown has to put them back.
 */
#include "PackServerFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "content/GameConfig.h"
#include "content/net/HttpLoader.h"
#include "content/packs/PackPublisher.h"
#include "platform/StoredFile.h"

namespace Quorvane::Testing {

namespace fs = std::filesystem;

void PackServerTest::SetUp() {
    HeadlessTest::SetUp();
    published_ = userDataDir() / "published";
    fs::create_directories(published_);
    server = LoopbackServer::Plain();
    server->http().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Serve(request, response);
    });
    server->Start();
    GameConfig::httpURL = server->url("/");
    // a reply cut short is fetched again at once rather than 200 ms later
    HttpLoader::SetRetryPauseForTesting([](std::chrono::milliseconds) {});
    AssetBundleLoaderJsonData::SetDialog([this](const std::string& message, std::function<void(bool)> answer) {
        questions.push_back(message);
        answers_.push_back(std::move(answer));
    });
}

void PackServerTest::TearDown() {
    // The loader goes first, while the server and the dialog it uses still exist.
    loader.reset();
    server.reset();
    // The dialog lambda holds this fixture's pointer, so it must not outlive the test.
    AssetBundleLoaderJsonData::SetDialog({});
    HttpLoader::SetRetryPauseForTesting(nullptr);
    GameConfig::httpURL.clear();
    AssetBundleLoaderBase::SetDecryptKey(AssetBundleLoaderBase::DEFAULT_DECRYPT_KEY);
    HeadlessTest::TearDown();
}

void PackServerTest::Publish(const std::map<std::string, PackFiles>& packs,
                             const std::map<std::string, std::vector<std::string>>& dependencies) {
    PackPublisher::Request request;
    request.out = published_;
    request.dependencies = dependencies;
    const fs::path sources = userDataDir() / "sources";
    // A file left from an earlier call would otherwise end up in the new pack of the same name.
    fs::remove_all(sources);
    for (const auto& [name, files] : packs) {
        fs::create_directories(sources / name);
        for (const auto& [file, content] : files) std::ofstream(sources / name / file, std::ios::binary) << content;
        request.folders.push_back(sources / name);
    }
    std::string error;
    // A failed ASSERT returns from this method only; the calling test carries on.
    ASSERT_TRUE(PackPublisher::Publish(request, error)) << error;
}

fs::path PackServerTest::platformFolder() const {
    return published_ / "1.0.0" / "AssetBundle" / "JsonData" / "Android";
}

std::string PackServerTest::servedPath(const std::string& file) const {
    return "/1.0.0/AssetBundle/JsonData/Android/" + file;
}

void PackServerTest::SetFault(const std::string& file, PackFault fault) {
    std::lock_guard guard(lock_);
    faults_[servedPath(file)] = fault;
}

void PackServerTest::ClearFaults() {
    std::lock_guard guard(lock_);
    faults_.clear();
}

void PackServerTest::Serve(const httplib::Request& request, httplib::Response& response) {
    PackFault fault;
    {
        // The fault is copied under the lock, which is free again before the file is read and
        // sent.
        std::lock_guard guard(lock_);
        if (auto it = faults_.find(request.path); it != faults_.end()) fault = it->second;
    }
    if (fault.status != 200) {
        response.status = fault.status;
        response.set_content("fault", "text/plain");
        return;
    }
    // Drops the leading slash: joining an absolute path to published_ would replace it instead of
    // extending it.
    const fs::path relative = fs::path(request.path).relative_path();
    std::string error;
    auto body = StoredFile::Read(published_ / relative, error);
    if (!body || relative.empty()) {
        response.status = 404;
        return;
    }
    // The flip comes before the shortening: of 10 bytes number 5 changes, counted from 0, and a
    // keep of 4 then cuts it off again.
    if (fault.flipMiddle && !body->empty()) (*body)[body->size() / 2] ^= 0x5a;
    if (fault.keep) body->resize(std::min(fault.keep, body->size()));
    if (fault.cut) {
        // The provider runs after this method has returned, so the lambda shares ownership of the
        // bytes.
        auto data = std::make_shared<std::string>(std::move(*body));
        response.set_content_provider(data->size(), "application/octet-stream",
                                      [data](size_t offset, size_t, httplib::DataSink& sink) {
                                          // With 10 bytes announced, the first call sends bytes 0
                                          // to 4 and the next, at offset 5, returns false.
                                          if (offset >= data->size() / 2) return false;  // drop the connection
                                          sink.write(data->data() + offset, data->size() / 2 - offset);
                                          return true;
                                      });
        return;
    }
    response.set_content(*body, "application/octet-stream");
}

std::vector<std::string> PackServerTest::fetched() const {
    std::vector<std::string> files;
    for (const auto& request : server->requests()) files.push_back(fs::path(request.path).filename().string());
    return files;
}

AssetBundleLoaderJsonData& PackServerTest::NewLoader() {
    loader = std::make_unique<AssetBundleLoaderJsonData>();
    completed = failed = false;
    return *loader;
}

bool PackServerTest::CheckAndDownload(int maxFrames) {
    if (!loader) NewLoader();
    completed = failed = false;
    AssetBundleLoaderJsonData* l = loader.get();
    l->CheckVersionAssetBundle([this, l] { l->DownloadAssetBundle([this] { completed = true; },
                                                                 [this] { failed = true; }); },
                               [this] { failed = true; });
    return StepUntilSettled(maxFrames) && completed;
}

bool PackServerTest::StepUntilSettled(int maxFrames) {
    // Only a question asked from here on ends the wait; older ones stay in the list even after
    // their answer.
    const std::size_t asked = questions.size();
    return StepUntilServed([&] { return completed || failed || questions.size() > asked; }, maxFrames);
}

bool PackServerTest::StepUntilServed(const std::function<bool()>& done, int maxFrames) {
    // downloads run on their own threads: give them a moment between frames
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void PackServerTest::Answer(bool yes) {
    ASSERT_FALSE(answers_.empty()) << "no question is open";
    // Taken out of the list before the call, since an answer may lead to a new question, which
    // appends to the same list.
    auto answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    answer(yes);
}

std::string PackServerTest::Stored(const std::string& file) {
    if (!loader) NewLoader();
    return loader->DecryptFile(deviceFolder() / file).value_or("");
}

}  // namespace Quorvane::Testing
