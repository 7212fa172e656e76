#include "engine/text/TextRasterizer.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/SdlThreadReady.h"

namespace {
constexpr eng::LogTag kLog{"text"};
}  // namespace

namespace eng {
namespace {

// Labels of a running game ask for a handful of (face, size, outline) combinations; a scene that keeps making
// new sizes would otherwise hold every face it ever opened.
constexpr std::size_t kMaxCachedFonts = 48;
// Guards against absurd styles producing gigantic surfaces.
constexpr int kMaxPixelSize = 2048;
constexpr int kMaxOutlinePixels = 256;

struct FontFace {
    std::string path;  // empty: no face found
    int index = 0;     // face inside a collection file (.ttc)
};

// ---- UTF-8 -----------------------------------------------------------------------------------------------

// Decodes strictly (no overlong forms, surrogates or values past U+10FFFF); each bad byte becomes U+FFFD,
// so broken text from a save file or a translation shows as a visible mark instead of garbage.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Newlines split lines, tabs read as spaces, and other control characters have no glyph in any face: left in,
// they would count as "missing" and push plain text onto the fallback face.
std::u32string cleanText(std::u32string cps) {
    std::u32string out;
    out.reserve(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == '\r') {
            if (i + 1 < cps.size() && cps[i + 1] == '\n') continue;
            out.push_back('\n');
        } else if (c == '\t') {
            out.push_back(' ');
        } else if (c == '\n' || !((c < 0x20) || (c >= 0x7F && c < 0xA0))) {
            out.push_back(c);
        }
    }
    return out;
}

// ---- line-break classes ----------------------------------------------------------------------------------

// Scripts written without spaces: a line may break between any two of their characters.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)        // radicals, CJK punctuation, kana, bopomofo, ideographs
           || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)     // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)     // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// Readers expect closing punctuation to stay at the end of the line it closes...
bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U")]}!,.:;?%"
        U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D\u300D\u300F\u3011\u300B\u3009"
        U"\u3015\u3017\u201D\u2019\u2026\u00B7\u30FB\uFF5E\u30FC\uFF05";
    return kClosing.find(c) != std::u32string_view::npos;
}

// ...and opening punctuation to stay with the text it opens.
bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening =
        U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u300A\u3008\u3014\u3016\u201C\u2018";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Marks that belong to the character before them; a forced break must not strand them.
bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

// ---- fonts -----------------------------------------------------------------------------------------------

#ifdef __EMSCRIPTEN__
// The browser has no font configuration: the page preloads the two faces the game draws with (a Latin
// face metric-compatible with "Arial", and the Chinese characters the game's texts use).
constexpr const char* kWebLatinFont = "/fonts/LiberationSans-Regular.ttf";
constexpr const char* kWebChineseFont = "/fonts/chinese.ttf";

FontFace findFont(const std::string& /*family*/, bool needsCjk) {
    return FontFace{needsCjk ? kWebChineseFont : kWebLatinFont, 0};
}
#else
std::string fcString(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value != nullptr)
        return reinterpret_cast<const char*>(value);
    return {};
}

FontFace faceOf(FcPattern* font) {
    FontFace face;
    face.path = fcString(font, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    return face;
}

// A face covers Chinese when it has these very common characters (的 一 是 中 你 好 分 数).
bool coversChinese(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) return false;
    for (FcChar32 c : {0x7684u, 0x4E00u, 0x662Fu, 0x4E2Du, 0x4F60u, 0x597Du, 0x5206u, 0x6570u})
        if (!FcCharSetHasChar(charset, c)) return false;
    return true;
}

FontFace findFont(const std::string& family, bool needsCjk) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);  // the font engine needs outlines, not bitmap strikes
    if (needsCjk) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FontFace face;
    FcResult result = FcResultNoMatch;
    if (!needsCjk) {
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            face = faceOf(match);
            FcPatternDestroy(match);
        }
    } else if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result)) {
        // Fontconfig ranks an exact family above the language, so "Arial" + zh-cn still matches the Latin face
        // first; walk the ranking for the first face that really has Chinese glyphs.
        for (int i = 0; i < sorted->nfont && face.path.empty(); ++i)
            if (coversChinese(sorted->fonts[i])) face = faceOf(sorted->fonts[i]);
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return face;
}
#endif

class FontCache {
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache() {
        // A preparation still at work uses the font engine and fontconfig, released below.
        if (preparing != nullptr) SDL_WaitThread(preparing, nullptr);
        clear();
        // Fontconfig's loaded configuration is otherwise never released, which leak checkers report at exit.
#ifndef __EMSCRIPTEN__
        if (!faces_.empty()) FcFini();
#endif
    }

    // The opened font, or nullptr when the file cannot be opened (logged once per file, not retried).
    TTF_Font* get(const FontFace& face, int pixelSize, int outline) {
        const Key key{face.path, face.index, pixelSize, outline};
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
        TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
        if (font == nullptr) {
            if (failedFiles_.insert(face.path).second)
                log(kLog, "cannot open font file '%s' (face %d): %s", face.path.c_str(), face.index, TTF_GetError());
        } else if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
        fonts_.emplace(key, font);
        return font;
    }

    // Called between renders only, so no font handed out for the current render is ever closed under it.
    void trim() {
        if (fonts_.size() > kMaxCachedFonts) clear();
    }

    const FontFace& resolve(const std::string& family, bool needsCjk) {
        const auto key = std::make_pair(family, needsCjk);
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        return faces_.emplace(key, findFont(family, needsCjk)).first->second;
    }

    // SDL_ttf keeps its own count of initialisations; one for this cache, never released, so fonts closed at
    // exit still have their library.
    bool ensureLibrary() {
        if (!ttfReady_ && !ttfFailed_) {
            if (TTF_Init() == 0) {
                ttfReady_ = true;
            } else {
                ttfFailed_ = true;
                logError(kLog, "the font engine failed to start: %s", TTF_GetError());
            }
        }
        return ttfReady_;
    }

    // Once per process, so a missing font setup does not flood the log every frame.
    void reportNoFont(const std::string& family) {
        if (reportedNoFont_) return;
        reportedNoFont_ = true;
        logError(kLog,
                 "no usable font for family '%s' (nor a Chinese-capable fallback); labels stay empty. "
                 "Install fonts-liberation2 and fonts-wqy-microhei.",
                 family.c_str());
    }

    std::mutex mutex;
    SDL_Thread* preparing = nullptr;  // the thread of prepareFontsInBackground, joined at exit

private:
    struct Key {
        std::string path;
        int index;
        int pixelSize;
        int outline;
        // Spelled out: not every standard library compares strings with <=>.
        bool operator<(const Key& o) const {
            return std::tie(path, index, pixelSize, outline) < std::tie(o.path, o.index, o.pixelSize, o.outline);
        }
    };

    void clear() { fonts_.clear(); }

    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };
    // A file that failed to open keeps a null entry, so it is not tried again at that size.
    std::map<Key, std::unique_ptr<TTF_Font, FontCloser>> fonts_;
    std::map<std::pair<std::string, bool>, FontFace> faces_;
    std::set<std::string> failedFiles_;
    bool ttfReady_ = false;
    bool ttfFailed_ = false;
    bool reportedNoFont_ = false;
};

FontCache& cache() {
    static FontCache instance;
    return instance;
}

// ---- layout ----------------------------------------------------------------------------------------------

// The width TTF_RenderUTF8_Blended gives that line (no outline), 0 when it cannot be measured.
int lineWidth(TTF_Font* font, const std::string& utf8) {
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0 ? w : 0;
}

struct Line {
    std::string utf8;
    int width = 0;
};

class LineBreaker {
public:
    LineBreaker(const std::u32string& text, TTF_Font* font, int limit) : text_(text), font_(font), limit_(limit) {}

    std::vector<Line> run() {
        std::size_t begin = 0;
        while (true) {
            const std::size_t end = std::min(text_.find(U'\n', begin), text_.size());
            if (limit_ > 0)
                wrapParagraph(begin, end);
            else
                emit(begin, end);
            if (end == text_.size()) break;
            begin = end + 1;
        }
        return std::move(lines_);
    }

private:
    int width(std::size_t begin, std::size_t end) {
        if (begin >= end) return 0;
        std::string utf8;
        for (std::size_t i = begin; i < end; ++i) appendUtf8(utf8, text_[i]);
        return lineWidth(font_, utf8);
    }

    void emit(std::size_t begin, std::size_t end) {
        Line line;
        for (std::size_t i = begin; i < end; ++i) appendUtf8(line.utf8, text_[i]);
        line.width = width(begin, end);
        lines_.push_back(std::move(line));
    }

    // A line may start at i (between text_[i-1] and text_[i]).
    [[nodiscard]] bool canBreakBefore(std::size_t i) const {
        const char32_t before = text_[i - 1];
        const char32_t after = text_[i];
        if (after == ' ' || noBreakBefore(after) || noBreakAfter(before)) return false;
        return before == ' ' || isCjk(before) || isCjk(after);
    }

    [[nodiscard]] std::size_t trimSpaces(std::size_t begin, std::size_t end) const {
        while (end > begin && text_[end - 1] == ' ') --end;
        return end;
    }

    // The next place after `from` where a line could end with something visible on it, or `end`.
    [[nodiscard]] std::size_t nextBreak(std::size_t lineStart, std::size_t from, std::size_t end) const {
        for (std::size_t i = from + 1; i < end; ++i)
            if (canBreakBefore(i) && trimSpaces(lineStart, i) > lineStart) return i;
        return end;
    }

    void wrapParagraph(std::size_t begin, std::size_t end) {
        if (begin == end) {  // an empty paragraph is still a line
            emit(begin, end);
            return;
        }
        std::size_t start = begin;
        while (start < end) {
            // Greedy: take as many words (or CJK characters) as fit.
            std::size_t fitted = start;
            for (std::size_t at = nextBreak(start, start, end);; at = nextBreak(start, at, end)) {
                if (width(start, trimSpaces(start, at)) > limit_) break;
                fitted = at;
                if (at == end) break;
            }
            if (fitted > start) {
                emit(start, trimSpaces(start, fitted));
                start = fitted;
                continue;
            }
            // The first word alone is wider than the line: cut it at the longest prefix that fits (at least one
            // character, so the loop always moves on), keeping combining marks with their base.
            const std::size_t wordEnd = trimSpaces(start, nextBreak(start, start, end));
            std::size_t low = 1;
            std::size_t high = std::max<std::size_t>(1, wordEnd - start);
            while (low < high) {
                const std::size_t mid = (low + high + 1) / 2;
                if (width(start, start + mid) <= limit_)
                    low = mid;
                else
                    high = mid - 1;
            }
            while (low > 1 && start + low < end && isCombining(text_[start + low])) --low;
            emit(start, start + low);
            start += low;
            while (start < end && text_[start] == ' ') ++start;
        }
    }

    const std::u32string& text_;
    TTF_Font* font_;
    int limit_;
    std::vector<Line> lines_;
};

// ---- compositing -----------------------------------------------------------------------------------------

// Straight-alpha "over" of src's coverage, painted in colour, onto the RGBA32 destination. Done by hand because
// SDL's blend onto a transparent target darkens antialiased edges (it weights colour by alpha twice).
void paint(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, SDL_Color colour) {
    SurfacePtr converted;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
        if (converted == nullptr) return;
        src = converted.get();
    }
    // The painted alpha of each coverage value, worked out once instead of at every pixel.
    std::array<Uint8, 256> paintedAlpha{};
    for (Uint32 c = 0; c < 256; ++c) paintedAlpha[c] = static_cast<Uint8>((c * colour.a + 127) / 255);
    const Uint32 srcRgb[3] = {colour.r, colour.g, colour.b};
    const int x0 = std::max(0, -dx);
    const int y0 = std::max(0, -dy);
    const int x1 = std::min(src->w, dst->w - dx);
    const int y1 = std::min(src->h, dst->h - dy);
    for (int y = y0; y < y1; ++y) {
        const auto* srcRow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* dstRow = static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch;
        for (int x = x0; x < x1; ++x) {
            const Uint32 sa = paintedAlpha[srcRow[x] >> 24];
            if (sa == 0) continue;
            Uint8* p = dstRow + (x + dx) * 4;
            const Uint32 da = p[3];
            // Onto a clear pixel, or opaquely: the colour itself. These are most pixels, and the general
            // formula gives exactly the same bytes for them.
            if (da == 0 || sa == 255) {
                for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(srcRgb[c]);
                p[3] = static_cast<Uint8>(da == 0 ? sa : 255);
                continue;
            }
            if (da == 255) {  // onto an opaque pixel: the output alpha is 255, the divisor a constant
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<Uint8>((srcRgb[c] * sa * 255 + p[c] * 255 * (255 - sa) + 65025 / 2) / 65025);
                continue;
            }
            const Uint32 weighted = sa * 255 + da * (255 - sa);  // output alpha times 255
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<Uint8>((srcRgb[c] * sa * 255 + p[c] * da * (255 - sa) + weighted / 2) / weighted);
            p[3] = static_cast<Uint8>((weighted + 127) / 255);
        }
    }
}

int toPixels(float designUnits, float scale, int minimum, int maximum) {
    const float v = designUnits * scale;
    if (!std::isfinite(v)) return minimum;
    return std::clamp(static_cast<int>(std::lround(std::clamp(v, -1.0e6f, 1.0e6f))), minimum, maximum);
}

bool hasMissingGlyph(TTF_Font* font, const std::u32string& text) {
    for (char32_t c : text)
        // A stray broken byte (U+FFFD) should not change the face of the whole label.
        if (c != '\n' && c != ' ' && c != 0xFFFD && !TTF_GlyphIsProvided32(font, c)) return true;
    return false;
}

}  // namespace

std::string resolveFontPath(const std::string& family, bool needsCjk) {
    FontCache& fonts = cache();
    std::lock_guard lock(fonts.mutex);
    return fonts.resolve(family, needsCjk).path;
}

void prepareFontsInBackground(std::vector<std::string> families, bool withChineseFallback) {
#ifdef __EMSCRIPTEN__
    (void)families;
    (void)withChineseFallback;  // no worker threads in the browser; its fonts are files read when first used
#else
    struct Job {
        std::vector<std::string> families;
        bool cjk;
    };
    FontCache& fonts = cache();  // made here, so it outlives the thread and joins it at exit
    if (fonts.preparing != nullptr) return;
    readySdlForThreads();
    auto* job = new Job{std::move(families), withChineseFallback};
    auto run = [](void* data) -> int {
        const std::unique_ptr<Job> owned(static_cast<Job*>(data));
        FontCache& c = cache();
        std::lock_guard lock(c.mutex);  // the first label waits here for what it needs, not longer
        if (!c.ensureLibrary()) return 0;
        for (const std::string& family : owned->families) {
            (void)c.resolve(family, false);
            if (owned->cjk) (void)c.resolve(family, true);
        }
        return 0;
    };
    fonts.preparing = SDL_CreateThread(run, "fonts", job);
    if (fonts.preparing == nullptr) delete job;  // the first label finds its fonts itself
#endif
}

namespace {

// The style's sizes in whole pixels at a pixel scale.
struct PixelSizes {
    int font = 1;
    int outline = 0;    // 0: no outline
    int lineLimit = 0;  // 0: no wrapping
};

PixelSizes pixelSizes(const TextStyle& style, float pixelScale) {
    const float scale = (std::isfinite(pixelScale) && pixelScale > 0) ? pixelScale : 1.0f;
    PixelSizes px;
    px.font = toPixels(style.fontSize, scale, 1, kMaxPixelSize);
    px.outline = style.outlineWidth > 0 ? toPixels(style.outlineWidth, scale, 1, kMaxOutlinePixels) : 0;
    // Floor, so a line measured at exactly the limit in design units is never pushed over it by rounding.
    const float limitUnits = style.maxLineWidth * scale;
    px.lineLimit = (std::isfinite(limitUnits) && limitUnits > 0)
                       ? std::max(1, static_cast<int>(std::min(std::floor(limitUnits + 1e-3f), 1.0e9f)))
                       : 0;
    return px;
}

struct ChosenFonts {
    TTF_Font* font = nullptr;         // null: no usable font at all
    TTF_Font* outlineFont = nullptr;  // null: no outline
    int margin = 0;                   // the outline's width on every side of the block
};

// The family's face, or its Chinese-capable fallback when the family has none or `wantsFallback(font)` says
// so of the family's font.
template <class WantsFallback>
ChosenFonts chooseFonts(FontCache& fonts, const TextStyle& style, const PixelSizes& px, WantsFallback wantsFallback) {
    FontFace face = fonts.resolve(style.fontName, false);
    TTF_Font* font = face.path.empty() ? nullptr : fonts.get(face, px.font, 0);
    if (font == nullptr || wantsFallback(font)) {
        // The whole text moves to the fallback face, not just the missing characters: one face keeps a
        // single baseline and consistent metrics, and the CJK faces carry Latin letters and digits too.
        const FontFace& fallback = fonts.resolve(style.fontName, true);
        if (!fallback.path.empty()) {
            if (TTF_Font* other = fonts.get(fallback, px.font, 0)) {
                face = fallback;
                font = other;
            }
        }
    }
    ChosenFonts chosen;
    if (font == nullptr) {
        fonts.reportNoFont(style.fontName);
        return chosen;
    }
    chosen.font = font;
    chosen.outlineFont = px.outline > 0 ? fonts.get(face, px.font, px.outline) : nullptr;
    chosen.margin = chosen.outlineFont != nullptr ? px.outline : 0;
    return chosen;
}

SurfacePtr drawLines(const std::vector<Line>& lines, const ChosenFonts& fonts, const TextStyle& style) {
    int blockWidth = 0;
    for (const Line& line : lines) blockWidth = std::max(blockWidth, line.width);
    const int lineSkip = TTF_FontLineSkip(fonts.font);
    const int margin = fonts.margin;
    const int width = std::max(1, blockWidth + 2 * margin);
    const int height = static_cast<int>(lines.size() - 1) * lineSkip + TTF_FontHeight(fonts.font) + 2 * margin;

    SurfacePtr surface = makeRgbaSurface(width, std::max(1, height));
    if (surface == nullptr) {
        logError(kLog, "cannot create a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_memset(surface->pixels, 0, static_cast<std::size_t>(surface->h) * static_cast<std::size_t>(surface->pitch));

    const SDL_Color coverage{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.utf8.empty()) continue;
        int x = 0;
        if (style.align == TextAlign::Center) x = (blockWidth - line.width) / 2;
        if (style.align == TextAlign::Right) x = blockWidth - line.width;
        const int y = static_cast<int>(i) * lineSkip;
        // The outlined glyphs are the fill grown by `outline` on every side, so they sit at the line origin and
        // the fill goes on top `outline` pixels in: the ring comes out even all round.
        if (fonts.outlineFont != nullptr) {
            if (SurfacePtr ring{TTF_RenderUTF8_Blended(fonts.outlineFont, line.utf8.c_str(), coverage)})
                paint(surface.get(), ring.get(), x, y, style.outlineColor);
        }
        if (SurfacePtr fill{TTF_RenderUTF8_Blended(fonts.font, line.utf8.c_str(), coverage)})
            paint(surface.get(), fill.get(), x + margin, y + margin, style.color);
    }
    return surface;
}

}  // namespace

std::u32string textCharacters(const std::string& utf8) { return cleanText(decodeUtf8(utf8)); }

SurfacePtr rasterizeText(const std::string& utf8, const TextStyle& style, float pixelScale) {
    FontCache& fonts = cache();
    std::lock_guard lock(fonts.mutex);
    if (!fonts.ensureLibrary()) return nullptr;
    fonts.trim();

    const PixelSizes px = pixelSizes(style, pixelScale);
    const std::u32string text = textCharacters(utf8);
    const ChosenFonts chosen =
        chooseFonts(fonts, style, px, [&](TTF_Font* font) { return hasMissingGlyph(font, text); });
    if (chosen.font == nullptr) return nullptr;
    return drawLines(LineBreaker(text, chosen.font, px.lineLimit).run(), chosen, style);
}

GlyphImage rasterizeGlyph(char32_t c, const TextStyle& style, float pixelScale, TextFace face) {
    GlyphImage glyph;
    FontCache& fonts = cache();
    std::lock_guard lock(fonts.mutex);
    if (!fonts.ensureLibrary()) return glyph;
    fonts.trim();

    const PixelSizes px = pixelSizes(style, pixelScale);
    const std::u32string text(1, c);
    const ChosenFonts chosen = chooseFonts(fonts, style, px, [&](TTF_Font* font) {
        glyph.inFamilyFace = !hasMissingGlyph(font, text);
        return face == TextFace::Fallback;
    });
    if (chosen.font == nullptr) return glyph;
    Line line;
    appendUtf8(line.utf8, c);
    line.width = lineWidth(chosen.font, line.utf8);
    glyph.surface = drawLines({line}, chosen, style);
    glyph.width = line.width;
    glyph.margin = chosen.margin;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(chosen.font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        // A line starts at its first pen position, or further left where a glyph reaches back past it.
        glyph.left = std::min(0, minX);
        glyph.advance = advance;
    }
    return glyph;
}

int measureLine(const std::u32string& text, const TextStyle& style, float pixelScale, TextFace face) {
    FontCache& fonts = cache();
    std::lock_guard lock(fonts.mutex);
    if (!fonts.ensureLibrary()) return 0;
    fonts.trim();
    const ChosenFonts chosen =
        chooseFonts(fonts, style, pixelSizes(style, pixelScale), [&](TTF_Font*) { return face == TextFace::Fallback; });
    if (chosen.font == nullptr) return 0;
    std::string utf8;
    for (char32_t c : text) appendUtf8(utf8, c);
    return lineWidth(chosen.font, utf8);
}

}  // namespace eng
