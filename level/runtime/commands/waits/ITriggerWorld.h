#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace level::commands {

// The names a ColliderCheck keeps: the object of the latest collision, and of the latest
// trigger contact, that entered or stayed. Both empty before the first contact; never
// cleared. Must stay safe to read once the recorder's object is gone.
class IContactRecord {
public:
  virtual ~IContactRecord() = default;
  virtual std::string_view NameCollision() const = 0;
  virtual std::string_view NameTrigger() const = 0;
};

// What a trigger wait needs of the world: put a fresh ColliderCheck on the scene object
// of the actor registered under `actorId` and hand back a view of it. An unknown id
// answers null, after the world's "Actor id not found: " + id error.
class ITriggerWorld {
public:
  virtual ~ITriggerWorld() = default;
  virtual std::shared_ptr<const IContactRecord> AddColliderCheck(const std::string& actorId) = 0;
};

} // namespace level::commands
