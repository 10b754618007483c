#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "framework/data/IRowData.h"
#include "framework/data/RSDTypeRegistry.h"

namespace framework {
class RSDAsset;
}

namespace game {

// Keys of the sheet configuration that the game reads.
namespace ConfigKey {
inline constexpr const char* UnlockSkipLevel = "UnlockSkipLevel";
// The sheet's own spelling.
inline constexpr const char* DecorFisrtFree = "DecorFisrtFree";
inline constexpr const char* DecorOfferMax = "DecorOfferMax";
inline constexpr const char* RenterDue = "RenterDue";
inline constexpr const char* CoinAdMul = "CoinAdMul";
inline constexpr const char* CoinLuckyGift = "CoinLuckyGift";
inline constexpr const char* ChanceDailyRewardsSkin = "ChanceDailyRewardsSkin";
inline constexpr const char* ChanceDailyRewardsCoin = "ChanceDailyRewardsCoin";
inline constexpr const char* TimeFirstClaimDailyRewards = "TimeFirstClaimDailyRewards";
inline constexpr const char* DailyLoginElapsedTime = "DailyLoginElapsedTime";
} // namespace ConfigKey

// A configuration value, converted on each read.
class IConfigValue {
public:
  virtual ~IConfigValue() = default;
  virtual float Float() const = 0;
  virtual double Double() const = 0;
  virtual int Int() const = 0;
  virtual std::int64_t Long() const = 0;
  virtual std::string String() const = 0;
  virtual bool Boolean() const = 0;
};

class IConfigRepository {
public:
  virtual ~IConfigRepository() = default;
  virtual std::shared_ptr<const IConfigValue> GetValue(const std::string& paramKey) const = 0;
  virtual engine::Task<> Fetch() = 0;
};

// One row of the configuration sheet: a key and its text value.
class GoogleSheetConfigData : public framework::IRowData {
public:
  static constexpr const char* kTypeName = "game::GoogleSheetConfigData";

  const std::string& Id() const override { return id_; }
  const std::string& Value() const { return value_; }

  static framework::RSDRecordType<GoogleSheetConfigData> RecordType();

private:
  std::string id_;
  std::string value_;
};

// A value of the sheet. Text that does not convert logs a warning naming the key and gives 0
// or false, so a bad cell never stops a screen.
class GoogleSheetConfigValue : public IConfigValue {
public:
  GoogleSheetConfigValue(std::string paramKey, std::string paramValue);

  const std::string& Key() const { return paramKey_; }

  float Float() const override;
  double Double() const override;
  int Int() const override;
  std::int64_t Long() const override;
  std::string String() const override { return paramValue_; }
  // "True" or "False" in any letter case.
  bool Boolean() const override;

private:
  template <class T> T Number(const char* typeName) const;

  std::string paramKey_;
  std::string paramValue_;
};

// The configuration over the game-data sheet asset, which must outlive it. Nothing is cached:
// every read goes to the asset. A key the sheet lacks logs a warning and reads as empty text.
class GoogleSheetConfigRepository : public IConfigRepository {
public:
  explicit GoogleSheetConfigRepository(framework::RSDAsset& sheetData);

  std::shared_ptr<const IConfigValue> GetValue(const std::string& paramKey) const override;
  // Pulls fresh sheet data; completes when the pull reports, faulted when it failed.
  engine::Task<> Fetch() override;

private:
  framework::RSDAsset* sheetData_;
};

class IRemoteConfig {
public:
  virtual ~IRemoteConfig() = default;
  virtual std::shared_ptr<const IConfigValue> GetValue(const std::string& param) const = 0;
  virtual engine::Task<> Fetch() = 0;
};

// A remote configuration that only forwards to a repository (which must outlive it).
class SimpleRemoteConfig : public IRemoteConfig {
public:
  explicit SimpleRemoteConfig(IConfigRepository& repository) : repository_(&repository) {}

  std::shared_ptr<const IConfigValue> GetValue(const std::string& param) const override {
    return repository_->GetValue(param);
  }
  engine::Task<> Fetch() override { return repository_->Fetch(); }

private:
  IConfigRepository* repository_;
};

// Registers GoogleSheetConfigData with the sheet reader. Idempotent.
void RegisterSheetConfigRecord();

} // namespace game
