/*
 * Stands in for sound output: clips carry only a name and a length read from the WAV header, and
 * channels work out from the clock whether they would still be sounding. The channels report each
 * start, stop and one-shot to the device that created them, which keeps the one shared log.
 */
#include "backends/headless/RecordingAudio.h"

#include <cstring>
#include <fstream>

#include "engine/Time.h"

namespace Quorvane {
namespace {

class RecordingChannel : public AudioChannel {
public:
    explicit RecordingChannel(RecordingAudioDevice& device) : device_(device) {}
    void SetClip(std::shared_ptr<AudioClip> clip) override { clip_ = std::move(clip); }
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetVolume(float) override {}
    void SetMute(bool) override {}
    void Play() override {
        if (!clip_) return;
        startedAt_ = Time::unscaledTime();
        playing_ = true;
        Record(PlayedSound::Kind::Play, clip_->name);
    }
    void Stop() override {
        if (playing_ && clip_) Record(PlayedSound::Kind::Stop, clip_->name);
        playing_ = false;
    }
    bool IsPlaying() const override {
        // Nothing ends a clip when its time runs out; the clock is compared on each call. A clip
        // of 2 s started at 10 s plays until just before 12 s, and a looping one until Stop.
        if (!playing_ || !clip_) return false;
        return loop_ || Time::unscaledTime() - startedAt_ < clip_->length;
    }
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float) override {
        if (clip) Record(PlayedSound::Kind::OneShot, clip->name);
    }

private:
    void Record(PlayedSound::Kind kind, const std::string& name) {
        device_.Record({kind, name, Time::frameCount(), Time::time()});
    }
    // A plain reference, so the device must outlive its channels.
    RecordingAudioDevice& device_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false, playing_ = false;
    double startedAt_ = 0;
};

// Reads n bytes, at most 4, lowest first: 10 B1 02 00 gives 0x0002B110, or 176400.
uint32_t ReadLE(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

float WavLengthSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0, dataSize = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = ReadLE(chunk + 4, 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            byteRate = ReadLE(fmt + 8, 4);
            // Skips what is left of the chunk after the 16 bytes read, plus the pad byte that
            // follows an odd size: 18 leaves 2 to skip.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            dataSize = size;
            break;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    // Also catches a data chunk met before any format chunk, and keeps the division below from
    // dividing by zero.
    if (byteRate == 0) return -1;
    // For example, 352800 bytes at 176400 bytes a second last 2 s.
    return static_cast<float>(dataSize) / static_cast<float>(byteRate);
}

std::shared_ptr<AudioClip> RecordingAudioDevice::LoadClip(const std::filesystem::path& file,
                                                          const std::string& name) {
    float length = WavLengthSeconds(file);
    // Zero is a valid length; only a negative one means the file could not be read as WAV.
    if (length < 0) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

// A full log of 8192 drops its oldest 4096 and holds 4097 after the new sound, so indexes into it
// do not stay valid.
void RecordingAudioDevice::Record(PlayedSound sound) {
    // The older half goes at once, so that keeping the bound costs one move per half-log of sounds.
    if (log.size() >= kMaxLoggedSounds) log.erase(log.begin(), log.begin() + kMaxLoggedSounds / 2);
    log.push_back(std::move(sound));
}

std::unique_ptr<AudioChannel> RecordingAudioDevice::CreateChannel() {
    return std::make_unique<RecordingChannel>(*this);
}

}  // namespace Quorvane
