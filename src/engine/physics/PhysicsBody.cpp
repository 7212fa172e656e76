/*
 * Keeps a node and a Box2D body in step. Outside a world the setters only store values; when the
 * node enters a scene with a physics world, the simulated body is built from those values, and
 * when it leaves, the velocities are saved and the body is destroyed. Around each physics step
 * followNode first pushes the node's moves into the simulation, then carryNode moves the node by
 * what the step changed. The pose in synced_ is what tells a move by the game from one by the
 * world. Box2D works in metres and radians, so values are converted wherever they cross into it.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
constexpr eng::LogTag kLog{"physics"};
}  // namespace

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Smallest half-extent or radius, in metres: the simulation cannot give a zero-sized shape a mass.
constexpr float kMinExtent = b2_linearSlop;

// Starts at 1 and is not reused during a run. The world keys its queued events and rejected pairs
// by serial, so a new body at a freed address is not taken for the old one.
uint64_t nextSerial() {
    static uint64_t counter = 0;
    return ++counter;
}

b2Vec2 toMetres(Vec2 v) { return b2Vec2(v.x / kUnitsPerMetre, v.y / kUnitsPerMetre); }
Vec2 toUnits(b2Vec2 v) { return Vec2(v.x * kUnitsPerMetre, v.y * kUnitsPerMetre); }

// A node scaled to zero when its body is attached would divide by zero later; it counts as unscaled.
float attachScale(float s) { return std::fabs(s) < 1e-6f ? 1.0f : s; }

// The tolerance is absolute up to a scale of 1 and relative above it: against b = 4 a difference
// of 4e-6 still counts as equal. This keeps rounding in the scales recovered from a matrix from
// causing a rebuild.
bool sameScale(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(b)); }

}  // namespace

uint32_t PhysicsShape::getCategoryBitmask() const { return body_->getCategoryBitmask(); }
uint32_t PhysicsShape::getContactTestBitmask() const { return body_->getContactTestBitmask(); }
uint32_t PhysicsShape::getCollisionBitmask() const { return body_->getCollisionBitmask(); }

// The shape receives this body's address before construction ends, but only stores it. The address
// stays valid because a body can be neither copied nor moved.
PhysicsBody::PhysicsBody(PhysicsShape::Type type, Size size, float radius, Vec2 offset, const PhysicsMaterial& material)
    : shape_(this, type, size, radius, offset), material_(material), serial_(nextSerial()) {}

std::unique_ptr<PhysicsBody> PhysicsBody::createBox(Size size, const PhysicsMaterial& material, Vec2 offset) {
    // This only logs. The shape keeps the size as given, and buildShape raises a zero or negative
    // half-extent to kMinExtent.
    if (!(size.width > 0) || !(size.height > 0))
        log(kLog, "physics box of %g x %g units is empty; it gets the smallest size the world can simulate",
            static_cast<double>(size.width), static_cast<double>(size.height));
    return std::unique_ptr<PhysicsBody>(new PhysicsBody(PhysicsShape::Type::Box, size, 0, offset, material));
}

std::unique_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    if (!(radius > 0))
        log(kLog, "physics circle of radius %g units is empty; it gets the smallest size the world can simulate",
            static_cast<double>(radius));
    return std::unique_ptr<PhysicsBody>(
        new PhysicsBody(PhysicsShape::Type::Circle, Size(2 * radius, 2 * radius), radius, offset, material));
}

std::unique_ptr<PhysicsBody> PhysicsBody::createBox(Size size, const PhysicsBodyDef& def) {
    auto body = createBox(size, def.material, def.offset);
    body->applyDef(def);
    return body;
}

std::unique_ptr<PhysicsBody> PhysicsBody::createCircle(float radius, const PhysicsBodyDef& def) {
    auto body = createCircle(radius, def.material, def.offset);
    body->applyDef(def);
    return body;
}

// Runs before the body has a node or a world, so each setter just stores its value and the calls
// into the simulation return early.
void PhysicsBody::applyDef(const PhysicsBodyDef& def) {
    setCategoryBitmask(def.category);
    setContactTestBitmask(def.contactTest);
    setCollisionBitmask(def.collision);
    setDynamic(def.dynamic);
    setGravityEnable(def.gravity);
    setRotationEnable(def.rotation);
    // Only a set mass replaces density x area (the setter refuses 0 and logs it).
    if (def.mass != 0) setMass(def.mass);
}

// Does nothing if the body has already left its world or the world went first, since both clear
// b2body_.
PhysicsBody::~PhysicsBody() { destroyInWorld(); }

// --- node hooks ---

void PhysicsBody::attachedTo(Node* node) {
    node_ = node;
    // The shape keeps the size it was built with whatever the node's scale is now; later scaling grows it.
    attachScaleX_ = attachScale(node->getScaleX());
    attachScaleY_ = attachScale(node->getScaleY());
}

void PhysicsBody::nodeEntered() {
    // The second test keeps a body that is already simulated from being created twice.
    if (!node_ || b2body_) return;
    Scene* scene = node_->getScene();
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) {
        log(kLog,
            "physics body on node '%s' is in a scene without a physics world; it neither moves nor touches anything",
            node_->getName().c_str());
        return;
    }
    createIn(world);
}

void PhysicsBody::nodeExited() { destroyInWorld(); }

// --- the simulated body ---

PhysicsBody::Pose PhysicsBody::poseFromNode() const {
    Affine t = node_->getNodeToWorldTransform();
    Size cs = node_->getContentSize();
    Pose p;
    p.centre = t.apply(Vec2(cs.width / 2, cs.height / 2));
    // t = rotation(angle) x scale(sx, sy) with sx >= 0; a mirror shows as a negative sy.
    float sx = std::hypot(t.a, t.b);
    // The determinant is sx times sy, so dividing by sx gives sy with its sign. A horizontal flip
    // (a = -1, d = 1) yields sx = 1, sy = -1 and an angle of pi: a half turn plus a vertical flip,
    // which is the same placement.
    float sy = sx > 0 ? (t.a * t.d - t.b * t.c) / sx : std::hypot(t.c, t.d);
    // With sx zero the matrix holds no direction along x, so the angle falls back to 0.
    p.angle = sx > 0 ? std::atan2(t.b, t.a) : 0.0f;
    // Only the node's own scale at attachment is divided out. Attached at 2 and now at 3, it gives
    // 1.5; a parent scaled by 2 doubles that to 3.
    p.kx = sx / attachScaleX_;
    p.ky = sy / attachScaleY_;
    return p;
}

void PhysicsBody::createIn(PhysicsWorld* world) {
    if (world->world_->IsLocked()) {
        log(kLog, "physics body on node '%s' cannot join the world during its step; it stays out",
            node_->getName().c_str());
        return;
    }
    Pose p = poseFromNode();
    b2BodyDef def;
    // Kinematic, not static, so that a body that is not dynamic can still have a velocity while
    // forces and gravity leave it alone.
    def.type = dynamic_ ? b2_dynamicBody : b2_kinematicBody;
    def.position = toMetres(p.centre);
    def.angle = p.angle;
    def.linearVelocity = toMetres(velocity_);
    def.angularVelocity = angularVelocity_;
    def.gravityScale = gravity_ ? 1.0f : 0.0f;
    def.fixedRotation = !rotation_;
    // Continuous collision against other dynamic bodies too: launches of 4,000 units/s cross a small body
    // in one step.
    def.bullet = dynamic_;
    // The contact callbacks get from a fixture back to this object through this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    b2body_ = world->world_->CreateBody(&def);
    world_ = world;
    // Needs b2body_ to be set. Creating the fixture derives the mass from the density, so
    // applyMass must come after it.
    buildShape(p.kx, p.ky, false);
    applyMass();
    synced_ = p;
    world->addBody(this);
}

void PhysicsBody::destroyInWorld() {
    if (!b2body_) return;
    velocity_ = toUnits(b2body_->GetLinearVelocity());
    angularVelocity_ = b2body_->GetAngularVelocity();
    PhysicsWorld* world = world_;
    world->removeBody(this);
    // Destroying the body ends its contacts, and the EndContact callback still reads this object's
    // serial, so this object must outlive the call.
    world->world_->DestroyBody(b2body_);
    b2body_ = nullptr;
    world_ = nullptr;
}

// Called while the world's destructor walks its list of bodies, so it must not call removeBody,
// which would change that list.
void PhysicsBody::forgetWorld() {
    if (b2body_) {
        velocity_ = toUnits(b2body_->GetLinearVelocity());
        angularVelocity_ = b2body_->GetAngularVelocity();
    }
    b2body_ = nullptr;
    world_ = nullptr;
}

void PhysicsBody::buildShape(float kx, float ky, bool rebuild) {
    float ax = std::fabs(kx), ay = std::fabs(ky);
    // The offset takes the signed scale while the size takes its magnitude: offset (0, 10) with ky
    // = -1 lands at (0, -10) in the body's frame.
    b2Vec2 centre(shape_.offset_.x * kx / kUnitsPerMetre, shape_.offset_.y * ky / kUnitsPerMetre);
    b2Fixture* fixture = b2body_->GetFixtureList();
    if (shape_.type_ == PhysicsShape::Type::Box) {
        // Box2D takes half-extents: a width of 100 at scale 1.5 gives 75 units before the
        // conversion to metres.
        float hx = std::max(shape_.size_.width * ax / 2 / kUnitsPerMetre, kMinExtent);
        float hy = std::max(shape_.size_.height * ay / 2 / kUnitsPerMetre, kMinExtent);
        if (rebuild && fixture) {
            // Reshaped in place, so touching pairs stay in contact instead of beginning again.
            static_cast<b2PolygonShape*>(fixture->GetShape())->SetAsBox(hx, hy, centre, 0);
        } else {
            b2PolygonShape box;
            box.SetAsBox(hx, hy, centre, 0);
            b2FixtureDef fd;
            fd.shape = &box;
            // Mass per square design unit, so that mass = density x area in design units.
            fd.density = material_.density * kUnitsPerMetre * kUnitsPerMetre;
            fd.friction = material_.friction;
            fd.restitution = material_.restitution;
            b2body_->CreateFixture(&fd);
        }
    } else {
        // A circle scaled unevenly keeps its round shape with the mean of the two scales.
        float r = std::max(shape_.radius_ * (ax + ay) / 2 / kUnitsPerMetre, kMinExtent);
        if (rebuild && fixture) {
            auto* circle = static_cast<b2CircleShape*>(fixture->GetShape());
            circle->m_radius = r;
            circle->m_p = centre;
        } else {
            b2CircleShape circle;
            circle.m_radius = r;
            circle.m_p = centre;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = material_.density * kUnitsPerMetre * kUnitsPerMetre;
            fd.friction = material_.friction;
            fd.restitution = material_.restitution;
            b2body_->CreateFixture(&fd);
        }
    }
    if (rebuild) {
        // Changing a fixture's shape in place does not update the body's mass, centre of mass or
        // inertia. This recomputes them from the density, and applyMass then puts back a mass set
        // by the game.
        b2body_->ResetMassData();
        applyMass();
    }
    builtKx_ = kx;
    builtKy_ = ky;
}

void PhysicsBody::applyMass() {
    if (!b2body_ || !dynamic_ || !(mass_ > 0)) return;
    b2MassData md;
    b2body_->GetMassData(&md);
    // Inertia scales with mass for an unchanged shape: going from 1000 to 500 halves it. Applying
    // the same mass again changes nothing, as the ratio is then 1.
    if (md.mass > 0) md.I *= mass_ / md.mass;
    md.mass = mass_;
    b2body_->SetMassData(&md);
}

void PhysicsBody::refilter() {
    if (!b2body_) return;
    // Box2D asks the contact filter when a pair first comes near, not on every step. Refilter
    // makes it ask again, so changed masks also affect pairs that already overlap.
    for (b2Fixture* f = b2body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsBody::followNode() {
    if (!b2body_ || !node_) return;
    Pose p = poseFromNode();
    if (!(p == synced_)) {
        // The reshape must come before SetTransform, which also refreshes the fixture's bounds in
        // the broad phase; an in-place reshape leaves those at the old size.
        if (!sameScale(p.kx, builtKx_) || !sameScale(p.ky, builtKy_)) buildShape(p.kx, p.ky, true);
        // Keeps the velocity: a dynamic body moved by code or an action goes on falling or flying from there.
        b2body_->SetTransform(toMetres(p.centre), p.angle);
        synced_ = p;
    }
    // Read back from the body instead of taken from p, so carryNode compares the simulation's own
    // numbers, free of conversion rounding.
    b2Vec2 at = b2body_->GetPosition();
    stepX_ = at.x;
    stepY_ = at.y;
    stepAngle_ = b2body_->GetAngle();
}

void PhysicsBody::carryNode() {
    if (!b2body_ || !node_) return;
    b2Vec2 at = b2body_->GetPosition();
    float angle = b2body_->GetAngle();
    // A body the step left in place must not write to its node.
    if (at.x == stepX_ && at.y == stepY_ && angle == stepAngle_) return;
    Node* parent = node_->getParent();
    Affine parentWorld = parent ? parent->getNodeToWorldTransform() : Affine{};
    // The turn is added as a difference, so the node's own rotation and its ancestors' are kept. A
    // step of +0.1 radians lowers the rotation by about 5.73 degrees under an unmirrored parent.
    if (rotation_ && angle != stepAngle_) {
        // The node turns clockwise in its parent's space; a mirrored parent turns the other way round.
        float degrees = (angle - stepAngle_) * 180.0f / kPi;
        bool mirrored = parentWorld.a * parentWorld.d - parentWorld.b * parentWorld.c < 0;
        node_->setRotation(node_->getRotation() + (mirrored ? degrees : -degrees));
    }
    Size cs = node_->getContentSize();
    Vec2 target = parentWorld.inverse().apply(toUnits(at));
    // Read after the rotation is set, because turning the node can shift its centre. Moving by the
    // difference in parent space works wherever the node's origin lies: centre (50, 50) and target
    // (53, 46) move it by (3, -4).
    Vec2 centre = node_->getNodeToParentTransform().apply(Vec2(cs.width / 2, cs.height / 2));
    node_->setPosition(node_->getPosition() + (target - centre));
    // The node now matches the body; rounding in the way back must not read as a move by the game.
    synced_ = poseFromNode();
}

// --- settings ---

void PhysicsBody::setCategoryBitmask(uint32_t bits) {
    category_ = bits;
    refilter();
}

void PhysicsBody::setContactTestBitmask(uint32_t bits) {
    contactTest_ = bits;
    refilter();
}

void PhysicsBody::setCollisionBitmask(uint32_t bits) {
    collision_ = bits;
    refilter();
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == dynamic_) return;
    dynamic_ = dynamic;
    if (!b2body_) return;
    // Changing the type recomputes the mass from the density and drops the current contacts, so
    // applyMass has to follow and touching pairs begin again.
    b2body_->SetType(dynamic ? b2_dynamicBody : b2_kinematicBody);
    b2body_->SetBullet(dynamic);
    applyMass();
}

void PhysicsBody::setGravityEnable(bool enable) {
    gravity_ = enable;
    if (b2body_) b2body_->SetGravityScale(enable ? 1.0f : 0.0f);
}

void PhysicsBody::setRotationEnable(bool enable) {
    rotation_ = enable;
    if (!b2body_) return;
    // A change here makes Box2D clear the angular velocity and recompute the mass from the
    // density, hence applyMass afterwards.
    b2body_->SetFixedRotation(!enable);
    applyMass();
}

void PhysicsBody::setVelocity(Vec2 v) {
    velocity_ = v;
    if (b2body_) b2body_->SetLinearVelocity(toMetres(v));
}

// While simulated, velocity_ can be out of date, as steps change only the Box2D body; it is
// refreshed when the body leaves the world.
Vec2 PhysicsBody::getVelocity() const { return b2body_ ? toUnits(b2body_->GetLinearVelocity()) : velocity_; }

void PhysicsBody::setMass(float mass) {
    // The negated comparison also refuses NaN, and isfinite refuses infinity.
    if (!(mass > 0) || !std::isfinite(mass)) {
        log(kLog, "physics body mass %g is not a positive number; keeping %g", static_cast<double>(mass),
            static_cast<double>(getMass()));
        return;
    }
    mass_ = mass;
    applyMass();
}

// Computed without Box2D, so it also answers outside a world and for bodies that are not dynamic.
// A 100 x 50 box of density 0.1 built at scales 2 and 1 gives 1000; a circle of radius 10 at
// scales 1 and 3 counts as radius 20, about 125.7.
float PhysicsBody::getMass() const {
    if (mass_ > 0) return mass_;
    float ax = std::fabs(builtKx_), ay = std::fabs(builtKy_);
    float area = shape_.type_ == PhysicsShape::Type::Box
                     ? shape_.size_.width * ax * shape_.size_.height * ay
                     : kPi * shape_.radius_ * shape_.radius_ * ((ax + ay) / 2) * ((ax + ay) / 2);
    return material_.density * area;
}

void PhysicsBody::setRestitution(float restitution) {
    material_.restitution = restitution;
    if (!b2body_) return;
    for (b2Fixture* f = b2body_->GetFixtureList(); f; f = f->GetNext()) f->SetRestitution(restitution);
    // A contact stores the mixed restitution of its two fixtures when it is created, so pairs
    // already in contact would keep the old value without this.
    for (b2ContactEdge* e = b2body_->GetContactList(); e; e = e->next) e->contact->ResetRestitution();
}

void PhysicsBody::setFriction(float friction) {
    material_.friction = friction;
    if (!b2body_) return;
    for (b2Fixture* f = b2body_->GetFixtureList(); f; f = f->GetNext()) f->SetFriction(friction);
    // Friction is stored per contact in the same way.
    for (b2ContactEdge* e = b2body_->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

Vec2 PhysicsBody::getPosition() const {
    // The node's transform comes first, so a move by the game shows at once, before the next step
    // passes it to the simulated body.
    if (node_) return poseFromNode().centre;
    return b2body_ ? toUnits(b2body_->GetPosition()) : Vec2{};
}

}  // namespace eng
