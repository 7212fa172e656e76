#include "engine/render/Texture.h"

#include <SDL_image.h>

#include "engine/render/DeviceTexture.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <semaphore>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/SdlThreadReady.h"
#include "engine/render/PictureCheck.h"
#include "engine/render/PictureShrink.h"
#include "engine/store/FileUtils.h"

namespace {
constexpr eng::LogTag kLog{"picture"};
}  // namespace

namespace eng {

// The renderer of the window, whose textures hold the only copy of a file picture's pixels.
static SDL_Renderer* displayRenderer = nullptr;

// Every live texture, so device textures can all be dropped before their renderer goes away.
static std::unordered_set<Texture*>& liveTextures() {
    static auto* all = new std::unordered_set<Texture*>;  // never destroyed: textures may outlive static teardown
    return *all;
}

// Opaque pictures (no alpha channel, no colour key, no translucent palette entry) need no alpha byte.
static bool isOpaque(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return false;
    if (const SDL_Palette* palette = s->format->palette) {
        for (int i = 0; i < palette->ncolors; ++i)
            if (palette->colors[i].a != 255) return false;
        return true;
    }
    return s->format->Amask == 0;
}

// Brings a decoded picture to the format it is kept in: RGB24 when opaque, RGBA32 otherwise. The decoder's
// own RGB and RGBA outputs are already in those formats, so most pictures are never copied.
static SurfacePtr toKeptFormat(SurfacePtr surface) {
    if (!surface) return nullptr;
    const Uint32 wanted = isOpaque(surface.get()) ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    if (surface->format->format == wanted) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), wanted, 0));
}

Texture::Texture(SurfacePtr surface, std::string name) : name_(std::move(name)) {
    liveTextures().insert(this);
    surface_ = toKeptFormat(std::move(surface));
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture::Texture(SurfacePtr surface, std::string name, int width, int height)
    : Texture(std::move(surface), std::move(name)) {
    if (!surface_ || width <= surface_->w) return;
    surfaceTexelsPerPixel_ = static_cast<float>(surface_->w) / static_cast<float>(width);
    width_ = width;
    height_ = height;
}

size_t Texture::pixelBytes() const {
    return surface_ ? static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h) : 0;
}

Texture::~Texture() {
    liveTextures().erase(this);
    releaseDeviceTexture();
}

void Texture::setDisplayRenderer(SDL_Renderer* renderer) { displayRenderer = renderer; }

// Every renderer texture made so far.
static long texturesMade = 0;

long Texture::deviceTexturesMade() { return texturesMade; }

namespace {

// A picture's detail is kept in steps of 1/32, so the small changes of a drawing (a shake, a rounding) make
// no new texture; below 1/32 nothing is worth saving.
constexpr float kDetailSteps = 32;

// Texels per picture pixel that keep a picture of `pixels` pixels shown at `detail` output pixels per
// picture pixel: 1 for small pictures, whose own size costs little.
float texelsFor(long pixels, float detail) {
    if (pixels < Texture::kDrawnDetailFromPixels || !(detail < 1)) return 1;
    return std::clamp(std::ceil(detail * kDetailSteps - 1e-3f) / kDetailSteps, 1 / kDetailSteps, 1.0f);
}

int texelsAlong(int pixels, float texelsPerPixel) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<float>(pixels) * texelsPerPixel - 1e-3f)));
}

// Main thread. The display's detail for a picture drawn at its own size (1 without a display), and the finest
// each file was shown at since that changed (a background stretched across a wide window): a picture is
// decoded for the display at the finer of them, so it is not decoded twice.
float displayDetail = 1;
std::unordered_map<std::string, float>& finestShown() {
    static auto* shown = new std::unordered_map<std::string, float>;
    return *shown;
}

float decodeDetailFor(const std::string& path) {
    if (!displayRenderer) return 1;
    auto it = finestShown().find(path);
    return it == finestShown().end() ? displayDetail : std::max(displayDetail, it->second);
}

}  // namespace

void Texture::setDisplayDetail(float detail) {
    if (detail == displayDetail) return;
    displayDetail = detail;
    finestShown().clear();  // learnt for the layout of the window as it was
}

bool Texture::keptAtDrawnDetail(SDL_Renderer* renderer) const {
    return renderer && renderer == displayRenderer && !sourceFile_.empty() &&
           static_cast<long>(width_) * height_ >= kDrawnDetailFromPixels;
}

float Texture::texelsPerPixel(SDL_Renderer* renderer, float detail) const {
    return keptAtDrawnDetail(renderer) ? texelsFor(static_cast<long>(width_) * height_, detail) : 1;
}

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
        float& finest = finestShown()[sourceFile_];
        finest = std::max(finest, k);
    }
    if (!surface_ && !readPixelsAgain(k)) return nullptr;
    // Pixels decoded finer than the texture needs (before the window knew its size) are shrunk here.
    const float made = std::min(k, surfaceTexelsPerPixel_);
    device_ = createDeviceTexture(renderer, surface_.get(), texelsAlong(width_, made), texelsAlong(height_, made));
    deviceOwner_ = renderer;
    deviceTexelsPerPixel_ = made;
    if (!device_) {
        log(kLog, "cannot make a texture of %s: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    ++texturesMade;
    if (renderer == displayRenderer && !sourceFile_.empty()) letPixelsGo();
    return device_.get();
}

void Texture::letPixelsGo() {
    // What the bands beside a scene need of the pixels is kept; the rest is on the GPU now.
    for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) (void)edgeColor(edge);
    surface_.reset();
}

void Texture::releaseDeviceTexture() {
    device_.reset();
    deviceOwner_ = nullptr;
}

namespace {

// The outcome of decoding one picture file: its pixels, or why there are none. A large picture decoded for
// the display may be kept as fewer pixels than its own width x height.
struct DecodedPicture {
    SurfacePtr surface;
    std::string why;
    int width = 0, height = 0;
    float texelsPerPixel = 1;
};

// A large picture decoded to be shrunk holds its full-size pixels until then: at most this many do at
// once (four side by side made the window's peak memory). Never destroyed, as the decoding threads.
std::counting_semaphore<>& largeDecodeTurns() {
    static auto* turns = new std::counting_semaphore<>(2);
    return *turns;
}

// Decodes one picture and brings it to the textures' pixel format, a large one shrunk to what `detail`
// output pixels per picture pixel need; safe off the main thread.
DecodedPicture decodePicture(const std::string& path, float detail) {
    DecodedPicture out;
    const bool shrinking = detail < 1 && declaredPixels(path) >= static_cast<uint64_t>(Texture::kDrawnDetailFromPixels);
    if (shrinking) largeDecodeTurns().acquire();
    struct Turn {
        bool taken;
        ~Turn() {
            if (taken) largeDecodeTurns().release();
        }
    } turn{shrinking};
    out.surface = toKeptFormat(loadCheckedPicture(path, out.why));
    if (!out.surface) return out;
    out.width = out.surface->w;
    out.height = out.surface->h;
    const float k = texelsFor(static_cast<long>(out.width) * out.height, detail);
    if (k < 1)
        if (SurfacePtr smaller =
                shrinkPicture(out.surface.get(), texelsAlong(out.width, k), texelsAlong(out.height, k))) {
            out.surface = std::move(smaller);
            out.texelsPerPixel = k;
        }
    return out;
}

}  // namespace

bool Texture::readPixelsAgain(float texelsPerPixel) {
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

struct DecodeJob {
    std::string path;
    float detail;
    std::promise<DecodedPicture> result;
    std::shared_ptr<std::atomic<int>> state;
};

// Where a decoding job is: waiting in the queue, taken by a thread, or called off before a thread took it.
// Only a job still waiting can be called off, so decoded pixels are always freed on the thread that asks
// for them, never on a decoding thread.
enum JobState : int { kQueued, kStarted, kCalledOff };

bool callOff(std::atomic<int>& state) {
    int queued = kQueued;
    return state.compare_exchange_strong(queued, kCalledOff);
}

// Threads decoding at most at once: a screen's large pictures decode side by side, and a list of ninety
// small ones does not start ninety threads.
constexpr int kDecodeThreads = 4;

// Pictures waiting for a decoding thread, and how many threads are decoding. Never destroyed: a detached
// thread may still be finishing its picture as the program exits.
struct DecodeQueue {
    std::mutex lock;
    std::deque<std::unique_ptr<DecodeJob>> jobs;
    int threads = 0;
};

DecodeQueue& decodeQueue() {
    static auto* queue = new DecodeQueue;
    return *queue;
}

// A decoding thread: takes pictures off the queue until it is empty, then ends.
int decodeQueuedPictures(void*) {
    DecodeQueue& queue = decodeQueue();
    for (;;) {
        std::unique_ptr<DecodeJob> job;
        {
            std::lock_guard hold(queue.lock);
            if (queue.jobs.empty()) {
                --queue.threads;
                return 0;
            }
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
        }
        int queued = kQueued;
        const bool start = job->state->compare_exchange_strong(queued, kStarted);
        job->result.set_value(start ? decodePicture(job->path, job->detail) : DecodedPicture{});
    }
}

// Decodes `path` on an SDL thread (one of at most kDecodeThreads, started as needed). SDL keeps per-thread
// state (its error text, set by a failed decode) that it frees only for threads it started itself; a
// std::thread would leak it at every damaged picture.
std::future<DecodedPicture> decodeOnWorker(const std::string& path, std::shared_ptr<std::atomic<int>> state) {
    const float detail = decodeDetailFor(path);
#ifdef __EMSCRIPTEN__
    // No worker threads in the browser: the picture is decoded between frames by decodeOnePending, or by
    // addImage when it is needed first.
    (void)state;
    return std::async(std::launch::deferred, decodePicture, path, detail);
#endif
    readySdlForThreads();
    auto job = std::make_unique<DecodeJob>(DecodeJob{path, detail, {}, std::move(state)});
    std::future<DecodedPicture> future = job->result.get_future();
    DecodeQueue& queue = decodeQueue();
    std::unique_lock hold(queue.lock);
    queue.jobs.push_back(std::move(job));
    if (queue.threads >= kDecodeThreads) return future;
    ++queue.threads;
    if (SDL_Thread* thread = SDL_CreateThread(decodeQueuedPictures, "decode", nullptr)) {
        SDL_DetachThread(thread);
        return future;
    }
    --queue.threads;
    if (queue.threads > 0) return future;  // the running threads will come to it
    // No thread to be had: decode it here.
    std::unique_ptr<DecodeJob> mine = std::move(queue.jobs.back());
    queue.jobs.pop_back();
    hold.unlock();
    mine->result.set_value(decodePicture(mine->path, mine->detail));
    return future;
}

std::shared_ptr<Texture> fileTexture(DecodedPicture decoded, const std::string& name, const std::string& path) {
    auto texture = std::make_shared<Texture>(std::move(decoded.surface), name, decoded.width, decoded.height);
    texture->setSourceFile(path);
    return texture;
}

struct PendingPicture {
    std::string path;  // where the search paths found it when the decoding started
    std::future<DecodedPicture> picture;
    std::shared_ptr<std::atomic<int>> state;  // a JobState
};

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
    long mainThreadDecodes = 0;
    std::list<std::string> lastMainThreadDecodes;
    static constexpr size_t kDecodesNamed = 64;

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
        recent.push_front({t, t->pixelBytes()});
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

    // Decoded-ahead pictures nobody holds stop being in flight once done: they join the recent ones (and may
    // fall out of them), so touching many icons without opening their games does not pile up pictures.
    void settlePending() {
        for (auto it = pending.begin(); it != pending.end();) {
            if (holds.count(it->first) ||
                it->second.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++it;
                continue;
            }
            DecodedPicture decoded = it->second.picture.get();
            if (decoded.surface) remember(it->first, fileTexture(std::move(decoded), it->first, it->second.path));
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
#endif
}
TextureCache::~TextureCache() { cacheAlive = false; }
TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

SDL_Color Texture::edgeColor(Edge edge) const {
    auto& cached = edgeColor_[static_cast<int>(edge)];
    if (cached) return *cached;
    SDL_Color result{0, 0, 0, 255};
    // The pixels kept, which for a picture shrunk for the display are fewer than its size.
    const int width = surface_ ? surface_->w : 0, height = surface_ ? surface_->h : 0;
    if (width > 0 && height > 0 && SDL_LockSurface(surface_.get()) == 0) {
        double r = 0, g = 0, b = 0, weight = 0;
        auto add = [&](int x, int y) {
            const int bytes = surface_->format->BytesPerPixel;  // 3 for an opaque picture, 4 with alpha
            const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * bytes;
            const double a = bytes == 4 ? p[3] / 255.0 : 1.0;
            r += p[0] * a;
            g += p[1] * a;
            b += p[2] * a;
            weight += a;
        };
        if (edge == Edge::Left || edge == Edge::Right)
            for (int y = 0; y < height; ++y) add(edge == Edge::Left ? 0 : width - 1, y);
        else
            for (int x = 0; x < width; ++x) add(x, edge == Edge::Top ? 0 : height - 1);
        SDL_UnlockSurface(surface_.get());
        if (weight > 0)
            result = {static_cast<Uint8>(r / weight + 0.5), static_cast<Uint8>(g / weight + 0.5),
                      static_cast<Uint8>(b / weight + 0.5), 255};
    }
    cached = result;
    return result;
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

void TextureCache::prefetch(const std::vector<std::string>& names) {
    impl_->settlePending();
    for (const std::string& name : names) {
        if (hasImage(name) || impl_->pending.count(name)) continue;
        std::string path = FileUtils::instance().fullPathForFilename(name, /*quiet=*/true);
        if (path.empty()) continue;
        if (auto f = impl_->failedPath.find(name); f != impl_->failedPath.end() && f->second == path) continue;
        auto state = std::make_shared<std::atomic<int>>(kQueued);
        impl_->pending.emplace(name, PendingPicture{path, decodeOnWorker(path, state), state});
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
        if (p->second.path != path) decoded = {};
        impl_->pending.erase(p);
    }
    if (!decoded.surface && decoded.why.empty() && !path.empty()) {
        decoded = decodePicture(path, decodeDetailFor(path));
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
    prefetch(names);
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

bool TextureCache::isDecoded(const std::vector<std::string>& names) const {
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
}

void TextureCache::setRecentBudget(size_t bytes) {
    impl_->recentBudget = bytes;
    impl_->trimRecent();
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
}

void TextureCache::releaseDeviceTextures() {
    for (Texture* t : liveTextures()) t->releaseDeviceTexture();
}

}  // namespace eng
