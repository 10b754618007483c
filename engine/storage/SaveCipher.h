#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/Storage.h"

namespace engine {

// Password encryption of save files: AES-256-GCM under a key derived with
// PBKDF2-HMAC-SHA256 from the password and a random salt.
//
// Sealed layout: header | ciphertext | tag. The header is the magic "KVSE", the format
// version, the salt and the nonce; it is authenticated with the ciphertext, so a change
// anywhere fails the tag and nothing of the text is handed out.
//
// Deriving a key is slow on purpose, so keys are cached per (password, salt) for the run;
// writes reuse the salt of a cached key and take a fresh random nonce each time.
class SaveCipher {
public:
  static constexpr std::string_view Magic = "KVSE";
  static constexpr std::uint8_t FormatVersion = 1;
  static constexpr std::size_t SaltSize = 16;
  static constexpr std::size_t NonceSize = 12;
  static constexpr std::size_t TagSize = 16;
  static constexpr std::size_t KeySize = 32;
  static constexpr std::size_t HeaderSize = Magic.size() + 1 + SaltSize + NonceSize;
  // Fixed by the format version, so that a file cannot ask for an endless derivation.
  static constexpr int Iterations = 100000;

  static StorageStatus Seal(std::string_view plain, std::string_view password, std::string& out);
  // `out` is touched only when the tag holds.
  static StorageStatus Open(std::string_view sealed, std::string_view password, std::string& out);

  // Whether `bytes` start like a sealed file (says nothing of their integrity).
  static bool LooksSealed(std::string_view bytes);

  // "length N, sha256 XXXXXXXXXXXXXXXX": names a text in a log without showing it.
  static std::string Fingerprint(std::string_view text);

  // Key derivations so far in this run, for tests and benchmarks.
  static std::size_t DerivationCount();
  static void ClearKeyCache();
};

} // namespace engine
