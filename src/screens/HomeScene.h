#pragma once
// The home screen: two pages of wobbling game icons that the player drags sideways, page dots, snow, the
// sound switch, and on some visits a prompt asking for a store review. Rebuilt from scratch on every visit.
#include <memory>
#include <string>
#include <vector>

#include "common/CentredCard.h"
#include "engine/base/Types.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"

namespace octotap {

class HomeScene : public eng::Layer {
public:
    /// Node name of the sound switch sprite (its taps are told apart by it).
    static constexpr const char* kSoundButtonName = "soundbutton";

    HomeScene();
    ~HomeScene() override;

    /// A new layer after its creation-time setup (owned by the caller); null when the setup fails.
    [[nodiscard]] static std::unique_ptr<HomeScene> create();
    /// A new plain scene holding a new home screen layer; null when the layer cannot be built.
    [[nodiscard]] static std::unique_ptr<eng::Scene> createScene();
    /// The pictures the screen shows as it opens, with the sound setting and language as they are now: the
    /// launch decodes them on worker threads while the window starts.
    [[nodiscard]] static std::vector<std::string> openingPictures();

    /// 1-based page shown (or being snapped to).
    [[nodiscard]] int getCurrentPage() const { return currentPage_; }
    [[nodiscard]] int getPageCount() const { return pageCount_; }
    /// The node holding every icon of every page; its x is minus the page offset.
    [[nodiscard]] eng::Node* getPagesLayer() const { return pagesLayer_.get(); }
    [[nodiscard]] eng::Node* getPageDotsLayer() const { return pageDotsLayer_.get(); }
    /// The review prompt, or null when it is not shown (or was dismissed).
    [[nodiscard]] eng::Node* getReviewLayer() const { return reviewLayer_.get(); }
    [[nodiscard]] bool isSoundOn() const { return soundOn_; }

    /// Opens game gameNo (1 to kGameCount) through a 0.2 s fade.
    void startGame(int gameNo);
    /// Flips the sound setting, the switch's picture and the music.
    void changeSoundStatus(eng::Sprite* soundButton);
    void menuLaterReviewCallback(eng::Node* sender);
    /// Snaps to the page `by` pages on (as a drag that far does); false when there is none that way.
    bool turnPage(int by);
    /// The buttons the keyboard's focus can reach now: the review prompt's (Later first) while it asks,
    /// else the icons of the page shown (game 1's first) and the sound switch.
    [[nodiscard]] std::vector<eng::Node*> focusableButtons() const;
    void menuGoReviewCallback(eng::Node* sender);

protected:
    /// The creation-time setup; false when the layer cannot be initialised.
    virtual bool init();
    /// Touch handlers shared by every listener of the screen; target is the listener's node.
    virtual bool onTouchBegan(eng::Touch& touch, eng::Node* target);
    virtual void onTouchMoved(eng::Touch& touch, eng::Node* target);
    virtual void onTouchEnded(eng::Touch& touch, eng::Node* target);

private:
    void setupGameIcons();
    void setUpPageDots();
    /// Puts everything where it goes on a screen of `visible` size (at creation and when the window changes),
    /// keeping the page, the sound switch and the prompt as they are.
    void relayout(eng::Size visible);
    void layoutPages();
    void setupReviewPrompt();
    /// The scale a node returns to after a press or a wobble: the icons' own size, 1 for anything else.
    [[nodiscard]] float restingScale(const eng::Node* node) const;
    /// A swallowing single-touch listener on target that forwards to the three handlers.
    void attachTouchForwarder(eng::Node* target);

    eng::Size visibleSize_;
    bool soundOn_ = false;
    int language_ = 0;
    eng::Ref<eng::Node> reviewLayer_;
    eng::Ref<eng::Node> pagesLayer_;
    eng::Ref<eng::Node> pageDotsLayer_;
    bool isMoved_ = false;
    eng::Vec2 lastTouchPoint_;
    float leftDistance_ = 0, rightDistance = 0;
    int currentPage_ = 0;
    int pageCount_ = 0;
    eng::Ref<eng::Node> touchedNode_;
    bool reviewAnswered_ = false;
    /// The icons' own size: 1, or less on a screen too narrow for both columns at the top of their wobble;
    /// 0 until they are first laid out.
    float iconScale_ = 0;
    eng::Ref<eng::Node> background_, soundButton_, titleGroup_, title_, snow_, reviewShade_;
    CentredCard reviewCard_;
};

}  // namespace octotap
