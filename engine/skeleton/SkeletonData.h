#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Attachment.h"

namespace engine {
class SpriteAtlas;
}

namespace engine::skeleton {

// A bone's setup pose relative to its parent, in world units and degrees
// (counter-clockwise). Parents come before their children in the data's bone list.
struct BoneData {
  int index = 0;
  std::string name;
  int parent = -1; // -1 for a root
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float length = 0;
};

// A place in the draw order, carried by a bone, with its setup colour and attachment
// (empty for none). The data's slot list is the setup draw order, back to front. The dark
// colour is what the texture's black turns into where a renderer tints black.
struct SlotData {
  int index = 0;
  std::string name;
  int bone = 0;
  Color color = Color::White();
  Color darkColor = Color::Black();
  std::string attachmentName;
};

// A named event that animations fire, with its default values.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// Attachments by slot and attachment name. A skeleton looks an attachment up in its
// current skin first and then in the data's "default" skin.
class Skin {
public:
  struct Entry {
    int slot = 0;
    std::string name;
    std::shared_ptr<const Attachment> attachment;
  };

  explicit Skin(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // A second entry for the same slot and name replaces the first.
  void SetAttachment(int slot, std::string name, std::shared_ptr<const Attachment> attachment);
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  // In the order they were added.
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  std::string name_;
  std::vector<Entry> entries_;
  std::map<std::pair<int, std::string>, std::size_t, std::less<>> index_;
};

// Everything a skeleton file holds, immutable once loaded and shared by every skeleton
// made from it. Lookups by name are exact and case-sensitive; they answer null (or -1 for
// an index) when there is no such name.
class SkeletonData {
public:
  static constexpr std::string_view DefaultSkinName = "default";

  struct Contents {
    std::string name;
    float scale = 0.01f;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::shared_ptr<SpriteAtlas> atlas;
  };
  explicit SkeletonData(Contents contents);
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  const std::string& Name() const { return c_.name; }
  // World units per unit of the file.
  float Scale() const { return c_.scale; }
  const std::vector<BoneData>& Bones() const { return c_.bones; }
  const std::vector<SlotData>& Slots() const { return c_.slots; }
  const std::vector<std::unique_ptr<Skin>>& Skins() const { return c_.skins; }
  const std::vector<EventData>& Events() const { return c_.events; }
  // In file order.
  const std::vector<std::unique_ptr<Animation>>& Animations() const { return c_.animations; }
  // The images of the regions; null when the file names none.
  const std::shared_ptr<SpriteAtlas>& Atlas() const { return c_.atlas; }

  const Skin* DefaultSkin() const { return defaultSkin_; }
  const BoneData* FindBone(std::string_view name) const;
  int FindBoneIndex(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  int FindEventIndex(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

private:
  Contents c_;
  const Skin* defaultSkin_ = nullptr;
};

} // namespace engine::skeleton
