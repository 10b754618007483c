#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/Storage.h"

namespace engine {

// Password encryption of save files: AES-256-GCM under a key of its own for each file.
//
// Sealed layout: header | ciphertext | tag. The header is the magic "KVSE", the format, the
// salts and the nonce; it is authenticated with the ciphertext, so a change anywhere fails
// the tag and nothing of the text is handed out. The format says how the key was made:
//
//   2  an application secret (IsApplicationSecret): the key is HKDF-SHA256 of the secret over
//      the file's random salt. Stretching a secret of 128 random bits buys nothing.
//   3  a password a person chose: it is stretched once (PBKDF2-HMAC-SHA256, Iterations) over
//      a stretch salt into a master key, and the file's key is HKDF-SHA256 of that master
//      over the file's salt. The stretched master is kept for the run and writes reuse its
//      stretch salt, so a run stretches once for all the files of one data folder.
//   1  read only, as written before: PBKDF2-HMAC-SHA256 of the password over the file's salt.
//      The next write of such a file is in the current format (for a chosen password, under
//      the same salt as its stretch salt, so the run still stretches once).
//
// Every write takes a fresh salt and nonce, so no two files share a key.
class SaveCipher {
public:
  static constexpr std::string_view Magic = "KVSE";
  static constexpr std::uint8_t LegacyFormat = 1;
  static constexpr std::uint8_t SecretFormat = 2;
  static constexpr std::uint8_t PassphraseFormat = 3;
  static constexpr std::size_t SaltSize = 16;
  static constexpr std::size_t NonceSize = 12;
  static constexpr std::size_t TagSize = 16;
  static constexpr std::size_t KeySize = 32;
  // Fixed by the format, so that a file cannot ask for an endless derivation.
  static constexpr int Iterations = 100000;

  static StorageStatus Seal(std::string_view plain, std::string_view password, std::string& out);
  // `out` is touched only when the tag holds.
  static StorageStatus Open(std::string_view sealed, std::string_view password, std::string& out);

  // Whether `bytes` start like a sealed file (says nothing of their integrity).
  static bool LooksSealed(std::string_view bytes);
  // The format a write with this password takes.
  static std::uint8_t FormatFor(std::string_view password);
  // The header's size in a file of that format; 0 for an unknown one.
  static std::size_t HeaderSize(std::uint8_t format);

  // At least 32 hexadecimal digits and nothing else: the shape of a generated secret, like
  // the one the build ships. Anything else is taken for a password a person chose.
  static bool IsApplicationSecret(std::string_view password);

  // "length N, sha256 XXXXXXXXXXXXXXXX": names a text in a log without showing it.
  static std::string Fingerprint(std::string_view text);

  // Slow derivations (PBKDF2) so far in this run, for tests and benchmarks.
  static std::size_t StretchCount();
  // Forgets the run's derived keys, as a new run starts without them.
  static void ClearKeyCache();
};

} // namespace engine
