/*
 * Makes four renter screen views known to the global component registry, pairing each class's
 * kTypeName with its ReadFields function, which fills the component from template fields.
 */
#include "mansion/renters/RenterScreenComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "mansion/acceptance/AcceptNewRenterView.h"
#include "mansion/rentdue/RenterCollectDueView.h"
#include "mansion/renters/RenterOptionView.h"
#include "mansion/renters/RenterView.h"

namespace mansion {
namespace {

template <class T> void Register(const char* name, engine::ComponentRegistry::ApplyFields<T> apply) {
  auto& registry = engine::ComponentRegistry::Global();
  // A name already present is skipped, so the first registration stays and a repeated call changes
  // nothing.
  if (!registry.Contains(name)) registry.Register<T>(name, std::move(apply));
}

} // namespace

void RegisterRenterScreenComponents() {
  Register<RenterView>(RenterView::kTypeName, &RenterView::ReadFields);
  Register<RenterOptionView>(RenterOptionView::kTypeName, &RenterOptionView::ReadFields);
  Register<AcceptNewRenterView>(AcceptNewRenterView::kTypeName, &AcceptNewRenterView::ReadFields);
  Register<RenterCollectDueView>(RenterCollectDueView::kTypeName, &RenterCollectDueView::ReadFields);
}

} // namespace mansion
