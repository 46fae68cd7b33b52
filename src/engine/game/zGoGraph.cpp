/*
 * Names the graph at construction and serializes a node's game-object link through the member-list
 * macros.
 */
#include "engine/game/zGoGraph.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"

zCGoGraph::zCGoGraph() { m_sName = "GoGraph"_zl; }

Z_MEMBER_LIST(zCGoGraphNodeObject, Z_SAVED_WITH(m_pGo, zSerializeLinkMember<zCGameObject>))
Z_SERIALIZE_MEMBER_LIST_WHOLE(zCGoGraphNodeObject)
