#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::skeleton {

class Skeleton;

// How a key eases towards the next one. A bezier runs from (0, 0) to (1, 1) through the
// control points (cx1, cy1) and (cx2, cy2), x being time and y the value; its x controls
// lie within 0..1 so that time only goes forwards.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

  // The eased fraction of the way to the next key at fraction `t` of the time.
  float Apply(float t) const;
};

// How a timeline's value meets the pose it is applied to.
enum class MixBlend {
  Setup,   // from the setup pose: pose = setup + (value - setup) * alpha
  Current, // from the pose as it stands: pose += (value - pose) * alpha
};

enum class TimelineKind { Rotate = 0, Translate = 1, Scale = 2, Attachment = 3, Color = 4 };

// Keys over time for one property of one bone or slot. Keys are sorted by time; before
// the first key a timeline holds the setup value (from the setup pose) or leaves the
// pose alone (from the current pose); after the last key it holds the last value.
class Timeline {
public:
  virtual ~Timeline() = default;
  Timeline(const Timeline&) = delete;
  Timeline& operator=(const Timeline&) = delete;

  TimelineKind Kind() const { return kind_; }
  // The bone index (rotate, translate, scale) or the slot index (attachment, colour).
  int Target() const { return target_; }
  // Equal for timelines that drive the same property.
  std::int64_t PropertyId() const {
    return (static_cast<std::int64_t>(kind_) << 32) | static_cast<std::uint32_t>(target_);
  }
  virtual float LastKeyTime() const = 0;
  // Poses `skeleton` as the timeline stands `time` seconds into its animation.
  virtual void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const = 0;

protected:
  Timeline(TimelineKind kind, int target) : kind_(kind), target_(target) {}

private:
  TimelineKind kind_;
  int target_;
};

// Degrees added to the bone's setup rotation.
class RotateTimeline final : public Timeline {
public:
  struct Key {
    float time = 0;
    float angle = 0;
    Curve curve;
  };
  RotateTimeline(int bone, std::vector<Key> keys) : Timeline(TimelineKind::Rotate, bone), keys_(std::move(keys)) {}
  const std::vector<Key>& Keys() const { return keys_; }
  // The offset at `time`; false before the first key.
  bool Sample(float time, float& angle) const;
  float LastKeyTime() const override { return keys_.empty() ? 0 : keys_.back().time; }
  void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;

private:
  std::vector<Key> keys_;
};

// A two-value key shared by the translate and scale timelines.
struct Vec2Key {
  float time = 0;
  Vec2 value;
  Curve curve;
};

// World units added to the bone's setup position.
class TranslateTimeline final : public Timeline {
public:
  TranslateTimeline(int bone, std::vector<Vec2Key> keys)
      : Timeline(TimelineKind::Translate, bone), keys_(std::move(keys)) {}
  const std::vector<Vec2Key>& Keys() const { return keys_; }
  bool Sample(float time, Vec2& value) const;
  float LastKeyTime() const override { return keys_.empty() ? 0 : keys_.back().time; }
  void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;

private:
  std::vector<Vec2Key> keys_;
};

// Factors applied to the bone's setup scale.
class ScaleTimeline final : public Timeline {
public:
  ScaleTimeline(int bone, std::vector<Vec2Key> keys) : Timeline(TimelineKind::Scale, bone), keys_(std::move(keys)) {}
  const std::vector<Vec2Key>& Keys() const { return keys_; }
  bool Sample(float time, Vec2& value) const;
  float LastKeyTime() const override { return keys_.empty() ? 0 : keys_.back().time; }
  void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;

private:
  std::vector<Vec2Key> keys_;
};

// The slot's attachment by name (looked up in the skeleton's skins), or none. Attachments
// do not blend: they switch when the timeline is applied with at least half weight.
class AttachmentTimeline final : public Timeline {
public:
  struct Key {
    float time = 0;
    std::string name; // empty for no attachment
  };
  AttachmentTimeline(int slot, std::vector<Key> keys)
      : Timeline(TimelineKind::Attachment, slot), keys_(std::move(keys)) {}
  const std::vector<Key>& Keys() const { return keys_; }
  // The key in force at `time`; null before the first key.
  const Key* Sample(float time) const;
  float LastKeyTime() const override { return keys_.empty() ? 0 : keys_.back().time; }
  void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;

private:
  std::vector<Key> keys_;
};

// The slot's colour, replacing its setup colour.
class ColorTimeline final : public Timeline {
public:
  struct Key {
    float time = 0;
    Color color;
    Curve curve;
  };
  ColorTimeline(int slot, std::vector<Key> keys) : Timeline(TimelineKind::Color, slot), keys_(std::move(keys)) {}
  const std::vector<Key>& Keys() const { return keys_; }
  bool Sample(float time, Color& color) const;
  float LastKeyTime() const override { return keys_.empty() ? 0 : keys_.back().time; }
  void Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;

private:
  std::vector<Key> keys_;
};

// An event an animation fires at a time, with its values (the event's defaults unless
// the key overrides them).
struct EventKey {
  float time = 0;
  int event = 0; // index into the data's events
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// A named animation: timelines that pose a skeleton over Duration seconds, and events.
class Animation {
public:
  Animation(std::string name, float duration, std::vector<std::unique_ptr<Timeline>> timelines,
            std::vector<EventKey> events);
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  const std::string& Name() const { return name_; }
  float Duration() const { return duration_; }
  const std::vector<std::unique_ptr<Timeline>>& Timelines() const { return timelines_; }
  // Sorted by time.
  const std::vector<EventKey>& Events() const { return events_; }
  // Whether one of its timelines drives this property (Timeline::PropertyId).
  bool HasProperty(std::int64_t propertyId) const;

  // Poses `skeleton` as the animation stands `time` seconds in.
  void Apply(Skeleton& skeleton, float time, float alpha = 1, MixBlend blend = MixBlend::Setup) const;

  // An animation with nothing in it, lasting no time.
  static const std::shared_ptr<const Animation>& Empty();

private:
  std::string name_;
  float duration_;
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::vector<EventKey> events_;
  std::vector<std::int64_t> properties_; // sorted
};

} // namespace engine::skeleton
