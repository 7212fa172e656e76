#include "engine/render/PictureDetail.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace eng {

namespace {

// A picture's detail is kept in steps of 1/32, so the small changes of a drawing (a shake, a rounding) make
// no new texture; below 1/32 nothing is worth saving.
constexpr float kDetailSteps = 32;

// The renderer of the window, whose textures hold the only copy of a file picture's pixels.
SDL_Renderer* displayRenderer = nullptr;

// The display's detail for a picture drawn at its own size (1 without a display), and the finest each file
// was shown at since that changed (a background stretched across a wide window).
float displayDetail = 1;
std::unordered_map<std::string, float>& finestShown() {
    static auto* shown = new std::unordered_map<std::string, float>;
    return *shown;
}

}  // namespace

float texelsFor(long pixels, float detail) {
    if (pixels < Texture::kDrawnDetailFromPixels || !(detail < 1)) return 1;
    return std::clamp(std::ceil(detail * kDetailSteps - 1e-3f) / kDetailSteps, 1 / kDetailSteps, 1.0f);
}

int texelsAlong(int pixels, float texelsPerPixel) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixels) * texelsPerPixel - 1e-3f)));
}

SDL_Renderer* pictureDisplay() { return displayRenderer; }

void setPictureDisplay(SDL_Renderer* renderer) { displayRenderer = renderer; }

void setPictureDisplayDetail(float detail) {
    if (detail == displayDetail) return;
    displayDetail = detail;
    finestShown().clear();
}

float decodeDetailFor(const std::string& path) {
    if (!displayRenderer) return 1;
    auto it = finestShown().find(path);
    return it == finestShown().end() ? displayDetail : std::max(displayDetail, it->second);
}

void noteShownAt(const std::string& path, float texelsPerPixel) {
    float& finest = finestShown()[path];
    finest = std::max(finest, texelsPerPixel);
}

}  // namespace eng
