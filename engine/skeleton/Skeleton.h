#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine::skeleton {

// A posable instance of skeleton data: bones, slots in draw order, the current skin, a
// colour that tints the whole skeleton and a scale that can mirror it (ScaleX -1 flips it
// left to right). Made in its setup pose with world transforms up to date.
class Skeleton {
public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

  // In the data's order (parents before children).
  std::deque<Bone>& Bones() { return bones_; }
  const std::deque<Bone>& Bones() const { return bones_; }
  std::deque<Slot>& Slots() { return slots_; }
  const std::deque<Slot>& Slots() const { return slots_; }
  // Back to front.
  const std::vector<Slot*>& DrawOrder() const { return drawOrder_; }
  Bone* RootBone() { return bones_.empty() ? nullptr : &bones_.front(); }

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float ScaleX() const { return scaleX_; }
  void SetScaleX(float scale) { scaleX_ = scale; }
  float ScaleY() const { return scaleY_; }
  void SetScaleY(float scale) { scaleY_ = scale; }
  // Offset of the root in skeleton space.
  float X() const { return x_; }
  void SetX(float x) { x_ = x; }
  float Y() const { return y_; }
  void SetY(float y) { y_ = y; }

  // Null when no skin is set (only the default skin is used then).
  const Skin* GetSkin() const { return skin_; }
  // Changes the skin. A slot that shows an attachment takes the new skin's attachment of
  // the same name (none when the new skins have none); with no skin before, every slot
  // takes its setup attachment. The slots' colours and the draw order are not touched.
  void SetSkin(const Skin* skin);
  // By name; an unknown name logs an error and keeps the current skin.
  bool SetSkin(std::string_view skinName);
  // From the current skin, then the default skin; null when neither has it.
  const Attachment* GetAttachment(int slotIndex, std::string_view attachmentName) const;
  // Sets a slot's attachment by name (empty name: none). False, logged, for an unknown
  // slot or an attachment that neither skin has.
  bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

  Bone* FindBone(std::string_view name);
  const Bone* FindBone(std::string_view name) const;
  int FindBoneIndex(std::string_view name) const { return data_->FindBoneIndex(name); }
  Slot* FindSlot(std::string_view name);
  int FindSlotIndex(std::string_view name) const { return data_->FindSlotIndex(name); }

  void SetToSetupPose();
  void SetBonesToSetupPose();
  // Colours, attachments and the draw order.
  void SetSlotsToSetupPose();
  // World transforms of every bone from the local pose, parents first.
  void UpdateWorldTransform();

private:
  std::shared_ptr<const SkeletonData> data_;
  std::deque<Bone> bones_;
  std::deque<Slot> slots_;
  std::vector<Slot*> drawOrder_;
  const Skin* skin_ = nullptr;
  Color color_ = Color::White();
  float scaleX_ = 1, scaleY_ = 1, x_ = 0, y_ = 0;
};

} // namespace engine::skeleton
