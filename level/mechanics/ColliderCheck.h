#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "level/mechanics/MechanicsNamespace.h"
#include "level/runtime/commands/waits/ITriggerWorld.h"

namespace level::mechanics {

// Records the 2D contacts of its object: the latest object that collided or overlapped, by
// name. Nothing clears the record. The record is shared, so a command that waits on it
// can still read it after the object is gone.
class ColliderCheck : public engine::Component, public engine::IPhysicsCallbacks2D {
public:
  struct Record : IContactRecord {
    bool isCollisionEnter = false;
    bool isTriggerEnter = false;
    std::string nameCollision;
    std::string nameTrigger;
    std::string_view NameCollision() const override { return nameCollision; }
    std::string_view NameTrigger() const override { return nameTrigger; }
  };

  bool isCollisionEnter() const { return record_->isCollisionEnter; }
  bool isTriggerEnter() const { return record_->isTriggerEnter; }
  const std::string& nameCollision() const { return record_->nameCollision; }
  const std::string& nameTrigger() const { return record_->nameTrigger; }
  std::shared_ptr<const Record> SharedRecord() const { return record_; }

  void OnCollisionEnter2D(const engine::Contact2D& contact) override { Collided(contact); }
  void OnCollisionStay2D(const engine::Contact2D& contact) override { Collided(contact); }
  void OnTriggerEnter2D(const engine::Contact2D& contact) override { Triggered(contact); }
  void OnTriggerStay2D(const engine::Contact2D& contact) override { Triggered(contact); }

protected:
  Record& MutableRecord() { return *record_; }

private:
  void Collided(const engine::Contact2D& contact) {
    record_->isCollisionEnter = true;
    record_->nameCollision = contact.otherName;
  }
  void Triggered(const engine::Contact2D& contact) {
    record_->isTriggerEnter = true;
    record_->nameTrigger = contact.otherName;
  }

  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

} // namespace level::mechanics
