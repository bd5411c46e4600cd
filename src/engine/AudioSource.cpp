/*
 * Plays sounds through a backend channel that each source makes on first need and holds until it
 * is destroyed. Setters store their value before passing it on, so settings made before the engine
 * starts reach the channel when it is made. Loaded clips are shared through a cache that belongs
 * to the current engine.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/Paths.h"

namespace Quorvane {

AudioChannel* AudioSource::channel() {
    // A failed creation leaves the pointer null, so the next call tries again.
    if (!channel_ && Engine::IsStarted()) {
        channel_ = Engine::backend().audio().CreateChannel();
        if (channel_) {
            channel_->SetLoop(loop_);
            channel_->SetVolume(volume_ * gain_);
            channel_->SetMute(mute_);
            channel_->SetClip(clip_);
        }
    }
    return channel_.get();
}

void AudioSource::Awake() {
    channel();
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (channel_) channel_->Stop();
    channel_.reset();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* c = channel()) c->SetLoop(loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // The channel gets one number for both factors: volume 0.5 with gain 0.4 plays at 0.2.
    if (auto* c = channel()) c->SetVolume(volume_ * gain_);
}

void AudioSource::SetGain(float gain) {
    gain_ = std::clamp(gain, 0.0f, 1.0f);
    if (auto* c = channel()) c->SetVolume(volume_ * gain_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (auto* c = channel()) c->SetMute(mute);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    if (auto* c = channel()) c->SetClip(clip_);
}

void AudioSource::Play() {
    if (auto* c = channel(); c && clip_) c->Play();
}

void AudioSource::Stop() {
    if (auto* c = channel()) c->Stop();
}

bool AudioSource::isPlaying() const {
    // Reads the member directly, so asking does not create a channel.
    return channel_ && channel_->IsPlaying();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (auto* c = channel()) c->PlayOneShot(std::move(clip), volumeScale);
}

namespace {
struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};
std::map<std::string, std::shared_ptr<AudioClip>>& cache() {
    return Engine::current().Part<ClipCache>().clips;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClips::Load(const std::string& relativePath) {
    // The key is the path text as given, so two spellings of one file are loaded separately.
    if (auto it = cache().find(relativePath); it != cache().end()) return it->second;
    if (!Engine::IsStarted()) return nullptr;
    auto path = Paths::ContentDir() / relativePath;
    auto name = std::filesystem::path(relativePath).stem().string();
    auto clip = Engine::backend().audio().LoadClip(path, name);
    if (!clip) {
        EngineLog::Error("Cannot read the sound clip " + path.string());
        // Failures are not cached: the next request tries the file again.
        return nullptr;
    }
    cache()[relativePath] = clip;
    return clip;
}

void AudioClips::ClearCache() {
    // Sources still holding a clip keep it alive through their shared pointer.
    cache().clear();
}

}  // namespace Quorvane
