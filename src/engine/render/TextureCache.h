#pragma once
// The picture cache, which finds pictures by file name, decodes them (ahead, on worker threads, when asked
// to) and keeps them while they are used, and the holds that keep a screen's pictures decoded.
#include <cstddef>
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/SdlHandles.h"
#include "engine/render/Texture.h"

namespace eng {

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
/// flight) or while it is among the most recently used within a small budget of bytes. A picture decoded on
/// a decoding thread also keeps its pixels packed as runs of one colour (a tenth of their size or less for
/// our flat-coloured pictures), within a budget of their own: one dropped from memory is made again from
/// them, in a few milliseconds, instead of decoding its file, which takes tens.
class TextureCache {
public:
    /// Bytes of recently used pictures kept after their last user goes.
    static constexpr size_t kDefaultRecentBudget = size_t{32} << 20;
    /// Bytes of packed copies of pictures kept.
    static constexpr size_t kDefaultPackedBudget = size_t{16} << 20;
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
    /// Bytes of the packed copies kept, and how many it may keep (tests shrink it).
    [[nodiscard]] size_t packedBytes() const;
    void setPackedBudget(size_t bytes);
    /// Lets go of the recently used pictures that nothing uses or holds now, and calls off the decodings
    /// ahead that no hold asks for and no thread has begun: before a new screen's pictures are decoded,
    /// and once the screen a fade replaced is released (the director), so they do not pile up on those of
    /// the screens before.
    void dropUnusedRecent();
    /// Starts decoding these pictures on worker threads, so that a later addImage finds them ready instead
    /// of decoding them in the middle of a frame. Names already cached or being decoded, and names the
    /// search paths do not find now, are skipped (addImage reports those as usual), and so are those kept
    /// packed: a hold unpacks them during its fade, and they are not held decoded on a guess.
    void prefetch(const std::vector<std::string>& names);
    /// The same on a guess (a finger on a home icon it may leave): the pictures are decoded one at a time,
    /// behind every other decoding, and the guesses before them that no thread has begun are called off.
    void prefetchGuess(const std::vector<std::string>& names);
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
    enum class Ahead { Needed, Guess, Held };
    void decodeAhead(const std::vector<std::string>& names, Ahead why);
    /// Also settles the decodings ahead nobody holds that are done: a fade asks every frame, so what a
    /// screen left behind does not wait for the fade's end to go.
    [[nodiscard]] bool isDecoded(const std::vector<std::string>& names);
    struct Impl;
    TextureCache();
    ~TextureCache();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
