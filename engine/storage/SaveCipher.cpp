#include "engine/storage/SaveCipher.h"

#include <array>
#include <climits>
#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace engine {

namespace {

using Key = std::array<unsigned char, SaveCipher::KeySize>;
using Digest = std::array<unsigned char, 32>;

struct CachedKey {
  Digest password; // a digest, so the cache does not keep the password itself
  std::string salt;
  Key key;
};

// A handful of entries: the run's own write salt and the salts of the files it read.
constexpr std::size_t kCacheLimit = 8;

struct CipherState {
  std::vector<CachedKey> keys;
  std::size_t derivations = 0;
};

CipherState& State() {
  static CipherState state;
  return state;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

StorageStatus CryptoFailure(std::string_view what) {
  return StorageStatus::Failure(StorageErrorKind::Io, "crypto library failure: " + std::string(what));
}

StorageStatus Corrupt(std::string_view why) {
  return StorageStatus::Failure(StorageErrorKind::Corrupt, "the encrypted file " + std::string(why));
}

bool Sha256(std::string_view text, Digest& out) {
  unsigned int size = 0;
  return EVP_Digest(text.data(), text.size(), out.data(), &size, EVP_sha256(), nullptr) == 1 && size == out.size();
}

bool Derive(std::string_view password, std::string_view salt, Key& key) {
  ++State().derivations;
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), Bytes(salt),
                           static_cast<int>(salt.size()), SaveCipher::Iterations, EVP_sha256(),
                           static_cast<int>(key.size()), key.data()) == 1;
}

void Remember(CachedKey entry) {
  auto& keys = State().keys;
  if (keys.size() >= kCacheLimit) {
    OPENSSL_cleanse(keys.front().key.data(), keys.front().key.size());
    keys.erase(keys.begin());
  }
  keys.push_back(std::move(entry));
}

// The key for a file's salt: cached, or derived and cached.
StorageStatus KeyForSalt(std::string_view password, std::string_view salt, Key& key) {
  Digest digest{};
  if (!Sha256(password, digest)) return CryptoFailure("sha256");
  for (const auto& entry : State().keys) {
    if (entry.password == digest && entry.salt == salt) {
      key = entry.key;
      return StorageStatus::Success();
    }
  }
  CachedKey entry{digest, std::string(salt), {}};
  if (!Derive(password, salt, entry.key)) return CryptoFailure("key derivation");
  key = entry.key;
  Remember(std::move(entry));
  return StorageStatus::Success();
}

// The key and salt to write with: the newest cached one for this password, else a new one.
StorageStatus KeyForWriting(std::string_view password, std::string& salt, Key& key) {
  Digest digest{};
  if (!Sha256(password, digest)) return CryptoFailure("sha256");
  const auto& keys = State().keys;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (it->password == digest) {
      salt = it->salt;
      key = it->key;
      return StorageStatus::Success();
    }
  }
  salt.assign(SaveCipher::SaltSize, '\0');
  if (RAND_bytes(Bytes(salt), static_cast<int>(salt.size())) != 1) return CryptoFailure("random salt");
  return KeyForSalt(password, salt, key);
}

} // namespace

StorageStatus SaveCipher::Seal(std::string_view plain, std::string_view password, std::string& out) {
  if (plain.size() > static_cast<std::size_t>(INT_MAX) - HeaderSize - TagSize) return CryptoFailure("text too long");
  std::string salt;
  Key key{};
  if (auto status = KeyForWriting(password, salt, key); !status.Ok()) return status;

  std::string sealed;
  sealed.reserve(HeaderSize + plain.size() + TagSize);
  sealed.append(Magic);
  sealed.push_back(static_cast<char>(FormatVersion));
  sealed.append(salt);
  std::string nonce(NonceSize, '\0');
  if (RAND_bytes(Bytes(nonce), static_cast<int>(nonce.size())) != 1) return CryptoFailure("random nonce");
  sealed.append(nonce);
  sealed.resize(HeaderSize + plain.size() + TagSize);

  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int finalLength = 0;
  unsigned char* body = Bytes(sealed) + HeaderSize;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(nonce)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(sealed), static_cast<int>(HeaderSize)) == 1 &&
            EVP_EncryptUpdate(ctx.get(), body, &length, Bytes(plain), static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), body + length, &finalLength) == 1 &&
            static_cast<std::size_t>(length + finalLength) == plain.size() &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize), body + plain.size()) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) return CryptoFailure("encryption");
  out = std::move(sealed);
  return StorageStatus::Success();
}

StorageStatus SaveCipher::Open(std::string_view sealed, std::string_view password, std::string& out) {
  if (sealed.size() < HeaderSize + TagSize) return Corrupt("is too short");
  if (sealed.size() > static_cast<std::size_t>(INT_MAX)) return Corrupt("is too long");
  if (!LooksSealed(sealed)) return Corrupt("has no valid header");
  if (static_cast<std::uint8_t>(sealed[Magic.size()]) != FormatVersion) return Corrupt("has an unknown format version");

  const std::string_view header = sealed.substr(0, HeaderSize);
  const std::string_view salt = header.substr(Magic.size() + 1, SaltSize);
  const std::string_view nonce = header.substr(Magic.size() + 1 + SaltSize, NonceSize);
  const std::string_view body = sealed.substr(HeaderSize, sealed.size() - HeaderSize - TagSize);
  std::string tag(sealed.substr(sealed.size() - TagSize));

  Key key{};
  if (auto status = KeyForSalt(password, salt, key); !status.Ok()) return status;

  std::string plain(body.size(), '\0');
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int finalLength = 0;
  bool setUp = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
               EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(NonceSize), nullptr) == 1 &&
               EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), Bytes(nonce)) == 1 &&
               EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(header), static_cast<int>(header.size())) == 1 &&
               EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, Bytes(body), static_cast<int>(body.size())) == 1 &&
               EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), Bytes(tag)) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!setUp) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return CryptoFailure("decryption");
  }
  // The tag is checked here, after the whole body and before anyone sees the text.
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &finalLength) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return Corrupt("failed its integrity check (damaged, cut short, or another password)");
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

std::size_t SaveCipher::DerivationCount() { return State().derivations; }

void SaveCipher::ClearKeyCache() {
  for (auto& entry : State().keys)
    OPENSSL_cleanse(entry.key.data(), entry.key.size());
  State().keys.clear();
}

} // namespace engine
