/*
 * Tests the components that put a chosen skin on track pieces, walls and background particles,
 * without the store or the full game scene. Each test builds a small scene from the shared
 * textures, meshes and material, runs a frame so that the components start, and then compares
 * pointers to see which texture or mesh is in use. The track pieces are given an index, while
 * walls and particles read theirs from the preferences. An index outside the list must leave the
 * present look alone.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "store/BackgroundParticle.h"
#include "store/GroundDetail.h"
#include "store/WallDetail.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

std::shared_ptr<Texture> MakeTexture(const char* name) {
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  return texture;
}

class SkinAppliersTest : public testing::SceneFixture {
 protected:
  SkinAppliersTest() {
    shared_->name = "Track";
    shared_->mainTexture = skins_[0];
  }

  // Every object drawn this way gets the same material, so a skin written to the shared one
  // instead of an own instance would show up on all of them.
  GameObject& Drawn(Scene& scene, const char* name) {
    GameObject& object = scene.CreateObject(name);
    object.AddComponent<MeshRenderer>().material = shared_;
    return object;
  }

  GameObject& Particles(Scene& scene) {
    GameObject& object = scene.CreateObject("Background Particles");
    object.AddComponent<ParticleSystem>();
    // original_ is not one of meshes_, so a test can tell an untouched renderer from one that was
    // given a skin.
    object.AddComponent<ParticleRenderer>().mesh = original_;
    object.AddComponent<BackgroundParticle>().meshes = meshes_;
    return object;
  }

  std::vector<TexturePtr> skins_ = {MakeTexture("a"), MakeTexture("b"), MakeTexture("c")};
  std::vector<MeshPtr> meshes_ = {std::make_shared<Mesh>(), std::make_shared<Mesh>(),
                                  std::make_shared<Mesh>()};
  MeshPtr original_ = std::make_shared<Mesh>();
  MaterialPtr shared_ = std::make_shared<Material>();
};

TEST_F(SkinAppliersTest, TwoTrackPiecesEachTakeTheirSkinOnTheirOwnInstance) {
  GroundDetail* first = nullptr;
  GroundDetail* second = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    first = &Drawn(scene, "Ground A").AddComponent<GroundDetail>();
    second = &Drawn(scene, "Ground B").AddComponent<GroundDetail>();
    first->skins = second->skins = skins_;
  });
  // The pieces start on this frame; the skins are changed only afterwards.
  RunFrames(1);
  first->ChangeSkin(1);
  second->ChangeSkin(2);
  // Looks the material up anew at each call, because a piece may have put its own instance in
  // place of the one set by the scene.
  auto textureOf = [](GroundDetail* piece) {
    return piece->Object().GetComponent<MeshRenderer>()->material->mainTexture;
  };
  EXPECT_EQ(textureOf(first), skins_[1]);
  EXPECT_EQ(textureOf(second), skins_[2]);
  EXPECT_EQ(shared_->mainTexture, skins_[0]) << "other objects drawn with it keep their texture";
  // The list has indices 0 to 2, so these are its nearest neighbours on either side. The piece
  // must keep skin 1 and not fall back to 0.
  for (std::int32_t outside : {-1, 3}) {
    first->ChangeSkin(outside);
    EXPECT_EQ(textureOf(first), skins_[1]) << outside;
  }
}

TEST_F(SkinAppliersTest, TheParticlesShowTheStoredObstacleSkinAndIgnoreOneBeyondTheirMeshes) {
  struct Case {
    std::int32_t stored;
    int shown;  // -1: the mesh the scene set
  };
  // The last valid index, the first one past the end and one below zero.
  for (const Case c : {Case{2, 2}, Case{3, -1}, Case{-1, -1}}) {
    GetPrefs().SetInt("skin_obstacle", c.stored);
    ParticleRenderer* renderer = nullptr;
    // Each round loads a new scene, so the renderer pointer is set again and the one from the
    // round before is not used.
    GetEngine().LoadScene(
        [&](Scene& scene) { renderer = Particles(scene).GetComponent<ParticleRenderer>(); });
    RunFrames(1);
    const MeshPtr expected = c.shown < 0 ? original_ : meshes_[static_cast<std::size_t>(c.shown)];
    EXPECT_EQ(renderer->mesh, expected) << c.stored << " on the first frame";
    // No frame runs between this and the check, so the subscribers have to act within Publish.
    EventManager::ObstacleSkinChanged.Publish();
    EXPECT_EQ(renderer->mesh, expected) << c.stored << " after a change to the same value";
  }
}

TEST_F(SkinAppliersTest, ADestroyedBackgroundParticleIsNoLongerReached) {
  GameObject* particles = nullptr;
  GetEngine().LoadScene([&](Scene& scene) { particles = &Particles(scene); });
  RunFrames(1);
  // Taken while the object still exists. After the destruction the address is only compared, not
  // followed.
  const Component* applier = particles->GetComponent<BackgroundParticle>();
  auto subscribed = [&] {
    return std::ranges::count_if(EventManager::ObstacleSkinChanged.callbacks,
                                 [&](const Callback& c) { return c.Target() == applier; });
  };
  EXPECT_EQ(subscribed(), 1) << "subscribed on its first frame";
  GetScene().Destroy(*particles);
  // The subscription is checked after a frame, which gives the destruction time to take effect.
  RunFrames(1);
  EXPECT_EQ(subscribed(), 0);
  EventManager::ObstacleSkinChanged.Publish();  // reaches nothing that is gone (asan checks)
}

TEST_F(SkinAppliersTest, TheWallsShowTheStoredWallSkinOnTheMaterialTheyAreDrawnWith) {
  GetPrefs().SetInt("wall", 2);
  // A copy separate from shared_, handed to both walls below. It stands for the one instance that
  // all walls are drawn with.
  MaterialPtr walls = std::make_shared<Material>(*shared_);
  WallDetail* left = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    for (const char* name : {"Left Wall", "Right Wall"}) {
      GameObject& wall = scene.CreateObject(name);
      wall.AddComponent<MeshRenderer>().material = walls;
      auto& detail = wall.AddComponent<WallDetail>();
      detail.skins = skins_;
      if (left == nullptr) left = &detail;
    }
  });
  RunFrames(1);
  EXPECT_EQ(walls->mainTexture, skins_[2]) << "both walls share the one instance";
  // Storing the value changes nothing on screen by itself; ChangeSkin takes no index and reads it
  // from the preferences.
  GetPrefs().SetInt("wall", 7);
  left->ChangeSkin();
  EXPECT_EQ(walls->mainTexture, skins_[2]) << "a stored value outside the list is ignored";
  EXPECT_EQ(shared_->mainTexture, skins_[0]);
}

}  // namespace
}  // namespace rollway
