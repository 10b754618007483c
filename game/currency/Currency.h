#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/currency/ResourceValue.h"

namespace game {

enum class CurrencyType : std::int32_t { Gold = 0, Gem = 1 };

class Currency : public ResourceValue {
public:
  Currency(std::string name, CurrencyType type, float maxValue);

  const std::string& Name() const { return name_; }
  CurrencyType Type() const { return type_; }

private:
  std::string name_;
  CurrencyType type_;
};

// The currencies by type, in the order added.
class CurrencyRepository {
public:
  // A second currency of a type already held is refused with an error log; returns whether added.
  bool AddCurrency(std::unique_ptr<Currency> currency);
  // Null for a type that was not added.
  Currency* GetCurrency(CurrencyType type) const;
  // Empty for a type that was not added.
  std::string GetCurrencyName(CurrencyType type) const;
  bool HasCurrencyType(CurrencyType type) const;
  std::vector<CurrencyType> CurrencyTypes() const;
  std::vector<Currency*> Currencies() const;

  // These do nothing for a type that was not added.
  void SetAmount(CurrencyType type, float amount);
  void Source(CurrencyType type, float amount, bool invokeEvent);
  void Sink(CurrencyType type, float amount);
  // As above, then "sourcur" / "consucur" carries (type, amount, location, productId) to the
  // listeners, for analytics of where coins come from and go. Nothing is broadcast for a type
  // that was not added.
  void Source(CurrencyType type, float amount, const std::string& location, const std::string& productId);
  void Sink(CurrencyType type, float amount, const std::string& location, const std::string& productId);
  // False for a type that was not added.
  bool HasEnough(CurrencyType type, int amount) const;

private:
  std::vector<std::unique_ptr<Currency>> currencies_;
};

} // namespace game
