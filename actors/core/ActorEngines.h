#pragma once

// The engine slots of an Actor, all in one header so that no two headers of the actor
// framework need each other. Every engine of a kind is either a component on the actor's
// own object or the kind's shared null engine (actors/null/NullEngines.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "actors/stats/Stat.h"
#include "actors/stats/StatModifier.h"
#include "actors/tags/Tagger.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/utils/MathUtils.h"

namespace engine::skeleton {
class Animation;
class Bone;
class Skin;
class SkeletonAnimation;
class TrackEntry;
struct EventData;
struct SkeletonEvent;
} // namespace engine::skeleton

namespace actors {

// The stat and tag types keep their older namespaces for now.
using Stat = actors::Stat;
using StatModifier = actors::StatModifier;
using ITagger = actors::ITagger;
using Tagger = actors::Tagger;
using ModifierPtr = std::shared_ptr<StatModifier>;
using ModifierSource = StatModifier::SourceId;

class Actor;
class BaseStatus;
class DamageSource;
class StatusTemplate;
struct HitResult;

// Actors held across frames: a destroyed actor reads as null.
using ActorList = std::vector<engine::Ref<Actor>>;

enum class ControlCode : std::int32_t { Move = 0, StopMove = 1 };
enum class DamageType : std::int32_t { Physical = 0, Magic = 1, Raw = 2 };
enum class MethodType : std::int32_t { None = 0, Melee = 1, Range = 2, Aoe = 3, Overtime = 4, Reflect = 5 };

class ITaggable {
public:
  virtual ~ITaggable() = default;
  virtual ITagger& Tagger() = 0;
};

// The actor's picture: alpha, tint, black tint and flash.
class IGraphicEngine {
public:
  virtual ~IGraphicEngine() = default;
  virtual float GraphicAlpha() const = 0;
  virtual void Initialize() = 0;
  virtual void SetActiveRenderer(bool active) = 0;
  virtual void SetActiveTintBlack(bool active) = 0;
  virtual void SetTintColorAlpha(float a) = 0;
  virtual void SetTintColor(engine::Color color) = 0;
  virtual void SetGraphicAlpha(float a) = 0;
  virtual void SetFlashAmount(float amount) = 0;
  virtual void FlashColor(float flickerDuration, int flickerAmount) = 0;
  virtual void ClearFlashColor() = 0;
};

// Named animations on the actor's skeleton. The skeletal runtime's own types come back as
// pointers that are null where the runtime has none.
class IAnimationEngine {
public:
  using TrackEventHandler = std::function<void(engine::skeleton::TrackEntry&, const engine::skeleton::SkeletonEvent&)>;
  using BoneUpdateHandler = std::function<void(engine::skeleton::SkeletonAnimation&)>;

  virtual ~IAnimationEngine() = default;
  virtual float ObjectRelativeScale() const = 0;
  virtual bool Lock() const = 0;
  virtual void SetLock(bool lock) = 0;
  virtual bool IsCurrentAnimationComplete() const = 0;
  virtual std::string CurrentAnimationName() const = 0;
  virtual float TimeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;
  virtual bool ClearStateOnDisable() const = 0;
  virtual void SetClearStateOnDisable(bool value) = 0;
  virtual void Initialize() = 0;
  virtual void InitializeDefaultSet() = 0;
  virtual void Tick() = 0;
  // A listener of the animation state's events; the subscription ends it (so does
  // UnsubcribeEvent). An empty subscription where there is no animation state.
  [[nodiscard]] virtual engine::Subscription SubscribeEvent(TrackEventHandler handler) = 0;
  virtual void UnsubcribeEvent(engine::Subscription& subscription) = 0;
  virtual void InterruptAnimation() = 0;
  virtual void ChangeAnimationSet(const std::string& key) = 0;
  virtual void ChangeToDefaultAnimationSet() = 0;
  virtual void ResetPose() = 0;
  virtual void SetFlipX(bool flip) = 0;
  virtual void SetFlipY(bool flip) = 0;
  virtual void SetActiveRagdoll(bool active) = 0;
  virtual float GetAnimationDuration(const std::string& name) const = 0;
  virtual float FrameToSeconds(int frameNumber) const = 0;
  virtual void SetSkin(const engine::skeleton::Skin* skin) = 0;
  virtual void ApplySkin() = 0;
  virtual bool TryFindSkin(const std::string& name, const engine::skeleton::Skin*& skin) const = 0;
  virtual const engine::skeleton::Animation* FindAnimation(const std::string& name) const = 0;
  virtual int FindSlotIndex(const std::string& name) const = 0;
  virtual const engine::skeleton::EventData* FindEvent(const std::string& name) const = 0;
  virtual engine::skeleton::Bone* FindBone(const std::string& name) const = 0;
  // A listener of the skeleton's local bone update (after the animation posed the bones,
  // before world transforms).
  [[nodiscard]] virtual engine::Subscription UpdateLocal(BoneUpdateHandler handler) = 0;
  virtual std::vector<std::string> GetAnimationNamesContainString(const std::string& text) const = 0;
  virtual bool HasAnimation(const std::string& name) const = 0;
  virtual bool IsPlaying(const std::string& name) const = 0;
  virtual void ChangeAnimation(const std::string& animName, bool loop, bool restart) = 0;
  virtual void ForceChangeAnimation(const std::string& animName, bool loop, bool restart) = 0;
  virtual bool EnsureSetAnimation(const std::string& animName, bool loop, bool restart) = 0;
  virtual bool ForceEnsureSetAnimation(const std::string& animName, bool loop, bool restart) = 0;
};

class IMovementEngine {
public:
  virtual ~IMovementEngine() = default;
  virtual float DirectionSign() const = 0;
  virtual engine::Vec3 FacingDirection() const = 0;
  virtual float Speed() const = 0;
  virtual void SetSpeed(float speed) = 0;
  virtual bool LockMovement() const = 0;
  virtual void SetLockMovement(bool lock) = 0;
  virtual const framework::Bound2D& MovementBound() const = 0;
  virtual bool UsingHorizontalBound() const = 0;
  virtual void SetUsingHorizontalBound(bool value) = 0;
  virtual bool UsingVerticalBound() const = 0;
  virtual void SetUsingVerticalBound(bool value) = 0;
  virtual bool IsMoving() const = 0;
  virtual void SetIsMoving(bool moving) = 0;
  virtual bool Static() const = 0;
  virtual void SetStatic(bool value) = 0;
  virtual bool ReachBoundLeft() const = 0;
  virtual bool ReachBoundRight() const = 0;
  virtual bool ReachBoundTop() const = 0;
  virtual bool ReachBoundBottom() const = 0;
  virtual bool ReachBound() const = 0;
  virtual engine::Vec3 CurrentDirection() const = 0;
  virtual engine::Vec3 CurrentPosition() const = 0;
  virtual void Initialize(Actor& actor) = 0;
  virtual void Teleport(engine::Vec3 position) = 0;
  virtual void SyncGraphicRotation(engine::Vec3 direction) = 0;
  virtual void FlipFacingDirection() = 0;
  virtual void LookAt(engine::Vec3 target) = 0;
  virtual engine::Vec3 Bound(engine::Vec3 position) = 0;
  virtual void Bound() = 0;
  virtual bool MoveTo(engine::Vec3 target) = 0;
  virtual bool MoveDirection(engine::Vec3 direction) = 0;
  virtual void Tick() = 0;
  virtual void CopyState(IMovementEngine& other) = 0;
  virtual bool MoveTo(engine::Vec3 target, float speed) = 0;
  virtual bool MoveDirection(engine::Vec3 direction, float speed) = 0;
};

class IInputHandler {
public:
  virtual ~IInputHandler() = default;
  virtual bool Active() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool Lock() const = 0;
  virtual void SetLock(bool lock) = 0;
  virtual bool IsUsingJoystick() const = 0;
  virtual void SetIsUsingJoystick(bool value) = 0;
  virtual engine::Vec2 JoystickDirection() const = 0;
  virtual void SetJoystickDirection(engine::Vec2 direction) = 0;
  virtual float JoystickDirectionScalar() const = 0;
  virtual void SetJoystickDirectionScalar(float scalar) = 0;
  virtual void Initialize(Actor& actor) = 0;
  virtual void Tick() = 0;
  // The subscription ends the action (so does UnsubscribeControl).
  [[nodiscard]] virtual engine::Subscription SubscribeControl(ControlCode code, std::function<void()> action) = 0;
  virtual void UnsubscribeControl(ControlCode code, engine::Subscription& subscription) = 0;
  virtual void InvokeControl(ControlCode code) = 0;
};

// Named stats. A name the group lacks is never an error: setters do nothing and return the
// group, readers give the default (0 for a last value of the null group).
class IStatGroup {
public:
  virtual ~IStatGroup() = default;
  virtual std::vector<std::string> StatNames() const = 0;
  virtual void AddStat(const std::string& statName, float baseValue, float min, float max) = 0;
  // 0 (nothing added) for a missing stat.
  virtual Stat::ListenerId AddListener(const std::string& statName, Stat::Listener listener) = 0;
  virtual void RemoveListener(const std::string& statName, Stat::ListenerId listener) = 0;
  virtual IStatGroup& SetBaseValue(const std::string& statName, float value, bool callUpdater = true) = 0;
  virtual IStatGroup& SetMinValue(const std::string& statName, float min) = 0;
  virtual IStatGroup& SetMaxValue(const std::string& statName, float max) = 0;
  virtual float GetBaseValue(const std::string& statName, float defaultValue = 0) const = 0;
  virtual float GetValue(const std::string& statName, float defaultValue = 0) const = 0;
  virtual float GetLastValue(const std::string& statName, float defaultValue = 0) const = 0;
  virtual float GetMinConstraint(const std::string& statName) const = 0;
  virtual float GetMaxConstraint(const std::string& statName) const = 0;
  virtual const std::vector<ModifierPtr>& GetModifiers(const std::string& statName) const = 0;
  virtual void AddModifier(const std::string& statName, const ModifierPtr& mod, ModifierSource source) = 0;
  virtual void RemoveModifier(const std::string& statName, const ModifierPtr& mod) = 0;
  virtual void RemoveModifiersFromSource(ModifierSource source) = 0;
  virtual void ClearAllModifiers() = 0;
  virtual int CountModifierFromSource(const std::string& statName, ModifierSource source) const = 0;
  virtual bool HasStat(const std::string& statName) const = 0;
  virtual bool HasModifier(const std::string& statName, const ModifierPtr& modifier) const = 0;
  virtual void Copy(const IStatGroup& statGroup, float percentage) = 0;
  virtual void Copy(const IStatGroup& statGroup, const std::vector<std::string>& ignoreKeys, float percentage) = 0;
  virtual void CalculateStats() = 0;
};

class IHealth {
public:
  using ValueListener = std::function<void(IHealth&)>;
  using DamageListener = std::function<void(float, DamageType)>;

  virtual ~IHealth() = default;
  [[nodiscard]] virtual engine::Subscription SubscribeValueChanged(ValueListener listener) = 0;
  virtual bool Initialized() const = 0;
  virtual void SetInitialized(bool value) = 0;
  virtual float CurrentHealth() const = 0;
  virtual void SetCurrentHealth(float value) = 0;
  virtual float MaxHealth() const = 0;
  virtual void SetMaxHealth(float value) = 0;
  virtual float MinHealth() const = 0;
  virtual void SetMinHealth(float value) = 0;
  virtual bool Invincible() const = 0;
  virtual void SetInvincible(bool value) = 0;
  virtual float HealthPercentage() const = 0;
  virtual void Initialize() = 0;
  virtual void Reset() = 0;
  virtual void Damage(float damage, DamageType type) = 0;
  virtual void Healing(float amount) = 0;
  [[nodiscard]] virtual engine::Subscription SubscribeRecieveDamageEvent(DamageListener listener) = 0;
};

// The status slot. Status classes go by their short class name; a source is the actor that
// applied a status, compared by identity. `forced` lets a clear take permanent statuses and
// an add skip immunity.
class IStatusEngine {
public:
  using StatusList = std::vector<engine::Ref<BaseStatus>>;

  virtual ~IStatusEngine() = default;
  virtual bool IsLocked() const = 0;
  virtual void SetIsLocked(bool locked) = 0;
  virtual bool UsingStatusThreshold() const = 0;
  virtual void SetUsingStatusThreshold(bool value) = 0;
  virtual const StatusList& Statuses() const = 0;
  virtual void Initialize(Actor& actor) = 0;
  virtual void Tick(float deltaTime) = 0;
  virtual void LateTick(float deltaTime) = 0;
  virtual void SetActiveRenderer(bool active) = 0;
  // Immunities are one list of names: SetImmune(true) twice needs two removals.
  virtual void SetImmune(std::string_view statusClass, bool immune) = 0;
  virtual bool IsImmune(std::string_view statusClass) const = 0;
  virtual void SetImmuneTag(const std::string& tag, bool immune) = 0;
  virtual bool IsImmuneTag(const std::string& tag) const = 0;
  // True only for a non-empty list whose every tag is immune.
  virtual bool IsImmuneTags(const std::vector<std::string>& tags) const = 0;
  virtual int CountStatus(std::string_view statusClass) const = 0;
  virtual int CountStatus(std::string_view statusClass, ModifierSource source) const = 0;
  virtual bool HasStatusWithTag(const std::string& tag) const = 0;
  virtual bool HasStatus(std::string_view statusClass) const = 0;
  virtual bool HasStatus(std::string_view statusClass, ModifierSource source) const = 0;
  virtual bool HasStatusFromSource(ModifierSource source) const = 0;
  // The first in list order, or null.
  virtual BaseStatus* GetStatus(std::string_view statusClass) const = 0;
  virtual BaseStatus* GetStatus(std::string_view statusClass, ModifierSource source) const = 0;
  // The clears stop what they match; the next LateTick collects it.
  virtual void ClearStatus(BaseStatus* status, bool forced) = 0;
  virtual void ClearAllStatus(bool forced) = 0;
  virtual void ClearStatuses(const std::string& tag, bool forced) = 0;
  virtual void ClearStatusesOfClass(std::string_view statusClass, bool forced) = 0;
  // Stops, unlists and despawns each match at once, with no "RemoveStatus".
  virtual void ClearStatusesOfClassAtOnce(std::string_view statusClass, bool forced) = 0;
  virtual void ClearStatusesOfClass(std::string_view statusClass, ModifierSource source, bool forced) = 0;
  virtual void ClearStatusesFromSource(ModifierSource source, bool forced) = 0;
  virtual void AddStatuses(Actor* source, const std::vector<StatusTemplate>& templates) = 0;
  // The new, started status; null when refused and after a refresh.
  virtual BaseStatus* AddStatus(Actor* source, const StatusTemplate& templ, bool forced) = 0;
  virtual bool TryAddStatus(Actor* source, const StatusTemplate& templ, BaseStatus*& status, bool forced) = 0;
  // The new status is handed out unstarted: it neither runs nor expires until started.
  virtual bool TryAddStatusDeferredStart(Actor* source, const StatusTemplate& templ, BaseStatus*& status,
                                         bool forced) = 0;
};

class ITargetFinder {
public:
  virtual ~ITargetFinder() = default;
  virtual bool HasEnemyInSight() const = 0;
  virtual bool HasAllyInSight() const = 0;
  virtual bool IsUpdatingTargetEnemy() const = 0;
  virtual void SetIsUpdatingTargetEnemy(bool value) = 0;
  virtual const ActorList& Enemies() const = 0;
  virtual const ActorList& Allies() const = 0;
  virtual Actor* CurrentTargetEnemy() const = 0;
  virtual void SetCurrentTargetEnemy(Actor* target) = 0;
  virtual int NumberOfEnemyInSight() const = 0;
  // The lists are the team model's own, which the actor keeps alive.
  virtual void Initialize(Actor& actor, ActorList& enemies, ActorList& allies) = 0;
  virtual void Tick() = 0;
  virtual void UpdateTarget() = 0;
  virtual void ForceUpdateTarget() = 0;
  virtual void Reset() = 0;
};

class IDamageCalculator {
public:
  virtual ~IDamageCalculator() = default;
  virtual void Initialize(Actor& actor) = 0;
  virtual void SetImmuneDamageType(DamageType type, bool immune) = 0;
  virtual void SetImmuneDamageMethod(MethodType method, bool immune) = 0;
  virtual HitResult CalculateDamage(Actor& defender, Actor& attacker, DamageSource& source, ITagger& tagger) = 0;
  virtual void AddAttackerTemporaryModifier(const std::string& statName, const ModifierPtr& mod) = 0;
  virtual void AddDefenderTemporaryModifier(const std::string& statName, const ModifierPtr& mod) = 0;
};

} // namespace actors
