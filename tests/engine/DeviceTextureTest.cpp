// Opaque three-byte pictures reach the renderer widened to 32 bits by our own pass: every texel keeps its
// colour, across the bands of rows the pass works in. A picture made smaller has each texel the mean of
// the pixels it covers, clear pixels darkening nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/DeviceTexture.h"

namespace {

// Gives neighbouring texels different colours, so a shifted row, a swapped channel or a skipped
// band shows up. For the 5 x 150 picture the values stay within a byte: red reaches 200, green
// 149, and blue goes no lower than 255 - 80 - 6 = 169.
SDL_Color colourAt(int x, int y) {
    return {static_cast<Uint8>(x * 50), static_cast<Uint8>(y), static_cast<Uint8>(255 - x * 20 - y % 7), 255};
}

TEST(DeviceTexture, AnOpaqueRgbPictureDrawsWithEveryTexelsColour) {
    constexpr int kW = 5, kH = 150;  // more rows than two bands
    const eng::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Rows are stepped by the pitch, because a row of 5 * 3 = 15 bytes may be padded.
            auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 3;
            const SDL_Color c = colourAt(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    // The software renderer draws straight into this surface, so the result can be read from its
    // pixels. It is declared before the renderer, and the renderer before the texture, so that
    // they are destroyed in the reverse order.
    const eng::SurfacePtr target = eng::makeRgbaSurface(kW, kH);
    const eng::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    const eng::SdlTexturePtr texture = eng::createDeviceTexture(renderer.get(), picture.get());
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    Uint32 format = 0;
    SDL_QueryTexture(texture.get(), &format, nullptr, nullptr, nullptr);
    // The format is checked as well as the colours, since a picture converted some other way could
    // look right without having gone through the widening pass.
    EXPECT_EQ(format, Uint32{SDL_PIXELFORMAT_ABGR8888})
        << "not widened by our pass: " << SDL_GetPixelFormatName(format);
    // Picture and target have the same size, so each texel lands on one pixel and the comparison
    // can be exact.
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());

    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + x * 4;
            const SDL_Color c = colourAt(x, y);
            if (p[0] != c.r || p[1] != c.g || p[2] != c.b || p[3] != 255) {
                // Only the first three bad texels are printed, while the rest of the 750 are still
                // counted.
                if (++wrong <= 3)
                    ADD_FAILURE() << "texel " << x << "," << y << " is " << int{p[0]} << "," << int{p[1]} << ","
                                  << int{p[2]} << "," << int{p[3]};
            }
        }
    EXPECT_EQ(wrong, 0);
}

TEST(DeviceTexture, APictureMadeSmallerHoldsTheMeanOfThePixelsEachTexelCovers) {
    // 9 x 6 pixels into 3 x 2 texels: each texel covers 3 x 3 of them.
    struct Row {
        const char* name;
        Uint32 format;
        SDL_Color (*pixel)(int x, int y);
        SDL_Color texel;  // every texel's
    } rows[] = {
        {"opaque: the mean colour",
         SDL_PIXELFORMAT_RGB24,
         [](int x, int) {
             // Red runs 0, 90, 180 across each block of three columns, so its mean is 90. Green
             // and blue are constant and must come through unchanged.
             return SDL_Color{static_cast<Uint8>(x % 3 * 90), 30, 200, 255};
         },
         {90, 30, 200, 255}},
        {"alpha: clear black pixels leave the colour and take a share of the alpha",
         SDL_PIXELFORMAT_RGBA32,
         [](int x, int y) {
             // Each 3 x 3 block has one opaque pixel per row, three of nine, so alpha is 255 * 3 /
             // 9 = 85. Colour has to be weighted by alpha: a plain mean would bring red down from
             // 240 to 80.
             return (x + y) % 3 == 0 ? SDL_Color{240, 120, 60, 255} : SDL_Color{0, 0, 0, 0};
         },
         {240, 120, 60, 85}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const eng::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 9, 6, 32, row.format));
        ASSERT_NE(picture, nullptr);
        // The pixel size comes from the surface, because the rows differ: 3 bytes for the opaque
        // one and 4 with alpha.
        const int bytes = picture->format->BytesPerPixel;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * bytes;
                const SDL_Color c = row.pixel(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
                // With 3 bytes a pixel, a fourth write would land on the next pixel or past the
                // end of the row.
                if (bytes == 4) p[3] = c.a;
            }
        const eng::SurfacePtr target = eng::makeRgbaSurface(3, 2);
        const eng::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        const eng::SdlTexturePtr texture = eng::createDeviceTexture(renderer.get(), picture.get(), 3, 2);
        ASSERT_NE(texture, nullptr) << SDL_GetError();
        int w = 0, h = 0;
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        // With blending on, a colour at alpha 85 would be drawn at a third of its strength, and
        // the check would measure the blend instead of the texel.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);  // the texels as they are
        SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const auto* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + x * 4;
                // One step of difference is allowed for rounding in the mean.
                EXPECT_NEAR(p[0], row.texel.r, 1) << x << "," << y;
                EXPECT_NEAR(p[1], row.texel.g, 1) << x << "," << y;
                EXPECT_NEAR(p[2], row.texel.b, 1) << x << "," << y;
                EXPECT_NEAR(p[3], row.texel.a, 1) << x << "," << y;
            }
    }
}

}  // namespace
