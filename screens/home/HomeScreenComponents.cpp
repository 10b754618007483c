#include "screens/home/HomeScreenComponents.h"

#include <utility>

#include "engine/templates/ComponentRegistry.h"
#include "framework/text/TextLocalizer.h"
#include "screens/home/MinimalHomeView.h"

namespace screens {
namespace {

template <class T> void RegisterOnce(const char* name, engine::ComponentRegistry::ApplyFields<T> apply = {}) {
  // Registering a name twice warns; the result screens may have named the shared ones first.
  if (engine::ComponentRegistry::Global().Contains(name)) return;
  engine::RegisterComponent<T>(name, std::move(apply));
}

} // namespace

void RegisterHomeScreenComponents() {
  RegisterOnce<MinimalHomeView>(MinimalHomeView::kTypeName, &MinimalHomeView::ReadFields);
  RegisterOnce<framework::TextLocalizer>("TextLocalizer");
}

} // namespace screens
