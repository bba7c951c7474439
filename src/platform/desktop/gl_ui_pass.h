#pragma once
// The interface: images (plain or textured, rounded, tinted by their button), filled images
// (horizontal, vertical, radial), raw images and text labels. Screen-space canvases are drawn
// over everything, without depth; world-space canvases stand in the scene facing the camera,
// depth-tested against it and farthest first. Text is rasterized at the size it shows at on
// screen, so it stays sharp whatever the window size or distance.
// Relies on: UiSystem for screen rectangles, a current GL context, the caches it is given.
#include "platform/desktop/gl_api.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/desktop/gl_frame_view.h"
#include "platform/desktop/gl_shader_variants.h"
#include "platform/desktop/gl_text_cache.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/rendering/render.h"
#include "platform/rendering/screen_tiles.h"
#include "platform/interface/ui.h"

namespace platform {

class GlUiPass {
 public:
  GlUiPass(GlTextureCache& textures, GlTextCache& text);
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;
  // Every program the pass may draw with: text, or an image with what it needs of its features.
  static GlShaderVariants Shaders();
  // Builds one more of the programs that the interface parts in `world`, shown or hidden, will
  // draw with; false when all are built.
  bool BuildAhead(const World& world);

  // Only the elements that may touch `region` (a frame drawn in parts: each draw call costs a
  // software renderer its state and uniforms, even where the scissor then draws nothing).
  void DrawScreen(const RenderQueue& queue, Vector2 screenSize, const ScreenRegion& region);
  void DrawWorld(const RenderQueue& queue, const GlFrameView& frame);

  // Where each element the matching Draw would draw lands, in its order: its canvas, the
  // transform that places it, and the pixels it may touch (bottom-left origin; text included,
  // which may reach past the element's rectangle); no box where that cannot be told (a corner
  // behind the camera).
  using Bounded = std::function<void(const GameObject& element, const Canvas& canvas, const glm::mat4& place,
                                     const std::optional<Rect>& box)>;
  void BoundScreen(const RenderQueue& queue, Vector2 screenSize, const Bounded& each);
  void BoundWorld(const RenderQueue& queue, const GlFrameView& frame, const Bounded& each);

 private:
  // Where an element's rectangle is: its own units (reference pixels) from its bottom-left
  // corner, mapped to clip space.
  struct Placement {
    glm::mat4 toClip{1};
    Vector2 size{0, 0};
    float pixelsPerUnit = 1;
    bool onScreen = false;      // true: whole pixels can be hit exactly
    Vector2 pixelOrigin{0, 0};  // the rectangle's corner in screen pixels, on screen
    float alpha = 1;            // the canvas's own
  };

  struct Placed {
    const GameObject* element;
    const Canvas* canvas;
    Placement placement;
  };
  struct LabelQuad {
    const GlText* text;
    Vector2 min, max;  // in the element's units
  };
  static std::vector<Placed> PlaceOnScreen(const RenderQueue& queue, Vector2 screenSize);
  static std::vector<Placed> PlaceInWorld(const RenderQueue& queue, const GlFrameView& frame);
  std::optional<Rect> BoxOf(const Placed& placed, Vector2 viewport);
  std::optional<LabelQuad> PlaceLabel(const TextLabel& label, const Placement& placement);

  void DrawElement(const GameObject& element, const Placement& placement);
  void DrawImage(const Image& image, Color tint, const Placement& placement);
  void DrawRawImage(const RawImage& image, const Placement& placement);
  void DrawLabel(const TextLabel& label, Color tint, const Placement& placement);
  GlShader& Use(unsigned features);
  void PrepareForScreen(GlShader& program);
  void DrawQuad(GlShader& program, const Placement& placement, Vector2 min, Vector2 max);
  int TextPixels(float units, const Placement& placement) const;

  GlTextureCache& textures_;
  GlTextCache& text_;
  GlShaderVariants shaders_;
  GLuint quadArray_ = 0;
  GLuint quadBuffer_ = 0;
  std::size_t searchedWorldSize_ = SIZE_MAX;  // the world's size at the last search that found nothing to build
};

}  // namespace platform
