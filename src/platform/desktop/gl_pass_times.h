#pragma once
// Where a frame's drawing time goes, pass by pass, for the benchmarks. On a software renderer
// the GL calls only queue work, so a measured frame waits for each pass to be drawn before the
// next starts (glFinish): the figures are true per pass, the frame itself a little slower.
// Milliseconds of wall time; present is the caller's, the renderer leaves it at zero.
namespace platform {

struct GlPassTimes {
  double clear = 0;      // viewport, clear or the kept still scenery (its copy, its depth), sweeping the caches
  double scene = 0;      // lit meshes, solid then see-through
  double effects = 0;    // shadows, trails, particles
  double interface = 0;  // world-space and screen-space canvases
  double copy = 0;       // the kept frame onto the window
  double present = 0;

  double Total() const { return clear + scene + effects + interface + copy + present; }
  GlPassTimes& operator+=(const GlPassTimes& other) {
    clear += other.clear;
    scene += other.scene;
    effects += other.effects;
    interface += other.interface;
    copy += other.copy;
    present += other.present;
    return *this;
  }
};

}  // namespace platform
