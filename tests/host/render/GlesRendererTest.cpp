#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "host/render/GlesRenderer.h"
#include "host/window/SdlGlWindow.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// A unit square in the z = 0 plane, seen from both sides: four triangles.
MeshPtr Square() {
  Mesh mesh;
  mesh.positions = {
      {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  mesh.normals.assign(4, {0.0f, 0.0f, -1.0f});
  mesh.uvs.assign(4, {0.5f, 0.5f});
  mesh.indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
  return std::make_shared<const Mesh>(std::move(mesh));
}

// The same unit square facing the camera, every corner with a normal of its own.
MeshPtr Square(const std::array<Vector3, 4>& normals) {
  Mesh mesh;
  mesh.positions = {
      {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
  mesh.normals.assign(normals.begin(), normals.end());
  mesh.uvs.assign(4, {0.5f, 0.5f});
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return std::make_shared<const Mesh>(std::move(mesh));
}

// A floor of `cells` by `cells` squares at y = -2, 80 units a side in front of the eye, facing
// up; its texture repeats every 8 units, a texel a unit.
MeshPtr Floor(int cells) {
  Mesh mesh;
  const float step = 80.0f / static_cast<float>(cells);
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      const float x = -40.0f + step * static_cast<float>(column);
      const float z = -10.0f + step * static_cast<float>(row);
      mesh.positions.push_back({x, -2.0f, z});
      mesh.normals.push_back({0.0f, 1.0f, 0.0f});
      mesh.uvs.push_back({x / 8.0f, z / 8.0f});
    }
  }
  const auto corner = [cells](int row, int column) {
    return static_cast<std::uint32_t>(row * (cells + 1) + column);
  };
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      mesh.indices.insert(
          mesh.indices.end(),
          {corner(row, column), corner(row + 1, column + 1), corner(row + 1, column),
           corner(row, column), corner(row, column + 1), corner(row + 1, column + 1)});
    }
  }
  return std::make_shared<const Mesh>(std::move(mesh));
}

MaterialPtr Paint(Color color) {
  auto material = std::make_shared<Material>();
  material->color = color;
  return material;
}

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

constexpr int kSize = 96;

// One offscreen surface for the whole program, never torn down: a GL driver unloaded at exit
// leaves its allocations looking leaked.
SdlGlWindow& Surface() {
  static SdlGlWindow* const window = SdlGlWindow::Offscreen(kSize, kSize).release();
  return *window;
}

// A camera at the origin looking along +z at a black sky, drawn into a small offscreen surface.
class GlesRendererTest : public testing::SceneFixture {
 protected:
  GlesRendererTest() {
    Surface().MakeCurrent();
    renderer_.emplace(Surface().IsGles());
    GetEngine().GetScreen() = {kSize, kSize};
    camera_ = &GetScene().CreateObject("Camera").AddComponent<Camera>();
    camera_->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }

  void Show(const char* name, Vector3 at, const MaterialPtr& material) {
    Show(name, at, material, square_);
  }

  void Show(const char* name, Vector3 at, const MaterialPtr& material, const MeshPtr& mesh) {
    GameObject& object = GetScene().CreateObject(name);
    object.SetPosition(at);
    object.AddComponent<MeshFilter>().mesh = mesh;
    object.AddComponent<MeshRenderer>().material = material;
  }

  // Particles of unit size, in full view (half through their lives) unless told otherwise.
  ParticleSystem& Particles(const std::vector<Vector3>& where, const MaterialPtr& material) {
    GameObject& object = GetScene().CreateObject("Particles");
    object.SetPosition({0.0f, 0.0f, 10.0f});
    auto& system = object.AddComponent<ParticleSystem>();
    for (Vector3 at : where) system.particles.Add({at, {}, 1.0f, 0.5f, 1.0f, 0.0f});
    auto& renderer = object.AddComponent<ParticleRenderer>();
    renderer.mesh = square_;
    renderer.material = material;
    return system;
  }

  const RenderStats& Render() {
    renderer_->Render(GetScene(), GetEngine().GetScreen());
    return renderer_->Stats();
  }

  // The colour drawn where a world point shows.
  std::array<int, 3> PixelAt(Vector3 world) {
    const std::optional<Vector2> pixel =
        camera_->ViewToScreen(camera_->ToView(world), GetEngine().GetScreen());
    EXPECT_TRUE(pixel.has_value());
    std::array<unsigned char, 4> rgba{};
    glReadPixels(static_cast<GLint>(pixel->x), static_cast<GLint>(pixel->y), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    return {rgba[0], rgba[1], rgba[2]};
  }

  void DestroyMeshes() {
    for (const auto& object : GetScene().Objects()) {
      if (object->GetComponent<MeshRenderer>() != nullptr) GetScene().Destroy(*object);
    }
    RunFrames(1);
  }

  MeshPtr square_ = Square();
  std::optional<GlesRenderer> renderer_;
  Camera* camera_ = nullptr;
};

// The strongest channel of a lit colour: which material shows there.
int Strongest(std::array<int, 3> rgb) {
  if (rgb[0] > rgb[1] + rgb[2]) return 0;
  if (rgb[1] > rgb[0] + rgb[2]) return 1;
  if (rgb[2] > rgb[0] + rgb[1]) return 2;
  return -1;
}

TEST_F(GlesRendererTest, CopiesOfOneMeshInOneMaterialAreOneDrawEachInItsOwnPlace) {
  const MaterialPtr red = Paint(kRed);
  const std::vector<Vector3> reds = {
      {-2.0f, 1.5f, 10.0f}, {0.0f, 1.5f, 10.0f}, {2.0f, 1.5f, 10.0f}};
  for (Vector3 at : reds) Show("Red", at, red);
  Show("Green", {0.0f, -1.5f, 10.0f}, Paint(kGreen));
  Show("Beyond the far plane", {0.0f, 0.0f, 500.0f}, red);
  const std::vector<Vector3> blues = {{-2.0f, 0.0f, 10.0f}, {2.0f, 0.0f, 10.0f}};
  ParticleSystem& particles = Particles(blues, Paint(kBlue));
  // Born this instant: no size yet, so nothing to draw.
  particles.particles.Add({{0.0f, 0.0f, 10.0f}, {}, 1.0f, 0.0f, 1.0f, 0.0f});

  const RenderStats stats = Render();

  // The reds, the green and the particles: three draws of four-triangle squares.
  EXPECT_EQ(stats.draws, 3);
  EXPECT_EQ(stats.triangles, (3 + 1 + 2) * 4);
  EXPECT_EQ(stats.textureBinds, 1);  // none of them has a texture: all sample the white one
  for (Vector3 at : reds) EXPECT_EQ(Strongest(PixelAt(at)), 0) << at.x;
  EXPECT_EQ(Strongest(PixelAt({0.0f, -1.5f, 10.0f})), 1);
  for (Vector3 at : blues) EXPECT_EQ(Strongest(PixelAt(at)), 2) << at.x;
  EXPECT_EQ(PixelAt({0.0f, 0.0f, 10.0f}), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GlesRendererTest, BlendedCopiesShareADrawOnlyWithTheirNeighboursFarToNear) {
  struct Case {
    const char* what;
    float glassAt[2];  // the two copies in the one material
    float smokeAt;     // a copy in another
    int draws;
  };
  const Case cases[] = {
      {"the other material between them", {12.0f, 8.0f}, 10.0f, 3},
      {"both behind the other material", {12.0f, 11.0f}, 10.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MaterialPtr glass = Paint({1.0f, 0.0f, 0.0f, 0.5f});
    for (float z : c.glassAt) Show("Glass", {0.0f, 0.0f, z}, glass);
    Show("Smoke", {0.0f, 0.0f, c.smokeAt}, Paint({0.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(Render().draws, c.draws);
    DestroyMeshes();
  }
}

TEST_F(GlesRendererTest, ACurvedFaceBlendsItsCornersNormals) {
  // Leaning away from the light on the left, towards it on the right; both points below the
  // diagonal, in one triangle, which shading by a face's normal would light alike.
  constexpr Vector3 kLeft{-0.7f, 0.0f, -0.7f};
  constexpr Vector3 kRight{0.7f, 0.0f, -0.7f};
  Show("Square", {0.0f, 0.0f, 4.0f}, Paint({0.6f, 0.6f, 0.6f, 1.0f}),
       Square({kLeft, kRight, kRight, kLeft}));
  Render();
  EXPECT_LT(PixelAt({-0.3f, -0.4f, 4.0f})[0] + 20, PixelAt({0.4f, -0.4f, 4.0f})[0]);
}

TEST_F(GlesRendererTest, AMeshTakesItsLighterFormWhereWhatThatLeavesOutCoversUnderAPixel) {
  // At 60 degrees on 96 pixels a unit covers 83 pixels from a unit away: the detail covers a
  // pixel at about 8.3 without fog. The full square has four triangles, the lighter two.
  Mesh full = *Square();
  full.lighter = Square({Vector3{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  full.lighterDetail = 0.1f;
  const MeshPtr mesh = std::make_shared<const Mesh>(std::move(full));
  struct Case {
    const char* what;
    float fogStart, fogEnd, z;
    std::int64_t triangles;
  };
  const Case cases[] = {
      {"near: its own", 60.0f, 150.0f, 4.0f, 4},
      {"far: the lighter", 60.0f, 150.0f, 20.0f, 2},
      {"the fog takes half its contrast: the lighter", 2.0f, 10.0f, 6.0f, 2},
      {"past the fog's end: not drawn", 2.0f, 10.0f, 12.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera_->fogStart = c.fogStart;
    camera_->fogEnd = c.fogEnd;
    Show("Block", {0.0f, 0.0f, c.z}, Paint(kRed), mesh);
    EXPECT_EQ(Render().triangles, c.triangles);
    if (c.fogStart > c.z) {
      EXPECT_EQ(Strongest(PixelAt({0.0f, 0.0f, c.z})), 0);  // where it stands, either form
    }
    DestroyMeshes();
  }
}

}  // namespace
// A white sprite, opaque inside `inset` of its size from each edge when that is given.
SpritePtr WhiteSprite(Vector2 inset) {
  auto texture = std::make_shared<Texture>();
  texture->width = 8;
  texture->height = 8;
  texture->rgba.assign(8 * 8 * 4, 255);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->opaqueInset = inset;
  return sprite;
}

// The world and a dim drawn under an opaque panel's middle are skipped, and the frame is the one
// drawn without knowing the panel hides them, pixel for pixel: also a widget laid on the panel.
TEST_F(GlesRendererTest, AnOpaqueWidgetSkipsWhatItHidesAndTheFrameStaysTheSame) {
  Show("Wall", {0.0f, 0.0f, 1.0f}, Paint(kRed));
  GameObject& dim = GetScene().CreateObject("Dim");
  dim.AddComponent<RectTransform>().stretch = true;
  dim.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
  GameObject& panel = GetScene().CreateObject("Panel", &dim);
  panel.AddComponent<RectTransform>().size = {600.0f, 1000.0f};
  Image& look = panel.AddComponent<Image>();
  look.color = kGreen;
  GameObject& badge = GetScene().CreateObject("Badge", &panel);
  badge.AddComponent<RectTransform>().size = {200.0f, 200.0f};
  badge.AddComponent<Image>().color = kBlue;

  const auto frame = [&](Vector2 inset) {
    look.sprite = WhiteSprite(inset);
    Render();
    std::vector<unsigned char> rgba(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const std::vector<unsigned char> unknown = frame({-1.0f, -1.0f});
  const std::vector<unsigned char> covered = frame({0.25f, 0.25f});
  EXPECT_EQ(Render().draws, 6);  // the wall, the covers' two marks and three widgets
  EXPECT_EQ(covered, unknown);
  const auto at = [&](int x, int y) {
    const auto* pixel = &covered[static_cast<std::size_t>((y * kSize + x) * 4)];
    return std::array<int, 3>{pixel[0], pixel[1], pixel[2]};
  };
  EXPECT_EQ(at(kSize / 2, kSize / 2), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(kSize / 2, kSize / 2 + 30), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Strongest(at(22, kSize / 2)), 0);  // the wall, dimmed, beside the panel
}

// Where a floor under the eye is magnified it is drawn apart, without its mip levels: the same
// pixels as the floor drawn whole. Its top level is red and its mip levels green, so a part
// reaching where the mips show would paint red there.
TEST_F(GlesRendererTest, AFloorUnderTheEyeDrawsItsMagnifiedPartWithoutMipLevelsAndLooksTheSame) {
  auto texture = std::make_shared<Texture>();
  texture->width = texture->height = 8;
  for (int i = 0; i < 8 * 8; ++i) texture->rgba.insert(texture->rgba.end(), {255, 0, 0, 255});
  for (int size = 4; size >= 1; size /= 2) {
    TextureLevel level{size, size, {}};
    for (int i = 0; i < size * size; ++i) level.rgba.insert(level.rgba.end(), {0, 255, 0, 255});
    texture->mipLevels.push_back(std::move(level));
  }
  const MaterialPtr material = Paint({1.0f, 1.0f, 1.0f, 1.0f});
  material->mainTexture = texture;
  camera_->fogStart = 900.0f;
  camera_->fogEnd = 1000.0f;
  camera_->farClipPlane = 100.0f;
  auto frame = [&](const MeshPtr& floor, int draws) {
    Show("Floor", {0.0f, 0.0f, 0.0f}, material, floor);
    EXPECT_EQ(Render().draws, draws);
    std::vector<unsigned char> rgba(kSize * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    DestroyMeshes();
    return rgba;
  };
  // Too many faces to be looked at: drawn whole.
  const std::vector<unsigned char> whole = frame(Floor(8), 1);
  const std::vector<unsigned char> split = frame(Floor(1), 2);
  int red = 0;
  int green = 0;
  int different = 0;
  for (std::size_t i = 0; i < whole.size(); i += 4) {
    red += whole[i] > 2 * whole[i + 1] ? 1 : 0;
    green += whole[i + 1] > 2 * whole[i] ? 1 : 0;
    for (std::size_t c = 0; c < 3; ++c) different += std::abs(whole[i + c] - split[i + c]) > 2;
  }
  // Both levels show, and only a pixel or two on the floor's far edge may round the other way.
  EXPECT_GT(red, kSize * 4);
  EXPECT_GT(green, kSize * 4);
  EXPECT_LE(different, 3);
}

}  // namespace rollway
