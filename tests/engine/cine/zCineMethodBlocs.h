#pragma once
// What the tests of the duration, ramp and noise blocs share: a game object whose script method
// records the floats it is called with, a registry holding those blocs and that object, and a
// world whose level holds one such object for a cinematic to resolve.

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/cine/zFloatNoiseCineBloc.h"
#include "engine/cine/zFloatRampCineBlocs.h"
#include "engine/game/zGameTestWorld.h"
#include "zCineTestBlocs.h"

#include <vector>

class zCCineTestTarget : public zCGameObject {
  Z_REFLECT_OBJECT(zCCineTestTarget, zCGameObject, 0x7C1E0020, concrete)

 public:
  static constexpr zUInt32 kTakeId = 0x7C1E0021;
  static void StaticConstructor(zCMetaClass* meta) { Z_META_METHOD(meta, zCCineTestTarget, Sc_Take, kTakeId, "Value"); }
  void Sc_Take(zFloat value) { m_afTaken.push_back(value); }
  std::vector<zFloat> m_afTaken;
};

inline void zBuildCineMethodTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zCFloatRamp),
      Z_META_ANNOUNCE(zCGoDelegate),
      Z_META_ANNOUNCE(zICineBloc),
      Z_META_ANNOUNCE(zCCinematic),
      Z_META_ANNOUNCE(zIDurationCineBloc),
      Z_META_ANNOUNCE(zIFloatRampCineBloc),
      Z_META_ANNOUNCE(zCFloatNoiseMethodCineBloc),
      Z_META_ANNOUNCE(zCFloatRampMethodCineBloc),
      Z_META_ANNOUNCE(zCInputPadVibrationCineBloc),
      Z_META_ANNOUNCE(zCGameObject),
      Z_META_ANNOUNCE(zCGameLevel),
      Z_META_ANNOUNCE(zCGameScene),
      Z_META_ANNOUNCE(zCCineTestTarget),
  };
  zBuildTestRegistry(kRows);
}

// A scene whose first level holds "Target"; the cinematic plays in that scene and level.
struct zSCineMethodWorld {
  zSCineMethodWorld() {
    zBuildCineMethodTestRegistry();
    target = world.Add<zCCineTestTarget>("Target", 0);
    cinematic.SetContext(&world.scene, world.levels[0]);
  }
  // A bloc of the kind at 0 in the cinematic, owned by it, whose delegate names the target's
  // method (or the given id).
  template <class T>
  T* AddMethodBloc(zUInt32 methodId = zCCineTestTarget::kTakeId) {
    auto* bloc = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &cinematic;
    bloc->m_oDelegate.m_uMethodId = methodId;
    bloc->m_oDelegate.m_oTarget.SetTargetName("Target"_zl);
    cinematic.m_vpBlocs.Append(bloc);
    return bloc;
  }

  zSTestWorld world;
  zCCineTestTarget* target = nullptr;
  zCCinematic cinematic;
};
