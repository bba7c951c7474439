#pragma once
// The OpenGL renderer: the 3D scene seen by the main camera, then the interface on top.
// Relies on a current OpenGL 3.3 core context (a GLES 3.0 one works too) made by the window;
// every GPU object it makes lives and dies with it and with that context.
// Limits: one directional light; shadows are soft discs on the floor, not shadow maps.
#include <memory>

#include "platform/objects/math.h"

#include "platform/desktop/gl_pass_times.h"
#include "platform/rendering/screen_tiles.h"

namespace platform {

class Camera;
class Engine;
class RenderQueue;
class World;
struct GlFrameView;

class GlRenderer {
 public:
  GlRenderer();  // needs a current GL 3.3 core context (gl_api.h)
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Render(Engine& engine, int drawableWidth, int drawableHeight);  // 3D scene, then the interface
  // The same from a queue the caller has already collected this frame.
  void Render(const RenderQueue& queue, Engine& engine, int drawableWidth, int drawableHeight);

  // Builds one more of the programs that later frames may need (GLSL compiles take milliseconds
  // each), for a frame with time to spare; false when there is none left to build.
  bool BuildAhead(const World& world);

  // Whether the last frame started from the kept picture of the still scenery (gl_scenery_cache.h).
  bool DrewFromKeptScenery() const { return drewFromKeptScenery_; }
  // Off: every frame is drawn whole, never only where it changed, through the same kept
  // picture (gl_kept_frame.h): what drawing only the changes must look like.
  void DrawChangesOnly(bool on);
  // The share of the window the last frame drew (1: all of it).
  double LastDrawnShare() const { return drawnShare_; }

  // With measuring on, each Render waits for every pass and keeps their times.
  void MeasurePasses(bool on) { measuring_ = on; }
  const GlPassTimes& LastPassTimes() const { return passTimes_; }

 private:
  struct State;
  class PassClock;
  void DrawWhole(const RenderQueue& queue, const Camera* camera, const GlFrameView* frame, Vector2 viewport,
                 const ScreenRegion& region, PassClock& clock);
  void DrawSolids(const RenderQueue& queue, const Camera& camera, const GlFrameView& frame, PassClock& clock);
  void DrawEffectsAndSeeThrough(const RenderQueue& queue, const GlFrameView& frame, PassClock& clock);

  std::unique_ptr<State> state_;
  bool measuring_ = false;
  bool drewFromKeptScenery_ = false;
  double drawnShare_ = 1;
  GlPassTimes passTimes_;
};

}  // namespace platform
