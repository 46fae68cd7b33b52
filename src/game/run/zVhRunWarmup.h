#pragma once
// The record the run state keeps for the warm-up phase before a run. For now it carries only its
// saved form, which level files of older versions still hold inside their level settings (read and
// dropped there); the phase's own members come with the warm-up.

#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCVhRunWarmup : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunWarmup, zISerializable, 0x2c8b2df, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Run Warmup", version 1.3.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunWarmup() = default;

  // Versions 1.1 on hold the old starting hexes and 1.2 on a number after them, read and dropped;
  // written as an empty array and 0.
  bool Serialize(zISerializer& serializer) override;
};
