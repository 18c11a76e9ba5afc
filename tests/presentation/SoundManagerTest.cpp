/*
 * Checks how SoundManager turns game events and stored preferences into requests to the sound
 * backend. Most tests load a scene with just the sound object, publish events, run frames and
 * compare what the recording backend was asked with a list of short phrases. MarkHeard sets the
 * point from which Heard reports, so the requests made while starting up stay out of the
 * comparison. Resume acts only at the next frame, through a task, while the other events tested
 * here act at once. The last test repeats the check in the full scene, across a restart.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PrefsManager.h"
#include "host/audio/RecordingAudio.h"
#include "platform/AudioSource.h"
#include "platform/Scheduler.h"
#include "presentation/SoundManager.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

AudioClipPtr Clip(const char* name) {
  return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(8000, 0.1f));
}

class SoundManagerTest : public testing::SceneFixture {
 protected:
  // A scene of the sound object alone, its clips named after their role.
  void LoadSound() {
    GetEngine().LoadScene([this](Scene& scene) {
      GameObject& object = scene.CreateObject("Sound");
      auto& fx = scene.CreateObject("FX", &object).AddComponent<AudioSource>();
      auto& ambient = scene.CreateObject("Ambient", &object).AddComponent<AudioSource>();
      // The loop flag is what makes Heard report the music as "loop" and the effects as "play".
      ambient.loop = true;
      sound_ = &object.AddComponent<SoundManager>();
      sound_->audioSourceFX = &fx;
      sound_->audioSourceAmbient = &ambient;
      sound_->gameOver = Clip("GameOver");
      sound_->star = Clip("Star");
      sound_->hit = Clip("Hit");
      sound_->ambient = {Clip("A0"), Clip("A1"), Clip("A2")};
    });
  }

  // Loads, passes the first frame, and runs the ambient of `stored` as after a Resume.
  void StartMusic(std::int32_t stored) {
    LoadSound();
    // The first frame handles the stored volume and makes a request of its own, so it has to pass
    // before the mark is set.
    RunFrames(1);
    GetPrefs().SetInt(PrefsManager::AMBIENT, stored);
    EventManager::Resume.Publish();
    // Resume only starts a task; the music begins when that task goes on in this frame.
    RunFrames(1);
    ASSERT_TRUE(Ambient().IsPlaying());
    MarkHeard();
  }

  // The cast to a reference throws if the engine runs on another audio system, so a wrong setup
  // fails at once.
  RecordingAudio& Audio() { return dynamic_cast<RecordingAudio&>(GetEngine().GetAudio()); }
  AudioSource& Ambient() { return *sound_->audioSourceAmbient; }
  std::string AmbientClip() { return Ambient().clip ? Ambient().clip->Name() : "none"; }

  void MarkHeard() { heardFrom_ = Audio().RequestCount(); }
  // What the sound backend was asked since the mark, as "play Star", "loop A1", "pause A1",
  // "volume 0".
  std::vector<std::string> Heard() {
    using Kind = RecordingAudio::Request::Kind;
    // Only the Play requests are read for a clip name here; the others are matched to their clip
    // through the voice.
    std::map<AudioSystem::Voice, std::string> clips;
    std::vector<std::string> heard;
    const auto& requests = Audio().Requests();
    // The number of the oldest request still kept. With 120 made and 100 kept it is 20, so index 5
    // stands for request 25, and the mark stays valid even when old entries are dropped.
    const std::uint64_t first = Audio().RequestCount() - requests.size();
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const auto& request = requests[i];
      // Must come before the skip below: music started before the mark may be paused after it, and
      // the pause needs the clip's name.
      if (request.kind == Kind::Play) clips[request.voice] = request.clip;
      if (first + i < heardFrom_) continue;
      const std::string& clip = clips[request.voice];
      switch (request.kind) {
        case Kind::MasterVolume:
          // The cast drops decimals, which is enough for the volumes 0 and 1 expected here.
          heard.push_back("volume " + std::to_string(static_cast<int>(request.volume)));
          break;
        case Kind::Play:
          heard.push_back((request.loop ? "loop " : "play ") + clip);
          break;
        case Kind::Pause:
          heard.push_back("pause " + clip);
          break;
        case Kind::Resume:
          heard.push_back("resume " + clip);
          break;
        case Kind::Stop:
          heard.push_back("stop " + clip);
          break;
      }
    }
    return heard;
  }

  bool Logged(const std::string& line) {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // Points into the current scene, so it has to be set again after each load.
  SoundManager* sound_ = nullptr;
  std::uint64_t heardFrom_ = 0;
};

using Strings = std::vector<std::string>;

TEST_F(SoundManagerTest, FirstFrameTurnsTheStoredVolumeIntoASoundEvent) {
  struct Case {
    std::optional<std::int32_t> stored;
    const char* event;
    int masterVolume;
    const char* logLine;
  };
  const Case cases[] = {
      {std::nullopt, "SoundOn", 1, "Preferences loaded. volume = 1"},
      {0, "SoundOff", 0, "Preferences loaded. volume = 0"},
      {5, "SoundOn", 1, "Preferences loaded. volume = 5"},  // anything but 0 is on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    Relaunch();
    // Without a stored value the preference is left unset, and the default of 1 applies.
    if (c.stored) GetPrefs().SetInt(PrefsManager::VOLUME, *c.stored);
    LoadSound();
    ClearLog();
    RunFrames(1);
    EXPECT_TRUE(
        Logged(std::string("Event published. Callback: Sound (SoundManager) => ") + c.event));
    // No mark is set in this test, so the whole record counts: the volume must be the only request
    // so far.
    EXPECT_EQ(Heard(), Strings{"volume " + std::to_string(c.masterVolume)});
    EXPECT_EQ(LogLines().back(), c.logLine) << "written after the event went round";
  }
}

TEST_F(SoundManagerTest, TwoResumesInOneFrameStartTwoTasksThatPlayAtTheNextFrame) {
  LoadSound();
  RunFrames(1);
  GetPrefs().SetInt(PrefsManager::AMBIENT, 1);
  MarkHeard();

  EventManager::Resume.Publish();
  EventManager::Resume.Publish();
  // Each Resume starts a task of its own; the second neither replaces nor joins the first.
  EXPECT_EQ(GetEngine().GetScheduler().PendingTasks(), 2u);
  EXPECT_EQ(AmbientClip(), "none") << "nothing happens before the next frame";
  EXPECT_TRUE(Heard().empty());

  RunFrames(1);
  EXPECT_EQ(GetEngine().GetScheduler().PendingTasks(), 0u);
  EXPECT_EQ(AmbientClip(), "A1");
  EXPECT_TRUE(Ambient().IsPlaying());
  // The second task finds the music already playing its clip and lets it play on.
  EXPECT_EQ(Heard(), Strings{"loop A1"});
}

TEST_F(SoundManagerTest, AmbientChangedWhilePausedSwapsTheClipAndWaitsForResume) {
  StartMusic(0);
  EventManager::Pause.Publish();
  GetPrefs().SetInt(PrefsManager::AMBIENT, 2);
  EventManager::AmbientChanged.Publish();
  // The clip is swapped inside Publish, with no task and no frame between.
  EXPECT_EQ(AmbientClip(), "A2");
  EXPECT_FALSE(Ambient().IsPlaying());
  EXPECT_EQ(GetEngine().GetScheduler().PendingTasks(), 0u);
  RunFrames(3);
  // Swapping the clip while paused asks nothing of the backend; the old voice is stopped only at
  // the next Resume.
  EXPECT_EQ(Heard(), Strings{"pause A0"});

  // The new music is heard from the next Resume, from its beginning.
  EventManager::Resume.Publish();
  RunFrames(1);
  // A0 is stopped, not resumed, and A2 starts as a new loop.
  EXPECT_EQ(Heard(), (Strings{"pause A0", "stop A0", "loop A2"}));
}

TEST_F(SoundManagerTest, PauseAndResumeGoOnWithTheSameMusic) {
  StartMusic(1);
  EventManager::Pause.Publish();
  EventManager::Resume.Publish();
  // Resume has been published but its task has not run yet, so only the pause is heard.
  EXPECT_EQ(Heard(), Strings{"pause A1"});
  RunFrames(1);
  EXPECT_EQ(Heard(), (Strings{"pause A1", "resume A1"}));
}

TEST_F(SoundManagerTest, GameOverPlaysItsEffectBeforePausingTheMusic) {
  StartMusic(0);
  EventManager::GameOver.Publish();
  // Both requests come within Publish, with no frame run. The effect has a source of its own, so
  // pausing the music does not cut it off.
  EXPECT_EQ(Heard(), (Strings{"play GameOver", "pause A0"}));
}

TEST_F(SoundManagerTest, RunEventsPlayTheirEffectOnTopOfTheMusic) {
  StartMusic(0);
  EventManager::StarTaken.Publish();
  EventManager::HitGround.Publish();
  EventManager::HitWall.Publish();
  EventManager::StarTaken.Publish();
  // Hitting the ground and hitting a wall share one clip. No pause or stop may appear between the
  // effects.
  EXPECT_EQ(Heard(), (Strings{"play Star", "play Hit", "play Hit", "play Star"}));
  EXPECT_TRUE(Ambient().IsPlaying());
}

TEST_F(SoundManagerTest, StoredAmbientOutsideTheListKeepsTheMusic) {
  // The list has indices 0 to 2, so -1 and 3 are the nearest values outside it.
  for (std::int32_t stored : {-1, 3, 2'000'000'000}) {
    SCOPED_TRACE(stored);
    Relaunch();
    StartMusic(1);
    EventManager::Pause.Publish();
    GetPrefs().SetInt(PrefsManager::AMBIENT, stored);
    EventManager::AmbientChanged.Publish();
    EXPECT_EQ(AmbientClip(), "A1");
    EventManager::Resume.Publish();
    RunFrames(1);
    EXPECT_EQ(AmbientClip(), "A1");
    // Neither a stop nor a new loop may appear: the bad index must leave the paused voice as it
    // was, ready to go on.
    EXPECT_EQ(Heard(), (Strings{"pause A1", "resume A1"}));
  }
}

TEST_F(SoundManagerTest, SceneZeroPlaysTheStoredAmbientAfterResumeAndStopsItOnRestart) {
  GetPrefs().SetInt(PrefsManager::AMBIENT, 2);
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(2);
  sound_ = GetScene().FindComponent<SoundManager>();
  ASSERT_NE(sound_, nullptr);
  ASSERT_EQ(sound_->ambient.size(), 3u);
  EXPECT_EQ(Audio().MasterVolume(), 1.0f);
  // The stored ambient alone does not start the music; a Resume has to come first.
  EXPECT_FALSE(Ambient().IsPlaying()) << "a fresh start waits on the menu";

  EventManager::Resume.Publish();
  RunFrames(1);
  EXPECT_TRUE(Ambient().IsPlaying());
  EXPECT_EQ(Ambient().clip, sound_->ambient[2]);

  // A restart reloads the scene: the old music stops before the new scene's starts.
  MarkHeard();
  GetScene().FindComponent<LevelManager>()->Restart();
  RunFrames(3);
  // The restart replaced the scene, so the manager found earlier must not be used any more.
  sound_ = GetScene().FindComponent<SoundManager>();
  Strings music;
  // Keeps only requests for the clip Deep, the one the stored index 2 selects, and leaves out
  // volumes and effects.
  for (const std::string& heard : Heard()) {
    if (heard.ends_with(" Deep")) music.push_back(heard);
  }
  // Exactly one stop and then one loop: the two scenes' music never overlaps. This time it starts
  // without a Resume published by the test.
  EXPECT_EQ(music, (Strings{"stop Deep", "loop Deep"}));
  EXPECT_TRUE(Ambient().IsPlaying());
}

}  // namespace
}  // namespace rollway
