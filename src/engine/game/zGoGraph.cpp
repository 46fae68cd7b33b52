#include "engine/game/zGoGraph.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"

zCGoGraph::zCGoGraph() { m_sName = "GoGraph"_zl; }

bool zCGoGraphNodeObject::Serialize(zISerializer& serializer) {
  if (!zI2dGraphNode::Serialize(serializer)) return false;
  zISerializable* object = m_pGo;
  serializer.AddIndent(1);
  bool ok = serializer.Link(object, "m_pGo");
  serializer.AddIndent(-1);
  if (ok && !serializer.IsSaving() && object && !object->GetMetaClass()->IsKindOf(zCGameObject::GetStaticMetaClass())) {
    ok = false;
    object = nullptr;
  }
  if (ok || serializer.IsSaving()) m_pGo = static_cast<zCGameObject*>(object);
  return ok;
}
