/*
 * Checks how frames, game time, repeating calls and tasks work together, using a Worker component
 * that records what ran. SetUp loads a scene holding one Worker, and each test sets the time
 * scale, starts work on it and then advances time with RunFrames. Repeating calls follow scaled
 * time, while NextFrame and WaitRealtime go on at time scale 0. Destroying the Worker's object
 * must end both kinds of work.
 */
#include <gtest/gtest.h>

#include "platform/Scheduler.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// Runs its work from tasks and repeating calls, counting what happened.
class Worker : public Component {
 public:
  int calls = 0;
  std::vector<std::string> steps;

  void Repeat(float delay, float period) {
    // The lambda captures this, so the call must not outlive the component; the last test covers
    // that.
    InvokeRepeating([this] { ++calls; }, delay, period);
  }
  void Start(Task task) { StartTask(std::move(task)); }

  Task TwoSteps() {
    steps.push_back("first");
    co_await NextFrame{};
    steps.push_back("second");
  }
  Task WaitThenNote(double seconds) {
    co_await WaitRealtime{seconds};
    steps.push_back("waited");
  }
};

class SchedulerTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene(
        [&](Scene& scene) { worker_ = &scene.CreateObject("W").AddComponent<Worker>(); });
  }
  Worker* worker_ = nullptr;
};

TEST_F(SchedulerTest, FrameTimeIsRealTimeTimesScale) {
  GetClock().SetTimeScale(0.5f);
  RunFrames(1, 0.1f);
  EXPECT_FLOAT_EQ(GetClock().DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(GetClock().TimeSinceLevelLoad(), 0.05f);
  GetClock().SetTimeScale(0.0f);
  RunFrames(10, 0.1f);
  EXPECT_EQ(GetClock().DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(GetClock().TimeSinceLevelLoad(), 0.05f) << "stands still while paused";
}

TEST_F(SchedulerTest, RepeatingCallsFollowGameTime) {
  struct Case {
    const char* what;
    float timeScale;
    float delay;
    float period;
    int frames;  // of 0.1 s
    int expectedCalls;
  };
  const Case cases[] = {
      {"zero delay is due in the same frame, also paused", 0.0f, 0.0f, 1.0f, 1, 1},
      {"paused: only the immediate call", 0.0f, 0.0f, 0.5f, 50, 1},
      {"paused: a delayed call never comes", 0.0f, 0.2f, 0.5f, 50, 0},
      {"running: 0, 0.5, 1.0, 1.5 within 2 s", 1.0f, 0.0f, 0.5f, 19, 4},
      {"running: the first call waits for its delay", 1.0f, 1.0f, 0.5f, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Worker for each case starts with calls at 0 and no repeating call left from the case
    // before.
    GetScene().Destroy(worker_->Object());
    RunFrames(1);
    worker_ = &GetScene().CreateObject("W").AddComponent<Worker>();
    GetClock().SetTimeScale(c.timeScale);
    worker_->Repeat(c.delay, c.period);
    // 19 frames reach 1.9 s, past the calls at 0, 0.5, 1.0 and 1.5 but clear of the one at 2.0, so
    // rounding cannot change the count of 4.
    RunFrames(c.frames, 0.1f);
    EXPECT_EQ(worker_->calls, c.expectedCalls);
  }
}

TEST_F(SchedulerTest, TaskRunsToItsFirstWaitAtOnceAndResumesNextFrameEvenPaused) {
  GetClock().SetTimeScale(0.0f);
  worker_->Start(worker_->TwoSteps());
  EXPECT_EQ(worker_->steps, std::vector<std::string>{"first"});
  RunFrames(1);
  EXPECT_EQ(worker_->steps, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(GetEngine().GetScheduler().PendingTasks(), 0u);
}

TEST_F(SchedulerTest, TwoTasksStartedInOneFrameBothResume) {
  worker_->Start(worker_->TwoSteps());
  worker_->Start(worker_->TwoSteps());
  RunFrames(1);
  // Both tasks wait before either resumes, so the steps come in pairs and not as first, second,
  // first, second.
  EXPECT_EQ(worker_->steps, (std::vector<std::string>{"first", "first", "second", "second"}));
}

TEST_F(SchedulerTest, RealtimeWaitRunsOnDuringAPause) {
  GetClock().SetTimeScale(0.0f);
  worker_->Start(worker_->WaitThenNote(0.5));
  // Four frames make 0.4 s, short of the 0.5 s wait; two more reach 0.6 s, clear of rounding at
  // the limit.
  RunFrames(4, 0.1f);
  EXPECT_TRUE(worker_->steps.empty());
  RunFrames(2, 0.1f);
  EXPECT_EQ(worker_->steps, std::vector<std::string>{"waited"});
}

TEST_F(SchedulerTest, TasksAndRepeatingCallsEndWithTheirComponent) {
  worker_->Start(worker_->WaitThenNote(0.1));
  worker_->Repeat(0.1f, 0.1f);
  GetScene().Destroy(worker_->Object());
  RunFrames(1);
  EXPECT_EQ(GetEngine().GetScheduler().PendingTasks(), 0u);
  RunFrames(30);  // would crash or be reported by the sanitizer if anything still ran
}

}  // namespace
}  // namespace rollway
