#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Transform;
}

namespace level {

struct TextLevelPoint {
  std::string Name;
  engine::Vec3 Point;
};

struct TextLevelSprite : TextLevelPoint {
  engine::Vec3 Scale;
  engine::Vec3 EulerAngles;
  std::string SpritePath;
  std::string SpriteName;
  std::string Color;
  engine::SpriteRenderer::DrawMode DrawMode = engine::SpriteRenderer::DrawMode::Simple;
  engine::Vec2 Size;
  std::string SortingLayer;
  int OrderInLayer = 0;
};

struct TextLevelData {
  std::vector<TextLevelPoint> listPoints;
  std::vector<TextLevelSprite> listSprites;
};

// Level layouts: named points and sprite objects, read from a JSON text resource.
class TextLevelEditor {
public:
  TextLevelEditor() = delete;

  // Nothing, with the reason in `problem`, for text that is not a layout.
  static std::optional<TextLevelData> Parse(std::string_view text, std::string& problem);
  // Fills the first child of `worldRoot` (the world object, which holds "Points") from the
  // layout at `templatePath`.
  static void Load(const std::string& templatePath, engine::Transform* worldRoot);
};

} // namespace level
