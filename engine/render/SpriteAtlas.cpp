/*
 * Turns a JSON description and its image into named sprites that share one texture. Load reads the
 * text, has ParseSpriteAtlasDescription check it, finds the image beside the description, decodes
 * it, creates the texture and hands both to the constructor, which builds the sprites. A failing
 * step returns null before the next begins. The parser sees only the text, so whether a rectangle
 * fits the image is left to the constructor; there a misfit costs just that sprite, while a fault
 * in the description rejects the whole atlas.
 */
#include "engine/render/SpriteAtlas.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
using nlohmann::json;

// Reads fields with their checks; the first problem is kept for the log line.
class Reader {
public:
  explicit Reader(std::string_view source) : source_(source) {}

  // Gives back false in either case, so a check can report and return in one statement. The
  // context is joined on at the moment of failure, so a later SetContext does not alter the
  // message.
  bool Fail(const std::string& what) {
    if (problem_.empty()) problem_ = context_ + what;
    return false;
  }
  void SetContext(std::string context) { context_ = std::move(context); }
  bool Failed() const { return !problem_.empty(); }
  void LogProblem() const { Log::Error("Bad sprite atlas " + std::string(source_) + ": " + problem_); }

  // An optional field that is absent counts as success and leaves `out` as it was, which is how
  // the defaults in the structs survive. A field of the wrong type fails even when optional.
  bool Text(const json& object, const char* key, std::string& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? Fail(std::string("no \"") + key + "\"") : true;
    if (!it->is_string()) return Fail(std::string("\"") + key + "\" is not text");
    out = it->get<std::string>();
    return true;
  }
  bool Number(const json& object, const char* key, float& out, bool required) {
    auto it = object.find(key);
    if (it == object.end()) return required ? Fail(std::string("no \"") + key + "\"") : true;
    if (!it->is_number()) return Fail(std::string("\"") + key + "\" is not a number");
    out = it->get<float>();
    return true;
  }
  bool Whole(const json& object, const char* key, int& out) {
    float value = 0;
    if (!Number(object, key, value, true)) return false;
    // The limit keeps the cast within int, and lets the constructor add two such values (at most
    // 200 million) without overflow.
    if (std::floor(value) != value || std::fabs(value) > 1e8f) {
      return Fail(std::string("\"") + key + "\" is not a whole number");
    }
    out = static_cast<int>(value);
    return true;
  }

private:
  std::string_view source_;
  std::string context_;
  std::string problem_;
};
// The optional "border": four whole pixel counts, none negative, that fit the rectangle.
bool ReadBorder(Reader& reader, const json& sprite, SpriteAtlasEntry& entry) {
  // `entry` must already hold its checked width and height, because the borders are compared with
  // them below.
  auto it = sprite.find("border");
  if (it == sprite.end()) return true;
  if (!it->is_array() || it->size() != 4) return reader.Fail("\"border\" is not a list of four numbers");
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const json& v = (*it)[i];
    if (!v.is_number()) return reader.Fail("\"border\" is not a list of four numbers");
    const double d = v.get<double>();
    if (std::floor(d) != d || d < 0 || d > 1e8) {
      return reader.Fail("\"border\" holds a value that is not a whole count");
    }
    values[i] = static_cast<int>(d);
  }
  // Opposite edges are summed: left 6 and right 5 fail on a sprite 10 wide, while 5 and 5 pass and
  // leave no centre column.
  if (values[0] + values[2] > entry.w || values[1] + values[3] > entry.h) {
    return reader.Fail("\"border\" is wider or higher than the sprite");
  }
  // Written only after all four values have passed, so a failure leaves the entry's borders at 0.
  entry.borderLeft = values[0];
  entry.borderBottom = values[1];
  entry.borderRight = values[2];
  entry.borderTop = values[3];
  return true;
}

// The optional "filter": "nearest" or "linear".
bool ReadFilter(Reader& reader, const json& root, TextureFilter& out) {
  if (!root.contains("filter")) return true;
  std::string name;
  // The key is known to exist here, so this call can fail only on a value that is not text.
  if (!reader.Text(root, "filter", name, true)) return false;
  if (name == "nearest") {
    out = TextureFilter::Nearest;
  } else if (name == "linear") {
    out = TextureFilter::Linear;
  } else {
    return reader.Fail("\"filter\" is neither \"nearest\" nor \"linear\"");
  }
  return true;
}

// `relative` taken from the folder of `file` ("Sprites/a.json", "a.png" -> "Sprites/a.png").
std::string Sibling(std::string_view file, std::string_view relative) {
  // The cut falls after the last slash, so the folder part keeps it; a file without a folder
  // yields `relative` unchanged.
  std::size_t slash = file.find_last_of('/');
  if (slash == std::string_view::npos) return std::string(relative);
  return std::string(file.substr(0, slash + 1)) + std::string(relative);
}
} // namespace

std::optional<SpriteAtlasDescription> ParseSpriteAtlasDescription(std::string_view text, std::string_view source) {
  Reader reader(source);
  // With exceptions off, malformed text comes back as a discarded value, tested next, instead of
  // throwing.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    reader.Fail("not valid JSON");
  } else if (!root.is_object()) {
    reader.Fail("the top level is not an object");
  }
  SpriteAtlasDescription out;
  if (!reader.Failed()) {
    // The results of these calls can be ignored: the reader remembers the first problem, and the
    // tests of Failed() below stop the work.
    reader.Text(root, "image", out.image, true);
    reader.Number(root, "pixelsPerUnit", out.pixelsPerUnit, false);
    reader.Text(root, "tag", out.tag, false);
    ReadFilter(reader, root, out.filter);
    if (!reader.Failed() && !(out.pixelsPerUnit > 0)) reader.Fail("\"pixelsPerUnit\" is not positive");
  }
  if (!reader.Failed()) {
    auto sprites = root.find("sprites");
    if (sprites == root.end()) {
      reader.Fail("no \"sprites\"");
    } else if (!sprites->is_array()) {
      reader.Fail("\"sprites\" is not a list");
    } else {
      // An empty list is valid and gives an atlas without sprites. The first bad entry ends the
      // loop and, with it, the whole parse.
      for (std::size_t i = 0; i < sprites->size() && !reader.Failed(); ++i) {
        const json& s = (*sprites)[i];
        // Set before any check of the entry, so a message reads like: sprite 2: no "x".
        reader.SetContext("sprite " + std::to_string(i) + ": ");
        if (!s.is_object()) {
          reader.Fail("not an object");
          break;
        }
        SpriteAtlasEntry entry;
        float ppu = 0;
        // Presence is noted separately because `ppu` stays 0 when the field is absent. An explicit
        // 0 is then an error, while an absent field leaves the optional empty and the constructor
        // uses the atlas's value.
        bool hasPpu = s.contains("pixelsPerUnit");
        // The chain stops at the first failing field, so the reported problem follows this order.
        bool ok = reader.Text(s, "name", entry.name, true) && reader.Whole(s, "x", entry.x) &&
                  reader.Whole(s, "y", entry.y) && reader.Whole(s, "w", entry.w) && reader.Whole(s, "h", entry.h) &&
                  reader.Number(s, "pivotX", entry.pivotX, false) && reader.Number(s, "pivotY", entry.pivotY, false) &&
                  reader.Number(s, "pixelsPerUnit", ppu, false);
        if (!ok) break;
        if (entry.w <= 0 || entry.h <= 0 || entry.x < 0 || entry.y < 0) {
          reader.Fail("\"" + entry.name + "\" has an empty or negative rectangle");
          break;
        }
        // Comes after the rectangle check, so the borders are measured against a positive width
        // and height.
        if (!ReadBorder(reader, s, entry)) break;
        if (hasPpu) {
          if (!(ppu > 0)) {
            reader.Fail("\"" + entry.name + "\" has no positive pixelsPerUnit");
            break;
          }
          entry.pixelsPerUnit = ppu;
        }
        out.sprites.push_back(std::move(entry));
      }
    }
  }
  // All problems meet here, which gives one log line for each rejected description.
  if (reader.Failed()) {
    reader.LogProblem();
    return std::nullopt;
  }
  return out;
}

SpriteAtlas::SpriteAtlas(const SpriteAtlasDescription& description, std::shared_ptr<Texture> texture,
                         std::string_view source)
    : tag_(description.tag), texture_(std::move(texture)) {
  // Without a texture the image counts as 0x0, so an entry with a positive size at a non-negative
  // position is left out.
  const int texW = texture_ ? texture_->Width() : 0;
  const int texH = texture_ ? texture_->Height() : 0;
  for (const auto& e : description.sprites) {
    // Touching the edge is allowed: x 90 with w 10 fits an image 100 wide, x 91 does not.
    if (e.x + e.w > texW || e.y + e.h > texH) {
      Log::Error("Sprite \"" + e.name + "\" of atlas " + std::string(source) + " lies outside its " +
                 std::to_string(texW) + "x" + std::to_string(texH) + " image");
      continue;
    }
    RectF rect{static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.w), static_cast<float>(e.h)};
    auto sprite = Sprite::Create(e.name, texture_, rect, {e.pivotX, e.pivotY},
                                 e.pixelsPerUnit.value_or(description.pixelsPerUnit));
    sprite->SetBorder({static_cast<float>(e.borderLeft), static_cast<float>(e.borderBottom),
                       static_cast<float>(e.borderRight), static_cast<float>(e.borderTop)});
    sprites_.push_back(std::move(sprite));
  }
}

// A linear search in description order, so with duplicate names the later ones can be reached only
// through Sprites().
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
  for (const auto& sprite : sprites_) {
    if (sprite->Name() == name) return sprite;
  }
  return nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view jsonPath, IRenderBackend& backend) {
  auto text = Resources::LoadText(jsonPath);
  if (!text) {
    Log::Error("Sprite atlas not found: " + std::string(jsonPath));
    return nullptr;
  }
  auto description = ParseSpriteAtlasDescription(*text, jsonPath);
  if (!description) return nullptr;
  const std::string imagePath = Sibling(jsonPath, description->image);
  auto bytes = Resources::LoadBytes(imagePath);
  if (!bytes) {
    Log::Error("Sprite atlas " + std::string(jsonPath) + ": image not found: " + imagePath);
    return nullptr;
  }
  Image image = LoadImageFor(backend, *bytes);
  if (image.Empty()) {
    Log::Error("Sprite atlas " + std::string(jsonPath) + ": cannot decode " + imagePath);
    return nullptr;
  }
  auto texture = backend.CreateTexture(image, description->filter);
  // No message is logged here, unlike at the other failures of this function.
  if (!texture) return nullptr;
  // The path serves the constructor only for naming the atlas in its messages.
  return std::make_shared<SpriteAtlas>(*description, std::move(texture), jsonPath);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view jsonPath) {
  // A renderer must be current before this is called, because the texture is made by its backend.
  Renderer* renderer = Renderer::Current();
  if (!renderer) {
    Log::Error("Cannot load sprite atlas " + std::string(jsonPath) + ": no renderer");
    return nullptr;
  }
  return Load(jsonPath, renderer->Backend());
}

} // namespace engine
