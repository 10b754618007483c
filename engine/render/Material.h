#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// Named values a shader reads (tint, stencil settings, flash amount), keyed by a property
// id that is looked up once by name. Properties of one map are either a number (floats and
// ints alike) or a colour; reading a property that was never set gives the fallback.
class ShaderProperties {
public:
  // The same id for the same name for the whole run.
  static int PropertyToId(std::string_view name);

  bool HasFloat(int id) const { return numbers_.count(id) != 0; }
  float GetFloat(int id, float fallback = 0) const;
  void SetFloat(int id, float value) { numbers_[id] = value; }
  int GetInt(int id, int fallback = 0) const;
  void SetInt(int id, int value) { numbers_[id] = static_cast<float>(value); }
  bool HasColor(int id) const { return colors_.count(id) != 0; }
  Color GetColor(int id, Color fallback = Color::White()) const;
  void SetColor(int id, Color value) { colors_[id] = value; }
  bool IsEmpty() const { return numbers_.empty() && colors_.empty(); }
  void Clear();

private:
  std::unordered_map<int, float> numbers_;
  std::unordered_map<int, Color> colors_;
};

// A shader by name with its property values. Renderers hold materials by shared pointer,
// so a change made through one renderer's shared material shows on every renderer that
// draws with it. The engine's draw path reads "_Color" as a tint; the stencil properties
// "_StencilComp" and "_StencilRef" tell world renderers how they meet sprite masks.
class Material : public ShaderProperties {
public:
  explicit Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}
  static std::shared_ptr<Material> Create(std::string shaderName) {
    return std::make_shared<Material>(std::move(shaderName));
  }

  const std::string& ShaderName() const { return shaderName_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

private:
  std::string shaderName_;
  std::string name_;
};

// Per-renderer overrides of material properties; copied in and out of a renderer.
class MaterialPropertyBlock : public ShaderProperties {};

// Stencil comparisons as the stencil properties hold them.
namespace StencilCompare {
inline constexpr int Equal = 3;
inline constexpr int NotEqual = 6;
inline constexpr int Always = 8;
} // namespace StencilCompare

} // namespace engine
