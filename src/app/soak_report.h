#pragma once
// The soak report of a long headless run (`--soak-report SECONDS`): from the end of the boot
// scene (start-up is no trend), every SECONDS of game time one
// line "soak: t=T objects=O routines=R rss_kib=K" (live objects of the engine's world, running
// routines of its scheduler, the process's resident memory), and at the end one verdict line:
// "soak: bounded over N samples", or one line per figure that grew (SoakCurve's rule), which
// fails the run.
#include <cstdint>
#include <vector>

#include "app/soak_curve.h"

namespace platform {
class Engine;
}

class SoakReport {
 public:
  SoakReport(platform::Engine& engine, double intervalSeconds);

  // Called after each frame; samples once per interval of game time.
  void AfterFrame();
  // Logs the verdict; the process exit status: 0 when every figure stayed bounded.
  int Finish();

  // Resident memory of this process in KiB, 0 when the system does not say.
  static int64_t ResidentKib();

 private:
  void Sample();

  platform::Engine& engine_;
  double interval_;
  double nextSample_;
  int samples_ = 0;
  bool started_ = false;
  SoakCurve objects_;
  SoakCurve routines_;
  SoakCurve resident_;
};
