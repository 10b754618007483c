/*
 * Runs the life of a single status and of the thresholds that statuses feed. StartStatus fills the
 * timer, Tick runs Execute and counts down, and expiry only sets flags here; the status engine
 * later calls Stop, which leads to End. StatusTemplate supplies the inactive prototype whose
 * settings are checked before a real instance is spawned.
 */
#include "actors/status/BaseStatus.h"

#include <algorithm>

#include "actors/core/TemplateRecords.h"
#include "actors/status/StatusTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/Templates.h"

namespace actors {

Actor* FindActorUpwards(engine::GameObject* object) {
  for (engine::Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
    if (auto* actor = t->Owner()->GetComponent<Actor>()) return actor;
  }
  return nullptr;
}

// The prototype is built on first use and kept, so later calls reuse it. It is instantiated
// inactive because it only serves to be read.
BaseStatus* StatusTemplate::Prototype() const {
  if (!templ_) return nullptr;
  if (!prototype_) {
    engine::InstantiateOptions options;
    options.active = false;
    prototype_ = engine::Templates::Instantiate(*templ_, options);
  }
  engine::GameObject* object = prototype_.Get();
  return object ? object->GetComponent<BaseStatus>() : nullptr;
}

StatusTemplate StatusTemplate::Read(engine::ComponentFields& fields, std::string_view key) {
  std::string path;
  if (!fields.Read(key, path) || path.empty()) return {};
  engine::TemplateRef templ = engine::Templates::Load(path);
  if (!templ) fields.Warn("status template '" + path + "' could not be loaded");
  return StatusTemplate(std::move(templ));
}

BaseStatus::BaseStatus() = default;

// Tick skips the countdown while this is off, so the zeroed timer does not end the status. Turning
// it on again without ResetDuration lets the next tick expire it.
void BaseStatus::SetExpirable(bool value) {
  expirable_ = value;
  if (!value) durationTimer_ = 0;
}

// A fraction, not a number out of 100: 1.5 left of 6 gives 0.25.
float BaseStatus::RemainingTimePercentage() const {
  const float duration = duration_.Value();
  return duration > 0 ? durationTimer_ / duration : 0;
}

void BaseStatus::Awake() {
  trans_ = GetTransform();
  // Taken now: a template may list the placement after the status.
  if (!placement_) placement_ = Owner()->GetComponent<BaseStatusPlacement>();
}

void BaseStatus::StartStatus() {
  isRunning_ = true;
  isExpired_ = false;
  // Recalculated before the timer is filled, so the timer starts from the current duration.
  duration_.RecalculateValue();
  durationTimer_ = duration_.Value();
  Actor* target = target_.Get();
  if (BaseStatusPlacement* placement = placement_.Get(); placement && target) {
    placement->Place(*GetTransform(), *target);
  }
}

void BaseStatus::AddDurationTimer(float amount) {
  durationTimer_ = std::clamp(durationTimer_ + amount, 0.0f, std::max(0.0f, duration_.Value()));
}

void BaseStatus::Cancel() {
  isExpired_ = true;
  isRunning_ = false;
  duration_.ClearModifiers();
}

void BaseStatus::Stop() {
  Cancel();
  End();
}

void BaseStatus::Tick(float deltaTime) {
  if (!isRunning_ || isExpired_) return;
  frameTime_ = deltaTime;
  // Runs before the countdown, so the tick that expires a status still executes it. With a
  // duration of 1 and ticks of 0.5, Execute runs twice.
  Execute();
  if (!expirable_) return;
  durationTimer_ -= deltaTime;
  if (durationTimer_ <= 0) {
    isExpired_ = true;
    isRunning_ = false;
  }
}

void BaseStatus::ReadFields(BaseStatus& status, engine::ComponentFields& fields) {
  std::vector<std::string> tags;
  if (ReadTexts(fields, "tags", tags)) status.tagger_.AddTags(tags);
  fields.Read("permanent", status.permanent_);
  fields.Read("expirable", status.expirable_);
  float duration = 0;
  if (fields.Read("duration", duration)) status.duration_.SetBaseValue(duration);
  fields.Read("overridden", status.overridden_);
  fields.Read("maxLocalStack", status.maxLocalStack_);
  fields.Read("maxGlobalStack", status.maxGlobalStack_);
}

// With a threshold of 3, two gains of 2 give 2, then 4: it turns active and the points drop to 0,
// so the surplus 1 is not carried over.
void BaseStatusThreshold::AddPoint(float point) {
  if (Active) return;
  point_ += point;
  if (point_ >= threshold_) {
    // Set before ReachThreshold, so points added from inside that call are ignored.
    Active = true;
    point_ = 0;
    ReachThreshold();
  }
}

void BaseStatusThreshold::Tick(float deltaTime) {
  if (Active) OnActive(deltaTime);
}

bool BaseStatusThreshold::HasStatusType(std::string_view statusClass, StatusPoint& out) const {
  for (const StatusPoint& entry : statusPoints_) {
    if (entry.StatusType == statusClass) {
      out = entry;
      return true;
    }
  }
  return false;
}

void BaseStatusThreshold::ReadFields(BaseStatusThreshold& threshold, engine::ComponentFields& fields) {
  fields.Read("threshold", threshold.threshold_);
  (void)ReadRecords(fields, "statusPoints", [&](engine::ComponentFields& record) {
    StatusPoint entry;
    record.Read("statusType", entry.StatusType);
    record.Read("point", entry.Point);
    threshold.statusPoints_.push_back(std::move(entry));
  });
}

} // namespace actors
