/*
 * Gives a slot its setup colours; the attachment stays null after construction until
 * SetToSetupPose looks it up by slot index and name, or SetAttachment supplies one.
 */
#include "engine/skeleton/Slot.h"

#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

Slot::Slot(const SlotData& data, Bone& bone)
    : data_(data), bone_(bone), color_(data.color), darkColor_(data.darkColor) {}

void Slot::SetToSetupPose() {
  color_ = data_.color;
  darkColor_ = data_.darkColor;
  attachment_ =
      data_.attachmentName.empty() ? nullptr : bone_.GetSkeleton().GetAttachment(data_.index, data_.attachmentName);
}

} // namespace engine::skeleton
