#include "engine/game/zGoGraph.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"

zCGoGraph::zCGoGraph() { m_sName = "GoGraph"_zl; }

bool zCGoGraphNodeObject::Serialize(zISerializer& serializer) {
  return zI2dGraphNode::Serialize(serializer) && zSerializeLinkMember(serializer, m_pGo, "m_pGo");
}
