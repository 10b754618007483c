/*
 * Runs the 2D simulation by mirroring registered rigid bodies and colliders into a Box2D world.
 * Registering a collider only lists it; its fixtures are built at the next SyncTransforms, which
 * handles bodies before colliders because shapes are placed relative to the body's synced pose.
 * Step then advances Box2D, writes moved poses back to the transforms, compares touching pairs
 * with those of the previous step and delivers enter, stay and exit events. Queries sync first
 * too, so they see transforms changed since the last step. Box2D keeps raw pointers to the
 * components, so they must unregister before they die.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>
#include <typeinfo>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeSink2D.h"

namespace engine {
namespace {

// The world that newly enabled components join. Each Physics2D remembers the one before it in
// previous_ and puts it back when it goes.
Physics2D* g_current = nullptr;

// Reads back the pointer that Rebuild stores in the fixture's user data.
Collider2D* ColliderOf(const b2Fixture* fixture) {
  // Box2D offers the user data only through a non-const fixture.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

const PhysicsMaterial2D& DefaultMaterial() {
  static const PhysicsMaterial2D material{"Default", 0.4f, 0.0f};
  return material;
}

// Collects every fixture whose box meets the query box.
class FixtureQuery final : public b2QueryCallback {
public:
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    // Returning true keeps the query going to the next fixture.
    return true;
  }
  std::vector<b2Fixture*> found;
};

// Gathers hits in whatever order Box2D's tree yields them; the caller picks the nearest per
// collider and sorts.
class RayQuery final : public b2RayCastCallback {
public:
  struct Hit {
    b2Fixture* fixture;
    Vec2 point;
    Vec2 normal;
    float fraction;
  };
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    hits.push_back({fixture, FromB2(point), FromB2(normal), fraction});
    return 1.0f; // keep going: every collider on the ray is wanted
  }
  std::vector<Hit> hits;
};

bool SamePose(Vec3 a, float angleA, Vec3 b, float angleB) { return a == b && angleA == angleB; }

} // namespace

// Solid contacts only: trigger overlaps are found by the world itself (below), so that a
// trigger reports against static and kinematic colliders too.
class Physics2D::Filter final : public b2ContactFilter {
public:
  explicit Filter(const Physics2D& owner) : owner_(owner) {}
  // Box2D asks this before it makes or keeps a contact. Layers come from builtLayer_, the layer
  // last seen by a sync, so a layer change takes effect once SyncCollider has updated it and asked
  // for refiltering.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    return !owner_.Ignores(ca->builtLayer_, cb->builtLayer_);
  }

private:
  const Physics2D& owner_;
};

// ---------------------------------------------------------------- lifetime

Physics2D::Physics2D(Engine& engine, PhysicsSettings2D settings)
    : engine_(&engine), settings_(settings), filter_(std::make_unique<Filter>(*this)),
      world_(std::make_unique<b2World>(ToB2(settings.gravity))), previous_(g_current) {
  g_current = this;
  world_->SetContactFilter(filter_.get());
  systemId_ = engine_->AddSystem(FramePhase::FixedUpdate, 0, [this] { Step(Time::FixedDeltaTime()); });
  // Components enabled before this world existed found no current world to register with, so they
  // are picked up now.
  AdoptEnabledComponents(engine);
}

Physics2D::~Physics2D() {
  // The engine may already be gone when it was torn down first.
  if (Engine::TryCurrent() == engine_) engine_->RemoveSystem(systemId_);
  // The world frees every body and fixture with itself; the components only forget them.
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->ownBody_ = nullptr;
    c->attached_ = nullptr;
    c->attachPending_ = true;
    c->world_ = nullptr;
  }
  for (Rigidbody2D* rb : bodies_) {
    // The velocities are read while the bodies still exist, so a component that joins another
    // world carries on with them.
    rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
    rb->angularVelocity_ = rb->body_->GetAngularVelocity() * math::Rad2Deg;
    rb->body_ = nullptr;
    rb->world_ = nullptr;
  }
  ++bodiesStamp_;
  colliders_.clear();
  bodies_.clear();
  pending_.clear();
  pairs_.clear();
  world_.reset();
  // If a newer world has become current in the meantime, it stays current.
  if (g_current == this) g_current = previous_;
}

Physics2D* Physics2D::Current() { return g_current; }

// Scans every scene's roots and their children for components that are active, enabled and not yet
// in a world. Those waiting to be destroyed are left out.
void Physics2D::AdoptEnabledComponents(Engine& engine) {
  for (Scene* scene : engine.Scenes().Scenes()) {
    for (GameObject* root : scene->RootObjects()) {
      for (Rigidbody2D* rb : root->GetComponentsInChildren<Rigidbody2D>()) {
        if (rb->IsActiveAndEnabled() && !rb->IsPendingDestroy() && !rb->world_) Register(*rb);
      }
      for (Collider2D* c : root->GetComponentsInChildren<Collider2D>()) {
        if (c->IsActiveAndEnabled() && !c->IsPendingDestroy() && !c->world_) Register(*c);
      }
    }
  }
}

double Physics2D::LastWorldStepMilliseconds() const { return world_->GetProfile().step; }

// The count includes the static bodies made for colliders that have no rigid body.
int Physics2D::WorldBodyCount() const { return world_->GetBodyCount(); }

// ---------------------------------------------------------------- settings

void Physics2D::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Warning("Physics2D: gravity must be finite; it is left unchanged");
    return;
  }
  settings_.gravity = gravity;
  world_->SetGravity(ToB2(gravity));
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    Log::Warning("Physics2D: layer " + std::to_string(layerA < 0 || layerA >= kLayerCount ? layerA : layerB) +
                 " is out of range 0.." + std::to_string(kLayerCount - 1));
    return;
  }
  // The masks are kept symmetric: ignoring layers 2 and 5 sets bit 5 in ignore_[2] and bit 2 in
  // ignore_[5]. Ignores can therefore look at one of the two.
  if (ignore) {
    ignore_[layerA] |= LayerBit(layerB);
    ignore_[layerB] |= LayerBit(layerA);
  } else {
    ignore_[layerA] &= ~LayerBit(layerB);
    ignore_[layerB] &= ~LayerBit(layerA);
  }
  // Contacts that already exist were filtered under the old masks, so Box2D is told to ask the
  // filter again.
  RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) const { return Ignores(layerA, layerB); }

bool Physics2D::Ignores(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount) return false;
  return (ignore_[layerA] & LayerBit(layerB)) != 0;
}

void Physics2D::RefilterAll() {
  for (Collider2D* c : colliders_) {
    for (b2Fixture* f : c->fixtures_)
      f->Refilter();
  }
}

// ---------------------------------------------------------------- registration

void Physics2D::Register(Collider2D& collider) {
  // A collider belongs to one world at a time; a second registration is ignored.
  if (collider.world_) return;
  collider.world_ = this;
  // Marks it as unattached and unbuilt, so that the next SyncCollider finds its body and makes its
  // fixtures.
  collider.attachPending_ = true;
  collider.dirty_ = true;
  colliders_.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
  if (collider.world_ != this) return;
  // The shapes go while attached_ is still set, since DestroyShapes uses it to recompute the
  // body's mass.
  DestroyShapes(collider);
  // The exits are queued now, while the pairs still name this collider. They go out with the next
  // Dispatch, or with the one running if a handler caused this.
  QueueExits(collider.InstanceId());
  std::erase(colliders_, &collider);
  collider.attached_ = nullptr;
  collider.attachPending_ = true;
  collider.world_ = nullptr;
}

void Physics2D::Register(Rigidbody2D& rb) {
  if (rb.world_) return;
  for (const Rigidbody2D* other : bodies_) {
    // One body per object: the extra component keeps a null world_ and body_, so FindBody passes
    // it over.
    if (other->Owner() == rb.Owner()) {
      Log::Warning("Physics2D: '" + rb.Owner()->Name() +
                   "' already has a Rigidbody2D; the second one stays out of the simulation");
      return;
    }
  }
  Pose pose = ReadPose(rb);
  if (!pose.finite) {
    Log::Warning("Physics2D: '" + rb.Owner()->Name() + "' has a transform that is not finite; its body starts at 0");
    pose = {};
  }
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position = ToB2(pose.position.xy());
  def.angle = pose.angle;
  def.linearVelocity = ToB2(rb.velocity_);
  // Rigidbody2D keeps its angular velocity in degrees per second, Box2D works in radians.
  // Unregister converts it back.
  def.angularVelocity = rb.angularVelocity_ * math::Deg2Rad;
  def.linearDamping = rb.linearDrag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.FreezeRotation();
  def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.world_ = this;
  // A new body may be nearer to some collider than the one it has cached, so the stamp makes
  // BodyAbove search again.
  ++bodiesStamp_;
  // Recorded as already synced, so the first SyncBody does not take the starting pose for a move.
  rb.syncedPosition_ = pose.position;
  rb.syncedAngle_ = pose.angle;
  bodies_.push_back(&rb);
  ApplyMass(rb);
  // Colliders below it move over at the next sync.
}

void Physics2D::Unregister(Rigidbody2D& rb) {
  if (rb.world_ != this) return;
  for (Collider2D* c : colliders_) {
    if (c->attached_ != &rb) continue;
    // The fixtures are removed before DestroyBody, which would free them and leave dangling
    // pointers in fixtures_. No mass is recomputed, as the body itself is about to go.
    DestroyFixtures(*c);
    c->attached_ = nullptr;
    c->attachPending_ = true;
  }
  // Saved so that registering the component again resumes with the same motion.
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * math::Rad2Deg;
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.world_ = nullptr;
  ++bodiesStamp_;
  // Moves still waiting for a step are dropped together with the body.
  rb.moveTarget_.reset();
  rb.moveAngle_.reset();
  std::erase(bodies_, &rb);
}

// ---------------------------------------------------------------- transforms -> bodies

Physics2D::Pose Physics2D::ReadPose(const Collider2D& c) {
  // Column 3 of the matrix is the world position, and the angle is the direction of the local x
  // axis. Turned by 90 degrees, the axis is (0, 1), and atan2(1, 0) gives pi/2. A positive uniform
  // scale lengthens the axis without changing the angle.
  const Mat4& m = c.GetTransform()->LocalToWorldMatrix();
  Pose pose{{m.At(0, 3), m.At(1, 3), m.At(2, 3)}, std::atan2(m.At(1, 0), m.At(0, 0)), true};
  pose.finite = std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.angle);
  return pose;
}

Physics2D::Pose Physics2D::ReadPose(const Rigidbody2D& rb) {
  const Mat4& m = rb.GetTransform()->LocalToWorldMatrix();
  Pose pose{{m.At(0, 3), m.At(1, 3), m.At(2, 3)}, std::atan2(m.At(1, 0), m.At(0, 0)), true};
  pose.finite = std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.angle);
  return pose;
}

// Searches the collider's own object first and then its ancestors, so the nearest rigid body wins.
// Bodies that are not registered with this world do not count, and the search goes on above them.
Rigidbody2D* Physics2D::FindBody(const Collider2D& collider) const {
  for (const Transform* t = collider.GetTransform(); t; t = t->Parent()) {
    Rigidbody2D* found = nullptr;
    t->Owner()->VisitComponents<Rigidbody2D>(true, [&](Component&, Rigidbody2D& rb) {
      if (rb.world_ != this || !rb.body_) return false;
      found = &rb;
      return true;
    });
    if (found) return found;
  }
  return nullptr;
}

Rigidbody2D* Physics2D::BodyAbove(Collider2D& c) const {
  // Walking up the hierarchy for each collider at each sync would be slow, so the answer is reused
  // until the hierarchy or the set of registered bodies changes. Both stamps have to match; a
  // cached null is a valid answer as well.
  if (c.bodyAboveHierarchy_ != Object::HierarchyStamp() || c.bodyAboveBodies_ != bodiesStamp_) {
    c.bodyAbove_ = FindBody(c);
    c.bodyAboveHierarchy_ = Object::HierarchyStamp();
    c.bodyAboveBodies_ = bodiesStamp_;
  }
  return c.bodyAbove_;
}

void Physics2D::SyncTransforms() {
  // Box2D is locked while it steps and cannot create, move or destroy bodies, so a sync asked for
  // then does nothing.
  if (simulating_) return;
  // Bodies come first: SyncCollider reads syncedPosition_ and syncedAngle_ of the body it is
  // attached to.
  for (Rigidbody2D* rb : bodies_)
    SyncBody(*rb);
  for (Collider2D* c : colliders_)
    SyncCollider(*c);
}

void Physics2D::SyncBody(Rigidbody2D& rb) {
  const Pose pose = ReadPose(rb);
  // An unchanged transform must not touch the body, since SetTransform and waking it would disturb
  // resting bodies at every sync. A pose that is not finite is ignored and the body stays where it
  // was.
  if (!pose.finite || SamePose(pose.position, pose.angle, rb.syncedPosition_, rb.syncedAngle_)) return;
  rb.body_->SetTransform(ToB2(pose.position.xy()), pose.angle);
  // A sleeping body would otherwise hang at its new place without falling.
  rb.body_->SetAwake(true);
  rb.syncedPosition_ = pose.position;
  rb.syncedAngle_ = pose.angle;
}

// Brings one collider up to date in three stages: find the body that carries it, place its own
// static body if there is none, then rebuild the shapes if their place relative to the body or
// their geometry changed.
void Physics2D::SyncCollider(Collider2D& c) {
  Rigidbody2D* rb = BodyAbove(c);
  if (c.attachPending_ || rb != c.attached_) {
    // Runs before attached_ changes, so that the old body gets its mass recomputed without these
    // shapes. It also frees the static body of a collider that has just gained a rigid body.
    DestroyShapes(c);
    c.attached_ = rb;
    c.attachPending_ = false;
    c.dirty_ = true;
  }
  b2Body* body = nullptr;
  Affine2D bodyPose;
  if (rb) {
    body = rb->body_;
    bodyPose = Affine2D::Pose(rb->syncedPosition_.xy(), rb->syncedAngle_);
  } else {
    const Pose pose = ReadPose(c);
    if (!pose.finite) {
      // Nothing sensible to simulate; it comes back once the transform is finite again.
      DestroyShapes(c);
      c.dirty_ = true;
      return;
    }
    if (!c.ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(pose.position.xy());
      def.angle = pose.angle;
      c.ownBody_ = world_->CreateBody(&def);
      c.syncedPosition_ = pose.position;
      c.syncedAngle_ = pose.angle;
      // The new body has no fixtures yet, so the shapes have to be built even if nothing else
      // changed.
      c.dirty_ = true;
    } else if (!SamePose(pose.position, pose.angle, c.syncedPosition_, c.syncedAngle_)) {
      // Moving the static body takes its fixtures along, which spares a rebuild as long as the
      // scale stays the same.
      c.ownBody_->SetTransform(ToB2(pose.position.xy()), pose.angle);
      c.syncedPosition_ = pose.position;
      c.syncedAngle_ = pose.angle;
    }
    body = c.ownBody_;
    bodyPose = Affine2D::Pose(c.syncedPosition_.xy(), c.syncedAngle_);
  }
  // Maps collider space to body space by way of the world. With the body at (5, 0), unrotated, and
  // the collider at (7, 0), this is a shift by (2, 0). Scale stays in this matrix because the body
  // pose has none.
  const Affine2D toBody = bodyPose.InverseRigid() * Affine2D::FromMatrix(c.GetTransform()->LocalToWorldMatrix());
  // When body and collider move together, the relative matrix stays about the same. Near absorbs
  // the rounding, so the fixtures are kept instead of being rebuilt every frame.
  if (c.dirty_ || !toBody.Near(c.builtToBody_)) {
    c.builtToBody_ = toBody;
    Rebuild(c, body);
  } else if (c.Owner()->Layer() != c.builtLayer_) {
    // The contact filter reads builtLayer_, so a new layer needs refiltering but no new shapes.
    c.builtLayer_ = c.Owner()->Layer();
    for (b2Fixture* f : c.fixtures_)
      f->Refilter();
  }
}

// Replaces the collider's fixtures on the given body with fresh ones from BuildShapes. It removes
// fixtures alone, not the static body, because that may be the very body passed in.
void Physics2D::Rebuild(Collider2D& c, b2Body* body) {
  DestroyFixtures(c);
  c.dirty_ = false;
  c.builtLayer_ = c.Owner()->Layer();
  if (!c.builtToBody_.Finite()) return;
  ShapeSink2D sink(c.builtToBody_);
  c.BuildShapes(sink);

  // The collider's own material wins, then its rigid body's, then the default.
  const PhysicsMaterial2D* material = c.material_.get();
  if (!material && c.attached_) material = c.attached_->material_.get();
  if (!material) material = &DefaultMaterial();

  b2FixtureDef def;
  // Density 1 makes Box2D weight the shapes by area. ApplyMass later scales the result to the mass
  // set on the rigid body.
  def.density = 1.0f;
  def.friction = std::max(0.0f, material->friction);
  def.restitution = std::max(0.0f, material->bounciness);
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  for (const ShapeSink2D::Shape& shape : sink.Shapes()) {
    switch (shape.kind) {
    case ShapeSink2D::Kind::Polygon: {
      b2Vec2 points[b2_maxPolygonVertices];
      // Box2D takes at most b2_maxPolygonVertices points per polygon; points beyond that are cut
      // off to stay inside the array.
      const int count = static_cast<int>(std::min<std::size_t>(shape.points.size(), b2_maxPolygonVertices));
      for (int i = 0; i < count; ++i)
        points[i] = ToB2(shape.points[static_cast<std::size_t>(i)]);
      b2PolygonShape polygon;
      polygon.Set(points, count);
      def.shape = &polygon;
      // CreateFixture copies the shape, so the local polygon may go out of scope afterwards.
      c.fixtures_.push_back(body->CreateFixture(&def));
      break;
    }
    case ShapeSink2D::Kind::Circle: {
      b2CircleShape circle;
      circle.m_p = ToB2(shape.points[0]);
      circle.m_radius = shape.radius;
      def.shape = &circle;
      c.fixtures_.push_back(body->CreateFixture(&def));
      break;
    }
    case ShapeSink2D::Kind::Edge: {
      b2EdgeShape edge;
      edge.SetTwoSided(ToB2(shape.points[0]), ToB2(shape.points[1]));
      def.shape = &edge;
      c.fixtures_.push_back(body->CreateFixture(&def));
      break;
    }
    }
  }
  // Box2D recomputes the body's mass from density when fixtures are added or removed, so the
  // configured mass has to be applied again.
  if (c.attached_) ApplyMass(*c.attached_);
}

void Physics2D::DestroyFixtures(Collider2D& c) {
  // Newest first: a body finds a fixture by walking its list from the newest, so a long
  // stroke's edges go in linear time, not quadratic.
  for (auto it = c.fixtures_.rbegin(); it != c.fixtures_.rend(); ++it)
    (*it)->GetBody()->DestroyFixture(*it);
  c.fixtures_.clear();
}

void Physics2D::DestroyShapes(Collider2D& c) {
  const bool hadShapes = !c.fixtures_.empty();
  DestroyFixtures(c);
  // Removing fixtures made Box2D reset the mass from the remaining shapes. This is skipped if
  // nothing was removed or the body is already gone.
  if (hadShapes && c.attached_ && c.attached_->body_) ApplyMass(*c.attached_);
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
}

// Gives a dynamic body the mass set on its component, with the centre and rotational inertia its
// shapes call for. Call it after fixtures change and after the body is created. Box2D gives and
// takes the inertia about the body's origin, not about the centre of mass.
void Physics2D::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || body->GetType() != b2_dynamicBody) return;
  // The shapes give the centre and the spread of the mass; the mass itself is the body's.
  body->ResetMassData();
  b2MassData shapes;
  body->GetMassData(&shapes);
  b2MassData data;
  data.mass = rb.mass_;
  data.center = shapes.center;
  data.I = 0;
  if (shapes.mass > 0) {
    // Takes the inertia back to the centre of mass, scales it by the mass ratio and moves it out
    // again. With shape mass 2, inertia 10 and centre (2, 0), the centred part is 10 - 2 * 4 = 2;
    // for a body mass of 6 it becomes 2 * 3 + 6 * 4 = 30.
    const float centered = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
    if (centered > 1e-9f) data.I = centered * (rb.mass_ / shapes.mass) + rb.mass_ * b2Dot(shapes.center, shapes.center);
  } else {
    // Lines alone have no area, so Box2D gives them no spread of mass and the body could never
    // turn. Spread the mass along them as thin rods instead, so a drawn line tumbles.
    float length = 0;
    b2Vec2 weighted(0, 0);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->GetType() != b2Shape::e_edge) continue;
      const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
      const float l = b2Distance(edge->m_vertex1, edge->m_vertex2);
      length += l;
      // Sums midpoints weighted by length, so that dividing by the total length gives the centre
      // of the whole line.
      weighted += l * 0.5f * (edge->m_vertex1 + edge->m_vertex2);
    }
    data.center.SetZero();
    if (length > 0) {
      const b2Vec2 center = (1.0f / length) * weighted;
      float centered = 0;
      for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_edge) continue;
        const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        const float l = b2Distance(edge->m_vertex1, edge->m_vertex2);
        // Each edge gets its share of the mass by length. A thin rod has inertia m * l * l / 12
        // about its middle, plus m times the squared distance to the common centre. One edge of
        // length 2 with mass 3 gives 3 * 4 / 12 = 1.
        const float m = rb.mass_ * l / length;
        const b2Vec2 mid = 0.5f * (edge->m_vertex1 + edge->m_vertex2);
        centered += m * (l * l / 12.0f + b2DistanceSquared(mid, center));
      }
      data.center = center;
      // If the edges have next to no spread, the inertia stays 0 and Box2D does not turn the body.
      if (centered > 1e-9f) data.I = centered + rb.mass_ * b2Dot(center, center);
    }
  }
  body->SetMassData(&data);
}

void Physics2D::MaterialChanged(Rigidbody2D& rb) {
  for (Collider2D* c : colliders_) {
    // Colliders with a material of their own do not use the body's, so they need no rebuild.
    if (c->attached_ == &rb && !c->material_) c->dirty_ = true;
  }
}

// ---------------------------------------------------------------- the step

void Physics2D::Step(float dt) {
  // The negated test also turns away a NaN dt. A call made from inside the Box2D step is ignored.
  if (!(dt > 0) || simulating_) return;
  try {
    // Handlers run before the sync, so transforms they move and forces they add count in this very
    // step. An exception is logged and the step goes on.
    BeforeStep.Invoke(dt);
  } catch (const std::exception& e) {
    Log::Error(std::string("Physics2D: a BeforeStep handler threw: ") + e.what());
  } catch (...) {
    Log::Error("Physics2D: a BeforeStep handler threw a non-standard exception");
  }
  SyncTransforms();
  PreStep(dt);
  simulating_ = true;
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  simulating_ = false;
  // Transforms and pairs are brought up to date before Dispatch, so contact handlers see the world
  // as it is after the step.
  PostStep();
  UpdatePairs();
  Dispatch();
}

// Prepares each body for the step: remembers its pose for PostStep, turns requested moves into
// velocities and clears motion on frozen axes.
void Physics2D::PreStep(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    rb->restoreVelocity_ = false;
    rb->preStepPosition_ = FromB2(body->GetPosition());
    rb->preStepAngle_ = body->GetAngle();
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) {
      // A body that cannot move now drops its requests, so they do not fire later when it is
      // switched back.
      rb->moveTarget_.reset();
      rb->moveAngle_.reset();
      continue;
    }
    if (rb->moveTarget_ || rb->moveAngle_) {
      // The move borrows the body's velocity for one step; PostStep puts the saved values back, so
      // the body does not fly on at the speed of the move.
      rb->savedVelocity_ = FromB2(body->GetLinearVelocity());
      rb->savedAngularVelocity_ = body->GetAngularVelocity();
      rb->restoreVelocity_ = true;
      // The velocity that lands it on the target in this step, so contacts see the motion.
      Vec2 v = rb->moveTarget_ ? (*rb->moveTarget_ - rb->preStepPosition_) / dt : rb->savedVelocity_;
      float w = rb->savedAngularVelocity_;
      if (rb->moveAngle_) {
        // DeltaAngle works in degrees while both angles are kept in radians, hence the conversions
        // there and back.
        const float delta = math::DeltaAngle(rb->preStepAngle_ * math::Rad2Deg, *rb->moveAngle_ * math::Rad2Deg);
        w = delta * math::Deg2Rad / dt;
      }
      // Going from x = 0 to x = 1 in a step of 0.02 s takes 50 units a second.
      body->SetLinearVelocity(ToB2(v));
      body->SetAngularVelocity(w);
      body->SetAwake(true);
      rb->moveTarget_.reset();
      rb->moveAngle_.reset();
    }
    // Frozen motion is cleared after the move velocities are set, so a constraint wins over a
    // requested move.
    if (rb->FreezeRotation()) body->SetAngularVelocity(0);
    const bool freezeX = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (freezeX || freezeY) {
      b2Vec2 v = body->GetLinearVelocity();
      if (freezeX) v.x = 0;
      if (freezeY) v.y = 0;
      body->SetLinearVelocity(v);
    }
  }
}

// Undoes motion on frozen axes, restores velocities borrowed for moves and writes the new poses to
// the transforms. Static and disabled bodies are skipped, as the step did not move them.
void Physics2D::PostStep() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->body_;
    if (body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
    const bool freezeX = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (freezeX || freezeY) {
      // Box2D has no per-axis locks: undo what the step did on the frozen axes.
      b2Vec2 p = body->GetPosition();
      b2Vec2 v = body->GetLinearVelocity();
      if (freezeX) {
        p.x = rb->preStepPosition_.x;
        v.x = 0;
      }
      if (freezeY) {
        p.y = rb->preStepPosition_.y;
        v.y = 0;
      }
      if (p.x != body->GetPosition().x || p.y != body->GetPosition().y) body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    if (rb->restoreVelocity_) {
      body->SetLinearVelocity(ToB2(rb->savedVelocity_));
      body->SetAngularVelocity(rb->savedAngularVelocity_);
      rb->restoreVelocity_ = false;
    }
    const Vec2 position = FromB2(body->GetPosition());
    const float angle = body->GetAngle();
    // A body that stayed still leaves its transform alone.
    if (position == rb->preStepPosition_ && angle == rb->preStepAngle_) continue;
    Transform* t = rb->GetTransform();
    // Box2D knows nothing of z, so the depth comes from the transform.
    if (position != rb->preStepPosition_) t->SetPosition({position.x, position.y, t->Position().z});
    if (angle != rb->preStepAngle_) {
      // The change in angle is applied on top of the current rotation instead of setting an
      // absolute angle, which keeps a tilt about the other axes.
      const float turn = (angle - rb->preStepAngle_) * math::Rad2Deg;
      t->SetRotation(Quat::AngleAxis(turn, {0, 0, 1}) * t->Rotation());
    }
    // Read back from the transform rather than taken from Box2D, because the trip through matrix
    // and quaternion rounds. The next SyncBody then compares like with like and does not mistake
    // the step's own result for a move made by game code.
    const Pose pose = ReadPose(*rb);
    rb->syncedPosition_ = pose.position;
    rb->syncedAngle_ = pose.angle;
  }
}

// ---------------------------------------------------------------- contacts

void Physics2D::FillSide(Side& side, Collider2D& c) const {
  // A side kept from the last step keeps the handles that still hold: a collider's object
  // never changes, its rigid body may.
  if (side.collider.Get() != &c) {
    side.collider = &c;
    side.object = c.Owner();
  }
  side.name = c.Owner()->Name();
  if (side.rigidbody.Get() != c.attached_ || !side.rigidbody) {
    side.rigidbody = c.attached_;
    side.bodyObject = c.attached_ ? c.attached_->Owner() : nullptr;
  }
  // The velocity is copied here, after the step, so an exit event can still report it once the
  // body is gone. Without a body it is zero.
  side.velocity = c.attached_ && c.attached_->body_ ? FromB2(c.attached_->body_->GetLinearVelocity()) : Vec2{};
}

void Physics2D::UpdatePairs() {
  // Every touching pair of this step, one entry per Box2D contact or trigger overlap,
  // then sorted into one per pair: a flat list in place of a map.
  candidates_.clear();
  candidatePoints_.clear();
  // Orders the two colliders by instance id, so a pair has the same key whichever side is found
  // first. The points range starts empty; the contact loop extends it and trigger overlaps leave
  // it so. The reference returned holds until the next candidate is added.
  auto candidate = [&](Collider2D& x, Collider2D& y, bool trigger) -> Candidate& {
    const bool xFirst = x.InstanceId() < y.InstanceId();
    Collider2D& first = xFirst ? x : y;
    Collider2D& second = xFirst ? y : x;
    const std::size_t at = candidatePoints_.size();
    candidates_.push_back({PairKey{first.InstanceId(), second.InstanceId(), trigger}, &first, &second, at, at});
    return candidates_.back();
  };

  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    // Box2D lists a contact as soon as the boxes meet; the shapes themselves may still be apart.
    if (!contact->IsTouching()) continue;
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) continue;
    Candidate& found = candidate(*ca, *cb, false);
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Box2D's normal points from fixture A to B; the pair keeps it from its side a.
    const float sign = ca->InstanceId() == found.key.a ? 1.0f : -1.0f;
    const int count = contact->GetManifold()->pointCount;
    for (int i = 0; i < count; ++i) {
      candidatePoints_.push_back({FromB2(manifold.points[i]), FromB2(manifold.normal) * sign, manifold.separations[i]});
    }
    found.pointsEnd = candidatePoints_.size();
  }

  FixtureQuery query;
  // The contact filter refuses sensors, so trigger overlaps are searched for here: first by box,
  // then by exact shape. Two overlapping triggers find each other twice, but both candidates have
  // the same key and merge below.
  for (Collider2D* t : colliders_) {
    if (!t->isTrigger_) continue;
    for (b2Fixture* ft : t->fixtures_) {
      b2Body* bt = ft->GetBody();
      if (!bt->IsEnabled()) continue;
      query.found.clear();
      world_->QueryAABB(&query, ft->GetAABB(0));
      for (b2Fixture* fo : query.found) {
        Collider2D* o = ColliderOf(fo);
        b2Body* bo = fo->GetBody();
        if (!o || o == t || bo == bt || !bo->IsEnabled()) continue;
        // Neither of two static bodies is moved by the simulation, so their overlaps are not
        // reported.
        if (bt->GetType() == b2_staticBody && bo->GetType() == b2_staticBody) continue;
        if (Ignores(t->Owner()->Layer(), o->Owner()->Layer())) continue;
        if (b2TestOverlap(ft->GetShape(), 0, fo->GetShape(), 0, bt->GetTransform(), bo->GetTransform())) {
          candidate(*t, *o, true);
        }
      }
    }
  }

  // Stable, so a pair's points keep Box2D's contact order.
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
  // A pair touching in both steps is the same pair, brought up to date.
  found_.clear();
  std::size_t kept = 0;
  for (const Candidate& c : candidates_) {
    // Equal keys are neighbours after the sort, so a collider with several fixtures opens one pair
    // and the following candidates only add their points.
    if (found_.empty() || found_.back().key != c.key) {
      while (kept < pairs_.size() && pairs_[kept].key < c.key)
        ++kept;
      std::shared_ptr<Pair> pair;
      // A pair is reused only if pairs_ is its sole owner. One still held by a queued event keeps
      // its data, and a new Pair is made beside it.
      if (kept < pairs_.size() && pairs_[kept].key == c.key && pairs_[kept].pair.use_count() == 1) {
        pair = pairs_[kept].pair;
        pair->points.clear();
      } else {
        pair = std::make_shared<Pair>();
      }
      FillSide(pair->a, *c.first);
      FillSide(pair->b, *c.second);
      found_.push_back({c.key, std::move(pair)});
    }
    std::vector<ContactPoint2D>& points = found_.back().pair->points;
    points.insert(points.end(), candidatePoints_.begin() + static_cast<std::ptrdiff_t>(c.pointsBegin),
                  candidatePoints_.begin() + static_cast<std::ptrdiff_t>(c.pointsEnd));
  }

  // Both lists are sorted by key: walk them side by side. Exits first, so leaving one
  // area and entering the next in one step reads in that order.
  std::size_t next = 0;
  // With known keys A, B and found keys A, C, this loop queues an exit for B. The next loop queues
  // a stay for A and an enter for C.
  for (const PairEntry& known : pairs_) {
    while (next < found_.size() && found_[next].key < known.key)
      ++next;
    if (next < found_.size() && found_[next].key == known.key) continue;
    Queue(known.pair, Phase::Exit, known.key.trigger);
  }
  next = 0;
  for (const PairEntry& entry : found_) {
    while (next < pairs_.size() && pairs_[next].key < entry.key)
      ++next;
    const bool known = next < pairs_.size() && pairs_[next].key == entry.key;
    Queue(entry.pair, known ? Phase::Stay : Phase::Enter, entry.key.trigger);
  }
  // The pairs of this step become the known ones for the next. Swapping keeps the storage of both
  // vectors for reuse.
  pairs_.swap(found_);
  found_.clear();
}

void Physics2D::Queue(const std::shared_ptr<Pair>& pair, Phase phase, bool trigger) {
  // One event for side a and one for side b, sharing the pair's data.
  pending_.push_back({phase, trigger, false, pair});
  pending_.push_back({phase, trigger, true, pair});
}

// Ends every pair the given collider is part of. The pairs are erased as well, so the next
// UpdatePairs does not report the same exits again; erasing keeps the sort order that lookups rely
// on.
void Physics2D::QueueExits(std::int64_t id) {
  auto involves = [id](const PairEntry& entry) { return entry.key.a == id || entry.key.b == id; };
  for (const PairEntry& entry : pairs_) {
    if (involves(entry)) Queue(entry.pair, Phase::Exit, entry.key.trigger);
  }
  std::erase_if(pairs_, involves);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) const {
  const std::int64_t ia = a.InstanceId();
  const std::int64_t ib = b.InstanceId();
  const std::int64_t lo = std::min(ia, ib);
  const std::int64_t hi = std::max(ia, ib);
  // A binary search, which needs pairs_ sorted by key. Solid contacts and trigger overlaps are
  // separate entries, so both keys are tried.
  auto has = [this](const PairKey& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const PairEntry& entry, const PairKey& k) { return entry.key < k; });
    return it != pairs_.end() && it->key == key;
  };
  return has({lo, hi, false}) || has({lo, hi, true});
}

void Physics2D::Dispatch() {
  // A nested call returns at once, and the loop already running delivers whatever was added.
  if (dispatching_) return;
  dispatching_ = true;
  // Handlers may queue more (an exit when they destroy a collider at once): those go out too.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Moved out of the vector, because a handler that queues more events can make pending_
    // reallocate. The loop goes by index for the same reason.
    const PendingEvent event = std::move(pending_[i]);
    Deliver(event);
  }
  pending_.clear();
  dispatching_ = false;
}

// Delivers one event to one side of a pair: to the object with the collider and, if different, the
// object with its rigid body. Inactive objects are skipped.
void Physics2D::Deliver(const PendingEvent& event) {
  const Pair& pair = *event.pair;
  const Side& self = event.toB ? pair.b : pair.a;
  const Side& other = event.toB ? pair.a : pair.b;
  GameObject* receivers[2] = {self.object.Get(), self.bodyObject.Get()};
  if (receivers[1] == receivers[0]) receivers[1] = nullptr;
  bool contactFilled = false;
  for (GameObject* receiver : receivers) {
    if (!receiver || !receiver->ActiveInHierarchy()) continue;
    // Disabled components hear them too, so one can switch itself on in response.
    targets_.clear();
    receiver->VisitComponents<IPhysicsCallbacks2D>(false, [this](Component& component, IPhysicsCallbacks2D& c) {
      // The targets are collected before the first call, since a handler may add or remove
      // components on the object being visited. The Ref shows later whether a target still exists.
      targets_.push_back({Ref<Component>(&component), &c});
      return false;
    });
    for (const CallbackTarget& target : targets_) {
      Component* component = target.component.Get();
      if (!component) continue;
      IPhysicsCallbacks2D* callbacks = target.callbacks;
      // The same for every handler of the event, filled once into memory kept for it.
      Contact2D& contact = contact_;
      if (!contactFilled) {
        contactFilled = true;
        contact.otherName = other.name;
        contact.isTrigger = event.trigger;
        // With the receiver moving at (3, 0) and the other side at rest, this is (-3, 0).
        contact.relativeVelocity = other.velocity - self.velocity;
        contact.contacts.clear();
        if (!event.trigger) {
          // Normals point towards the receiver: away from b for a, away from a for b.
          const float sign = event.toB ? 1.0f : -1.0f;
          for (const ContactPoint2D& p : pair.points)
            contact.contacts.push_back({p.point, p.normal * sign, p.separation});
        }
      }
      // Read afresh per call: an earlier handler may have destroyed either side.
      contact.collider = self.collider.Get();
      contact.otherCollider = other.collider.Get();
      contact.otherRigidbody = other.rigidbody.Get();
      contact.gameObject = other.object.Get();
      // Taken before the call, because the handler may destroy its own component and the log line
      // below still needs the name.
      const char* type = typeid(*component).name();
      try {
        switch (event.phase) {
        case Phase::Enter:
          event.trigger ? callbacks->OnTriggerEnter2D(contact) : callbacks->OnCollisionEnter2D(contact);
          break;
        case Phase::Stay:
          event.trigger ? callbacks->OnTriggerStay2D(contact) : callbacks->OnCollisionStay2D(contact);
          break;
        case Phase::Exit:
          event.trigger ? callbacks->OnTriggerExit2D(contact) : callbacks->OnCollisionExit2D(contact);
          break;
        }
      } catch (const std::exception& e) {
        Log::Error(Demangle(type) + " contact callback threw: " + e.what());
      } catch (...) {
        Log::Error(Demangle(type) + " contact callback threw a non-standard exception");
      }
    }
  }
}

// ---------------------------------------------------------------- queries

bool Physics2D::Accepts(const Collider2D* c, const b2Fixture* f, LayerMask layers) const {
  if (!c || c->IsPendingDestroy()) return false;
  // Triggers take part in queries only when the settings ask for it.
  if (f->IsSensor() && !settings_.queriesHitTriggers) return false;
  return (layers & LayerBit(c->Owner()->Layer())) != 0;
}

void Physics2D::SortTopFirst(std::vector<Collider2D*>& colliders) const {
  // Smaller z comes first, and at equal z the larger instance id, so results do not depend on the
  // order in which Box2D reports fixtures.
  std::stable_sort(colliders.begin(), colliders.end(), [](const Collider2D* x, const Collider2D* y) {
    const float zx = x->GetTransform()->Position().z;
    const float zy = y->GetTransform()->Position().z;
    if (zx != zy) return zx < zy;
    return x->InstanceId() > y->InstanceId();
  });
}

// Finds candidates with a tiny box around the point and then tests the point itself against each
// shape. A point that is not finite gives an empty list.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask layers) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return out;
  SyncTransforms();
  FixtureQuery query;
  b2AABB box;
  box.lowerBound = ToB2(point - Vec2{1e-4f, 1e-4f});
  box.upperBound = ToB2(point + Vec2{1e-4f, 1e-4f});
  world_->QueryAABB(&query, box);
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (!Accepts(c, f, layers) || !f->TestPoint(ToB2(point))) continue;
    // A collider with several fixtures can hold the point more than once but is listed once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  SortTopFirst(out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask layers) {
  auto all = OverlapPointAll(point, layers);
  return all.empty() ? nullptr : all.front();
}

// Expects the shape in world coordinates, which is why its transform is the identity. The box
// query narrows the candidates and b2TestOverlap decides.
std::vector<Collider2D*> Physics2D::Overlap(const b2Shape& shape, LayerMask layers) {
  std::vector<Collider2D*> out;
  SyncTransforms();
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  FixtureQuery query;
  world_->QueryAABB(&query, box);
  for (b2Fixture* f : query.found) {
    Collider2D* c = ColliderOf(f);
    if (!Accepts(c, f, layers) || std::find(out.begin(), out.end(), c) != out.end()) continue;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(c);
  }
  SortTopFirst(out);
  return out;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask layers) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius) || radius < 0) return {};
  // A radius too small for a solver shape becomes a point test, which finds nothing on edge
  // colliders since they have no area.
  if (radius < ShapeSink2D::kMinRadius) return OverlapPointAll(center, layers);
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  return Overlap(circle, layers);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask layers) {
  auto all = OverlapCircleAll(center, radius, layers);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask layers) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
      !std::isfinite(angle)) {
    return {};
  }
  const float hx = std::fabs(size.x) * 0.5f;
  const float hy = std::fabs(size.y) * 0.5f;
  // Tiny on both sides, the box counts as a point. If just one side is tiny, as in size (4, 0),
  // that half extent is raised to the minimum and the box still works as a thin bar.
  if (hx < ShapeSink2D::kMinPointDistance && hy < ShapeSink2D::kMinPointDistance) {
    return OverlapPointAll(center, layers);
  }
  b2PolygonShape box;
  box.SetAsBox(std::max(hx, ShapeSink2D::kMinPointDistance), std::max(hy, ShapeSink2D::kMinPointDistance), ToB2(center),
               angle * math::Deg2Rad);
  return Overlap(box, layers);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask layers) {
  auto all = OverlapBoxAll(center, size, angle, layers);
  return all.empty() ? nullptr : all.front();
}

// Returns at most one hit per collider, the nearest, sorted by distance. An infinite distance is
// allowed; a NaN or negative one, or a direction of no length, gives an empty list.
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
  std::vector<RaycastHit2D> out;
  const float length = direction.Length();
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(length) || !(length > 0) ||
      std::isnan(distance) || distance < 0) {
    return out;
  }
  SyncTransforms();
  const Vec2 dir = direction / length;
  std::map<std::int64_t, RaycastHit2D> best;
  // Keeps the nearest hit per collider, since a ray can cross several of its fixtures. At equal
  // distance the first one stays.
  auto keep = [&](Collider2D* c, const RaycastHit2D& hit) {
    auto [it, added] = best.try_emplace(c->InstanceId(), hit);
    if (!added && hit.distance < it->second.distance) it->second = hit;
  };
  // Box2D's ray does not hit a solid shape it starts inside, so those are found by a point test
  // and entered at distance 0, with a normal facing back along the ray.
  if (settings_.queriesStartInColliders) {
    FixtureQuery query;
    b2AABB box;
    box.lowerBound = ToB2(origin - Vec2{1e-4f, 1e-4f});
    box.upperBound = ToB2(origin + Vec2{1e-4f, 1e-4f});
    world_->QueryAABB(&query, box);
    for (b2Fixture* f : query.found) {
      Collider2D* c = ColliderOf(f);
      if (Accepts(c, f, layers) && f->TestPoint(ToB2(origin))) keep(c, {c, origin, -dir, 0, 0});
    }
  }
  // An endless ray is cut where the world ends, which keeps the hit fractions precise.
  float reach = 0;
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsEnabled()) continue; // no boxes while out of the simulation
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      const float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
      const float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
      // The farthest box corner from the origin bounds what a ray can hit. For a lone box from (3,
      // -1) to (5, 1) seen from (0, 0) it is about 5.1, so an endless ray is cast 6.1 units.
      reach = std::max(reach, std::hypot(dx, dy));
    }
  }
  const float cast = std::min(distance, reach + 1.0f);
  // Box2D needs a ray of some length.
  if (cast > 1e-6f && reach > 0) {
    RayQuery ray;
    world_->RayCast(&ray, ToB2(origin), ToB2(origin + dir * cast));
    for (const RayQuery::Hit& hit : ray.hits) {
      Collider2D* c = ColliderOf(hit.fixture);
      if (!Accepts(c, hit.fixture, layers)) continue;
      // Box2D's fraction refers to the shortened ray, so it is turned into a distance first. With
      // a cast of 6, a fraction of 0.5 is 3 units, reported as 0.25 of a distance of 12. An
      // endless ray reports 0.
      const float at = hit.fraction * cast;
      if (at > distance) continue;
      keep(c, {c, hit.point, hit.normal, at, std::isfinite(distance) && distance > 0 ? at / distance : 0});
    }
  }
  for (auto& [id, hit] : best)
    out.push_back(hit);
  // At equal distance the larger instance id comes first, the same tie rule as in SortTopFirst.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->InstanceId() > y.collider->InstanceId();
  });
  return out;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layers) {
  auto all = RaycastAll(origin, direction, distance, layers);
  return all.empty() ? RaycastHit2D{} : all.front();
}

// Casts from start to end, so the hit's fraction runs from 0 at start to 1 at end.
RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, LayerMask layers) {
  const Vec2 d = end - start;
  if (d.SqrLength() <= 0) {
    // A line of no length: whatever holds its point.
    if (!settings_.queriesStartInColliders) return {};
    Collider2D* c = OverlapPoint(start, layers);
    return c ? RaycastHit2D{c, start, {}, 0, 0} : RaycastHit2D{};
  }
  return Raycast(start, d, d.Length(), layers);
}

} // namespace engine
