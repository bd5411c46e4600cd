/*
 * Checks the music and effect players behind SoundManager by stepping game frames and comparing
 * the headless device's log of plays, stops and one-shots. Music runs on a looping channel whose
 * volume moves by 0.1 every six frames, and a new track waits until the old one has faded out.
 * Effects sound as one-shots on a second channel, and listeners hear requests whether or not a
 * clip sounds. The effect mute and the debug output are shared by the whole process, so the
 * fixture clears them before and after a test.
 */
#include "framework/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessTest.h"
#include "backends/headless/RecordingAudio.h"
#include "engine/GameObject.h"
#include "framework/Debug.h"
#include "framework/PlayerSettings.h"
#include "framework/SoundRegistry.h"

namespace Quorvane {
namespace {

using Kind = PlayedSound::Kind;

constexpr const char* kLobby = "pt_bgm_lobby_normal";
constexpr const char* kIngame = "pt_bgm_ingame_normal";
constexpr const char* kDrop = "pt_sfx_ingame_block_drop";
constexpr const char* kMove = "pt_sfx_ingame_block_move";
constexpr const char* kRoll = "pt_sfx_ingame_block_2x2_loop";

// One fade step is 0.1 s of game time: six frames of the fixed 1/60 s step.
constexpr int kTickFrames = 6;

// Gives a test the manager, the errors logged since SetUp and helpers that read the device's sound
// log or move a fade along.
class SoundManagerTest : public Testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // effectMute is static and would carry over from another test, so it is cleared here and
        // again in TearDown.
        EffectPlayer::effectMute = false;
        Debug::ResetForTesting();
        Debug::SetConsoleSink([this](LogType type, const std::string& message, const std::string&) {
            if (type == LogType::Error) logged.push_back(message);
        });
        // Fetched after the sink is in place, so errors logged while the manager is made are
        // caught as well.
        manager = SoundManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The sink holds this fixture's address and must be gone before the fixture is.
        Debug::SetConsoleSink(nullptr);
        Debug::ResetForTesting();
        EffectPlayer::effectMute = false;
        HeadlessTest::TearDown();
    }

    // Asks the manager at each call instead of keeping the pointer, since some tests destroy or
    // replace the player.
    SoundPlayerBase* music() { return manager->bgm(); }
    BGMPlayerFadeInOut* fading() { return dynamic_cast<BGMPlayerFadeInOut*>(manager->bgm()); }
    // The level that the fade moves. The player's setting is kept apart from it, in gain().
    float volume() { return music()->audioSource->volume(); }

    // What the channels did with one clip, in order.
    std::vector<Kind> KindsOf(const std::string& clip) {
        std::vector<Kind> kinds;
        for (const PlayedSound& s : backend().sounds())
            if (s.clip == clip) kinds.push_back(s.kind);
        return kinds;
    }
    std::vector<int64_t> FramesOf(const std::string& clip, Kind kind) {
        std::vector<int64_t> frames;
        for (const PlayedSound& s : backend().sounds())
            if (s.clip == clip && s.kind == kind) frames.push_back(s.frame);
        return frames;
    }

    // Starts a track from silence and lets it reach full volume.
    void PlayToFullVolume(const char* track) {
        // From silence the volume is 0.1 at once, reaches 1.0 nine steps later, and the fade ends
        // one step after that: 60 frames in all.
        music()->Play(track);
        ASSERT_TRUE(StepUntil([this] { return !fading()->isFading(); }, 200));
        ASSERT_FLOAT_EQ(volume(), 1.0f);
    }

    // Expects the volume to hold for a whole 0.1 s step and then move to each value in turn.
    void ExpectTicks(const std::vector<float>& levels) {
        // Must begin right on a step, that is just after a request or after a whole number of
        // steps. Five frames then leave the level alone and the sixth changes it; starting out of
        // phase would fail the comparison.
        for (float level : levels) {
            const float before = volume();
            Step(kTickFrames - 1);
            ASSERT_FLOAT_EQ(volume(), before) << "changed before the step was over";
            Step(1);
            ASSERT_NEAR(volume(), level, 1e-5f);
        }
    }

    SoundManager* manager = nullptr;
    std::vector<std::string> logged;
};

TEST_F(SoundManagerTest, CreationLoadsBothClipListsInRegistryOrderAndOpensOneChannelPerPlayer) {
    ASSERT_EQ(manager->arrBGM.size(), SoundRegistry::kMusicNames.size());
    ASSERT_EQ(manager->arrEffect.size(), SoundRegistry::kEffectNames.size());
    // Checks position as well as content: entry i must be the clip with registry name i.
    for (std::size_t i = 0; i < manager->arrBGM.size(); ++i) {
        ASSERT_TRUE(manager->arrBGM[i]);
        EXPECT_EQ(manager->arrBGM[i]->name, SoundRegistry::kMusicNames[i]);
    }
    for (std::size_t i = 0; i < manager->arrEffect.size(); ++i) {
        ASSERT_TRUE(manager->arrEffect[i]);
        EXPECT_EQ(manager->arrEffect[i]->name, SoundRegistry::kEffectNames[i]);
    }
    // The two out-of-order spots resolve to their own clips.
    EXPECT_EQ(manager->effect()->Get("pt_sfx_ingame_block_3x3_use 1"), manager->arrEffect[7]);
    EXPECT_EQ(manager->effect()->Get("pt_sfx_ingame_block_break_10"), manager->arrEffect[15]);

    ASSERT_NE(fading(), nullptr);
    ASSERT_TRUE(music()->audioSource);
    ASSERT_TRUE(manager->effect()->audioSource);
    EXPECT_NE(music()->audioSource.Get(), manager->effect()->audioSource.Get());
    EXPECT_TRUE(music()->audioSource->loop());
    EXPECT_FALSE(manager->effect()->audioSource->loop());
    EXPECT_EQ(music()->soundPath(), SoundManager::BGM_PATH);
    EXPECT_EQ(manager->effect()->soundPath(), SoundManager::EFFECT_PATH);
    EXPECT_TRUE(backend().sounds().empty()) << "nothing plays on creation";
    EXPECT_TRUE(logged.empty());
}

TEST_F(SoundManagerTest, AMusicChangeFadesTheOldTrackOutInTenStepsAndTheNewOneInFromSilence) {
    PlayToFullVolume(kLobby);
    backend().ClearSounds();

    // The whole change takes 20 steps: nine down to 0.0 after the immediate 0.9, one that swaps
    // the tracks at 0.1, nine up to 1.0, and one more before the fade counts as finished.
    music()->Play(kIngame);
    EXPECT_NEAR(volume(), 0.9f, 1e-5f) << "the first step is taken at once";
    ExpectTicks({0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f});
    EXPECT_TRUE(KindsOf(kIngame).empty()) << "the new track waits for silence";

    // One more step after silence: the old track stops and the new one starts quietly.
    ExpectTicks({0.1f});
    EXPECT_EQ(KindsOf(kLobby), std::vector<Kind>{Kind::Stop});
    EXPECT_EQ(KindsOf(kIngame), std::vector<Kind>{Kind::Play});
    EXPECT_EQ(FramesOf(kLobby, Kind::Stop), FramesOf(kIngame, Kind::Play));
    EXPECT_EQ(music()->audioSource->clip()->name, kIngame);

    ExpectTicks({0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f});
    // The fade still runs at 1.0: it ends on the step after, not on the one that reaches the
    // level.
    EXPECT_TRUE(fading()->isFading());
    Step(kTickFrames);
    EXPECT_FALSE(fading()->isFading());
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(music()->audioSource->isPlaying());
    EXPECT_TRUE(logged.empty());
}

TEST_F(SoundManagerTest, AskingForTheTrackThatPlaysChangesNothingEvenInTheMiddleOfItsFadeIn) {
    music()->Play(kLobby);
    Step(3 * kTickFrames);
    // 0.1 at once plus three steps is 0.4; a restart would drop it back to 0.1.
    const float midFade = volume();
    music()->Play(kLobby);
    EXPECT_FLOAT_EQ(volume(), midFade);

    ASSERT_TRUE(StepUntil([this] { return !fading()->isFading(); }, 200));
    music()->Play(kLobby);
    StepSeconds(2);
    EXPECT_EQ(KindsOf(kLobby), std::vector<Kind>{Kind::Play});
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_FALSE(fading()->isFading());
}

TEST_F(SoundManagerTest, ARequestDuringAFadeOutContinuesFromTheVolumeReachedAndOnlyTheLastTrackFollows) {
    PlayToFullVolume(kLobby);
    music()->Play(kIngame);
    Step(3 * kTickFrames);  // 0.9 at once, then three steps
    ASSERT_NEAR(volume(), 0.6f, 1e-5f);

    // Replaces the pending track while the old one is still heard: the level goes from 0.6 to 0.5
    // at once, needs five steps to 0.0, and the sixth starts the newest track at 0.1.
    music()->Play("st_lobby_bgm");
    EXPECT_NEAR(volume(), 0.5f, 1e-5f) << "no jump back to full volume";
    ExpectTicks({0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 0.1f});
    EXPECT_TRUE(KindsOf(kIngame).empty());
    EXPECT_EQ(KindsOf("st_lobby_bgm"), std::vector<Kind>{Kind::Play});
}

TEST_F(SoundManagerTest, StopDuringAFadeInFadesOutToSilenceAndForgetsTheTrack) {
    music()->Play(kLobby);
    Step(4 * kTickFrames);
    ASSERT_NEAR(volume(), 0.5f, 1e-5f);

    // Four steps after the initial 0.1 give 0.5. Stop() turns round from there, taking its first
    // step at once.
    music()->Stop();
    EXPECT_NEAR(volume(), 0.4f, 1e-5f) << "the fade-in is cancelled";
    ExpectTicks({0.3f, 0.2f, 0.1f, 0.0f});
    // The stop may come one step after the level reaches 0.0, as in a change of track, so that
    // step is taken before the log is read.
    Step(kTickFrames);
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    EXPECT_FALSE(music()->audioSource->isPlaying());
    EXPECT_FALSE(fading()->isFading());
    StepSeconds(2);
    EXPECT_FLOAT_EQ(volume(), 0.0f) << "nothing fades in after a stop";

    // The track was forgotten, so asking for it again starts it.
    music()->Play(kLobby);
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SoundManagerTest, BadNamesLogTheirErrorAndPlayNothing) {
    struct Case {
        const char* what;
        void (*ask)(SoundManager&);
        std::string error;
    };
    // These lambdas capture nothing, so they convert to the plain function pointers of ask. The
    // cases run one after another on the same manager, and the sound log must stay empty over all
    // of them.
    const Case cases[] = {
        {"unknown music", [](SoundManager& m) { m.bgm()->Play("pt_bgm_nowhere"); },
         "pt_bgm_nowhere에 해당하는 사운드가 없습니다"},
        {"empty music name", [](SoundManager& m) { m.bgm()->Play(""); }, "strKey_가 ''입니다."},
        {"a bare \"button\"", [](SoundManager& m) { m.effect()->Play("button"); },
         "button에 해당하는 사운드가 없습니다"},
        {"a name off by its space", [](SoundManager& m) { m.effect()->Play("pt_sfx_ingame_block_3x3_use1"); },
         "pt_sfx_ingame_block_3x3_use1에 해당하는 사운드가 없습니다"},
        {"unknown repeating effect", [](SoundManager& m) { m.effect()->PlayLoop("pt_sfx_roll"); },
         "pt_sfx_roll에 해당하는 사운드가 없습니다"},
    };
    for (const Case& c : cases) {
        logged.clear();
        c.ask(*manager);
        StepSeconds(1.5);
        EXPECT_EQ(logged, std::vector<std::string>{c.error}) << c.what;
        EXPECT_TRUE(backend().sounds().empty()) << c.what;
    }
    EXPECT_FALSE(manager->effect()->IsLooping("pt_sfx_roll"));
}

TEST_F(SoundManagerTest, AnUnknownTrackFadesTheCurrentOneOutAndThenPlaysNothing) {
    PlayToFullVolume(kLobby);
    music()->Play("pt_bgm_nowhere");
    // The error comes with the request itself, before the old track has faded out.
    EXPECT_EQ(logged, std::vector<std::string>{"pt_bgm_nowhere에 해당하는 사운드가 없습니다"});
    StepSeconds(3);
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop}));
    EXPECT_EQ(backend().sounds().size(), 2u);
    EXPECT_FALSE(music()->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, WithoutAMusicPlayerTheStandInPlaysNothingAndReportsStop) {
    GameObject::DestroyImmediate(fading());
    SoundPlayerBase* standIn = manager->bgm();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(dynamic_cast<BGMPlayer*>(standIn), nullptr);
    EXPECT_FALSE(standIn->audioSource);

    standIn->Play(kLobby);
    EXPECT_TRUE(logged.empty());
    standIn->Stop();
    EXPECT_EQ(logged, std::vector<std::string>{"Stop()을 _dummy에서 호출했습니다."});
    Step(10);
    EXPECT_TRUE(backend().sounds().empty());
}

TEST_F(SoundManagerTest, EffectsOverlapAsOneShotsAndTheSameOneSoundsOncePerFrame) {
    PlayToFullVolume(kLobby);
    // Clears the lobby track's own start, so that an entry for it below would be caused by the
    // effects.
    backend().ClearSounds();
    EffectPlayer* effects = manager->effect();

    effects->Play(kDrop);
    effects->Play(kMove);
    effects->Play(kMove);  // the most recent effect of this frame: dropped
    Step();
    effects->Play(kMove);  // next frame: sounds again
    Step();

    EXPECT_EQ(KindsOf(kDrop), std::vector<Kind>{Kind::OneShot});
    EXPECT_EQ(KindsOf(kMove), (std::vector<Kind>{Kind::OneShot, Kind::OneShot}));
    EXPECT_TRUE(KindsOf(kLobby).empty()) << "effects leave the music alone";
    EXPECT_TRUE(music()->audioSource->isPlaying());

    // Only the most recent effect is guarded: drop, move, drop in one frame sound three times.
    backend().ClearSounds();
    // The repeated drop is let through because move came between: the guard remembers one name,
    // not the set played in the frame.
    effects->Play(kDrop);
    effects->Play(kMove);
    effects->Play(kDrop);
    EXPECT_EQ(backend().sounds().size(), 3u);
}

// A component that plays an effect from its Update, which runs before the frame's routines.
struct DropEveryFrame : Component {
    void Update() override { SoundManager::Instance()->effect()->Play(kDrop); }
};

// The request comes at the same early point of each frame, so the guard from the frame before must
// have ended by then, or some of the three would be lost.
TEST_F(SoundManagerTest, AnEffectAskedForOnConsecutiveFramesFromAnUpdateSoundsEachFrame) {
    GameObject::Create("chip")->AddComponent<DropEveryFrame>();
    Step(3);
    EXPECT_EQ(FramesOf(kDrop, Kind::OneShot).size(), 3u);
}

TEST_F(SoundManagerTest, PlayLoopRepeatsAnEffectOneClipLengthApartUntilStopLoop) {
    EffectPlayer* effects = manager->effect();
    const float length = effects->Get(kRoll)->length;
    ASSERT_GT(length, 0.0f);

    effects->PlayLoop(kRoll);
    effects->PlayLoop(kRoll);  // already repeating: no second repetition
    EXPECT_TRUE(effects->IsLooping(kRoll));
    // Repeats fall at 0, 1, 2, 3 and 4 lengths, which makes five; the extra 0.05 s is three frames
    // of slack for the fifth.
    StepSeconds(4 * length + 0.05);
    const std::vector<int64_t> frames = FramesOf(kRoll, Kind::OneShot);
    ASSERT_EQ(frames.size(), 5u);
    // Sounds start on whole frames, so a gap may differ from the clip's length by up to one frame.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR((frames[i] - frames[i - 1]) * backend().frameSeconds(), length, backend().frameSeconds());

    effects->StopLoop(kRoll);
    effects->StopLoop(kRoll);  // no longer repeating: nothing
    effects->StopLoop(kMove);  // never repeated: nothing
    EXPECT_FALSE(effects->IsLooping(kRoll));
    StepSeconds(3 * length);
    EXPECT_EQ(FramesOf(kRoll, Kind::OneShot).size(), 5u);

    // It can be started again afterwards.
    effects->PlayLoop(kRoll);
    EXPECT_EQ(FramesOf(kRoll, Kind::OneShot).size(), 6u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SoundManagerTest, MutingTheMusicSilencesItAtOnceAndUnmutingFadesTheLastTrackBackIn) {
    PlayToFullVolume(kLobby);
    // Unlike Stop(), muting does not fade: the stop is in the log before another frame has passed.
    music()->mute(true);
    EXPECT_TRUE(music()->mute());
    EXPECT_FALSE(music()->audioSource->isPlaying());
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop}));

    // No Play() is needed: the player remembers the track, starts it again and fades in from 0.1.
    music()->mute(false);
    EXPECT_FALSE(music()->mute());
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play}));
    EXPECT_NEAR(volume(), 0.1f, 1e-5f);
    ExpectTicks({0.2f, 0.3f});
}

TEST_F(SoundManagerTest, ATrackAskedForWhileMutedIsSilentAndIsTheOneThatComesBack) {
    PlayToFullVolume(kLobby);
    music()->mute(true);
    // A muted player still takes the request in place of the old track, though nothing reaches the
    // device.
    music()->Play(kIngame);
    StepSeconds(2);
    EXPECT_TRUE(KindsOf(kIngame).empty());

    music()->mute(false);
    EXPECT_EQ(KindsOf(kIngame), std::vector<Kind>{Kind::Play});
    EXPECT_EQ(KindsOf(kLobby), (std::vector<Kind>{Kind::Play, Kind::Stop}));
}

TEST_F(SoundManagerTest, AManagerMadeAfterTheSettingsWereStoredStartsWithThem) {
    PlayerSettings::SetMusicVolume(0.3f);
    PlayerSettings::SetMusicMuted(true);
    PlayerSettings::SetSoundVolume(0.6f);
    // The settings are stored before the old manager goes, so the new one must have picked them up
    // on its own creation; ApplySettings() is not called until later.
    SoundManager::Release();
    Step();
    manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(music()->mute());
    EXPECT_FLOAT_EQ(music()->audioSource->gain(), 0.3f);
    EXPECT_FLOAT_EQ(manager->effect()->audioSource->gain(), 0.6f);
    EXPECT_FALSE(manager->effect()->mute());
    // The screen asks for its music while it is off; lifting the mute brings it in.
    music()->Play(kLobby);
    StepSeconds(1);
    EXPECT_TRUE(KindsOf(kLobby).empty());
    PlayerSettings::SetMusicMuted(false);
    manager->ApplySettings();
    EXPECT_EQ(KindsOf(kLobby), std::vector<Kind>{Kind::Play});
}

TEST_F(SoundManagerTest, ThePlayersFollowTheStoredLevelsAndMutesWhenTheSettingsAreApplied) {
    PlayToFullVolume(kLobby);
    PlayerSettings::SetMusicVolume(0.25f);
    PlayerSettings::SetSoundVolume(0.5f);
    PlayerSettings::SetSoundMuted(true);
    manager->ApplySettings();
    // gain() takes the stored level while volume() stays with the fade, so a change of setting
    // does not disturb a fade.
    EXPECT_FLOAT_EQ(music()->audioSource->gain(), 0.25f);
    EXPECT_FLOAT_EQ(volume(), 1.0f) << "the fade's own volume is untouched";
    EXPECT_FLOAT_EQ(manager->effect()->audioSource->gain(), 0.5f);
    EXPECT_TRUE(manager->effect()->mute());
    EXPECT_FALSE(music()->mute());

    PlayerSettings::SetMusicMuted(true);
    manager->ApplySettings();
    EXPECT_TRUE(music()->mute());
    EXPECT_FALSE(music()->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, MutingInTheMiddleOfAChangeStartsNothingOnTheMutedChannel) {
    PlayToFullVolume(kLobby);
    music()->Play(kIngame);
    // 0.9 at once and two steps more give 0.7, so the old track is still fading out and the new
    // one has not started.
    Step(2 * kTickFrames);
    music()->mute(true);
    StepSeconds(2);
    EXPECT_TRUE(KindsOf(kIngame).empty());
    EXPECT_FALSE(fading()->isFading());

    // The change was asked for before the mute, so it is the track that comes back.
    music()->mute(false);
    EXPECT_EQ(KindsOf(kIngame), std::vector<Kind>{Kind::Play});
}

TEST_F(SoundManagerTest, MutedEffectsAreSilentAndQuietEvenForUnknownNamesButRepeatsKeepRunning) {
    EffectPlayer* effects = manager->effect();
    effects->mute(true);
    EXPECT_TRUE(effects->mute());
    EXPECT_TRUE(EffectPlayer::effectMute);
    EXPECT_TRUE(effects->audioSource->mute());
    EXPECT_FALSE(music()->mute()) << "music has its own flag";

    effects->Play(kDrop);
    // A muted Play() says nothing about its name either; unmuted, a name without a clip would log
    // an error.
    effects->Play(SoundName::button);
    Step();
    EXPECT_TRUE(backend().sounds().empty());
    EXPECT_TRUE(logged.empty());

    // A repetition does not look at the flag: it runs on the muted channel and is heard once the
    // mute is lifted.
    effects->PlayLoop(kRoll);
    EXPECT_TRUE(effects->IsLooping(kRoll));
    effects->mute(false);
    EXPECT_FALSE(effects->audioSource->mute());
    effects->Play(kDrop);
    EXPECT_EQ(KindsOf(kDrop), std::vector<Kind>{Kind::OneShot});
}

TEST_F(SoundManagerTest, TheEffectMuteIsSharedByEveryEffectPlayer) {
    manager->effect()->mute(true);
    // The flag is static, so it outlives this player; the one that effect() returns next must also
    // pass it on to its own audio source.
    GameObject::DestroyImmediate(manager->effect());
    EffectPlayer* recreated = manager->effect();
    ASSERT_NE(recreated, nullptr);
    EXPECT_TRUE(recreated->mute());
    EXPECT_TRUE(recreated->audioSource->mute());
    recreated->Play(kDrop);
    EXPECT_TRUE(backend().sounds().empty());
    // The recreated player has its clips.
    EXPECT_EQ(recreated->Get(kDrop), manager->arrEffect[30]);
}

TEST_F(SoundManagerTest, ListenersHearEveryRequestInOrderWhetherOrNotAClipPlays) {
    std::vector<std::string> heard;
    const uint64_t first = SoundManager::AddListener([&heard](SoundEvent e) {
        heard.push_back("1 " + std::string(SoundEvent::KindName(e.kind)) + " " + e.name);
    });
    SoundManager::AddListener([&heard](SoundEvent e) {
        heard.push_back("2 " + std::string(SoundEvent::KindName(e.kind)) + " " + e.name);
    });

    music()->Play(kLobby);
    music()->Play(kLobby);  // already playing
    manager->effect()->Play(kDrop);
    manager->effect()->Play(kDrop);              // same frame
    manager->effect()->Play("button");           // unknown
    manager->effect()->mute(true);
    manager->effect()->Play(kMove);  // muted
    manager->effect()->PlayLoop(kRoll);
    manager->effect()->StopLoop(kRoll);
    music()->Stop();

    // Nine requests reach two listeners each, in the order of adding. mute() is no request and
    // leaves no entry; a stop of the music has an empty name, hence the trailing space.
    const std::vector<std::string> expected = {
        "1 music pt_bgm_lobby_normal",
        "2 music pt_bgm_lobby_normal",
        "1 music pt_bgm_lobby_normal",
        "2 music pt_bgm_lobby_normal",
        "1 effect pt_sfx_ingame_block_drop",
        "2 effect pt_sfx_ingame_block_drop",
        "1 effect pt_sfx_ingame_block_drop",
        "2 effect pt_sfx_ingame_block_drop",
        "1 effect button",
        "2 effect button",
        "1 effect pt_sfx_ingame_block_move",
        "2 effect pt_sfx_ingame_block_move",
        "1 loop pt_sfx_ingame_block_2x2_loop",
        "2 loop pt_sfx_ingame_block_2x2_loop",
        "1 stopLoop pt_sfx_ingame_block_2x2_loop",
        "2 stopLoop pt_sfx_ingame_block_2x2_loop",
        "1 stopMusic ",
        "2 stopMusic ",
    };
    EXPECT_EQ(heard, expected);

    // Repeats of a looping effect are the player's own doing, not requests.
    heard.clear();
    manager->effect()->PlayLoop(kRoll);
    StepSeconds(2);
    // One request heard by two listeners; the effects are still muted, which does not keep
    // requests from being heard.
    EXPECT_EQ(heard.size(), 2u);

    SoundManager::RemoveListener(first);
    heard.clear();
    manager->effect()->Play(kDrop);
    EXPECT_EQ(heard, std::vector<std::string>{"2 effect pt_sfx_ingame_block_drop"});
}

// A bot campaign plays level after level in one process: what the headless device writes down of
// the sounds stays bounded, keeping the latest.
TEST_F(SoundManagerTest, TheHeadlessSoundLogKeepsTheLatestSoundsWithinItsBound) {
    std::unique_ptr<AudioChannel> channel = backend().audio().CreateChannel();
    // Several times the bound, so older entries must have been dropped more than once, plus a few
    // so that it is no exact multiple.
    constexpr int kPlayed = 5 * static_cast<int>(RecordingAudioDevice::kMaxLoggedSounds) + 7;
    for (int i = 0; i < kPlayed; ++i) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "clip" + std::to_string(i);
        channel->PlayOneShot(clip, 1);
    }
    const std::vector<PlayedSound>& log = backend().sounds();
    EXPECT_LE(log.size(), RecordingAudioDevice::kMaxLoggedSounds);
    // At least half the bound must survive, so a trim may drop a block of old entries but not
    // empty the log.
    EXPECT_GE(log.size(), RecordingAudioDevice::kMaxLoggedSounds / 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().clip, "clip" + std::to_string(kPlayed - 1));
    // The entries must be the last ones without a gap: with 10 played and 3 kept, the log would
    // run from clip7 to clip9.
    EXPECT_EQ(log.front().clip, "clip" + std::to_string(kPlayed - static_cast<int>(log.size())));
}

}  // namespace
}  // namespace Quorvane
