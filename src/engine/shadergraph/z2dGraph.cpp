#include "engine/shadergraph/z2dGraph.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

#include <unordered_set>

namespace {

template <class T>
void DestroyObject(T* object) {
  if (object) zDeleteInstance(*object->GetMetaClass(), object);
}

template <class T>
void DestroyAll(zCTArray<T*>& objects) {
  // Destroying one may not touch the array; take the items out first.
  zCTArray<T*> taken(static_cast<zCTArray<T*>&&>(objects));
  for (T* object : taken) DestroyObject(object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zI2dGraphPlug

bool zI2dGraphPlug::Serialize(zISerializer& serializer) {
  return zSerializeUIntMember(serializer, m_eSide, "m_eSide") && zSerialize(serializer, m_sName, "m_sName") &&
         zSerializeLinkMember(serializer, m_pNode, "m_pNode");
}

// ---------------------------------------------------------------------------------------------------
// Typed plugs

#define Z_DEFINE_2D_GRAPH_PLUG(Class, MemberId)                               \
  Z_MEMBER_LIST(Class, Z_FIELD(m_tDefaultValue, MemberId, "Value"))           \
  Z_SERIALIZE_MEMBER_LIST(Class)                                              \
  void Class::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugBool, 0x514941b)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugColor, 0x51493ef)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat, 0x51493ca)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat2, 0x51493db)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat3, 0x51493e3)
#undef Z_DEFINE_2D_GRAPH_PLUG

// ---------------------------------------------------------------------------------------------------
// zI2dGraphNode

namespace {

// The plugs of both sides; a load destroys the ones held first.
bool SerializePlugs(zISerializer& serializer, zI2dGraphNode& node) {
  if (!serializer.IsSaving()) node.ClearPlugs();
  return zSerializeOwnedLinks(serializer, node.m_vpPlugs[0], &node) && zSerializeOwnedLinks(serializer, node.m_vpPlugs[1], &node);
}

// Data of version 1.0 carries the node's class name after its own name, read and dropped.
bool ReadFormerClassName(zISerializer& serializer, zI2dGraphNode&) {
  zCString className;
  return zSerialize(serializer, className, "m_sNodeClassName");
}

// The node links; a load destroys the nodes held first.
bool SerializeNodes(zISerializer& serializer, zC2dGraph& graph) {
  if (!serializer.IsSaving()) graph.Clear();
  return zSerializeOwnedLinks(serializer, graph.m_vpNodes, &graph);
}

}  // namespace

Z_MEMBER_LIST(zI2dGraphNode,
  Z_STEP(SerializePlugs),
  Z_SAVED(m_v2Position),
  Z_SAVED(m_v2Size),
  Z_FIELD(m_sName, 0x514934c, "Name"),
  zOnlyBefore(1, Z_STEP(ReadFormerClassName)))
Z_SERIALIZE_MEMBER_LIST(zI2dGraphNode)

Z_MEMBER_LIST(zC2dGraph,
  zSince(1, Z_SAVED(m_uTotalCreated)),
  Z_STEP(SerializeNodes),
  Z_SAVED(m_aConnectors))
Z_SERIALIZE_MEMBER_LIST(zC2dGraph)

void zI2dGraphNode::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zI2dGraphNode::~zI2dGraphNode() { ClearPlugs(); }

void zI2dGraphNode::ClearPlugs() {
  DestroyAll(m_vpPlugs[0]);
  DestroyAll(m_vpPlugs[1]);
}

// ---------------------------------------------------------------------------------------------------
// zC2dGraphConnector

bool zC2dGraphConnector::Serialize(zISerializer& serializer) {
  return zSerializeLinkMember(serializer, m_pPlugFrom, "(zISerializable*&)m_pPlugFrom") &&
         zSerializeLinkMember(serializer, m_pPlugTo, "(zISerializable*&)m_pPlugTo");
}

// ---------------------------------------------------------------------------------------------------
// zC2dGraph

void zC2dGraph::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zC2dGraph::~zC2dGraph() { Clear(); }

void zC2dGraph::AddNode(zI2dGraphNode* node) { m_vpNodes.Append(node); }

void zC2dGraph::Clear() {
  DestroyAll(m_vpNodes);
  m_aConnectors.Clear();
}

