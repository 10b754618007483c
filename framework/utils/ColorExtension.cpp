/*
 * Converts colors to and from hex text. Parsing strips the leading '#' characters and reads two
 * digits per channel; writing turns each channel into a byte and emits its high digit first.
 */
#include "framework/utils/ColorExtension.h"

#include <cmath>

#include "engine/core/ColorUtility.h"

namespace framework {
namespace {

int ChannelByte(float channel) {
  // NaN reads as 0; the rest is clamped first so the conversion is defined.
  if (!(channel > 0)) return 0;
  if (channel >= 1) return 255;
  // In the default rounding mode, ties go to the even number: 0.5 * 255 = 127.5 becomes 128,
  // written as "80".
  return static_cast<int>(std::nearbyint(channel * 255.0f));
}

void AppendHex(int value, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

} // namespace

engine::Color ColorExtension::HexToColor(std::string_view text) {
  while (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return engine::Color::Black();
  // Alpha starts at 1, so six digits give an opaque color.
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < text.size() / 2; ++i) {
    int high = engine::HexDigit(text[2 * i]);
    int low = engine::HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return engine::Color::Black();
    // "80" reads as 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::string ColorExtension::GetHexRGB(engine::Color color) {
  std::string out;
  AppendHex(ChannelByte(color.r), out);
  AppendHex(ChannelByte(color.g), out);
  AppendHex(ChannelByte(color.b), out);
  return out;
}

std::string ColorExtension::GetHexRGBA(engine::Color color) {
  std::string out = GetHexRGB(color);
  AppendHex(ChannelByte(color.a), out);
  return out;
}

} // namespace framework
