#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
}

namespace framework {

// The engine's layer numbers and standard tags.
struct Layers {
  static constexpr std::string_view DefaultName = "Default";
  static constexpr std::string_view TransparentFXName = "TransparentFX";
  static constexpr std::string_view IgnoreRaycastName = "Ignore Raycast";
  static constexpr std::string_view WaterName = "Water";
  static constexpr std::string_view UIName = "UI";
  static constexpr std::string_view BrushName = "Brush";
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr int Brush = 8;
};

struct Tags {
  static constexpr std::string_view Untagged = "Untagged";
  static constexpr std::string_view Respawn = "Respawn";
  static constexpr std::string_view Finish = "Finish";
  static constexpr std::string_view EditorOnly = "EditorOnly";
  static constexpr std::string_view MainCamera = "MainCamera";
  static constexpr std::string_view Player = "Player";
  static constexpr std::string_view GameController = "GameController";
};

// A layer mask is one bit per layer; layer numbers are taken modulo 32 (negative ones too).
class LayerMaskExtension {
public:
  static std::int32_t AddLayer(std::int32_t mask, int layer) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) | Bit(layer));
  }
  static std::int32_t RemoveLayer(std::int32_t mask, int layer) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) & ~Bit(layer));
  }
  static bool Contains(std::int32_t mask, int layer) { return (static_cast<std::uint32_t>(mask) & Bit(layer)) != 0; }
  static bool Contains(std::int32_t mask, const engine::GameObject& object);

private:
  // Shifting by 32 or more is undefined, so the layer is wrapped first.
  static std::uint32_t Bit(int layer) { return std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u); }
};

} // namespace framework
