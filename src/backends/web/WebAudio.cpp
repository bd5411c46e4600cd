/*
 * Plays the game's sound through numbered clips and channels that live in the page. WebAudioDevice
 * reads the list of replaced clips once, when it is built; LoadClip then finds each clip's length
 * and has the page load its source, and the channels pass the clip's number on when they play. The
 * length matters on this side because a channel judges from it, on the engine's clock, whether its
 * clip is still playing.
 */
#include "backends/web/WebAudio.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/web/WavLength.h"
#include "backends/web/WebPage.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Quorvane {
namespace {

// What AudioClip::native points to for this device: the page's number for the clip, -1 until it is
// loaded.
struct WebClip {
    int id = -1;
};

// Owns one channel of the page from constructor to destructor and mirrors its settings, so
// questions are answered from the fields here without asking the page.
class WebChannel : public AudioChannel {
public:
    WebChannel() : id_(qv_channel_create()) {}
    ~WebChannel() override { qv_channel_destroy(id_); }

    void SetClip(std::shared_ptr<AudioClip> clip) override {
        // Setting the same clip again does not interrupt it; another clip stops the old one first.
        if (clip != clip_) Stop();
        clip_ = std::move(clip);
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetVolume(float volume) override {
        volume_ = volume;
        // Muting sends a gain of 0 but keeps volume_, so unmuting brings back the last volume,
        // even one set while muted.
        qv_channel_gain(id_, mute_ ? 0 : volume_);
    }
    void SetMute(bool mute) override {
        mute_ = mute;
        qv_channel_gain(id_, mute_ ? 0 : volume_);
    }
    void Play() override {
        if (!clip_) return;
        playing_ = true;
        startedAt_ = Time::unscaledTime();
        qv_channel_play(id_, Id(*clip_), loop_ ? 1 : 0);
    }
    void Stop() override {
        if (playing_) qv_channel_stop(id_);
        playing_ = false;
    }
    bool IsPlaying() const override {
        // playing_ stays true after a clip runs out, so the clock decides: a 2.5 second clip
        // started at 10 counts as playing until 12.5, a looping one until Stop.
        return playing_ && clip_ && (loop_ || Time::unscaledTime() - startedAt_ < clip_->length);
    }
    // Leaves clip_ and playing_ alone, so a one-shot does not show in IsPlaying.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override {
        if (clip) qv_channel_one_shot(id_, Id(*clip), volumeScale);
    }

private:
    // The cast relies on the clip having come from this device's LoadClip.
    static int Id(const AudioClip& clip) { return clip.native ? static_cast<WebClip*>(clip.native.get())->id : -1; }

    int id_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false, mute_ = false, playing_ = false;
    float volume_ = 1;
    double startedAt_ = 0;
};

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

WebAudioDevice::WebAudioDevice(const std::filesystem::path& contentFolder) : contentFolder_(contentFolder) {
    const std::filesystem::path list = contentFolder / "sound" / "web-clips.json";
    const std::optional<std::string> text = ReadFile(list);
    // No list means no clip was replaced, which is not an error.
    if (!text) return;
    // Parsing without exceptions gives a discarded value on bad JSON, which the object check below
    // catches.
    const nlohmann::json clips = nlohmann::json::parse(*text, nullptr, false);
    if (!clips.is_object()) {
        EngineLog::Error("Cannot read " + list.string() + ": not a JSON object");
        return;
    }
    for (const auto& [wav, entry] : clips.items()) {
        if (!entry.is_object() || !entry.value("file", nlohmann::json()).is_string() ||
            !entry.value("seconds", nlohmann::json()).is_number()) {
            EngineLog::Error("Cannot read " + list.string() + ": the entry " + wav + " needs a file and seconds");
            continue;
        }
        // Keys are normalised as LoadClip normalises its file, so "sound/./a.wav" and
        // "sound/a.wav" meet in one entry.
        replacements_[(contentFolder / wav).lexically_normal()] = {contentFolder / entry["file"].get<std::string>(),
                                                                   entry["seconds"].get<float>()};
    }
}

std::shared_ptr<AudioClip> WebAudioDevice::LoadClip(const std::filesystem::path& file, const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    std::filesystem::path source = file;
    if (const auto it = replacements_.find(file.lexically_normal()); it != replacements_.end()) {
        source = it->second.file;
        // The listed length is taken as it is, so the WAV itself need not be there; only the
        // replacement file must exist.
        clip->length = it->second.seconds;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(source, ec)) return nullptr;
    } else {
        const std::optional<std::string> bytes = ReadFile(file);
        if (!bytes) return nullptr;
        const std::optional<float> seconds = WavSeconds(*bytes);
        if (!seconds) return nullptr;
        clip->length = *seconds;
    }
    auto native = std::make_shared<WebClip>();
    native->id = qv_audio_load(source.c_str());
    clip->native = native;
    return clip;
}

std::unique_ptr<AudioChannel> WebAudioDevice::CreateChannel() {
    return std::make_unique<WebChannel>();
}

}  // namespace Quorvane
