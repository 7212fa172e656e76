#pragma once
// Submits a draw list to an SDL renderer: one SDL_RenderGeometry call per batch (quad by quad on the
// software renderer).
#include <SDL.h>

#include <string>

#include "DrawList.h"

namespace eng {

/// Draws every batch of the list on the renderer (no clear, no present).
void submitDrawList(SDL_Renderer* renderer, const DrawList& list);
/// Writes a surface to a PNG file. False on failure (SDL_GetError() says why); the caller reports it.
[[nodiscard]] bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng
