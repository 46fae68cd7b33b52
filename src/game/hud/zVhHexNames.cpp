/*
 * Turns a ship hex index into its name through a constant table.
 */
#include "game/hud/zVhHexNames.h"

namespace {

// The position is the index, so entries keep the order of zVhLibraryHexNames, whose count sizes
// this array.
constexpr zSz kNames[kVhHexNameCount] = {
    "Empty", "CommandBridge", "Cargo", "CargoRadioActive", "LaserT1", "LaserT2", "LaserT3", "MissileT1", "MissileT2",
    "MissileT3", "TorpedoT1", "TorpedoT2", "TorpedoT3", "ShieldT1", "ShieldT2", "ShieldT3", "PowerGeneratorT1",
    "PowerGeneratorT2", "PowerGeneratorT3", "ThrusterT1", "ThrusterT2", "ThrusterT3", "Laser Gatling", "VipRoom1",
    "VipRoom2", "NsLargeRadioActiveContainer", "BcMechanic", "BcLargeContainer", "AntiMissile", "IonCanon",
    "AlienNetwork", "AlienStarGate", "AlienUseless", "AlienMonolith", "NsNukeSilo", "VipJetSet", "AiCyberBrain",
    "AiNeuralCenter1", "AiNeuralCenter2", "AiNeuralCenter3", "AiAxon", "DefenseComplex"};

} // namespace

// The sign is tested before the unsigned cast: 41 gives "DefenseComplex", while 42 and -1 give
// null.
zSz zVhGetHexName(zInt index) { return index >= 0 && zUInt(index) < kVhHexNameCount ? kNames[index] : nullptr; }
