/*
 * Holds at most one currency per type and routes balance changes to it by type. Each operation
 * looks the currency up with a linear search; the arithmetic, limits and listener calls belong to
 * ResourceValue. The overloads that take a location and product id also broadcast the movement on
 * the event bus, after the balance has changed.
 */
#include "game/currency/Currency.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/EventBus.h"
#include "framework/EventKey.h"

namespace game {

Currency::Currency(std::string name, CurrencyType type, float maxValue)
    : ResourceValue(maxValue), name_(std::move(name)), type_(type) {}

bool CurrencyRepository::AddCurrency(std::unique_ptr<Currency> currency) {
  if (!currency) return false;
  // The first currency of a type wins. A refused one is destroyed on return, since the caller has
  // already given up ownership.
  if (HasCurrencyType(currency->Type())) {
    engine::Log::Error("Currency type already added: " + currency->Name());
    return false;
  }
  currencies_.push_back(std::move(currency));
  return true;
}

Currency* CurrencyRepository::GetCurrency(CurrencyType type) const {
  auto it = std::find_if(currencies_.begin(), currencies_.end(),
                         [type](const std::unique_ptr<Currency>& c) { return c->Type() == type; });
  // The repository keeps ownership. The pointer stays valid when more currencies are added,
  // because the vector moves only the unique_ptrs, not the currencies.
  return it == currencies_.end() ? nullptr : it->get();
}

std::string CurrencyRepository::GetCurrencyName(CurrencyType type) const {
  const Currency* currency = GetCurrency(type);
  return currency != nullptr ? currency->Name() : std::string();
}

bool CurrencyRepository::HasCurrencyType(CurrencyType type) const { return GetCurrency(type) != nullptr; }

std::vector<CurrencyType> CurrencyRepository::CurrencyTypes() const {
  std::vector<CurrencyType> types;
  for (const auto& c : currencies_)
    types.push_back(c->Type());
  return types;
}

std::vector<Currency*> CurrencyRepository::Currencies() const {
  std::vector<Currency*> result;
  for (const auto& c : currencies_)
    result.push_back(c.get());
  return result;
}

void CurrencyRepository::SetAmount(CurrencyType type, float amount) {
  // Replaces the balance without passing the gain stat, unlike Source, and notifies the listeners.
  if (Currency* currency = GetCurrency(type)) currency->SetAmount(amount, true);
}

void CurrencyRepository::Source(CurrencyType type, float amount, bool invokeEvent) {
  if (Currency* currency = GetCurrency(type)) currency->Add(amount, invokeEvent);
}

void CurrencyRepository::Sink(CurrencyType type, float amount) {
  if (Currency* currency = GetCurrency(type)) currency->Substract(amount, true);
}

void CurrencyRepository::Source(CurrencyType type, float amount, const std::string& location,
                                const std::string& productId) {
  Currency* currency = GetCurrency(type);
  if (currency == nullptr) return;
  // The currency's own listeners run before the broadcast, so bus listeners find the balance
  // already updated.
  currency->Add(amount, true);
  if (amount < 0) return; // refused and logged by Add
  // Carries the amount as requested, before gain modifiers and the cap. A zero amount is broadcast
  // too.
  framework::EventBus::Broadcast(framework::EventKey::SourceCurrency, type, amount, location, productId);
}

void CurrencyRepository::Sink(CurrencyType type, float amount, const std::string& location,
                              const std::string& productId) {
  Currency* currency = GetCurrency(type);
  if (currency == nullptr) return;
  // Substract stops at zero: taking 8 from a balance of 5 leaves 0, while the broadcast still says
  // 8.
  currency->Substract(amount, true);
  if (amount < 0) return; // refused and logged by Substract
  framework::EventBus::Broadcast(framework::EventKey::ConsumeCurrency, type, amount, location, productId);
}

bool CurrencyRepository::HasEnough(CurrencyType type, int amount) const {
  const Currency* currency = GetCurrency(type);
  // Compares with the rounded-up total: a balance of 9.2 counts as 10 and covers a price of 10,
  // and the Sink that follows ends at 0.
  return currency != nullptr && amount <= currency->TotalAmount();
}

} // namespace game
