#include "engine/storage/SaveCipher.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <climits>
#include <memory>
#include <vector>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

namespace engine {

namespace {

using Key = std::array<unsigned char, SaveCipher::KeySize>;
using Digest = std::array<unsigned char, 32>;

// Binds a file key to its use, so the same secret and salt never make a key for anything else.
constexpr std::string_view kKeyInfo = "kelvra save file key";

struct StretchedKey {
  Digest password; // a digest, so the cache does not keep the password itself
  std::string salt;
  Key key;
};

// A handful of entries: the run's own stretch salt and the salts of the files it read.
constexpr std::size_t kCacheLimit = 8;

// One stretch serves both formats that stretch: format 3's master under its stretch salt is
// made exactly as format 1's file key under the file's salt. So a run that reads a format 1
// file writes its successor under that same salt, and stretches once.
struct CipherState {
  std::vector<StretchedKey> stretched;
  // Per password, the stretch salt its writes take: one it made, or that of a file that
  // passed its tag check. A damaged or planted file never chooses it.
  std::vector<std::pair<Digest, std::string>> writeSalts;
  std::size_t stretches = 0;
};

CipherState& State() {
  static CipherState state;
  return state;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
  void operator()(EVP_KDF_CTX* ctx) const { EVP_KDF_CTX_free(ctx); }
  void operator()(EVP_KDF* kdf) const { EVP_KDF_free(kdf); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, CtxFree>;
using Kdf = std::unique_ptr<EVP_KDF, CtxFree>;

struct KeyWipe {
  Key& key;
  ~KeyWipe() { OPENSSL_cleanse(key.data(), key.size()); }
};

// Before anything else of OpenSSL: without its configuration file, which the save needs
// nothing from and which is a good part of the library's start, and without its clean-up
// at exit, as the process is ending anyway.
void StartCrypto() {
  static const int started = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG | OPENSSL_INIT_NO_ATEXIT, nullptr);
  // A failed start shows as the failure of the first call that needs the library.
  static_cast<void>(started);
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

StorageStatus CryptoFailure(std::string_view what) {
  return StorageStatus::Failure(StorageErrorKind::Io, "crypto library failure: " + std::string(what));
}

StorageStatus Corrupt(std::string_view why) {
  return StorageStatus::Failure(StorageErrorKind::Corrupt, "the encrypted file " + std::string(why));
}

bool Sha256(std::string_view text, Digest& out) {
  StartCrypto();
  unsigned int size = 0;
  return EVP_Digest(text.data(), text.size(), out.data(), &size, EVP_sha256(), nullptr) == 1 && size == out.size();
}

// Salts and nonces straight from the system's generator; OpenSSL's own takes some milliseconds
// to seed itself, which a start would wait for. It is the fallback.
bool RandomBytes(std::string& out, std::size_t size) {
  out.assign(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = ::getrandom(out.data() + filled, size - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      return RAND_bytes(Bytes(out), static_cast<int>(out.size())) == 1;
    }
  }
  return true;
}

bool Pbkdf2(std::string_view password, std::string_view salt, Key& key) {
  ++State().stretches;
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                           static_cast<int>(salt.size()), SaveCipher::Iterations, EVP_sha256(),
                           static_cast<int>(key.size()), key.data()) == 1;
}

// HKDF-SHA256 (extract, then expand) of `secret` over `salt`.
bool Hkdf(const unsigned char* secret, std::size_t secretSize, std::string_view salt, Key& key) {
  Kdf kdf(EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_HKDF, nullptr));
  if (!kdf) return false;
  KdfCtx ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx) return false;
  char digest[] = "SHA256";
  // The parameters are only read; OpenSSL's constructors take them as non-const.
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(secret), secretSize),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()), salt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(kKeyInfo.data()), kKeyInfo.size()),
      OSSL_PARAM_construct_end()};
  return EVP_KDF_derive(ctx.get(), key.data(), key.size(), params) == 1;
}

void Remember(std::vector<StretchedKey>& keys, StretchedKey entry) {
  if (keys.size() >= kCacheLimit) {
    OPENSSL_cleanse(keys.front().key.data(), keys.front().key.size());
    keys.erase(keys.begin());
  }
  keys.push_back(std::move(entry));
}

// The password stretched over `salt`: from the run's cache, or derived once and cached.
StorageStatus Stretched(std::string_view password, std::string_view salt, Key& key) {
  auto& cache = State().stretched;
  Digest digest{};
  if (!Sha256(password, digest)) return CryptoFailure("sha256");
  for (const auto& entry : cache) {
    if (entry.password == digest && entry.salt == salt) {
      key = entry.key;
      return StorageStatus::Success();
    }
  }
  StretchedKey entry{digest, std::string(salt), {}};
  if (!Pbkdf2(password, salt, entry.key)) return CryptoFailure("key stretching");
  key = entry.key;
  Remember(cache, std::move(entry));
  return StorageStatus::Success();
}

void SetWriteSalt(const Digest& password, std::string_view salt) {
  auto& salts = State().writeSalts;
  std::erase_if(salts, [&](const auto& entry) { return entry.first == password; });
  if (salts.size() >= kCacheLimit) salts.erase(salts.begin());
  salts.emplace_back(password, std::string(salt));
}

// The stretch salt a write takes: the one kept for the password (so a run that has read
// its save stretches no more), else a new one.
StorageStatus StretchSaltForWriting(std::string_view password, std::string& salt) {
  Digest digest{};
  if (!Sha256(password, digest)) return CryptoFailure("sha256");
  for (const auto& [owner, kept] : State().writeSalts) {
    if (owner == digest) {
      salt = kept;
      return StorageStatus::Success();
    }
  }
  if (!RandomBytes(salt, SaveCipher::SaltSize)) return CryptoFailure("random salt");
  SetWriteSalt(digest, salt);
  return StorageStatus::Success();
}

// A header split into its fields; the views point into the sealed text.
struct Header {
  std::uint8_t format = 0;
  std::string_view stretchSalt; // format 3 only
  std::string_view salt;
  std::string_view nonce;
  std::string_view bytes;
};

Header Split(std::string_view sealed, std::uint8_t format) {
  Header header;
  header.format = format;
  header.bytes = sealed.substr(0, SaveCipher::HeaderSize(format));
  std::size_t at = SaveCipher::Magic.size() + 1;
  if (format == SaveCipher::PassphraseFormat) {
    header.stretchSalt = header.bytes.substr(at, SaveCipher::SaltSize);
    at += SaveCipher::SaltSize;
  }
  header.salt = header.bytes.substr(at, SaveCipher::SaltSize);
  header.nonce = header.bytes.substr(at + SaveCipher::SaltSize, SaveCipher::NonceSize);
  return header;
}

// The file's key, made the way its format says.
StorageStatus FileKey(const Header& header, std::string_view password, Key& key) {
  switch (header.format) {
  case SaveCipher::LegacyFormat: return Stretched(password, header.salt, key);
  case SaveCipher::SecretFormat:
    if (!Hkdf(Bytes(password), password.size(), header.salt, key)) return CryptoFailure("key derivation");
    return StorageStatus::Success();
  case SaveCipher::PassphraseFormat: {
    Key master{};
    KeyWipe wipe{master};
    if (auto status = Stretched(password, header.stretchSalt, master); !status.Ok()) return status;
    if (!Hkdf(master.data(), master.size(), header.salt, key)) return CryptoFailure("key derivation");
    return StorageStatus::Success();
  }
  default: return Corrupt("has an unknown format version");
  }
}

} // namespace

bool SaveCipher::IsApplicationSecret(std::string_view password) {
  if (password.size() < 32) return false;
  for (char c : password) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

std::uint8_t SaveCipher::FormatFor(std::string_view password) {
  return IsApplicationSecret(password) ? SecretFormat : PassphraseFormat;
}

std::size_t SaveCipher::HeaderSize(std::uint8_t format) {
  const std::size_t common = Magic.size() + 1 + SaltSize + NonceSize;
  switch (format) {
  case LegacyFormat:
  case SecretFormat: return common;
  case PassphraseFormat: return common + SaltSize;
  default: return 0;
  }
}

StorageStatus SaveCipher::Seal(std::string_view plain, std::string_view password, std::string& out) {
  StartCrypto();
  const std::uint8_t format = FormatFor(password);
  const std::size_t headerSize = HeaderSize(format);
  if (plain.size() > static_cast<std::size_t>(INT_MAX) - headerSize - TagSize) return CryptoFailure("text too long");

  std::string sealed;
  sealed.reserve(headerSize + plain.size() + TagSize);
  sealed.append(Magic);
  sealed.push_back(static_cast<char>(format));
  if (format == PassphraseFormat) {
    std::string stretchSalt;
    if (auto status = StretchSaltForWriting(password, stretchSalt); !status.Ok()) return status;
    sealed.append(stretchSalt);
  }
  std::string salt;
  std::string nonce;
  if (!RandomBytes(salt, SaltSize)) return CryptoFailure("random salt");
  if (!RandomBytes(nonce, NonceSize)) return CryptoFailure("random nonce");
  sealed.append(salt);
  sealed.append(nonce);
  sealed.resize(headerSize + plain.size() + TagSize);

  const Header header = Split(sealed, format);
  Key key{};
  KeyWipe wipe{key};
  if (auto status = FileKey(header, password, key); !status.Ok()) return status;

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int finalLength = 0;
  unsigned char* body = Bytes(sealed) + headerSize;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(header.nonce)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(header.bytes), static_cast<int>(headerSize)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), body, &length, Bytes(plain), static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), body + length, &finalLength) == 1 &&
            static_cast<std::size_t>(length + finalLength) == plain.size() &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), body + plain.size()) == 1;
  if (!ok) return CryptoFailure("encryption");
  out = std::move(sealed);
  return StorageStatus::Success();
}

StorageStatus SaveCipher::Open(std::string_view sealed, std::string_view password, std::string& out) {
  StartCrypto();
  if (sealed.size() < Magic.size() + 1) return Corrupt("is too short");
  if (sealed.size() > static_cast<std::size_t>(INT_MAX)) return Corrupt("is too long");
  if (!LooksSealed(sealed)) return Corrupt("has no valid header");
  const auto format = static_cast<std::uint8_t>(sealed[Magic.size()]);
  const std::size_t headerSize = HeaderSize(format);
  if (headerSize == 0) return Corrupt("has an unknown format version");
  if (sealed.size() < headerSize + TagSize) return Corrupt("is too short");

  const Header header = Split(sealed, format);
  const std::string_view body = sealed.substr(headerSize, sealed.size() - headerSize - TagSize);
  std::string tag(sealed.substr(sealed.size() - TagSize));

  Key key{};
  KeyWipe wipe{key};
  if (auto status = FileKey(header, password, key); !status.Ok()) return status;

  std::string plain(body.size(), '\0');
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int finalLength = 0;
  bool setUp =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(header.nonce)) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(header.bytes), static_cast<int>(header.bytes.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, Bytes(body), static_cast<int>(body.size())) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), Bytes(tag)) == 1;
  if (!setUp) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return CryptoFailure("decryption");
  }
  // The tag is checked here, after the whole body and before anyone sees the text.
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &finalLength) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return Corrupt("failed its integrity check (damaged, cut short, or another password)");
  }
  if (header.format != SecretFormat && FormatFor(password) == PassphraseFormat) {
    // A proven stretch: the next writes reuse it.
    Digest digest{};
    if (Sha256(password, digest))
      SetWriteSalt(digest, header.format == LegacyFormat ? header.salt : header.stretchSalt);
  }
  out = std::move(plain);
  return StorageStatus::Success();
}

bool SaveCipher::LooksSealed(std::string_view bytes) { return bytes.starts_with(Magic); }

std::string SaveCipher::Fingerprint(std::string_view text) {
  Digest digest{};
  std::string hex;
  if (Sha256(text, digest)) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < 8; ++i) {
      hex.push_back(kHex[digest[i] >> 4]);
      hex.push_back(kHex[digest[i] & 0xF]);
    }
  } else {
    hex = "unavailable";
  }
  return "length " + std::to_string(text.size()) + ", sha256 " + hex;
}

std::size_t SaveCipher::StretchCount() { return State().stretches; }

void SaveCipher::ClearKeyCache() {
  auto& stretched = State().stretched;
  for (auto& entry : stretched)
    OPENSSL_cleanse(entry.key.data(), entry.key.size());
  stretched.clear();
  State().writeSalts.clear();
}

} // namespace engine
