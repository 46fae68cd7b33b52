#pragma once
// The node-graph framework: nodes with input and output plugs, placed on a 2D canvas, and the graph
// that owns them and the connectors between their plugs. Graphs are built by the editor or loaded;
// the shader graph and the game-object graph derive from these classes.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zI2dGraphNode;
class zCCodeGenContext;

// What the failed load of any record of a graph reports: the editor's user knows the graph, not its
// parts.
inline constexpr zSz z2dGraphDamagedText = "a node graph's data is damaged or cut short";

// A named connection point of a node; side 0 is an input, side 1 an output.
class zI2dGraphPlug : public zISerializable {
  Z_REFLECT_OBJECT(zI2dGraphPlug, zISerializable, 0x179d, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Property "UiGetName/UiSetName" labelled "Name".
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  zUInt32 GetSide() const { return m_eSide; }
  void SetSide(zUInt32 side) { m_eSide = side; }
  const zCString& GetName() const { return m_sName; }
  void SetName(const zCString& name) { m_sName = name; }
  zI2dGraphNode* GetNode() const { return m_pNode; }
  void SetNode(zI2dGraphNode* node) { m_pNode = node; }

  // The editor's view of the plug: its Cg type name, its value as a Cg literal, its colour, and
  // where and in which direction links leave it.
  virtual zCStringView GetTypeName() const;
  virtual zCString GetDefaultValueText() const;
  virtual zCColor GetColor() const;
  virtual zCVec2 GetTangent() const;
  // Where a link towards the target point leaves the node's box: stepping from the plug towards
  // the target (moved one plug size away from it) until the point is out of the box. The graph's
  // own plugs answer their position.
  virtual zCVec2 GetCurvePoint(zFloat fTargetX, zFloat fTargetY) const;
  // Spread evenly down the left edge (inputs) or the right edge (outputs), just outside the box.
  virtual zCVec2 GetPosition() const;
  virtual zCVec2 GetSize() const;

  zUInt32 m_eSide = 0;
  zCString m_sName;
  zI2dGraphNode* m_pNode = nullptr;  // not owning
};

// The value layer of the typed plugs: the value an unconnected plug stands for.
template <class T>
class zT2dGraphPlug : public zI2dGraphPlug {
 public:
  using zTValue = T;
  T m_tDefaultValue{};
};

// The typed plugs: the plug fields, then "m_tDefaultValue" one level deeper (the colour as its
// four channels, the vectors as their coordinates).
#define Z_DECLARE_2D_GRAPH_PLUG(Class, Value, ClassId)                                                  \
  class Class : public zT2dGraphPlug<Value> {                                                            \
    Z_REFLECT_OBJECT(Class, zI2dGraphPlug, ClassId, concrete)                                           \
    Z_REFLECT_MEMBERS                                                                                    \
                                                                                                         \
   public:                                                                                               \
    /* Member "m_tDefaultValue" labelled "Value". */                                                     \
    static void StaticConstructor(zCMetaClass* meta);                                                    \
    bool Serialize(zISerializer& serializer) override;                                                   \
    zCStringView GetTypeName() const override;                                                           \
    zCString GetDefaultValueText() const override;                                                       \
    zCColor GetColor() const override;                                                                   \
  };

Z_DECLARE_2D_GRAPH_PLUG(zC2dGraphPlugBool, bool, 0x169f)
Z_DECLARE_2D_GRAPH_PLUG(zC2dGraphPlugColor, zCColor, 0x16a0)
Z_DECLARE_2D_GRAPH_PLUG(zC2dGraphPlugFloat, zFloat, 0x16a3)
Z_DECLARE_2D_GRAPH_PLUG(zC2dGraphPlugFloat2, zCVec2, 0x16a4)
Z_DECLARE_2D_GRAPH_PLUG(zC2dGraphPlugFloat3, zCVec3, 0x16a5)
#undef Z_DECLARE_2D_GRAPH_PLUG

// A texture input: no value of its own, so it saves only the plug fields.
class zCShaderGraphPlugTexture : public zI2dGraphPlug {
  Z_REFLECT_OBJECT(zCShaderGraphPlugTexture, zI2dGraphPlug, 0x16a2, concrete)

 public:
  zCStringView GetTypeName() const override;
  zCString GetDefaultValueText() const override;
  zCColor GetColor() const override;
};

// A new plug of class P, made through its meta class as the loader makes plugs, so that its node
// destroys every plug alike; with a value, its default is set before any node takes it.
template <class P>
P* zNewGraphPlug() {
  return static_cast<P*>(zNewInstance(*P::GetStaticMetaClass()));
}
template <class P>
P* zNewGraphPlug(const typename P::zTValue& value) {
  P* plug = zNewGraphPlug<P>();
  plug->m_tDefaultValue = value;
  return plug;
}

class zI2dGraphNode : public zISerializable {
  Z_REFLECT_OBJECT(zI2dGraphNode, zISerializable, 0x179e, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1; member "m_sName" labelled "Name".
  static void StaticConstructor(zCMetaClass* meta);

  zI2dGraphNode() = default;
  zI2dGraphNode(const zI2dGraphNode&) = delete;
  zI2dGraphNode& operator=(const zI2dGraphNode&) = delete;
  ~zI2dGraphNode() override;

  // The plug lists, the position, the size and the name, each one level deeper. Data of version 1.0
  // carries one more name after them, read and dropped. A load that fails leaves them as they were.
  bool Serialize(zISerializer& serializer) override;

  // Destroys the plugs of both sides.
  void ClearPlugs();
  // The name the code that rebuilds a node's plugs knows ClearPlugs by.
  void DeletePlugs() { ClearPlugs(); }
  // The node takes the plug as its next input (side 0) or output (side 1), under the name.
  void AddInput(zI2dGraphPlug* plug, const zCStringView& name) { AddPlug(0, plug, name); }
  void AddOutput(zI2dGraphPlug* plug, const zCStringView& name) { AddPlug(1, plug, name); }

  // Indexes must be below the count.
  zUInt32 GetInputCount() const { return m_vpPlugs[0].GetCount(); }
  zI2dGraphPlug* GetInput(zUInt32 index) const { return m_vpPlugs[0][index]; }
  zUInt32 GetOutputCount() const { return m_vpPlugs[1].GetCount(); }
  zI2dGraphPlug* GetOutput(zUInt32 index) const { return m_vpPlugs[1][index]; }
  const zCVec2& GetPosition() const { return m_v2Position; }
  void SetPosition(const zCVec2& position) { m_v2Position = position; }
  const zCVec2& GetSize() const { return m_v2Size; }
  void SetSize(const zCVec2& size) { m_v2Size = size; }
  const zCString& GetName() const { return m_sName; }
  void SetName(const zCString& name) { m_sName = name; }

  // Shader generation: the node's definition, and the statements inside its function, appended
  // to the context's code. Nodes that emit no code (those of graphs other than shader graphs)
  // append nothing. False when generation is refused (the context tells why); the code is then
  // incomplete.
  virtual bool GenerateCode(zCCodeGenContext& context) { return true; }
  virtual bool GenerateBody(zCCodeGenContext& context) { return true; }

  zCTArray<zI2dGraphPlug*> m_vpPlugs[2];  // owned; inputs, then outputs
  zCVec2 m_v2Position;
  zCVec2 m_v2Size{160.0f, 100.0f};
  zCString m_sName;

 private:
  void AddPlug(zUInt32 side, zI2dGraphPlug* plug, const zCStringView& name);
};

// The link between an output plug and an input plug.
class zC2dGraphConnector : public zISerializable {
  Z_REFLECT_OBJECT(zC2dGraphConnector, zISerializable, 0x16a7, concrete)
  Z_REFLECT_MEMBERS

 public:
  bool Serialize(zISerializer& serializer) override;

  // Whether either end is a plug of the node.
  bool Touches(const zI2dGraphNode* node) const;
  zI2dGraphPlug* GetPlugFrom() const { return m_pPlugFrom; }
  zI2dGraphPlug* GetPlugTo() const { return m_pPlugTo; }

  zI2dGraphPlug* m_pPlugFrom = nullptr;
  zI2dGraphPlug* m_pPlugTo = nullptr;
};
Z_DECLARE_RELOCATABLE(zC2dGraphConnector);

// The base of the nodes that emit shader code; it saves what a node saves.
class zI2dShaderGraphNode : public zI2dGraphNode {
  Z_REFLECT_OBJECT(zI2dShaderGraphNode, zI2dGraphNode, 0x6270db0, abstract)

 public:
  // Data saved before this class existed stored the node's entry where this class now stands.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // One Cg function named after the node, its inputs as "in" and its outputs as "out" parameters,
  // around the node's body.
  bool GenerateCode(zCCodeGenContext& context) override;
};

class zC2dGraph : public zI2dShaderGraphNode {
  Z_REFLECT_OBJECT(zC2dGraph, zI2dShaderGraphNode, 0x16a8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1, and the editor commands that add inputs to the graph itself.
  static void StaticConstructor(zCMetaClass* meta);

  zC2dGraph() = default;
  ~zC2dGraph() override;

  // The node part, "m_uTotalCreated" (read only from data of a minor version above 0), the node
  // links and the connectors. A load that fails leaves them as they were.
  bool Serialize(zISerializer& serializer) override;

  // The graph takes the node and counts it; a name given replaces the node's.
  void AddNode(zI2dGraphNode* node, const zCStringView& name = zEmptyViewA);
  // Removes the connectors that touch the node (the others keep their order), then the node, and
  // destroys it. False, changing nothing, for a node the graph does not hold.
  bool RemoveNode(zI2dGraphNode* node);
  // Destroys every node, releases the node array, then clears the connectors.
  void Clear();
  // A new connector at the end of the array.
  zC2dGraphConnector& AddConnector(zI2dGraphPlug* from, zI2dGraphPlug* to);
  // Removes one element of the connector array; later ones move down. False for any other address.
  bool RemoveConnector(const zC2dGraphConnector* connector);
  // The first connector from the one plug to the other, or null.
  zC2dGraphConnector* FindConnector(const zI2dGraphPlug* from, const zI2dGraphPlug* to);
  // The first connector into the plug, or null.
  zC2dGraphConnector* FindConnectorTo(const zI2dGraphPlug* to);
  // Where the value of an input comes from: the start of the first wire into it, or null.
  zI2dGraphPlug* FindSource(const zI2dGraphPlug* to);
  zUInt32 GetNodeCount() const { return m_vpNodes.GetCount(); }
  zUInt32 GetConnectorCount() const { return m_aConnectors.GetCount(); }
  zC2dGraphConnector& GetConnector(zUInt32 index) { return m_aConnectors[index]; }
  // The graph's own box around its nodes with a margin of 50, or the box of an empty graph.
  void UpdateBounds();
  zI2dGraphNode* GetNode(zUInt32 index) const { return m_vpNodes[index]; }

  // Editor commands: each adds an input to the graph itself, named after the inputs counted before
  // it ("u_float_3" as the fourth input), with the kind's usual value.
  void UiAddFloatInput();
  void UiAddFloat2Input();
  void UiAddFloat3Input();
  void UiAddColorInput();
  void UiAddTextureInput();

  // The definitions of the graph's nodes (each name once, reached or not), then the graph's own
  // function.
  bool GenerateCode(zCCodeGenContext& context) override;
  // Calls the nodes that the outputs depend on, sources first, then assigns the outputs. Refused
  // when those nodes feed one another in a cycle.
  bool GenerateBody(zCCodeGenContext& context) override;

  // Files may hold wires and plugs that the editor never makes; mended once all is read.
  bool NeedsOnLoaded() const override { return true; }
  void OnLoaded(zISerializer* serializer) override;

  zUInt32 m_uTotalCreated = 0;
  zCTArray<zI2dGraphNode*> m_vpNodes;  // owned
  zCTArray<zC2dGraphConnector> m_aConnectors;
};
