#pragma once
// How many texels a picture keeps. A large picture the window shows smaller than its own size is decoded
// and made into a texture at the detail it is shown at, in steps, not at its own; the finest detail each
// file was shown at since the window's layout changed is remembered, so it is not decoded twice.
#include <SDL.h>

#include <string>

namespace eng {

/// Texels per picture pixel that keep a picture of `pixels` pixels shown at `detail` output pixels per
/// picture pixel: 1 for small pictures, whose own size costs little. Safe on any thread.
[[nodiscard]] float texelsFor(long pixels, float detail);
/// Texels along a side of `pixels` pixels kept at `texelsPerPixel` (at least one). Safe on any thread.
[[nodiscard]] int texelsAlong(int pixels, float texelsPerPixel);

// The window's display as the pictures know it; main thread only.
/// The renderer the window shows (null: none, headless).
[[nodiscard]] SDL_Renderer* pictureDisplay();
void setPictureDisplay(SDL_Renderer* renderer);
/// Output pixels per picture pixel of a picture the display shows at its own size; a change forgets the
/// finest details shown, which were learnt for the window as it was.
void setPictureDisplayDetail(float detail);
/// The detail to decode the file at `path` at: 1 without a display, else the display's or the finest the
/// file was shown at since it changed, whichever is finer.
[[nodiscard]] float decodeDetailFor(const std::string& path);
/// The file at `path` was shown at `texelsPerPixel`: it is decoded at least that finely from now on.
void noteShownAt(const std::string& path, float texelsPerPixel);

}  // namespace eng
