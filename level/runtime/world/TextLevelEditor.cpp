/*
 * Turns a JSON layout into plain data, then into scene objects. Parse checks the whole text before
 * Load creates anything, so a layout with one bad entry adds no objects at all. Load puts points
 * under "Points" and sprites under the world object, which must already be the first child of the
 * given root. Nothing is cleared beforehand, so loading twice adds a second set of objects.
 */
#include "level/runtime/world/TextLevelEditor.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/ColorUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLoading.h"
#include "engine/resources/Resources.h"
#include "framework/utils/CompositeFormat.h"

namespace level {

namespace {

using Json = nlohmann::json;

// Layout values: an absent key keeps the default; a present one of the wrong kind is an error.
class Fields {
public:
  // Only a reference to the JSON object is kept, so a Fields must not outlive the parsed document.
  explicit Fields(const Json& object) : object_(object) {
    if (!object_.is_object()) throw std::invalid_argument("an entry is not an object");
  }
  void Text(const char* key, std::string& out) const {
    if (const Json* v = Find(key)) {
      if (!v->is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
      out = v->get<std::string>();
    }
  }
  // Takes the object as a parameter, unlike Text and Int, so that Vector can read the members of a
  // nested object with the same checks.
  void Float(const Json& object, const char* key, float& out) const {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
    const double d = it->get<double>();
    if (!std::isfinite(d)) throw std::invalid_argument(std::string(key) + " is not finite");
    out = static_cast<float>(d);
  }
  // Components are read one by one, so a partial vector is allowed: {"x": 2} sets x to 2 and
  // leaves y and z as they were.
  void Vector(const char* key, engine::Vec3& out) const {
    if (const Json* v = Find(key)) {
      if (!v->is_object()) throw std::invalid_argument(std::string(key) + " is not a vector");
      Float(*v, "x", out.x);
      Float(*v, "y", out.y);
      Float(*v, "z", out.z);
    }
  }
  void Vector(const char* key, engine::Vec2& out) const {
    if (const Json* v = Find(key)) {
      if (!v->is_object()) throw std::invalid_argument(std::string(key) + " is not a vector");
      Float(*v, "x", out.x);
      Float(*v, "y", out.y);
    }
  }
  void Int(const char* key, int& out) const {
    if (const Json* v = Find(key)) {
      // The JSON library stores 2.0 as a floating-point number, so it is refused here although its
      // value is whole; 2 is accepted.
      if (!v->is_number_integer()) throw std::invalid_argument(std::string(key) + " is not a whole number");
      const auto i = v->get<std::int64_t>();
      // Checked in 64 bits before narrowing: 2147483648 is one above INT32_MAX and throws instead
      // of wrapping to a negative number.
      if (i < INT32_MIN || i > INT32_MAX) throw std::invalid_argument(std::string(key) + " is out of range");
      out = static_cast<int>(i);
    }
  }

private:
  // An explicit null counts as an absent key, so both leave the caller's default in place.
  const Json* Find(const char* key) const {
    auto it = object_.find(key);
    return it == object_.end() || it->is_null() ? nullptr : &*it;
  }
  const Json& object_;
};

// Appends one T per array item, in file order. An absent or null list adds nothing, while an item
// that is not an object makes the Fields constructor throw and ends the whole read.
template <class T, class Read> void ReadList(const Json& root, const char* key, std::vector<T>& out, Read read) {
  auto it = root.find(key);
  if (it == root.end() || it->is_null()) return;
  if (!it->is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
  for (const Json& item : *it) {
    T entry{};
    read(Fields(item), entry);
    out.push_back(std::move(entry));
  }
}

} // namespace

std::optional<TextLevelData> TextLevelEditor::Parse(std::string_view text, std::string& problem) {
  // The last argument turns parse exceptions off; bad syntax then comes back as a discarded value,
  // tested next.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    problem = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  TextLevelData data;
  try {
    ReadList(root, "listPoints", data.listPoints, [](const Fields& f, TextLevelPoint& p) {
      f.Text("Name", p.Name);
      f.Vector("Point", p.Point);
    });
    ReadList(root, "listSprites", data.listSprites, [](const Fields& f, TextLevelSprite& s) {
      f.Text("Name", s.Name);
      f.Vector("Point", s.Point);
      f.Vector("Scale", s.Scale);
      f.Vector("EulerAngles", s.EulerAngles);
      f.Text("SpritePath", s.SpritePath);
      f.Text("SpriteName", s.SpriteName);
      f.Text("Color", s.Color);
      // Read as an int first, since the range has to be checked before the cast to the enum; an
      // absent key gives 0.
      int drawMode = 0;
      f.Int("DrawMode", drawMode);
      if (drawMode < 0 || drawMode > 2) throw std::invalid_argument("DrawMode is not 0, 1 or 2");
      s.DrawMode = static_cast<engine::SpriteRenderer::DrawMode>(drawMode);
      f.Vector("Size", s.Size);
      f.Text("SortingLayer", s.SortingLayer);
      f.Int("OrderInLayer", s.OrderInLayer);
    });
  } catch (const std::invalid_argument& error) {
    problem = error.what();
    return std::nullopt;
  }
  return data;
}

void TextLevelEditor::Load(const std::string& templatePath, engine::Transform* worldRoot) {
  auto text = engine::Resources::LoadText(templatePath);
  if (!text) {
    engine::Log::Warning("File not exists on link: " + templatePath);
    return;
  }
  std::string problem;
  auto data = Parse(*text, problem);
  if (!data) {
    // A broken layout loads as an empty one.
    engine::Log::Error("Level layout " + templatePath + " is not readable: " + problem);
    return;
  }
  // Without a world object there is nothing to fill, and the layout is dropped without a message.
  if (worldRoot == nullptr || worldRoot->ChildCount() == 0) return;
  engine::Transform* world = worldRoot->GetChild(0);
  // May be null; points then go directly under the world object, whereas PrefabWorldView searches
  // only below "Points".
  engine::Transform* points = world->Find("Points");
  engine::Scene* scene = world->Owner()->GetScene();

  for (const TextLevelPoint& point : data->listPoints) {
    engine::GameObject* object = scene->CreateGameObject(point.Name);
    object->GetTransform()->SetParent(points ? points : world, true);
    // Set after parenting, so the layout's position is the one that finally holds.
    object->GetTransform()->SetPosition(point.Point);
  }

  for (const TextLevelSprite& sprite : data->listSprites) {
    engine::GameObject* object = scene->CreateGameObject(sprite.Name);
    engine::Transform* transform = object->GetTransform();
    transform->SetParent(world, true);
    transform->SetLocalScale(sprite.Scale);
    transform->SetEulerAngles(sprite.EulerAngles);
    transform->SetPosition(sprite.Point);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();

    // A path that yields no sprites is logged, but the object stays in the scene and still gets
    // its colour, size and sorting below.
    const auto sprites = engine::LoadSpritesAt(sprite.SpritePath);
    if (sprites.empty()) {
      engine::Log::Error(framework::CompositeFormat::Format("Not exists path {0}", {sprite.SpritePath}));
    } else {
      for (const auto& candidate : sprites) {
        // The first sprite with the exact name wins. If none matches, no sprite is set and nothing
        // is logged.
        if (candidate->Name() == sprite.SpriteName) {
          renderer->SetSprite(candidate);
          break;
        }
      }
    }
    // An empty colour is treated as not given and passes without a warning; only a non-empty text
    // that fails to parse is reported.
    if (auto color = engine::ColorUtility::TryParseHtmlString(sprite.Color)) {
      renderer->SetColor(*color);
    } else if (!sprite.Color.empty()) {
      engine::Log::Warning("Layout sprite " + sprite.Name + ": colour " + sprite.Color +
                           " is not a colour, white used");
    }
    renderer->SetDrawMode(sprite.DrawMode);
    renderer->SetSize(sprite.Size);
    if (!sprite.SortingLayer.empty()) renderer->SetSortingLayerName(sprite.SortingLayer); // absent: Default
    renderer->SetSortingOrder(sprite.OrderInLayer);
  }

  // Moved last, once the sprites have joined the same parent, so "Points" ends up ahead of them
  // among the world's children.
  if (points) points->SetAsFirstSibling();
}

} // namespace level
