#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// How a rotation tween gets to its angles.
enum class RotateMode {
  Fast,          // to the end rotation the shortest way
  FastBeyond360, // each Euler angle from where it is to the given value, so 360 and more make full turns
  WorldAxisAdd,  // turns by the given angles about the parent's (world's) axes, on top of other turns
  LocalAxisAdd,  // turns by the given angles about the object's own axes, on top of other turns
};

// Shortcuts for transform tweens. The tween's target is the transform, so killing that
// target stops them, and once its object is destroyed they stop without a callback and
// never touch it again. A null transform gives an empty handle (logged).
//
// The single-axis forms change only their axis at each step, so they combine with
// tweens of the other axes.
Tween DOMove(Transform* transform, Vec3 end, float duration);
Tween DOMoveX(Transform* transform, float x, float duration);
Tween DOMoveY(Transform* transform, float y, float duration);
Tween DOLocalMove(Transform* transform, Vec3 end, float duration);
Tween DOLocalMoveX(Transform* transform, float x, float duration);
Tween DOLocalMoveY(Transform* transform, float y, float duration);

// Euler angles in degrees. The axis-add modes turn by the angles (about the axis the
// vector points along, by its length), step by step, so other rotations in between
// are kept.
Tween DORotate(Transform* transform, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* transform, Quat end, float duration);
Tween DOLocalRotateQuaternion(Transform* transform, Quat end, float duration);

// Local scale.
Tween DOScale(Transform* transform, float end, float duration);
Tween DOScale(Transform* transform, Vec3 end, float duration);
Tween DOScaleX(Transform* transform, float x, float duration);
Tween DOScaleY(Transform* transform, float y, float duration);

// Shakes the local position in the x-y plane around where it is when the shake starts,
// and puts it back there at the end. `vibrato` is the number of swings over the whole
// shake; each swing turns about 180 degrees from the last, give or take up to
// `randomness` degrees; with `fadeOut` the swings shrink to nothing by the end. The
// ease is linear unless set. A duration of 0 or less makes no shake: the handle is
// empty.
Tween DOShakePosition(Transform* transform, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(Transform* transform, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);

} // namespace engine
