// The registry of the level benchmarks: the classes of level files and the benchmark's own game
// object class, built once per program.
#pragma once

#include "common/reflection/zMetaClassLister.h"
#include "zBenchRegistry.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameStream.h"
#include "engine/game/zGoGraph.h"

namespace zbench {

inline void BuildLevelRegistry(const zSMetaTypeAnnouncement& objectClass) {
  const zSMetaTypeAnnouncement rows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGameStream),   Z_META_ANNOUNCE(zCResourceUniqueId), Z_META_ANNOUNCE(zCGameLevelIdentifier),
      Z_META_ANNOUNCE(zCGameLevelLinks), Z_META_ANNOUNCE(zCGameLevel),    Z_META_ANNOUNCE(zI2dGraphPlug),
      Z_META_ANNOUNCE(zI2dGraphNode),  Z_META_ANNOUNCE(zC2dGraphConnector), Z_META_ANNOUNCE(zC2dGraph),
      Z_META_ANNOUNCE(zCGoGraph),      objectClass};
  BuildRegistry(rows);
}

}  // namespace zbench
