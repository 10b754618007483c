/*
 * Supplies the chance shared by damage effects, read from the template and rolled only when a
 * derived effect asks for it.
 */
#include "actors/damage/BaseDamageEffect.h"

#include "engine/templates/ComponentFields.h"
#include "framework/utils/MathUtils.h"

namespace actors {

bool BaseDamageEffect::RollChance() const { return framework::MathUtils::RandomBoolean(chance_); }

void BaseDamageEffect::ReadFields(BaseDamageEffect& effect, engine::ComponentFields& fields) {
  fields.Read("chance", effect.chance_);
}

} // namespace actors
