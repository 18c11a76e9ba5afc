/*
 * Drives the screen of Scene 0 through scores, pause and continue, game over, network states and
 * the sound switch, and reads the outcome off labels, buttons, sprites and saved settings. SetUp
 * loads the scene and runs one frame, so a test starts in the menu with its components already
 * running. Labels and the play button are read after a further frame, while Continue, Pause,
 * Resume and Sound are checked straight after the call. The events are static and outlive a test's
 * own objects, so a test that subscribes a probe also unsubscribes it.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/AudioSystem.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class UIManagerTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
  // Looked up again on each call, so after a test reloads the scene this yields the new scene's
  // component. The result is dereferenced unchecked: the scene has to contain one.
  UIManager& Ui() { return *GetScene().FindComponent<UIManager>(); }
  PlayerManager& Ball() { return *GetScene().FindComponent<PlayerManager>(); }
  // Returns a reference into the live Text, so it shows the label as of now and must not be kept
  // across a scene load.
  const std::string& PlayLabel() {
    return Ui().playBtn->Object().GetComponentInChildren<Text>()->text;
  }
  bool Active(Button* button) { return button->Object().ActiveSelf(); }
};

TEST_F(UIManagerTest, LabelsShowScoreBestAndAttempts) {
  auto& score = *GetScene().FindComponent<ScoreManager>();
  struct Case {
    std::int32_t score, best;
    float attempts;
    const char* large;
    const char* bestLine;
    const char* attemptsText;
    bool attemptsShown;
  };
  // A score of 0 or less puts "High" in the large label with the bare best below it; a positive
  // score takes the large label and "High" moves down, so 12 with a best of 40 gives "12" and
  // "High\n40". The gameplay label shows the raw number, even -3. Attempts print without trailing
  // zeros, 10.0 as x10 and 2.5 as x2.5, and at 0 the label is hidden although its text is still
  // set.
  const Case cases[] = {
      {0, 7, 10.0f, "High", "7", "x10", true},
      {1, 7, 1.0f, "1", "High\n7", "x1", true},
      {-3, 0, 0.0f, "High", "0", "x0", false},
      {12, 40, 2.5f, "12", "High\n40", "x2.5", true},
      {12, 40, 2.5f, "12", "High\n40", "x2.5", true},  // the same values a frame on
      {0, 7, 10.0f, "High", "7", "x10", true},         // and the first ones again
  };
  for (const Case& c : cases) {
    score.score = c.score;
    score.maxScore = c.best;
    Ball().attempts = c.attempts;
    RunFrames(1);
    EXPECT_EQ(Ui().scoreGameOver->text, c.large);
    EXPECT_EQ(Ui().scoreMaxGameOver->text, c.bestLine);
    EXPECT_EQ(Ui().scoreGameplay->text, std::to_string(c.score));
    EXPECT_EQ(Ui().attempts->text, c.attemptsText);
    EXPECT_EQ(Ui().attempts->Object().ActiveSelf(), c.attemptsShown);
  }
}

TEST_F(UIManagerTest, RestartAndShareAppearOnlyAfterATenthOfASecond) {
  EXPECT_TRUE(Ui().mainMenu->ActiveSelf());
  EXPECT_FALSE(Active(Ui().restart)) << "the menu of a fresh start";
  EXPECT_FALSE(Active(Ui().share));
  EXPECT_FALSE(Active(Ui().pause));

  Ui().Continue();
  EXPECT_FALSE(Ui().mainMenu->ActiveSelf());
  EXPECT_TRUE(Active(Ui().pause));
  // One frame of exactly 0.1 s: at that time since load the buttons stay hidden.
  RunFrames(1, 0.1f - GetClock().TimeSinceLevelLoad());
  // The boundary case needs exact equality: if rounding left the clock a little above 0.1, the
  // checks that follow would no longer test the limit itself.
  ASSERT_EQ(GetClock().TimeSinceLevelLoad(), 0.1f);
  Ui().Pause();
  EXPECT_FALSE(Active(Ui().restart));
  Ui().Continue();
  // One more frame takes the time past 0.1 s, so the same Pause call now shows both buttons.
  RunFrames(1);
  Ui().Pause();
  EXPECT_TRUE(Active(Ui().restart));
  EXPECT_TRUE(Active(Ui().share));
}

TEST_F(UIManagerTest, ContinueAfterGameOverResumesFirstThenAddsTenAttempts) {
  struct Probe : Component {
    PlayerManager* ball = nullptr;
    // No attempts value in this test is -1, so a probe that was never called cannot pass for one
    // that saw 0.
    float seen = -1.0f;
    void Seen() { seen = ball->attempts; }
  };
  auto& probe = GetScene().CreateObject("Probe").AddComponent<Probe>();
  probe.ball = &Ball();
  EventManager::Resume.Subscribe(Callback(&probe, &Probe::Seen, "Seen"));

  Ball().attempts = 0.0f;
  EventManager::GameOver.Publish();
  EXPECT_TRUE(Ui().isGameOver);
  Ui().Continue();
  // The probe saw 0 and the count is 10 once Continue returns, which pins the order: publish
  // Resume, then add the ten attempts.
  EXPECT_EQ(probe.seen, 0.0f) << "Resume runs before the attempts grow";
  EXPECT_EQ(Ball().attempts, 10.0f);
  EXPECT_FALSE(Ui().isGameOver);
  EXPECT_EQ(GetClock().TimeScale(), 1.0f);

  // Not game over: only Resume, attempts unchanged.
  Ui().Continue();
  EXPECT_EQ(Ball().attempts, 10.0f);
  // A Callback built anew from the same object, method and name identifies the subscription. Left
  // in place, it would tie the shared event to a probe whose scene goes away.
  EventManager::Resume.Unsubscribe(Callback(&probe, &Probe::Seen, "Seen"));
}

TEST_F(UIManagerTest, PlayButtonDuringGameOverFollowsTheNetwork) {
  RunFrames(1);
  EXPECT_EQ(PlayLabel(), "Play");
  EXPECT_EQ(Ui().playBtn->TargetImage()->sprite, Ui().play);

  GetEngine().GetNetwork().Pin(NetworkReachability::NotReachable);
  EventManager::GameOver.Publish();
  RunFrames(1);
  EXPECT_EQ(PlayLabel(), "Check internet connection!");
  EXPECT_FALSE(Ui().playBtn->interactable);
  EXPECT_EQ(Ui().playBtn->TargetImage()->sprite, Ui().life);

  // GameOver is not published again here, so the button has to pick up the network change from a
  // frame alone. Either kind of connection brings back the same offer.
  for (auto way : {NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork}) {
    GetEngine().GetNetwork().Pin(way);
    RunFrames(1);
    EXPECT_EQ(PlayLabel(), "Save Me");
    EXPECT_TRUE(Ui().playBtn->interactable);
  }
}

TEST_F(UIManagerTest, SoundSwitchComparesTheVerySameSprite) {
  Image& image = *Ui().sound->TargetImage();
  struct Case {
    SpritePtr shown;
    Event* expected;
  };
  // A copy with equal contents but its own address. Shared pointers compare by address, so it does
  // not count as soundOn.
  auto lookalike = std::make_shared<Sprite>(*Ui().soundOn);
  // Only the soundOn pointer itself switches the sound off; the other sprites, and no sprite at
  // all, switch it on. The event in each case names the direction and is turned into the sprite
  // the switch should end on.
  const Case cases[] = {
      {Ui().soundOn, &EventManager::SoundOff},
      {Ui().soundOff, &EventManager::SoundOn},
      {lookalike, &EventManager::SoundOn},
      {nullptr, &EventManager::SoundOn},
  };
  for (const Case& c : cases) {
    image.sprite = c.shown;
    Ui().Sound();
    EXPECT_EQ(image.sprite, c.expected == &EventManager::SoundOff ? Ui().soundOff : Ui().soundOn);
  }
}

TEST_F(UIManagerTest, TheSoundSwitchRoundTripSavesTheSettingAndShowsItsSprite) {
  // The sound part published the stored state (none: on) on the first frame.
  EXPECT_EQ(Ui().sound->TargetImage()->sprite, Ui().soundOn);
  EXPECT_EQ(GetEngine().GetAudio().MasterVolume(), 1.0f);
  struct Step {
    std::int32_t volume;
    bool on;
  };
  // The order matters: the sound starts on, so the first click turns it off and stores 0, and the
  // second starts from that stored 0 and turns it back on.
  for (const Step& step : {Step{0, false}, Step{1, true}}) {
    // Emptied before the click, so that a matching line can only come from this step.
    ClearLog();
    Ui().sound->Click();  // the switch's bound action, as a person's click runs it
    EXPECT_EQ(Ui().sound->TargetImage()->sprite, step.on ? Ui().soundOn : Ui().soundOff);
    EXPECT_EQ(GetEngine().GetAudio().MasterVolume(), step.on ? 1.0f : 0.0f);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Preferences saved. volume = " + std::to_string(step.volume)),
              lines.end());
    Relaunch();
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(GetPrefs().GetInt("volume", -1), step.volume) << "saved at once";
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
}

TEST_F(UIManagerTest, ResumeActionClearsGameOverBeforePublishing) {
  EventManager::GameOver.Publish();
  struct Probe : Component {
    UIManager* ui = nullptr;
    // Starts as true, so the test fails if the probe is never called.
    bool seen = true;
    void Seen() { seen = ui->isGameOver; }
  };
  auto& probe = GetScene().CreateObject("Probe").AddComponent<Probe>();
  probe.ui = &Ui();
  // Subscribed first, so it runs before the screen's own SetGameOverFalse.
  EventManager::Resume.callbacks.insert(EventManager::Resume.callbacks.begin(),
                                        Callback(&probe, &Probe::Seen, "Seen"));
  Ui().Resume();
  // The probe ran ahead of the screen's own subscriber, so a false here can only come from Resume
  // clearing the flag before it publishes.
  EXPECT_FALSE(probe.seen);
  EventManager::Resume.Unsubscribe(Callback(&probe, &Probe::Seen, "Seen"));
}

}  // namespace
}  // namespace rollway
