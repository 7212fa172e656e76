// Pictures decoded ahead on worker threads: the same picture as a direct load, the one the search paths
// find when it is asked for, misses reported only when asked for, nothing left behind.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/LogCapture.h"
#include "engine/Texture.h"

using namespace eng;

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        TextureCache::instance().removeAll();
        FileUtils::instance().clearSearchPaths();
        FileUtils::instance().purgeCachedEntries();
        FileUtils::instance().resetNotFoundLog();
    }
    /// Writes a w x h picture of one colour as `folder/name`.
    static void writePicture(const std::filesystem::path& folder, const std::string& name, int w, int h, Uint8 red) {
        std::filesystem::create_directories(folder);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 10, 20, 255));
        ASSERT_EQ(IMG_SavePNG(s, (folder / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
};

TEST_F(TextureCacheTest, PrefetchedPictureIsTheSameAsADirectLoad) {
    FileUtils::instance().setAssetRoot(OCTOTAP_SOURCE_ASSETS);
    FileUtils::instance().addSearchPath("res");
    auto& cache = TextureCache::instance();
    std::shared_ptr<Texture> direct = cache.addImage("homebg.png");
    ASSERT_FALSE(direct->isPlaceholder());
    cache.removeAll();

    cache.prefetch({"homebg.png", "homebg.png", "tips1.png"});
    EXPECT_FALSE(cache.hasImage("homebg.png")) << "decoded ahead, but cached only when asked for";
    std::shared_ptr<Texture> ahead = cache.addImage("homebg.png");
    ASSERT_FALSE(ahead->isPlaceholder());
    EXPECT_TRUE(cache.hasImage("homebg.png"));
    ASSERT_EQ(ahead->pixelWidth(), direct->pixelWidth());
    ASSERT_EQ(ahead->pixelHeight(), direct->pixelHeight());
    const SDL_Surface* a = ahead->surface();
    const SDL_Surface* b = direct->surface();
    ASSERT_EQ(a->format->format, b->format->format);
    ASSERT_EQ(a->pitch, b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0);
    EXPECT_EQ(cache.addImage("homebg.png"), ahead) << "asked again: the cached one";
    // tips1.png is never asked for: removeAll frees its decoded pixels (the leak checker watches).
}

TEST_F(TextureCacheTest, TheSearchPathsWhenAskedDecideWhichPictureIsShown) {
    enginetest::TempDir dir;
    writePicture(dir / "first", "card.png", 8, 4, 200);
    writePicture(dir / "second", "card.png", 16, 2, 100);
    auto& files = FileUtils::instance();
    auto& cache = TextureCache::instance();
    files.addSearchPath((dir / "first").string());
    cache.prefetch({"card.png"});
    files.clearSearchPaths();
    files.purgeCachedEntries();
    files.addSearchPath((dir / "second").string());
    std::shared_ptr<Texture> t = cache.addImage("card.png");
    EXPECT_EQ(t->pixelWidth(), 16);
    EXPECT_EQ(t->pixelHeight(), 2);
}

TEST_F(TextureCacheTest, AMissIsReportedWhenThePictureIsAskedForNotWhenItIsPrefetched) {
    LogCapture logs;
    auto& cache = TextureCache::instance();
    cache.prefetch({"nowhere.png"});
    EXPECT_EQ(logs.count("nowhere.png"), 0u);
    EXPECT_TRUE(cache.addImage("nowhere.png")->isPlaceholder());
    EXPECT_EQ(logs.count("missing picture: nowhere.png"), 1u);
    EXPECT_EQ(logs.count("file not found: nowhere.png"), 1u);
}
