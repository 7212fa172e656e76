/*
 * Sizes the full-screen roots of the tree from the director's visible area when they are built,
 * and tears a scene down in an order its physics world can bear. A later change of window size
 * comes in through followVisibleSize, which leaves the rearranging to the scene's own callback. A
 * colour layer draws as a tinted white texture.
 */
#include "engine/scene/Scene.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace eng {

Scene::Scene() : layoutSize_(Director::instance().getVisibleSize()) { setContentSize(layoutSize_); }
Scene::~Scene() {
    // The tree goes before the world, so bodies leave the world while it still exists.
    destroyChildrenNow();
    // The scene's own body goes here too: Node's destructor runs after physics_ is gone.
    setPhysicsBody(nullptr);
}

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

bool Scene::followVisibleSize(Size visible) {
    if (visible == layoutSize_) return true;
    // The callback runs before layoutSize_ changes, so a refusal leaves both sizes as they were.
    if (!relayout_ || !relayout_(visible)) return false;
    layoutSize_ = visible;
    setContentSize(visible);
    return true;
}

void Scene::setPhysicsWorld(std::unique_ptr<SceneWorld> world) { physics_ = std::move(world); }

Layer::Layer() { setContentSize(Director::instance().getVisibleSize()); }
std::unique_ptr<Layer> Layer::create() { return std::make_unique<Layer>(); }

std::unique_ptr<LayerColor> LayerColor::create(Color4B color) {
    auto l = std::make_unique<LayerColor>();
    if (!l->initWithColor(color)) return nullptr;
    return l;
}

bool LayerColor::initWithColor(Color4B c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
    setContentSize(Director::instance().getVisibleSize());
    return true;
}

void LayerColor::draw(DrawList& list, const Affine& world, float opacity) {
    if (opacity <= 0) return;
    drawTexturedQuad(list, TextureCache::instance().white().get(), BlendMode::Alpha, world, getContentSize(),
                     getColor(), opacity);
}

}  // namespace eng
