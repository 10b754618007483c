/*
 * Implements the concrete statuses, one threshold and the placements that position a status object
 * on its target. A status does its work through StartStatus, Execute and End, and each override
 * calls the base version first where it starts or ends. StatStatus and DamageOvertime look up
 * their carrier through the parents at start and keep it for later steps, while the shield and the
 * heal ask for Target() when they need it. Each ReadFields fills an object from template data and
 * leaves the work to the later calls.
 */
#include "actors/status/Statuses.h"

#include "actors/core/TemplateRecords.h"
#include "actors/health/BaseHealth.h"
#include "actors/stats/StatKey.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/Bone.h"
#include "engine/templates/ComponentFields.h"

namespace actors {

void StatStatus::SetModifierData(actors::ModifierData data) {
  modifierData_ = std::move(data);
  // The modifier must name this status as its source, because End removes modifiers by source and
  // not by value.
  if (modifierData_.Modifier()) modifierData_.Modifier()->Source = this;
}

void StatStatus::Awake() {
  BaseStatus::Awake();
  if (modifierData_.Modifier()) modifierData_.Modifier()->Source = this;
}

void StatStatus::StartStatus() {
  BaseStatus::StartStatus();
  // Looked up at each start and not once in Awake, so a reused status that now hangs under another
  // parent finds its new carrier. Without an actor above it, no modifier is added.
  actor_ = FindActorUpwards(Owner());
  Actor* carrier = actor_.Get();
  if (carrier && modifierData_.Modifier()) {
    carrier->Stats().AddModifier(modifierData_.AttributeName(), modifierData_.Modifier(), this);
  }
}

void StatStatus::End() {
  BaseStatus::End();
  // Uses the actor remembered at start, so the modifier comes off the one that received it even if
  // the object has moved to another parent since. A carrier that is gone is skipped.
  if (Actor* carrier = actor_.Get()) carrier->Stats().RemoveModifiersFromSource(this);
}

// The record goes through SetModifierData and not straight into the field, so a modifier read from
// data gets its source too.
void StatStatus::ReadFields(StatStatus& status, engine::ComponentFields& fields) {
  BaseStatus::ReadFields(status, fields);
  (void)ReadRecord(fields, "modifierData",
                   [&](engine::ComponentFields& record) { status.SetModifierData(ModifierData::Read(record)); });
  fields.Read("color", status.color_);
}

void RestoreHpStatus::StartStatus() {
  BaseStatus::StartStatus();
  // A single change at start; nothing is undone when the status ends.
  if (Actor* target = Target()) target->Health().SetCurrentHealth(target->Health().MaxHealth());
}

void DamageOvertime::Awake() {
  BaseStatus::Awake();
  damageDealer_.DamageSource().SetCannotHurt(true);
}

void DamageOvertime::StartStatus() {
  BaseStatus::StartStatus();
  actor_ = FindActorUpwards(Owner());
  Actor* source = Source();
  // The attacker is the actor on or above the source's object. Without a source it stays null, and
  // the hits are dealt with no attacker.
  owner_ = source ? FindActorUpwards(source->Owner()) : nullptr;
  if (!actor_) return;
  // Starting with a full timer makes the first Execute hit at once: with period 1 and a frame of
  // 0.02 the timer reaches 1.02, which passes the check.
  timer_ = period_;
  engine::Transform* parent = GetTransform()->Parent();
  // This is the id of the parent object, which need not be the object that carries the actor; 0
  // means no parent.
  targetId_ = parent ? parent->Owner()->InstanceId() : 0;
  actors::DamageSource& damage = damageDealer_.DamageSource();
  // The amount counts per hit and is not scaled by the period: 10 with a period of 0.5 comes to
  // about 20 a second. It is added to the dealer here, so a SetDamage call after the start does
  // not reach the running hits.
  damage.SetValue(damage.Value() + damagePerSec_);
  damage.SetCannotEvade(true);
  damage.SetCannotHurt(true);
  damage.SetMethod(MethodType::Overtime);
  damage.SetDamageHealthPercentage(damage.DamageHealthPercentage() + healthPercentagePerSec_);
}

void DamageOvertime::Execute() {
  if (!actor_) return;
  timer_ += FrameTime();
  if (timer_ < period_) return;
  // The time beyond the period is dropped, not carried over. With period 1 and frames of 0.3,
  // later hits come every 1.2 seconds, and one very long frame still gives a single hit.
  timer_ = 0;
  (void)damageDealer_.DealDamage(owner_.Get(), actor_.Get()); // the carrier's health tells the outcome
}

void DamageOvertime::ReadFields(DamageOvertime& status, engine::ComponentFields& fields) {
  BaseStatus::ReadFields(status, fields);
  fields.Read("damagePerSec", status.damagePerSec_);
  fields.Read("healthPercentagePerSec", status.healthPercentagePerSec_);
  fields.Read("period", status.period_);
  DamageDealer::ReadFields(status.damageDealer_, fields, "damageDealer", "damageEffects");
  fields.Read("color", status.color_);
}

// Call this before the status starts: StartStatus reads the amounts once, and Execute and End use
// the type to find the shield again.
void DamageProtectionShield::SetShield(DamageType type, float buff, float hpPercentage) {
  damageType_ = type;
  shieldBuff_ = buff;
  shieldHpPercentage_ = hpPercentage;
}

void DamageProtectionShield::StartStatus() {
  BaseStatus::StartStatus();
  Actor* target = Target();
  if (!target) return;
  if (auto* health = dynamic_cast<BaseHealth*>(&target->Health())) {
    // The percentage is a fraction of the Hp stat: a buff of 50 and 0.2 of 1000 Hp give a shield
    // of 250.
    health->AddShieldDamageType(damageType_,
                                shieldBuff_ + shieldHpPercentage_ * target->Stats().GetValue(StatKey::Hp, 0));
  }
}

void DamageProtectionShield::Execute() {
  Actor* target = Target();
  if (!target) return;
  auto* health = dynamic_cast<BaseHealth*>(&target->Health());
  // Damage uses the shield up inside the health, so the status has to look at what is left each
  // time it runs.
  if (health && health->GetShieldDamageType(damageType_) <= 0) Stop();
}

void DamageProtectionShield::End() {
  BaseStatus::End();
  Actor* target = Target();
  if (!target) return;
  // Sets the amount to zero and does not subtract this status's share, so no shield of that type
  // remains, whoever added it.
  if (auto* health = dynamic_cast<BaseHealth*>(&target->Health())) health->SetShieldDamageType(damageType_, 0);
}

void DamageProtectionShield::SetActiveRenderer(bool active) {
  engine::Transform* transform = GetTransform();
  // A status object without children has nothing to switch, and GetChild(0) needs at least one.
  if (transform->ChildCount() > 0) transform->GetChild(0)->Owner()->SetActive(active);
}

void DamageProtectionShield::ReadFields(DamageProtectionShield& status, engine::ComponentFields& fields) {
  BaseStatus::ReadFields(status, fields);
  std::string type;
  if (fields.Read("damageType", type)) {
    // Names must match exactly, so "magic" ends in the warning; a missing key leaves the type as
    // it was without one.
    if (type == "Physical") {
      status.damageType_ = DamageType::Physical;
    } else if (type == "Magic") {
      status.damageType_ = DamageType::Magic;
    } else if (type == "Raw") {
      status.damageType_ = DamageType::Raw;
    } else {
      fields.Warn("damage type '" + type + "' is unknown; the shield stays Physical");
    }
  }
  fields.Read("shieldBuff", status.shieldBuff_);
  fields.Read("shieldHpPercentage", status.shieldHpPercentage_);
}

void ImmuneStatusTagThreshold::ReachThreshold() {
  timer_ = duration_;
  if (Actor* actor = ThresholdActor()) {
    for (const std::string& tag : tags_)
      actor->StatusEngine().SetImmuneTag(tag, true);
  }
}

// Counts down to the end of the immunity. With a duration of 3 and steps of 1 the timer goes 2, 1,
// 0 and the third call ends it; a duration of 0 ends on the first call. Active is cleared before
// the tags are released.
void ImmuneStatusTagThreshold::OnActive(float deltaTime) {
  timer_ -= deltaTime;
  if (timer_ > 0) return;
  Active = false;
  timer_ = duration_;
  if (Actor* actor = ThresholdActor()) {
    for (const std::string& tag : tags_)
      actor->StatusEngine().SetImmuneTag(tag, false);
  }
}

void ImmuneStatusTagThreshold::ReadFields(ImmuneStatusTagThreshold& threshold, engine::ComponentFields& fields) {
  BaseStatusThreshold::ReadFields(threshold, fields);
  fields.Read("duration", threshold.duration_);
  (void)ReadTexts(fields, "tags", threshold.tags_);
}

void StatusAtCenter::Place(engine::Transform& transform, Actor& target) {
  engine::Transform* center = target.CenterTransform();
  // Both positions are local, so they meet only when the status object has the same parent as the
  // center child. Without a center the offset alone counts.
  transform.SetLocalPosition((center ? center->LocalPosition() : engine::Vec3{}) + Offset);
}

void StatusAtCenter::ReadFields(StatusAtCenter& placement, engine::ComponentFields& fields) {
  fields.Read("offset", placement.Offset);
}

void StatusOnHead::Place(engine::Transform& transform, Actor& target) {
  // Builds on where the object stands now, so it should be at the target's origin when this is
  // called. From y 1 with height 2 and offset 0.5 it goes to 3.5, and a second call would lift it
  // to 6.
  engine::Vec3 p = transform.Position();
  transform.SetPosition({p.x + Offset.x, p.y + target.Height() + Offset.y, p.z + Offset.z});
}

void StatusOnHead::ReadFields(StatusOnHead& placement, engine::ComponentFields& fields) {
  fields.Read("offset", placement.Offset);
}

// Only remembers whom to follow and whether the bone exists; the object first moves in LateUpdate.
void StatusFollowSkeletalBone::Place(engine::Transform& transform, Actor& target) {
  trans_ = &transform;
  target_ = &target;
  boneFound_ = target.AnimationEngine().FindBone(BoneName) != nullptr;
}

void StatusFollowSkeletalBone::LateUpdate() {
  Actor* target = target_.Get();
  engine::Transform* transform = trans_.Get();
  if (!boneFound_ || !target || !transform) return;
  const engine::skeleton::Bone* bone = target->AnimationEngine().FindBone(BoneName);
  if (!bone) return;
  // The bone's coordinates are taken as local to the target's transform, so the matrix applies the
  // target's position, rotation and scale to them.
  const engine::Vec3 local{bone->WorldX(), bone->WorldY(), 0};
  transform->SetPosition(target->GetTransform()->LocalToWorldMatrix().MultiplyPoint(local));
}

void StatusFollowSkeletalBone::ReadFields(StatusFollowSkeletalBone& placement, engine::ComponentFields& fields) {
  fields.Read("boneName", placement.BoneName);
}

} // namespace actors
