#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>

namespace framework {

// An integer stored as its bytes in the writing machine's order, tagged with that order, so
// a reader on a machine of the other order still decodes the same value.
template <std::integral T> class ByteOrderTagged {
public:
  using Bytes = std::array<std::uint8_t, sizeof(T)>;

  ByteOrderTagged() : ByteOrderTagged(T{0}) {}
  ByteOrderTagged(T value) : _endianness(std::endian::native == std::endian::little) {
    std::memcpy(_bytes.data(), &value, sizeof(T));
  }
  // As read back from storage.
  ByteOrderTagged(const Bytes& bytes, bool littleEndian) : _bytes(bytes), _endianness(littleEndian) {}

  T Value() const {
    Bytes bytes = _bytes;
    const bool nativeLittle = std::endian::native == std::endian::little;
    if (_endianness != nativeLittle) std::reverse(bytes.begin(), bytes.end());
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
  }
  operator T() const { return Value(); }

  const Bytes& RawBytes() const { return _bytes; }
  bool IsLittleEndian() const { return _endianness; }

private:
  Bytes _bytes{};
  bool _endianness;
};

using Int16S = ByteOrderTagged<std::int16_t>;
using Int64S = ByteOrderTagged<std::int64_t>;
using UInt16S = ByteOrderTagged<std::uint16_t>;
using UInt32S = ByteOrderTagged<std::uint32_t>;
using UInt64S = ByteOrderTagged<std::uint64_t>;

} // namespace framework
