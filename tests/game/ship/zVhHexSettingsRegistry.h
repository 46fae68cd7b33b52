/*
 * Announces a fixed list of meta types to the test registry and then, if that call returns true,
 * adds the texture manager's attribute. Tests call it at their start, before they save, load or
 * look up members.
 */
#pragma once
// The registry the hex settings tests build: the hex settings, the weapon family's settings and
// everything they embed.

#include "common/reflection/zMetaTypeOf.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGoComponent.h"
#include "engine/render/zTexture.h"
#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexWeaponSettings.h"
#include "zTestRegistry.h"

inline void zBuildHexSettingsTestRegistry() {
  // Static storage keeps the rows valid after the function returns.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zIApiObject),
      Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),
      Z_META_ANNOUNCE(zIGameAtom),
      Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zCGoCptSound),
      Z_META_ANNOUNCE(zCAnimDictionnaryEntry),
      Z_META_ANNOUNCE(zCAnimDictionnary),
      Z_META_ANNOUNCE(zIRsSettings),
      Z_META_ANNOUNCE(zC3dParticleEffectSetting),
      Z_META_ANNOUNCE(zCVhCollisionSettings),
      Z_META_ANNOUNCE(zCVhShipHexSpecialAbility),
      Z_META_ANNOUNCE(zCVhShipHexSpecialAbilitySettings),
      Z_META_ANNOUNCE(zCVhShipHexSettings),
      Z_META_ANNOUNCE(zCVhShipHexWeaponSettings),
      Z_META_ANNOUNCE(zCVhWeaponControllerSettings),
      Z_META_ANNOUNCE(zCVhGunShootSettings),
  };
  // The attribute depends on the result because tests call this function repeatedly in one
  // process; a call that returns false leaves the texture manager as it is.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetTextureManager());
}
