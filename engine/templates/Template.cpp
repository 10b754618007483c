/*
 * Makes immutable templates from JSON, from a ready tree or around a build function. For JSON, a
 * recursive parser walks the objects depth first and fills a node tree, carrying a path such as
 * /children/0/transform so that log lines can name the place. The first error is logged and false
 * passes up through the levels until the half-filled tree is dropped and null returned; unknown
 * keys just warn. Component fields are moved out of the JSON on the way, so the parser needs a
 * value it may use up.
 */
#include "engine/templates/Template.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/templates/JsonValues.h"

namespace engine {
namespace {

// Deeper trees than this are taken for broken data rather than recursed into.
constexpr int kMaxDepth = 64;

class TreeParser {
public:
  explicit TreeParser(const std::string& source) : source_(source) {}

  // False after logging the first problem.
  bool Node(nlohmann::json& json, const std::string& at, int depth, TemplateNode& out) {
    // The root comes in at depth 0 and each child adds 1. Checking before anything is read bounds
    // the recursion.
    if (depth > kMaxDepth) return Fail(at, "nests deeper than " + std::to_string(kMaxDepth) + " objects");
    if (!json.is_object()) return Fail(at, "must be an object");
    WarnUnknown(json, at, {"name", "active", "tag", "layer", "transform", "components", "children"});
    // A missing key leaves what out already holds: the defaults of TemplateNode or, for the root's
    // name, the one Parse has set.
    if (auto it = json.find("name"); it != json.end()) {
      if (!it->is_string()) return Fail(at + "/name", "must be a text");
      out.name = it->get<std::string>();
    }
    if (auto it = json.find("active"); it != json.end()) {
      if (!it->is_boolean()) return Fail(at + "/active", "must be true or false");
      out.active = it->get<bool>();
    }
    if (auto it = json.find("tag"); it != json.end()) {
      if (!it->is_string()) return Fail(at + "/tag", "must be a text");
      out.tag = it->get<std::string>();
    }
    if (auto it = json.find("layer"); it != json.end()) {
      auto layer = json_values::ToInt(*it);
      // 3.0 passes as 3, while 3.5, -1 and 32 are refused.
      if (!layer || *layer < 0 || *layer > 31) return Fail(at + "/layer", "must be a whole number from 0 to 31");
      out.layer = *layer;
    }
    if (auto it = json.find("transform"); it != json.end()) {
      if (!Transform(*it, at + "/transform", out)) return false;
    }
    if (auto it = json.find("components"); it != json.end()) {
      if (!it->is_array()) return Fail(at + "/components", "must be a list");
      for (std::size_t i = 0; i < it->size(); ++i) {
        if (!Component((*it)[i], at + "/components/" + std::to_string(i), out)) return false;
      }
    }
    if (auto it = json.find("children"); it != json.end()) {
      if (!it->is_array()) return Fail(at + "/children", "must be a list");
      out.children.reserve(it->size());
      for (std::size_t i = 0; i < it->size(); ++i) {
        TemplateNode child;
        // The child is filled in a local and moved into the list after it has parsed whole.
        if (!Node((*it)[i], at + "/children/" + std::to_string(i), depth + 1, child)) return false;
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

private:
  bool Transform(const nlohmann::json& json, const std::string& at, TemplateNode& out) {
    if (!json.is_object()) return Fail(at, "must be an object");
    WarnUnknown(json, at, {"position", "rotation", "scale"});
    if (auto it = json.find("position"); it != json.end()) {
      auto v = json_values::ToVec3(*it);
      if (!v) return Fail(at + "/position", "must be a vector");
      out.position = *v;
    }
    if (auto it = json.find("rotation"); it != json.end()) {
      // A lone number turns in the plane of the screen.
      if (it->is_number()) {
        out.eulerAngles = {0, 0, it->get<float>()};
      } else if (auto v = json_values::ToVec3(*it)) {
        out.eulerAngles = *v;
      } else {
        return Fail(at + "/rotation", "must be a vector of Euler angles or a number");
      }
    }
    if (auto it = json.find("scale"); it != json.end()) {
      if (it->is_number()) {
        float s = it->get<float>();
        out.scale = {s, s, s};
      } else if (auto v = json_values::ToVec3(*it)) {
        // ToVec3 fills a missing z with 0, which would flatten the object, so the JSON is asked
        // whether z was given: [2, 3] becomes (2, 3, 1), but [2, 3, 0] keeps its 0.
        bool hasZ = it->is_array() ? it->size() == 3 : it->contains("z");
        out.scale = {v->x, v->y, hasZ ? v->z : 1.0f};
      } else {
        return Fail(at + "/scale", "must be a vector or a number");
      }
    }
    return true;
  }

  // Moves the entry's fields into the node, which is why json is not const: the entry is used up
  // and cannot be parsed again.
  bool Component(nlohmann::json& json, const std::string& at, TemplateNode& out) {
    if (!json.is_object()) return Fail(at, "must be an object");
    auto type = json.find("type");
    if (type == json.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
      return Fail(at + "/type", "must be the component's type name");
    }
    TemplateComponent component;
    component.type = type->get<std::string>();
    // Erased after the copy above, because erasing destroys the string that the iterator refers
    // to.
    json.erase(type);
    component.fields = std::move(json);
    out.components.push_back(std::move(component));
    return true;
  }

  // A key newly read by Node or Transform must also join the list passed in here, or it will be
  // reported as unknown.
  void WarnUnknown(const nlohmann::json& json, const std::string& at, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : json.items()) {
      bool isKnown = false;
      for (std::string_view k : known)
        isKnown = isKnown || key == k;
      if (!isKnown) Log::Warning("Template '" + source_ + "': " + Where(at) + " has unknown key '" + key + "'");
    }
  }

  // Returns false so that callers can log and leave in one return statement.
  bool Fail(const std::string& at, const std::string& problem) {
    Log::Error("Template '" + source_ + "' is malformed: " + Where(at) + " " + problem);
    return false;
  }

  static std::string Where(const std::string& at) { return at.empty() ? "the root" : at; }

  // A reference: the string must stay alive and unmoved until Node has returned.
  const std::string& source_;
};

// "UI/Views/Home.json" -> "Home".
std::string BaseName(const std::string& source) {
  // Cuts after the last slash, then at the last dot: "UI/Home.view.json" gives "Home.view". A name
  // that starts with its only dot is kept whole, so it does not end up empty.
  std::size_t slash = source.rfind('/');
  std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

} // namespace

// Public because make_shared has to call it; the Key argument, which outside code cannot
// construct, keeps creation in the factories.
Template::Template(Key, TemplateNode root, std::string source, Builder builder)
    : root_(std::move(root)), source_(std::move(source)), builder_(std::move(builder)) {}

std::shared_ptr<const Template> Template::Parse(const nlohmann::json& json, std::string source) {
  // Parses a copy through the overload below, so the caller's JSON keeps its component fields.
  return Parse(nlohmann::json(json), std::move(source));
}

std::shared_ptr<const Template> Template::Parse(nlohmann::json&& json, std::string source) {
  TemplateNode root;
  // Set before parsing, so that a "name" key in the JSON can replace it.
  root.name = BaseName(source);
  TreeParser parser(source);
  if (!parser.Node(json, "", 0, root)) return nullptr;
  // source is moved here and no earlier, as the parser reads it by reference for its log lines.
  return std::make_shared<const Template>(Key{}, std::move(root), std::move(source), Builder{});
}

std::shared_ptr<const Template> Template::FromTree(TemplateNode root, std::string source) {
  // Takes the tree as it stands: the parser's checks, such as the layer range and the depth limit,
  // are not run on it.
  return std::make_shared<const Template>(Key{}, std::move(root), std::move(source), Builder{});
}

std::shared_ptr<const Template> Template::FromBuilder(std::string name, Builder build, bool active) {
  // An empty function would make IsCodeBuilt false, and the template would be built as a plain
  // tree.
  if (!build) {
    Log::Error("Template '" + name + "': no build function given");
    return nullptr;
  }
  TemplateNode root;
  // Copied, because name itself is moved into the template's source below.
  root.name = name;
  root.active = active;
  return std::make_shared<const Template>(Key{}, std::move(root), std::move(name), std::move(build));
}

} // namespace engine
