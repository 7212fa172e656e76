// A fade darkens a scene by scaling its own vertex colours, which over the black a frame is cleared to must
// look as a black quad of the matching opacity blended over the scene did: in every blend mode, up to
// rounding. Both are drawn on a software renderer and compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/RowName.h"

using namespace eng;

namespace {

constexpr int kSize = 8;

// A picture of one colour, its left half opaque and its right half at a quarter opacity.
std::shared_ptr<Texture> picture(SDL_Color c) {
    SurfacePtr s = makeRgbaSurface(kSize, kSize);
    SDL_Rect left{0, 0, kSize / 2, kSize}, right{kSize / 2, 0, kSize / 2, kSize};
    SDL_FillRect(s.get(), &left, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    SDL_FillRect(s.get(), &right, SDL_MapRGBA(s->format, c.r, c.g, c.b, 64));
    return std::make_shared<Texture>(std::move(s), "darken-test");
}

void addSquare(DrawList& list, Texture* t, BlendMode blend, SDL_Color color) {
    const auto s = static_cast<float>(kSize);
    const Vec2 corners[4] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.addQuad(t, blend, corners, uv, color);
}

struct Frame {
    SurfacePtr target = makeRgbaSurface(kSize, kSize);
    RendererPtr renderer{SDL_CreateSoftwareRenderer(target.get())};
    // The renderer takes its textures with it. The pictures' device textures go first: a later frame's renderer
    // can be made at the same address, and a picture would then take its old texture for one of the new
    // renderer's (an allocator that reuses addresses at once, as ThreadSanitizer's does, showed it).
    ~Frame() { TextureCache::instance().releaseDeviceTextures(); }
    void draw(const DrawList& list) {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        submitDrawList(renderer.get(), list);
        SDL_RenderFlush(renderer.get());
    }
    [[nodiscard]] const Uint8* pixels() const { return static_cast<const Uint8*>(target->pixels); }
};

struct DarkenRow {
    const char* name;
    BlendMode blend;
};

class DrawListDarkenTest : public testing::TestWithParam<DarkenRow> {
protected:
    void TearDown() override { TextureCache::instance().releaseDeviceTextures(); }
};

TEST_P(DrawListDarkenTest, LooksLikeABlackQuadOfTheSameDepthOverIt) {
    const auto base = picture({200, 120, 40, 255}), top = picture({30, 200, 250, 255});
    const auto white = TextureCache::instance().white();
    for (float brightness : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "brightness " << brightness);
        // A tinted, partly see-through picture in the row's blend mode over an opaque one.
        DrawList scene;
        scene.begin(1, kSize);
        addSquare(scene, base.get(), BlendMode::Alpha, {255, 255, 255, 255});
        addSquare(scene, top.get(), GetParam().blend, {255, 180, 220, 200});

        DrawList underQuad = scene;
        const auto opacity = static_cast<Uint8>(std::lround((1 - brightness) * 255));
        addSquare(underQuad, white.get(), BlendMode::Alpha, {0, 0, 0, opacity});
        DrawList darkened = scene;
        darkened.darken(0, brightness);

        Frame a, b;
        a.draw(underQuad);
        b.draw(darkened);
        int worst = 0;
        // The colours only: the screen shows no alpha.
        for (int i = 0; i < kSize * kSize * 4; ++i)
            if (i % 4 != 3) worst = std::max(worst, std::abs(a.pixels()[i] - b.pixels()[i]));
        EXPECT_LE(worst, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(BlendModes, DrawListDarkenTest,
                         testing::Values(DarkenRow{"alpha", BlendMode::Alpha},
                                         DarkenRow{"additive", BlendMode::Additive},
                                         DarkenRow{"premultiplied", BlendMode::Premultiplied},
                                         DarkenRow{"opaque", BlendMode::None}),
                         RowName());

TEST(DrawListTest, DarkenLeavesOpacityAndTheVerticesBeforeAlone) {
    DrawList list;
    list.begin(1, kSize);
    addSquare(list, nullptr, BlendMode::Alpha, {200, 100, 50, 128});
    addSquare(list, nullptr, BlendMode::Alpha, {200, 100, 50, 128});
    list.darken(4, 0.5f);
    const SDL_Color kept = list.vertices()[3].color, halved = list.vertices()[4].color;
    EXPECT_EQ((std::array<int, 4>{kept.r, kept.g, kept.b, kept.a}), (std::array<int, 4>{200, 100, 50, 128}));
    EXPECT_EQ((std::array<int, 4>{halved.r, halved.g, halved.b, halved.a}), (std::array<int, 4>{100, 50, 25, 128}));
}

}  // namespace
