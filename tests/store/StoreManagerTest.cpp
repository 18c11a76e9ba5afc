/*
 * Plays the store against the real preferences file and the full scene 0. A choice runs from an
 * item's toggle, or straight from a store method, to a saved value, a log line and the new look on
 * ball, track, walls, obstacles or sound, and the tests check these stations and their order.
 * Launch stores values, restarts the game on them and loads the scene, so that a test can start
 * from what an earlier session left. The preferences are wrapped to write a marker into the log at
 * each successful save, which lets log order prove that saving came first.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PrefsManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerManager.h"
#include "host/storage/DataFolder.h"
#include "platform/AudioSource.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/Toggle.h"
#include "presentation/ColorManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TrailScroll.h"
#include "progress/StarManager.h"
#include "scene/SceneZero.h"
#include "scene/assets/GameAssets.h"
#include "store/GroundDetail.h"
#include "store/StoreManager.h"
#include "store/WallDetail.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

constexpr const char* kCommitted = "[preferences committed]";

// The real preferences file, with every commit marked in the log: a test sees where among the
// log lines the values became persistent.
class CommitMarking final : public Preferences {
 public:
  // Takes over the real preferences; all calls go through to them, and only Save adds something of
  // its own.
  explicit CommitMarking(std::unique_ptr<Preferences> file) : file_(std::move(file)) {}

  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return file_->GetInt(key, fallback);
  }
  bool HasKey(std::string_view key) const override { return file_->HasKey(key); }
  void SetInt(std::string_view key, std::int32_t value) override { file_->SetInt(key, value); }
  bool Save() override {
    const bool saved = file_->Save();
    // Logged after the file's own Save and only when that succeeded, so the marker's absence means
    // that the values are not on disk yet.
    if (saved) Log::Info(kCommitted);
    return saved;
  }
  bool CanSave() const override { return file_->CanSave(); }
  void Checkpoint() override { file_->Checkpoint(); }
  std::map<std::string, std::int32_t> Snapshot() const override { return file_->Snapshot(); }

 private:
  std::unique_ptr<Preferences> file_;
};

struct Category {
  const char* prefix;
  int count;
};
// Item names are the prefix plus an index from 0, as in "BallSkin2". Tests also pick categories by
// position: 1 is the balls, 4 the walls, and the first four are the ones whose items carry a
// balance lock. Keep the order when adding one.
constexpr Category kCategories[] = {
    {"TrackSkin", 4}, {"BallSkin", 4}, {"ObstacleSkin", 3}, {"AmbientTrack", 3}, {"WallSkin", 3}};

// Scene 0 as the game builds it, launched on a data folder a test may fill beforehand.
class StoreTest : public testing::SceneFixture {
 protected:
  std::unique_ptr<Preferences> OpenPreferences() override {
    return std::make_unique<CommitMarking>(SceneFixture::OpenPreferences());
  }

  // Stores the values as an earlier launch would have, then launches the game on them.
  void Launch(const std::map<std::string, std::int32_t>& stored = {}) {
    for (const auto& [key, value] : stored) GetPrefs().SetInt(key, value);
    GetPrefs().Save();
    Relaunch();
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }

  GameObject& Item(const std::string& name) {
    GameObject* item = GetScene().Find(name);
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a function
    // that returns a reference.
    EXPECT_NE(item, nullptr) << name;
    return *item;
  }
  Toggle& ToggleOf(const std::string& name) { return *Item(name).GetComponent<Toggle>(); }
  StoreManager& Store() { return *GetScene().FindComponent<StoreManager>(); }

  // The names of the items of a category that are switched on.
  std::vector<std::string> OnItems(const Category& category) {
    std::vector<std::string> on;
    for (int i = 0; i < category.count; ++i) {
      const std::string name = category.prefix + std::to_string(i);
      if (ToggleOf(name).IsOn()) on.push_back(name);
    }
    return on;
  }

  // Only the store's own load and save lines, in log order; commit markers and event lines are
  // left out.
  std::vector<std::string> StoreLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
      if (line.starts_with("Load. ") || line.starts_with("Save. ")) lines.push_back(line);
    }
    return lines;
  }

  std::vector<Obstacle*> LiveObstacles() {
    std::vector<Obstacle*> live;
    for (Obstacle* obstacle : GetScene().FindComponents<Obstacle>()) {
      // Obstacles that are not live or have no meshes are skipped, as they have no skin to
      // compare.
      if (obstacle->IsLive() && !obstacle->meshes.empty()) live.push_back(obstacle);
    }
    return live;
  }

  // What an obstacle shows in the given skin: the skin's block, or the bar in the skin's look.
  static MeshPtr SkinOf(const Obstacle& obstacle, std::size_t skin) {
    const GameAssets& assets = GetGameAssets();
    const bool bar = obstacle.Object().Name() == "Obstacle Bar";
    return (bar ? assets.barSkins : assets.obstacleSkins)[skin];
  }

  MaterialPtr BallMaterial() {
    return GetScene()
        .FindComponent<PlayerManager>()
        ->Object()
        .GetComponent<MeshRenderer>()
        ->material;
  }
  TexturePtr TrackTexture() {
    return GetScene()
        .FindComponent<GroundDetail>()
        ->Object()
        .GetComponent<MeshRenderer>()
        ->material->mainTexture;
  }
  TexturePtr WallTexture() {
    return GetScene()
        .FindComponent<WallDetail>()
        ->Object()
        .GetComponent<MeshRenderer>()
        ->material->mainTexture;
  }
  MeshPtr ParticleMesh() { return GetScene().FindComponent<ParticleRenderer>()->mesh; }
};

TEST_F(StoreTest, AFreshStoreSwitchesItemZeroOnEverywhereAndHidesEveryPriceTag) {
  Launch();
  for (const Category& category : kCategories) {
    // Comparing with a list of one name also proves that no second item of the category is on.
    EXPECT_EQ(OnItems(category), std::vector<std::string>{category.prefix + std::string("0")});
    for (int i = 0; i < category.count; ++i) {
      GameObject* price = Item(category.prefix + std::to_string(i)).FindChild("Price");
      // Item 0 must have no price tag and the others must have one. The tags that exist are hidden
      // because their items are not yet affordable or wanted at a balance of 0.
      EXPECT_EQ(price != nullptr, i > 0) << category.prefix << i << ": item 0 is given";
      if (price != nullptr) {
        EXPECT_FALSE(price->ActiveSelf()) << category.prefix << i;
      }
    }
  }
  // Each switch-on runs the category's choice, so its save line comes before its load line.
  EXPECT_EQ(StoreLines(),
            (std::vector<std::string>{"Save. Trail skin id = 0", "Load. Track skin id = 0",
                                      "Save. Ball skin id = 0", "Load. Ball skin id = 0",
                                      "Save. Obstacle skin id = 0", "Load. Obstacle skin id = 0",
                                      "Save. Ambient id = 0", "Load. Ambient id = 0",
                                      "Save. Wall id = 0", "Load. Wall id = 0"}));
  // Only a wall item leaves a chosen-item flag behind without a price tag.
  EXPECT_EQ(GetPrefs().GetInt("WallSkin0", 0), 1);
  // HasKey and not GetInt, because a stored 0 and a missing key would both read as 0.
  for (const char* unflagged : {"TrackSkin0", "BallSkin0", "ObstacleSkin0", "AmbientTrack0"}) {
    EXPECT_FALSE(GetPrefs().HasKey(unflagged)) << unflagged;
  }
}

TEST_F(StoreTest, ItemNamesAreKeysOfTheirOwn) {
  Launch();
  StoreManager& store = Store();
  std::set<std::string> names;
  std::size_t items = 0;
  // A set drops duplicates while the counter does not, so the two sizes differ as soon as two
  // items share a name, even across categories.
  for (const auto* list :
       {&store.tracks, &store.balls, &store.obstacles, &store.ambient, &store.walls}) {
    for (const GameObject* item : *list) {
      names.insert(item->Name());
      ++items;
    }
  }
  EXPECT_EQ(names.size(), items) << "two items of one name would share a chosen-item flag";
  // Items and settings live in the same preferences, so an item named like one of these keys would
  // overwrite that setting with its flag.
  for (std::string_view key :
       {PrefsManager::VOLUME, PrefsManager::SCORE, PrefsManager::STARS, PrefsManager::SKIN_TRACK,
        PrefsManager::SKIN_BALL, PrefsManager::SKIN_OBSTACLE, PrefsManager::AMBIENT,
        PrefsManager::WALL}) {
    EXPECT_FALSE(names.contains(std::string(key))) << key;
  }
}

TEST_F(StoreTest, StoredChoicesAreOnScreenFromTheFirstFrame) {
  // Each value is valid for its own list and none is 0, so a category that ignored its stored
  // choice would show the default and fail.
  Launch({{"skin_track", 3}, {"skin_ball", 2}, {"skin_obstacle", 1}, {"ambient", 2}, {"wall", 1}});
  EXPECT_EQ(OnItems(kCategories[1]), std::vector<std::string>{"BallSkin2"});
  const auto lines = StoreLines();
  EXPECT_NE(std::ranges::find(lines, "Load. Ball skin id = 2"), lines.end());
  // Switching an item on at launch runs the same code as a choice, so the stored track is saved
  // once more before anything is loaded.
  EXPECT_EQ(lines.front(), "Save. Trail skin id = 3");

  const GameAssets& assets = GetGameAssets();
  EXPECT_EQ(BallMaterial(), assets.ballSkins[2]);
  EXPECT_EQ(TrackTexture(), assets.trackSkins[3]);
  EXPECT_EQ(WallTexture(), assets.wallSkins[1]);
  EXPECT_EQ(ParticleMesh(), assets.particleSkins[1]);
  const auto obstacles = LiveObstacles();
  // Without an obstacle the loop below would pass without having checked anything.
  ASSERT_FALSE(obstacles.empty()) << "the course is pre-filled on the first frame";
  for (Obstacle* obstacle : obstacles) {
    EXPECT_EQ(obstacle->Object().GetComponent<MeshFilter>()->mesh, SkinOf(*obstacle, 1));
  }
  const SoundManager& sound = *GetScene().FindComponent<SoundManager>();
  EXPECT_EQ(sound.audioSourceAmbient->clip, sound.ambient[2]);
}

TEST_F(StoreTest, AChoiceShowsAgainFromTheFirstFrameAfterARestart) {
  Launch({{"stars", 5}});
  // Gives the balance watch a frame to see the five stars and unlock the priced balls; the click
  // below needs an unlocked toggle.
  RunFrames(1);
  ToggleOf("BallSkin3").Click();
  EXPECT_EQ(BallMaterial(), GetGameAssets().ballSkins[3]) << "at once";
  GetScene().FindComponent<LevelManager>()->Restart();
  // The restart reloads the scene over the following frames. Objects are looked up again
  // afterwards, since those of the old scene are gone.
  RunFrames(2);
  EXPECT_EQ(OnItems(kCategories[1]), std::vector<std::string>{"BallSkin3"});
  EXPECT_EQ(BallMaterial(), GetGameAssets().ballSkins[3]) << "in the reloaded scene";
}

TEST_F(StoreTest, AStoredIndexOutsideItsListSwitchesNothingOnAndIsKept) {
  // One below the list, the first index past the four balls, and one far outside. All three are
  // outside the three walls as well.
  for (std::int32_t stored : {-1, 4, 1000}) {
    // Each round checks its own load line, so lines of the round before must not be there to
    // match.
    ClearLog();
    Launch({{"skin_ball", stored}, {"wall", stored}});
    EXPECT_TRUE(OnItems(kCategories[1]).empty()) << stored;
    EXPECT_TRUE(OnItems(kCategories[4]).empty()) << stored;
    const auto lines = StoreLines();
    // The load line reports the stored number as it is, even though no item fits it.
    EXPECT_NE(std::ranges::find(lines, "Load. Ball skin id = " + std::to_string(stored)),
              lines.end());
    // The value must survive the launch: replacing it with 0 would lose the stored choice.
    EXPECT_EQ(GetPrefs().GetInt("skin_ball", 0), stored);
    // The look the scene starts with stays.
    EXPECT_EQ(BallMaterial(), GetGameAssets().ballSkins.front());
    EXPECT_EQ(WallTexture(), GetGameAssets().wallSkins.front());
  }
}

TEST_F(StoreTest, TheBalanceWatchUnlocksPricedItemsWhenTheBalanceChangesButNeverTheWalls) {
  Launch();
  ToggleOf("WallSkin2").interactable = false;  // the watch must leave it so
  // Several frames at a balance of 0 show that the watch acts on a change and not simply on every
  // frame.
  RunFrames(5);
  for (const char* locked : {"TrackSkin1", "BallSkin3", "ObstacleSkin2", "AmbientTrack1"}) {
    EXPECT_FALSE(ToggleOf(locked).interactable) << locked << ": a balance of 0 changes nothing";
  }
  EXPECT_TRUE(ToggleOf("WallSkin1").interactable) << "wall items are choosable from the start";

  // Taking a star raises the balance from 0 to 1, and that change is what makes the watch unlock
  // the items on the next frame.
  EventManager::StarTaken.Publish();
  RunFrames(1);
  // Stops before index 4, the walls, which the watch must not touch; the line after the loops
  // checks them through the toggle switched off above.
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < kCategories[c].count; ++i) {
      EXPECT_TRUE(ToggleOf(kCategories[c].prefix + std::to_string(i)).interactable)
          << kCategories[c].prefix << i;
    }
  }
  EXPECT_FALSE(ToggleOf("WallSkin2").interactable);
}

TEST_F(StoreTest, AStoredBalanceUnlocksOnTheFirstFrame) {
  // The stored 12 counts as a change too, so no star has to be taken in this session before the
  // items unlock.
  Launch({{"stars", 12}});
  RunFrames(1);
  EXPECT_TRUE(ToggleOf("BallSkin3").interactable);
}

TEST_F(StoreTest, AnObstacleChoiceIsSavedBeforeItsLineAndAnnouncedAfterIt) {
  Launch();
  // Launching writes lines as well. After this the first line in the log comes from the choice
  // itself.
  ClearLog();
  // Called on the store directly, so the item's toggle, still locked at a balance of 0, plays no
  // part.
  Store().ChangeObstacleSkin(1);
  // Within the same call the obstacles and the background particles show skin 1.
  const GameAssets& assets = GetGameAssets();
  for (Obstacle* obstacle : LiveObstacles()) {
    EXPECT_EQ(obstacle->Object().GetComponent<MeshFilter>()->mesh, SkinOf(*obstacle, 1));
  }
  EXPECT_EQ(ParticleMesh(), assets.particleSkins[1]);

  const auto lines = LogLines();
  ASSERT_GE(lines.size(), 3u);
  // The order is the point: first the commit, then the save line, then the event. If the event
  // came first, subscribers would run before the choice was on disk.
  EXPECT_EQ(lines[0], kCommitted);
  EXPECT_EQ(lines[1], "Save. Obstacle skin id = 1");
  EXPECT_TRUE(lines[2].starts_with("Event published. Callback: ")) << lines[2];
  // The last line names a ChangeSkin callback, so the log ends with a subscriber being reached and
  // nothing is saved or logged after the announcement.
  EXPECT_TRUE(lines.back().ends_with(" => ChangeSkin")) << lines.back();
  EXPECT_EQ(GetPrefs().GetInt("skin_obstacle", 0), 1);
  EXPECT_EQ(GetPrefs().GetInt("ObstacleSkin1", 0), 1) << "a priced item is flagged";
}

TEST_F(StoreTest, AChoiceTheFileCannotTakeYetShowsAtOnceAndIsSavedLater) {
  Launch({{"stars", 5}});
  RunFrames(1);
  // Another program holds the file's write lock.
  sqlite3* other = nullptr;
  // A second connection to the same database file, independent of the one the game has open.
  ASSERT_EQ(sqlite3_open((folder_.Path() / kPreferencesFileName).c_str(), &other), SQLITE_OK);
  // The game's own background checkpoint may hold the file a moment on a busy machine.
  sqlite3_busy_timeout(other, 5000);
  // IMMEDIATE takes the write lock at once, without waiting for a first write. Until the COMMIT
  // below the game can read the file but not commit to it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ClearLog();
  ToggleOf("BallSkin2").Click();
  ToggleOf("ObstacleSkin1").Click();
  // The look must change although the save fails, so the skins cannot depend on the value having
  // reached the disk.
  EXPECT_EQ(BallMaterial(), GetGameAssets().ballSkins[2]);
  for (Obstacle* obstacle : LiveObstacles()) {
    EXPECT_EQ(obstacle->Object().GetComponent<MeshFilter>()->mesh, SkinOf(*obstacle, 1));
  }
  EXPECT_TRUE(StoreLines().empty()) << "nothing reached the file, so nothing is logged as saved";

  // Releases the write lock. Only from here on can the checkpoint store the two waiting choices.
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  GetPrefs().Checkpoint();  // as the next pause does
  // Clears the log so that the load lines found below can only come from the new launch.
  ClearLog();
  // Launched without values of its own, so the two load lines show what the checkpoint brought
  // into the file.
  Launch();
  const auto lines = StoreLines();
  EXPECT_NE(std::ranges::find(lines, "Load. Ball skin id = 2"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "Load. Obstacle skin id = 1"), lines.end());
}

TEST_F(StoreTest, AnIdOutsideItsListChangesNothing) {
  Launch();
  using Choose = void (StoreManager::*)(std::int32_t);
  struct Case {
    Choose choose;
    std::int32_t id;
  };
  // Each id is just outside or a little beyond its list: 4 is the first past four tracks, 3 the
  // first past three obstacles or walls, and the negative ones lie below 0. Wall choices are tried
  // on both sides.
  const Case cases[] = {
      {&StoreManager::ChangeTrackSkin, 4},    {&StoreManager::ChangeBallSkin, 5},
      {&StoreManager::ChangeObstacleSkin, 3}, {&StoreManager::ChangeAmbient, -1},
      {&StoreManager::ChangeWall, 3},         {&StoreManager::ChangeWall, -2},
  };
  // The snapshot holds every key, so a chosen-item flag written for a wrong id would be noticed as
  // well as a changed setting.
  const auto before = GetPrefs().Snapshot();
  for (const Case& c : cases) {
    // Cleared before each case, so that a line can be blamed on the id that caused it.
    ClearLog();
    (Store().*c.choose)(c.id);
    EXPECT_TRUE(LogLines().empty()) << c.id << ": nothing saved, logged or published";
  }
  EXPECT_EQ(GetPrefs().Snapshot(), before);
}

TEST_F(StoreTest, TrackAndWallSkinsLandOnTheInstancesTheirAnimationsHold) {
  Launch();
  // Both materials are fetched once, before any choice. The checks below read the textures through
  // these same pointers, so a skin put on a new material instead of this one would fail.
  const MaterialPtr track =
      GetScene().FindComponent<GroundDetail>()->Object().GetComponent<MeshRenderer>()->material;
  const MaterialPtr walls =
      GetScene().FindComponent<WallDetail>()->Object().GetComponent<MeshRenderer>()->material;
  const GameAssets& assets = GetGameAssets();
  EXPECT_NE(track, assets.trackMaterial) << "the scene's own instance, not the shared asset";
  EXPECT_NE(walls, assets.wallMaterial);
  std::vector<MaterialPtr> cycled;
  for (const ColorManager::Item& item : GetScene().FindComponent<ColorManager>()->items) {
    cycled.push_back(item.material);
  }
  const auto& scrolled = GetScene().FindComponent<TrailScroll>()->materials;
  // The colour cycle and the scrolling keep their own lists of materials. If a surface were drawn
  // with an instance missing from either list, its animation would run on a material that is not
  // on screen.
  for (const MaterialPtr& surface : {track, walls}) {
    EXPECT_NE(std::ranges::find(cycled, surface), cycled.end()) << surface->name;
    EXPECT_NE(std::ranges::find(scrolled, surface), scrolled.end()) << surface->name;
  }

  // Needs no balance, because wall items can be chosen from the start.
  ToggleOf("WallSkin2").Click();
  EXPECT_EQ(walls->mainTexture, assets.wallSkins[2]) << "read after the wall choice is stored";
  // Sets the balance directly. The frame after it lets the watch notice the change from 0 to 1 and
  // unlock the track item for the click.
  Store().starManager->stars = 1;
  RunFrames(1);
  ToggleOf("TrackSkin2").Click();
  EXPECT_EQ(track->mainTexture, assets.trackSkins[2]);
  // The asset keeps skin 0, so a scene built from it later starts with the original look and not
  // with the last choice.
  EXPECT_EQ(assets.trackMaterial->mainTexture, assets.trackSkins[0]) << "the asset is untouched";
  EXPECT_EQ(assets.wallMaterial->mainTexture, assets.wallSkins[0]);
}

}  // namespace
}  // namespace rollway
