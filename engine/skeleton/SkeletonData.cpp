/*
 * Stores skin attachments and answers lookups by name over the loaded skeleton data. A skin keeps
 * its entries in a list for order and a map from slot and name to list position for speed. The
 * data's own lists are scanned from the front, so the first of several equal names wins. Pointers
 * returned here are not owned by the caller.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/render/SpriteAtlas.h"

namespace engine::skeleton {

void Skin::SetAttachment(int slot, std::string name, std::shared_ptr<const Attachment> attachment) {
  auto it = index_.find(std::make_pair(slot, name));
  if (it != index_.end()) {
    // Replaces the attachment in place, so the entry keeps its position and the map needs no
    // change.
    entries_[it->second].attachment = std::move(attachment);
    return;
  }
  // The size before the push is the position the new entry will get: with three entries the key
  // maps to 3, and the push fills entries_[3]. The key copies the name, so this must come before
  // the name is moved.
  index_.emplace(std::make_pair(slot, name), entries_.size());
  entries_.push_back({slot, std::move(name), std::move(attachment)});
}

const Attachment* Skin::GetAttachment(int slot, std::string_view name) const {
  auto it = index_.find(std::make_pair(slot, std::string(name)));
  return it == index_.end() ? nullptr : entries_[it->second].attachment.get();
}

// The search runs on c_, already filled by then. The pointer stays null when no skin has the
// default name.
SkeletonData::SkeletonData(Contents contents) : c_(std::move(contents)) { defaultSkin_ = FindSkin(DefaultSkinName); }

const BoneData* SkeletonData::FindBone(std::string_view name) const {
  const int index = FindBoneIndex(name);
  // Uses the bone's stored index as a list position, so the two must agree.
  return index < 0 ? nullptr : &c_.bones[static_cast<std::size_t>(index)];
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
  for (const BoneData& bone : c_.bones) {
    if (bone.name == name) return bone.index;
  }
  return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  const int index = FindSlotIndex(name);
  return index < 0 ? nullptr : &c_.slots[static_cast<std::size_t>(index)];
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
  for (const SlotData& slot : c_.slots) {
    if (slot.name == name) return slot.index;
  }
  return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& skin : c_.skins) {
    if (skin->Name() == name) return skin.get();
  }
  return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  const int index = FindEventIndex(name);
  return index < 0 ? nullptr : &c_.events[static_cast<std::size_t>(index)];
}

int SkeletonData::FindEventIndex(std::string_view name) const {
  for (std::size_t i = 0; i < c_.events.size(); ++i) {
    // Events store no index of their own, so their position in the list is the answer.
    if (c_.events[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& animation : c_.animations) {
    if (animation->Name() == name) return animation.get();
  }
  return nullptr;
}

} // namespace engine::skeleton
