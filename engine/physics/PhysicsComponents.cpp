/*
 * Turns JSON template fields into setter calls on the 2D physics components.
 * RegisterPhysicsComponents hands RegisterComponent one lambda per component type, and each lambda
 * pulls its fields from a ComponentFields by key and passes the values on to the component. A
 * field that is missing or rejected as a whole causes no setter call, so the component keeps what
 * it had. Plain values go through Apply, names through ReadEnum or ConstraintByName, point lists
 * through ToPoints and materials through ReadMaterial. The order of calls inside a lambda matters
 * where two fields touch the same state.
 */
#include "engine/physics/PhysicsComponents.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/templates/ComponentFields.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/JsonValues.h"

namespace engine {
namespace {

// V has to be spelled out at each call, since it appears only in the body and cannot be deduced; T
// comes before it and so is named as well. When Read returns false the setter is not called, which
// keeps the component's own default instead of overwriting it with V{}.
template <class T, class V, class Setter> void Apply(ComponentFields& f, std::string_view key, T& target, Setter set) {
  V value{};
  if (f.Read(key, value)) (target.*set)(value);
}

// All or nothing: one item that ToVec2 rejects discards the whole list, so no caller gets an
// outline with a corner missing. An empty array is not a failure; it gives an engaged optional
// holding an empty vector.
std::optional<std::vector<Vec2>> ToPoints(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<Vec2> points;
  points.reserve(value.size());
  for (const auto& item : value) {
    auto p = json_values::ToVec2(item);
    if (!p) return std::nullopt;
    points.push_back(*p);
  }
  return points;
}

// False covers both an absent field, which is silent, and a malformed list, which warns; `out` is
// untouched in either case. An empty list returns true with `out` empty, so callers must cope with
// zero points.
[[nodiscard]] bool ReadPoints(ComponentFields& f, std::string_view key, std::vector<Vec2>& out) {
  const nlohmann::json* raw = f.Raw(key);
  if (!raw) return false;
  auto points = ToPoints(*raw);
  if (!points) {
    f.Warn("field '" + std::string(key) + "' should be a list of [x, y] points; it is left unset");
    return false;
  }
  out = std::move(*points);
  return true;
}

// Null tells the caller to leave the current material alone. Unlike a point list, a material is
// read key by key: a bad entry is warned about and skipped while the rest still counts.
// {"friction": 0.1} gives the name "Material", friction 0.1 and the default bounciness 0. Each
// successful call creates a new object, so two components read from the same JSON do not share
// one.
std::shared_ptr<PhysicsMaterial2D> ReadMaterial(ComponentFields& f) {
  const nlohmann::json* raw = f.Raw("material");
  if (!raw) return nullptr;
  if (!raw->is_object()) {
    f.Warn("field 'material' should be {\"name\", \"friction\", \"bounciness\"}; it is left unset");
    return nullptr;
  }
  auto material = std::make_shared<PhysicsMaterial2D>();
  material->name = "Material";
  for (const auto& [key, value] : raw->items()) {
    if (key == "name" && value.is_string()) {
      material->name = value.get<std::string>();
    } else if (key == "friction" && value.is_number()) {
      material->friction = value.get<float>();
    } else if (key == "bounciness" && value.is_number()) {
      material->bounciness = value.get<float>();
    } else {
      f.Warn("material key '" + key + "' is unknown or of the wrong kind; it is skipped");
    }
  }
  return material;
}

// Common part of the four collider lambdas, which call it before they read their own shape fields.
void ApplyCollider(Collider2D& c, ComponentFields& f) {
  Apply<Collider2D, bool>(f, "isTrigger", c, &Collider2D::SetIsTrigger);
  Apply<Collider2D, Vec2>(f, "offset", c, &Collider2D::SetOffset);
  if (auto material = ReadMaterial(f)) c.SetSharedMaterial(std::move(material));
}

// Matches the text exactly, case included, against the caller's table. `out` is written on a match
// only, so callers must use it only after a true result.
template <class E>
[[nodiscard]] bool ReadEnum(ComponentFields& f, std::string_view key,
                            std::initializer_list<std::pair<const char*, E>> names, E& out) {
  std::string name;
  if (!f.Read(key, name)) return false;
  for (const auto& [text, value] : names) {
    if (name == text) {
      out = value;
      return true;
    }
  }
  f.Warn("unknown " + std::string(key) + " \"" + name + "\"");
  return false;
}

bool ConstraintByName(std::string_view name, RigidbodyConstraints2D& out) {
  static constexpr std::pair<const char*, RigidbodyConstraints2D> kNames[] = {
      {"None", RigidbodyConstraints2D::None},
      {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
      {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
      {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
      {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
      {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
  };
  for (const auto& [text, value] : kNames) {
    if (name == text) {
      out = value;
      return true;
    }
  }
  return false;
}

// Accepts one name or a list of names and calls SetConstraints at most once, with the combined
// flags.
void ReadConstraints(ComponentFields& f, Rigidbody2D& rb) {
  const nlohmann::json* raw = f.Raw("constraints");
  if (!raw) return;
  std::vector<nlohmann::json> items;
  if (raw->is_array()) {
    items.assign(raw->begin(), raw->end());
  } else {
    // A lone value is wrapped as a one-item list so that both spellings share the loop below.
    items.push_back(*raw);
  }
  // Flags are combined with OR: ["FreezePositionX", "FreezeRotation"] gives 1 | 4 = 5. An empty
  // list leaves None, which is still passed to SetConstraints.
  RigidbodyConstraints2D all = RigidbodyConstraints2D::None;
  for (const auto& item : items) {
    RigidbodyConstraints2D one{};
    // One bad item drops the whole field, so a body never ends up with just some of the
    // constraints listed.
    if (!item.is_string() || !ConstraintByName(item.get<std::string>(), one)) {
      f.Warn("field 'constraints' should name constraints such as \"FreezeRotation\"; it is left unset");
      return;
    }
    all = all | one;
  }
  rb.SetConstraints(all);
}

} // namespace

void RegisterPhysicsComponents() {
  RegisterComponent<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& rb, ComponentFields& f) {
    RigidbodyType2D type{};
    if (ReadEnum<RigidbodyType2D>(f, "bodyType",
                                  {{"Dynamic", RigidbodyType2D::Dynamic},
                                   {"Kinematic", RigidbodyType2D::Kinematic},
                                   {"Static", RigidbodyType2D::Static}},
                                  type)) {
      rb.SetBodyType(type);
    }
    // Runs after SetBodyType, so when a template gives both fields this setter is the later of the
    // two.
    Apply<Rigidbody2D, bool>(f, "isKinematic", rb, &Rigidbody2D::SetIsKinematic);
    Apply<Rigidbody2D, float>(f, "gravityScale", rb, &Rigidbody2D::SetGravityScale);
    Apply<Rigidbody2D, float>(f, "mass", rb, &Rigidbody2D::SetMass);
    Apply<Rigidbody2D, float>(f, "linearDrag", rb, &Rigidbody2D::SetLinearDrag);
    Apply<Rigidbody2D, float>(f, "angularDrag", rb, &Rigidbody2D::SetAngularDrag);
    ReadConstraints(f, rb);
    // Must stay after ReadConstraints: SetConstraints receives a complete set of flags, so the
    // separate rotation switch is applied on top of it.
    Apply<Rigidbody2D, bool>(f, "freezeRotation", rb, &Rigidbody2D::SetFreezeRotation);
    Apply<Rigidbody2D, bool>(f, "simulated", rb, &Rigidbody2D::SetSimulated);
    CollisionDetectionMode2D detection{};
    if (ReadEnum<CollisionDetectionMode2D>(
            f, "collisionDetection",
            {{"Discrete", CollisionDetectionMode2D::Discrete}, {"Continuous", CollisionDetectionMode2D::Continuous}},
            detection)) {
      rb.SetCollisionDetection(detection);
    }
    RigidbodyInterpolation2D interpolation{};
    if (ReadEnum<RigidbodyInterpolation2D>(f, "interpolation",
                                           {{"None", RigidbodyInterpolation2D::None},
                                            {"Interpolate", RigidbodyInterpolation2D::Interpolate},
                                            {"Extrapolate", RigidbodyInterpolation2D::Extrapolate}},
                                           interpolation)) {
      rb.SetInterpolation(interpolation);
    }
    Apply<Rigidbody2D, Vec2>(f, "velocity", rb, &Rigidbody2D::SetVelocity);
    Apply<Rigidbody2D, float>(f, "angularVelocity", rb, &Rigidbody2D::SetAngularVelocity);
    if (auto material = ReadMaterial(f)) rb.SetSharedMaterial(std::move(material));
  });
  RegisterComponent<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, ComponentFields& f) {
    ApplyCollider(c, f);
    Apply<BoxCollider2D, Vec2>(f, "size", c, &BoxCollider2D::SetSize);
  });
  RegisterComponent<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, ComponentFields& f) {
    ApplyCollider(c, f);
    Apply<CircleCollider2D, float>(f, "radius", c, &CircleCollider2D::SetRadius);
  });
  RegisterComponent<PolygonCollider2D>("PolygonCollider2D", [](PolygonCollider2D& c, ComponentFields& f) {
    ApplyCollider(c, f);
    std::vector<Vec2> points;
    if (ReadPoints(f, "points", points)) c.SetPoints(std::move(points));
    // Read after "points", so a valid "paths" replaces what "points" set, while a malformed one
    // leaves that result in place.
    if (const nlohmann::json* raw = f.Raw("paths")) {
      std::vector<std::vector<Vec2>> paths;
      bool ok = raw->is_array();
      // `ok` is tested first, so a value that is not an array is never indexed and the first bad
      // path ends the loop.
      for (std::size_t i = 0; ok && i < raw->size(); ++i) {
        auto path = ToPoints((*raw)[i]);
        ok = path.has_value();
        if (ok) paths.push_back(std::move(*path));
      }
      if (!ok) {
        f.Warn("field 'paths' should be a list of point lists; it is left unset");
      } else {
        // The count must come first because SetPath ignores an index beyond it. An empty list sets
        // the count to 0 and leaves the collider with no path.
        c.SetPathCount(static_cast<int>(paths.size()));
        for (std::size_t i = 0; i < paths.size(); ++i)
          c.SetPath(static_cast<int>(i), std::move(paths[i]));
      }
    }
  });
  RegisterComponent<EdgeCollider2D>("EdgeCollider2D", [](EdgeCollider2D& c, ComponentFields& f) {
    ApplyCollider(c, f);
    std::vector<Vec2> points;
    // SetPoints runs only when ReadPoints succeeded, so this warning is for a well-formed list
    // that the collider refused; a malformed one was already reported by ReadPoints.
    if (ReadPoints(f, "points", points) && !c.SetPoints(std::move(points))) {
      f.Warn("field 'points' needs at least two points; the default line is kept");
    }
  });
}

} // namespace engine
