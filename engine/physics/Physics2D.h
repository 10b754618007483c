#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;

namespace engine {

class Engine;
class GameObject;

struct PhysicsSettings2D {
  Vec2 gravity{0, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;
  // Queries report trigger colliders too.
  bool queriesHitTriggers = true;
  // A ray that starts inside a collider hits it at distance 0.
  bool queriesStartInColliders = true;
  // The engine's 3D gravity setting; some game code reads it to scale 2D bodies.
  Vec3 gravity3D{0, -9.81f, 0};
};

// The 2D physics of every loaded scene: one Box2D world, stepped in the engine's FixedUpdate
// phase at the fixed step. Each step:
//   1. BeforeStep is raised (per-step game logic);
//   2. bodies and colliders are brought in line with their transforms: a transform moved by
//      code teleports its body, a collider whose size, offset or place on its body changed is
//      rebuilt, and colliders move to the rigid body now nearest above them;
//   3. the world advances; the transforms of moving bodies follow them;
//   4. contacts are compared with the previous step and the callbacks are delivered.
// Colliders without a rigid body above them are static. Contacts between two static or two
// kinematic bodies are not reported; triggers report against everything but other statics.
// Queries first bring the world in line with the transforms, so they see this frame's moves.
// Components register with the current instance when they are enabled, and those already
// enabled when an instance is made are taken over by it. The most recently constructed live
// instance is the current one.
class Physics2D {
public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit Physics2D(Engine& engine, PhysicsSettings2D settings = {});
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  static Physics2D* Current();

  const PhysicsSettings2D& Settings() const { return settings_; }
  Vec2 Gravity() const { return settings_.gravity; }
  void SetGravity(Vec2 gravity);
  Vec3 Gravity3D() const { return settings_.gravity3D; }
  void SetGravity3D(Vec3 gravity) { settings_.gravity3D = gravity; }
  bool QueriesHitTriggers() const { return settings_.queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { settings_.queriesHitTriggers = hit; }
  bool QueriesStartInColliders() const { return settings_.queriesStartInColliders; }
  void SetQueriesStartInColliders(bool hit) { settings_.queriesStartInColliders = hit; }

  // Colliders on these two layers neither collide nor trigger each other.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // One step of `dt` seconds; the engine calls it in every fixed step.
  void Step(float dt);
  // Step 2 above on its own.
  void SyncTransforms();

  // Point and shape queries. Results run from the top: lowest world z first, and among equal
  // depths the most recently made collider first.
  Collider2D* OverlapPoint(Vec2 point, LayerMask layers = kAllLayers);
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask layers = kAllLayers);
  Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask layers = kAllLayers);
  std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask layers = kAllLayers);
  // `angle` in degrees, counter-clockwise.
  Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask layers = kAllLayers);
  std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle, LayerMask layers = kAllLayers);
  // Rays: the nearest hit, or every collider hit (its nearest point), nearest first.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity, LayerMask layers = kAllLayers);
  std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                       LayerMask layers = kAllLayers);
  RaycastHit2D Linecast(Vec2 start, Vec2 end, LayerMask layers = kAllLayers);

  // Raised at the start of every step with its length, before the transforms are read.
  Event<float> BeforeStep;

  std::size_t ColliderCount() const { return colliders_.size(); }
  std::size_t RigidbodyCount() const { return bodies_.size(); }
  // Bodies in the Box2D world (rigid bodies plus one per static collider).
  int WorldBodyCount() const;
  // Box2D's own time for its last world step, as it measures it.
  double LastWorldStepMilliseconds() const;

private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class Filter;
  struct Pose {
    Vec3 position;
    float angle = 0; // radians
    bool finite = true;
  };
  struct PairKey {
    std::int64_t a = 0;
    std::int64_t b = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
  };
  struct Side {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Ref<GameObject> object;     // the collider's object
    Ref<GameObject> bodyObject; // the rigid body's object, when there is one
    std::string name;
    Vec2 velocity;
  };
  // Kept from step to step while the pair touches, and shared with the events queued
  // for it: a pair still held by an event is never changed, a fresh one is made instead.
  struct Pair {
    Side a, b;
    std::vector<ContactPoint2D> points; // normals from a towards b
  };
  enum class Phase { Enter, Stay, Exit };
  struct PendingEvent {
    Phase phase = Phase::Enter;
    bool trigger = false;
    bool toB = false; // received by side b of the pair, else by side a
    std::shared_ptr<const Pair> pair;
  };

  static Pose ReadPose(const Collider2D& c);
  static Pose ReadPose(const Rigidbody2D& rb);

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void AdoptEnabledComponents(Engine& engine);

  Rigidbody2D* FindBody(const Collider2D& collider) const;
  // FindBody, kept on the collider between changes.
  Rigidbody2D* BodyAbove(Collider2D& collider) const;
  void SyncBody(Rigidbody2D& body);
  void SyncCollider(Collider2D& collider);
  void Rebuild(Collider2D& collider, b2Body* body);
  void DestroyFixtures(Collider2D& collider);
  void DestroyShapes(Collider2D& collider);
  void ApplyMass(Rigidbody2D& body);
  // Shapes of every collider on the body take up the body's material anew.
  void MaterialChanged(Rigidbody2D& body);

  void PreStep(float dt);
  void PostStep();
  void UpdatePairs();
  void FillSide(Side& side, Collider2D& collider) const;
  void Queue(const std::shared_ptr<Pair>& pair, Phase phase, bool trigger);
  void QueueExits(std::int64_t colliderId);
  void Dispatch();
  void Deliver(const PendingEvent& event);
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;

  bool Ignores(int layerA, int layerB) const;
  bool Accepts(const Collider2D* collider, const b2Fixture* fixture, LayerMask layers) const;
  void SortTopFirst(std::vector<Collider2D*>& colliders) const;
  std::vector<Collider2D*> Overlap(const b2Shape& shape, LayerMask layers);
  void RefilterAll();

  // Moves on whenever any instance takes in or lets go of a rigid body.
  static inline std::uint64_t bodiesStamp_ = 1;

  Engine* engine_;
  std::uint64_t systemId_ = 0;
  PhysicsSettings2D settings_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<b2World> world_;
  // Registration order, so each step walks them the same way.
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  LayerMask ignore_[kLayerCount] = {};
  struct PairEntry {
    PairKey key;
    std::shared_ptr<Pair> pair;
  };
  // The pairs touching after the last step, sorted by key.
  std::vector<PairEntry> pairs_;
  // Scratch of UpdatePairs, kept for its memory: one entry per contact or overlap.
  struct Candidate {
    PairKey key;
    Collider2D* first;
    Collider2D* second;
    std::size_t pointsBegin;
    std::size_t pointsEnd;
  };
  std::vector<Candidate> candidates_;
  std::vector<ContactPoint2D> candidatePoints_;
  std::vector<PairEntry> found_;
  std::vector<PendingEvent> pending_;
  // Scratch of Deliver, kept for its memory (Dispatch never runs inside itself).
  struct CallbackTarget {
    Ref<Component> component;
    IPhysicsCallbacks2D* callbacks;
  };
  std::vector<CallbackTarget> targets_;
  Contact2D contact_;
  bool simulating_ = false;
  bool dispatching_ = false;
  Physics2D* previous_ = nullptr;
};

} // namespace engine
