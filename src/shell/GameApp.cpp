#include "shell/GameApp.h"

#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/Services.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "engine/text/TextRasterizer.h"
#include "screens/HomeScene.h"
#include "shell/GameScenes.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"launch"};
}  // namespace

GameApp::~GameApp() = default;

void GameApp::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

void GameApp::applicationWillFinishLaunching() {
    // The folders the home screen finds its pictures in, in the order it adds them.
    auto& files = eng::FileUtils::instance();
    for (const char* folder : {"sound", "particle", "res"}) files.addSearchPath(folder);
    eng::TextureCache::instance().prefetch(HomeScene::openingPictures());
    eng::prepareFontsInBackground({"Arial"}, eng::Services::languageCode() == 1);
}

bool GameApp::applicationDidFinishLaunching() {
    // The window (the view) is made by the runner before launch, with AppIdentity::windowTitle(); nothing to make here.
    auto& director = eng::Director::instance();
    director.setAnimationInterval(kAnimationInterval);
    director.setDesignResolutionSize(kDesignResolution.width, kDesignResolution.height);

    // Appended, not put in front: scenes add "particle" and "res" behind it when they are built.
    eng::FileUtils::instance().addSearchPath("sound");

    GameScenes::installNavigator();
    auto home = Navigator::homeScene();
    if (!home) {
        // Cannot happen with a working engine; stop with a clear line rather than run a black screen.
        eng::log(kLog, "cannot build the home screen at launch");
        return false;
    }
    director.runWithScene(std::move(home));

    SoundHelper::preLoadAllEffects();
    SoundHelper::playBackgroundMusic();
    // The music stays loaded and started, only paused, so the sound switch can simply resume it.
    if (!GameCatalogue::isSoundOn()) SoundHelper::pauseBackgroundMusic();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    // A game in play shows its pause panel, and goes on only from it.
    eng::Director::instance().pauseRunningScene();
    eng::Director::instance().stopAnimation();
    SoundHelper::pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    // Music the sound switch turned off stays off (a desktop window comes back many times a session).
    if (GameCatalogue::isSoundOn()) SoundHelper::resumeBackgroundMusic();
}

}  // namespace octotap
