/*
 * Runs the bare window for one frame and picks its renderer and framebuffer lines out of what it
 * prints.
 */
#include "yardstick.h"

#include "child_process.h"

std::string DescribeYardstick(const std::string& bareWindow, const std::vector<std::string>& env) {
  ChildProcess bare(bareWindow, {"--describe", "--frames", "1"}, env);
  std::string renderer;
  std::string framebuffer;
  bare.SecondsUntilLine([&](const std::string& line) {
    if (line.rfind("renderer ", 0) == 0) renderer = line.substr(9);
    if (line.rfind("framebuffer ", 0) == 0) framebuffer = line;
    // Reading stops at the framebuffer line, so a later renderer line is missed.
    return !framebuffer.empty();
  });
  bare.Wait();
  if (framebuffer.empty()) return {};
  return renderer + "; " + framebuffer;
}
