#include "engine/shadergraph/z2dGraph.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

#include <algorithm>
#include <cmath>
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

Z_MEMBER_LIST(zI2dGraphPlug,
  Z_SAVED(m_eSide),
  Z_SAVED(m_sName),
  Z_SAVED_WITH(m_pNode, zSerializeLinkMember<zI2dGraphNode>),
  Z_PROPERTY_NAMED("UiGetName", "UiSetName", GetName, SetName, 0x5149398, "Name"))

Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zI2dGraphPlug, z2dGraphDamagedText)

void zI2dGraphPlug::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zCStringView zI2dGraphPlug::GetTypeName() const { return ""_zl; }

zCString zI2dGraphPlug::GetDefaultValueText() const { return zCString(); }

zCColor zI2dGraphPlug::GetColor() const { return zCColor(0.0f, 0.0f, 0.0f, 1.0f); }

zCVec2 zI2dGraphPlug::GetSize() const { return zCVec2(8.0f, 8.0f); }

zCVec2 zI2dGraphPlug::GetPosition() const {
  if (!m_pNode) return zCVec2();
  const zCTArray<zI2dGraphPlug*>& plugs = m_pNode->m_vpPlugs[m_eSide == 0 ? 0 : 1];
  zUInt index = 0;
  if (!plugs.Find(const_cast<zI2dGraphPlug*>(this), &index)) index = 0;
  const zCVec2& at = m_pNode->m_v2Position;
  const zCVec2& size = m_pNode->m_v2Size;
  const zFloat x = m_eSide == 0 ? at.m_fX - 1.0f : at.m_fX + size.m_fX + 1.0f;
  const zFloat y = at.m_fY + 16.0f + (size.m_fY - 16.0f) * zFloat(index + 1) / zFloat(plugs.GetCount() + 1);
  return zCVec2(x, y);
}

zCVec2 zI2dGraphPlug::GetTangent() const {
  const zFloat a = m_eSide == 0 ? -200.0f : 200.0f;
  // The graph's own plugs face into the graph, the other way round from a node's.
  const bool bGraphPlug = dynamic_cast<const zC2dGraph*>(m_pNode) != nullptr;
  return zCVec2(bGraphPlug ? a : -a, 0.0f);
}

zCVec2 zI2dGraphPlug::GetCurvePoint(zFloat fTargetX, zFloat fTargetY) const {
  zCVec2 p = GetPosition();
  // The graph's own plugs sit on the edge of the whole canvas: links start right at them.
  if (!m_pNode || dynamic_cast<const zC2dGraph*>(m_pNode)) return p;
  const zCVec2 s = GetSize();
  // Aim one plug size past the target, away from the plug, so that the link leaves the box at a
  // slant rather than along its edge.
  zFloat ty = fTargetY;
  if (fTargetX > p.m_fX) ty += s.m_fY;
  else if (fTargetX < p.m_fX) ty -= s.m_fY;
  zFloat tx = fTargetX;
  if (ty > p.m_fY) tx += s.m_fX;
  else if (ty < p.m_fY) tx -= s.m_fX;
  if (tx == p.m_fX && ty == p.m_fY) return p;
  zCVec2 step(tx - p.m_fX, ty - p.m_fY);
  const zFloat length = std::sqrt(step.m_fX * step.m_fX + step.m_fY * step.m_fY);
  step = length > 0.0001f ? zCVec2(step.m_fX / length, step.m_fY / length) : zCVec2();
  const zCVec2& at = m_pNode->m_v2Position;
  const zFloat right = at.m_fX + m_pNode->m_v2Size.m_fX;
  const zFloat bottom = at.m_fY + m_pNode->m_v2Size.m_fY;
  // Unit steps cross the box within its width plus its height. A plug kind that sits inside the
  // box with no usable direction, or a box too large for a step to move the point, would keep the
  // walk going for ever: a step that leaves the point where it was ends it too.
  const double span = double(m_pNode->m_v2Size.m_fX) + double(m_pNode->m_v2Size.m_fY) + 2.0;
  const zInt64 limit = span >= 1.0 ? zInt64(std::min(span, 2147483647.0)) : 1;
  for (zInt64 i = 0; i < limit; ++i) {
    const zCVec2 next(p.m_fX + step.m_fX, p.m_fY + step.m_fY);
    const bool moved = next.m_fX != p.m_fX || next.m_fY != p.m_fY;
    p = next;
    if (!moved || !(p.m_fX > at.m_fX && p.m_fX < right && p.m_fY > at.m_fY && p.m_fY < bottom)) break;
  }
  return p;
}

// ---------------------------------------------------------------------------------------------------
// Typed plugs

#define Z_DEFINE_2D_GRAPH_PLUG(Class, MemberId)                               \
  Z_MEMBER_LIST(Class, Z_FIELD(m_tDefaultValue, MemberId, "Value"))           \
  Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(Class, z2dGraphDamagedText)                \
  void Class::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugBool, 0x514941b)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugColor, 0x51493ef)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat, 0x51493ca)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat2, 0x51493db)
Z_DEFINE_2D_GRAPH_PLUG(zC2dGraphPlugFloat3, 0x51493e3)
#undef Z_DEFINE_2D_GRAPH_PLUG

zCStringView zC2dGraphPlugBool::GetTypeName() const { return "bool"_zl; }
zCString zC2dGraphPlugBool::GetDefaultValueText() const {
  return zCString(m_tDefaultValue ? "true"_zl : "false"_zl);
}
zCColor zC2dGraphPlugBool::GetColor() const { return zCColor(1.0f, 0.6f, 0.0f, 1.0f); }

zCStringView zC2dGraphPlugColor::GetTypeName() const { return "float4"_zl; }
zCString zC2dGraphPlugColor::GetDefaultValueText() const {
  const zCColor& c = m_tDefaultValue;
  zCString text;
  text.Format("float4(%f, %f, %f, %f)", double(c.m_fR), double(c.m_fG), double(c.m_fB), double(c.m_fA));
  return text;
}
zCColor zC2dGraphPlugColor::GetColor() const { return zCColor(0.5f, 0.0f, 0.0f, 1.0f); }

zCStringView zC2dGraphPlugFloat::GetTypeName() const { return "float"_zl; }
zCString zC2dGraphPlugFloat::GetDefaultValueText() const {
  zCString text;
  text.Format("%f", double(m_tDefaultValue));
  return text;
}
zCColor zC2dGraphPlugFloat::GetColor() const { return zCColor(0.0f, 0.0f, 0.5f, 1.0f); }

zCStringView zC2dGraphPlugFloat2::GetTypeName() const { return "float2"_zl; }
zCString zC2dGraphPlugFloat2::GetDefaultValueText() const {
  zCString text;
  text.Format("float2(%f, %f)", double(m_tDefaultValue.m_fX), double(m_tDefaultValue.m_fY));
  return text;
}
zCColor zC2dGraphPlugFloat2::GetColor() const { return zCColor(0.0f, 0.5f, 0.0f, 1.0f); }

zCStringView zC2dGraphPlugFloat3::GetTypeName() const { return "float3"_zl; }
zCString zC2dGraphPlugFloat3::GetDefaultValueText() const {
  const zCVec3& v = m_tDefaultValue;
  zCString text;
  text.Format("float3(%f, %f, %f)", double(v.m_fX), double(v.m_fY), double(v.m_fZ));
  return text;
}
zCColor zC2dGraphPlugFloat3::GetColor() const { return zCColor(0.25f, 0.25f, 0.25f, 1.0f); }

zCStringView zCShaderGraphPlugTexture::GetTypeName() const { return "sampler2D"_zl; }
zCString zCShaderGraphPlugTexture::GetDefaultValueText() const { return zCString("sampler2D()"_zl); }
zCColor zCShaderGraphPlugTexture::GetColor() const { return zCColor(0.5f, 0.5f, 0.0f, 1.0f); }

// ---------------------------------------------------------------------------------------------------
// zI2dGraphNode

namespace {

// The plugs of both sides; a load reads them into the empty lists that a whole load leaves
// (Z_OWNED_STEP).
bool SerializePlugs(zISerializer& serializer, zI2dGraphNode& node) {
  return zSerializeOwnedLinks(serializer, node.m_vpPlugs[0], &node) && zSerializeOwnedLinks(serializer, node.m_vpPlugs[1], &node);
}

// The node links, read the same way.
bool SerializeNodes(zISerializer& serializer, zC2dGraph& graph) {
  return zSerializeOwnedLinks(serializer, graph.m_vpNodes, &graph);
}

}  // namespace

Z_MEMBER_LIST(zI2dGraphNode,
  Z_OWNED_STEP(m_vpPlugs, SerializePlugs),
  Z_SAVED(m_v2Position),
  Z_SAVED(m_v2Size),
  Z_FIELD(m_sName, 0x514934c, "Name"),
  // Data of version 1.0 carries the node's class name after its own name, read and dropped.
  zOnlyBefore(1, Z_DROPPED(zCString, "m_sNodeClassName")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zI2dGraphNode, z2dGraphDamagedText)

Z_MEMBER_LIST(zC2dGraph,
  zSince(1, Z_SAVED(m_uTotalCreated)),
  Z_OWNED_STEP(m_vpNodes, SerializeNodes),
  Z_SAVED(m_aConnectors))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zC2dGraph, z2dGraphDamagedText)

void zI2dGraphNode::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zI2dGraphNode::~zI2dGraphNode() { ClearPlugs(); }

void zI2dGraphNode::ClearPlugs() {
  DestroyAll(m_vpPlugs[0]);
  DestroyAll(m_vpPlugs[1]);
}

void zI2dGraphNode::AddPlug(zUInt32 side, zI2dGraphPlug* plug, const zCStringView& name) {
  plug->m_eSide = side;
  plug->m_sName = name;
  plug->m_pNode = this;
  m_vpPlugs[side].Append(plug);
}

// ---------------------------------------------------------------------------------------------------
// zI2dShaderGraphNode

bool zI2dShaderGraphNode::AcceptStoredClass(zSStoredClassInfo* info) {
  return zI2dGraphNode::AcceptStoredClass(info) ||
         zAcceptFormerClassAsParent(info, GetStaticClassInfo(), zI2dGraphNode::GetStaticClassInfo());
}

// ---------------------------------------------------------------------------------------------------
// zC2dGraphConnector

bool zC2dGraphConnector::Touches(const zI2dGraphNode* node) const {
  return (m_pPlugFrom && m_pPlugFrom->m_pNode == node) || (m_pPlugTo && m_pPlugTo->m_pNode == node);
}

Z_MEMBER_LIST(zC2dGraphConnector,
  zNamed("(zISerializable*&)m_pPlugFrom", Z_SAVED_WITH(m_pPlugFrom, zSerializeLinkMember<zI2dGraphPlug>)),
  zNamed("(zISerializable*&)m_pPlugTo", Z_SAVED_WITH(m_pPlugTo, zSerializeLinkMember<zI2dGraphPlug>)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dGraphConnector, z2dGraphDamagedText)

// ---------------------------------------------------------------------------------------------------
// zC2dGraph

void zC2dGraph::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  const auto command = [](zCMetaMethod* method, zSz label) {
    zDescribeMetaMethod(method, nullptr, label)->SetFlags(zMETA_EDITOR_COMMAND, 0);
  };
  command(Z_META_METHOD(meta, zC2dGraph, UiAddFloatInput, 0x51cb46f), "Add float input");
  command(Z_META_METHOD(meta, zC2dGraph, UiAddFloat2Input, 0x51cb520), "Add float2 input");
  command(Z_META_METHOD(meta, zC2dGraph, UiAddFloat3Input, 0x51cb521), "Add float3 input");
  command(Z_META_METHOD(meta, zC2dGraph, UiAddColorInput, 0x51cb522), "Add color input");
  command(Z_META_METHOD(meta, zC2dGraph, UiAddTextureInput, 0x51cb524), "Add texture input");
}

namespace {

// The input named by the stem and the count of inputs before it: names repeat once an input has
// been removed, which the editor allows.
void AddCommandInput(zC2dGraph& graph, zI2dGraphPlug* plug, zSz stem) {
  zCString name;
  name.Format("%s%u", stem, unsigned(graph.GetInputCount()));
  graph.AddInput(plug, name);
}

}  // namespace

void zC2dGraph::UiAddFloatInput() { AddCommandInput(*this, zNewGraphPlug<zC2dGraphPlugFloat>(1.0f), "u_float_"); }
void zC2dGraph::UiAddFloat2Input() { AddCommandInput(*this, zNewGraphPlug<zC2dGraphPlugFloat2>(), "u_float2_"); }
void zC2dGraph::UiAddFloat3Input() { AddCommandInput(*this, zNewGraphPlug<zC2dGraphPlugFloat3>(), "u_float3_"); }
void zC2dGraph::UiAddColorInput() {
  AddCommandInput(*this, zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f)), "u_color_");
}
void zC2dGraph::UiAddTextureInput() { AddCommandInput(*this, zNewGraphPlug<zCShaderGraphPlugTexture>(), "u_texture_"); }

zC2dGraph::~zC2dGraph() { Clear(); }

void zC2dGraph::AddNode(zI2dGraphNode* node, const zCStringView& name) {
  m_vpNodes.Append(node);
  ++m_uTotalCreated;
  if (name.GetLength() != 0) node->m_sName = name;
}

bool zC2dGraph::RemoveNode(zI2dGraphNode* node) {
  zUInt index = 0;
  if (!node || !m_vpNodes.Find(node, &index)) return false;
  for (zUInt i = 0; i < m_aConnectors.GetCount();) {
    if (m_aConnectors[i].Touches(node)) m_aConnectors.RemoveAt(i);
    else ++i;
  }
  m_vpNodes.RemoveAt(index);
  DestroyObject(node);
  return true;
}

zC2dGraphConnector& zC2dGraph::AddConnector(zI2dGraphPlug* from, zI2dGraphPlug* to) {
  zC2dGraphConnector& connector = m_aConnectors.AppendDefault();
  connector.m_pPlugFrom = from;
  connector.m_pPlugTo = to;
  return connector;
}

bool zC2dGraph::RemoveConnector(const zC2dGraphConnector* connector) {
  const zC2dGraphConnector* first = m_aConnectors.GetItems();
  if (!connector || !first || connector < first || connector >= first + m_aConnectors.GetCount()) return false;
  m_aConnectors.RemoveAt(zUInt(connector - first));
  return true;
}

zC2dGraphConnector* zC2dGraph::FindConnector(const zI2dGraphPlug* from, const zI2dGraphPlug* to) {
  for (zC2dGraphConnector& connector : m_aConnectors)
    if (connector.m_pPlugFrom == from && connector.m_pPlugTo == to) return &connector;
  return nullptr;
}

zC2dGraphConnector* zC2dGraph::FindConnectorTo(const zI2dGraphPlug* to) {
  for (zC2dGraphConnector& connector : m_aConnectors)
    if (connector.m_pPlugTo == to) return &connector;
  return nullptr;
}

zI2dGraphPlug* zC2dGraph::FindSource(const zI2dGraphPlug* to) {
  const zC2dGraphConnector* connector = FindConnectorTo(to);
  return connector ? connector->m_pPlugFrom : nullptr;
}

void zC2dGraph::UpdateBounds() {
  if (m_vpNodes.GetCount() == 0) {
    m_v2Position = zCVec2(100.0f, 100.0f);
    m_v2Size = zCVec2(250.0f, 150.0f);
    return;
  }
  zCVec2 lo = m_vpNodes[0]->m_v2Position;
  zCVec2 hi = lo + m_vpNodes[0]->m_v2Size;
  for (zUInt32 i = 1; i < m_vpNodes.GetCount(); ++i) {
    const zI2dGraphNode& node = *m_vpNodes[i];
    const zCVec2 far = node.m_v2Position + node.m_v2Size;
    if (node.m_v2Position.m_fX < lo.m_fX) lo.m_fX = node.m_v2Position.m_fX;
    if (node.m_v2Position.m_fY < lo.m_fY) lo.m_fY = node.m_v2Position.m_fY;
    hi = zCVec2::Max(hi, far);
  }
  m_v2Position = zCVec2(lo.m_fX - 50.0f, lo.m_fY - 50.0f);
  m_v2Size = zCVec2(hi.m_fX + 50.0f - m_v2Position.m_fX, hi.m_fY + 50.0f - m_v2Position.m_fY);
}

void zC2dGraph::Clear() {
  DestroyAll(m_vpNodes);
  m_aConnectors.Clear();
}


// ---------------------------------------------------------------------------------------------------
// Mending a loaded graph

namespace {

// The object at the top of the object's chain of claims (zISerializer::ClaimLinkedObject).
zISerializable* TopOwner(const zISerializer& loader, zISerializable* object) {
  while (zISerializable* owner = loader.GetLinkOwner(object)) object = owner;
  return object;
}

// The objects that only the dropped wires or the mended node links reached: plugs, or nodes reached
// through a plug's node link, that the load made and that nothing claimed. Nothing else would ever
// release them. Graphs are left alone: one may be the holder of this graph.
void ReleaseLooseObjects(zISerializer& loader, const zCTArray<zI2dGraphPlug*>& loose, const zCTArray<zI2dGraphNode*>& formerNodes) {
  zCTArray<zISerializable*>& table = loader.GetObjectTable();
  std::unordered_set<zISerializable*> doomed;
  // Links lead to objects of the table or to the root; one that the table no longer holds was
  // released by another graph's mending and is not touched.
  const auto consider = [&](zISerializable* object) {
    if (!object) return;
    zISerializable* top = TopOwner(loader, object);
    if (top == loader.GetRoot() || !table.Find(top, nullptr) || top->GetMetaClass()->IsKindOf(zC2dGraph::GetStaticMetaClass())) return;
    doomed.insert(top);
  };
  for (zI2dGraphPlug* plug : loose) {
    if (!table.Find(plug, nullptr)) continue;
    consider(plug);
    consider(plug->m_pNode);
  }
  for (zI2dGraphNode* node : formerNodes) consider(node);
  if (doomed.empty()) return;
  // The table forgets the doomed objects and all they own before any of them goes.
  zCTArray<zISerializable*> forgotten;
  for (zISerializable* object : table) {
    if (doomed.count(TopOwner(loader, object))) forgotten.Append(object);
  }
  for (zISerializable* object : forgotten) loader.ForgetObject(object);
  for (zISerializable* object : doomed) DestroyObject(object);
}

}  // namespace

void zC2dGraph::OnLoaded(zISerializer* serializer) {
  zI2dShaderGraphNode::OnLoaded(serializer);
  // Every plug belongs to the node whose list holds it, on the side of that list.
  std::unordered_set<const zI2dGraphPlug*> held;
  zUInt32 reattached = 0;
  zCTArray<zI2dGraphNode*> formerNodes;
  const auto hold = [&](zI2dGraphNode* node) {
    for (zUInt32 side = 0; side < 2; ++side) {
      for (zI2dGraphPlug* plug : node->m_vpPlugs[side]) {
        held.insert(plug);
        if (plug->m_pNode == node && plug->m_eSide == side) continue;
        if (plug->m_pNode && plug->m_pNode != node) formerNodes.Append(plug->m_pNode);
        plug->m_pNode = node;
        plug->m_eSide = side;
        ++reattached;
      }
    }
  };
  hold(this);
  for (zI2dGraphNode* node : m_vpNodes) hold(node);
  // A wire runs between plugs of the graph: one to no plug, or to a plug of no node of the graph,
  // would give the editor and the generator an end that is not there.
  zCTArray<zI2dGraphPlug*> loose;
  zUInt32 dropped = 0;
  for (zUInt32 i = 0; i < m_aConnectors.GetCount();) {
    zC2dGraphConnector& connector = m_aConnectors[i];
    if (held.count(connector.m_pPlugFrom) && held.count(connector.m_pPlugTo)) {
      ++i;
      continue;
    }
    for (zI2dGraphPlug* end : {connector.m_pPlugFrom, connector.m_pPlugTo}) {
      if (end && !held.count(end) && !loose.Find(end, nullptr)) loose.Append(end);
    }
    m_aConnectors.RemoveAt(i);
    ++dropped;
  }
  if (!serializer) return;
  ReleaseLooseObjects(*serializer, loose, formerNodes);
  if (dropped == 0 && reattached == 0) return;
  zCString what;
  what.Format("a node graph had %u wires to plugs of none of its nodes, which were left out, and %u plugs naming another "
              "node than the one holding them, which were given back to it",
              unsigned(dropped), unsigned(reattached));
  zReportDamagedInput(*serializer, what.GetText());
}
