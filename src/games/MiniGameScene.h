#pragma once
// What every mini-game scene shares: its creation (search paths, banner, settings, background), the
// instruction overlay with Play and Home, the switch to play, and the hand-off of the score to the
// results screen. Each game derives from it, gives its frame values and writes its own play.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace eng {
class Menu;
class PhysicsContact;
}  // namespace eng

class MiniGameScene : public eng::Layer {
public:
    /// The values in which the games' frames differ. Every string is a picture file name or a text.
    struct Frame {
        /// 1 to 8; handed to the results screen by gameOver.
        int gameNumber = 0;
        /// Set for a game whose layer is a colour layer (the colour is then its background).
        std::optional<eng::Color4B> layerColor;
        /// A physics scene (with a world) or a plain one.
        bool physics = false;
        /// World gravity in design units/s² (physics scenes only).
        eng::Vec2 gravity{0, -98};
        /// Physics steps per frame (physics scenes only).
        int substeps = 1;
        const char* instructionPicture = "";
        const char* instructionTextChinese = "";
        const char* instructionTextEnglish = "";
        /// Pixel-art games: search path "pixelgames" only, content scale factor kPixelContentScale and the
        /// pixel Play/Home buttons.
        bool pixelArt = false;
    };

    /// Content scale factor of the pixel-art games: a picture is its pixel size / 0.5546875 design units.
    static constexpr float kPixelContentScale = 0.5546875f;
    /// Seconds of the fade between scenes.
    static constexpr float kSceneFadeSeconds = 0.2f;

    ~MiniGameScene() override;

    [[nodiscard]] const Frame& frame() const { return frame_; }
    [[nodiscard]] int getGameNumber() const { return frame_.gameNumber; }
    [[nodiscard]] bool isGameStarted() const { return gameStarted; }
    [[nodiscard]] int32_t getScore() const { return score; }
    /// The overlay, or null once Play has removed it.
    [[nodiscard]] eng::Sprite* getInstructionOverlay() const { return instructionOverlay.get(); }

    /// Play button: fades the overlay out over 0.2 s and starts play in the same tap (once).
    void menuPlayCallback(eng::Node* sender);
    /// Home button: back to a new home screen through a 0.2 s fade; writes no setting.
    void menuHomeCallback(eng::Node* sender);
    /// Hands the game number and score to a new results screen through a 0.2 s fade. Only the first call
    /// of a scene counts, so a game that ends twice is still counted once.
    void gameOver();

protected:
    explicit MiniGameScene(Frame frame);

    /// Builds a new layer of type T and runs its creation-time setup; null when the setup fails.
    template <class T>
    static std::unique_ptr<T> createLayer() {
        auto layer = std::make_unique<T>();
        if (!static_cast<MiniGameScene*>(layer.get())->init()) return nullptr;
        return layer;
    }
    /// A scene of the frame's kind (plain, or with a physics world as the frame says) holding a new layer of
    /// type T as its only child; null when the layer cannot be built.
    template <class T>
    static std::unique_ptr<eng::Scene> createSceneWith(const Frame& frame) {
        auto scene = makeScene(frame);
        auto layer = T::create();
        if (!layer) {
            logCreateFailure(frame);
            return nullptr;
        }
        scene->addChild(std::move(layer), 0);
        return scene;
    }

    /// The creation-time setup; false when the base layer cannot be initialised.
    virtual bool init();
    /// Creation step 7: the game's background (the common case: one sprite at the centre, z 1).
    virtual void setupBackground() {}
    /// Runs after the overlay is built, as the last step of creation (extra loading of a game).
    virtual void afterInstruction() {}
    /// Builds the instruction overlay; called once from init.
    void setupInstruction();
    /// The game's start of play, called by Play. Must set gameStarted first, then register what it needs.
    virtual void startGame() = 0;

    // --- registration for startGame: each lives and dies with this layer ---
    /// update(dt) every frame from the next one on.
    void registerUpdate();
    /// A swallowing single-touch listener on this layer forwarding to onTouchBegan/Moved/Ended.
    void registerTouchListener();
    /// Forwards the moment two bodies begin to touch to onContactBegin (physics games).
    void registerContactListener();

    /// Touch handlers of play. Began returns true to claim the touch.
    virtual bool onTouchBegan(eng::Touch& touch) { return false; }
    virtual void onTouchMoved(eng::Touch& touch) {}
    virtual void onTouchEnded(eng::Touch& touch) {}
    /// Two bodies began to touch; returning true lets the contact proceed.
    virtual bool onContactBegin(eng::PhysicsContact& contact) { return true; }

    // --- helpers several games share ---
    /// The usual ending: `node` shakes three times (move by (10, -10) then (-10, 10), 0.05 s each), waits
    /// `waitSeconds` (0.8 s in most games) and calls gameOver. node must be this layer or inside it.
    void runViewShake(eng::Node* node, float waitSeconds);
    /// A smoke puff at `position` in `parent`: plays sfsmoke1.png to sfsmoke4.png, secondsPerFrame each,
    /// and removes itself. Returns the puff (owned by parent; valid until it removes itself).
    eng::Sprite* addSmokePuff(eng::Node* parent, eng::Vec2 position, float secondsPerFrame, int zOrder = 0);
    /// A sprite of `picture` at the centre of the screen, z 1: the common background.
    eng::Sprite* addCentredBackground(const std::string& picture);
    /// One of the five colour fields ("red.png" ... "lightgreen.png") by r % 5, stretched over the screen
    /// ((w + 10) / picture width by h / picture height) at the centre, z 1.
    eng::Sprite* addPixelColourField(int r);
    /// Seeds the random numbers with the current time in whole seconds (the games that draw their
    /// background do it at creation).
    static void seedRandomWithClock();

    void draw(eng::DrawList& list, const eng::Affine& world, float opacity) override;

    // Members shared by name with every game.
    eng::Size visibleSize;
    bool soundOn = false;
    int language = 0;
    eng::Ref<eng::Sprite> instructionOverlay;
    bool gameStarted = false;
    int32_t score = 0;

private:
    static std::unique_ptr<eng::Scene> makeScene(const Frame& frame);
    static void logCreateFailure(const Frame& frame);

    Frame frame_;
    eng::Ref<eng::Menu> overlayMenu_;
    bool handedOver_ = false;
};
