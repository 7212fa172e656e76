/*
 * Holds a picture as decoded pixels, a packed copy and a renderer texture, and moves between these
 * forms so that memory goes to the ones in use. Drawing enters at sdlTexture, which reuses the
 * texture if it belongs to that renderer and is fine enough, and otherwise gets pixels back
 * through readPixelsAgain and uploads them. Separate texels-per-pixel ratios record how finely the
 * surface, the packed copy and the texture hold the picture, while width_ and height_ stay its
 * full size. A set of live textures lets one call drop every renderer texture.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/DeviceTexture.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/PictureDetail.h"

namespace {
constexpr eng::LogTag kLog{"picture"};
}  // namespace

namespace eng {

// Every live texture, so device textures can all be dropped before their renderer goes away.
static std::unordered_set<Texture*>& liveTextures() {
    static auto* all = new std::unordered_set<Texture*>;  // never destroyed: textures may outlive static teardown
    return *all;
}

Texture::Texture(SurfacePtr surface, std::string name) : name_(std::move(name)) {
    liveTextures().insert(this);
    surface_ = toKeptFormat(std::move(surface));
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
    decodedBytes_ = pixelBytes();
}

// The delegated constructor has already stored the surface and its size, so this only corrects
// them when the surface is narrower than the picture: 1000 pixels held for a width of 4000 give a
// ratio of 0.25.
Texture::Texture(SurfacePtr surface, std::string name, int width, int height)
    : Texture(std::move(surface), std::move(name)) {
    if (!surface_ || width <= surface_->w) return;
    surfaceTexelsPerPixel_ = static_cast<float>(surface_->w) / static_cast<float>(width);
    width_ = width;
    height_ = height;
}

Texture::Texture(std::shared_ptr<const PackedPicture> packed, std::string name, std::string sourceFile, int width,
                 int height)
    : sourceFile_(std::move(sourceFile)),
      packed_(std::move(packed)),
      width_(width),
      height_(height),
      name_(std::move(name)) {
    liveTextures().insert(this);
    if (!packed_) return;
    packedTexelsPerPixel_ = surfaceTexelsPerPixel_ =
        width > packed_->width() ? static_cast<float>(packed_->width()) / static_cast<float>(width) : 1;
    decodedBytes_ = packed_->unpackedBytes();
}

// Counts whole rows by pitch, so any padding at the row ends is included.
size_t Texture::pixelBytes() const {
    return surface_ ? static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h) : 0;
}

// Leaves the live set first, so releaseAllDeviceTextures cannot reach a destroyed object.
Texture::~Texture() {
    liveTextures().erase(this);
    releaseDeviceTexture();
}

// The packed copy takes over the surface's current ratio, so it must hold those same pixels. The
// source file has to be set beforehand for the pixels to be let go here.
void Texture::setPackedCopy(std::shared_ptr<const PackedPicture> packed) {
    packed_ = std::move(packed);
    packedTexelsPerPixel_ = surfaceTexelsPerPixel_;
    if (packed_ && surface_ && !sourceFile_.empty() && !pictureDisplay()) letPixelsGo();
}

void Texture::setDisplayRenderer(SDL_Renderer* renderer) { setPictureDisplay(renderer); }

// Every renderer texture made so far.
static long texturesMade = 0;

long Texture::deviceTexturesMade() { return texturesMade; }

void Texture::setDisplayDetail(float detail) { setPictureDisplayDetail(detail); }

bool Texture::keptAtDrawnDetail(SDL_Renderer* renderer) const {
    return renderer && renderer == pictureDisplay() && !sourceFile_.empty() &&
           static_cast<long>(width_) * height_ >= kDrawnDetailFromPixels;
}

float Texture::texelsPerPixel(SDL_Renderer* renderer, float detail) const {
    return keptAtDrawnDetail(renderer) ? texelsFor(static_cast<long>(width_) * height_, detail) : 1;
}

// A texture finer than asked for still serves; only a coarser one, or one of another renderer, has
// to be replaced.
bool Texture::hasDeviceTexture(SDL_Renderer* renderer, float detail) const {
    return device_ && deviceOwner_ == renderer && deviceTexelsPerPixel_ >= texelsPerPixel(renderer, detail);
}

long Texture::deviceTexels(SDL_Renderer* renderer, float detail) const {
    const float k = texelsPerPixel(renderer, detail);
    return static_cast<long>(texelsAlong(width_, k)) * texelsAlong(height_, k);
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer, float detail) {
    if (hasDeviceTexture(renderer, detail)) return device_.get();
    releaseDeviceTexture();
    if (!renderer) return nullptr;
    const float k = texelsPerPixel(renderer, detail);
    if (k > surfaceTexelsPerPixel_ && surface_ && !sourceFile_.empty()) letPixelsGo();  // too coarse: read again
    if (k > surfaceTexelsPerPixel_ && keptAtDrawnDetail(renderer)) {
        // Shown finer than it was decoded for the display: from now on it is decoded at this detail.
        noteShownAt(sourceFile_, k);
    }
    if (!surface_ && !readPixelsAgain(k)) return nullptr;
    // Pixels decoded finer than the texture needs (before the window knew its size) are shrunk here.
    const float made = std::min(k, surfaceTexelsPerPixel_);
    // With pixels held at 1 and k at 0.25, the texture is made at 0.25.
    device_ = createDeviceTexture(renderer, surface_.get(), texelsAlong(width_, made), texelsAlong(height_, made));
    deviceOwner_ = renderer;
    deviceTexelsPerPixel_ = made;
    // The pixels are still held at this point, and with device_ null a later call tries again.
    if (!device_) {
        log(kLog, "cannot make a texture of %s: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    ++texturesMade;
    // Without a source file the pixels are kept. For other renderers they also stay, ready for the
    // next upload.
    if (renderer == pictureDisplay() && !sourceFile_.empty()) letPixelsGo();
    return device_.get();
}

SDL_Surface* Texture::pixels() {
    if (!surface_) (void)readPixelsAgain(surfaceTexelsPerPixel_);
    return surface_.get();
}

// The edge colours must be cached before the reset: with neither surface nor packed copy,
// edgeColor would store black for good. surfaceTexelsPerPixel_ is left as it was, so pixels() can
// ask for the same detail again.
void Texture::letPixelsGo() {
    // What the bands beside a scene need of the pixels is kept; the rest is on the GPU now.
    for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) (void)edgeColor(edge);
    surface_.reset();
}

void Texture::releaseDeviceTexture() {
    device_.reset();
    deviceOwner_ = nullptr;
}

// The packed copy serves only up to its own detail: held at 0.5, it answers a request for 0.4 but
// not one for 0.8, which goes to the file, as does a failed unpack. On failure surface_ and its
// ratio are unchanged.
bool Texture::readPixelsAgain(float texelsPerPixel) {
    if (packed_ && texelsPerPixel <= packedTexelsPerPixel_)
        if (SurfacePtr unpacked = packed_->unpack()) {
            surface_ = std::move(unpacked);
            surfaceTexelsPerPixel_ = packedTexelsPerPixel_;
            return true;
        }
    if (sourceFile_.empty()) return false;
    DecodedPicture decoded = decodePicture(sourceFile_, texelsPerPixel);
    if (!decoded.surface) {
        log(kLog, "cannot read %s again (%s): %s", name_.c_str(), sourceFile_.c_str(), decoded.why.c_str());
        return false;
    }
    surface_ = std::move(decoded.surface);
    surfaceTexelsPerPixel_ = decoded.texelsPerPixel;
    return true;
}

namespace {

// The mean colour of the outermost column or row of `pixels` on that edge, weighted by alpha.
SDL_Color edgeColorOf(SDL_Surface* pixels, Texture::Edge edge) {
    SDL_Color result{0, 0, 0, 255};
    // The pixels kept, which for a picture shrunk for the display are fewer than its size.
    const int width = pixels ? pixels->w : 0, height = pixels ? pixels->h : 0;
    // A missing or empty picture, or one that cannot be locked, yields opaque black.
    if (width <= 0 || height <= 0 || SDL_LockSurface(pixels) != 0) return result;
    double r = 0, g = 0, b = 0, weight = 0;
    auto add = [&](int x, int y) {
        const int bytes = pixels->format->BytesPerPixel;  // 3 for an opaque picture, 4 with alpha
        const auto* p = static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * bytes;
        const double a = bytes == 4 ? p[3] / 255.0 : 1.0;
        r += p[0] * a;
        g += p[1] * a;
        b += p[2] * a;
        weight += a;
    };
    using Edge = Texture::Edge;
    if (edge == Edge::Left || edge == Edge::Right)
        for (int y = 0; y < height; ++y) add(edge == Edge::Left ? 0 : width - 1, y);
    else
        for (int x = 0; x < width; ++x) add(x, edge == Edge::Top ? 0 : height - 1);
    SDL_UnlockSurface(pixels);
    // A wholly transparent edge has no weight and stays black, which also avoids dividing by zero.
    // Otherwise, red 200 at alpha 255 and red 80 at alpha 51 give 216 / 1.2 = 180.
    if (weight > 0)
        result = {static_cast<Uint8>(r / weight + 0.5), static_cast<Uint8>(g / weight + 0.5),
                  static_cast<Uint8>(b / weight + 0.5), 255};
    return result;
}

}  // namespace

SDL_Color Texture::edgeColor(Edge edge) const {
    auto& cached = edgeColor_[static_cast<int>(edge)];
    if (cached) return *cached;
    if (surface_ || !packed_) {
        cached = edgeColorOf(surface_.get(), edge);
        return *cached;
    }
    // Kept packed only: unpacked once for all four edges.
    SurfacePtr pixels = packed_->unpack();
    // The loop also fills the slot `cached` refers to, so the return below has a value even if
    // unpacking failed.
    for (Edge each : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
        edgeColor_[static_cast<int>(each)] = edgeColorOf(pixels.get(), each);
    return *cached;
}

void Texture::releaseAllDeviceTextures() {
    for (Texture* t : liveTextures()) t->releaseDeviceTexture();
}

}  // namespace eng
