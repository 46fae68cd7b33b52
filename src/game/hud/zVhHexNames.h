#pragma once
// The hex kinds by content-library index: a ship cell stores the index, the library, the editor's
// views and the HUD print the name. The table is constant data; nothing runs to build it.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// The slots of the content library's m_apShipHexes; the index is a ship cell's m_iHexLibraryIndex.
inline constexpr zCStringView zVhLibraryHexNames[42] = {
    "Empty"_zl, "CommandBridge"_zl, "Cargo"_zl, "CargoRadioActive"_zl, "LaserT1"_zl, "LaserT2"_zl, "LaserT3"_zl,
    "MissileT1"_zl, "MissileT2"_zl, "MissileT3"_zl, "TorpedoT1"_zl, "TorpedoT2"_zl, "TorpedoT3"_zl, "ShieldT1"_zl,
    "ShieldT2"_zl, "ShieldT3"_zl, "PowerGeneratorT1"_zl, "PowerGeneratorT2"_zl, "PowerGeneratorT3"_zl,
    "ThrusterT1"_zl, "ThrusterT2"_zl, "ThrusterT3"_zl, "Laser Gatling"_zl, "VipRoom1"_zl, "VipRoom2"_zl,
    "NsLargeRadioActiveContainer"_zl, "BcMechanic"_zl, "BcLargeContainer"_zl, "AntiMissile"_zl, "IonCanon"_zl,
    "AlienNetwork"_zl, "AlienStarGate"_zl, "AlienUseless"_zl, "AlienMonolith"_zl, "NsNukeSilo"_zl, "VipJetSet"_zl,
    "AiCyberBrain"_zl, "AiNeuralCenter1"_zl, "AiNeuralCenter2"_zl, "AiNeuralCenter3"_zl, "AiAxon"_zl,
    "DefenseComplex"_zl,
};

inline constexpr zUInt kVhHexNameCount = sizeof(zVhLibraryHexNames) / sizeof(zVhLibraryHexNames[0]);

// The name of an absent slot (index -1) in the library tables that allow one.
inline constexpr zCStringView zVhNoneName = "(None)"_zl;

// Entry i of a name table. Callers pass 0 to N - 1: indexes read from data are checked by their
// readers, so the lookup does not check again.
template <zSize N>
constexpr const zCStringView& zVhName(const zCStringView (&table)[N], zInt index) {
  return table[index];
}

// The same, with -1 naming the absent slot.
template <zSize N>
constexpr const zCStringView& zVhNameOrNone(const zCStringView (&table)[N], zInt index) {
  return index == -1 ? zVhNoneName : table[index];
}

constexpr const zCStringView& zVhLibraryHexName(zInt index) { return zVhNameOrNone(zVhLibraryHexNames, index); }

// For a cell index read from a file: null for any index outside the table, -1 included.
inline zSz zVhGetHexName(zInt index) {
  return index >= 0 && zUInt(index) < kVhHexNameCount ? zVhLibraryHexNames[index].GetText() : nullptr;
}
