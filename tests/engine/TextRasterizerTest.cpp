/*
 * Checks text rendering by looking at the pixels of the surfaces rasterizeText returns. Small
 * helpers read single pixels, compare whole images, measure where the ink lies and work out the
 * number of lines from the height. Most tests compare one render with another, such as wrapped
 * text with the same text broken by hand, so they don't depend on the exact metrics of the
 * installed font. Parameterized suites cover wrapping, alignment and odd input, while single tests
 * cover font fallback, outline, colour and scale.
 */
#include "engine/text/TextRasterizer.h"
#include "support/RowName.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::rasterizeText;
using eng::resolveFontPath;
using eng::TextAlign;
using eng::TextStyle;

using Surface = eng::SurfacePtr;

Surface render(const std::string& text, const TextStyle& style, float scale = 1.0f) {
    return rasterizeText(text, style, scale);
}

// Expects four bytes a pixel in RGBA32, where bytes 0 to 3 are red, green, blue and alpha on
// either byte order. Rows are stepped by pitch, in bytes, since a row may be longer than w * 4.
const Uint8* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// Rows are compared one at a time over w * 4 bytes, so padding at the end of a row cannot make
// equal pictures differ.
bool sameImage(const SDL_Surface* a, const SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(pixel(a, 0, y), pixel(b, 0, y), static_cast<std::size_t>(a->w) * 4) != 0) return false;
    return true;
}

// Starts inside out, so the first ink pixel sets both ends through min and max. While maxX is
// still -1 nothing was found, and minX must not be used.
struct Box {
    int minX = std::numeric_limits<int>::max();
    int maxX = -1;
    [[nodiscard]] bool empty() const { return maxX < 0; }
};

// Horizontal extent of the ink (alpha above half) in rows [y0, y1).
Box inkColumns(const SDL_Surface* s, int y0, int y1) {
    Box box;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s->w; ++x)
            if (pixel(s, x, y)[3] > 127) box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
    return box;
}

int inkPixels(const SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) n += pixel(s, x, y)[3] > 127 ? 1 : 0;
    return n;
}

// Lines in a render, read off its height: one line is as tall as "A", each further line adds the line skip.
int lineCount(const SDL_Surface* s, TextStyle style, float scale = 1.0f) {
    // Works on a copy of the style with wrapping off, so the reference renders break only at their
    // explicit newline.
    style.maxLineWidth = 0;
    const int one = render("A", style, scale)->h;
    // The difference between two lines and one is the line skip, which need not equal the height
    // of a single line.
    const int skip = render("A\nA", style, scale)->h - one;
    EXPECT_GT(skip, 0);
    EXPECT_EQ((s->h - one) % skip, 0) << "height " << s->h << " is not a whole number of lines";
    // If one line were 37 high and the skip 30, a height of 97 would give (97 - 37) / 30 + 1 = 3
    // lines.
    return (s->h - one) / skip + 1;
}

// Sets the size alone; the font name, colour, outline and wrap limit stay at the defaults of
// TextStyle.
TextStyle arial(float size) {
    TextStyle style;
    style.fontSize = size;
    return style;
}

TEST(TextRasterizer, ArialAndTheChineseFallbackResolveToRealFaces) {
    const std::string latin = resolveFontPath("Arial");
    const std::string cjk = resolveFontPath("Arial", true);
    ASSERT_FALSE(latin.empty());
    ASSERT_FALSE(cjk.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(latin)) << latin;
    EXPECT_TRUE(std::filesystem::is_regular_file(cjk)) << cjk;
    EXPECT_EQ(resolveFontPath("Arial"), latin);  // cached answers stay the same

    // Opens the resolved file directly with SDL_ttf to prove that it holds a Chinese glyph, not
    // merely that it exists. SDL_ttf counts its initialisations, so this TTF_Init is paired with
    // the TTF_Quit below.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* face = TTF_OpenFont(cjk.c_str(), 24);
    ASSERT_NE(face, nullptr) << cjk << ": " << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(face, 0x4F60));  // 你
    TTF_CloseFont(face);
    TTF_Quit();
}

TEST(TextRasterizer, ChineseTextUsesTheFallbackInsteadOfBoxes) {
    // Precondition that makes this test mean something: the Latin face really lacks these characters.
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* latin = TTF_OpenFont(resolveFontPath("Arial").c_str(), 48);
    ASSERT_NE(latin, nullptr);
    EXPECT_FALSE(TTF_GlyphIsProvided32(latin, 0x4F60));
    TTF_CloseFont(latin);
    TTF_Quit();

    // Missing-glyph boxes all look alike; real glyphs each look different.
    const TextStyle style = arial(48);
    const std::vector<std::string> characters = {"你", "好", "分", "数"};
    std::vector<Surface> renders;
    for (const std::string& c : characters) {
        renders.push_back(render(c, style));
        ASSERT_NE(renders.back(), nullptr) << c;
        // Guards against blank renders, which would say nothing about the glyphs.
        EXPECT_GT(inkPixels(renders.back().get()), 60) << c;
    }
    // Compares each pair once, six pairs for four characters. A missing glyph draws the same box
    // whatever the character, so one identical pair is enough to show that the fallback was not
    // used.
    for (std::size_t i = 0; i < renders.size(); ++i)
        for (std::size_t j = i + 1; j < renders.size(); ++j)
            EXPECT_FALSE(sameImage(renders[i].get(), renders[j].get()))
                << characters[i] << " and " << characters[j] << " render identically (boxes?)";

    // Mixed text goes to the fallback as a whole and keeps its Latin part.
    const Surface mixed = render("得分 123", style);
    // The reference for the mixed line: the digits must add width, and the height must match
    // because both lines come from the same face.
    const Surface chineseOnly = render("得分", style);
    ASSERT_NE(mixed, nullptr);
    EXPECT_GT(mixed->w, chineseOnly->w);
    EXPECT_EQ(mixed->h, chineseOnly->h);
}

// The limit is given as a text and not as a number, because pixel widths depend on the font. A
// slack of 0 asks for a line exactly as wide as the limit to fit, and -1 makes the limit text
// itself one pixel too wide.
struct WrapCase {
    const char* name;
    std::string text;
    std::string limitText;  // the limit is this text's unwrapped width (plus slack)
    int slack;
    std::string expected;  // the same text broken by hand
    TextAlign align;
};

class TextWrapping : public testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapping, BreaksWhereAReaderExpectsAndStaysWithinTheLimit) {
    const WrapCase& row = GetParam();
    TextStyle style = arial(32);
    style.align = row.align;
    const Surface limitRender = render(row.limitText, style);
    ASSERT_NE(limitRender, nullptr);
    style.maxLineWidth = static_cast<float>(limitRender->w + row.slack);

    const Surface wrapped = render(row.text, style);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->w, style.maxLineWidth);

    // Same size and alignment but no limit, so the explicit newlines of the expected text are the
    // only breaks. A wrapped render must match this one pixel for pixel, including its width.
    TextStyle byHand = style;
    byHand.maxLineWidth = 0;
    const Surface expected = render(row.expected, byHand);
    EXPECT_EQ(wrapped->h, expected->h) << "wrong number of lines";
    EXPECT_TRUE(sameImage(wrapped.get(), expected.get())) << "not broken as \"" << row.expected << "\"";
}

// In the comma row two characters fit, but breaking after 好 would put the comma at the start of a
// line, so 好 moves down with it: 你, then 好，, then 世界. Ten m's at three to a line give 3, 3, 3 and
// 1. The last row is one pixel short for "aa bb", so that line breaks, while "cc dd" has to fit.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextWrapping,
    testing::Values(
        WrapCase{"AtSpaces", "one two three four", "one two", 0, "one two\nthree\nfour", TextAlign::Left},
        WrapCase{"AtSpacesCentred", "one two three four", "one two", 0, "one two\nthree\nfour", TextAlign::Center},
        WrapCase{"SpacesRunAtTheBreakAreDropped", "one   two", "one", 5, "one\ntwo", TextAlign::Right},
        WrapCase{"BetweenChineseCharacters", "你好世界你好", "你好世", 0, "你好世\n界你好", TextAlign::Left},
        WrapCase{"CommaNeverStartsALine", "你好，世界", "你好", 0, "你\n好，\n世界", TextAlign::Left},
        WrapCase{"OverlongWordBreaksWhereItMust", "mmmmmmmmmm", "mmm", 0, "mmm\nmmm\nmmm\nm", TextAlign::Left},
        WrapCase{"OverlongWordStartsOnItsOwnLine", "go mmmmmm", "mmm", 0, "go\nmmm\nmmm", TextAlign::Left},
        WrapCase{"ExplicitNewlinesStillBreak", "aa bb\ncc dd", "aa bb", -1, "aa\nbb\ncc dd", TextAlign::Left}),
    RowName());

struct AlignCase {
    TextAlign align;
    float position;  // 0 = flush left, 0.5 = centred, 1 = flush right
};

class TextAlignment : public testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesAShortLineWithinTheBlock) {
    TextStyle style = arial(48);
    style.align = GetParam().align;
    // The wide first line sets the block's width, leaving the short second line room to move.
    // Rendering "ii" alone then tells where its ink lies within its own width.
    const Surface block = render("WWWWWWWW\nii", style);
    const Surface shortLine = render("ii", arial(48));
    ASSERT_NE(block, nullptr);
    ASSERT_NE(shortLine, nullptr);
    const int skip = block->h - shortLine->h;  // where the second line starts; "WWWWWWWW" has no ink that low
    ASSERT_GT(skip, 0);

    const Box alone = inkColumns(shortLine.get(), 0, shortLine->h);
    const Box inBlock = inkColumns(block.get(), skip, block->h);
    ASSERT_FALSE(alone.empty());
    ASSERT_FALSE(inBlock.empty());
    const int offset = static_cast<int>(GetParam().position * static_cast<float>(block->w - shortLine->w));
    // The ink does not start at the line's left edge, so the margin measured in the lone render is
    // added to the shift.
    EXPECT_NEAR(inBlock.minX, offset + alone.minX, 1);
    EXPECT_NEAR(inBlock.maxX, offset + alone.maxX, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, TextAlignment,
                         testing::Values(AlignCase{TextAlign::Left, 0.0f}, AlignCase{TextAlign::Center, 0.5f},
                                         AlignCase{TextAlign::Right, 1.0f}),
                         [](const testing::TestParamInfo<AlignCase>& row) {
                             // AlignCase has no name field, so the test names are made from the
                             // alignment.
                             return std::string(row.param.align == TextAlign::Left     ? "Left"
                                                : row.param.align == TextAlign::Center ? "Center"
                                                                                       : "Right");
                         });

// Along a line of pixels: how far the ring reaches past the fill at each end.
struct RingWidths {
    // Stays -1 when no ink or no fill is found, a value that fails the later check for a width
    // near 4.
    int before = -1;
    int after = -1;
};

// Walks one row or column through pixelAt and notes the first and last solid pixel and the first
// and last red one. The gaps between them are the ring's widths: ink from 10 to 29 with fill from
// 14 to 25 gives 4 and 4.
template <typename PixelAt>
RingWidths ringAlong(int length, PixelAt pixelAt) {
    // Faint antialiased pixels at the rim are left out, since they would make the ring look wider
    // than it is.
    auto solid = [&](int i) { return pixelAt(i)[3] >= 200; };
    auto red = [&](int i) { return solid(i) && pixelAt(i)[0] > 200 && pixelAt(i)[1] < 50; };
    int firstInk = -1, lastInk = -1, firstFill = -1, lastFill = -1;
    for (int i = 0; i < length; ++i) {
        if (solid(i)) lastInk = i, firstInk = firstInk < 0 ? i : firstInk;
        if (red(i)) lastFill = i, firstFill = firstFill < 0 ? i : firstFill;
    }
    if (firstInk < 0 || firstFill < 0) return {};
    return {firstFill - firstInk, lastInk - lastFill};
}

TEST(TextRasterizer, OutlineSurroundsTheFillEvenly) {
    TextStyle style = arial(64);
    // Red fill and black outline differ strongly in the red channel, which is how ringAlong tells
    // them apart.
    style.color = {255, 0, 0, 255};
    const Surface plain = render("I", style);
    style.outlineColor = {0, 0, 0, 255};
    style.outlineWidth = 4;
    const Surface outlined = render("I", style);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    // An outline of 4 adds 4 on each side, so both dimensions grow by 8.
    EXPECT_NEAR(outlined->w, plain->w + 8, 1);
    EXPECT_NEAR(outlined->h, plain->h + 8, 1);

    // "I" is a plain bar: through its middle the ring must be as thick as asked on all four sides.
    const SDL_Surface* s = outlined.get();
    const Box bar = inkColumns(s, 0, s->h);
    ASSERT_FALSE(bar.empty());
    const int midX = (bar.minX + bar.maxX) / 2;
    const RingWidths across = ringAlong(s->w, [&](int x) { return pixel(s, x, s->h / 2); });
    // Finds the vertical extent of the bar in its middle column, which later gives the centre
    // point for the fill colour check.
    int top = s->h, bottom = -1;
    for (int y = 0; y < s->h; ++y)
        if (pixel(s, midX, y)[3] >= 200) top = std::min(top, y), bottom = std::max(bottom, y);
    ASSERT_LT(top, bottom);
    const RingWidths down = ringAlong(s->h, [&](int y) { return pixel(s, midX, y); });
    for (int ring : {across.before, across.after, down.before, down.after}) EXPECT_NEAR(ring, 4, 1);
    // Tighter than the check above: widths of 3 and 5 would each pass as near 4, yet they are
    // uneven.
    EXPECT_NEAR(across.before, across.after, 1);
    EXPECT_NEAR(down.before, down.after, 1);

    // The ring is the outline colour, the inside the pure fill colour.
    const Uint8* rim = pixel(s, bar.minX + 1, s->h / 2);
    const Uint8* inside = pixel(s, midX, (top + bottom) / 2);
    // The sample lies one column inside the leftmost ink, past the antialiased edge, so full alpha
    // and the plain outline colour can be expected.
    EXPECT_LT(rim[0], 40);
    EXPECT_EQ(rim[3], 255);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(inside[3], 255);
}

TEST(TextRasterizer, FillColourIsExactAndItsAlphaScalesCoverage) {
    TextStyle style = arial(40);
    style.color = {10, 200, 30, 255};
    const Surface solid = render("Go!", style);
    style.color.a = 128;
    // Only the alpha differs from the first render, so both surfaces have the same size and one
    // pair of loops can read both.
    const Surface faint = render("Go!", style);
    ASSERT_NE(solid, nullptr);
    ASSERT_NE(faint, nullptr);
    int maxSolid = 0, maxFaint = 0;
    for (int y = 0; y < solid->h; ++y)
        for (int x = 0; x < solid->w; ++x) {
            const Uint8* p = pixel(solid.get(), x, y);
            // Pixels with zero alpha are skipped, because their colour is never seen.
            if (p[3] > 0) {
                // Straight alpha: antialiased edges keep the colour, only their alpha drops.
                ASSERT_EQ(p[0], 10) << x << "," << y;
                ASSERT_EQ(p[1], 200) << x << "," << y;
                ASSERT_EQ(p[2], 30) << x << "," << y;
            }
            maxSolid = std::max<int>(maxSolid, p[3]);
            maxFaint = std::max<int>(maxFaint, pixel(faint.get(), x, y)[3]);
        }
    // Some pixel must be fully covered. With a fill alpha of 128 that same coverage should give
    // about 128, and the tolerance allows for rounding.
    EXPECT_EQ(maxSolid, 255);
    EXPECT_NEAR(maxFaint, 128, 1);
}

TEST(TextRasterizer, PixelScaleMultipliesEverySize) {
    TextStyle style = arial(30);
    style.outlineWidth = 2;
    const Surface one = render("Score 123", style);
    const Surface two = render("Score 123", style, 2.0f);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Glyph sizes are rounded separately at each scale, so doubling is only approximate. The width
    // gets more room since the rounding adds up over several characters.
    EXPECT_NEAR(two->h, 2 * one->h, 2);
    EXPECT_NEAR(two->w, 2 * one->w, 4);

    // The wrap limit is in design units too, so the same words land on the same lines.
    style.outlineWidth = 0;
    // Measured once at scale 1 and used for both renders. Were the limit taken as output pixels,
    // the doubled text would break into more lines.
    style.maxLineWidth = static_cast<float>(render("tap the", style)->w);
    const std::string text = "tap the dot to jump up";  // "tap the" / "dot to" / "jump" / "up", with room to spare
    const Surface wrapped1 = render(text, style);
    const Surface wrapped2 = render(text, style, 2.0f);
    EXPECT_EQ(lineCount(wrapped1.get(), style), 4);
    // The line count is taken at the same scale as the render; the skip at scale 1 would not
    // divide this height correctly.
    EXPECT_EQ(lineCount(wrapped2.get(), style, 2.0f), 4);
    EXPECT_LE(wrapped2->w, 2 * style.maxLineWidth);
}

struct OddInputCase {
    const char* name;
    std::string text;
    std::string fontName;
    float fontSize;
    float maxLineWidth;
    float scale;
    int expectedLines;  // 0: not checked
    std::optional<bool> expectInk;
};

class TextOddInput : public testing::TestWithParam<OddInputCase> {};

TEST_P(TextOddInput, GivesAUsableSurface) {
    const OddInputCase& row = GetParam();
    TextStyle style;
    style.fontName = row.fontName;
    style.fontSize = row.fontSize;
    style.maxLineWidth = row.maxLineWidth;
    const Surface s = render(row.text, style, row.scale);
    ASSERT_NE(s, nullptr);
    // This is also the layout pixel() relies on, so the ink checks below make sense only if it
    // holds.
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_GE(s->w, 1);
    EXPECT_GE(s->h, 1);
    // Tests whether an expectation was given, not what it is. A row with false still gets here and
    // demands no ink, while nullopt skips the check.
    if (row.expectInk) {
        EXPECT_EQ(inkPixels(s.get()) > 0, *row.expectInk);
    }
    if (row.expectedLines > 0) {
        EXPECT_EQ(lineCount(s.get(), style, row.scale), row.expectedLines);
    }
}

// Empty text still takes one line of height, and a lone newline takes two. In the tab row "\r\n"
// counts as one break and the bare "\r" as another, giving three lines. A limit of 1 puts each
// letter of "ab cd" on its own line and drops the space, giving four. The row with size zero and a
// NaN scale only demands a usable surface.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextOddInput,
    testing::Values(OddInputCase{"Empty", "", "Arial", 24, 0, 1, 1, false},
                    OddInputCase{"OnlyANewline", "\n", "Arial", 24, 0, 1, 2, false},
                    OddInputCase{"EmptyWhileWrapping", "", "Arial", 24, 50, 1, 1, false},
                    OddInputCase{"BrokenUtf8", "\xff\xfe ok \xc3", "Arial", 24, 0, 1, 1, true},
                    OddInputCase{"TabsAndCarriageReturns", "a\tb\r\nc\rd", "Arial", 24, 0, 1, 3, true},
                    OddInputCase{"LimitNarrowerThanAnyLetter", "ab cd", "Arial", 24, 1, 1, 4, true},
                    OddInputCase{"UnknownFamilyFallsBackToADefault", "Hello", "No Such Family 123", 24, 0, 1, 0, true},
                    OddInputCase{"ZeroSizeAndBadScale", "Hello", "Arial", 0, 0, std::nanf(""), 0, std::nullopt}),
    RowName());

}  // namespace
