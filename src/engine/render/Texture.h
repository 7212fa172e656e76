#pragma once
// A picture in memory. The pixels are kept as an SDL surface, so headless runs know every picture's size
// without a GPU; the SDL texture for a renderer is made on first draw and remade if the renderer changes.
// On the display's renderer a picture from a file lets its pixels go once its texture exists, and makes
// them again (from its packed copy, else from the file) should the texture be lost. Headless, where nothing
// draws from them but a screenshot, a picture with a packed copy keeps only that.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include <memory>
#include <optional>
#include <string>

#include "engine/base/SdlHandles.h"

namespace eng {

class PackedPicture;

class Texture {
public:
    /// Takes ownership of the surface: an opaque picture is kept as RGB24 (three bytes a pixel), any other
    /// as RGBA32. name is for log lines.
    Texture(SurfacePtr surface, std::string name);
    /// A picture of width x height pixels kept as fewer: `surface` holds it shrunk for the display.
    Texture(SurfacePtr surface, std::string name, int width, int height);
    /// A picture of width x height pixels from the file at `sourceFile`, kept packed only (see setPackedCopy):
    /// what a picture needs headless, where nothing draws from its pixels but a screenshot.
    Texture(std::shared_ptr<const PackedPicture> packed, std::string name, std::string sourceFile, int width,
            int height);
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
    /// The pixels, made again (from the packed copy, else the file) when they were let go: for a user of the
    /// pixels themselves, such as the window's icon. Null when they cannot be made.
    SDL_Surface* pixels();
    /// Bytes of decoded pixels this picture keeps in memory (0 once they were let go).
    [[nodiscard]] size_t pixelBytes() const;
    /// Bytes of its pixels as they were first decoded, wherever they are now.
    [[nodiscard]] size_t decodedBytes() const { return decodedBytes_; }
    /// The file the pixels were decoded from: they can be let go once uploaded, and read again. "" for a
    /// picture made in memory, which keeps its pixels.
    void setSourceFile(std::string path) { sourceFile_ = std::move(path); }
    /// The pixels of surface() packed (PackedPicture): pixels let go are made again from them, in a few
    /// milliseconds, rather than decoded from the file (unless shown finer than they hold). Without a display
    /// renderer a picture from a file keeps only the packed copy from now on: a screenshot unpacks it.
    void setPackedCopy(std::shared_ptr<const PackedPicture> packed);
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
    /// releaseDeviceTexture on every live Texture, cached or not.
    static void releaseAllDeviceTextures();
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
    std::shared_ptr<const PackedPicture> packed_;
    float packedTexelsPerPixel_ = 1;
    size_t decodedBytes_ = 0;
    SdlTexturePtr device_;
    SDL_Renderer* deviceOwner_ = nullptr;
    float deviceTexelsPerPixel_ = 1, surfaceTexelsPerPixel_ = 1;
    int width_ = 0, height_ = 0;
    mutable std::optional<SDL_Color> edgeColor_[4];
    std::string name_;
    bool placeholder_ = false;
};

}  // namespace eng
