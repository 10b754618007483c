/*
 * Builds a posable skeleton from shared data and resolves what its slots show. Live bones and
 * slots are made in the data's order, so an index found by name in the data also picks the live
 * object; this relies on each data index being equal to its list position. Name lookups for
 * attachments go through GetAttachment, which consults whatever skin is current at that moment.
 * Posing and world transforms are separate steps, and the constructor runs them in that order.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/core/Log.h"

namespace engine::skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  for (const BoneData& bone : data_->Bones()) {
    // The parent must already be in bones_, which holds because the data lists parents first. A
    // deque does not move its elements when it grows at the end, so pointers to earlier bones stay
    // valid while later ones are added.
    Bone* parent = bone.parent >= 0 ? &bones_[static_cast<std::size_t>(bone.parent)] : nullptr;
    bones_.emplace_back(bone, *this, parent);
  }
  for (const SlotData& slot : data_->Slots()) {
    slots_.emplace_back(slot, bones_[static_cast<std::size_t>(slot.bone)]);
  }
  drawOrder_.reserve(slots_.size());
  for (Slot& slot : slots_)
    drawOrder_.push_back(&slot);
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetSkin(const Skin* skin) {
  if (skin == skin_) return;
  if (!skin_) {
    // Set before the loop, because GetAttachment reads skin_. Slots with an empty setup name are
    // left as they are.
    skin_ = skin;
    for (Slot& slot : slots_) {
      const std::string& name = slot.Data().attachmentName;
      if (!name.empty()) slot.SetAttachment(GetAttachment(slot.Data().index, name));
    }
    return;
  }
  // The new skin may be null: the lookups below then reach only the default skin, and a slot whose
  // attachment name is not found there is emptied.
  skin_ = skin;
  for (Slot& slot : slots_) {
    if (const Attachment* current = slot.GetAttachment()) {
      // The attachment's own name is the one the skins share.
      const std::string& name = current->Name();
      slot.SetAttachment(GetAttachment(slot.Data().index, name));
    }
  }
}

bool Skeleton::SetSkin(std::string_view skinName) {
  const Skin* skin = data_->FindSkin(skinName);
  if (!skin) {
    Log::Error("Skin not found: " + std::string(skinName) + " (skeleton " + data_->Name() + ")");
    return false;
  }
  SetSkin(skin);
  return true;
}

const Attachment* Skeleton::GetAttachment(int slotIndex, std::string_view attachmentName) const {
  if (skin_) {
    if (const Attachment* found = skin_->GetAttachment(slotIndex, attachmentName)) return found;
  }
  const Skin* fallback = data_->DefaultSkin();
  return fallback ? fallback->GetAttachment(slotIndex, attachmentName) : nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
  Slot* slot = FindSlot(slotName);
  if (!slot) {
    Log::Error("Slot not found: " + std::string(slotName) + " (skeleton " + data_->Name() + ")");
    return false;
  }
  if (attachmentName.empty()) {
    slot->SetAttachment(nullptr);
    return true;
  }
  // Resolved before the slot is touched, so a name that neither skin has leaves the slot's
  // attachment unchanged.
  const Attachment* attachment = GetAttachment(slot->Data().index, attachmentName);
  if (!attachment) {
    Log::Error("Attachment not found: " + std::string(attachmentName) + " in slot " + std::string(slotName) +
               " (skeleton " + data_->Name() + ")");
    return false;
  }
  slot->SetAttachment(attachment);
  return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int index = data_->FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
  const int index = data_->FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int index = data_->FindSlotIndex(name);
  return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_)
    bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  // Undoes any reordering by pointing place i at slot i. It needs drawOrder_ to be as long as
  // slots_, which the constructor sets up before its first call.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    drawOrder_[i] = &slots_[i];
  for (Slot& slot : slots_)
    slot.SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : bones_)
    bone.UpdateWorldTransform();
}

} // namespace engine::skeleton
