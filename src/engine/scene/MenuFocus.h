#pragma once
// The keyboard's (and a game controller's) way through a screen's buttons. The screen says which nodes
// can take the focus now, its default first; the arrows move the focus to the nearest item that way (Left
// and Right within the row), and past the last one ask the screen to turn a page. The focused item shows a FocusRing
// while the focus is shown. The focus is remembered by node and by name, so a screen that builds its buttons anew (a
// new layout for a new window size) keeps it on the button of the same name.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Key.h"
#include "engine/scene/Ref.h"

namespace eng {

class Node;

class MenuFocus {
public:
    /// The nodes that can take the focus now, the default first; none: the screen is in play, and the keys
    /// stand for touches.
    using Items = std::function<std::vector<Node*>()>;
    /// Called with the arrow when no item lies that way; true when it brought other items (a new page).
    using Edge = std::function<bool(Key arrow)>;

    void setItems(Items items) { items_ = std::move(items); }
    void setEdge(Edge edge) { edge_ = std::move(edge); }

    /// True while the screen has items to focus.
    [[nodiscard]] bool hasItems() const;
    /// The focused item: the one focused last when it can still take the focus, else its namesake, else the
    /// default; null when there are no items.
    [[nodiscard]] Node* current();
    /// Moves the focus to the nearest item the arrow's way (Left, Right, Up, Down); at the edge asks the
    /// screen, then focuses the new items' nearest one on the side the arrow came in from.
    void move(Key arrow);
    /// Focuses `item` (one of the items).
    void focus(Node* item);
    /// Puts the ring on the focused item, or takes it away; the director calls it every frame.
    void sync(bool shown);
    /// The ring now shown, or null.
    [[nodiscard]] Node* ring() const { return ring_.get(); }

private:
    [[nodiscard]] std::vector<Node*> items() const;

    Items items_;
    Edge edge_;
    Ref<Node> focused_;
    std::string focusedName_;
    Ref<Node> ring_;
};

/// The centre of a node's content in the scene's units (where a key's press of it touches).
[[nodiscard]] Vec2 contentCentreInScene(const Node& node);

}  // namespace eng
