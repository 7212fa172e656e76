// Opaque three-byte pictures reach the renderer widened to 32 bits by our own pass: every texel keeps its
// colour, across the bands of rows the pass works in.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/DeviceTexture.h"

namespace {

SDL_Color colourAt(int x, int y) {
    return {static_cast<Uint8>(x * 50), static_cast<Uint8>(y), static_cast<Uint8>(255 - x * 20 - y % 7), 255};
}

TEST(DeviceTexture, AnOpaqueRgbPictureDrawsWithEveryTexelsColour) {
    constexpr int kW = 5, kH = 150;  // more rows than two bands
    const eng::SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 24, SDL_PIXELFORMAT_RGB24));
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + x * 3;
            const SDL_Color c = colourAt(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    const eng::SurfacePtr target = eng::makeRgbaSurface(kW, kH);
    const eng::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    const eng::SdlTexturePtr texture = eng::createDeviceTexture(renderer.get(), picture.get());
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    Uint32 format = 0;
    SDL_QueryTexture(texture.get(), &format, nullptr, nullptr, nullptr);
    EXPECT_EQ(format, Uint32{SDL_PIXELFORMAT_ABGR8888}) << "not widened by our pass: " << SDL_GetPixelFormatName(format);
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer.get());

    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto* p = static_cast<const Uint8*>(target->pixels) + y * target->pitch + x * 4;
            const SDL_Color c = colourAt(x, y);
            if (p[0] != c.r || p[1] != c.g || p[2] != c.b || p[3] != 255) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "texel " << x << "," << y << " is " << int{p[0]} << "," << int{p[1]} << ","
                                  << int{p[2]} << "," << int{p[3]};
            }
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
