/*
 * Starts from a fixed set of class rows, puts the caller's own rows after them and hands the
 * joined array to zBuildTestRegistry.
 */
#pragma once
// The registry of the light objects' tests: the game object classes, the light components and
// objects with their lens flares, and the classes a test adds.

#include "engine/components/zGoCptLensFlare.h"
#include "engine/components/zLightGo.h"
#include "engine/render/zRenderLayer.h"
#include "zTestRegistry.h"

#include <initializer_list>
#include <vector>

// With no argument the default empty list leaves the fixed rows alone; a test that defines its own
// classes passes their announcements here.
inline void BuildLightGoRegistry(std::initializer_list<zSMetaTypeAnnouncement> extra = {}) {
  // The rows sit in a vector, made afresh on each call, because the number of extra rows differs
  // between callers and one test's additions must not carry over into the next call.
  std::vector<zSMetaTypeAnnouncement> rows = {
      Z_META_ANNOUNCE(zISerializable),       Z_META_ANNOUNCE(zIGameAtom),         Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),         Z_META_ANNOUNCE(zCGameObject),       Z_META_ANNOUNCE(zCGoComponent),
      Z_META_ANNOUNCE(zCGoCptLightBase),     Z_META_ANNOUNCE(zCGoCptOmniLight),   Z_META_ANNOUNCE(zCGoCptSpotLight),
      Z_META_ANNOUNCE(zCGoCptDirectionnalLight), Z_META_ANNOUNCE(zCGoCptLensFlareRuntime),
      Z_META_ANNOUNCE(zIGoState),            Z_META_ANNOUNCE(zCGoStateBaseLight), Z_META_ANNOUNCE(zCBaseLightGo),
      Z_META_ANNOUNCE(zCOmniLightGo),        Z_META_ANNOUNCE(zCSpotLightGo),      Z_META_ANNOUNCE(zCDirectionnalLightGo),
      Z_META_ANNOUNCE(zCLightGo),            Z_META_ANNOUNCE(zIImmaterialGo),     Z_META_ANNOUNCE(zCGoCptLensFlare),
      Z_META_ANNOUNCE(zCLightLensFlareGo),   Z_META_ANNOUNCE(zIRsSettings),       Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup),    Z_META_ANNOUNCE(zILensFlareRsSettings),
      Z_META_ANNOUNCE(zCAdvancedLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zIRenderLayer), Z_META_ANNOUNCE(zCLensRenderLayer),
  };
  // An empty range inserts nothing, so no special case is needed.
  rows.insert(rows.end(), extra.begin(), extra.end());
  zBuildTestRegistry(rows.data(), rows.size());
}
