#pragma once

#include <string_view>

#include "actors/core/Actor.h"
#include "actors/core/ActorEngines.h"
#include "actors/stats/Stat.h"
#include "actors/tags/Tagger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// Where a status sits on its target when it starts.
class BaseStatusPlacement : public engine::Component {
public:
  virtual void Place(engine::Transform& transform, Actor& target) = 0;
};

// A timed or permanent effect on an actor, a component on its own object that the status
// engine spawns from a template and hangs under the actor. Status classes are told apart
// by their short name (ClassName): a class counts as itself only, never as its base.
class BaseStatus : public engine::Component, public ITaggable {
public:
  BaseStatus();

  virtual std::string_view ClassName() const = 0;

  ITagger& Tagger() override { return tagger_; }
  const actors::Tagger& Tags() const { return tagger_; }
  bool Permanent() const { return permanent_; }
  void SetPermanent(bool value) { permanent_ = value; }
  bool Expirable() const { return expirable_; }
  // Not expirable also sets the timer to 0.
  void SetExpirable(bool value);
  float Duration() const { return duration_.Value(); }
  void SetDuration(float value) { duration_.SetBaseValue(value); }
  bool Overridden() const { return overridden_; }
  void SetOverridden(bool value) { overridden_ = value; }
  int MaxLocalStack() const { return maxLocalStack_; }
  void SetMaxLocalStack(int value) { maxLocalStack_ = value; }
  bool Stackable() const { return maxLocalStack_ > 0; }
  int MaxGlobalStack() const { return maxGlobalStack_; }
  void SetMaxGlobalStack(int value) { maxGlobalStack_ = value; }
  BaseStatusPlacement* Placement() const { return placement_.Get(); }
  void SetPlacement(BaseStatusPlacement* placement) { placement_ = placement; }

  bool IsExpired() const { return isExpired_; }
  bool IsRunning() const { return isRunning_; }
  Actor* Source() const { return source_.Get(); }
  void SetSource(Actor* source) { source_ = source; }
  Actor* Target() const { return target_.Get(); }
  void SetTarget(Actor* target) { target_ = target; }
  engine::Transform* CachedTransform() const { return trans_.Get(); }
  float DurationTimer() const { return durationTimer_; }
  // 0 for a duration of 0 or less.
  float RemainingTimePercentage() const;

  virtual bool ValidateAddingCondition(Actor* /*owner*/, Actor* /*target*/) { return true; }
  virtual void SetActiveRenderer(bool /*active*/) {}
  // Running, not expired, the duration recalculated and the timer full, then placed on
  // the target.
  virtual void StartStatus();
  virtual void OnOverride() {}
  // Clamped to [0, duration].
  virtual void AddDurationTimer(float amount);
  // Each frame while running.
  virtual void Execute() {}
  // May run twice for one status (a clear, then the collection): it must tolerate that.
  virtual void End() {}

  // Expired, not running, every duration modifier removed.
  void Cancel();
  // Cancel, then End.
  void Stop();
  void ResetDuration() { durationTimer_ = duration_.Value(); }
  void AddDurationModifier(const ModifierPtr& mod) { duration_.AddModifier(mod); }
  void RemoveDurationModifier(const ModifierPtr& mod) { (void)duration_.RemoveModifier(mod); } // absent is fine
  void Tick(float deltaTime);

  // "tags", "permanent", "expirable", "duration", "overridden", "maxLocalStack",
  // "maxGlobalStack". The placement is the first one on the status's own object, taken
  // when it wakes.
  static void ReadFields(BaseStatus& status, engine::ComponentFields& fields);

protected:
  void Awake() override;
  // The frame time of the tick that runs Execute.
  float FrameTime() const { return frameTime_; }

private:
  actors::Tagger tagger_;
  bool permanent_ = false;
  bool expirable_ = true;
  actors::Stat duration_;
  bool overridden_ = false;
  int maxLocalStack_ = 0;
  int maxGlobalStack_ = 10;
  engine::Ref<BaseStatusPlacement> placement_;
  bool isExpired_ = false;
  bool isRunning_ = false;
  engine::Ref<Actor> source_;
  engine::Ref<Actor> target_;
  engine::Ref<engine::Transform> trans_;
  float durationTimer_ = 0;
  float frameTime_ = 0;
};

// Points a status class gives a threshold when a status of it is added or refreshed.
struct StatusPoint {
  std::string StatusType;
  float Point = 0;
};

// Collects status points; on reaching its threshold it turns active, and a concrete
// threshold ends the active phase itself.
class BaseStatusThreshold : public engine::Component {
public:
  float Threshold() const { return threshold_; }
  void SetThreshold(float value) { threshold_ = value; }
  const std::vector<StatusPoint>& StatusPoints() const { return statusPoints_; }
  void SetStatusPoints(std::vector<StatusPoint> points) { statusPoints_ = std::move(points); }
  float Point() const { return point_; }
  bool Active = false;
  Actor* ThresholdActor() const { return actor_.Get(); }

  virtual void OnActive(float /*deltaTime*/) {}
  virtual void ReachThreshold() {}
  void Initialize(Actor& actor) { actor_ = &actor; }
  // Ignored while active.
  void AddPoint(float point);
  void Tick(float deltaTime);
  // The first entry for exactly that class.
  bool HasStatusType(std::string_view statusClass, StatusPoint& out) const;

  // "threshold", "statusPoints": [{"statusType": "StatStatus", "point": 1}].
  static void ReadFields(BaseStatusThreshold& threshold, engine::ComponentFields& fields);

private:
  float threshold_ = 0;
  std::vector<StatusPoint> statusPoints_;
  float point_ = 0;
  engine::Ref<Actor> actor_;
};

// The actor on this object or the nearest parent that has one.
Actor* FindActorUpwards(engine::GameObject* object);

} // namespace actors
