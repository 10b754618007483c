#pragma once

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

class Bone;

// One slot of a posed skeleton: its bone, colour and current attachment (null for none).
class Slot {
public:
  Slot(const SlotData& data, Bone& bone);
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  const SlotData& Data() const { return data_; }
  const std::string& Name() const { return data_.name; }
  Bone& GetBone() const { return bone_; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color GetDarkColor() const { return darkColor_; }
  void SetDarkColor(Color color) { darkColor_ = color; }
  const Attachment* GetAttachment() const { return attachment_; }
  void SetAttachment(const Attachment* attachment) { attachment_ = attachment; }

  // The setup colours and the setup attachment (looked up through the skeleton's skins).
  void SetToSetupPose();

private:
  const SlotData& data_;
  Bone& bone_;
  Color color_;
  Color darkColor_;
  const Attachment* attachment_ = nullptr;
};

} // namespace engine::skeleton
