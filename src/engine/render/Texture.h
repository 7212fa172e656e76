#pragma once
// A picture in memory. The pixels are kept as an SDL surface, so headless runs know every picture's size
// without a GPU; the SDL texture for a renderer is made on first draw and remade if the renderer changes.
// On the display's renderer a picture from a file lets its pixels go once its texture exists, and reads
// them from the file again should the texture be lost.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/SdlHandles.h"

namespace eng {

class Texture {
public:
    /// Takes ownership of the surface: an opaque picture is kept as RGB24 (three bytes a pixel), any other
    /// as RGBA32. name is for log lines.
    Texture(SurfacePtr surface, std::string name);
    /// A picture of width x height pixels kept as fewer: `surface` holds it shrunk for the display.
    Texture(SurfacePtr surface, std::string name, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Picture size in pixels.
    [[nodiscard]] int pixelWidth() const { return width_; }
    [[nodiscard]] int pixelHeight() const { return height_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    /// The pixels; null once they were let go after the upload to the display's renderer. A large picture
    /// decoded for the display may hold fewer than pixelWidth() x pixelHeight().
    [[nodiscard]] SDL_Surface* surface() const { return surface_.get(); }
    /// Bytes of decoded pixels this picture keeps in memory (0 once they were let go).
    [[nodiscard]] size_t pixelBytes() const;
    /// The file the pixels were decoded from: they can be let go once uploaded, and read again. "" for a
    /// picture made in memory, which keeps its pixels.
    void setSourceFile(std::string path) { sourceFile_ = std::move(path); }
    /// The renderer the window shows (null: none). Pictures from files uploaded to it let their pixels go.
    static void setDisplayRenderer(SDL_Renderer* renderer);
    /// Output pixels per picture pixel of a picture the display shows at its own size: large pictures from
    /// files are decoded for the display at that detail (or the finer one they were shown at since it last
    /// changed), as fewer pixels than their own when it is below 1.
    static void setDisplayDetail(float detail);
    /// True for the stand-in drawn for a missing picture.
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
    void markPlaceholder() { placeholder_ = true; }
    /// Pictures from files of at least this many pixels are kept on the display's renderer at the detail
    /// the screen shows them at, not their own: a background drawn in a small window needs a fraction of it.
    static constexpr long kDrawnDetailFromPixels = 1L << 20;
    /// The SDL texture for this renderer, made on first use (from the file again when the pixels were let
    /// go). Owned by this Texture; the pointer is borrowed. `detail` is the most output pixels per picture
    /// pixel the frame shows it at: on the display's renderer a large picture from a file (see
    /// keptAtDrawnDetail) is made at that detail, at most its own, and made again from the file when it is
    /// shown finer than its texture holds. Other pictures are made at their own size, whatever the detail.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer, float detail = 1);
    /// True when sdlTexture(renderer, detail) would hand out the texture it has, making none.
    [[nodiscard]] bool hasDeviceTexture(SDL_Renderer* renderer, float detail = 1) const;
    /// Texels of the texture sdlTexture(renderer, detail) would make: what uploading it costs.
    [[nodiscard]] long deviceTexels(SDL_Renderer* renderer, float detail = 1) const;
    /// True when this picture is kept on that renderer at the detail it is drawn at (large, from a file, on
    /// the display's renderer).
    [[nodiscard]] bool keptAtDrawnDetail(SDL_Renderer* renderer) const;
    /// Renderer textures made so far by every Texture (tests count the uploads of a frame).
    [[nodiscard]] static long deviceTexturesMade();
    /// Forgets SDL textures made for renderers (before a renderer is destroyed, or when the device lost
    /// them).
    void releaseDeviceTexture();
    enum class Edge { Left, Right, Top, Bottom };
    /// The mean colour of the picture's outermost column or row on that edge, weighted by alpha: what fills
    /// the band on that side of a scene whose background this is. Computed once.
    [[nodiscard]] SDL_Color edgeColor(Edge edge) const;

private:
    void letPixelsGo();
    bool readPixelsAgain(float texelsPerPixel);
    /// Texels per picture pixel of the texture made for `detail` on that renderer (1: its own size).
    [[nodiscard]] float texelsPerPixel(SDL_Renderer* renderer, float detail) const;

    SurfacePtr surface_;
    std::string sourceFile_;
    SdlTexturePtr device_;
    SDL_Renderer* deviceOwner_ = nullptr;
    float deviceTexelsPerPixel_ = 1, surfaceTexelsPerPixel_ = 1;
    int width_ = 0, height_ = 0;
    mutable std::optional<SDL_Color> edgeColor_[4];
    std::string name_;
    bool placeholder_ = false;
};

class TextureCache;

/// Keeps a set of pictures decoded while it lives: they are decoded ahead on worker threads, and once asked
/// for they stay cached until the hold goes. A scene holds every picture it can show, so none is decoded
/// on the main thread during play.
class PictureHold {
public:
    PictureHold() = default;
    ~PictureHold();
    PictureHold(PictureHold&& other) noexcept : names_(std::move(other.names_)) { other.names_.clear(); }
    PictureHold& operator=(PictureHold&& other) noexcept;
    PictureHold(const PictureHold&) = delete;
    PictureHold& operator=(const PictureHold&) = delete;
    /// True once every held picture is decoded (or known to be missing or refused): asking for one then
    /// waits for nothing.
    [[nodiscard]] bool isReady() const;

private:
    friend class TextureCache;
    explicit PictureHold(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> names_;
};

/// The picture cache: one Texture per file name, found through the search paths. A picture from a file
/// stays in memory only while something uses it (a sprite, a particle system, a PictureHold, a decoding in
/// flight) or while it is among the most recently used within a small budget of bytes; a picture dropped
/// from both is decoded again when next asked for.
class TextureCache {
public:
    /// Bytes of recently used pictures kept after their last user goes.
    static constexpr size_t kDefaultRecentBudget = size_t{32} << 20;
    static TextureCache& instance();
    /// The picture of that file name, loaded once. A picture found nowhere, or refused by the picture
    /// checks (damaged, or too large to use), gives the shared placeholder and is logged once; a refused
    /// file is not decoded again until removeAll.
    std::shared_ptr<Texture> addImage(const std::string& name);
    /// Decodes these pictures ahead (as prefetch) and keeps them cached while the hold lives.
    [[nodiscard]] PictureHold hold(const std::vector<std::string>& names);
    /// Picture files addImage had to decode on the calling thread because nothing had decoded them ahead...
    [[nodiscard]] long mainThreadDecodes() const;
    /// ...and the names of the last few of them, oldest first.
    [[nodiscard]] std::vector<std::string> lastMainThreadDecodes() const;
    /// Bytes of pixels of the pictures in the cache's keeping, used or not (headless memory checks).
    [[nodiscard]] size_t cachedPixelBytes() const;
    /// How many bytes of recently used, otherwise unused pictures the cache keeps (tests shrink it).
    void setRecentBudget(size_t bytes);
    /// Lets go of the recently used pictures that nothing uses or holds now, and calls off the decodings
    /// ahead that no hold asks for and no thread has begun: before a new screen's pictures are decoded,
    /// and once the screen a fade replaced is released (the director), so they do not pile up on those of
    /// the screens before.
    void dropUnusedRecent();
    /// Starts decoding these pictures on worker threads, so that a later addImage finds them ready instead
    /// of decoding them in the middle of a frame. Names already cached or being decoded, and names the
    /// search paths do not find now, are skipped (addImage reports those as usual).
    void prefetch(const std::vector<std::string>& names);
    /// Where prefetching has no worker threads (the browser), decodes one waiting picture now; false when
    /// none waits. Call it between frames.
    bool decodeOnePending();
    /// The picture encoded in `size` bytes at `data` (a PNG, checked like a file), cached under key; null
    /// when it is refused, which is logged once: a key refused once stays refused until removeAll.
    std::shared_ptr<Texture> addEncodedImage(const std::string& key, const uint8_t* data, size_t size);
    /// A texture from a surface the caller made (takes ownership), cached under key.
    std::shared_ptr<Texture> addSurface(SurfacePtr surface, const std::string& key);
    /// 1 x 1 white texture, for solid colour quads.
    std::shared_ptr<Texture> white();
    /// 100 x 100 magenta-and-black checker drawn for missing pictures.
    std::shared_ptr<Texture> placeholder();
    /// True while the picture of that name is in memory and the cache would hand it out without decoding.
    [[nodiscard]] bool hasImage(const std::string& name) const;
    /// True while the picture of that name takes memory: in memory, or decoded or being decoded ahead.
    [[nodiscard]] bool isResident(const std::string& name) const;
    void removeAll();
    /// Drops the device textures of every live Texture, cached or not (call before destroying a renderer,
    /// and when the renderer reports its textures lost: they are made again as they are drawn).
    void releaseDeviceTextures();

private:
    friend class PictureHold;
    void release(const std::vector<std::string>& names);
    [[nodiscard]] bool isDecoded(const std::vector<std::string>& names) const;
    struct Impl;
    TextureCache();
    ~TextureCache();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
