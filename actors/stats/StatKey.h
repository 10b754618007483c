/*
 * Gives stat names one compile-time spelling, so a mistyped constant fails to build instead of
 * silently missing a stat at run time. The text on the right is what has to match data, and the
 * identifier on the left may differ from it. All gathers the same constants as string views for
 * code that needs the whole set. The constants are plain character pointers, so compare them
 * through std::string_view: == on two pointers compares addresses, not text.
 */
#pragma once

#include <array>
#include <string_view>

namespace actors {

// The stat names the actor framework reads and writes. The text is what templates and stat
// groups hold, so it never changes; a few constants are named differently from their text.
struct StatKey {
  // A new stat needs three edits: the constant, its entry in All and the array size. With 67
  // entries against a size of 66 the build fails, but if the size is raised and the entry
  // forgotten, the last element is an empty view and nothing complains.
  static constexpr const char* DropWeaponChance = "DropWeaponChance";
  static constexpr const char* Hp = "Hp";
  static constexpr const char* HpRegen = "HpRegen";
  static constexpr const char* HpGainOnHit = "HpGainOnHit";
  static constexpr const char* HpGainOnKill = "HpGainOnKill";
  // Data must say MoveSpeed; an entry spelled like the identifier does not match this key.
  static constexpr const char* MovementSpeed = "MoveSpeed";
  static constexpr const char* AttackSpeed = "AttackSpeed";
  static constexpr const char* Armor = "Armor";
  // The text to search templates for is Antimagic, although MagicPen below is spelled as its
  // identifier.
  static constexpr const char* MagicArmor = "Antimagic";
  static constexpr const char* Evasion = "Evasion";
  static constexpr const char* CritChance = "CritChance";
  static constexpr const char* CritMul = "CritDamageMul";
  static constexpr const char* HurtChance = "HurtChance";
  static constexpr const char* Damage = "Damage";
  static constexpr const char* SkillDamage = "SkillDamage";
  // The unit is only in the identifier; the text is plain LifeSteal.
  static constexpr const char* LifeStealPercentage = "LifeSteal";
  static constexpr const char* ArmorPen = "ArmorPen";
  static constexpr const char* MagicPen = "MagicPen";
  static constexpr const char* CooldownModifier = "CdMod";
  static constexpr const char* MovingChance = "MovingChance";
  static constexpr const char* BackstabMul = "BackstabMul";
  static constexpr const char* BlockChance = "BlockChance";
  static constexpr const char* BlockReduction = "BlockReduction";
  // From here on, many texts shorten Damage to Dmg while the identifiers spell it out.
  // CritDamageMul above and BleedingDamageMul below keep the long form, so copy a text rather than
  // derive it from the identifier.
  static constexpr const char* DamageReduction = "DmgReduction";
  static constexpr const char* CritDamageReduction = "CritDmgReduction";
  static constexpr const char* BossDamageReduction = "BossDmgReduction";
  static constexpr const char* MeleeDamageReduction = "MeleeDmgReduction";
  static constexpr const char* RangeDamageReduction = "RangeDmgReduction";
  // The name is historical: the stat multiplies physical damage.
  static constexpr const char* PhysicalDamageReduction = "PhysicalDmgMul";
  // Pairs with PhysicalDmgMul just above by text, not by identifier.
  static constexpr const char* MagicalDmgMul = "MagicalDmgMul";
  static constexpr const char* GoldFindMul = "GoldFindMul";
  static constexpr const char* GemFindMul = "GemFindMul";
  static constexpr const char* CharacterExpGain = "CharacterExpGain";
  static constexpr const char* MasteryExpGain = "MasteryExpGain";
  static constexpr const char* PetExpGain = "PetExpGain";
  static constexpr const char* DamageAgainstBossMul = "DmgAgainstBossMul";
  static constexpr const char* DamageAgainstEliteMul = "DmgAgainstEliteMul";
  static constexpr const char* DamageAgainstMiniEliteMul = "DmgAgainstMiniEliteMul";
  static constexpr const char* BleedingDamageMul = "BleedingDamageMul";
  static constexpr const char* KnockbackChance = "KnockbackChance";
  static constexpr const char* KnockdownChance = "KnockdownChance";
  static constexpr const char* StunChance = "StunChance";
  static constexpr const char* BleedingChance = "BleedingChance";
  static constexpr const char* BleedingDuration = "BleedingDuration";
  static constexpr const char* StunDuration = "StunDuration";
  // The identifier ends in Mul and the text in Percentage. Neither fixes the scale, so take it
  // from the code that reads the stat.
  static constexpr const char* ReflectDamageMul = "ReflectDmgPercentage";
  static constexpr const char* PiercingArmorChance = "PiercingArmorChance";
  static constexpr const char* ChargeGainOnHit = "ChargeGainOnHit";
  static constexpr const char* ChargeGainOnKill = "ChargeGainOnKill";
  static constexpr const char* ItemQuantityMul = "ItemQuantityMul";
  static constexpr const char* ItemRarityMul = "ItemRarityMul";
  static constexpr const char* EliteDamageReduction = "EliteDmgReduction";
  static constexpr const char* MiniEliteDamageReduction = "MiniEliteDmgReduction";
  static constexpr const char* DmgAgainstMonster = "DmgAgainstMonster";
  // Extra appears only in the identifier, here and in ExtraPlayerDamageReduction; the texts start
  // at Monster and Player.
  static constexpr const char* ExtraMonsterDamageReduction = "MonsterDmgReduction";
  static constexpr const char* PlayerDamageMul = "PlayerDmgMul";
  static constexpr const char* ExtraPlayerDamageReduction = "PlayerDmgReduction";
  // Capacity is cut to Cap in this text and in the inventory and storage ones, but
  // CraftEnergyCapacity keeps the whole word.
  static constexpr const char* StaminaCapacity = "StaminaCap";
  static constexpr const char* CraftEnergyCapacity = "CraftEnergyCapacity";
  static constexpr const char* InventoryBagCapacity = "InventoryCap";
  static constexpr const char* StorageCapacityModifier = "StorageCap";
  static constexpr const char* EnhanceCostReduction = "EnhanceCostReduction";
  // A separate key from CharacterExpGain: the text shortens Monster to Mon and Character to Char.
  static constexpr const char* MonsterCharacterExpGain = "MonCharExpGain";
  static constexpr const char* MonsterMasteryExpGain = "MonMasExpGain";
  // The text ends in Mul although the identifier does not; ItemQuantityMul is another stat.
  static constexpr const char* MonsterItemQuantity = "MonItemQuantityMul";
  static constexpr const char* MonsterItemRarity = "MonItemRarityMul";

  // Every name, in declaration order.
  static constexpr std::array<std::string_view, 66> All = {
      DropWeaponChance,
      Hp,
      HpRegen,
      HpGainOnHit,
      HpGainOnKill,
      MovementSpeed,
      AttackSpeed,
      Armor,
      MagicArmor,
      Evasion,
      CritChance,
      CritMul,
      HurtChance,
      Damage,
      SkillDamage,
      LifeStealPercentage,
      ArmorPen,
      MagicPen,
      CooldownModifier,
      MovingChance,
      BackstabMul,
      BlockChance,
      BlockReduction,
      DamageReduction,
      CritDamageReduction,
      BossDamageReduction,
      MeleeDamageReduction,
      RangeDamageReduction,
      PhysicalDamageReduction,
      MagicalDmgMul,
      GoldFindMul,
      GemFindMul,
      CharacterExpGain,
      MasteryExpGain,
      PetExpGain,
      DamageAgainstBossMul,
      DamageAgainstEliteMul,
      DamageAgainstMiniEliteMul,
      BleedingDamageMul,
      KnockbackChance,
      KnockdownChance,
      StunChance,
      BleedingChance,
      BleedingDuration,
      StunDuration,
      ReflectDamageMul,
      PiercingArmorChance,
      ChargeGainOnHit,
      ChargeGainOnKill,
      ItemQuantityMul,
      ItemRarityMul,
      EliteDamageReduction,
      MiniEliteDamageReduction,
      DmgAgainstMonster,
      ExtraMonsterDamageReduction,
      PlayerDamageMul,
      ExtraPlayerDamageReduction,
      StaminaCapacity,
      CraftEnergyCapacity,
      InventoryBagCapacity,
      StorageCapacityModifier,
      EnhanceCostReduction,
      MonsterCharacterExpGain,
      MonsterMasteryExpGain,
      MonsterItemQuantity,
      MonsterItemRarity,
  };
};

} // namespace actors
