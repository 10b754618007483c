#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/damage/DamageDealer.h"
#include "actors/stats/ModifierData.h"
#include "actors/status/BaseStatus.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class ComponentFields;
} // namespace engine

namespace actors {

// A stat modifier on the carrier (the actor on the status's object or the nearest parent)
// while the status runs.
class StatStatus : public BaseStatus {
public:
  static constexpr std::string_view kName = "StatStatus";
  std::string_view ClassName() const override { return kName; }

  const actors::ModifierData& ModifierData() const { return modifierData_; }
  void SetModifierData(actors::ModifierData data);
  engine::Color Color() const { return color_; }

  void StartStatus() override;
  void End() override;

  // The base's fields and "modifierData" (a modifier record), "color".
  static void ReadFields(StatStatus& status, engine::ComponentFields& fields);

protected:
  void Awake() override;

private:
  actors::ModifierData modifierData_;
  engine::Ref<Actor> actor_;
  engine::Color color_;
};

// Fills the target's health when it starts.
class RestoreHpStatus : public BaseStatus {
public:
  static constexpr std::string_view kName = "RestoreHpStatus";
  std::string_view ClassName() const override { return kName; }
  void StartStatus() override;
};

// Hits its carrier once at the start and then once every period, as an Overtime hit that
// cannot be evaded and cannot hurt. A pooled status keeps what earlier uses added to its
// dealer.
class DamageOvertime : public BaseStatus {
public:
  static constexpr std::string_view kName = "DamageOvertime";
  std::string_view ClassName() const override { return kName; }

  float Damage() const { return damagePerSec_; }
  void SetDamage(float value) { damagePerSec_ = value; }
  float DamagePercentage() const { return healthPercentagePerSec_; }
  void SetDamagePercentage(float value) { healthPercentagePerSec_ = value; }
  float Period() const { return period_; }
  void SetPeriod(float value) { period_ = value; }
  DamageDealer& Dealer() { return damageDealer_; }
  std::int64_t TargetId() const { return targetId_; }
  engine::Color Color() const { return color_; }

  void StartStatus() override;
  void Execute() override;

  // The base's fields and "damagePerSec", "healthPercentagePerSec", "period",
  // "damageDealer" (a dealer record), "damageEffects" (object path), "color".
  static void ReadFields(DamageOvertime& status, engine::ComponentFields& fields);

protected:
  void Awake() override;

private:
  float damagePerSec_ = 0;
  float healthPercentagePerSec_ = 0;
  float period_ = 1;
  DamageDealer damageDealer_;
  float timer_ = 0;
  std::int64_t targetId_ = 0;
  engine::Ref<Actor> actor_;
  engine::Ref<Actor> owner_;
  engine::Color color_;
};

// A shield of one damage type on the target's health while it lasts; used up, it stops.
// A target whose health keeps no shields (the shared default) gets none.
class DamageProtectionShield : public BaseStatus {
public:
  static constexpr std::string_view kName = "DamageProtectionShield";
  std::string_view ClassName() const override { return kName; }

  DamageType ShieldType() const { return damageType_; }
  float ShieldBuff() const { return shieldBuff_; }
  float ShieldPercentage() const { return shieldHpPercentage_; }
  void SetShield(DamageType type, float buff, float hpPercentage);

  void StartStatus() override;
  void Execute() override;
  void End() override;
  // Shows or hides the status object's first child.
  void SetActiveRenderer(bool active) override;

  // The base's fields and "damageType", "shieldBuff", "shieldHpPercentage".
  static void ReadFields(DamageProtectionShield& status, engine::ComponentFields& fields);

private:
  DamageType damageType_ = DamageType::Physical;
  float shieldBuff_ = 0;
  float shieldHpPercentage_ = 0;
};

// Once its points are reached, makes its tags immune on the actor's status engine for
// `duration` seconds, then accepts points again.
class ImmuneStatusTagThreshold : public BaseStatusThreshold {
public:
  float Duration() const { return duration_; }
  void SetDuration(float value) { duration_ = value; }
  const std::vector<std::string>& ImmuneTags() const { return tags_; }
  void SetImmuneTags(std::vector<std::string> tags) { tags_ = std::move(tags); }

  void ReachThreshold() override;
  void OnActive(float deltaTime) override;

  // The base's fields and "duration", "tags".
  static void ReadFields(ImmuneStatusTagThreshold& threshold, engine::ComponentFields& fields);

private:
  float duration_ = 0;
  std::vector<std::string> tags_;
  float timer_ = 0;
};

// At the target's "Center" child, plus an offset.
class StatusAtCenter : public BaseStatusPlacement {
public:
  engine::Vec3 Offset;
  void Place(engine::Transform& transform, Actor& target) override;
  static void ReadFields(StatusAtCenter& placement, engine::ComponentFields& fields);
};

// Above the target's origin by its height, plus an offset.
class StatusOnHead : public BaseStatusPlacement {
public:
  engine::Vec3 Offset;
  void Place(engine::Transform& transform, Actor& target) override;
  static void ReadFields(StatusOnHead& placement, engine::ComponentFields& fields);
};

// Follows a bone of the target's skeleton every frame; without such a bone it stays put.
class StatusFollowSkeletalBone : public BaseStatusPlacement {
public:
  std::string BoneName;
  void Place(engine::Transform& transform, Actor& target) override;
  static void ReadFields(StatusFollowSkeletalBone& placement, engine::ComponentFields& fields);

protected:
  void LateUpdate() override;

private:
  engine::Ref<engine::Transform> trans_;
  engine::Ref<Actor> target_;
  // Looked up again each frame: the skeleton may be rebuilt under a held bone.
  bool boneFound_ = false;
};

} // namespace actors
