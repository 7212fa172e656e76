/*
 * Draws a button as one or two pictures and turns touches into button presses. Each menu has one
 * touch listener that hit-tests the items, keeps the held one in selected_ and switches its
 * pictures as the finger goes down, slides and lifts. That handle is a Ref, so an item removed
 * under the finger reads as null.
 */
#include "engine/scene/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

namespace eng {

MenuItemImage::MenuItemImage() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                                     Callback callback) {
    auto item = std::make_unique<MenuItemImage>();
    auto n = Sprite::create(normal);
    // Anchored at its own corner, the picture fills the item's content box, the same box itemAt()
    // tests.
    n->setAnchorPoint({0, 0});
    item->setContentSize(n->getContentSize());
    item->normal_ = Ref(item->addChild(std::move(n)));
    if (!pressed.empty()) {
        auto p = Sprite::create(pressed);
        p->setAnchorPoint({0, 0});
        p->setVisible(false);
        item->pressed_ = Ref(item->addChild(std::move(p)));
    }
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::selected() {
    selected_ = true;
    // Without a pressed picture the normal one stays on screen while the item is held.
    if (pressed_) {
        pressed_->setVisible(true);
        if (normal_) normal_->setVisible(false);
    }
}

void MenuItemImage::unselected() {
    selected_ = false;
    if (normal_) normal_->setVisible(true);
    if (pressed_) pressed_->setVisible(false);
}

void MenuItemImage::activate() {
    if (enabled_ && callback_) callback_(this);
}

std::unique_ptr<Menu> Menu::create() { return std::make_unique<Menu>(); }

Menu::Menu() {
    setContentSize(Director::instance().getVisibleSize());
    auto l = TouchListener::create();
    l->onTouchBegan = [this](Touch& t) {
        if (!enabled_) return false;
        // A hidden ancestor leaves this menu's own flag untouched, so the whole chain up to the
        // root is checked.
        for (Node* p = this; p; p = p->getParent())
            if (!p->isVisible()) return false;
        MenuItemImage* item = itemAt(t.getLocation());
        if (!item) return false;
        selected_ = Ref(item);
        item->selected();
        return true;
    };
    // Sliding moves the press along: down on A, over to B and lifted there runs B's handler, not
    // A's.
    l->onTouchMoved = [this](Touch& t) {
        MenuItemImage* item = itemAt(t.getLocation());
        MenuItemImage* current = selected_.get();
        if (item == current) return;
        if (current) current->unselected();
        selected_ = Ref(item);
        if (item) item->selected();
    };
    l->onTouchEnded = [this](Touch& t) {
        MenuItemImage* item = selected_.get();
        // Cleared before the handler runs, so a handler that changes the menu finds nothing held.
        selected_.reset();
        if (!item) return;
        item->unselected();
        if (itemAt(t.getLocation()) == item) item->activate();
    };
    l->onTouchCancelled = [this](Touch&) {
        if (MenuItemImage* item = selected_.get()) item->unselected();
        selected_.reset();
    };
    addTouchListener(std::move(l));
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    // Front to back: the last-drawn item wins where buttons overlap.
    auto children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes in every scale and rotation above it: at scale 2 a
        // 100 x 40 item is hit up to 200 x 80 on screen, edges included.
        Vec2 local = item->convertToNodeSpace(worldPoint);
        Size s = item->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
    }
    return nullptr;
}

}  // namespace eng
