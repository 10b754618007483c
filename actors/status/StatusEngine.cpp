/*
 * Keeps the list of statuses on one actor and decides which new ones may join it. Adding goes
 * through TryCreateStatus, which refuses, refreshes a present status or spawns an instance from
 * the pool, and StartStatus then sets it running. Most clearing only stops a status and leaves it
 * listed as expired; LateTick then removes it, announces the removal and returns its object to the
 * pool. Virtual hooks and event listeners can change the list or destroy a status in mid-call, so
 * loops go by index and entries are held as Ref and checked again.
 */
#include "actors/status/StatusEngine.h"

#include <algorithm>

#include "actors/core/TemplateRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/templates/ComponentFields.h"
#include "framework/EventBus.h"
#include "framework/pool/PoolManager.h"

namespace actors {

void StatusEngine::Initialize(Actor& actor) {
  actor_ = &actor;
  trans_ = actor.GetTransform();
  // The list is emptied without stopping anything: no End runs and no object is despawned.
  statuses_.clear();
  // Rebuilt from the configured names, so immunities set at run time are lost here.
  immuneTags_.clear();
  for (const std::string& name : immuneStatuses_)
    SetImmune(name, true);
  statusThresholds_.clear();
  for (BaseStatusThreshold* threshold : Owner()->GetComponents<BaseStatusThreshold>()) {
    threshold->Initialize(actor);
    statusThresholds_.emplace_back(threshold);
  }
}

// A status that expires here stays listed until LateTick. One appended during the loop is ticked
// in the same pass, since the size is read afresh on each turn.
void StatusEngine::Tick(float deltaTime) {
  // By index: a status's hit may add to or clear this very list.
  for (std::size_t i = 0; i < statuses_.size(); ++i) {
    if (BaseStatus* status = statuses_[i].Get()) status->Tick(deltaTime);
  }
  if (!usingStatusThreshold_) return;
  for (std::size_t i = 0; i < statusThresholds_.size(); ++i) {
    if (BaseStatusThreshold* threshold = statusThresholds_[i].Get()) threshold->Tick(deltaTime);
  }
}

void StatusEngine::LateTick(float /*deltaTime*/) {
  // Walks backwards so that erasing an entry does not shift the ones still to be visited.
  for (std::size_t i = statuses_.size(); i-- > 0;) {
    if (i >= statuses_.size()) continue; // an End cleared some meanwhile
    // A copy, because the list slot may move or vanish during Stop while the entry is still needed
    // below.
    engine::Ref<BaseStatus> entry = statuses_[i];
    BaseStatus* status = entry.Get();
    if (!status) {
      statuses_.erase(statuses_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!status->IsExpired()) continue;
    // For a status that was cleared earlier this is the second Stop, so End runs again.
    status->Stop();
    // Searched anew because End may have changed the list and index i may now point to another
    // entry.
    auto it = std::find(statuses_.begin(), statuses_.end(), entry);
    if (it != statuses_.end()) statuses_.erase(it);
    // Sent after the erase, so listeners that query the engine no longer find the status, and
    // before the despawn, so they can still read it.
    framework::EventBus::Broadcast(StatusEventKey::RemoveStatus, actor_.Get(), entry.Get());
    // Checked again because a listener may have destroyed the status.
    if (BaseStatus* live = entry.Get()) framework::PoolManager::Instance()->Despawn(live->Owner());
  }
}

void StatusEngine::SetActiveRenderer(bool active) {
  for (std::size_t i = 0; i < statuses_.size(); ++i) {
    if (BaseStatus* status = statuses_[i].Get()) status->SetActiveRenderer(active);
  }
}

void StatusEngine::SetImmune(std::string_view statusClass, bool immune) {
  if (immune) {
    // Names are not merged: a class made immune twice needs two removals before IsImmune turns
    // false.
    immuneTags_.emplace_back(statusClass);
    return;
  }
  auto it = std::find(immuneTags_.begin(), immuneTags_.end(), statusClass);
  if (it != immuneTags_.end()) immuneTags_.erase(it);
}

bool StatusEngine::IsImmune(std::string_view statusClass) const {
  return std::find(immuneTags_.begin(), immuneTags_.end(), statusClass) != immuneTags_.end();
}

bool StatusEngine::IsImmuneTags(const std::vector<std::string>& tags) const {
  // std::all_of is true for an empty range, so without this line every status without tags would
  // count as immune.
  if (tags.empty()) return false;
  // Tags are looked up in the same list as class names, and one unlisted tag is enough to let the
  // status through.
  return std::all_of(tags.begin(), tags.end(), [this](const std::string& tag) { return IsImmune(tag); });
}

// Stopped statuses still count until LateTick takes them off the list, which also affects the
// stack limits in TryCreateStatus.
int StatusEngine::CountStatus(std::string_view statusClass) const {
  return static_cast<int>(std::count_if(statuses_.begin(), statuses_.end(), [&](const engine::Ref<BaseStatus>& s) {
    return s && s->ClassName() == statusClass;
  }));
}

int StatusEngine::CountStatus(std::string_view statusClass, ModifierSource source) const {
  return static_cast<int>(std::count_if(statuses_.begin(), statuses_.end(), [&](const engine::Ref<BaseStatus>& s) {
    return s && s->ClassName() == statusClass && s->Source() == source;
  }));
}

bool StatusEngine::HasStatusWithTag(const std::string& tag) const {
  return std::any_of(statuses_.begin(), statuses_.end(),
                     [&](const engine::Ref<BaseStatus>& s) { return s && s->Tags().HasTag(tag); });
}

bool StatusEngine::HasStatusFromSource(ModifierSource source) const {
  return std::any_of(statuses_.begin(), statuses_.end(),
                     [&](const engine::Ref<BaseStatus>& s) { return s && s->Source() == source; });
}

BaseStatus* StatusEngine::GetStatus(std::string_view statusClass) const {
  for (const auto& s : statuses_) {
    if (s && s->ClassName() == statusClass) return s.Get();
  }
  return nullptr;
}

BaseStatus* StatusEngine::GetStatus(std::string_view statusClass, ModifierSource source) const {
  for (const auto& s : statuses_) {
    if (s && s->ClassName() == statusClass && s->Source() == source) return s.Get();
  }
  return nullptr;
}

// Stops matches but erases nothing, so LateTick still finds them expired and does the removal.
// Permanent statuses are spared unless forced.
template <class Match> void StatusEngine::StopMatching(bool forced, Match match) {
  for (std::size_t i = statuses_.size(); i-- > 0;) {
    if (i >= statuses_.size()) continue;
    BaseStatus* status = statuses_[i].Get();
    if (status && match(*status) && (forced || !status->Permanent())) status->Stop();
  }
}

void StatusEngine::ClearStatus(BaseStatus* status, bool forced) {
  if (status && (forced || !status->Permanent())) status->Stop();
}

void StatusEngine::ClearAllStatus(bool forced) {
  StopMatching(forced, [](const BaseStatus&) { return true; });
}

void StatusEngine::ClearStatuses(const std::string& tag, bool forced) {
  StopMatching(forced, [&](const BaseStatus& s) { return s.Tags().HasTag(tag); });
}

void StatusEngine::ClearStatusesOfClass(std::string_view statusClass, bool forced) {
  StopMatching(forced, [&](const BaseStatus& s) { return s.ClassName() == statusClass; });
}

void StatusEngine::ClearStatusesOfClass(std::string_view statusClass, ModifierSource source, bool forced) {
  StopMatching(forced, [&](const BaseStatus& s) { return s.ClassName() == statusClass && s.Source() == source; });
}

void StatusEngine::ClearStatusesFromSource(ModifierSource source, bool forced) {
  StopMatching(forced, [&](const BaseStatus& s) { return s.Source() == source; });
}

// Unlike the other clears, this erases and despawns within the call, so a count taken right after
// it no longer includes them. It sends no RemoveStatus event.
void StatusEngine::ClearStatusesOfClassAtOnce(std::string_view statusClass, bool forced) {
  for (std::size_t i = statuses_.size(); i-- > 0;) {
    if (i >= statuses_.size()) continue;
    engine::Ref<BaseStatus> entry = statuses_[i];
    BaseStatus* status = entry.Get();
    if (!status || status->ClassName() != statusClass || (!forced && status->Permanent())) continue;
    status->Stop();
    auto it = std::find(statuses_.begin(), statuses_.end(), entry);
    if (it != statuses_.end()) statuses_.erase(it);
    if (BaseStatus* live = entry.Get()) framework::PoolManager::Instance()->Despawn(live->Owner());
  }
}

void StatusEngine::AddStatuses(Actor* source, const std::vector<StatusTemplate>& templates) {
  if (isLocked_) return;
  for (const StatusTemplate& templ : templates) {
    if (templ) (void)AddStatus(source, templ, false); // refusals are answers, not failures
  }
}

// Null does not mean that nothing happened: a refreshed status also gives null, as does one
// destroyed during its own StartStatus.
BaseStatus* StatusEngine::AddStatus(Actor* source, const StatusTemplate& templ, bool forced) {
  BaseStatus* added = nullptr;
  if (!TryCreateStatus(source, templ, added, forced)) return nullptr;
  engine::Ref<BaseStatus> live(added);
  added->StartStatus();
  return live.Get();
}

bool StatusEngine::TryAddStatus(Actor* source, const StatusTemplate& templ, BaseStatus*& status, bool forced) {
  status = AddStatus(source, templ, forced);
  return status != nullptr;
}

// The caller must call StartStatus on the result; that call fills the timer and sets the status
// running, and Tick skips it before then.
bool StatusEngine::TryAddStatusDeferredStart(Actor* source, const StatusTemplate& templ, BaseStatus*& status,
                                             bool forced) {
  status = nullptr;
  return TryCreateStatus(source, templ, status, forced);
}

// Checks run against the prototype, so a refusal spawns nothing. False covers both a refusal and a
// refresh of a status already present.
bool StatusEngine::TryCreateStatus(Actor* source, const StatusTemplate& templ, BaseStatus*& added, bool forced) {
  added = nullptr;
  if (isLocked_) return false;
  BaseStatus* prototype = templ.Prototype();
  if (!prototype) {
    engine::Log::Error(std::string("Status Prefab is null ") + (source ? source->Owner()->Name() : std::string()));
    return false;
  }
  if (!prototype->ValidateAddingCondition(source, actor_.Get())) return false;
  const std::string_view name = prototype->ClassName();
  if (CountStatus(name) > prototype->MaxGlobalStack()) return false;
  // Forcing bypasses immunity only; the lock, the status's own condition and the stack limits
  // still hold.
  if (!forced && (IsImmune(name) || IsImmuneTags(prototype->Tags().Tags()))) return false;

  // An overriding status replaces those of its class from the same source. The old ones are
  // stopped here but stay listed until LateTick, so for a while both are in the list.
  if (prototype->Overridden()) {
    for (std::size_t i = statuses_.size(); i-- > 0;) {
      if (i >= statuses_.size()) continue;
      BaseStatus* status = statuses_[i].Get();
      if (status && status->ClassName() == name && status->Source() == source && !status->Permanent()) {
        status->Stop();
      }
    }
  } else if (prototype->Stackable()) {
    // The limit is per source: with a maximum of 3, a source's fourth is refused while another
    // source can still add its own.
    if (CountStatus(name, source) >= prototype->MaxLocalStack()) return false;
  } else if (BaseStatus* present = GetStatus(name)) {
    // Neither overriding nor stackable: the first status of the class is kept, whoever applied it.
    // It passes to the new source, gets its full duration back and earns threshold points as a new
    // one would.
    present->SetSource(source);
    present->OnOverride();
    present->ResetDuration();
    if (usingStatusThreshold_) ApplyStatusThreshold(*present);
    return false;
  }
  added = CreateStatusInstance(source, templ);
  return added != nullptr;
}

BaseStatus* StatusEngine::CreateStatusInstance(Actor* source, const StatusTemplate& templ) {
  engine::GameObject* object =
      framework::PoolManager::Instance()->Spawn(templ.Template(), engine::Vec3{}, engine::Quat::Identity());
  if (!object) return nullptr;
  BaseStatus* status = object->GetComponent<BaseStatus>();
  if (!status) {
    engine::Log::Error("Status template " + templ.Template()->Name() + " has no status on its root");
    framework::PoolManager::Instance()->Despawn(object);
    return nullptr;
  }
  engine::Transform* transform = object->GetTransform();
  (void)transform->SetParent(trans_.Get(), false); // a refused parent leaves it at the origin
  // Pooled objects may carry an old pose, so it is reset; a placement can still move the status in
  // StartStatus.
  transform->SetLocalPosition(engine::Vec3{});
  transform->SetLocalRotation(engine::Quat::Identity());
  status->SetSource(source);
  status->SetTarget(actor_.Get());
  // Source, target and list entry are in place before the event, so listeners see a status that
  // belongs to the actor, though StartStatus has not yet run for it.
  statuses_.emplace_back(status);
  engine::Ref<BaseStatus> live(status);
  framework::EventBus::Broadcast(StatusEventKey::AddStatus, source, actor_.Get(), status);
  // A listener may have destroyed it; LateTick drops the dead entry from the list.
  if (!live) return nullptr;
  if (usingStatusThreshold_) ApplyStatusThreshold(*status);
  return live.Get();
}

// Every threshold on the list that names the class gets its own points, so one status can feed
// several.
void StatusEngine::ApplyStatusThreshold(const BaseStatus& status) {
  for (std::size_t i = 0; i < statusThresholds_.size(); ++i) {
    BaseStatusThreshold* threshold = statusThresholds_[i].Get();
    StatusPoint entry;
    if (threshold && threshold->HasStatusType(status.ClassName(), entry)) threshold->AddPoint(entry.Point);
  }
}

// The immune names take effect only in Initialize, so fields must be read before it runs.
void StatusEngine::ReadFields(StatusEngine& engine, engine::ComponentFields& fields) {
  fields.Read("negativeStatusDurationMul", engine.negativeStatusDurationMul_);
  fields.Read("immuneNegativeStatus", engine.immuneNegativeStatus_);
  fields.Read("usingStatusThreshold", engine.usingStatusThreshold_);
  (void)ReadTexts(fields, "immuneStatuses", engine.immuneStatuses_);
}

} // namespace actors
