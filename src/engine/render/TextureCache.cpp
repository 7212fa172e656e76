#include "engine/render/TextureCache.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/DecodeWorkers.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/PictureCheck.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/PictureDetail.h"
#include "engine/store/FileUtils.h"

namespace {
constexpr eng::LogTag kLog{"picture"};
}  // namespace

namespace eng {

namespace {

std::shared_ptr<Texture> fileTexture(DecodedPicture decoded, const std::string& name, const std::string& path) {
    auto texture = std::make_shared<Texture>(std::move(decoded.surface), name, decoded.width, decoded.height);
    texture->setSourceFile(path);
    texture->setPackedCopy(std::move(decoded.packed));
    return texture;
}

struct PendingPicture {
    std::string path;  // where the search paths found it when the decoding started
    float detail;      // what it is decoded at (decodeDetailFor)
    std::future<DecodedPicture> picture;
    std::shared_ptr<std::atomic<int>> state;  // a JobState
    bool guess;                               // decoded on a guess (prefetchGuess)
};

// The packed pixels of a picture decoded on a decoding thread, with the file and detail they were decoded
// from, so that making the picture again unpacks them instead of decoding the file.
struct PackedCopy {
    std::string path;
    float detail;
    int width, height;
    float texelsPerPixel;
    std::shared_ptr<const PackedPicture> pixels;
};

DecodedPicture unpacked(const PackedCopy& copy) {
    DecodedPicture out;
    out.surface = copy.pixels->unpack();
    if (!out.surface) return decodePicture(copy.path, copy.detail);  // no memory for it now: try the file
    out.width = copy.width;
    out.height = copy.height;
    out.texelsPerPixel = copy.texelsPerPixel;
    out.packed = copy.pixels;
    return out;
}

// On a decoding thread: the file decoded, and its pixels packed for the next time.
DecodedPicture decodedAndPacked(const std::string& path, float detail) {
    DecodedPicture out = decodePicture(path, detail);
    out.packed = PackedPicture::pack(out.surface.get());
    return out;
}

}  // namespace

// Blocks at least this large are mapped on their own (see the constructor).
[[maybe_unused]] constexpr int kLargeBlockBytes = 256 * 1024;

// Set while the cache exists, so a hold let go during static teardown does not reach a destroyed cache.
static bool cacheAlive = false;

struct TextureCache::Impl {
    // Textures made from callers' surfaces or embedded bytes: nothing could remake them, so they stay.
    std::unordered_map<std::string, std::shared_ptr<Texture>> made;
    // Pictures from files, in memory while something uses them.
    std::unordered_map<std::string, std::weak_ptr<Texture>> files;
    // The most recently used pictures from files, newest first, kept within recentBudget bytes (each counted
    // by its decoded size, wherever its pixels are now).
    struct Recent {
        std::shared_ptr<Texture> texture;
        size_t bytes;
    };
    std::list<Recent> recent;
    std::unordered_map<const Texture*, std::list<Recent>::iterator> recentAt;
    size_t recentBytes = 0, recentBudget = kDefaultRecentBudget;
    // Names held by PictureHolds (with how many), and those of them decoded and asked for.
    std::unordered_map<std::string, int> holds;
    std::unordered_map<std::string, std::shared_ptr<Texture>> held;
    std::unordered_set<std::string> missingLogged;
    std::shared_ptr<Texture> white, placeholder;
    std::unordered_map<std::string, PendingPicture> pending;
    // Pictures that could not be decoded, by name, with the file that failed: never decoded again.
    std::unordered_map<std::string, std::string> failedPath;
    // Packed copies by name, and the names newest first, kept within packedBudget bytes.
    std::unordered_map<std::string, std::pair<PackedCopy, std::list<std::string>::iterator>> packed;
    std::list<std::string> packedOrder;
    size_t packedBytes = 0, packedBudget = kDefaultPackedBudget;
    long mainThreadDecodes = 0;
    std::list<std::string> lastMainThreadDecodes;
    static constexpr size_t kDecodesNamed = 64;

    // The packed copy of that picture as the search paths and the display's detail would decode it now.
    const PackedCopy* packedFor(const std::string& name, const std::string& path, float detail) {
        auto it = packed.find(name);
        if (it == packed.end() || it->second.first.path != path || it->second.first.detail != detail) return nullptr;
        packedOrder.splice(packedOrder.begin(), packedOrder, it->second.second);
        return &it->second.first;
    }

    void keepPacked(const std::string& name, const std::string& path, float detail, const DecodedPicture& d) {
        if (!d.packed) return;
        forgetPacked(name);
        packedOrder.push_front(name);
        packed.emplace(name, std::pair{PackedCopy{path, detail, d.width, d.height, d.texelsPerPixel, d.packed},
                                       packedOrder.begin()});
        packedBytes += d.packed->bytes();
        trimPacked();
    }

    void forgetPacked(const std::string& name) {
        auto it = packed.find(name);
        if (it == packed.end()) return;
        packedBytes -= it->second.first.pixels->bytes();
        packedOrder.erase(it->second.second);
        packed.erase(it);
    }

    void trimPacked() {
        while (packedBytes > packedBudget && !packedOrder.empty()) forgetPacked(packedOrder.back());
    }

    // The work that makes the picture on a decoding thread: unpacking its packed copy, or decoding the file
    // and packing what it decoded.
    std::function<DecodedPicture()> makingOf(const std::string& name, const std::string& path, float detail) {
        if (const PackedCopy* copy = packedFor(name, path, detail)) return [copy = *copy] { return unpacked(copy); };
        return [path, detail] { return decodedAndPacked(path, detail); };
    }

    void dropPending() {
        // Waits for the workers still decoding; their pictures go with the futures.
        for (auto& [name, p] : pending) p.picture.wait();
        pending.clear();
    }

    std::shared_ptr<Texture> liveFile(const std::string& name) const {
        auto it = files.find(name);
        return it == files.end() ? nullptr : it->second.lock();
    }

    void keepRecent(const std::shared_ptr<Texture>& t) {
        if (auto at = recentAt.find(t.get()); at != recentAt.end()) {
            recent.splice(recent.begin(), recent, at->second);
            return;
        }
        recent.push_front({t, t->decodedBytes()});
        recentAt[t.get()] = recent.begin();
        recentBytes += recent.front().bytes;
        trimRecent();
    }

    void trimRecent() {
        while (recentBytes > recentBudget && !recent.empty()) {
            recentBytes -= recent.back().bytes;
            recentAt.erase(recent.back().texture.get());
            recent.pop_back();
        }
    }

    // A picture from a file is now in memory: known by name, among the recent, and kept if held.
    void remember(const std::string& name, const std::shared_ptr<Texture>& t) {
        files[name] = t;
        if (holds.count(name)) held[name] = t;
        keepRecent(t);
    }

    // Decoded-ahead pictures nobody holds stop being in flight once done: one that packs is kept packed only
    // (a hold unpacks it in a few milliseconds), another joins the recent ones (and may fall out of them), so
    // touching many icons without opening their games does not pile up pictures.
    void settlePending() {
        for (auto it = pending.begin(); it != pending.end();) {
            if (holds.count(it->first) ||
                it->second.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            DecodedPicture decoded = it->second.picture.get();
            keepPacked(it->first, it->second.path, it->second.detail, decoded);
            if (decoded.surface && !decoded.packed)
                remember(it->first, fileTexture(std::move(decoded), it->first, it->second.path));
            it = pending.erase(it);  // a refused picture is decoded and reported again when asked for
        }
    }

    ~Impl() { dropPending(); }
};

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {
    cacheAlive = true;
#ifdef __GLIBC__
    // Picture pixels are megabytes each and come and go with the scenes. A fixed threshold keeps every such
    // block in its own mapping, returned to the system when freed; the allocator's sliding default would
    // soon serve them from its heaps, which keep the freed memory and fragment.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    // Each thread that allocates (the decoding threads, the GL driver's) would get a heap of its own, each
    // keeping its freed memory: two heaps in all keep a window's memory several megabytes lower.
    mallopt(M_ARENA_MAX, 2);
#endif
}
TextureCache::~TextureCache() { cacheAlive = false; }
TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::white() {
    if (!impl_->white) {
        SurfacePtr s = makeRgbaSurface(1, 1);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        impl_->white = std::make_shared<Texture>(std::move(s), "<white>");
    }
    return impl_->white;
}

std::shared_ptr<Texture> TextureCache::placeholder() {
    if (!impl_->placeholder) {
        const int size = 100, cell = 20;
        SurfacePtr s = makeRgbaSurface(size, size);
        for (int y = 0; y < size; y += cell)
            for (int x = 0; x < size; x += cell) {
                bool odd = ((x / cell) + (y / cell)) % 2;
                SDL_Rect r{x, y, cell, cell};
                SDL_FillRect(s.get(), &r,
                             odd ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 20, 20, 20, 255));
            }
        impl_->placeholder = std::make_shared<Texture>(std::move(s), "<missing>");
        impl_->placeholder->markPlaceholder();
    }
    return impl_->placeholder;
}

void TextureCache::prefetch(const std::vector<std::string>& names) { decodeAhead(names, Ahead::Needed); }

void TextureCache::prefetchGuess(const std::vector<std::string>& names) { decodeAhead(names, Ahead::Guess); }

void TextureCache::decodeAhead(const std::vector<std::string>& names, Ahead why) {
    impl_->settlePending();
    const bool guess = why == Ahead::Guess, unpackToo = why == Ahead::Held;
    // A new guess: the finger left the icons of the guesses before it.
    for (auto it = impl_->pending.begin(); guess && it != impl_->pending.end();) {
        if (it->second.guess && !impl_->holds.count(it->first) && callOff(*it->second.state))
            it = impl_->pending.erase(it);
        else
            ++it;
    }
    for (const std::string& name : names) {
        if (hasImage(name)) continue;
        if (auto p = impl_->pending.find(name); p != impl_->pending.end()) {
            // Wanted now, a guess still waiting behind other guesses goes ahead of them.
            if (guess || !p->second.guess || !callOff(*p->second.state)) continue;
            impl_->pending.erase(p);
        }
        std::string path = FileUtils::instance().fullPathForFilename(name, /*quiet=*/true);
        if (path.empty()) continue;
        if (auto f = impl_->failedPath.find(name); f != impl_->failedPath.end() && f->second == path) continue;
        const float detail = decodeDetailFor(path);
        // Kept packed: not unpacked on a guess, nor for a hold headless, where the picture is made from the
        // packed copy itself.
        if ((!unpackToo || !pictureDisplay()) && impl_->packedFor(name, path, detail)) continue;
        auto state = std::make_shared<std::atomic<int>>(kQueued);
        impl_->pending.emplace(
            name, PendingPicture{path, detail, decodeOnWorker(impl_->makingOf(name, path, detail), state, guess), state,
                                 guess});
    }
}

bool TextureCache::decodeOnePending() {
    for (auto& [name, p] : impl_->pending) {
        if (p.picture.wait_for(std::chrono::seconds(0)) != std::future_status::deferred) continue;
        std::promise<DecodedPicture> decoded;
        decoded.set_value(p.picture.get());
        p.picture = decoded.get_future();
        return true;
    }
    return false;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = impl_->made.find(name); it != impl_->made.end()) return it->second;
    if (std::shared_ptr<Texture> live = impl_->liveFile(name)) {
        impl_->remember(name, live);
        return live;
    }
    std::string path = FileUtils::instance().fullPathForFilename(name);
    if (auto f = impl_->failedPath.find(name); f != impl_->failedPath.end() && f->second == path)
        return placeholder();  // refused once already, and logged then
    DecodedPicture decoded;
    if (auto p = impl_->pending.find(name); p != impl_->pending.end()) {
        decoded = p->second.picture.get();  // waits for the worker if it is not done yet
        // The search paths changed since: the picture found now is the one to show.
        if (p->second.path != path)
            decoded = {};
        else
            impl_->keepPacked(name, path, p->second.detail, decoded);
        impl_->pending.erase(p);
    }
    if (!decoded.surface && decoded.why.empty() && !path.empty()) {
        const float detail = decodeDetailFor(path);
        const PackedCopy* copy = impl_->packedFor(name, path, detail);
        if (copy && !pictureDisplay()) {
            auto tex = std::make_shared<Texture>(copy->pixels, name, path, copy->width, copy->height);
            impl_->remember(name, tex);
            return tex;
        }
        decoded = copy ? unpacked(*copy) : decodePicture(path, detail);
        ++impl_->mainThreadDecodes;
        impl_->lastMainThreadDecodes.push_back(name);
        if (impl_->lastMainThreadDecodes.size() > Impl::kDecodesNamed) impl_->lastMainThreadDecodes.pop_front();
    }
    if (!decoded.surface) {
        if (path.empty()) {
            if (impl_->missingLogged.insert(name).second) log(kLog, "missing picture: %s", name.c_str());
        } else {
            log(kLog, "refused picture %s (%s): %s; showing the placeholder", name.c_str(), path.c_str(),
                decoded.why.c_str());
            impl_->failedPath[name] = path;
        }
        return placeholder();  // not cached under the name, so a later search path can still supply it
    }
    auto tex = fileTexture(std::move(decoded), name, path);
    impl_->remember(name, tex);
    return tex;
}

PictureHold TextureCache::hold(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        ++impl_->holds[name];
        // One in memory already stays from now on, not only once it is asked for.
        if (auto live = impl_->liveFile(name)) impl_->held[name] = live;
    }
    decodeAhead(names, Ahead::Held);
    return PictureHold(names);
}

void TextureCache::release(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto it = impl_->holds.find(name);
        if (it == impl_->holds.end() || --it->second > 0) continue;
        impl_->holds.erase(it);
        impl_->held.erase(name);
    }
    impl_->settlePending();
}

PictureHold::~PictureHold() {
    if (!names_.empty() && cacheAlive) TextureCache::instance().release(names_);
}

PictureHold& PictureHold::operator=(PictureHold&& other) noexcept {
    if (this != &other) {
        if (!names_.empty() && cacheAlive) TextureCache::instance().release(names_);
        names_ = std::move(other.names_);
        other.names_.clear();
    }
    return *this;
}

bool PictureHold::isReady() const { return !cacheAlive || TextureCache::instance().isDecoded(names_); }

bool TextureCache::isDecoded(const std::vector<std::string>& names) {
    impl_->settlePending();
    for (const std::string& name : names) {
        auto p = impl_->pending.find(name);
        // Not in flight: in memory, or missing or refused, which asking for it finds out at once.
        if (p != impl_->pending.end() &&
            p->second.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    }
    return true;
}

long TextureCache::mainThreadDecodes() const { return impl_->mainThreadDecodes; }

std::vector<std::string> TextureCache::lastMainThreadDecodes() const {
    return {impl_->lastMainThreadDecodes.begin(), impl_->lastMainThreadDecodes.end()};
}

size_t TextureCache::cachedPixelBytes() const {
    std::unordered_set<const Texture*> counted;
    size_t bytes = 0;
    auto count = [&](const std::shared_ptr<Texture>& t) {
        if (t && counted.insert(t.get()).second) bytes += t->pixelBytes();
    };
    for (auto& [name, t] : impl_->made) count(t);
    for (auto& [name, weak] : impl_->files) count(weak.lock());
    return bytes;
}

void TextureCache::dropUnusedRecent() {
    // Decodings ahead that no hold asks for any more (a finger that touched an icon and left it): those
    // done join the recent pictures (and go below), those still waiting for a thread are called off, one
    // under way joins the recent pictures when done.
    impl_->settlePending();
    for (auto it = impl_->pending.begin(); it != impl_->pending.end();) {
        if (!impl_->holds.count(it->first) && callOff(*it->second.state))
            it = impl_->pending.erase(it);
        else
            ++it;
    }
    for (auto it = impl_->recent.begin(); it != impl_->recent.end();) {
        if (it->texture.use_count() > 1) {  // a sprite, an animation or a hold has it too
            ++it;
            continue;
        }
        impl_->recentBytes -= it->bytes;
        impl_->recentAt.erase(it->texture.get());
        it = impl_->recent.erase(it);
    }
#ifdef __GLIBC__
    // A screen let go leaves holes in the heaps among what stays: their pages go back to the system.
    malloc_trim(0);
#endif
}

void TextureCache::setRecentBudget(size_t bytes) {
    impl_->recentBudget = bytes;
    impl_->trimRecent();
}

size_t TextureCache::packedBytes() const { return impl_->packedBytes; }

void TextureCache::setPackedBudget(size_t bytes) {
    impl_->packedBudget = bytes;
    impl_->trimPacked();
}

std::shared_ptr<Texture> TextureCache::addEncodedImage(const std::string& key, const uint8_t* data, size_t size) {
    if (auto it = impl_->made.find(key); it != impl_->made.end()) return it->second;
    if (impl_->failedPath.count(key)) return nullptr;
    std::string why;
    SurfacePtr s = decodeCheckedPicture(data, size, why);
    if (!s) {
        log(kLog, "refused picture %s: %s", key.c_str(), why.c_str());
        impl_->failedPath[key] = {};
        return nullptr;
    }
    return addSurface(std::move(s), key);
}

std::shared_ptr<Texture> TextureCache::addSurface(SurfacePtr surface, const std::string& key) {
    auto tex = std::make_shared<Texture>(std::move(surface), key);
    impl_->made[key] = tex;
    impl_->files.erase(key);
    return tex;
}

bool TextureCache::hasImage(const std::string& name) const {
    return impl_->made.count(name) != 0 || impl_->liveFile(name) != nullptr;
}

bool TextureCache::isResident(const std::string& name) const {
    return hasImage(name) || impl_->pending.count(name) != 0;
}

void TextureCache::removeAll() {
    impl_->dropPending();
    impl_->made.clear();
    impl_->files.clear();
    impl_->recent.clear();
    impl_->recentAt.clear();
    impl_->recentBytes = 0;
    impl_->held.clear();  // the holds themselves stay: their owners still let go of them
    impl_->missingLogged.clear();
    impl_->failedPath.clear();
    impl_->packed.clear();
    impl_->packedOrder.clear();
    impl_->packedBytes = 0;
}

void TextureCache::releaseDeviceTextures() { Texture::releaseAllDeviceTextures(); }

}  // namespace eng
