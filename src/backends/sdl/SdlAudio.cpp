#include "backends/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace Quorvane {

// One opening of the mixer. Clips hold it too, so that a clip kept in a cache after the
// device is gone is still freed while the mixer is open.
struct MixerSession {
    int frequency = 0, channels = 0, bytesPerSample = 0;
    Uint16 format = 0;
    // Runs when the last shared owner lets go. The mixer closes before the audio subsystem it runs
    // on, and the quit pairs with the SDL_InitSubSystem call in Open.
    ~MixerSession() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

namespace {

constexpr int kInitialMixerChannels = 32;
constexpr int kMaxMixerChannels = 256;

// A WAV file's samples in the mixer's format, converted a block at a time. The mixer's own loader
// converts a whole file in one buffer of up to sixteen times its size and keeps all of it: a
// minute of music at 22 kHz mono came to 44 MB, four times what it plays. Null when the file is
// no WAV file SDL reads (or cannot be converted); `samples` then holds nothing.
Mix_Chunk* DecodeWav(const std::filesystem::path& file, const MixerSession& session, std::vector<Uint8>& samples) {
    samples.clear();
    SDL_AudioSpec spec;
    Uint8* wav = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &wav, &bytes)) return nullptr;
    SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, static_cast<int>(spec.freq),
                                                 session.format, static_cast<Uint8>(session.channels),
                                                 session.frequency);
    const Uint32 inFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    bool ok = stream != nullptr && inFrame > 0 && spec.freq > 0;
    if (ok) {
        const double outFrame = session.bytesPerSample * session.channels;
        samples.reserve(static_cast<size_t>(static_cast<double>(bytes / inFrame) * session.frequency / spec.freq *
                                            outFrame) + 4096);
    }
    const auto drain = [&] {
        for (int ready; ok && (ready = SDL_AudioStreamAvailable(stream)) > 0;) {
            const size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(ready));
            const int got = SDL_AudioStreamGet(stream, samples.data() + at, ready);
            samples.resize(at + static_cast<size_t>(std::max(got, 0)));
            if (got <= 0) ok = got == 0;
            if (got == 0) break;
        }
    };
    const Uint32 block = inFrame * 16384;  // whole sample frames
    for (Uint32 at = 0; ok && at < bytes; at += block) {
        ok = SDL_AudioStreamPut(stream, wav + at, static_cast<int>(std::min(block, bytes - at))) == 0;
        drain();
    }
    if (ok) ok = SDL_AudioStreamFlush(stream) == 0;
    drain();
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(wav);
    Mix_Chunk* chunk = ok && !samples.empty() ? Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()))
                                              : nullptr;
    if (!chunk) std::vector<Uint8>().swap(samples);
    return chunk;
}

// A clip's samples are made the first time it plays: a level plays one of the game's four pieces
// of music, and the lobby another.
struct MixerClip {
    std::filesystem::path file;  // a WAV file still to be decoded (empty once tried)
    std::vector<Uint8> samples;  // the decoded WAV file's, which `chunk` plays
    Mix_Chunk* chunk = nullptr;
    std::shared_ptr<MixerSession> session;
    ~MixerClip() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any mixer channel still playing it
    }
    Mix_Chunk* Chunk() {
        if (!chunk && !file.empty()) {
            chunk = DecodeWav(file, *session, samples);
            file.clear();
        }
        return chunk;
    }
};

Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip) {
    return clip && clip->native ? static_cast<MixerClip*>(clip->native.get())->Chunk() : nullptr;
}

int MixerVolume(float volume) {
    // Maps 0..1 to the mixer's 0..128, clamping what lies outside: 0.5 gives 64 and 1.7 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// One main playback plus a list of overlapping one-shots. It keeps a plain reference to the device
// and uses it when stopping, so the device must outlive the channel.
class SdlChannel : public AudioChannel {
public:
    explicit SdlChannel(SdlAudioDevice& device) : device_(device) {}
    ~SdlChannel() override { Stop(); }

    void SetClip(std::shared_ptr<AudioClip> clip) override {
        // Setting the same clip again leaves it playing without a break.
        if (clip == clip_) return;
        HaltMain();  // a new clip does not go on from where the old one was
        clip_ = std::move(clip);
    }
    // Read when Play starts a sound; a sound already playing keeps the looping it started with.
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetVolume(float volume) override {
        volume_ = volume;
        ApplyVolume();
    }
    void SetMute(bool mute) override {
        mute_ = mute;
        ApplyVolume();
    }
    void Play() override {
        Mix_Chunk* chunk = ChunkOf(clip_);
        if (!chunk) return;
        HaltMain();  // playing again starts the clip from its beginning
        // Asked for after the halt, so the mixer channel just given up can be taken again.
        const int mixer = device_.FreeMixerChannel();
        if (mixer < 0) return;
        // A mixer channel keeps the volume of its last user, so it is set before the sound starts.
        // Muting plays at volume 0, which lets time run on.
        Mix_Volume(mixer, MixerVolume(mute_ ? 0 : volume_));
        // A loop count of -1 repeats until halted; 0 plays once.
        if (Mix_PlayChannel(mixer, chunk, loop_ ? -1 : 0) < 0) return;
        main_ = {mixer, device_.BeginPlayback(mixer), 1};
    }
    void Stop() override {
        HaltMain();
        for (const Playback& p : oneShots_)
            if (Owns(p)) Mix_HaltChannel(p.mixer);
        oneShots_.clear();
    }
    bool IsPlaying() const override { return main_.mixer >= 0 && Owns(main_); }
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return;
        // Finished one-shots are dropped here, so the list does not grow with each sound played.
        std::erase_if(oneShots_, [this](const Playback& p) { return !Owns(p); });
        const int mixer = device_.FreeMixerChannel();
        if (mixer < 0) return;
        const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
        Mix_Volume(mixer, MixerVolume(mute_ ? 0 : volume_ * scale));
        if (Mix_PlayChannel(mixer, chunk, 0) < 0) return;
        // The scale is kept so that ApplyVolume can work out the volume again later: channel
        // volume 0.5 and scale 0.5 give 0.25, or 32 for the mixer.
        oneShots_.push_back({mixer, device_.BeginPlayback(mixer), scale});
    }

private:
    struct Playback {
        int mixer = -1;
        uint64_t id = 0;
        float scale = 1;
    };
    // Both checks are needed. The number shows that no later sound has taken the mixer channel,
    // but it stays in place after the sound ends, so Mix_Playing tells whether it is still going.
    bool Owns(const Playback& p) const {
        return p.mixer >= 0 && device_.IsOwnPlayback(p.mixer, p.id) && Mix_Playing(p.mixer);
    }
    void HaltMain() {
        // Guarded by ownership, since the mixer channel may by now be playing another object's
        // sound.
        if (IsPlaying()) Mix_HaltChannel(main_.mixer);
        main_ = {};
    }
    void ApplyVolume() {
        if (IsPlaying()) Mix_Volume(main_.mixer, MixerVolume(mute_ ? 0 : volume_));
        for (const Playback& p : oneShots_)
            if (Owns(p)) Mix_Volume(p.mixer, MixerVolume(mute_ ? 0 : volume_ * p.scale));
    }

    SdlAudioDevice& device_;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false, mute_ = false;
    float volume_ = 1;
    Playback main_;
    std::vector<Playback> oneShots_;
};

// Keeps time on the engine's clock, so a silent clip "ends" when it would have.
class SilentChannel : public AudioChannel {
public:
    void SetClip(std::shared_ptr<AudioClip> clip) override {
        if (clip != clip_) playing_ = false;
        clip_ = std::move(clip);
    }
    void SetLoop(bool loop) override { loop_ = loop; }
    void SetVolume(float) override {}
    void SetMute(bool) override {}
    void Play() override {
        if (!clip_) return;
        playing_ = true;
        startedAt_ = Time::unscaledTime();
    }
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override {
        // A loop lasts until Stop or a change of clip. Otherwise a 2 second clip started at 10.0
        // is playing until the clock reaches 12.0. Unscaled time is used, as real sound does not
        // follow the game's time scale.
        return playing_ && clip_ && (loop_ || Time::unscaledTime() - startedAt_ < clip_->length);
    }
    void PlayOneShot(std::shared_ptr<AudioClip>, float) override {}

private:
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false, playing_ = false;
    double startedAt_ = 0;
};

}  // namespace

float WavSeconds(const std::filesystem::path& file) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes)) return -1;
    SDL_FreeWAV(buffer);
    const double bytesPerSecond =
        static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    return bytesPerSecond > 0 ? static_cast<float>(bytes / bytesPerSecond) : 0.0f;
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    std::string error;
    if (auto device = SdlAudioDevice::Open(error)) return device;
    EngineLog::Error("No sound device (" + error + "); the game runs without sound");
    return std::make_unique<SilentAudioDevice>();
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto session = std::make_shared<MixerSession>();
    Mix_QuerySpec(&session->frequency, &session->format, &session->channels);
    session->bytesPerSample = SDL_AUDIO_BITSIZE(session->format) / 8;
    Mix_AllocateChannels(kInitialMixerChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(session)));
}

SdlAudioDevice::SdlAudioDevice(std::shared_ptr<MixerSession> session)
    : session_(std::move(session)), playbacks_(kInitialMixerChannels, 0) {}

SdlAudioDevice::~SdlAudioDevice() = default;

std::shared_ptr<AudioClip> SdlAudioDevice::LoadClip(const std::filesystem::path& file,
                                                    const std::string& name) {
    auto data = std::make_shared<MixerClip>();
    data->session = session_;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // A WAV file is only measured now (WavSeconds) and decoded when it first plays; another
    // format the mixer reads is decoded now.
    if (const float seconds = WavSeconds(file); seconds >= 0) {
        data->file = file;
        clip->length = seconds;
    } else {
        // We close the file ourselves: the mixer leaks it when it does not know the format.
        SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
        if (!in) return nullptr;
        data->chunk = Mix_LoadWAV_RW(in, 0);
        SDL_RWclose(in);
        if (!data->chunk) return nullptr;
        const double bytesPerSecond =
            static_cast<double>(session_->frequency) * session_->channels * session_->bytesPerSample;
        clip->length = bytesPerSecond > 0 ? static_cast<float>(data->chunk->alen / bytesPerSecond) : 0.0f;
    }
    clip->native = std::move(data);
    return clip;
}

std::unique_ptr<AudioChannel> SdlAudioDevice::CreateChannel() {
    return std::make_unique<SdlChannel>(*this);
}

// Looks for an idle channel first, then doubles the pool: 32, 64, 128, 256. At the limit it gives
// -1 and the caller drops the new sound, leaving those already playing alone.
int SdlAudioDevice::FreeMixerChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    // An argument of -1 changes nothing and returns the present count.
    const int count = Mix_AllocateChannels(-1);
    if (count >= kMaxMixerChannels) return -1;
    const int grown = Mix_AllocateChannels(std::min(kMaxMixerChannels, count * 2));
    playbacks_.resize(static_cast<std::size_t>(grown), 0);
    return Mix_GroupAvailable(-1);
}

uint64_t SdlAudioDevice::BeginPlayback(int mixerChannel) {
    if (static_cast<std::size_t>(mixerChannel) >= playbacks_.size())
        playbacks_.resize(static_cast<std::size_t>(mixerChannel) + 1, 0);
    // Numbers start at 1 and go up, so 0 marks a mixer channel not yet used, and overwriting the
    // old number ends the former owner's claim.
    return playbacks_[static_cast<std::size_t>(mixerChannel)] = nextPlayback_++;
}

bool SdlAudioDevice::IsOwnPlayback(int mixerChannel, uint64_t playback) const {
    // A negative channel becomes a huge unsigned value and fails the range check.
    return static_cast<std::size_t>(mixerChannel) < playbacks_.size() &&
           playbacks_[static_cast<std::size_t>(mixerChannel)] == playback;
}

std::shared_ptr<AudioClip> SilentAudioDevice::LoadClip(const std::filesystem::path& file,
                                                       const std::string& name) {
    const float seconds = WavSeconds(file);
    if (seconds < 0) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = seconds;
    return clip;
}

std::unique_ptr<AudioChannel> SilentAudioDevice::CreateChannel() {
    return std::make_unique<SilentChannel>();
}

}  // namespace Quorvane
