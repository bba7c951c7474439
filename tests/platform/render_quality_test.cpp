/*
 * Runs a table of GL renderer names through the software check, then through the quality choice
 * for all three settings, so that both functions have to agree on every name. Each row states the
 * expected answer once.
 */
#include "platform/desktop/render_quality.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(RenderQualityTest, AutomaticIsLowOnRenderersThatDrawOnTheCpuAndHighOnGpus) {
  // The radeonsi row mentions LLVM just as the llvmpipe row does, yet has to count as a GPU:
  // matching on LLVM alone would fail here.
  struct Case {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"Adreno (TM) 640", false},
      {"Mali-G76", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
    EXPECT_EQ(ResolveRenderQuality(RenderQuality::Automatic, c.renderer),
              c.software ? RenderQuality::Low : RenderQuality::High);
    // A quality asked for is kept whatever the renderer.
    EXPECT_EQ(ResolveRenderQuality(RenderQuality::High, c.renderer), RenderQuality::High);
    EXPECT_EQ(ResolveRenderQuality(RenderQuality::Low, c.renderer), RenderQuality::Low);
  }
}

}  // namespace
}  // namespace platform
