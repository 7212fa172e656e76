// Pictures decoded ahead on worker threads: the same picture as a direct load, the one the search paths
// find when it is asked for, misses reported only when asked for, nothing left behind.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/store/FileUtils.h"

using namespace eng;

// The texture cache and the file utilities are process-wide singletons, so each test puts them
// into a known state before it starts and again when it ends. The helpers make one-colour PNG
// files and get at pixels a texture no longer keeps in memory.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        TextureCache::instance().removeAll();
        // Tests set these budgets to zero or to the size of a single picture, which would change
        // what the next test finds in its cache.
        TextureCache::instance().setRecentBudget(TextureCache::kDefaultRecentBudget);
        TextureCache::instance().setPackedBudget(TextureCache::kDefaultPackedBudget);
        FileUtils::instance().clearSearchPaths();
        FileUtils::instance().purgeCachedEntries();
        // The miss test expects its "file not found" line exactly once, so no earlier test may
        // have used up that report.
        FileUtils::instance().resetNotFoundLog();
    }
    /// Writes a w x h picture of one colour as `folder/name`.
    static void writePicture(const std::filesystem::path& folder, const std::string& name, int w, int h, Uint8 red,
                             Uint32 format = SDL_PIXELFORMAT_RGBA32) {
        std::filesystem::create_directories(folder);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 10, 20, 255));
        // ASSERT_EQ returns from the function it stands in, which is why this helper returns void.
        // A failure here ends the helper, not the calling test.
        ASSERT_EQ(IMG_SavePNG(s, (folder / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    /// The picture's pixels, made again (unpacked, or read) by drawing it once on a renderer that is not the
    /// display's, as a headless screenshot does.
    static const SDL_Surface* pixelsAfterAScreenshot(Texture& t) {
        // A surface that is still there is returned as it is. Otherwise asking for a texture on a
        // renderer other than the display's makes the pixels again and keeps them. The result
        // belongs to the texture and must not be freed by the caller.
        if (!t.surface()) {
            SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
            SDL_Renderer* shot = SDL_CreateSoftwareRenderer(target.get());
            (void)t.sdlTexture(shot);
            // Must come before the renderer is destroyed, because SDL frees a renderer's textures
            // along with it and the texture would be left with a dead handle.
            t.releaseDeviceTexture();
            SDL_DestroyRenderer(shot);
        }
        return t.surface();
    }
};

TEST_F(TextureCacheTest, PrefetchedPictureIsTheSameAsADirectLoad) {
    FileUtils::instance().setAssetRoot(OCTOTAP_SOURCE_ASSETS);
    FileUtils::instance().addSearchPath("res");
    auto& cache = TextureCache::instance();
    std::shared_ptr<Texture> direct = cache.addImage("homebg.png");
    ASSERT_FALSE(direct->isPlaceholder());
    // Empties the cache so that the next request cannot be answered with this object. The shared
    // pointer held here keeps the direct load's pixels alive for the comparison.
    cache.removeAll();

    // One name is given twice on purpose, and one is never asked for later.
    cache.prefetch({"homebg.png", "homebg.png", "tips1.png"});
    EXPECT_FALSE(cache.hasImage("homebg.png")) << "decoded ahead, but cached only when asked for";
    std::shared_ptr<Texture> ahead = cache.addImage("homebg.png");
    ASSERT_FALSE(ahead->isPlaceholder());
    EXPECT_TRUE(cache.hasImage("homebg.png"));
    ASSERT_EQ(ahead->pixelWidth(), direct->pixelWidth());
    ASSERT_EQ(ahead->pixelHeight(), direct->pixelHeight());
    EXPECT_EQ(ahead->surface(), nullptr) << "headless, a picture packed ahead keeps only its packed copy";
    EXPECT_EQ(ahead->pixelBytes(), 0u);
    EXPECT_EQ(ahead->decodedBytes(), direct->pixelBytes());
    const SDL_Surface* a = pixelsAfterAScreenshot(*ahead);
    const SDL_Surface* b = direct->surface();
    ASSERT_NE(a, nullptr);
    // Format and pitch have to match before the byte comparison below, which runs over pitch times
    // height and takes both buffers to be laid out alike.
    ASSERT_EQ(a->format->format, b->format->format);
    ASSERT_EQ(a->pitch, b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * static_cast<size_t>(a->h)), 0);
    EXPECT_EQ(cache.addImage("homebg.png"), ahead) << "asked again: the cached one";
    // tips1.png is never asked for: removeAll frees its decoded pixels (the leak checker watches).
}

TEST_F(TextureCacheTest, TheSearchPathsWhenAskedDecideWhichPictureIsShown) {
    enginetest::TempDir dir;
    // The two files share a name but not a size, 8 x 4 against 16 x 2, so the dimensions alone
    // tell which one was loaded.
    writePicture(dir / "first", "card.png", 8, 4, 200);
    writePicture(dir / "second", "card.png", 16, 2, 100);
    auto& files = FileUtils::instance();
    auto& cache = TextureCache::instance();
    files.addSearchPath((dir / "first").string());
    // Runs while only the first folder is searched. The paths then change before the picture is
    // asked for, so a result decoded from the first folder must not be handed out.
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
    // A miss leaves two lines, one from the picture load and one from the file lookup, and each
    // must appear exactly once.
    EXPECT_EQ(logs.count("missing picture: nowhere.png"), 1u);
    EXPECT_EQ(logs.count("file not found: nowhere.png"), 1u);
}

TEST_F(TextureCacheTest, APictureStaysWhileUsedHeldOrRecentAndGoesAfter) {
    enginetest::TempDir dir;
    writePicture(dir.path(), "card.png", 64, 64, 200);
    writePicture(dir.path(), "other.png", 64, 64, 100);
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();
    // One 64 x 64 picture at four bytes a pixel takes 16384 bytes, so a second one has to push the
    // first out.
    cache.setRecentBudget(64 * 64 * 4);  // room for one of them

    std::shared_ptr<Texture> card = cache.addImage("card.png");
    EXPECT_EQ(cache.addImage("card.png"), card);
    card.reset();
    EXPECT_TRUE(cache.hasImage("card.png")) << "unused but the most recent";
    std::shared_ptr<Texture> other = cache.addImage("other.png");
    EXPECT_FALSE(cache.hasImage("card.png")) << "pushed out of the recent ones by other.png";
    EXPECT_TRUE(cache.hasImage("other.png"));

    // With no room for recent pictures, only a use or a hold can keep one in the cache, which lets
    // the steps below test each of them separately.
    cache.setRecentBudget(0);
    {
        PictureHold hold = cache.hold({"card.png"});
        const long decodes = cache.mainThreadDecodes();
        EXPECT_FALSE(cache.addImage("card.png")->isPlaceholder());  // dropped at once: only the hold keeps it
        EXPECT_TRUE(cache.hasImage("card.png"));
        // The counter covers decoding done on the main thread; it stands still because the hold
        // had the work done elsewhere.
        EXPECT_EQ(cache.mainThreadDecodes(), decodes) << "decoded ahead by the hold";
        // Moving passes the claim on, so the picture must stay. Both objects end with this block,
        // and only then is the claim given up.
        PictureHold moved = std::move(hold);
        EXPECT_TRUE(cache.hasImage("card.png"));
    }
    EXPECT_FALSE(cache.hasImage("card.png")) << "the hold is gone";
    EXPECT_TRUE(cache.hasImage("other.png")) << "still used";
    other.reset();
    EXPECT_FALSE(cache.hasImage("other.png"));
    const long decodes = cache.mainThreadDecodes();
    EXPECT_FALSE(cache.addImage("other.png")->isPlaceholder()) << "decoded again when asked for";
    // Nothing was decoded ahead this time, so the request itself has to do the work, and the
    // counter rises by exactly one.
    EXPECT_EQ(cache.mainThreadDecodes(), decodes + 1);

    // Before a new screen: the recent pictures nothing uses go, the used and the held stay.
    cache.setRecentBudget(TextureCache::kDefaultRecentBudget);
    writePicture(dir.path(), "third.png", 4, 4, 50);
    (void)cache.addImage("card.png");
    (void)cache.addImage("third.png");
    // From here each picture has a different reason to stay: card.png is merely recent, third.png
    // is held and other.png is in use. Only the first may go at the switch.
    PictureHold held = cache.hold({"third.png"});
    std::shared_ptr<Texture> used = cache.addImage("other.png");
    cache.dropUnusedRecent();
    EXPECT_FALSE(cache.hasImage("card.png"));
    EXPECT_TRUE(cache.hasImage("third.png"));
    EXPECT_TRUE(cache.hasImage("other.png"));
}

TEST_F(TextureCacheTest, ASwitchLetsGoOfTheDecodingsNobodyHoldsAndKeepsTheHeldOnes) {
    enginetest::TempDir dir;
    std::vector<std::string> touched;
    // Sixteen pictures of 512 x 512, about 1 MiB each when decoded, give the decoding threads a
    // backlog, so the switch below can come while some are still waiting.
    for (int i = 0; i < 16; ++i) {
        touched.push_back("touched" + std::to_string(i) + ".png");
        writePicture(dir.path(), touched.back(), 512, 512, static_cast<Uint8>(i));
    }
    writePicture(dir.path(), "opened.png", 512, 512, 255);
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();

    // Pictures decoded ahead for screens that never come (a finger on icons), then a screen opened.
    cache.prefetch(touched);
    // Asked for after the sixteen others, so it may still be waiting behind them when the switch
    // calls off whatever nobody holds.
    PictureHold opened = cache.hold({"opened.png"});
    cache.dropUnusedRecent();
    const long decodes = cache.mainThreadDecodes();
    // Waits at most 500 times 10 ms, five seconds, so a hold that never becomes ready fails the
    // test and does not hang it.
    for (int wait = 0; wait < 500 && !opened.isReady(); ++wait) SDL_Delay(10);
    ASSERT_TRUE(opened.isReady());
    EXPECT_FALSE(cache.addImage("opened.png")->isPlaceholder());
    EXPECT_EQ(cache.mainThreadDecodes(), decodes) << "the held picture was decoded ahead, not called off";

    // Those a decoding thread had begun finish and go at a later switch; none stays.
    auto anyTouchedResident = [&] {
        for (const std::string& name : touched)
            if (cache.isResident(name)) return true;
        return false;
    };
    // The switch is repeated in each round: a picture whose decoding was already running arrives
    // after an earlier call and is only let go by a later one.
    for (int wait = 0; wait < 500 && anyTouchedResident(); ++wait) {
        SDL_Delay(10);
        cache.dropUnusedRecent();
    }
    EXPECT_FALSE(anyTouchedResident());
    EXPECT_TRUE(cache.hasImage("opened.png"));
}

TEST_F(TextureCacheTest, APictureLetGoIsMadeAgainFromItsPackedCopyNotItsFile) {
    enginetest::TempDir dir;
    writePicture(dir.path(), "card.png", 256, 128, 200);
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();
    // Polls for up to five seconds and returns the final state, so a timeout shows up as a failed
    // assertion in the caller.
    auto waitReady = [](const PictureHold& h) {
        for (int wait = 0; wait < 500 && !h.isReady(); ++wait) SDL_Delay(10);
        return h.isReady();
    };
    {
        PictureHold first = cache.hold({"card.png"});  // decoded on a decoding thread, and packed there
        ASSERT_TRUE(waitReady(first));
        EXPECT_FALSE(cache.addImage("card.png")->isPlaceholder());
    }
    // When the hold ends, the picture may still stay as a recent one; this call drops that too and
    // leaves just the packed copy.
    cache.dropUnusedRecent();
    EXPECT_FALSE(cache.isResident("card.png")) << "its decoded pixels went with the hold";
    EXPECT_GT(cache.packedBytes(), 0u);
    // The raw pixels take 256 * 128 * 4 = 131072 bytes, so the packed copy must stay below 32768.
    // A picture of a single colour packs easily into that.
    EXPECT_LT(cache.packedBytes(), 256u * 128 * 4 / 4);

    // The file is now damaged: only the packed copy can show the picture.
    std::ofstream(dir / "card.png", std::ios::binary | std::ios::trunc) << "not a picture any more";
    // A prefetch is only a guess that the picture will be needed, so it does not spend memory on
    // unpacking. The hold further down is a real request and does get it ready.
    cache.prefetch({"card.png"});
    EXPECT_FALSE(cache.isResident("card.png")) << "kept packed: not unpacked on a guess";
    const long decodes = cache.mainThreadDecodes();
    {
        PictureHold again = cache.hold({"card.png"});
        ASSERT_TRUE(waitReady(again));
        std::shared_ptr<Texture> card = cache.addImage("card.png");
        ASSERT_FALSE(card->isPlaceholder());
        EXPECT_EQ(cache.mainThreadDecodes(), decodes) << "unpacked ahead by the hold";
        EXPECT_EQ(card->pixelWidth(), 256);
        EXPECT_EQ(card->surface(), nullptr) << "headless: made from the packed copy, not unpacked";
        const SDL_Surface* pixels = card->pixels();  // what a user of the pixels themselves (an icon) asks for
        ASSERT_NE(pixels, nullptr);
        // The first byte is red. A value of 200 can only come from the picture as it was first
        // written, as the file now holds plain text.
        EXPECT_EQ(static_cast<const Uint8*>(pixels->pixels)[0], 200);
    }
    // Asked for with nothing ahead: unpacked on the spot, still not read from the file.
    cache.dropUnusedRecent();
    // A read of the damaged file would give a placeholder, as the last check of this test shows,
    // so a real picture here proves that the packed copy was used.
    EXPECT_FALSE(cache.addImage("card.png")->isPlaceholder());

    // Lowering the budget drops packed copies at once, without waiting for the next load. The
    // decoded copy has to go as well before the file is the only source left.
    cache.setPackedBudget(0);
    EXPECT_EQ(cache.packedBytes(), 0u);
    cache.dropUnusedRecent();
    EXPECT_TRUE(cache.addImage("card.png")->isPlaceholder()) << "no packed copy left: the damaged file is read";
}

TEST_F(TextureCacheTest, OpaquePicturesKeepThreeBytesAPixel) {
    enginetest::TempDir dir;
    // Both pictures are filled with alpha 255, so what separates them is the pixel format they are
    // saved from: this one has no alpha channel. The other has one and stays at four bytes a pixel
    // although nothing in it is see-through.
    writePicture(dir.path(), "opaque.png", 10, 6, 200, SDL_PIXELFORMAT_RGB888);
    writePicture(dir.path(), "clear.png", 10, 6, 200);
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();
    std::shared_ptr<Texture> opaque = cache.addImage("opaque.png");
    ASSERT_FALSE(opaque->isPlaceholder());
    EXPECT_EQ(opaque->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB24));
    // Ten pixels need 30 bytes, but SDL may pad a row, so the size counts the pitch and not the
    // width times three.
    EXPECT_EQ(opaque->pixelBytes(), static_cast<size_t>(opaque->surface()->pitch) * 6);
    const auto* px = static_cast<const Uint8*>(opaque->surface()->pixels);
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 10);
    EXPECT_EQ(px[2], 20);
    std::shared_ptr<Texture> clear = cache.addImage("clear.png");
    EXPECT_EQ(clear->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
}

TEST_F(TextureCacheTest, OnTheDisplaysRendererAFilePictureKeepsItsPixelsOnlyOnTheGpu) {
    enginetest::TempDir dir;
    writePicture(dir.path(), "card.png", 8, 4, 200);
    FileUtils::instance().addSearchPath(dir.path().string());
    auto& cache = TextureCache::instance();
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* display = SDL_CreateSoftwareRenderer(window);
    SDL_Renderer* offscreen = SDL_CreateSoftwareRenderer(other);
    ASSERT_TRUE(display && offscreen);
    // Makes this renderer the display's one, and has to come before the first load: whether a
    // texture lets its pixels go depends on which renderer draws it.
    Director::instance().setRenderer(display);
    // Draws the texture stretched over the whole target and reads back the red of one pixel.
    // Asking for the display's texture is also what uploads the picture, so each call can change
    // whether surface() is still there. The target is cleared first so that an earlier drawing
    // cannot supply the value.
    auto redOnDisplay = [&](Texture& t) {
        SDL_RenderClear(display);
        SDL_RenderCopy(display, t.sdlTexture(display), nullptr, nullptr);
        Uint8 px[4] = {};
        SDL_Rect at{2, 2, 1, 1};
        SDL_RenderReadPixels(display, &at, SDL_PIXELFORMAT_RGBA32, px, 4);
        return px[0];
    };

    std::shared_ptr<Texture> card = cache.addImage("card.png");
    // Taken while the pixels are still in memory, to compare with the answer given after they are
    // gone.
    const SDL_Color edge = card->edgeColor(Texture::Edge::Left);
    EXPECT_EQ(card->pixelBytes(), 8u * 4 * 4);
    EXPECT_EQ(redOnDisplay(*card), 200);
    EXPECT_EQ(card->surface(), nullptr) << "uploaded: the pixels are let go";
    EXPECT_EQ(card->pixelBytes(), 0u);
    EXPECT_EQ(card->pixelWidth(), 8);
    EXPECT_EQ(card->pixelHeight(), 4);
    EXPECT_EQ(card->edgeColor(Texture::Edge::Left).r, edge.r) << "the bands' colour stays known";

    // Another renderer (a headless screenshot) reads the file again, and keeps those pixels.
    EXPECT_NE(card->sdlTexture(offscreen), nullptr);
    EXPECT_NE(card->surface(), nullptr);
    // The device lost its textures: the picture comes back from the file.
    cache.releaseDeviceTextures();
    EXPECT_EQ(redOnDisplay(*card), 200);
    // The redraw went to the display's renderer, so the pixels read in for the offscreen one have
    // been let go again.
    EXPECT_EQ(card->surface(), nullptr);

    // One decoded ahead comes back from its packed copy: the file, damaged since, is not read.
    writePicture(dir.path(), "held.png", 8, 4, 120);
    PictureHold hold = cache.hold({"held.png"});
    for (int wait = 0; wait < 500 && !hold.isReady(); ++wait) SDL_Delay(10);
    std::shared_ptr<Texture> held = cache.addImage("held.png");
    EXPECT_NE(held->surface(), nullptr) << "with a display, kept decoded until its texture exists";
    EXPECT_EQ(redOnDisplay(*held), 120);
    EXPECT_EQ(held->surface(), nullptr);
    std::ofstream(dir / "held.png", std::ios::binary | std::ios::trunc) << "damaged";
    cache.releaseDeviceTextures();
    // The file is damaged and the device textures are gone, so the right colour can only have come
    // from the packed copy.
    EXPECT_EQ(redOnDisplay(*held), 120);
    EXPECT_EQ(held->surface(), nullptr);

    // A picture made in memory has no file to come back from: it keeps its pixels.
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(made, nullptr, SDL_MapRGBA(made->format, 90, 0, 0, 255));
    // The SurfacePtr takes over the surface, which is why it is not freed with the others at the
    // end.
    std::shared_ptr<Texture> label = cache.addSurface(SurfacePtr(made), "made");
    EXPECT_EQ(redOnDisplay(*label), 90);
    EXPECT_NE(label->surface(), nullptr);

    // The order matters. The director must not keep a pointer to a destroyed renderer, and the
    // textures, still referenced by the local pointers, must give up their device handles before
    // SDL frees them with the renderers. The surfaces go last because the software renderers draw
    // into them.
    Director::instance().setRenderer(nullptr);
    cache.releaseDeviceTextures();
    SDL_DestroyRenderer(display);
    SDL_DestroyRenderer(offscreen);
    SDL_FreeSurface(window);
    SDL_FreeSurface(other);
}
