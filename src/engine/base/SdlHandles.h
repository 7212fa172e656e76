#pragma once
// Owners of SDL objects: each frees its object when it goes, so no code frees one by hand and none leaks
// on an early return. Raw SDL pointers in interfaces are borrowed, never owned.
#include <SDL.h>

#include <memory>

namespace eng {

struct SdlDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

/// A new RGBA32 surface of w x h pixels (null, with SDL_GetError set, when it cannot be made).
inline SurfacePtr makeRgbaSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
}

}  // namespace eng
