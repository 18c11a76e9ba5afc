/*
 * Draws images and texts as textured quads in the caller's order, and uses the depth buffer to
 * save filling what opaque images will hide. Covers finds those areas, MarkCovered writes the
 * nearest depth there before anything else is drawn, and Draw lifts each mark as it reaches the
 * cover itself. The marking and the drawing must therefore see the same widgets in the same state,
 * or a mark stays and hides what should show. Quads gather in one shared vertex list, which Flush
 * sends as a single draw and empties.
 */
#include "host/render/UiRenderer.h"

#include <optional>

#include "host/render/EmbeddedFont.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Text.h"

namespace rollway {
namespace {

// Positions are in screen units with y upwards: on a screen 800 wide, x = 0 lands on -1, 400 on 0
// and 800 on 1. All of a draw's quads lie at the one depth in uDepth.
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
uniform float uDepth;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

const char* const kFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor * texture(uTexture, vUv); }
)";

// A button that cannot be pressed, its image and its label, look it: dimmed and flat.
bool OfDisabledButton(const GameObject& object) {
  // The nearest button decides: an object with a button of its own never asks its parent's. The
  // walk ends after the parent, so a grandchild of a disabled button is not dimmed.
  for (const GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const auto* button = at->GetComponent<Button>()) return !button->interactable;
    if (at != &object) break;  // the label is a direct child
  }
  return false;
}

Color Dimmed(Color color) {
  return {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a * 0.45f};
}

// Where an image hides for certain whatever is under it: inside its sprite's opaque inset, drawn
// at full opacity.
std::optional<ScreenRect> CoverOf(const GameObject& object, const Screen& screen) {
  const auto* image = object.GetComponent<Image>();
  if (image == nullptr || !image->Enabled() || !image->sprite || image->color.a < 1.0f) {
    return std::nullopt;
  }
  const Vector2 inset = image->sprite->opaqueInset;
  // A negative inset means the sprite promises no opaque part. A disabled button's image is drawn
  // with its alpha lowered, so it hides nothing for certain.
  if (inset.x < 0.0f || inset.y < 0.0f || OfDisabledButton(object)) return std::nullopt;
  const ScreenRect rect = object.GetComponent<RectTransform>()->Rect(screen);
  // The inset is a share of the size on each side: 0.1 on an image 200 wide leaves out 20 at
  // either end, and the cover is the middle 160.
  const Vector2 margin{rect.Size().x * inset.x, rect.Size().y * inset.y};
  return ScreenRect{rect.min + margin, rect.max - margin};
}

// A texture sampled as a sprite's is: clamped, filtered, without mip levels, and of sides that
// are not powers of two (the driver compiles those apart).
TexturePtr CoverLikeTexture() {
  auto texture = std::make_shared<Texture>();
  texture->width = 3;
  texture->height = 3;
  texture->rgba.assign(3 * 3 * 4, 255);
  texture->repeat = false;
  return texture;
}

// Depths of the quads: a cover's mark hides the world's and the UI's fragments under it
// (GL_LESS fails against 0), and a cover drawn takes its mark away for what lies on it.
constexpr float kMarkDepth = -1.0f;
constexpr float kWidgetDepth = 0.0f;
constexpr float kUnmarkDepth = 1.0f;

}  // namespace

UiRenderer::UiRenderer(bool gles, GlTextureCache& textures)
    : program_(gles, kVertex, kFragment),
      textures_(textures),
      font_(EmbeddedFont()),
      coverLike_(CoverLikeTexture()) {
  projection_ = program_.Uniform("uScreen");
  color_ = program_.Uniform("uColor");
  depth_ = program_.Uniform("uDepth");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vertexArray_);
  // The attribute pointers record the buffer bound at the time, so it has to be bound before them.
  // Flush refills this same buffer, which keeps the pointers valid.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glBindVertexArray(0);
}

// Deleting GL objects needs the context they were made in to be current.
UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vertexArray_);
}

std::vector<ScreenRect> UiRenderer::Covers(const std::vector<GameObject*>& order,
                                           const Screen& screen) {
  std::vector<ScreenRect> covers;
  for (const GameObject* object : order) {
    if (const auto cover = CoverOf(*object, screen)) covers.push_back(*cover);
  }
  return covers;
}

void UiRenderer::MarkCovered(const std::vector<ScreenRect>& covers, const Screen& screen,
                             RenderStats& stats) {
  if (covers.empty()) return;
  stats_ = &stats;
  for (const ScreenRect& cover : covers) {
    // The texture coordinates do not matter, as marks write no colour.
    AddQuad(cover.min, cover.max, {0.0f, 0.0f}, {0.0f, 0.0f});
  }
  FlushMarks(screen);
}

void UiRenderer::CompileCoverState(int state, const Screen& screen, RenderStats& stats) {
  stats_ = &stats;
  if (state == 0) {
    // The quad runs from 0 to 1 in units of `screen`, so the size passed in decides how much of
    // the viewport it fills.
    AddQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    FlushMarks(screen);
    return;
  }
  BeginWidgets(screen);
  AddQuad({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f});
  FlushCover(textures_.Get(coverLike_), {1.0f, 1.0f, 1.0f, 1.0f});
  EndWidgets();
}

void UiRenderer::FlushMarks(const Screen& screen) {
  program_.Use();
  glUniform2f(projection_, screen.width, screen.height);
  glUniform1f(depth_, kMarkDepth);
  glBindVertexArray(vertexArray_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // A mark must land whatever depth is there already.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // The colour is masked out, but its alpha must stay above 0, or Flush would drop the quads
  // without drawing them.
  Flush(textures_.Get(nullptr), {1.0f, 1.0f, 1.0f, 1.0f});
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
}

void UiRenderer::BeginWidgets(const Screen& screen) {
  // Other code binds textures between frames, so the remembered binding is forgotten. No generated
  // texture has the name 0, and the first quad binds its own.
  bound_ = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Widgets share one depth and the test is GL_LESS: if they wrote it, the first would shut out
  // every later one that overlaps it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors, so that the target's coverage adds up: half-clear over opaque gives
  // 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75 and leave a hole in the target's
  // alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(projection_, screen.width, screen.height);
  glUniform1f(depth_, kWidgetDepth);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
}

void UiRenderer::EndWidgets() {
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so leaving it off would keep a following clear from touching the
  // depth buffer.
  glDepthMask(GL_TRUE);
}

void UiRenderer::FlushCover(GLuint texture, Color color) {
  // The cover lies under its own mark, which no depth passes with GL_LESS. It is drawn regardless,
  // and writes the farthest depth over its whole quad, so that later widgets on it pass.
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glUniform1f(depth_, kUnmarkDepth);
  Flush(texture, color);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glUniform1f(depth_, kWidgetDepth);
}

void UiRenderer::Draw(const std::vector<GameObject*>& order, const Screen& screen,
                      RenderStats& stats) {
  stats_ = &stats;
  BeginWidgets(screen);
  for (const GameObject* object : order) {
    const auto* layout = object->GetComponent<RectTransform>();
    // Each object in `order` must have a RectTransform: the pointer is used unchecked.
    const ScreenRect rect = layout->Rect(screen);
    const bool disabled = OfDisabledButton(*object);
    if (const auto* image = object->GetComponent<Image>(); image && image->Enabled()) {
      const Sprite* sprite = image->sprite.get();
      if (disabled && sprite != nullptr && sprite->flat) sprite = sprite->flat.get();
      AddQuad(rect.min, rect.max, {0.0f, 0.0f}, {1.0f, 1.0f});
      const GLuint texture = textures_.Get(sprite ? sprite->texture : nullptr);
      const Color color = disabled ? Dimmed(image->color) : image->color;
      // The same test as Covers makes, so that each image that was marked takes its mark away
      // again.
      if (CoverOf(*object, screen)) {
        FlushCover(texture, color);
      } else {
        Flush(texture, color);
      }
    }
    // After the image, so that an object with both has its text on top.
    if (const auto* text = object->GetComponent<Text>(); text && text->Enabled()) {
      if (text->text.empty()) continue;
      // The font size is scaled to the screen before layout: 20 at 1.5 pixels per unit is laid out
      // at 30.
      const FontAtlas::Layout glyphs = font_.LayOut(
          text->text, text->fontSize * layout->PixelsPerUnit(screen), rect, text->alignment);
      for (const FontAtlas::Quad& quad : glyphs.quads) {
        AddQuad(quad.min, quad.max, quad.uvMin, quad.uvMax);
      }
      Flush(textures_.Get(glyphs.texture), disabled ? Dimmed(text->color) : text->color);
    }
  }
  EndWidgets();
}

void UiRenderer::PrepareAhead(const Scene& scene, const Screen& screen) {
  // Each call starts the list afresh, dropping what was still waiting from the one before.
  unpreparedSprites_.clear();
  for (const Image* image : scene.FindComponents<Image>()) {
    if (image->sprite && image->sprite->texture) {
      unpreparedSprites_.push_back(image->sprite->texture);
    }
  }
  std::vector<float> sizes;
  for (const Text* text : scene.FindComponents<Text>()) {
    if (const auto* layout = text->Object().GetComponent<RectTransform>()) {
      sizes.push_back(text->fontSize * layout->PixelsPerUnit(screen));
    }
  }
  font_.BakeAhead(sizes);
}

void UiRenderer::PrepareListed(std::chrono::microseconds budget) {
  // A sprite uploaded already costs nothing here: only the first upload of each counts.
  const auto until = std::chrono::steady_clock::now() + budget;
  // The clock is read before each upload, not during one, so the last may run over the budget.
  // What is left waits for the next call, and a budget of 0 uploads nothing.
  while (!unpreparedSprites_.empty() && std::chrono::steady_clock::now() < until) {
    textures_.Get(unpreparedSprites_.back());
    unpreparedSprites_.pop_back();
  }
}

void UiRenderer::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax) {
  // Two triangles, both counter-clockwise with y upwards when `min` is below `max`. That is GL's
  // default front, which matters to the marks, drawn without turning face culling off.
  const Vertex corners[6] = {
      {min.x, min.y, uvMin.x, uvMin.y}, {max.x, min.y, uvMax.x, uvMin.y},
      {max.x, max.y, uvMax.x, uvMax.y}, {min.x, min.y, uvMin.x, uvMin.y},
      {max.x, max.y, uvMax.x, uvMax.y}, {min.x, max.y, uvMin.x, uvMax.y},
  };
  vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
}

void UiRenderer::Flush(GLuint texture, Color color) {
  if (vertices_.empty() || color.a <= 0.0f) {
    // Invisible quads must still be cleared, or they would join the next draw under its texture
    // and colour.
    vertices_.clear();
    return;
  }
  if (texture != bound_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
    ++stats_->textureBinds;
  }
  glUniform4f(color_, color.r, color.g, color.b, color.a);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Allocating the storage anew on each flush lets the driver leave data that earlier draws still
  // read in place, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats_->draws;
  stats_->triangles += static_cast<std::int64_t>(vertices_.size() / 3);
  vertices_.clear();
}

}  // namespace rollway
