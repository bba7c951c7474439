/*
 * Runs a frame from the collected queue to the window. Render works out the camera's view, asks
 * the kept frame which regions changed, and calls DrawWhole once per region under a scissor, or
 * once without one when the frame goes straight to the window. Within DrawWhole the solids come
 * first, then shadows, see-through meshes, trails and particles, then the world and screen
 * interface; later steps rely on the depth and colour laid by earlier ones. The passes and caches
 * live in State, and PassClock charges the time between marks to the passes when measuring is on.
 */
#include "platform/desktop/gl_renderer.h"

#include "platform/desktop/gl_api.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "platform/rendering/camera.h"
#include "platform/desktop/gl_effect_pass.h"
#include "platform/desktop/gl_frame_regions.h"
#include "platform/desktop/gl_frame_view.h"
#include "platform/desktop/gl_kept_frame.h"
#include "platform/desktop/gl_mesh_cache.h"
#include "platform/desktop/gl_scene_pass.h"
#include "platform/desktop/gl_scenery_cache.h"
#include "platform/desktop/gl_shader.h"
#include "platform/desktop/gl_text_cache.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/desktop/gl_ui_pass.h"
#include "platform/objects/engine.h"
#include "platform/rendering/frame_signature.h"
#include "platform/objects/game_object.h"
#include "platform/rendering/render.h"

namespace platform {
namespace {

void Clear(Color color) {
  // glClear obeys the depth mask: with depth writes off, the old depth would survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GlFrameView ViewOf(const Camera& camera, Vector2 viewport, double gameTime) {
  GlFrameView frame;
  frame.view = camera.ViewMatrix();
  frame.projection = camera.ProjectionMatrix(viewport.x / viewport.y);
  frame.viewProjection = frame.projection * frame.view;
  // The inverse of the view places the camera in the world: its columns are right, up, backward
  // and position, hence the minus for forward. Normalizing takes out any scale.
  const glm::mat4 toWorld = glm::inverse(frame.view);
  frame.cameraPosition = Vector3(toWorld[3]);
  frame.cameraRight = glm::normalize(Vector3(toWorld[0]));
  frame.cameraUp = glm::normalize(Vector3(toWorld[1]));
  frame.cameraForward = -glm::normalize(Vector3(toWorld[2]));
  frame.viewport = viewport;
  // The view is 2 * tan(fov / 2) units high at distance one. For 1080 pixels and 60 degrees that
  // is 1080 / 1.155, about 935 pixels per unit.
  frame.pixelsPerUnitAtOne = viewport.y / (2 * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
  frame.gameTime = gameTime;
  return frame;
}

}  // namespace

// Splits a frame into passes when measuring: each mark waits until the GL work so far is drawn.
class GlRenderer::PassClock {
 public:
  explicit PassClock(bool on) : on_(on) {
    // Waits for work queued before the frame, which would otherwise be charged to the first pass.
    if (on_) glFinish();
    last_ = std::chrono::steady_clock::now();
  }

  // Adds to the figure instead of setting it, because a frame drawn in several regions marks the
  // same pass several times.
  void Mark(double& milliseconds) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    milliseconds += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

// Members are built in this order and destroyed in reverse, so ui, which is made from textures and
// text, has to stay below them.
struct GlRenderer::State {
  GlTextureCache textures;
  GlMeshCache meshes;
  GlTextCache text;
  GlScenePass scene;
  GlEffectPass effects;
  GlUiPass ui{textures, text};
  GlSceneryCache scenery;
  GlKeptFrame kept;
};

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {
  // GLES multisamples whenever the surface has samples; desktop GL has a switch for it.
  if (IsDesktopGl()) glEnable(GL_MULTISAMPLE);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(Engine& engine, int drawableWidth, int drawableHeight) {
  Render(RenderQueue::Collect(engine.world()), engine, drawableWidth, drawableHeight);
}

void GlRenderer::Render(const RenderQueue& queue, Engine& engine, int drawableWidth, int drawableHeight) {
  // A minimized window can have no size, and the aspect ratio divides by the height.
  if (drawableWidth <= 0 || drawableHeight <= 0) return;
  const Vector2 viewport(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
  // The marks only add, so each frame has to start from zero.
  passTimes_ = {};
  PassClock clock(measuring_);
  state_->textures.Sweep();
  state_->meshes.Sweep();

  glViewport(0, 0, drawableWidth, drawableHeight);
  const Camera* camera = Camera::Main();
  std::optional<GlFrameView> frame;
  if (camera != nullptr) frame = ViewOf(*camera, viewport, engine.clock().time());
  const GlFrameView* view = frame ? &*frame : nullptr;
  // The target is whatever framebuffer the caller has bound, which need not be 0. It is read
  // before Begin, which may bind the kept picture instead.
  GLint window = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
  const auto regions = state_->kept.Begin(static_cast<GLuint>(window), drawableWidth, drawableHeight,
                                          [&](ScreenTiles& tiles) {
                                            GlFrameRegions::Fill(queue, camera, view, viewport, state_->ui, tiles);
                                          });
  drawnShare_ = state_->kept.DrawnShare();
  if (!regions) {
    DrawWhole(queue, camera, view, viewport, {0, 0, drawableWidth, drawableHeight}, clock);
  } else {
    glEnable(GL_SCISSOR_TEST);
    // The viewport stays that of the full window, so each region shows exactly its part of the
    // whole picture; the scissor confines clears as well as draws. With an empty list nothing is
    // drawn and the kept picture still goes onto the window below.
    for (const ScreenRegion& region : *regions) {
      glScissor(region.x, region.y, region.width, region.height);
      DrawWhole(queue, camera, view, viewport, region, clock);
    }
    // Off before the copy, which would otherwise be confined to the last region.
    glDisable(GL_SCISSOR_TEST);
  }
  state_->text.EndFrame();
  GlShader::ReleaseCompiler();
  clock.Mark(passTimes_.interface);
  if (regions) {
    state_->kept.End(static_cast<GLuint>(window));
    clock.Mark(passTimes_.copy);
  }
}

void GlRenderer::DrawChangesOnly(bool on) { state_->kept.DrawChangesOnly(on); }

// Everything the frame shows, in every pixel of `region` the scissor lets through.
void GlRenderer::DrawWhole(const RenderQueue& queue, const Camera* camera, const GlFrameView* frame, Vector2 viewport,
                           const ScreenRegion& region, PassClock& clock) {
  // Cleared here because a frame without a camera never reaches DrawSolids, which sets it.
  drewFromKeptScenery_ = false;
  if (camera == nullptr) {
    Clear({0, 0, 0, 1});
    clock.Mark(passTimes_.clear);
  } else {
    DrawSolids(queue, *camera, *frame, clock);
    DrawEffectsAndSeeThrough(queue, *frame, clock);
    state_->ui.DrawWorld(queue, *frame);
  }
  state_->ui.DrawScreen(queue, viewport, region);
}

bool GlRenderer::BuildAhead(const World& world) {
  // The interface gets its turn only when the scene has nothing left to build, so one call never
  // builds for both.
  const bool built = state_->scene.BuildAhead() || state_->ui.BuildAhead(world);
  GlShader::ReleaseCompiler();
  return built;
}

// From the kept still scenery's colour and its depth laid again, when there is some and the
// window takes a copy of it; else all of it.
void GlRenderer::DrawSolids(const RenderQueue& queue, const Camera& camera, const GlFrameView& frame,
                            PassClock& clock) {
  // Asked anew, since by now the target may be the kept picture and not the window.
  GLint window = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
  const auto width = static_cast<int>(frame.viewport.x);
  const auto height = static_cast<int>(frame.viewport.y);
  // No key to make where nothing will be kept.
  const uint64_t still = state_->scenery.Usable() ? FrameSignature::OfStillScenery(queue, camera, frame.viewport) : 0;
  // The kept scenery is drawn whole, whatever part of the window this frame draws.
  const auto drawStill = [&] {
    // This may run in the middle of Render's region loop, so the scissor goes back to how it was
    // found; otherwise the rest of the region would spill over its edges.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    Clear(camera.backgroundColor);
    state_->scene.DrawSolid(queue, frame, state_->meshes, state_->textures, GlScenePass::Solids::StillScenery);
    if (scissored) glEnable(GL_SCISSOR_TEST);
  };
  drewFromKeptScenery_ = state_->scenery.Restore(still, static_cast<GLuint>(window), width, height, drawStill);
  if (drewFromKeptScenery_) {
    // Only colour came from the kept scenery. Without its depth, moving meshes and effects behind
    // a wall would show through it.
    state_->scene.DrawSolidDepth(queue, frame, state_->meshes, GlScenePass::Solids::StillScenery);
  } else {
    Clear(camera.backgroundColor);
  }
  clock.Mark(passTimes_.clear);
  // After a restore the still meshes are already in the picture, so only the moving ones are
  // shaded.
  state_->scene.DrawSolid(queue, frame, state_->meshes, state_->textures,
                          drewFromKeptScenery_ ? GlScenePass::Solids::Moving : GlScenePass::Solids::All);
  clock.Mark(passTimes_.scene);
}

// Shadows lie between the solid and the see-through meshes; they count as effects.
void GlRenderer::DrawEffectsAndSeeThrough(const RenderQueue& queue, const GlFrameView& frame, PassClock& clock) {
  // A mark charges all the time since the previous one, so the see-through meshes need a mark of
  // their own between shadows and trails to be counted with the scene.
  double shadows = 0;
  double seeThrough = 0;
  state_->effects.DrawShadows(queue, frame);
  clock.Mark(shadows);
  state_->scene.DrawSeeThrough(queue, frame, state_->meshes, state_->textures);
  clock.Mark(seeThrough);
  state_->effects.DrawTrails(queue, frame);
  state_->effects.DrawParticles(queue, frame);
  clock.Mark(passTimes_.effects);
  passTimes_.scene += seeThrough;
  passTimes_.effects += shadows;
}

}  // namespace platform
