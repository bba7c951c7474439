/*
 * Turns the canvases of a render queue into placed rectangles and draws their images and labels as
 * quads, with a shader program picked by a bit key. PlaceOnScreen and PlaceInWorld express layout
 * as a Placement in the element's own units; drawing and bounding both start from these lists and
 * reach labels through PlaceLabel, so a box and the text it encloses agree. DrawElement goes
 * through an element's components; each one drawn chooses a program with Use, sets its uniforms
 * and ends in DrawQuad. Blending and depth state must be set before the first element, which
 * DrawScreen and DrawWorld do.
 */
#include "platform/desktop/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"
#include "platform/objects/world.h"

namespace platform {
namespace {

// The corner runs from 0 to 1 on both axes and serves twice: as the position that uTransform
// places, and as vLocal, from which the fragment stage works out rounding and fill.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uTransform;
uniform vec4 uUvRect;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vLocal = aCorner;
  vUv = mix(uUvRect.xy, uUvRect.zw, aCorner);
  gl_Position = uTransform * vec4(aCorner, 0.0, 1.0);
}
)";

// Switches: TEXT (a label: glyphs and their outline), else an image with any of TEXTURE (a
// picture, not plain colour), ROUNDED (corners cut round) and one of FILL_HORIZONTAL,
// FILL_VERTICAL or FILL_RADIAL (shown up to its fill amount).
constexpr const char* kFragment = R"(
in vec2 vLocal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform vec2 uSize;
uniform float uRadius;
uniform float uAmount;
out vec4 fragColor;

float RoundedCover() {
#ifdef ROUNDED
  vec2 q = abs((vLocal - 0.5) * uSize) - (uSize * 0.5 - uRadius);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
  return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
#else
  return 1.0;
#endif
}

float EdgeCover(float along) { return clamp((uAmount - along) / max(fwidth(along), 1e-5) + 0.5, 0.0, 1.0); }

float FillCover() {
#if defined(FILL_HORIZONTAL)
  return uAmount <= 0.0 ? 0.0 : EdgeCover(vLocal.x);
#elif defined(FILL_VERTICAL)
  return uAmount <= 0.0 ? 0.0 : EdgeCover(vLocal.y);
#elif defined(FILL_RADIAL)
  // Clockwise from the top.
  vec2 d = vLocal - 0.5;
  float turn = fract(atan(d.x, d.y) / 6.2831853 + 1.0);
  return turn < uAmount ? 1.0 : 0.0;
#else
  return 1.0;
#endif
}

void main() {
#ifdef TEXT
  // Glyphs in red, their outline in green: the outline lies under the glyphs.
  vec2 mask = texture(uTexture, vUv).rg;
  vec4 glyphs = vec4(uColor.rgb, 1.0) * (uColor.a * mask.r);
  vec4 outline = vec4(uOutline.rgb, 1.0) * (uOutline.a * uColor.a * mask.g);
  vec4 sum = glyphs + outline * (1.0 - mask.r);
  fragColor = vec4(sum.rgb / max(sum.a, 1e-4), sum.a);
#else
#ifdef TEXTURE
  vec4 color = uColor * texture(uTexture, vUv);
#else
  vec4 color = uColor;
#endif
  fragColor = vec4(color.rgb, color.a * RoundedCover() * FillCover());
#endif
}
)";

// Bits of a program's key, in the order of the switches.
constexpr unsigned kText = 1;
constexpr unsigned kTexture = 2;
constexpr unsigned kRounded = 4;
constexpr unsigned kFillHorizontal = 8;
constexpr unsigned kFillVertical = 16;
constexpr unsigned kFillRadial = 32;

unsigned FillFeature(FillMethod method) {
  switch (method) {
    case FillMethod::Horizontal:
      return kFillHorizontal;
    case FillMethod::Vertical:
      return kFillVertical;
    case FillMethod::Radial360:
      return kFillRadial;
  }
  // A value outside the enumerators adds no switch, so FillCover returns 1 and the image shows
  // whole.
  return 0;
}

// Texture rows run from the top, the interface's y from the bottom.
constexpr glm::vec4 kFullImage{0, 1, 1, 0};

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

const Button* ButtonOn(const GameObject& object) {
  const Button* button = object.GetComponent<Button>();
  return button != nullptr && button->enabled() ? button : nullptr;
}

// A label is tinted with the button it sits on or the button it is the caption of.
Color LabelTint(const GameObject& element) {
  const Button* button = ButtonOn(element);
  // The element's own enabled button wins; the parent is asked only when there is none, and the
  // search goes no further up than that.
  if (button == nullptr && element.transform().parent() != nullptr)
    button = ButtonOn(element.transform().parent()->gameObject());
  // White is the neutral tint, since Times multiplies channel by channel.
  return button ? button->CurrentTint() : Color{1, 1, 1, 1};
}

// The smaller ratio lets the whole reference area fit: a 1920x1080 reference on a 1280x1024 screen
// gives min(0.667, 0.948) = 0.667. A reference without a positive size would make the division
// meaningless and counts as scale 1.
float CanvasScale(const Canvas& canvas, Vector2 screenSize) {
  Vector2 reference = canvas.referenceSize;
  if (reference.x <= 0 || reference.y <= 0) return 1;
  return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
}

// For a column of a transform's matrix this is the scale along that axis; the fourth component is
// dropped.
float LengthOf(const glm::vec4& column) { return glm::length(Vector3(column)); }

// The radius is a parameter because DrawImage passes one limited to the drawn rectangle, while
// ProgramsOf has only the image's own. Just its being above zero matters here, so both arrive at
// the same key for a rectangle with positive sides.
unsigned ImageFeatures(const Image& image, float radius) {
  unsigned features = GlTextureCache::HasPixels(image.texture) ? kTexture : 0;
  if (radius > 0) features |= kRounded;
  if (const auto* filled = dynamic_cast<const FilledImage*>(&image)) features |= FillFeature(filled->fillMethod);
  return features;
}

unsigned RawImageFeatures(const RawImage& image) { return GlTextureCache::HasPixels(image.texture) ? kTexture : 0; }

// The programs an object's interface parts draw with, shown or not.
std::vector<unsigned> ProgramsOf(const GameObject& object) {
  std::vector<unsigned> keys;
  for (const auto& component : object.components()) {
    // A FilledImage is caught here too, as it derives from Image; ImageFeatures then adds its fill
    // bit.
    if (const auto* image = dynamic_cast<const Image*>(component.get()))
      keys.push_back(ImageFeatures(*image, image->cornerRadius));
    else if (const auto* raw = dynamic_cast<const RawImage*>(component.get()))
      keys.push_back(RawImageFeatures(*raw));
    else if (dynamic_cast<const TextLabel*>(component.get()) != nullptr)
      keys.push_back(kText);
  }
  return keys;
}

}  // namespace

GlUiPass::GlUiPass(GlTextureCache& textures, GlTextCache& text)
    : textures_(textures), text_(text), shaders_(Shaders()) {
  // Bottom-left, bottom-right, top-left, top-right: the order a four-vertex triangle strip needs
  // to cover the square.
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &quadArray_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(quadArray_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // The vertex array remembers which buffer was bound at this call, so drawing later needs only
  // quadArray_ bound.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
}

GlShaderVariants GlUiPass::Shaders() {
  // The names must stay in the order of the key bits: key 18 is 2 + 16, TEXTURE with
  // FILL_VERTICAL. A new switch needs its bit and its name at the same position.
  return GlShaderVariants("interface", kVertex, kFragment,
                          {"TEXT", "TEXTURE", "ROUNDED", "FILL_HORIZONTAL", "FILL_VERTICAL", "FILL_RADIAL"});
}

// Every screen the world holds is there already, most of them hidden: the programs their parts
// will draw with are known before they show. The world is searched again only once it has
// changed in size since a search that found nothing left to build.
bool GlUiPass::BuildAhead(const World& world) {
  const std::size_t size = world.objects().size();
  if (size == searchedWorldSize_) return false;
  for (const auto& object : world.objects()) {
    if (!object->IsAlive()) continue;
    const std::optional<unsigned> built = shaders_.BuildAhead(ProgramsOf(*object));
    // This tests whether a key came back, not its value: key 0 is a real program, the plain
    // unrounded colour.
    if (!built) continue;
    if ((*built & (kText | kTexture)) == 0) PrepareForScreen(shaders_.Get(*built));
    // One program per call spreads the cost. The stored size is left alone, so the next call
    // searches again from the first object.
    return true;
  }
  searchedWorldSize_ = size;
  return false;
}

// A software renderer compiles a program once more for each state it is first drawn in; where
// no picture is sampled the screen's state is known, and a draw that covers no pixel does it.
void GlUiPass::PrepareForScreen(GlShader& program) {
  // These settings have to match those of DrawScreen, or the draw below would prepare the program
  // for a state it is not used in.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program.Use();
  program.Set("uTransform", glm::mat4(0));  // every corner on one point
  glBindVertexArray(quadArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

GlUiPass::~GlUiPass() {
  glDeleteVertexArrays(1, &quadArray_);
  glDeleteBuffers(1, &quadBuffer_);
}

std::vector<GlUiPass::Placed> GlUiPass::PlaceOnScreen(const RenderQueue& queue, Vector2 screenSize) {
  std::vector<Placed> placed;
  const glm::mat4 pixelsToClip = glm::ortho(0.0f, screenSize.x, 0.0f, screenSize.y);
  for (const CanvasDraw& canvas : queue.screenCanvases) {
    const float scale = CanvasScale(*canvas.canvas, screenSize);
    // Elements are added in queue order and drawn without depth, so a later one covers an earlier
    // one.
    for (const GameObject* element : canvas.elements) {
      std::optional<Rect> rect = UiSystem::ScreenRect(*element, screenSize);
      if (!rect) continue;
      Placement placement;
      // Read from the right: units are scaled to pixels, moved to the rectangle's corner, then
      // mapped to clip space.
      placement.toClip = glm::scale(glm::translate(pixelsToClip, Vector3(rect->min, 0)), Vector3(scale, scale, 1));
      // The rectangle is in pixels, the placement in reference units: 300 pixels at scale 1.5 are
      // 200 units.
      placement.size = rect->size() / scale;
      placement.pixelsPerUnit = scale;
      placement.onScreen = true;
      placement.pixelOrigin = rect->min;
      placement.alpha = canvas.canvas->alpha;
      placed.push_back({element, canvas.canvas, placement});
    }
  }
  return placed;
}

// Farthest first; a canvas's own elements keep their order, so a bar's fill lies on its back.
std::vector<GlUiPass::Placed> GlUiPass::PlaceInWorld(const RenderQueue& queue, const GlFrameView& frame) {
  struct Item {
    const GameObject* element;
    const Canvas* canvas;
    float depth;
  };
  std::vector<Item> items;
  for (const CanvasDraw& canvas : queue.worldCanvases)
    for (const GameObject* element : canvas.elements) {
      // Depth is measured along the view direction, not as straight distance, which is what
      // perspective size depends on.
      float depth = glm::dot(element->transform().position() - frame.cameraPosition, frame.cameraForward);
      // Drops what lies behind the camera or almost at it, which also keeps the division by depth
      // further down away from zero.
      if (depth > 0.01f) items.push_back({element, canvas.canvas, depth});
    }
  // The sort must be stable: elements at equal depth compare as equivalent, and their queue order
  // is what layers them.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  glm::mat4 facing(1);
  // The columns are the camera's right, up and backward axes, so the quad stays parallel to the
  // screen and the element's own rotation has no effect.
  facing[0] = glm::vec4(frame.cameraRight, 0);
  facing[1] = glm::vec4(frame.cameraUp, 0);
  facing[2] = glm::vec4(-frame.cameraForward, 0);
  std::vector<Placed> placed;
  for (const Item& item : items) {
    static const UiRect kUnplaced;
    const UiRect* rect = item.element->GetComponent<UiRect>();
    const UiRect& layout = rect ? *rect : kUnplaced;
    const glm::mat4 toWorld = item.element->transform().LocalToWorld();
    // The x axis alone gives the scale, used for both directions: 0.01 units per pixel on an
    // object scaled by 2 gives 0.02.
    const float unitsPerPixel = item.canvas->worldUnitsPerPixel * LengthOf(toWorld[0]);
    Placement placement;
    placement.size = layout.sizeDelta;
    // From the right: shift so that the pivot is at the origin, scale to world units, turn to the
    // camera, move to the object's position. A 200x50 layout with pivot (0.5, 0.5) is shifted by
    // (-100, -25), so its middle lands on the object.
    placement.toClip = glm::translate(frame.viewProjection, Vector3(toWorld[3])) * facing *
                       glm::scale(glm::mat4(1), Vector3(unitsPerPixel, unitsPerPixel, 1)) *
                       glm::translate(glm::mat4(1), Vector3(-layout.sizeDelta * layout.pivot, 0));
    // Apparent size shrinks with depth: 0.02 world units per unit, 800 pixels per world unit at
    // depth 1 and a depth of 10 give 1.6 pixels per unit.
    placement.pixelsPerUnit = unitsPerPixel * frame.pixelsPerUnitAtOne / item.depth;
    placement.alpha = item.canvas->alpha;
    placed.push_back({item.element, item.canvas, placement});
  }
  return placed;
}

void GlUiPass::DrawScreen(const RenderQueue& queue, Vector2 screenSize, const ScreenRegion& region) {
  if (queue.screenCanvases.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Placed& placed : PlaceOnScreen(queue, screenSize)) {
    const std::optional<Rect> box = BoxOf(placed, screenSize);
    // An element without a box is drawn anyway, because nothing shows that it misses the region.
    if (!box || ScreenTiles::Reaches(*box, region)) DrawElement(*placed.element, placed.placement);
  }
}

void GlUiPass::DrawWorld(const RenderQueue& queue, const GlFrameView& frame) {
  const std::vector<Placed> placed = PlaceInWorld(queue, frame);
  if (placed.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // Elements are tested against the scene's depth but do not write their own, so a translucent one
  // cannot hide what is drawn after it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Placed& item : placed) DrawElement(*item.element, item.placement);
  // Writing has to be on again for later passes; while the mask is off, even clearing the depth
  // buffer has no effect.
  glDepthMask(GL_TRUE);
}

void GlUiPass::BoundScreen(const RenderQueue& queue, Vector2 screenSize, const Bounded& each) {
  for (const Placed& placed : PlaceOnScreen(queue, screenSize))
    each(*placed.element, *placed.canvas, placed.placement.toClip, BoxOf(placed, screenSize));
}

void GlUiPass::BoundWorld(const RenderQueue& queue, const GlFrameView& frame, const Bounded& each) {
  for (const Placed& placed : PlaceInWorld(queue, frame))
    each(*placed.element, *placed.canvas, placed.placement.toClip, BoxOf(placed, frame.viewport));
}

// The element's rectangle and its labels' text, through the transform that draws them.
std::optional<Rect> GlUiPass::BoxOf(const Placed& placed, Vector2 viewport) {
  // Holds pairs of opposite corners, first the element's rectangle and then one pair per label
  // that has a quad; the loop below steps by two for this reason.
  std::vector<Vector2> corners = {{0, 0}, placed.placement.size};
  for (const auto& component : placed.element->components())
    if (auto* label = dynamic_cast<const TextLabel*>(component.get()); label != nullptr && label->enabled())
      if (const std::optional<LabelQuad> quad = PlaceLabel(*label, placed.placement)) {
        corners.push_back(quad->min);
        corners.push_back(quad->max);
      }
  // Starts inside out, so the first corner sets both ends.
  Rect box{Vector2(1e30f), Vector2(-1e30f)};
  for (std::size_t i = 0; i < corners.size(); i += 2)
    for (const Vector2 corner : {corners[i], corners[i + 1], Vector2(corners[i].x, corners[i + 1].y),
                                 Vector2(corners[i + 1].x, corners[i].y)}) {
      const glm::vec4 clip = placed.placement.toClip * glm::vec4(corner, 0, 1);
      // A corner at or behind the camera plane has no usable projection, and dividing by its w
      // would mirror it or throw it far off. One such corner gives up the whole box.
      if (clip.w <= 1e-4f) return std::nullopt;
      // Clip coordinates become -1 to 1 after the division, then pixels: 0.5 on an 800-pixel-wide
      // viewport is (0.5 + 1) * 0.5 * 800 = 600.
      const Vector2 pixel = (Vector2(clip) / clip.w + 1.0f) * 0.5f * viewport;
      box.min = glm::min(box.min, pixel);
      box.max = glm::max(box.max, pixel);
    }
  return box;
}

void GlUiPass::DrawElement(const GameObject& element, const Placement& placement) {
  const Button* button = ButtonOn(element);
  Color imageTint = button ? button->CurrentTint() : Color{1, 1, 1, 1};
  imageTint.a *= placement.alpha;
  Color labelTint = LabelTint(element);
  labelTint.a *= placement.alpha;
  for (const auto& component : element.components()) {
    if (!component->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(component.get())) DrawImage(*image, imageTint, placement);
    if (auto* raw = dynamic_cast<const RawImage*>(component.get())) DrawRawImage(*raw, placement);
  }
  // Text lies on top of whatever the same element shows.
  for (const auto& component : element.components())
    if (auto* label = dynamic_cast<const TextLabel*>(component.get()); label != nullptr && label->enabled())
      DrawLabel(*label, labelTint, placement);
}

void GlUiPass::DrawImage(const Image& image, Color tint, const Placement& placement) {
  Vector2 min(0, 0);
  Vector2 max = placement.size;
  // The height checks guard the two divisions below; when one fails, the image fills the whole
  // rectangle.
  if (image.preserveAspect && image.texture && image.texture->height() > 0 && placement.size.y > 0) {
    const float aspect = static_cast<float>(image.texture->width()) / static_cast<float>(image.texture->height());
    // The side that runs out first decides: a 200x100 picture in a 400x100 rectangle has aspect 2
    // against 4, becomes 200x100, and starts at x = 100 to sit in the middle.
    Vector2 fitted = placement.size.x / placement.size.y > aspect
                         ? Vector2(placement.size.y * aspect, placement.size.y)
                         : Vector2(placement.size.x, placement.size.x / aspect);
    min = (placement.size - fitted) * 0.5f;
    max = min + fitted;
  }
  const auto* filled = dynamic_cast<const FilledImage*>(&image);
  // More than half the shorter side would make the corners overlap: a radius of 30 on a 100x40
  // image becomes 20.
  const float radius = std::min({image.cornerRadius, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
  const unsigned features = ImageFeatures(image, radius);
  GlShader& program = Use(features);
  program.Set("uColor", Times(image.color, tint));
  // Size and radius are both in the element's units, so the corners scale together with the image.
  program.Set("uSize", max - min);
  program.Set("uRadius", radius);
  program.Set("uAmount", filled ? filled->fillAmount() : 1.0f);
  if (features & kTexture) textures_.Bind(image.texture, 0, false);
  DrawQuad(program, placement, min, max);
}

void GlUiPass::DrawRawImage(const RawImage& image, const Placement& placement) {
  const unsigned features = RawImageFeatures(image);
  GlShader& program = Use(features);
  program.Set("uColor", image.color);
  if (features & kTexture) textures_.Bind(image.texture, 0, false);
  DrawQuad(program, placement, {0, 0}, placement.size);
}

std::optional<GlUiPass::LabelQuad> GlUiPass::PlaceLabel(const TextLabel& label, const Placement& placement) {
  // Text under one pixel is not drawn; leaving here also keeps rasterScale above zero for the
  // divisions below.
  const int pixels = TextPixels(label.fontSize, placement);
  if (pixels <= 0) return std::nullopt;
  // Taken from the rounded pixel size, not the exact one: a font of 20 units rasterized at 27
  // pixels gives 1.35, so a texture 270 texels wide measures 200 units.
  const float rasterScale = static_cast<float>(pixels) / label.fontSize;  // texels per unit
  const bool outlined = label.outlineWidth > 0 && label.outlineColor.a > 0;
  // A wanted outline never rounds away: a width of 0.3 at 1.35 texels per unit is 0.405, which
  // rounds to 0 and is raised to 1.
  const int outline = outlined ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * rasterScale))) : 0;
  const GlText* text = text_.Get(label.text, pixels, label.bold, outline, label.alignment);
  if (text == nullptr) return std::nullopt;
  const Vector2 size = Vector2(text->width, text->height) / rasterScale;
  // Left-aligned and vertically centred unless changed below. Text larger than its element gets a
  // negative offset and sticks out, which is why BoxOf includes it.
  Vector2 min(0, (placement.size.y - size.y) * 0.5f);
  if (label.alignment == TextAlignment::Center) min.x = (placement.size.x - size.x) * 0.5f;
  if (label.alignment == TextAlignment::Right) min.x = placement.size.x - size.x;
  if (placement.onScreen) {
    // One texel on one pixel: the glyphs stay as sharp as they were rasterized.
    const Vector2 corner = glm::round(placement.pixelOrigin + min * placement.pixelsPerUnit);
    // Back to units, as toClip expects: origin 10.3, offset 5 and scale 1.5 give pixel 17.8,
    // rounded to 18, so the offset becomes 5.13.
    min = (corner - placement.pixelOrigin) / placement.pixelsPerUnit;
  }
  return LabelQuad{text, min, min + size};
}

void GlUiPass::DrawLabel(const TextLabel& label, Color tint, const Placement& placement) {
  const std::optional<LabelQuad> quad = PlaceLabel(label, placement);
  if (!quad) return;
  GlShader& program = Use(kText);
  program.Set("uColor", Times(label.color, tint));
  // The outline colour goes in untinted; the shader multiplies its alpha by that of uColor, so it
  // fades with the label but keeps its hue.
  program.Set("uOutline", label.outlineColor);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, quad->text->texture);
  glBindSampler(0, 0);  // the text texture's own filtering
  DrawQuad(program, placement, quad->min, quad->max);
}

int GlUiPass::TextPixels(float units, const Placement& placement) const {
  const float exact = units * placement.pixelsPerUnit;
  if (exact < 1) return 0;
  if (placement.onScreen) return static_cast<int>(std::lround(exact));
  // In the world the size changes as things move: steps of about 6 % keep the cache from
  // rendering a string again every frame, and are too small to see.
  const float step = std::log(1.06f);
  // Rounds the logarithm to a whole number of steps: 32 pixels are 59.48 steps, become 59 and come
  // out as 31, as does an exact size of 31.
  return static_cast<int>(std::lround(std::exp(std::round(std::log(exact) / step) * step)));
}

GlShader& GlUiPass::Use(unsigned features) {
  GlShader& program = shaders_.Get(features);
  program.Use();
  return program;
}

void GlUiPass::DrawQuad(GlShader& program, const Placement& placement, Vector2 min, Vector2 max) {
  // Stretches the unit square to the rectangle's size and then moves it to min, both in the
  // element's units, before toClip applies.
  program.Set("uTransform", glm::scale(glm::translate(placement.toClip, Vector3(min, 0)), Vector3(max - min, 1)));
  program.Set("uUvRect", kFullImage);
  // Unit 0 is where the image and label methods bind their texture.
  program.Set("uTexture", 0);
  glBindVertexArray(quadArray_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace platform
