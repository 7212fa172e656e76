#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
constexpr eng::LogTag kLog{"physics"};
}  // namespace

namespace eng {

namespace {

PhysicsBody* bodyOf(b2Fixture* f) { return reinterpret_cast<PhysicsBody*>(f->GetBody()->GetUserData().pointer); }

bool reports(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.getCategoryBitmask() & b.getContactTestBitmask()) && (b.getCategoryBitmask() & a.getContactTestBitmask());
}

bool collides(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.getCategoryBitmask() & b.getCollisionBitmask()) && (b.getCategoryBitmask() & a.getCollisionBitmask());
}

}  // namespace

// Runs inside the simulation's step: it only decides and records, never touches the tree or the world.
class PhysicsWorld::Callbacks final : public b2ContactFilter, public b2ContactListener {
public:
    explicit Callbacks(PhysicsWorld& world) : world_(world) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        // A contact exists when the pair wants either a report or a push; PreSolve switches the push off.
        const PhysicsBody* a = bodyOf(fa);
        const PhysicsBody* b = bodyOf(fb);
        return a && b && (reports(*a, *b) || collides(*a, *b));
    }

    void BeginContact(b2Contact* c) override { record(c, true); }

    void EndContact(b2Contact* c) override {
        const PhysicsBody* a = bodyOf(c->GetFixtureA());
        const PhysicsBody* b = bodyOf(c->GetFixtureB());
        if (!a || !b) return;
        world_.rejected_.erase(pairKey(a->serial(), b->serial()));
        // Separations caused by removing a body outside the step are not reported: the body is gone.
        if (world_.stepping_) record(c, false);
    }

    void PreSolve(b2Contact* c, const b2Manifold*) override {
        const PhysicsBody* a = bodyOf(c->GetFixtureA());
        const PhysicsBody* b = bodyOf(c->GetFixtureB());
        if (!a || !b) return;
        if (!collides(*a, *b) || world_.rejected_.count(pairKey(a->serial(), b->serial()))) c->SetEnabled(false);
    }

private:
    void record(b2Contact* c, bool begin) {
        const PhysicsBody* a = bodyOf(c->GetFixtureA());
        const PhysicsBody* b = bodyOf(c->GetFixtureB());
        if (a && b && reports(*a, *b)) world_.events_.push_back({begin, a->serial(), b->serial()});
    }

    PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Scene* scene)
    : scene_(scene),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(gravity_.x / kUnitsPerMetre, gravity_.y / kUnitsPerMetre))) {
    world_->SetContactFilter(callbacks_.get());
    world_->SetContactListener(callbacks_.get());
    // A resting body that falls asleep stops reporting contacts with bodies that are not dynamic (a strike
    // that appears on a waiting enemy); the games have a few dozen bodies, so nothing ever sleeps.
    world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* b : bodies_) b->forgetWorld();
    bodies_.clear();
    bySerial_.clear();
}

void PhysicsWorld::setGravity(Vec2 g) {
    gravity_ = g;
    world_->SetGravity(b2Vec2(g.x / kUnitsPerMetre, g.y / kUnitsPerMetre));
}

void PhysicsWorld::setSubsteps(int substeps) {
    if (substeps < 1) {
        log(kLog, "physics substeps %d is not a positive count; keeping %d", substeps, substeps_);
        return;
    }
    substeps_ = substeps;
}

PhysicsContactListener* PhysicsWorld::addContactListener(Node* owner,
                                                         std::unique_ptr<PhysicsContactListener> listener) {
    if (!owner || !listener) {
        log(kLog, "addContactListener: %s is missing; nothing attached", owner ? "the listener" : "the owner node");
        return nullptr;
    }
    PhysicsContactListener* raw = listener.get();
    listeners_.push_back({Ref<Node>(owner), std::move(listener)});
    return raw;
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    bodies_.push_back(body);
    bySerial_[body->serial()] = body;
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    std::erase(bodies_, body);
    bySerial_.erase(body->serial());
    std::erase_if(rejected_, [&](const auto& p) { return p.first == body->serial() || p.second == body->serial(); });
}

PhysicsBody* PhysicsWorld::findBody(uint64_t serial) const {
    auto it = bySerial_.find(serial);
    return it == bySerial_.end() ? nullptr : it->second;
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0) || !scene_ || !scene_->isRunning()) return;
    int n = std::max(substeps_, static_cast<int>(std::ceil(dt / kMaxStepSeconds)));
    float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // A callback may have replaced the scene: a frozen scene's world stands still.
        if (!scene_->isRunning()) return;
        for (PhysicsBody* b : bodies_) b->followNode();
        stepping_ = true;
        world_->Step(h, 8, 3);
        stepping_ = false;
        for (PhysicsBody* b : bodies_) b->carryNode();
        deliverEvents();
    }
}

void PhysicsWorld::deliverEvents() {
    // Listeners whose owner is gone are dropped here, where nothing is walking the list.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    if (events_.empty()) return;
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        // Index loop over the count taken now: a callback may add listeners (they hear the next event on).
        size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            PhysicsBody* a = findBody(e.a);
            PhysicsBody* b = findBody(e.b);
            if (!a || !b) break;  // an earlier callback removed one of the two
            Node* owner = listeners_[i].owner.get();
            if (!owner || !owner->isRunning()) continue;
            PhysicsContactListener* l = listeners_[i].callbacks.get();
            PhysicsContact contact(a->getShape(), b->getShape());
            if (e.begin) {
                if (l->onContactBegin && !l->onContactBegin(contact)) rejected_.insert(pairKey(e.a, e.b));
            } else if (l->onContactSeparate) {
                l->onContactSeparate(contact);
            }
        }
    }
}

}  // namespace eng
