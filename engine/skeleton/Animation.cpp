/*
 * Poses a skeleton from keyed timelines. Animation::Apply runs them in stored order; a timeline
 * finds the key in force with KeyAt, eases towards the next one through Curve::Apply, combines the
 * result with the setup data of its bone or slot, and writes it by weight. Attachments switch
 * instead of easing. Keys must arrive sorted by time, because KeyAt uses a binary search. Applying
 * changes only the skeleton, so one animation can pose several.
 */
#include "engine/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {
namespace {

// Index of the key in force at `time` (the last one at or before it), or -1 before
// the first key.
template <class Keys> int KeyAt(const Keys& keys, float time) {
  // Finds the first key later than `time` and steps back one. Keys at 0, 1 and 2 with time 1 give
  // index 1; of several keys at the same time, the last wins.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const auto& key) { return t < key.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The eased fraction from key i to key i + 1 at `time`.
template <class Keys> float Fraction(const Keys& keys, int i, float time) {
  const auto& a = keys[static_cast<std::size_t>(i)];
  const auto& b = keys[static_cast<std::size_t>(i) + 1];
  const float span = b.time - a.time;
  // Guards the division when two keys share a time; the later key then counts as reached.
  const float t = span > 0 ? math::Clamp01((time - a.time) / span) : 1.0f;
  return a.curve.Apply(t);
}

// Leaves `out` untouched before the first key and holds the last value after the last one. With
// linear keys of 10 at time 1 and 20 at time 3, time 1.5 is a quarter of the way and gives 12.5.
template <class Keys, class Value> bool SampleValue(const Keys& keys, float time, Value& out) {
  const int i = KeyAt(keys, time);
  if (i < 0) return false;
  if (i + 1 >= static_cast<int>(keys.size())) {
    out = keys[static_cast<std::size_t>(i)].value;
    return true;
  }
  const float f = Fraction(keys, i, time);
  const auto& a = keys[static_cast<std::size_t>(i)].value;
  const auto& b = keys[static_cast<std::size_t>(i) + 1].value;
  out = a + (b - a) * f;
  return true;
}

// Full weight returns the target exactly, whatever the base. With pose 30, setup 10, target 50 and
// alpha 0.5, Setup gives 30 and Current gives 40.
float Blend(float pose, float setup, float target, float alpha, MixBlend blend) {
  if (alpha >= 1) return target;
  const float base = blend == MixBlend::Setup ? setup : pose;
  return base + (target - base) * alpha;
}

Color BlendColor(Color pose, Color setup, Color target, float alpha, MixBlend blend) {
  return {Blend(pose.r, setup.r, target.r, alpha, blend), Blend(pose.g, setup.g, target.g, alpha, blend),
          Blend(pose.b, setup.b, target.b, alpha, blend), Blend(pose.a, setup.a, target.a, alpha, blend)};
}

// An index outside the skeleton gives null, which makes the calling timeline do nothing. The
// pointer goes straight into the bone vector, so it must not be kept across a change of its size.
Bone* BoneAt(Skeleton& skeleton, int index) {
  auto& bones = skeleton.Bones();
  return index >= 0 && static_cast<std::size_t>(index) < bones.size() ? &bones[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

Slot* SlotAt(Skeleton& skeleton, int index) {
  auto& slots = skeleton.Slots();
  return index >= 0 && static_cast<std::size_t>(index) < slots.size() ? &slots[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

} // namespace

float Curve::Apply(float t) const {
  switch (kind) {
  case Kind::Linear: return t;
  // Holds the earlier key's value until the next key is reached.
  case Kind::Stepped: return t >= 1 ? 1.0f : 0.0f;
  case Kind::Bezier: break;
  }
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // x(s) rises with s when the x controls lie in 0..1: bisect for the s that gives t.
  auto at = [](float s, float p1, float p2) {
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // Halves the range 32 times, about as fine as a float can tell apart. With x controls 0 and 0
  // and y controls 0 and 1, x is s cubed, so t = 0.125 finds s = 0.5 and returns 0.5.
  float lo = 0, hi = 1, s = t;
  for (int i = 0; i < 32; ++i) {
    s = (lo + hi) / 2;
    if (at(s, cx1, cx2) < t)
      lo = s;
    else
      hi = s;
  }
  return at(s, cy1, cy2);
}

// Offsets between keys are interpolated as plain numbers, not by the short way round, so keys of 0
// and 720 degrees make two full turns.
bool RotateTimeline::Sample(float time, float& angle) const {
  const int i = KeyAt(keys_, time);
  if (i < 0) return false;
  const Key& a = keys_[static_cast<std::size_t>(i)];
  if (i + 1 >= static_cast<int>(keys_.size())) {
    angle = a.angle;
    return true;
  }
  const float f = Fraction(keys_, i, time);
  angle = a.angle + (keys_[static_cast<std::size_t>(i) + 1].angle - a.angle) * f;
  return true;
}

void RotateTimeline::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  Bone* bone = BoneAt(skeleton, Target());
  // Zero weight on the current pose changes nothing, but from the setup pose it must still write
  // the setup value, so only the first case may leave early.
  if (!bone || (alpha <= 0 && blend == MixBlend::Current)) return;
  const float setup = bone->Data().rotation;
  float angle = 0;
  if (!Sample(time, angle)) {
    // The target is the setup rotation itself, so the bone returns to it at any weight.
    if (blend == MixBlend::Setup) bone->SetRotation(Blend(bone->Rotation(), setup, setup, alpha, blend));
    return;
  }
  const float target = setup + angle;
  if (alpha >= 1) {
    bone->SetRotation(target);
  } else if (blend == MixBlend::Setup) {
    bone->SetRotation(setup + (target - setup) * alpha);
  } else {
    // Between two poses a turn takes the short way round.
    bone->SetRotation(bone->Rotation() + math::DeltaAngle(bone->Rotation(), target) * alpha);
  }
}

bool TranslateTimeline::Sample(float time, Vec2& value) const { return SampleValue(keys_, time, value); }

void TranslateTimeline::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  Bone* bone = BoneAt(skeleton, Target());
  if (!bone || (alpha <= 0 && blend == MixBlend::Current)) return;
  const Vec2 setup{bone->Data().x, bone->Data().y};
  Vec2 offset;
  if (!Sample(time, offset)) {
    if (blend != MixBlend::Setup) return;
    // A zero offset makes the target equal the setup position, which resets the bone.
    offset = {};
  }
  bone->SetX(Blend(bone->X(), setup.x, setup.x + offset.x, alpha, blend));
  bone->SetY(Blend(bone->Y(), setup.y, setup.y + offset.y, alpha, blend));
}

bool ScaleTimeline::Sample(float time, Vec2& value) const { return SampleValue(keys_, time, value); }

void ScaleTimeline::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  Bone* bone = BoneAt(skeleton, Target());
  if (!bone || (alpha <= 0 && blend == MixBlend::Current)) return;
  const Vec2 setup{bone->Data().scaleX, bone->Data().scaleY};
  Vec2 factor;
  if (!Sample(time, factor)) {
    if (blend != MixBlend::Setup) return;
    // The neutral factor is 1, not 0: it resets the bone to its setup scale.
    factor = {1, 1};
  }
  // The factor multiplies the setup scale before blending: setup 2 and factor 1.5 aim at 3, and
  // half weight from the setup pose gives 2.5.
  bone->SetScaleX(Blend(bone->ScaleX(), setup.x, setup.x * factor.x, alpha, blend));
  bone->SetScaleY(Blend(bone->ScaleY(), setup.y, setup.y * factor.y, alpha, blend));
}

const AttachmentTimeline::Key* AttachmentTimeline::Sample(float time) const {
  const int i = KeyAt(keys_, time);
  // Points into keys_, so the result is good only while the timeline lives.
  return i < 0 ? nullptr : &keys_[static_cast<std::size_t>(i)];
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  Slot* slot = SlotAt(skeleton, Target());
  if (!slot) return;
  const Key* key = Sample(time);
  const std::string* name = key ? &key->name : nullptr;
  // Below half weight the attachment stays as the base has it.
  if (!key || alpha < 0.5f) {
    // On top of another pose the attachment is left alone; from the setup pose the slot goes back
    // to its setup attachment, so one shown earlier does not linger.
    if (blend != MixBlend::Setup) return;
    name = &slot->Data().attachmentName;
  }
  // An empty name clears the slot, whether it comes from a key or from the setup data.
  slot->SetAttachment(name->empty() ? nullptr : skeleton.GetAttachment(Target(), *name));
}

bool ColorTimeline::Sample(float time, Color& color) const {
  const int i = KeyAt(keys_, time);
  if (i < 0) return false;
  const Key& a = keys_[static_cast<std::size_t>(i)];
  if (i + 1 >= static_cast<int>(keys_.size())) {
    color = a.color;
    return true;
  }
  const Color b = keys_[static_cast<std::size_t>(i) + 1].color;
  const float f = Fraction(keys_, i, time);
  color = {a.color.r + (b.r - a.color.r) * f, a.color.g + (b.g - a.color.g) * f, a.color.b + (b.b - a.color.b) * f,
           a.color.a + (b.a - a.color.a) * f};
  return true;
}

void ColorTimeline::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  Slot* slot = SlotAt(skeleton, Target());
  if (!slot || (alpha <= 0 && blend == MixBlend::Current)) return;
  const Color setup = slot->Data().color;
  Color target;
  if (!Sample(time, target)) {
    if (blend != MixBlend::Setup) return;
    // With the target equal to the setup colour, blending from setup gives that colour at any
    // weight.
    target = setup;
  }
  slot->SetColor(BlendColor(slot->GetColor(), setup, target, alpha, blend));
}

Animation::Animation(std::string name, float duration, std::vector<std::unique_ptr<Timeline>> timelines,
                     std::vector<EventKey> events)
    : name_(std::move(name)), duration_(std::max(duration, 0.0f)), timelines_(std::move(timelines)),
      events_(std::move(events)) {
  // Stable, so events at the same time fire in the order they were given.
  // AnimationState::NoteEvents stops at the first key past its range and relies on this order.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
  for (const auto& timeline : timelines_)
    properties_.push_back(timeline->PropertyId());
  // HasProperty does a binary search, which needs sorted ids; duplicates do no harm.
  std::sort(properties_.begin(), properties_.end());
}

bool Animation::HasProperty(std::int64_t propertyId) const {
  return std::binary_search(properties_.begin(), properties_.end(), propertyId);
}

// Order matters when two timelines drive the same property: the later one writes over or blends
// onto the earlier one's result.
void Animation::Apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
  for (const auto& timeline : timelines_)
    timeline->Apply(skeleton, time, alpha, blend);
}

const std::shared_ptr<const Animation>& Animation::Empty() {
  // One shared instance, because AnimationState::Share recognises the empty animation by its
  // address.
  static const std::shared_ptr<const Animation> empty = std::make_shared<const Animation>(
      "<empty>", 0.0f, std::vector<std::unique_ptr<Timeline>>{}, std::vector<EventKey>{});
  return empty;
}

} // namespace engine::skeleton
