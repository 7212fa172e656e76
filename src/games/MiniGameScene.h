#pragma once
// What every mini-game scene shares: its creation (search paths, banner, settings, background), the
// instruction overlay with Play and Home, the hand-off to play, the hand-off of the score to the results
// screen, and the small helpers of play every game needs. A game derives from MiniGame<itself, number>
// (games/MiniGame.h), which reads its frame table, and writes only its play.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameFrame.h"
#include "engine/base/Types.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "games/PlayColumn.h"

namespace eng {
class CallFunc;
class Label;
class Menu;
class PhysicsBody;
class PhysicsContact;
}  // namespace eng

namespace octotap {

class MiniGameScene : public eng::Layer {
public:
    using Frame = GameFrame;

    /// Content scale factor of the pixel-art games: a picture is its pixel size / 0.5546875 design units.
    static constexpr float kPixelContentScale = GameFrame::kPixelContentScale;
    /// Units the end-of-game shake moves its node right and down.
    static constexpr float kShakeReach = 10;

    ~MiniGameScene() override;

    [[nodiscard]] const Frame& frame() const { return frame_; }
    [[nodiscard]] int getGameNumber() const { return frame_.gameNumber; }
    [[nodiscard]] bool isGameStarted() const { return gameStarted_; }
    [[nodiscard]] int32_t getScore() const { return score_; }
    /// Where the game plays on the screen. The layer sits at the column's left edge and is the column's size:
    /// visibleSize is the column's, and the layer's space is the column's.
    [[nodiscard]] const PlayColumn& getPlayColumn() const { return column_; }
    /// visibleSize: the column's width and the screen's height.
    [[nodiscard]] eng::Size getPlaySize() const { return visibleSize_; }
    /// A point of the layer (the column) on the screen, in design units: where a finger touches it.
    [[nodiscard]] eng::Vec2 toScreen(eng::Vec2 inLayer) const { return {inLayer.x + column_.left, inLayer.y}; }
    /// The overlay, or null once Play has removed it.
    [[nodiscard]] eng::Sprite* getInstructionOverlay() const { return instructionOverlay_.get(); }

    /// Play button: fades the overlay out over 0.2 s and starts play in the same tap (once): gameStarted,
    /// then the game's startGame, then the per-frame update, the touch listener and (physics games) the
    /// contact listener.
    void menuPlayCallback(eng::Node* sender);
    /// Home button: back to a new home screen through a 0.2 s fade; writes no setting.
    void menuHomeCallback(eng::Node* sender);
    /// The way home of the Home button and of Back: the push sound, then the home screen.
    void goHome();
    /// In play, freezes the game (actions, updates, physics) under the pause panel; elsewhere (the
    /// instructions, a finished game) or when already paused, nothing.
    void pausePlay();
    /// The panel's Resume: takes the panel away and lets the same run go on.
    void resumePlay();
    /// The pause panel while it is shown, or null.
    [[nodiscard]] eng::Node* getPausePanel() const { return pausePanel_.get(); }
    /// The buttons the keyboard's focus can reach now: the pause panel's, the instructions' before Play,
    /// none in play.
    [[nodiscard]] std::vector<eng::Node*> focusableButtons() const;
    /// Hands the game number and score to a new results screen through a 0.2 s fade. Only the first call
    /// of a scene counts, so a game that ends twice is still counted once.
    void gameOver();

    /// The score as the labels show it ("%i").
    [[nodiscard]] static std::string formatScore(int32_t score);

protected:
    explicit MiniGameScene(const Frame& frame);

    /// A new layer of the same game for the visible size as it is now, showing the background of the draw
    /// given (the one already shown).
    using LayerBuilder = std::function<std::unique_ptr<MiniGameScene>(std::optional<int> backgroundDraw)>;
    /// A scene of the frame's kind (plain, or with a physics world as the frame says) holding `layer` as
    /// its only child; null (logged) when the layer is null. With a `rebuild`, the scene follows the window
    /// until Play: a new shape gets a new layer of the game built for it, with the same background.
    static std::unique_ptr<eng::Scene> makeSceneHolding(const Frame& frame, std::unique_ptr<MiniGameScene> layer,
                                                        LayerBuilder rebuild = nullptr);

    /// The creation-time setup; false when the base layer cannot be initialised.
    virtual bool init();
    /// Creation step 7: the frame's background (the picture centred at z 1, or the stretched colour field),
    /// drawn out to the screen's sides. A game with a background of its own overrides it.
    virtual void setupBackground();
    /// How addBackgroundSides carries the sides of the background on beyond the picture.
    enum class Beyond {
        DrawnOut,  ///< the outermost column drawn out (a plain wall)
        Repeated,  ///< the side part repeated as whole copies (a row of floor blocks)
    };
    /// Draws the drawn background's outermost `columns` picture units on each side again, in place at `zOrder`
    /// (in front of what moves between them and the background), over the rows from `rowsFrom` to `rowsTo`
    /// (fractions of its height from the bottom), and carries them on out to the screen's sides, the shake's
    /// reach included. Nothing without a background picture.
    void addBackgroundSides(float columns, float rowsFrom, float rowsTo, Beyond beyond, int zOrder);
    /// Runs after the overlay is built, as the last step of creation (extra loading of a game).
    virtual void afterInstruction() {}
    /// Where the arrow keys swipe from, in a game played by swiping (layer space); none: the arrows tap.
    [[nodiscard]] virtual std::optional<eng::Vec2> arrowKeySwipeOrigin() const { return std::nullopt; }
    /// Builds the instruction overlay; called once from init.
    void setupInstruction();
    /// The game's start of play, called by Play with gameStarted already true; its update, touch and
    /// contact handling are registered right after it returns.
    virtual void startGame() = 0;

    /// Touch handlers of play, the touch's locations in the layer's space (the column's). Began returns true
    /// to claim the touch.
    virtual bool onTouchBegan(eng::Touch& touch) { return false; }
    virtual void onTouchMoved(eng::Touch& touch) {}
    virtual void onTouchEnded(eng::Touch& touch) {}
    /// A touch the system took away (the window lost the focus, its end was lost); most games ignore it.
    virtual void onTouchCancelled(eng::Touch& touch) {}
    /// Two bodies began to touch, the one of the lower category first (ties in the world's order);
    /// returning true lets the contact proceed.
    virtual bool onContactBegin(eng::PhysicsBody& low, eng::PhysicsBody& high) { return true; }

    // --- helpers of play ---
    /// The score label every game shows: "Arial" 200, white with a deep red-brown outline of width 8 (so it
    /// reads on light and dark backgrounds alike), the score in "%i", at `position` in this layer with `zOrder`.
    eng::Label* addScoreLabel(eng::Vec2 position, int zOrder);
    /// Shows `score` on a label made by addScoreLabel (nothing when it is gone), with a pop.
    void showScore(eng::Label* label) const;
    /// An empty node at (0, 0) in this layer: the world that scrolls or shakes under the overlay-free HUD.
    eng::Node* addWorldNode(int zOrder);
    /// The usual ending: after `leadSeconds`, the screen flashes (flashDeath) and `node` shakes three times
    /// (move by (10, -10) then (-10, 10), 0.05 s each), waits `waitSeconds` (0.8 s in most games) and calls
    /// gameOver. node must be this layer or inside it; without a node the game is over at once.
    void runViewShake(eng::Node* node, float waitSeconds, float leadSeconds = 0);
    /// A white flash over the whole screen that fades out in 0.3 s: a death seen even on a small phone.
    void flashDeath();
    /// Plays a sound effect only when the sound switch was on as the scene was built:
    /// playSound(SoundHelper::playHitSound), or a lambda for an effect that takes an argument.
    void playSound(const std::function<void()>& effect) const;
    /// An action that calls `fn` when it runs, only while this layer still exists.
    [[nodiscard]] std::unique_ptr<eng::CallFunc> callIfAlive(std::function<void()> fn);
    /// Calls `fn` after `seconds` of play time, only if this layer still exists then.
    void callLater(float seconds, std::function<void()> fn);
    /// A smoke puff at `position` in `parent`: plays sfsmoke1.png to sfsmoke4.png, secondsPerFrame each,
    /// and removes itself. Returns the puff (owned by parent; valid until it removes itself).
    eng::Sprite* addSmokePuff(eng::Node* parent, eng::Vec2 position, float secondsPerFrame, int zOrder = 0);
    /// Seeds the random numbers with the current time in whole seconds (as the background draw does).
    static void seedRandomWithClock();

    void draw(eng::DrawList& list, const eng::Affine& world, float opacity) override;

    /// The screen's left and right edges in the layer's space, where scenery reaches to (the column's own
    /// edges on a screen no wider than the design).
    [[nodiscard]] float screenLeft() const { return -column_.left; }
    [[nodiscard]] float screenRight() const { return column_.width + column_.left; }
    /// The width scenery spans: the screen's, and the reach of the end-of-game shake on both sides.
    [[nodiscard]] float sceneryWidth() const { return column_.screenWidth() + 2 * kShakeReach; }

    // Members shared by name with every game.
    /// The size every measure of play is taken from: the play column's width and the screen's height.
    eng::Size visibleSize_;
    bool soundOn_ = false;
    int language_ = 0;
    eng::Ref<eng::Sprite> instructionOverlay_;
    bool gameStarted_ = false;
    int32_t score_ = 0;

    /// The background draw made as the game opened (drawGameBackground), set by create before init; none:
    /// init draws, and keeps its draw here.
    std::optional<int> backgroundDraw_;

private:
    static std::unique_ptr<eng::Scene> makeScene(const Frame& frame);
    void registerUpdate();
    void registerTouchListener();
    void registerContactListener();
    /// The touch with its locations in the layer's space.
    [[nodiscard]] eng::Touch inColumn(const eng::Touch& onScreen) const;

    const Frame& frame_;
    PlayColumn column_;
    eng::Ref<eng::Menu> overlayMenu_;
    eng::Ref<eng::Node> pausePanel_;
    /// The frame's pictures this scene can show (of its backgrounds the one drawn), kept decoded while it lives.
    [[nodiscard]] std::vector<std::string> picturesShown() const;

    /// The pictures the scene can show, and from Play on the results screen's, kept decoded while it lives.
    eng::PictureHold pictures_;
    eng::PictureHold resultsPictures_;
    std::string drawnBackground_;
    bool handedOver_ = false;
};

}  // namespace octotap
