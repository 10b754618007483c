/*
 * Declares the component that holds an actor's running statuses and answers questions about them.
 * New statuses come in through the AddStatus and TryAddStatus calls, which take a source actor and
 * a template, and leave through the Clear calls, which select by status, tag, class or source.
 * Tick and LateTick split a frame's work in two phases. Immunity, the lock and the threshold
 * switch are state that callers change at run time. The class sits behind IStatusEngine, so
 * statuses and thresholds reach it through their actor.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/core/ActorEngines.h"
#include "actors/status/BaseStatus.h"
#include "actors/status/StatusTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
// Declared but not included, since the header only names it by reference; a source file that reads
// from it needs the full type.
class ComponentFields;
} // namespace engine

namespace actors {

// The event bus keys of the status engine: "AddStatus" (source, target, status) for every
// new status, "RemoveStatus" (target, status) for every collected one.
struct StatusEventKey {
  static constexpr const char* AddStatus = "AddStatus";
  static constexpr const char* RemoveStatus = "RemoveStatus";
};

// The actor's statuses: decides whether one may be added (lock, global stack, immunity by
// class name or tag, override, local stack, refresh), ticks them each frame, collects the
// expired ones after the frame and feeds status points to the thresholds.
class StatusEngine : public engine::Component, public IStatusEngine {
public:
  float NegativeStatusDurationMul() const { return negativeStatusDurationMul_; }
  void SetNegativeStatusDurationMul(float value) { negativeStatusDurationMul_ = value; }
  bool IgnoreNegativeStatus() const { return immuneNegativeStatus_; }
  // The interface says "ignore" and the field says "immune", but both are one flag, so this call
  // replaces a value read from "immuneNegativeStatus".
  void SetIgnoreNegativeStatus(bool value) { immuneNegativeStatus_ = value; }

  bool IsLocked() const override { return isLocked_; }
  void SetIsLocked(bool locked) override { isLocked_ = locked; }
  bool UsingStatusThreshold() const override { return usingStatusThreshold_; }
  void SetUsingStatusThreshold(bool value) override { usingStatusThreshold_ = value; }
  // Returns the engine's own list, not a snapshot, so a caller that keeps the reference sees later
  // additions and removals.
  const StatusList& Statuses() const override { return statuses_; }

  // The thresholds are every BaseStatusThreshold on the engine's object.
  void Initialize(Actor& actor) override;
  void Tick(float deltaTime) override;
  void LateTick(float deltaTime) override;
  void SetActiveRenderer(bool active) override;

  void SetImmune(std::string_view statusClass, bool immune) override;
  bool IsImmune(std::string_view statusClass) const override;
  // Tags and class names go through the same call, so they share one set of names: making the tag
  // "Fire" immune also makes IsImmune("Fire") true.
  void SetImmuneTag(const std::string& tag, bool immune) override { SetImmune(tag, immune); }
  bool IsImmuneTag(const std::string& tag) const override { return IsImmune(tag); }
  bool IsImmuneTags(const std::vector<std::string>& tags) const override;

  int CountStatus(std::string_view statusClass) const override;
  int CountStatus(std::string_view statusClass, ModifierSource source) const override;
  bool HasStatusWithTag(const std::string& tag) const override;
  // Rests on GetStatus returning null for "none found"; changing that result would change both
  // HasStatus overloads.
  bool HasStatus(std::string_view statusClass) const override { return GetStatus(statusClass) != nullptr; }
  bool HasStatus(std::string_view statusClass, ModifierSource source) const override {
    return GetStatus(statusClass, source) != nullptr;
  }
  bool HasStatusFromSource(ModifierSource source) const override;
  BaseStatus* GetStatus(std::string_view statusClass) const override;
  BaseStatus* GetStatus(std::string_view statusClass, ModifierSource source) const override;

  void ClearStatus(BaseStatus* status, bool forced) override;
  void ClearAllStatus(bool forced) override;
  void ClearStatuses(const std::string& tag, bool forced) override;
  void ClearStatusesOfClass(std::string_view statusClass, bool forced) override;
  void ClearStatusesOfClassAtOnce(std::string_view statusClass, bool forced) override;
  void ClearStatusesOfClass(std::string_view statusClass, ModifierSource source, bool forced) override;
  void ClearStatusesFromSource(ModifierSource source, bool forced) override;

  void AddStatuses(Actor* source, const std::vector<StatusTemplate>& templates) override;
  BaseStatus* AddStatus(Actor* source, const StatusTemplate& templ, bool forced) override;
  bool TryAddStatus(Actor* source, const StatusTemplate& templ, BaseStatus*& status, bool forced) override;
  bool TryAddStatusDeferredStart(Actor* source, const StatusTemplate& templ, BaseStatus*& status, bool forced) override;

  // "negativeStatusDurationMul", "immuneNegativeStatus", "immuneStatuses" (class names),
  // "usingStatusThreshold".
  static void ReadFields(StatusEngine& engine, engine::ComponentFields& fields);

private:
  bool TryCreateStatus(Actor* source, const StatusTemplate& templ, BaseStatus*& added, bool forced);
  BaseStatus* CreateStatusInstance(Actor* source, const StatusTemplate& templ);
  // A threshold can act back on a status engine: ImmuneStatusTagThreshold calls SetImmuneTag when
  // it is reached, so immunity may change while points are handed out.
  void ApplyStatusThreshold(const BaseStatus& status);
  // Has no body here, so it can be used only where its definition is visible; an inline method in
  // this header could not rely on it.
  template <class Match> void StopMatching(bool forced, Match match);

  float negativeStatusDurationMul_ = 1;
  bool immuneNegativeStatus_ = false;
  // Holds its own strings because SetImmune receives a view, whose characters need not outlive the
  // call.
  std::vector<std::string> immuneStatuses_;
  std::vector<engine::Ref<BaseStatusThreshold>> statusThresholds_;
  engine::Ref<Actor> actor_;
  std::vector<std::string> immuneTags_;
  engine::Ref<engine::Transform> trans_;
  StatusList statuses_;
  bool usingStatusThreshold_ = false;
  bool isLocked_ = false;
};

} // namespace actors
