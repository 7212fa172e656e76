#pragma once
// Submits a draw list to an SDL renderer: one SDL_RenderGeometry call per batch (quad by quad on the
// software renderer).
#include <SDL.h>

#include <string>

#include "engine/render/DrawList.h"

namespace eng {

/// Draws every batch of the list on the renderer (no clear, no present). `ownSizeDetail` is the output
/// pixels per picture pixel of a picture drawn at its own size (a node scale of 1): the least detail a
/// picture kept at the detail it is drawn at (Texture::keptAtDrawnDetail) is made at, so one that grows
/// into place needs no new texture.
void submitDrawList(SDL_Renderer* renderer, const DrawList& list, float ownSizeDetail = 0);
/// Makes the renderer's textures of the pictures the list draws that have none (or one too coarse), in
/// drawing order, until `texelBudget` texels were uploaded (at least one texture; none for a budget of 0):
/// the frames before a scene is first shown make its textures a few at a time.
struct TexturesMade {
    long texels = 0;       ///< texels of the textures made by this call
    bool allMade = false;  ///< none is left to make
};
TexturesMade makeTextures(SDL_Renderer* renderer, const DrawList& list, float ownSizeDetail, long texelBudget);
/// Writes a surface to a PNG file. False on failure (SDL_GetError() says why); the caller reports it.
[[nodiscard]] bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace eng
