/*
 * Turns a quality setting and the GL renderer's name into a definite quality, and that into a
 * multisample count. Automatic means low on a software renderer and high otherwise.
 */
#include "platform/desktop/render_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

// Matches exactly, case included; anything else, such as "High" or an empty text, gives no value.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
  if (text == "low") return RenderQuality::Low;
  if (text == "high") return RenderQuality::High;
  if (text == "auto") return RenderQuality::Automatic;
  return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe and softpipe, Google's SwiftShader (Chromium without a GPU, also behind
  // ANGLE), Microsoft's fallback.
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software", "gdi generic"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

RenderQuality ResolveRenderQuality(RenderQuality wanted, std::string_view glRenderer) {
  // An explicit choice stands, even on a software renderer.
  if (wanted != RenderQuality::Automatic) return wanted;
  return IsSoftwareRenderer(glRenderer) ? RenderQuality::Low : RenderQuality::High;
}

// Resolve Automatic first: here it would count as not high and give 0.
int MultisamplesFor(RenderQuality quality) { return quality == RenderQuality::High ? 4 : 0; }

}  // namespace platform
