/*
 * Pins down which components a scene calls, in what order and in which frame, as objects are
 * created, copied, switched off, moved and destroyed. Small components write a line into a shared
 * journal from their hooks, and each test compares it with the lines it expects, so in a full
 * comparison an extra call fails as surely as a missing one. A test usually builds a scene in
 * LoadScene, runs frames to get past the first-frame hooks, clears the journal and then makes the
 * one change it is about. Creation hooks run before LoadScene returns, or inside AddComponent once
 * the scene is in play, which decides when a component's fields must be set.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "support/HookRecorder.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

using testing::HookRecorder;
using Journal = std::vector<std::string>;

// Creates a recorder on a new object during play and notes where it stood on creation.
class Creator : public Component {
 public:
  Journal* journal = nullptr;
  bool created = false;

  void OnFrame() override {
    // Without the flag every frame would make another object.
    if (created) return;
    created = true;
    GameObject& made = SceneGraph().CreateObject("Made");
    // The position has to be set before the component is added: OnCreate runs inside AddComponent
    // and reads it.
    made.SetPosition({1, 2, 3});
    made.AddComponent<PositionProbe>(journal);
    journal->push_back("Creator returned");
  }

  class PositionProbe : public Component {
   public:
    // The journal comes in through the constructor because a field set after AddComponent returns
    // would be too late for OnCreate.
    explicit PositionProbe(Journal* j) : journal_(j) {}
    void OnCreate() override { journal_->push_back("Made.OnCreate at " + Where()); }
    void OnFirstFrame() override { journal_->push_back("Made.OnFirstFrame"); }
    void OnFrame() override { journal_->push_back("Made.OnFrame"); }

   private:
    std::string Where() const {
      const Vector3 p = Object().Position();
      // Joins the whole parts without a separator, so {1, 2, 3} reads "123".
      return std::to_string(int(p.x)) + std::to_string(int(p.y)) + std::to_string(int(p.z));
    }
    Journal* journal_;
  };
};

class SceneTest : public testing::SceneFixture {
 protected:
  // The journal is set after AddComponent returns. While a scene is being built that is early
  // enough, as creation hooks wait for the end of the build; on a scene in play OnCreate has
  // already run by then, so such a recorder's creation leaves no line.
  HookRecorder& Recorder(Scene& scene, const std::string& name) {
    HookRecorder& recorder = scene.CreateObject(name).AddComponent<HookRecorder>();
    recorder.journal = &journal_;
    return recorder;
  }
  // An object out of play with a recorder under it, "Child", that waits for its first frame.
  GameObject& HiddenParent(Scene& scene) {
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetActive(false);
    Recorder(scene, "Child").Object().SetParent(&hidden);
    return hidden;
  }
  Journal journal_;
};

TEST_F(SceneTest, LoadRunsEveryCreationHookBeforeAnyFirstFrame) {
  GetEngine().LoadScene([&](Scene& scene) {
    Recorder(scene, "A");
    Recorder(scene, "B");
  });
  // Both creation hooks ran within LoadScene; the first-frame hooks wait for a frame.
  EXPECT_EQ(journal_, (Journal{"A.OnCreate", "B.OnCreate"}));
  RunFrames(1);
  // The hooks go kind by kind across all objects, not object by object. No physics step appears,
  // since that phase comes before OnFirstFrame and a component takes part in it from its second
  // frame on.
  EXPECT_EQ(journal_, (Journal{"A.OnCreate", "B.OnCreate", "A.OnFirstFrame", "B.OnFirstFrame",
                               "A.OnFrame", "B.OnFrame", "A.OnAfterFrame", "B.OnAfterFrame"}));
}

TEST_F(SceneTest, ComponentCreatedDuringPlayIsCreatedInsideTheCallWithItsPosition) {
  GetEngine().LoadScene([&](Scene& scene) {
    scene.CreateObject("Creator").AddComponent<Creator>().journal = &journal_;
  });
  RunFrames(2);
  // "Creator returned" comes after the creation line, so OnCreate ran inside the call. The object
  // made during the first frame gets its own first frame in the second, hence a single OnFrame in
  // two frames.
  EXPECT_EQ(journal_, (Journal{"Made.OnCreate at 123", "Creator returned", "Made.OnFirstFrame",
                               "Made.OnFrame"}));
}

TEST_F(SceneTest, DestructionWaitsForTheEndOfTheFrameAndTakesTheChildren) {
  GameObject* parent = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    parent = &Recorder(scene, "Parent").Object();
    Recorder(scene, "Child").Object().SetParent(parent);
  });
  RunFrames(1);
  journal_.clear();
  GetScene().Destroy(*parent);
  // Destroy only marks the object; OnDestroy comes with the next frame.
  EXPECT_TRUE(journal_.empty());
  EXPECT_EQ(GetScene().Find("Parent"), nullptr) << "a destroyed object is out of play at once";
  RunFrames(1);
  // The child goes without being named in the call, and after its parent.
  EXPECT_EQ(journal_, (Journal{"Parent.OnDestroy", "Child.OnDestroy"}))
      << "no frame hooks for objects marked for destruction";
  EXPECT_TRUE(GetScene().Objects().empty());
}

TEST_F(SceneTest, DelayedDestructionRunsOnGameTime) {
  GetEngine().LoadScene([&](Scene& scene) { Recorder(scene, "Star"); });
  GetClock().SetTimeScale(1.0f);
  // The delay is counted in scaled time: 29 frames fall just short of the half second, the 100
  // paused ones add nothing, and two more carry it over.
  GetScene().Destroy(*GetScene().Find("Star"), 0.5f);
  RunFrames(29);
  EXPECT_NE(GetScene().Find("Star"), nullptr);
  GetClock().SetTimeScale(0.0f);
  RunFrames(100);
  EXPECT_NE(GetScene().Find("Star"), nullptr) << "a paused game stands still";
  GetClock().SetTimeScale(1.0f);
  RunFrames(2);
  EXPECT_EQ(GetScene().Find("Star"), nullptr);
}

TEST_F(SceneTest, ReloadKeepsSurvivorsAndBuildsTheRestAgain) {
  int builds = 0;
  GetEngine().LoadScene([&](Scene& scene) {
    ++builds;
    Recorder(scene, "Level");
    // The keeper is made in the first build alone. It is still there when the second build runs,
    // and making it again would give two.
    if (builds == 1) scene.MarkSurvivesLoad(Recorder(scene, "Keeper").Object());
  });
  GetClock().SetTimeScale(0.0f);  // no physics steps in the journal
  RunFrames(1);
  journal_.clear();
  // This is a request: the frame first runs its hooks on the old scene, and the reload follows at
  // its end.
  GetScene().RequestReload();
  RunFrames(1);
  EXPECT_EQ(builds, 2);
  // The old Level is destroyed before the new one is created, and the new one's first frame is
  // left for the next frame. The keeper gets neither a destruction nor a second creation.
  EXPECT_EQ(journal_, (Journal{"Level.OnFrame", "Keeper.OnFrame", "Level.OnAfterFrame",
                               "Keeper.OnAfterFrame", "Level.OnDestroy", "Level.OnCreate"}));
  EXPECT_NE(GetScene().Find("Keeper"), nullptr);
}

// Notes the objects whose components join or leave the scene, as a watcher sees them.
class WatchJournal : public SceneWatcher {
 public:
  explicit WatchJournal(Journal& journal) : journal_(journal) {}
  void Joined(Component& component) override { Note("joined ", component); }
  void Leaving(Component& component) override { Note("leaving ", component); }

 private:
  void Note(const std::string& what, Component& component) {
    // The object can still be read while its component leaves; the suffix shows that it is already
    // marked as destroyed by then.
    journal_.push_back(what + component.Object().Name() +
                       (component.Object().IsDestroyed() ? " (destroyed)" : ""));
  }
  Journal& journal_;
};

TEST_F(SceneTest, AWatcherFollowsComponentsInTheScenesOrderFromWhereverItStarts) {
  GetEngine().LoadScene([&](Scene& scene) { Recorder(scene, "Old"); });
  journal_.clear();
  WatchJournal watcher(journal_);
  // The call itself reports the components already present, so a watcher that starts late misses
  // none.
  GetScene().Watch(&watcher);
  EXPECT_EQ(journal_, (Journal{"joined Old"})) << "told of what was already there";
  Recorder(GetScene(), "New");
  EXPECT_EQ(journal_, (Journal{"joined Old", "joined New"}));
  GetScene().Destroy(*GetScene().Find("Old"));
  RunFrames(1);
  // Takes the last two lines, because the same frame has also written the frame hooks of "New"
  // ahead of them.
  const Journal end(journal_.end() - 2, journal_.end());
  EXPECT_EQ(end, (Journal{"Old.OnDestroy", "leaving Old (destroyed)"}));
  // The watcher is a local object and the scene holds a pointer to it, so it has to be taken off
  // before it goes out of scope.
  GetScene().Watch(nullptr);
  journal_.clear();
  GetScene().Destroy(*GetScene().Find("New"));
  RunFrames(1);
  EXPECT_EQ(journal_.back(), "New.OnDestroy") << "no watcher, no calls";
}

TEST_F(SceneTest, DisabledComponentsAndInactiveObjectsGetNoFrameHooks) {
  HookRecorder* disabled = nullptr;
  GameObject* inactiveParent = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    disabled = &Recorder(scene, "Disabled");
    inactiveParent = &scene.CreateObject("Hidden");
    Recorder(scene, "Child").Object().SetParent(inactiveParent);
  });
  // Disabled before any frame has run, so its OnFirstFrame is still owed. It is held back, not
  // dropped, and comes when the component is enabled further down.
  disabled->SetEnabled(false);
  inactiveParent->SetActive(false);
  journal_.clear();
  RunFrames(2);
  EXPECT_TRUE(journal_.empty());
  inactiveParent->SetActive(true);
  RunFrames(1);
  // Out of play for two frames, the child starts like a new component, first-frame hook included.
  EXPECT_EQ(journal_, (Journal{"Child.OnFirstFrame", "Child.OnFrame", "Child.OnAfterFrame"}));

  // Enabled again, or moved out from under an inactive parent: in play from the next frame.
  GameObject& moved = Recorder(GetScene(), "Moved").Object();
  // The parent is in play at this moment; switching it off next takes "Moved" out before its first
  // frame.
  moved.SetParent(inactiveParent);
  inactiveParent->SetActive(false);
  RunFrames(1);
  journal_.clear();
  disabled->SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(journal_,
            (Journal{"Disabled.OnFirstFrame", "Disabled.OnFrame", "Disabled.OnAfterFrame"}));
  journal_.clear();
  moved.SetParent(nullptr);
  RunFrames(1);
  // "Disabled" had its first frame in the frame before and now takes part in the physics step;
  // "Moved" is just starting and doesn't. Within each later phase the two keep the scene's order.
  EXPECT_EQ(journal_, (Journal{"Disabled.OnPhysicsStep", "Moved.OnFirstFrame", "Disabled.OnFrame",
                               "Moved.OnFrame", "Disabled.OnAfterFrame", "Moved.OnAfterFrame"}));
}

// In its frame hook, once, does to its target what `change` says.
class Changer : public Component {
 public:
  std::function<void(HookRecorder&)> change;
  HookRecorder* target = nullptr;

  void OnFrame() override {
    // The exchange empties the field before the change is made, so it happens once and later
    // frames find nothing to do.
    if (change) std::exchange(change, nullptr)(*target);
  }
};

TEST_F(SceneTest, AFrameHookChangingWhatIsInPlayCountsForTheRestOfTheSameWalk) {
  using Change = std::function<void(HookRecorder&)>;
  // One way of changing the target, with the state it starts from and whether its frame hooks
  // still run in the frame of the change.
  struct Case {
    const char* name;
    Change before;  // in the frame before, from outside any hook
    Change change;
    bool calledAfter;  // the target's frame hooks in the frame of the change
  };
  // Does nothing. It stands for "no preparation" in most cases and for "no change" in the last.
  const Change leave = [](HookRecorder&) {};
  const Case cases[] = {
      {"deactivated", leave, [](HookRecorder& r) { r.Object().SetActive(false); }, false},
      {"destroyed", leave, [](HookRecorder& r) { r.Object().GetScene().Destroy(r.Object()); },
       false},
      {"disabled", leave, [](HookRecorder& r) { r.SetEnabled(false); }, false},
      {"enabled again", [](HookRecorder& r) { r.SetEnabled(false); },
       [](HookRecorder& r) { r.SetEnabled(true); }, true},
      {"left alone", leave, leave, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Changer* changer = nullptr;
    HookRecorder* target = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      // Made ahead of the target, so its OnFrame comes first in the walk. The other way round, the
      // target would have had its own OnFrame before the change.
      changer = &scene.CreateObject("Changer").AddComponent<Changer>();
      target = &Recorder(scene, c.name);
    });
    changer->target = target;
    // Lets the first-frame hooks pass, so the later frames hold just the regular ones.
    RunFrames(3);  // frames in which nothing changes
    c.before(*target);
    RunFrames(1);
    journal_.clear();
    changer->change = c.change;
    RunFrames(1);
    const Journal called{std::string(c.name) + ".OnFrame", std::string(c.name) + ".OnAfterFrame"};
    // Keeps the target's OnFrame and OnAfterFrame and drops the rest, such as physics steps or a
    // destruction, which the cases don't share.
    std::erase_if(journal_,
                  [&](const std::string& e) { return std::ranges::count(called, e) == 0; });
    // The two hooks stand or fall together: a change in OnFrame settles OnAfterFrame of the same
    // frame as well.
    EXPECT_EQ(journal_, c.calledAfter ? called : Journal{});
  }
}

// Brings its target into play on its first frame.
class Activator : public Component {
 public:
  GameObject* target = nullptr;
  // Changes what is in play in the middle of the first-frame hooks, while the scene is walking
  // them.
  void OnFirstFrame() override { target->SetActive(true); }
};

TEST_F(SceneTest, WhatWasOutOfPlayComesIntoPlayWhateverWasCreatedMeanwhile) {
  GameObject* hidden = nullptr;
  GetEngine().LoadScene([&](Scene& scene) { hidden = &HiddenParent(scene); });
  RunFrames(1);
  // A component that starts while "Child" still waits must not make the scene forget the waiting
  // one.
  Recorder(GetScene(), "Spawned");
  RunFrames(1);
  journal_.clear();
  GetScene().CreateObject("Activator").AddComponent<Activator>().target = hidden;
  // In the first of these frames the activator starts and switches the parent on; the single
  // OnFrame of "Child" falls in the second.
  RunFrames(2);
  EXPECT_EQ(std::ranges::count(journal_, "Child.OnFirstFrame"), 1);
  EXPECT_EQ(std::ranges::count(journal_, "Child.OnFrame"), 1) << "from the frame after";
}

TEST_F(SceneTest, FindsChildrenAndComponentsByKind) {
  GetEngine().LoadScene([&](Scene& scene) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& child = scene.CreateObject("Price", &root);
    // Two levels below the root, which tells a search of direct children from one of the whole
    // subtree.
    scene.CreateObject("Deep", &child).AddComponent<HookRecorder>();
  });
  GameObject& root = *GetScene().Find("Root");
  ASSERT_NE(root.FindChild("Price"), nullptr);
  EXPECT_EQ(root.FindChild("Deep"), nullptr) << "only direct children";
  // Looks at the object itself and not below it; GetComponentInChildren goes down to any depth,
  // here to the grandchild.
  EXPECT_EQ(root.GetComponent<HookRecorder>(), nullptr);
  ASSERT_NE(root.GetComponentInChildren<HookRecorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<HookRecorder>()->Object().Name(), "Deep");
}

// Notes its configured value and where its object stands when created.
class Configured : public Component {
 public:
  // Set on the template and carried over to each copy before the copy's OnCreate, which is why
  // that hook can already report it.
  int value = 0;
  Journal* journal = nullptr;
  void OnCreate() override {
    const Vector3 p = Object().Position();
    journal->push_back(Object().Name() + " value " + std::to_string(value) + " at " +
                       std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," +
                       std::to_string(int(p.z)));
  }
  void OnFrame() override { journal->push_back(Object().Name() + ".OnFrame"); }
};

TEST_F(SceneTest, CopiesOfATemplateAreConfiguredAndCreatedInPlace) {
  GameObject* piece = nullptr;
  GameObject* root = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    root = &scene.CreateObject("Lane");
    root->SetPosition({-2, 0, 0});
    piece = &scene.CreateTemplate("Piece");
    GameObject& block = scene.CreateObject("Obstacle", piece);
    block.SetLocalPosition({0, 1, 2});
    auto& configured = block.AddComponent<Configured>();
    configured.value = 7;
    configured.journal = &journal_;
  });
  RunFrames(1);
  EXPECT_TRUE(journal_.empty()) << "a template takes no part in play";

  // The position is in world coordinates although a parent is given: the copy stands at x -2,
  // where a local position under the lane at -2 would give -4. The obstacle adds its own {0, 1, 2}
  // and ends at -2,1,42.
  GameObject& copy = GetScene().Instantiate(*piece, {-2, 0, 40}, Quaternion::Identity(), root);
  EXPECT_EQ(journal_, Journal{"Obstacle value 7 at -2,1,42"});
  EXPECT_EQ(copy.Parent(), root);
  EXPECT_FALSE(copy.IsTemplate());
  ASSERT_NE(copy.FindChild("Obstacle"), nullptr);
  // The copy has a child of its own and doesn't share the template's.
  EXPECT_NE(copy.FindChild("Obstacle"), piece->FindChild("Obstacle"));
  RunFrames(1);
  EXPECT_EQ(journal_.back(), "Obstacle.OnFrame");
  // A search by kind also returns components on templates, so code that wants those in play has to
  // sort them out.
  EXPECT_EQ(GetScene().FindComponents<Configured>().size(), 2u) << "template and copy";
}

// A copy made while the scene is built is created at once, before what was built ahead of it;
// first frames and destructions still go by the scene's order.
TEST_F(SceneTest, SpawnsWhileSomethingWaitsOutOfPlayLeaveItWaitingForItsFirstFrame) {
  GameObject* hidden = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    hidden = &HiddenParent(scene);
    Recorder(scene, "Early");
  });
  RunFrames(1);
  // Each spawn gets a frame to itself, so the scene deals with new first frames three times while
  // "Child" is still waiting.
  for (const char* name : {"First", "Second", "Third"}) {
    Recorder(GetScene(), name);
    RunFrames(1);
    EXPECT_EQ(std::ranges::count(journal_, std::string(name) + ".OnFirstFrame"), 1) << name;
  }
  EXPECT_EQ(std::ranges::count(journal_, "Child.OnFirstFrame"), 0);
  hidden->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(std::ranges::count(journal_, "Child.OnFirstFrame"), 1);
  // The journal is never cleared in this test, so the count would also show a second first frame
  // given to a component that had started long ago.
  EXPECT_EQ(std::ranges::count(journal_, "Early.OnFirstFrame"), 1);
}

TEST_F(SceneTest, FirstFramesAndDestructionsFollowTheScenesOrderNotTheOrderOfCreation) {
  GameObject* copy = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    Recorder(scene, "A");
    GameObject& piece = scene.CreateTemplate("Piece");
    // The template's own recorder gets no hooks, so the lines named "Copy" come from the instance.
    scene.CreateObject("Copy", &piece).AddComponent<HookRecorder>().journal = &journal_;
    copy = &scene.Instantiate(piece, {}, Quaternion::Identity(), nullptr);
    Recorder(scene, "B");
  });
  // Instantiate runs the copy's creation hook on the spot, even during a build, while A and B wait
  // for the end of it.
  EXPECT_EQ(journal_, (Journal{"Copy.OnCreate", "A.OnCreate", "B.OnCreate"}));
  journal_.clear();
  // A frame in which no time passes still runs the first-frame hooks, and these do follow the
  // order of the scene.
  GetEngine().RunFrame(0.0f);
  EXPECT_EQ(std::vector(journal_.begin(), journal_.begin() + 3),
            (Journal{"A.OnFirstFrame", "Copy.OnFirstFrame", "B.OnFirstFrame"}));
  journal_.clear();
  // Destroyed in the reverse order on purpose: the hooks below must follow the scene, not the
  // calls.
  GetScene().Destroy(*GetScene().Find("B"));
  GetScene().Destroy(*copy);
  GetScene().Destroy(*GetScene().Find("A"));
  RunFrames(1);
  EXPECT_EQ(journal_, (Journal{"A.OnDestroy", "Copy.OnDestroy", "B.OnDestroy"}));
}

// Adds a recorder to its own object as that object is destroyed.
class LastWord : public Component {
 public:
  Journal* journal = nullptr;
  // The recorder's OnCreate runs inside AddComponent with no journal yet; its OnDestroy comes
  // later and finds one.
  void OnDestroy() override { Object().AddComponent<HookRecorder>().journal = journal; }
};

TEST_F(SceneTest, AComponentAddedByADestructionHookIsDestroyedToo) {
  GetEngine().LoadScene([&](Scene& scene) {
    scene.CreateObject("Doomed").AddComponent<LastWord>().journal = &journal_;
  });
  RunFrames(1);
  GetScene().Destroy(*GetScene().Find("Doomed"));
  RunFrames(1);
  // The single line shows that destruction reaches a component that didn't exist when it began.
  EXPECT_EQ(journal_, Journal{"Doomed.OnDestroy"})
      << "the recorder was created without its journal";
  EXPECT_TRUE(GetScene().Objects().empty());
}

// Hooks overridden higher up the class chain, or out of sight, are hooks all the same.
class Stepper : public Component {
 public:
  Journal* journal = nullptr;
  void OnPhysicsStep() override { journal->push_back(Object().Name() + ".OnPhysicsStep"); }
  void OnAfterFrame() override { journal->push_back(Object().Name() + ".OnAfterFrame"); }
};

// Overrides nothing itself, so its hooks are found only by looking at what it inherits.
class InheritedStepper final : public Stepper {};

class PrivateFrame final : public Component {
 public:
  Journal* journal = nullptr;

 private:
  // Private here but virtual in the base, so the scene can call it through Component. A check that
  // named PrivateFrame::OnFrame from outside would not compile.
  void OnFrame() override { journal->push_back(Object().Name() + ".OnFrame"); }
};

TEST_F(SceneTest, HooksReachOverridesAnywhereInTheClassChain) {
  GameObject* piece = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    scene.CreateObject("Inherited").AddComponent<InheritedStepper>().journal = &journal_;
    scene.CreateObject("Private").AddComponent<PrivateFrame>().journal = &journal_;
    piece = &scene.CreateTemplate("Piece");
    // Sits on the root of the template, so the copy writes under the name "Piece" while the
    // template itself stays silent.
    piece->AddComponent<InheritedStepper>().journal = &journal_;
  });
  GetScene().Instantiate(*piece, {}, Quaternion::Identity(), nullptr);
  RunFrames(1);  // physics steps come before the first frame's hooks
  journal_.clear();
  RunFrames(1);
  // A class is called just for the hooks it overrides: the steppers have no OnFrame line and
  // "Private" has nothing else.
  EXPECT_EQ(journal_, (Journal{"Inherited.OnPhysicsStep", "Piece.OnPhysicsStep", "Private.OnFrame",
                               "Inherited.OnAfterFrame", "Piece.OnAfterFrame"}));
  // A final class is found by its exact type, a base class through its subclasses.
  EXPECT_EQ(GetScene().FindComponents<InheritedStepper>().size(), 3u) << "template and copy";
  // The object holds an InheritedStepper, and asking for its base class finds it.
  EXPECT_NE(GetScene().Find("Inherited")->GetComponent<Stepper>(), nullptr);
  EXPECT_EQ(GetScene().Find("Private")->GetComponent<InheritedStepper>(), nullptr);
}

TEST_F(SceneTest, WorldAndLocalTransformsFollowTheParent) {
  GameObject& parent = GetScene().CreateObject("Parent");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 2});
  parent.SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
  GameObject& child = GetScene().CreateObject("Child", &parent);
  // Sets the world position, from which the local one is worked out. The child is {0, 0, 4} from
  // the parent; undoing the quarter turn about the vertical gives {-4, 0, 0}, and undoing the
  // scale of 2 gives {-2, 0, 0}.
  child.SetPosition({10, 0, 4});
  const Vector3 local = child.LocalPosition();
  EXPECT_NEAR(local.x, -2.0f, 1e-5f);
  EXPECT_NEAR(local.z, 0.0f, 1e-5f);
  // Moving the parent leaves the child's local position alone, so the child keeps its offset of 4
  // along z and lands at {0, 1, 4}.
  parent.SetPosition({0, 1, 0});
  const Vector3 world = child.Position();
  EXPECT_NEAR(world.x, 0.0f, 1e-5f);
  EXPECT_NEAR(world.y, 1.0f, 1e-5f);
  EXPECT_NEAR(world.z, 4.0f, 1e-5f);
}

}  // namespace
}  // namespace rollway
