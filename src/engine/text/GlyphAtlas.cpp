#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace {
constexpr eng::LogTag kLog{"text"};
}  // namespace

namespace eng {
namespace {

// A clear gutter around every cell, so a glyph drawn scaled (its filtering reaching half a texel out) never
// picks up its neighbour in the page.
constexpr int kGutter = 2;
// A page holds about this many glyphs of the first one's width: the ten digits and a few more.
constexpr int kGlyphsPerPage = 12;
constexpr int kMaxPageWidth = 2048;
// The atlases used last that stay after their last label goes: a game restarted, or the next one, finds its
// score's glyphs ready.
constexpr std::size_t kKeptRecent = 4;
// Numbers are what atlases are for: their digits go in with the first line, in one page.
constexpr std::u32string_view kDigits = U"0123456789";

long glyphCount = 0;

struct AtlasKey {
    std::string fontName;
    float fontSize, outlineWidth, pixelScale;
    Uint32 fill, ring;
    TextFace face;
    bool operator<(const AtlasKey& o) const {
        return std::tie(fontName, fontSize, outlineWidth, pixelScale, fill, ring, face) <
               std::tie(o.fontName, o.fontSize, o.outlineWidth, o.pixelScale, o.fill, o.ring, o.face);
    }
};

Uint32 packed(SDL_Color c) {
    return static_cast<Uint32>(c.r) << 24 | static_cast<Uint32>(c.g) << 16 | static_cast<Uint32>(c.b) << 8 | c.a;
}

struct Registry {
    std::map<AtlasKey, std::weak_ptr<GlyphAtlas>> atlases;
    std::deque<std::shared_ptr<GlyphAtlas>> recent;  // most recently asked for first
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

std::shared_ptr<GlyphAtlas> GlyphAtlas::forStyle(const TextStyle& style, float pixelScale, TextFace face) {
    const AtlasKey key{style.fontName,
                       style.fontSize,
                       style.outlineWidth > 0 ? style.outlineWidth : 0,
                       pixelScale,
                       packed(style.color),
                       style.outlineWidth > 0 ? packed(style.outlineColor) : 0,
                       face};
    Registry& r = registry();
    std::shared_ptr<GlyphAtlas> atlas = r.atlases[key].lock();
    if (!atlas) {
        for (auto it = r.atlases.begin(); it != r.atlases.end();)
            it = it->second.expired() ? r.atlases.erase(it) : ++it;
        atlas = std::make_shared<GlyphAtlas>(style, pixelScale, face);
        r.atlases[key] = atlas;
    }
    if (r.recent.empty() || r.recent.front() != atlas) {
        r.recent.erase(std::remove(r.recent.begin(), r.recent.end(), atlas), r.recent.end());
        r.recent.push_front(atlas);
        if (r.recent.size() > kKeptRecent) r.recent.pop_back();
    }
    return atlas;
}

long GlyphAtlas::glyphsRasterised() { return glyphCount; }

GlyphAtlas::GlyphAtlas(TextStyle style, float pixelScale, TextFace face)
    : style_(std::move(style)), pixelScale_(pixelScale), face_(face) {}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::layOut(const std::u32string& text, Line& line) {
    line.glyphs.clear();
    if (text.empty() || glyphs_.empty())
        for (char32_t digit : kDigits) (void)glyph(digit);
    // A line of no characters is as high as any and as wide as its outline, like rasterizeText's.
    const Glyph& any = glyph(text.empty() ? kDigits[0] : text[0]);
    if (any.page == nullptr) {
        line.width = line.height = 0;
        return true;
    }
    const int margin = any.metrics.margin;
    line.height = any.cell.h;
    // Pen positions as the font engine lays the line out, and the span its glyphs cover.
    int pen = 0;
    int start = INT_MAX;
    int end = INT_MIN;
    bool kerned = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = glyph(text[i]);
        if (!g.metrics.inFamilyFace && face_ == TextFace::Family) return false;
        if (g.page == nullptr) {
            line.glyphs.clear();
            line.width = line.height = 0;
            return true;
        }
        if (i > 0) {
            const int step = penStep(text[i - 1], text[i]);
            kerned = kerned || step != glyph(text[i - 1]).metrics.advance;
            pen += step;
        }
        const int x = pen + g.metrics.left;
        start = std::min(start, x);
        end = std::max(end, x + g.metrics.width);
        line.glyphs.push_back({g.page, g.cell, x});
    }
    if (kerned) placeKernedLine(text, line, start, end);
    if (text.empty()) start = end = 0;
    // Each cell holds its glyph's line alone with the outline margins around it, so it starts `margin`
    // before that line, as the whole line's fill starts `margin` into its picture.
    for (PlacedGlyph& placed : line.glyphs) placed.x -= start;
    line.width = std::max(1, end - start + 2 * margin);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(char32_t c) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    GlyphImage image = rasterizeGlyph(c, style_, pixelScale_, face_);
    ++glyphCount;
    Glyph g;
    if (image.surface) {
        SurfacePtr pixels = std::move(image.surface);
        g.metrics = std::move(image);
        if (!addToPage(g, pixels.get())) g.page = nullptr;
    } else {
        g.metrics = std::move(image);
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

void GlyphAtlas::placeKernedLine(const std::u32string& text, Line& line, int& start, int& end) {
    // Kerning moves glyphs by fractions of a pixel, which the font engine adds up along the line before it
    // rounds each glyph's place: whole-pixel steps would drift. Each glyph ends where the line up to it ends
    // (the line starting where its first glyph does), so the widths of those lines place every glyph exactly.
    start = glyph(text[0]).metrics.left;
    end = start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphImage& g = glyph(text[i]).metrics;
        const int upTo = start + measureLine(text.substr(0, i + 1), style_, pixelScale_, face_);
        line.glyphs[i].x = upTo - g.width;
        end = std::max(end, upTo);
    }
}

int GlyphAtlas::penStep(char32_t first, char32_t second) {
    const auto key = std::make_pair(first, second);
    if (auto it = penSteps_.find(key); it != penSteps_.end()) return it->second;
    const GlyphImage& a = glyph(first).metrics;
    const GlyphImage& b = glyph(second).metrics;
    // The pair's line runs from where the first glyph's starts to where the second's ends, so what it is
    // wider than the second alone is how far the second's pen sits past the first's: advance and kerning as
    // the font engine shapes them.
    const int pairWidth = measureLine(std::u32string{first, second}, style_, pixelScale_, face_);
    const int step = pairWidth > 0 ? pairWidth - b.width - b.left + a.left : a.advance;
    penSteps_.emplace(key, step);
    return step;
}

bool GlyphAtlas::addToPage(Glyph& g, SDL_Surface* image) {
    SurfacePtr rgba;
    if (image->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba.reset(SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) return false;
        image = rgba.get();
    }
    Texture* page = pages_.empty() ? nullptr : pages_.back().get();
    if (page == nullptr || nextX_ + image->w + kGutter > page->pixelWidth() ||
        image->h + 2 * kGutter > page->pixelHeight()) {
        const int width =
            std::max(image->w + 2 * kGutter, std::min(kMaxPageWidth, kGlyphsPerPage * (image->w + kGutter)));
        SurfacePtr surface = makeRgbaSurface(width, image->h + 2 * kGutter);
        if (!surface) {
            logError(kLog, "cannot create a %d x %d glyph page: %s", width, image->h + 2 * kGutter, SDL_GetError());
            return false;
        }
        SDL_memset(surface->pixels, 0, static_cast<std::size_t>(surface->h) * static_cast<std::size_t>(surface->pitch));
        pages_.push_back(std::make_shared<Texture>(std::move(surface), "glyphs:" + style_.fontName));
        page = pages_.back().get();
        nextX_ = kGutter;
    }
    SDL_Surface* pixels = page->surface();
    for (int y = 0; y < image->h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels->pixels) + (y + kGutter) * pixels->pitch + nextX_ * 4,
                    static_cast<const Uint8*>(image->pixels) + y * image->pitch,
                    static_cast<std::size_t>(image->w) * 4);
    // The page changed under any texture the renderer made of it: made again when next drawn.
    page->releaseDeviceTexture();
    g.page = page;
    g.cell = SDL_Rect{nextX_, kGutter, image->w, image->h};
    nextX_ += image->w + kGutter;
    return true;
}

}  // namespace eng
