#pragma once
// How much the window spends on looks a player can see: multisampled edges cost a software
// renderer (a GPU-less laptop, a phone's emulator, a browser without GPU) about twice the frame,
// and buy little on a phone-sized screen. Automatic means low on a software renderer and high on
// a GPU; a flag can choose either.
#include <optional>
#include <string_view>

namespace platform {

enum class RenderQuality { Automatic, Low, High };

// "low", "high" or "auto"; nullopt for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
// Whether a GL_RENDERER string names a renderer that draws on the CPU.
bool IsSoftwareRenderer(std::string_view glRenderer);
// Low or High: the automatic choice made for the given renderer.
RenderQuality ResolveRenderQuality(RenderQuality wanted, std::string_view glRenderer);
int MultisamplesFor(RenderQuality quality);

}  // namespace platform
