/*
 * Changes the letter case of UTF-8 text by decoding one code point at a time, mapping it through
 * fixed ranges and encoding the result. Upper and lower casing of strings share one loop that
 * takes the mapping as a parameter; title casing runs its own, because it must remember whether it
 * is inside a word. A byte that does not decode is copied as it stands and decoding resumes at the
 * next byte, so damaged input is neither dropped nor able to stall a loop.
 */
#include "framework/utils/TextCase.h"

#include <cstdint>

namespace framework {
namespace {

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[i]; returns kInvalid (and length 1) for a bad byte.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  length = 1;
  if (b0 < 0x80) return b0;
  std::size_t need = 0;
  char32_t cp = 0;
  // The lead byte gives the number of continuation bytes and the top bits. For C6 A1, 0xC6 gives
  // need 1 and cp 6, and the loop then makes (6 << 6) | 0x21 = 0x1A1.
  if ((b0 & 0xE0) == 0xC0) {
    need = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3;
    cp = b0 & 0x07;
  } else {
    return kInvalid;
  }
  // i + need is the index of the last byte of the sequence. The test must precede the loop, since
  // byte() does not check its index.
  if (i + need >= text.size()) return kInvalid;
  for (std::size_t k = 1; k <= need; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms and surrogates are not valid UTF-8.
  if ((need == 1 && cp < 0x80) || (need == 2 && cp < 0x800) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return kInvalid;
  // Set only after every check has passed: a failure leaves it at 1, so a good character right
  // after a bad lead byte is still found.
  length = need + 1;
  return cp;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Blocks where upper and lower case alternate: `evenUpper` says which parity is upper case.
bool IsAlternatingBlock(char32_t c, bool& evenUpper) {
  if (InRange(c, 0x0100, 0x0137) || InRange(c, 0x014A, 0x0177) || InRange(c, 0x1E00, 0x1E95) ||
      InRange(c, 0x1EA0, 0x1EFF)) {
    evenUpper = true;
    return true;
  }
  // U+0138 has no partner, which shifts the capitals to odd values until U+0149 shifts them back.
  if (InRange(c, 0x0139, 0x0148) || InRange(c, 0x0179, 0x017E)) {
    evenUpper = false;
    return true;
  }
  return false;
}

template <class F> std::string MapEach(std::string_view text, F map) {
  std::string out;
  // No mapping here needs more bytes than its source (U+1E9E even shrinks from three to two), so
  // this capacity is enough.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    char32_t cp = Decode(text, i, length);
    if (cp == kInvalid) {
      out += text[i];
    } else {
      Encode(map(cp), out);
    }
    i += length;
  }
  return out;
}

} // namespace

char32_t TextCase::ToUpper(char32_t c) {
  if (InRange(c, 'a', 'z')) return c - 0x20;
  if (c < 0x80) return c;
  // U+00F7 is the division sign; without the exclusion it would become the multiplication sign,
  // U+00D7.
  if (InRange(c, 0x00E0, 0x00FE) && c != 0x00F7) return c - 0x20;
  if (c == 0x00FF) return 0x0178;
  if (c == 0x0131) return 'I';
  if (c == 0x017F) return 'S';
  if (c == 0x01A1 || c == 0x01B0) return c - 1;
  if (c == 0x1E9B) return 0x1E60;
  bool evenUpper = true;
  if (IsAlternatingBlock(c, evenUpper)) {
    // Partners differ by one: U+0101 is odd where capitals are even and gives U+0100, while U+013A
    // is even where capitals are odd and gives U+0139.
    bool even = (c % 2) == 0;
    if (even != evenUpper) return c - 1;
  }
  return c;
}

char32_t TextCase::ToLower(char32_t c) {
  if (InRange(c, 'A', 'Z')) return c + 0x20;
  if (c < 0x80) return c;
  if (InRange(c, 0x00C0, 0x00DE) && c != 0x00D7) return c + 0x20;
  if (c == 0x0178) return 0x00FF;
  if (c == 0x0130) return 'i';
  if (c == 0x01A0 || c == 0x01AF) return c + 1;
  if (c == 0x1E9E) return 0x00DF;
  bool evenUpper = true;
  if (IsAlternatingBlock(c, evenUpper)) {
    bool even = (c % 2) == 0;
    if (even == evenUpper) return c + 1;
  }
  return c;
}

// False for ß: neither mapping changes it, although U+1E9E lowers to it.
bool TextCase::IsCased(char32_t c) { return ToUpper(c) != c || ToLower(c) != c; }

bool TextCase::IsLetter(char32_t c) {
  if (InRange(c, 'a', 'z') || InRange(c, 'A', 'Z')) return true;
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  // Latin-1 letters through Latin Extended-B, IPA and the Latin Extended Additional block.
  if (InRange(c, 0x00C0, 0x02AF) || InRange(c, 0x1E00, 0x1EFF)) return true;
  return IsCased(c);
}

bool TextCase::IsCombiningMark(char32_t c) { return InRange(c, 0x0300, 0x036F); }

std::string TextCase::ToUpper(std::string_view text) {
  return MapEach(text, [](char32_t c) { return ToUpper(c); });
}

std::string TextCase::ToLower(std::string_view text) {
  return MapEach(text, [](char32_t c) { return ToLower(c); });
}

std::string TextCase::ToTitleCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inWord = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    char32_t cp = Decode(text, i, length);
    if (cp == kInvalid) {
      out += text[i];
      inWord = false;
      i += length;
      continue;
    }
    const bool letter = IsLetter(cp);
    const bool digit = InRange(cp, '0', '9');
    const bool apostrophe = cp == '\'' || cp == 0x2019;
    if (letter && !inWord) {
      Encode(ToUpper(cp), out);
      inWord = true;
    } else if (letter || digit || (inWord && (apostrophe || IsCombiningMark(cp)))) {
      // A digit also opens a word, so "3D" becomes "3d". Apostrophes and marks only continue one,
      // and the case mapping leaves them unchanged.
      Encode(ToLower(cp), out);
      inWord = true;
    } else {
      Encode(cp, out);
      inWord = false;
    }
    i += length;
  }
  return out;
}

} // namespace framework
