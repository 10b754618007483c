/*
 * Raises flags in the inherited record when a 2D contact callback reports the partner given to
 * SetCouple, and ignores other contacts. Enter and stay callbacks share one path, so a contact
 * that began before the partner was set still counts at its next stay callback.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "level/mechanics/ColliderCheck.h"
#include "level/mechanics/MechanicsNamespace.h"

namespace level::mechanics {

// A contact recorder that counts only contacts with its partner object and records no names.
class ColliderCheckCouple : public ColliderCheck {
public:
  void SetCouple(engine::GameObject* couple) { couple_ = couple; }
  engine::GameObject* Couple() const { return couple_.Get(); }

  void OnCollisionEnter2D(const engine::Contact2D& contact) override { Collided(contact); }
  void OnCollisionStay2D(const engine::Contact2D& contact) override { Collided(contact); }
  void OnTriggerEnter2D(const engine::Contact2D& contact) override { Triggered(contact); }
  void OnTriggerStay2D(const engine::Contact2D& contact) override { Triggered(contact); }

private:
  bool IsCouple(const engine::Contact2D& contact) const {
    // Without the null test, a contact with no object would match while no partner is set, since
    // both sides would be null.
    return contact.gameObject != nullptr && couple_.Get() == contact.gameObject;
  }
  void Collided(const engine::Contact2D& contact) {
    if (IsCouple(contact)) MutableRecord().isCollisionEnter = true;
  }
  void Triggered(const engine::Contact2D& contact) {
    if (IsCouple(contact)) MutableRecord().isTriggerEnter = true;
  }

  engine::Ref<engine::GameObject> couple_;
};

} // namespace level::mechanics
