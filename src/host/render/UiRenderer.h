#pragma once

#include <chrono>
#include <vector>

#include "host/render/FontAtlas.h"
#include "host/render/GlProgram.h"
#include "host/render/GlTextureCache.h"
#include "host/render/RenderStats.h"
#include "platform/RectTransform.h"

namespace rollway {

class GameObject;
class Scene;
struct Screen;

// Draws the UI widgets (images and texts) of the objects active in the hierarchy, in the UI's
// drawing order (UiDrawOrder, worked out once a frame by the caller), over whatever is on the
// screen.
class UiRenderer {
 public:
  UiRenderer(bool gles, GlTextureCache& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Where the opaque widgets of `order` will hide what is drawn before them.
  static std::vector<ScreenRect> Covers(const std::vector<GameObject*>& order,
                                        const Screen& screen);
  // Marks `covers` in the depth buffer, so that neither the world nor the UI under them is
  // rasterised. Adds what it drew to `stats`.
  void MarkCovered(const std::vector<ScreenRect>& covers, const Screen& screen, RenderStats& stats);
  // Draws with one of the covers' states (0 their marks, 1 a cover) over the whole viewport, for
  // the driver to compile it ahead: the first screen with a cover would wait for both.
  static constexpr int kCoverStates = 2;
  void CompileCoverState(int state, const Screen& screen, RenderStats& stats);
  // Adds what it drew to `stats`.
  void Draw(const std::vector<GameObject*>& order, const Screen& screen, RenderStats& stats);
  // Starts baking the font at every text's size, shown or not yet, on threads of their own,
  // and lists every widget's sprite for PrepareListed: so that a screen opening later does not
  // hold up its first frame.
  void PrepareAhead(const Scene& scene, const Screen& screen);
  // Uploads listed sprites for about `budget`.
  void PrepareListed(std::chrono::microseconds budget);

 private:
  struct Vertex {
    float x, y, u, v;
  };
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax);
  void Flush(GLuint texture, Color color);
  void FlushMarks(const Screen& screen);
  // A cover drawn takes its marks away for what is drawn on it.
  void FlushCover(GLuint texture, Color color);
  void BeginWidgets(const Screen& screen);
  void EndWidgets();

  GlProgram program_;
  GlTextureCache& textures_;
  FontAtlas font_;
  GLint projection_, color_, depth_;
  GLuint vertexArray_ = 0;
  GLuint buffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<TexturePtr> unpreparedSprites_;
  RenderStats* stats_ = nullptr;  // during Draw
  TexturePtr coverLike_;          // sampled as a sprite is
  GLuint bound_ = 0;
};

}  // namespace rollway
