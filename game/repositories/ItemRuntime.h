#pragma once

#include <memory>
#include <string>

#include "game/data/SheetRecords.h"

namespace game {

// The shop's view of a skin or a pet.
class ISkinData {
public:
  virtual ~ISkinData() = default;
  virtual const std::string& Id() const = 0;
  virtual const std::string& Name() const = 0;
  virtual bool UnlockCoin() const = 0;
  virtual bool UnlockAds() const = 0;
  virtual bool Free() const = 0;
  virtual bool IsUnlocked() const = 0;
  virtual const std::string& PreviewImage() const = 0;
  virtual int RequireCoin() const = 0;
};

// A skin row with the player's unlock state; locked until Unlock, never locked again.
class SkinRuntime : public ISkinData {
public:
  explicit SkinRuntime(std::shared_ptr<const SkinData> skinData);

  const SkinData& skinData() const { return *skinData_; }

  const std::string& Id() const override { return skinData_->Id(); }
  const std::string& Name() const override { return skinData_->Name(); }
  bool UnlockCoin() const override { return skinData_->Coin() > 0; }
  bool UnlockAds() const override { return skinData_->Ads() > 0; }
  bool Free() const override { return skinData_->Ads() <= 0 && skinData_->Coin() <= 0; }
  bool IsUnlocked() const override { return isUnlocked_; }
  const std::string& PreviewImage() const override { return skinData_->PreviewImage(); }
  int RequireCoin() const override { return skinData_->Coin(); }
  const std::string& SkinName() const { return skinData_->SkinName(); }

  void Unlock() { isUnlocked_ = true; }

private:
  std::shared_ptr<const SkinData> skinData_;
  bool isUnlocked_ = false;
};

// A pet row with the player's unlock state; the save loader also unlocks through Unlock.
class PetRuntime : public ISkinData {
public:
  explicit PetRuntime(std::shared_ptr<const PetData> petData);

  const PetData& petData() const { return *petData_; }

  const std::string& Id() const override { return petData_->Id(); }
  const std::string& Name() const override { return petData_->Name(); }
  bool UnlockCoin() const override { return petData_->Coin() > 0; }
  bool UnlockAds() const override { return petData_->Ads() > 0; }
  bool Free() const override { return petData_->Ads() <= 0 && petData_->Coin() <= 0; }
  bool IsUnlocked() const override { return isUnlocked_; }
  const std::string& PreviewImage() const override { return petData_->PreviewImage(); }
  int RequireCoin() const override { return petData_->Coin(); }
  const std::string& PrefabPath() const { return petData_->PrefabPath(); }
  const std::string& RoomId() const { return petData_->RoomId(); }
  const std::string& PathName() const { return petData_->PathName(); }

  void Unlock() { isUnlocked_ = true; }

private:
  std::shared_ptr<const PetData> petData_;
  bool isUnlocked_ = false;
};

struct DailyRewardsRuntime {
  // Row id for a coin reward, skin id for a skin reward.
  std::string Id;
  DailyRewardsDataType Type = DailyRewardsDataType::COIN;
  // Coin amount as decimal text, or the skin's preview image.
  std::string Data;
  int Chance = 0;
};

} // namespace game
