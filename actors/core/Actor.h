#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "actors/core/ActorEngines.h"
#include "actors/core/EngineSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/templates/AuthoredComponent.h"
#include "framework/state/MachineBehaviour.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

class StatGroup;
class TeamModel;

// A character: a state machine on a scene object with up to eight engines on the same
// object and a stat group. When it wakes it makes its stats and a "Center" child and finds
// its engines (the first component of each kind, in a fixed order); InitializeActor gives
// it a team, initializes the engines in a fixed order and starts the state machine. From
// then on, while its object is active, each frame runs the states and ticks the engines,
// and the late step ticks the status engine. A kind the object lacks is answered by its
// shared null engine, so callers never test for absence.
class Actor : public framework::MachineBehaviour, public ITaggable {
public:
  Actor();
  ~Actor() override;

  // Template values; InitializeActor overwrites the team fields from the team model.
  int TeamId() const { return teamId_; }
  void SetTeamId(int id) { teamId_ = id; }
  std::int32_t EnemyLayerMask() const { return enemyLayerMask_; }
  void SetEnemyLayerMask(std::int32_t mask) { enemyLayerMask_ = mask; }
  std::int32_t AllyLayerMask() const { return allyLayerMask_; }
  void SetAllyLayerMask(std::int32_t mask) { allyLayerMask_ = mask; }
  float Width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  float Height() const { return height_; }
  void SetHeight(float height) { height_ = height; }
  int Id() const { return id_; }
  engine::Rigidbody2D* Rigidbody() { return rigidBody_.Get(); }
  void SetRigidbody(engine::Rigidbody2D* body) { rigidBody_.Set(body); }
  engine::Collider2D* Collider() { return collider_.Get(); }
  void SetCollider(engine::Collider2D* collider) { collider_.Set(collider); }

  ITagger& Tagger() override { return tagger_; }
  // The stat group, or the shared null group before the actor wakes.
  IStatGroup& Stats() const;

  IGraphicEngine& GraphicEngine() const { return graphicEngine_.Get(); }
  IAnimationEngine& AnimationEngine() const { return animationEngine_.Get(); }
  IMovementEngine& MovementEngine() const { return movementEngine_.Get(); }
  IInputHandler& InputHandler() const { return inputHandler_.Get(); }
  IHealth& Health() const { return health_.Get(); }
  IStatusEngine& StatusEngine() const { return statusEngine_.Get(); }
  ITargetFinder& TargetFinder() const { return targetFinder_.Get(); }
  IDamageCalculator& DamageCalculator() const { return damageCalculator_.Get(); }

  // Null until InitializeActor.
  const std::shared_ptr<actors::TeamModel>& TeamModel() const { return teamModel_; }
  // Set by InitializeActor; the engines tick only once it and the state machine are.
  bool IsActorInitialized() const { return initialize_; }

  engine::Transform* CachedTransform() const { return trans_.Get(); }
  // The transform that carries the picture: the template's, else the child "Graphic";
  // null when there is neither.
  engine::Transform* GraphicTransform() const { return graphicTrans_.Get(); }
  void SetGraphicTransform(engine::Transform* transform) { graphicTrans_ = transform; }
  engine::Transform* CenterTransform() const { return centerTrans_.Get(); }

  // The graphic transform's position raised by half the height (the actor's own position
  // when there is no graphic transform).
  engine::Vec3 CenterPosition() const;
  engine::Vec3 TopPosition() const;
  // Half a width along x, on the side the movement engine faces (its direction sign).
  engine::Vec3 FrontPosition() const;
  engine::Vec3 RearPosition() const;

  virtual bool EnableAi() const { return enableAi_; }
  virtual void SetEnableAi(bool enable) { enableAi_ = enable; }
  bool Die = false;
  bool IsHurt = false;
  bool Win = false;

  // Needs a team: a null one is refused (logged) and nothing is initialized. Actors of no
  // team take TeamModel::NullModel().
  virtual void InitializeActor(std::shared_ptr<actors::TeamModel> teamModel);
  // The state machine's reset, then every flag and lock back to playing: AI on, not dead
  // or hurt (Win is kept), engines unlocked, collider on, target and flash cleared.
  void Reset() override;
  void SetActive(bool active);
  void SetActiveCollider(bool enable);
  void SetColliderTrigger(bool trigger);
  void SwapTeam() {}
  void ChangeTeam(int /*teamId*/) {}

  // The state machine's step, then the input, target, movement, animation and status
  // engines' ticks; nothing before both are initialized.
  void Update() override;

  // Fields of the "Actor" template entry, for derived actors' entries as well:
  // "teamId", "enemyLayerMask", "allyLayerMask", "width", "height", "graphicTrans" (object
  // path), "rigidBody" and "collider" (object paths of the objects that carry them), "tags"
  // (list of text),
  // "startingState" (a registered state name, see RegisterActorStateType).
  static void ReadFields(Actor& actor, engine::ComponentFields& fields);

protected:
  // The waking step: stats, transform, graphic transform, "Center", engines.
  void Awake() override;
  void LateUpdate() override;
  // Derived actors may answer input through a handler of their own.
  void SetInputHandler(IInputHandler* handler) { inputHandler_.Set(handler); }

private:
  void FindEngines();

  int teamId_ = 0;
  std::int32_t enemyLayerMask_ = 0;
  std::int32_t allyLayerMask_ = 0;
  float width_ = 0;
  float height_ = 0;
  int id_ = -1;
  engine::Ref<engine::Transform> graphicTrans_;
  engine::AuthoredComponent<engine::Rigidbody2D> rigidBody_;
  engine::AuthoredComponent<engine::Collider2D> collider_;
  actors::Tagger tagger_;
  std::unique_ptr<StatGroup> stat_;
  EngineSlot<IGraphicEngine> graphicEngine_;
  EngineSlot<IAnimationEngine> animationEngine_;
  EngineSlot<IMovementEngine> movementEngine_;
  EngineSlot<IInputHandler> inputHandler_;
  EngineSlot<IHealth> health_;
  EngineSlot<IStatusEngine> statusEngine_;
  EngineSlot<ITargetFinder> targetFinder_;
  EngineSlot<IDamageCalculator> damageCalculator_;
  engine::Ref<engine::Transform> trans_;
  engine::Ref<engine::Transform> centerTrans_;
  bool initialize_ = false;
  std::shared_ptr<actors::TeamModel> teamModel_;
  bool enableAi_ = false;
};

} // namespace actors
