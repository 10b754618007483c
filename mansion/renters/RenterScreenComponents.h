#pragma once

namespace mansion {

// Registers the renter screens' views with the template registry (safe to call again):
// the renter offer and its option, the new renter's acceptance and the rent collection.
void RegisterRenterScreenComponents();

} // namespace mansion
