/*
 * Ties a character's state machine to its engines and keeps the two in step. The slots start on
 * null engines, Awake swaps in the components found on the object, and InitializeActor hands them
 * the team before the first state runs. Update and LateUpdate stay idle until both the actor and
 * its state machine are initialized. Reset and SetActive work on the same movement and input locks
 * and the same collider, so a change to one usually concerns the other.
 */
#include "actors/core/Actor.h"

#include <string>
#include <vector>

#include "actors/core/ActorComponents.h"
#include "actors/core/TeamModel.h"
#include "actors/null/NullEngines.h"
#include "actors/stats/StatGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/templates/ComponentFields.h"

namespace actors {

// Every slot begins on its shared null engine, so the engine getters have something to return
// before Awake has run.
Actor::Actor()
    : graphicEngine_(NullGraphicEngine::Shared()), animationEngine_(NullAnimationEngine::Shared()),
      movementEngine_(NullMovementEngine::Shared()), inputHandler_(NullInputHandler::Shared()),
      health_(NullHealth::Shared()), statusEngine_(NullStatusEngine::Shared()),
      targetFinder_(NullTargetFinder::Shared()), damageCalculator_(NullDamageCalculator::Shared()) {}

// Defaulted here because StatGroup is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
Actor::~Actor() = default;

IStatGroup& Actor::Stats() const {
  if (stat_) return *stat_;
  return NullStatGroup::Shared();
}

engine::Vec3 Actor::CenterPosition() const {
  const engine::Transform* base = graphicTrans_ ? graphicTrans_.Get() : GetTransform();
  engine::Vec3 p = base->Position();
  p.y += height_ * 0.5f;
  return p;
}

// Measured from the actor's own transform, not the graphic one. With height 2, the actor at y 0
// and its graphic at y 0.5, the top is at y 2 while the center is at y 1.5.
engine::Vec3 Actor::TopPosition() const {
  engine::Vec3 p = GetTransform()->Position();
  p.y += height_;
  return p;
}

engine::Vec3 Actor::FrontPosition() const {
  engine::Vec3 p = GetTransform()->Position();
  p.x += MovementEngine().DirectionSign() * width_ * 0.5f;
  return p;
}

// The front offset with its sign turned: at x 5 with width 2 and direction sign -1, the front is
// at x 4 and the rear at x 6.
engine::Vec3 Actor::RearPosition() const {
  engine::Vec3 p = GetTransform()->Position();
  p.x += MovementEngine().DirectionSign() * width_ * -0.5f;
  return p;
}

void Actor::Awake() {
  // Looked up now, so that a wrong template is told about at once.
  (void)rigidBody_.Get();
  (void)collider_.Get();
  stat_ = std::make_unique<StatGroup>();
  trans_ = GetTransform();
  // A transform named by the template wins over the search; among several children called
  // "Graphic" the first is taken.
  if (!graphicTrans_) {
    // A direct child only.
    for (std::size_t i = 0; i < trans_->ChildCount(); ++i) {
      engine::Transform* child = trans_->GetChild(i);
      if (child->Owner()->Name() == "Graphic") {
        graphicTrans_ = child;
        break;
      }
    }
  }
  engine::GameObject* center = Owner()->GetScene()->CreateGameObject("Center", trans_.Get());
  // Must follow the graphic lookup, because CenterPosition starts from that transform. The child
  // is placed once; a later SetHeight does not move it.
  center->GetTransform()->SetPosition(CenterPosition());
  centerTrans_ = center->GetTransform();
  FindEngines();
}

// Overwrites every slot, the input handler's included, so a derived actor has to call
// SetInputHandler after this has run.
void Actor::FindEngines() {
  engine::GameObject& object = *Owner();
  graphicEngine_.Set(object.GetComponent<IGraphicEngine>());
  animationEngine_.Set(object.GetComponent<IAnimationEngine>());
  movementEngine_.Set(object.GetComponent<IMovementEngine>());
  statusEngine_.Set(object.GetComponent<IStatusEngine>());
  targetFinder_.Set(object.GetComponent<ITargetFinder>());
  damageCalculator_.Set(object.GetComponent<IDamageCalculator>());
  health_.Set(object.GetComponent<IHealth>());
  inputHandler_.Set(object.GetComponent<IInputHandler>());
}

void Actor::InitializeActor(std::shared_ptr<actors::TeamModel> teamModel) {
  if (!teamModel) {
    engine::Log::Error("Actor " + Owner()->Name() +
                       " needs a team model to initialize; give it TeamModel::NullModel()");
    return;
  }
  // The parameter is empty after the move, so everything below reads the member.
  teamModel_ = std::move(teamModel);
  initialize_ = true;
  // Team id and masks are set before the engines start, since several of them receive this actor
  // and may ask for them.
  teamId_ = teamModel_->TeamId();
  enemyLayerMask_ = teamModel_->EnemyLayerMask();
  allyLayerMask_ = teamModel_->AllyLayerMask();

  GraphicEngine().Initialize();
  InputHandler().Initialize(*this);
  Health().Initialize();
  MovementEngine().Initialize(*this);
  AnimationEngine().Initialize();
  StatusEngine().Initialize(*this);
  TargetFinder().Initialize(*this, teamModel_->Enemies(), teamModel_->Allies());
  DamageCalculator().Initialize(*this);

  // Last, so that the starting state finds every engine initialized.
  InitializeStateMachine();
}

void Actor::Update() {
  if (!initialize_ || !IsInitialized()) return;
  // States run before the ticks, so what they ask of an engine is there for its tick in the same
  // frame.
  framework::MachineBehaviour::Update();
  const float deltaTime = engine::Time::DeltaTime();
  InputHandler().Tick();
  TargetFinder().Tick();
  MovementEngine().Tick();
  AnimationEngine().Tick();
  StatusEngine().Tick(deltaTime);
}

void Actor::LateUpdate() {
  if (!initialize_ || !IsInitialized()) return;
  // Statuses that were stopped during Update are collected here, after the states and the other
  // engines have finished with them.
  StatusEngine().LateTick(engine::Time::DeltaTime());
}

void Actor::Reset() {
  // The base goes first, so the lines below have the last word on any flag or lock the states
  // touch while resetting. Health and stats are not restored by those lines.
  framework::MachineBehaviour::Reset();
  SetEnableAi(true);
  Die = false;
  IsHurt = false;
  AnimationEngine().SetLock(false);
  SetActiveCollider(true);
  InputHandler().SetLock(false);
  StatusEngine().SetIsLocked(false);
  MovementEngine().SetLockMovement(false);
  TargetFinder().Reset();
  GraphicEngine().ClearFlashColor();
}

// The two branches run in opposite order. Activating lifts the locks and then enters the default
// state, which so starts on a free actor; deactivating leaves the current state first and locks
// afterwards.
void Actor::SetActive(bool active) {
  if (active) {
    MovementEngine().SetLockMovement(false);
    // A handler that is switched off keeps whatever lock it has, in both branches.
    if (InputHandler().Active()) InputHandler().SetLock(false);
    SetActiveCollider(true);
    BackToDefaultState();
  } else {
    ChangeToEmptyState();
    MovementEngine().SetIsMoving(false);
    MovementEngine().SetLockMovement(true);
    SetActiveCollider(false);
    if (InputHandler().Active()) InputHandler().SetLock(true);
  }
}

void Actor::SetActiveCollider(bool enable) {
  if (engine::Collider2D* collider = collider_.Get()) collider->SetEnabled(enable);
}

void Actor::SetColliderTrigger(bool trigger) {
  if (engine::Collider2D* collider = collider_.Get()) collider->SetIsTrigger(trigger);
}

// Each value is assigned only when its read succeeds, so a field the template leaves out keeps the
// actor's present value.
void Actor::ReadFields(Actor& actor, engine::ComponentFields& f) {
  int number = 0;
  if (f.Read("teamId", number)) actor.teamId_ = number;
  if (f.Read("enemyLayerMask", number)) actor.enemyLayerMask_ = number;
  if (f.Read("allyLayerMask", number)) actor.allyLayerMask_ = number;
  float size = 0;
  if (f.Read("width", size)) actor.width_ = size;
  if (f.Read("height", size)) actor.height_ = size;
  engine::Ref<engine::Transform> transform;
  if (f.Read("graphicTrans", transform)) actor.graphicTrans_ = transform;
  (void)actor.rigidBody_.Read(f, "rigidBody");
  (void)actor.collider_.Read(f, "collider");
  if (const nlohmann::json* tags = f.Raw("tags")) {
    if (!tags->is_array()) {
      f.Warn("field 'tags' should be a list of text");
    } else {
      // Bad entries are dropped one by one: a list of "boss", 3 and "elite" adds two tags and
      // warns once.
      for (const auto& tag : *tags) {
        if (tag.is_string()) {
          actor.tagger_.AddTag(tag.get<std::string>());
        } else {
          f.Warn("field 'tags' holds something that is not text; it is skipped");
        }
      }
    }
  }
  std::string state;
  if (f.Read("startingState", state)) {
    // The state must have been registered before the template's fields are read; an unknown name
    // only warns and leaves the starting state as it was.
    if (auto type = FindActorStateType(state)) {
      actor.SetStartingStateType(*type);
    } else {
      f.Warn("\"startingState\" names no registered state: \"" + state + "\"");
    }
  }
}

} // namespace actors
