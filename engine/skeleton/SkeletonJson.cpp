/*
 * Turns the text of a skeleton file into one constant SkeletonData, or into null and a logged
 * error. ReadSkeletonJson makes a Loader, whose Read parses the text and fills c_ list by list:
 * bones, slots, skins, events, animations. That order matters, because names are turned into
 * indices by searching the lists already filled. A reader that meets bad input throws Problem, and
 * each enclosing Within puts its place in front of the message before it is logged. Missing
 * pictures give warnings only.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/templates/JsonValues.h"

namespace engine::skeleton {
namespace {
using nlohmann::json;

constexpr std::string_view kFormat = "kelvra-skeleton";
constexpr int kVersion = 1;

// The first problem found; thrown inside the reader only and turned into one log line.
struct Problem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) { throw Problem(what); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A key set to null counts as absent, so "x": null takes the fallback just as a missing x does.
// The pointer leads into the parsed tree and is good only while that tree lives.
const json* Find(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

float Number(const json& object, const char* key, float fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(Quoted(key) + " is not a number");
  const double d = v->get<double>();
  // The limit lies below the largest float, about 3.4e38, so the cast below stays in range; 1e39
  // is a fine double but does not fit a float.
  if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(Quoted(key) + " is out of range");
  return static_cast<float>(d);
}

int Whole(const json& object, const char* key, int fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  auto value = json_values::ToInt(*v);
  if (!value) Fail(Quoted(key) + " is not a whole number");
  return *value;
}

std::string Text(const json& object, const char* key, bool required, std::string fallback = {}) {
  const json* v = Find(object, key);
  if (!v) {
    // Required means only that the key is present: an empty text passes. Where a name is optional,
    // as with "parent" or "atlas", the callers treat empty text as none.
    if (required) Fail("no " + Quoted(key));
    return fallback;
  }
  if (!v->is_string()) Fail(Quoted(key) + " is not text");
  return v->get<std::string>();
}

Color ColorOf(const json& object, const char* key, Color fallback) {
  const json* v = Find(object, key);
  if (!v) return fallback;
  // Only an array is handed to ToColor. Any other kind becomes an empty result and fails with the
  // same message as a malformed array.
  auto c = v->is_array() ? json_values::ToColor(*v) : std::nullopt;
  if (!c) Fail(Quoted(key) + " is not a colour [r, g, b] or [r, g, b, a]");
  return *c;
}

const json& List(const json& object, const char* key, bool required) {
  // Static because the function returns a reference, which must outlive the call. An absent
  // optional list thus becomes a loop that runs zero times. A list that is present but empty
  // passes even when required, so callers that need entries test for that themselves.
  static const json empty = json::array();
  const json* v = Find(object, key);
  if (!v) {
    if (required) Fail("no " + Quoted(key));
    return empty;
  }
  if (!v->is_array()) Fail(Quoted(key) + " is not a list");
  return *v;
}

void RequireObject(const json& value) {
  if (!value.is_object()) Fail("not an object");
}

// Runs `read`, naming where a problem came from.
template <class F> void Within(const std::string& where, F&& read) {
  try {
    read();
  } catch (const Problem& p) {
    // Nested calls build the place from the inside out: a bad width in the third attachment of the
    // first skin ends as: skin 0 ("default"): attachment 2 ("body"): "width" is not a number.
    // Exceptions of other types pass through without a place.
    throw Problem(where + ": " + p.what());
  }
}

// Runs before the entry has been checked, so it has to accept a value of any kind. The index,
// counted from 0, is enough on its own; the name is added only when it is really text.
std::string Item(const char* kind, std::size_t index, const json& value) {
  std::string where = std::string(kind) + " " + std::to_string(index);
  if (value.is_object()) {
    auto name = value.find("name");
    if (name != value.end() && name->is_string()) where += " (" + Quoted(name->get<std::string>()) + ")";
  }
  return where;
}

Curve CurveOf(const json& key) {
  Curve curve;
  const json* v = Find(key, "curve");
  // An absent curve and "linear" both return the Curve as constructed, so its default kind has to
  // remain the linear one.
  if (!v) return curve;
  if (v->is_string()) {
    const std::string name = v->get<std::string>();
    if (name == "linear") return curve;
    if (name == "stepped") {
      curve.kind = Curve::Kind::Stepped;
      return curve;
    }
    Fail("unknown curve " + Quoted(name));
  }
  if (!v->is_array() || v->size() != 4) Fail("\"curve\" is not \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
  float c[4];
  for (int i = 0; i < 4; ++i) {
    if (!(*v)[i].is_number()) Fail("\"curve\" is not \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    c[i] = (*v)[i].get<float>();
    // A number such as 1e39 parses as a double but turns infinite as a float, and the range test
    // below looks at the x controls only.
    if (!std::isfinite(c[i])) Fail("\"curve\" holds a value out of range");
  }
  // x runs along the time between two keys. With both controls inside 0..1 the curve never turns
  // back in time, so each moment has one value. The y controls are free, which lets a curve
  // overshoot its end value and return.
  if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1) Fail("a bezier curve's x controls must lie within 0..1");
  curve.kind = Curve::Kind::Bezier;
  curve.cx1 = c[0];
  curve.cy1 = c[1];
  curve.cx2 = c[2];
  curve.cy2 = c[3];
  return curve;
}

// Holds the state of one reading. path_ is only a view, so the caller's text has to outlive the
// loader, and Read moves c_ out at its end, so a loader serves a single call.
class Loader {
public:
  Loader(std::string_view path) : path_(path) {}

  std::shared_ptr<const SkeletonData> Read(std::string_view text) {
    // With exceptions turned off, broken text gives a discarded value, which the next line reports
    // as a Problem like other faults.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) Fail("not valid JSON");
    if (!root.is_object()) Fail("the top level is not an object");
    const std::string format = Text(root, "format", false, std::string(kFormat));
    if (format != kFormat) Fail("format " + Quoted(format) + " is not " + Quoted(kFormat));
    const int version = Whole(root, "version", kVersion);
    if (version != kVersion) Fail("version " + std::to_string(version) + " is not " + std::to_string(kVersion));

    c_.name = Text(root, "name", false, DefaultName());
    // Read before the lists because lengths are multiplied by it as they are read: at 0.01, an x
    // of 60 is stored as 0.6. Changing it later would leave the stored values behind.
    c_.scale = Number(root, "scale", 0.01f);
    if (!(c_.scale > 0)) Fail("\"scale\" is not positive");
    const std::string atlas = Text(root, "atlas", false);
    // The atlas has to be in place before ReadSkins, which looks up the sprite of each region and
    // mesh and takes default sizes from it.
    if (!atlas.empty()) LoadAtlas(atlas);

    ReadBones(List(root, "bones", true));
    ReadSlots(List(root, "slots", false));
    ReadSkins(List(root, "skins", false));
    ReadEvents(List(root, "events", false));
    ReadAnimations(List(root, "animations", false));
    CheckSetupAttachments();
    return std::make_shared<const SkeletonData>(std::move(c_));
  }

private:
  std::string DefaultName() const {
    std::string name(path_);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only the last extension goes: "units/Hero.v2.json" gives "Hero.v2". A name whose only dot
    // comes first, such as ".hero", is kept whole, since cutting there would leave nothing.
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
  }

  void LoadAtlas(const std::string& relative) {
    std::string atlasPath = relative;
    const auto slash = path_.find_last_of('/');
    // The slash is kept in the folder part: "Hero/Hero.json" with the atlas "Hero.atlas.json"
    // gives "Hero/Hero.atlas.json". A path without a slash leaves the atlas path as written.
    if (slash != std::string_view::npos) atlasPath = std::string(path_.substr(0, slash + 1)) + relative;
    // Textures belong to the backend that draws them; headless data needs only sizes.
    static NullRenderBackend headless;
    Renderer* renderer = Renderer::Current();
    c_.atlas = SpriteAtlas::Load(atlasPath, renderer ? renderer->Backend() : headless);
    if (!c_.atlas)
      Log::Warning("Skeleton " + std::string(path_) + " is shown without pictures: its atlas did not load");
  }

  std::shared_ptr<Sprite> Region(const std::string& name) {
    // With no atlas there is nothing to search and no warning per region: LoadAtlas has already
    // logged one if a named atlas failed, and a file that names none is allowed to have no
    // pictures.
    if (!c_.atlas) return nullptr;
    auto sprite = c_.atlas->GetSprite(name);
    if (!sprite) Log::Warning("Skeleton " + std::string(path_) + ": region " + Quoted(name) + " is not in its atlas");
    return sprite;
  }

  float Length(const json& object, const char* key, float fallback = 0) {
    // The fallback is scaled along with a value that was read, so callers must give it in file
    // units.
    return Number(object, key, fallback) * c_.scale;
  }

  void ReadBones(const json& bones) {
    if (bones.empty()) Fail("\"bones\" is empty");
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < bones.size(); ++i) {
      Within(Item("bone", i, bones[i]), [&] {
        const json& b = bones[i];
        RequireObject(b);
        BoneData bone;
        // Each pass stores one bone or stops the reading, so i is also the bone's position in
        // c_.bones. Other data refers to bones by this index, so no entry may be skipped.
        bone.index = static_cast<int>(i);
        bone.name = Text(b, "name", true);
        if (!names.insert(bone.name).second) Fail("a second bone of that name");
        const std::string parent = Text(b, "parent", false);
        if (!parent.empty()) {
          // The search sees only bones already stored, so a parent's index is below its child's,
          // and a bone that names itself or a later one is refused. This rules out loops and lets
          // a walk in list order meet parents first.
          bone.parent = FindIn(c_.bones, parent);
          if (bone.parent < 0) Fail("parent " + Quoted(parent) + " is not a bone listed before it");
        }
        bone.x = Length(b, "x");
        bone.y = Length(b, "y");
        bone.rotation = Number(b, "rotation", 0);
        bone.scaleX = Number(b, "scaleX", 1);
        bone.scaleY = Number(b, "scaleY", 1);
        bone.length = Length(b, "length");
        c_.bones.push_back(std::move(bone));
      });
    }
  }

  // Returns the first match, or -1 for none, which callers must test before using it as an index.
  // The duplicate checks in the list readers make the first match the only one.
  template <class List> static int FindIn(const List& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  int BoneIndex(const json& object, const char* key) {
    const std::string name = Text(object, key, true);
    const int index = FindIn(c_.bones, name);
    if (index < 0) Fail("unknown bone " + Quoted(name));
    return index;
  }

  int SlotIndex(const json& object, const char* key) {
    const std::string name = Text(object, key, true);
    const int index = FindIn(c_.slots, name);
    if (index < 0) Fail("unknown slot " + Quoted(name));
    return index;
  }

  void ReadSlots(const json& slots) {
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      Within(Item("slot", i, slots[i]), [&] {
        const json& s = slots[i];
        RequireObject(s);
        SlotData slot;
        slot.index = static_cast<int>(i);
        slot.name = Text(s, "name", true);
        if (!names.insert(slot.name).second) Fail("a second slot of that name");
        slot.bone = BoneIndex(s, "bone");
        slot.color = ColorOf(s, "color", Color::White());
        slot.darkColor = ColorOf(s, "dark", Color::Black());
        // The file's alpha is dropped: [0.2, 0, 0, 0.5] is kept as [0.2, 0, 0, 1].
        slot.darkColor.a = 1;
        // The name cannot be checked yet because the skins are read after the slots;
        // CheckSetupAttachments does it at the end.
        slot.attachmentName = Text(s, "attachment", false);
        c_.slots.push_back(std::move(slot));
      });
    }
  }

  Vec2 Point(const json& value, bool scaled) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
      Fail("a point is not [x, y]");
    }
    const float x = value[0].get<float>(), y = value[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y)) Fail("a point is out of range");
    // Positions are lengths and take the scale, so [40, 60] becomes (0.4, 0.6) at 0.01. Texture
    // coordinates are fractions and must stay as written.
    return scaled ? Vec2{x * c_.scale, y * c_.scale} : Vec2{x, y};
  }

  // Either every vertex [x, y], or every vertex a list of [bone, x, y, weight].
  void Vertices(const json& a, std::vector<Vec2>& plain, std::vector<std::vector<VertexWeight>>& weighted) {
    const json& vertices = List(a, "vertices", true);
    if (vertices.empty()) Fail("\"vertices\" is empty");
    // The first vertex decides for the whole list: [10, 20] starts with a number and is plain,
    // [["hip", 10, 20, 1]] starts with a list and is weighted. A later vertex of the other form
    // fails in Point or in the checks below. The emptiness test must come before the element is
    // read.
    const bool isWeighted = vertices[0].is_array() && !vertices[0].empty() && vertices[0][0].is_array();
    for (const json& v : vertices) {
      if (!isWeighted) {
        plain.push_back(Point(v, true));
        continue;
      }
      if (!v.is_array() || v.empty()) Fail("a weighted vertex is not a list of [bone, x, y, weight]");
      std::vector<VertexWeight> influences;
      for (const json& w : v) {
        if (!w.is_array() || w.size() != 4 || !w[0].is_string() || !w[1].is_number() || !w[2].is_number() ||
            !w[3].is_number()) {
          Fail("a weighted vertex is not a list of [bone, x, y, weight]");
        }
        VertexWeight weight;
        const std::string bone = w[0].get<std::string>();
        weight.bone = FindIn(c_.bones, bone);
        if (weight.bone < 0) Fail("unknown bone " + Quoted(bone) + " in a weighted vertex");
        weight.position = {w[1].get<float>() * c_.scale, w[2].get<float>() * c_.scale};
        weight.weight = w[3].get<float>();
        // Tested after scaling, so a product that overflows is refused along with a number too
        // large for a float.
        if (!std::isfinite(weight.position.x) || !std::isfinite(weight.position.y) || !std::isfinite(weight.weight)) {
          Fail("a weighted vertex is out of range");
        }
        influences.push_back(weight);
      }
      weighted.push_back(std::move(influences));
    }
  }

  std::shared_ptr<const Attachment> ReadAttachment(const json& a, const std::string& name) {
    const std::string type = Text(a, "type", false, "region");
    if (type == "region") {
      RegionAttachment::Setup setup;
      setup.regionName = Text(a, "region", false, name);
      setup.sprite = Region(setup.regionName);
      const float w = setup.sprite ? setup.sprite->Rect().width : 0;
      const float h = setup.sprite ? setup.sprite->Rect().height : 0;
      setup.x = Length(a, "x");
      setup.y = Length(a, "y");
      setup.rotation = Number(a, "rotation", 0);
      setup.scaleX = Number(a, "scaleX", 1);
      setup.scaleY = Number(a, "scaleY", 1);
      // The sprite's pixel size stands in for an absent size and is scaled like a written one: 40
      // pixels become 0.4 at 0.01. With neither a sprite nor a written size, the region measures
      // 0.
      setup.width = Length(a, "width", w);
      setup.height = Length(a, "height", h);
      setup.color = ColorOf(a, "color", Color::White());
      return std::make_shared<RegionAttachment>(name, std::move(setup));
    }
    if (type == "mesh") {
      MeshAttachment::Setup setup;
      setup.regionName = Text(a, "region", false, name);
      setup.sprite = Region(setup.regionName);
      Vertices(a, setup.vertices, setup.weights);
      // Vertices fills one of the two lists and leaves the other empty, so empty weights mean
      // plain vertices.
      const std::size_t count = setup.weights.empty() ? setup.vertices.size() : setup.weights.size();
      for (const json& uv : List(a, "uvs", true))
        setup.uvs.push_back(Point(uv, false));
      if (setup.uvs.size() != count) Fail("\"uvs\" has not one point per vertex");
      const json& triangles = List(a, "triangles", true);
      // Six indices make two triangles; seven are refused, as the last one would start a triangle
      // that has no end.
      if (triangles.empty() || triangles.size() % 3 != 0) Fail("\"triangles\" is not a list of index triples");
      for (const json& t : triangles) {
        auto index = json_values::ToInt(t);
        // With 4 vertices, 0 to 3 pass and 4 fails, so each stored index names a vertex whichever
        // of the two forms was read.
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= count) {
          Fail("\"triangles\" holds an index that names no vertex");
        }
        setup.triangles.push_back(*index);
      }
      setup.color = ColorOf(a, "color", Color::White());
      return std::make_shared<MeshAttachment>(name, std::move(setup));
    }
    if (type == "boundingbox") {
      std::vector<Vec2> plain;
      std::vector<std::vector<VertexWeight>> weighted;
      Vertices(a, plain, weighted);
      // One of the lists is empty, so the larger size is the vertex count.
      if (std::max(plain.size(), weighted.size()) < 3) Fail("a bounding box needs three vertices or more");
      return std::make_shared<BoundingBoxAttachment>(name, std::move(plain), std::move(weighted));
    }
    // Fail never returns, so this path needs no return value.
    Fail("unknown attachment type " + Quoted(type));
  }

  void ReadSkins(const json& skins) {
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < skins.size(); ++i) {
      Within(Item("skin", i, skins[i]), [&] {
        const json& s = skins[i];
        RequireObject(s);
        auto skin = std::make_unique<Skin>(Text(s, "name", true));
        if (!names.insert(skin->Name()).second) Fail("a second skin of that name");
        const json& attachments = List(s, "attachments", false);
        for (std::size_t k = 0; k < attachments.size(); ++k) {
          Within(Item("attachment", k, attachments[k]), [&] {
            const json& a = attachments[k];
            RequireObject(a);
            const int slot = SlotIndex(a, "slot");
            const std::string name = Text(a, "name", true);
            // The name has to be unique only within this skin and slot. Another slot or another
            // skin may use it again, which is how skins offer different pictures under one name.
            if (skin->GetAttachment(slot, name)) Fail("a second attachment of that name in its slot");
            skin->SetAttachment(slot, name, ReadAttachment(a, name));
          });
        }
        c_.skins.push_back(std::move(skin));
      });
    }
  }

  void ReadEvents(const json& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      Within(Item("event", i, events[i]), [&] {
        const json& e = events[i];
        RequireObject(e);
        EventData event;
        event.name = Text(e, "name", true);
        // Checked before the event is stored, so the search meets earlier events only and cannot
        // match the entry itself.
        if (FindIn(c_.events, event.name) >= 0) Fail("a second event of that name");
        event.intValue = Whole(e, "int", 0);
        event.floatValue = Number(e, "float", 0);
        event.stringValue = Text(e, "string", false);
        c_.events.push_back(std::move(event));
      });
    }
  }

  // Times from 0 up, never going back.
  float KeyTime(const json& key, float& last) {
    RequireObject(key);
    const float time = Number(key, "time", 0);
    if (time < 0) Fail("a key's time is negative");
    // Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5 followed by 0.4 is not. An absent time
    // counts as 0, so it fails after any later key. The caller keeps last, one for each list that
    // has its own order.
    if (time < last) Fail("keys are not in time order");
    last = time;
    return time;
  }

  template <class Key, class MakeKey>
  std::vector<Key> Keys(const json& keys, const char* what, MakeKey make, float& end) {
    // The value comes from Find, which does not check its kind as List does. Refusing an empty
    // list means that each timeline made here has at least one key.
    if (!keys.is_array() || keys.empty()) Fail(Quoted(what) + " is not a list of keys");
    std::vector<Key> out;
    float last = 0;
    for (const json& k : keys) {
      const float time = KeyTime(k, last);
      out.push_back(make(k, time));
      // end is shared by the whole animation and gathers the latest time of all its keys, which
      // becomes the default duration.
      end = std::max(end, time);
    }
    return out;
  }

  void ReadAnimations(const json& animations) {
    for (std::size_t i = 0; i < animations.size(); ++i) {
      Within(Item("animation", i, animations[i]), [&] {
        const json& an = animations[i];
        RequireObject(an);
        const std::string name = Text(an, "name", true);
        // Animations are held by pointer and give their name through a method, so FindIn, which
        // reads a name member, does not fit.
        for (const auto& other : c_.animations) {
          if (other->Name() == name) Fail("a second animation of that name");
        }
        std::vector<std::unique_ptr<Timeline>> timelines;
        std::set<std::int64_t> properties;
        float end = 0;
        auto add = [&](std::unique_ptr<Timeline> timeline) {
          // The set is new for each animation and shared by its bone and slot entries, so a
          // property id seen before is refused even when it comes from a separate entry.
          if (!properties.insert(timeline->PropertyId()).second) Fail("a property is keyed twice");
          timelines.push_back(std::move(timeline));
        };
        const json& bones = List(an, "bones", false);
        for (std::size_t k = 0; k < bones.size(); ++k) {
          Within("bone timeline " + std::to_string(k), [&] {
            const json& b = bones[k];
            RequireObject(b);
            const int bone = BoneIndex(b, "bone");
            if (const json* keys = Find(b, "rotate")) {
              auto list = Keys<RotateTimeline::Key>(
                  *keys, "rotate",
                  [&](const json& key, float time) {
                    return RotateTimeline::Key{time, Number(key, "angle", 0), CurveOf(key)};
                  },
                  end);
              add(std::make_unique<RotateTimeline>(bone, std::move(list)));
            }
            if (const json* keys = Find(b, "translate")) {
              auto list = Keys<Vec2Key>(
                  *keys, "translate",
                  [&](const json& key, float time) {
                    return Vec2Key{time, {Length(key, "x"), Length(key, "y")}, CurveOf(key)};
                  },
                  end);
              add(std::make_unique<TranslateTimeline>(bone, std::move(list)));
            }
            if (const json* keys = Find(b, "scale")) {
              auto list = Keys<Vec2Key>(
                  *keys, "scale",
                  [&](const json& key, float time) {
                    // These are factors, not lengths: they skip c_.scale and default to 1, so
                    // {"x": 2} keeps the setup height. An absent translate offset is 0 instead.
                    return Vec2Key{time, {Number(key, "x", 1), Number(key, "y", 1)}, CurveOf(key)};
                  },
                  end);
              add(std::make_unique<ScaleTimeline>(bone, std::move(list)));
            }
          });
        }
        const json& slots = List(an, "slots", false);
        for (std::size_t k = 0; k < slots.size(); ++k) {
          Within("slot timeline " + std::to_string(k), [&] {
            const json& s = slots[k];
            RequireObject(s);
            const int slot = SlotIndex(s, "slot");
            if (const json* keys = Find(s, "attachment")) {
              auto list = Keys<AttachmentTimeline::Key>(
                  *keys, "attachment",
                  [&](const json& key, float time) {
                    std::string attachment = Text(key, "name", false);
                    // A null or missing name arrives as empty text, meaning no attachment, and
                    // needs no lookup. Any other name must exist for this slot in at least one
                    // skin; which skin will be worn is not known while reading.
                    if (!attachment.empty() && !HasAttachment(slot, attachment)) {
                      Fail("no skin has an attachment " + Quoted(attachment) + " in this slot");
                    }
                    return AttachmentTimeline::Key{time, std::move(attachment)};
                  },
                  end);
              add(std::make_unique<AttachmentTimeline>(slot, std::move(list)));
            }
            if (const json* keys = Find(s, "color")) {
              auto list = Keys<ColorTimeline::Key>(
                  *keys, "color",
                  [&](const json& key, float time) {
                    return ColorTimeline::Key{time, ColorOf(key, "color", Color::White()), CurveOf(key)};
                  },
                  end);
              add(std::make_unique<ColorTimeline>(slot, std::move(list)));
            }
          });
        }
        std::vector<EventKey> events;
        const json& eventKeys = List(an, "events", false);
        // One time order covers all event keys of the animation, whatever events they name,
        // whereas each timeline starts again from 0 in Keys.
        float lastEvent = 0;
        for (std::size_t k = 0; k < eventKeys.size(); ++k) {
          Within("event key " + std::to_string(k), [&] {
            const json& e = eventKeys[k];
            EventKey key;
            // KeyTime also checks that the entry is an object, so it comes before the other fields
            // are read.
            key.time = KeyTime(e, lastEvent);
            const std::string eventName = Text(e, "name", true);
            key.event = FindIn(c_.events, eventName);
            if (key.event < 0) Fail("unknown event " + Quoted(eventName));
            const EventData& data = c_.events[static_cast<std::size_t>(key.event)];
            // The event's own values are the fallbacks: if "step" has int 3, a key without "int"
            // carries 3 and a key with "int": 0 carries 0.
            key.intValue = Whole(e, "int", data.intValue);
            key.floatValue = Number(e, "float", data.floatValue);
            key.stringValue = Text(e, "string", false, data.stringValue);
            // Event keys do not pass through Keys, so they raise end here: with bone keys up to
            // 0.8 and an event at 1, the default duration is 1.
            end = std::max(end, key.time);
            events.push_back(std::move(key));
          });
        }
        // A written duration is taken even when it differs from the last key's time. Without one,
        // an animation that has no keys lasts 0 seconds.
        const float duration = Number(an, "duration", end);
        if (duration < 0) Fail("\"duration\" is negative");
        c_.animations.push_back(std::make_unique<Animation>(name, duration, std::move(timelines), std::move(events)));
      });
    }
  }

  bool HasAttachment(int slot, const std::string& name) const {
    for (const auto& skin : c_.skins) {
      if (skin->GetAttachment(slot, name)) return true;
    }
    return false;
  }

  // A setup attachment no skin holds would silently show nothing: say so.
  void CheckSetupAttachments() const {
    for (const SlotData& slot : c_.slots) {
      // This gives a warning only, while an animation key naming an attachment that no skin has
      // makes the whole file fail.
      if (!slot.attachmentName.empty() && !HasAttachment(slot.index, slot.attachmentName)) {
        Log::Warning("Skeleton " + std::string(path_) + ": no skin has the setup attachment " +
                     Quoted(slot.attachmentName) + " of slot " + Quoted(slot.name));
      }
    }
  }

  std::string_view path_;
  SkeletonData::Contents c_;
};

} // namespace

std::shared_ptr<const SkeletonData> ReadSkeletonJson(std::string_view text, std::string_view path) {
  try {
    // The loader lives inside the try block, so a failure discards all that was read so far:
    // callers get a complete skeleton or null.
    Loader loader(path);
    return loader.Read(text);
  } catch (const Problem& p) {
    Log::Error("Bad skeleton " + std::string(path) + ": " + p.what());
  } catch (const std::exception& e) {
    // A value of an unexpected kind deep inside the JSON.
    Log::Error("Bad skeleton " + std::string(path) + ": " + e.what());
  }
  return nullptr;
}

} // namespace engine::skeleton
