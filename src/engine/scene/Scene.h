#pragma once
// Scenes and layers: the roots and full-screen containers of the tree. They sit at their bottom-left
// corner and are as large as the visible area when they are created.
#include <functional>
#include <memory>

#include "engine/scene/MenuFocus.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneWorld.h"

namespace eng {

class PhysicsWorld;

class Scene : public Node {
public:
    Scene();
    ~Scene() override;
    static std::unique_ptr<Scene> create();
    // The physics world is the physics module's, known here only as a SceneWorld; these two are templates so
    // that they name PhysicsWorld only where they are used, in code that includes the physics module.
    /// A scene that owns a physics world (gravity and substeps are set on the world).
    template <class World = PhysicsWorld>
    static std::unique_ptr<Scene> createWithPhysics() {
        auto s = std::make_unique<Scene>();
        s->setPhysicsWorld(std::make_unique<World>(s.get()));
        return s;
    }
    /// The physics world, or null for a plain scene.
    template <class World = PhysicsWorld>
    [[nodiscard]] World* getPhysicsWorld() const {
        return static_cast<World*>(physics_.get());
    }
    void setPhysicsWorld(std::unique_ptr<SceneWorld> world);
    /// The world the director steps each frame (the physics world), or null.
    [[nodiscard]] SceneWorld* getSceneWorld() const { return physics_.get(); }
    /// The visible size the scene is laid out for (design units). When the window changes afterwards, a
    /// scene that follows it is laid out again (setRelayout); any other is shown whole at this shape, scaled
    /// to fit and centred.
    [[nodiscard]] Size getLayoutSize() const { return layoutSize_; }
    /// Lays the scene out again for a new visible size, keeping what it shows; returns false to keep its
    /// shape for now (a game in play), and is asked again at the next frame while the size differs.
    using Relayout = std::function<bool(Size visible)>;
    void setRelayout(Relayout relayout) { relayout_ = std::move(relayout); }
    /// Called by the director outside the frame's walk: the scene takes `visible` as its layout when it
    /// follows the window. True when the scene is laid out for `visible`.
    bool followVisibleSize(Size visible);
    /// What Back (Escape) does in this scene: true when it was handled; false (or none set) quits the app
    /// (on the desktop: a browser page never quits).
    void setBackHandler(std::function<bool()> handler) { backHandler_ = std::move(handler); }
    [[nodiscard]] bool handleBack() { return backHandler_ && backHandler_(); }
    /// Makes the four arrow keys swipes from origin() (design units), for a game played by swiping.
    void setSwipeKeys(std::function<Vec2()> origin) { swipeOrigin_ = std::move(origin); }
    [[nodiscard]] const std::function<Vec2()>& swipeKeys() const { return swipeOrigin_; }
    /// The keyboard's focus among the scene's buttons (none set: the keys are touches of play).
    [[nodiscard]] MenuFocus& menuFocus() { return focus_; }
    /// What a pause (P, a controller's Start, the app going to the background) does in this scene: the
    /// games show their pause panel in play; none set, nothing.
    void setPauseHandler(std::function<void()> handler) { pauseHandler_ = std::move(handler); }
    void handlePause() {
        if (pauseHandler_) pauseHandler_();
    }
    /// While true the physics world does not step (a paused game).
    void setPhysicsPaused(bool paused) { physicsPaused_ = paused; }
    [[nodiscard]] bool isPhysicsPaused() const { return physicsPaused_; }

private:
    std::unique_ptr<SceneWorld> physics_;
    Size layoutSize_;
    std::function<bool()> backHandler_;
    std::function<Vec2()> swipeOrigin_;
    Relayout relayout_;
    MenuFocus focus_;
    std::function<void()> pauseHandler_;
    bool physicsPaused_ = false;
};

class Layer : public Node {
public:
    Layer();
    static std::unique_ptr<Layer> create();
};

/// A layer filled with one colour (tint and opacity are the colour's).
class LayerColor : public Layer {
public:
    static std::unique_ptr<LayerColor> create(Color4B color);
    /// Sets the colour and the size of the visible area; false never happens today but keeps the contract.
    bool initWithColor(Color4B color);

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;
};

}  // namespace eng
