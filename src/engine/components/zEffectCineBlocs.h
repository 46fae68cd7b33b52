#pragma once
// Cine blocs of the light unit that act on the scene as a whole or bring effects into it: the light
// override switches off every light of the scene for its window.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zDurationCineBloc.h"

class zCBaseLightGo;

class zCLightOverrideCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zCLightOverrideCineBloc, zIDurationCineBloc, 0x79569b0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Override light settings", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  // One second.
  zCLightOverrideCineBloc() { m_fDuration = 1.0f; }
  // The list points at lights of one scene while the bloc runs.
  zCLightOverrideCineBloc(const zCLightOverrideCineBloc&) = delete;

  // Nothing of its own after the duration.
  bool Serialize(zISerializer& serializer) override;

  // Hides the lights of the scene that are visible now, and remembers them.
  void Begin(const zSTimePair& time) override;
  // Shows the remembered lights again, in the order they were hidden. A light hidden before Begin
  // was never remembered, so it stays hidden.
  void End(const zSTimePair& time) override;

  zCTArray<zCBaseLightGo*> m_vpSwitchedOff;
};
