#pragma once
// The catalogue of shader-graph nodes: the boxes the shader editor offers, each declaring its plugs
// in its constructor and appending its Cg statements as its function's body. The operator bases
// only declare the plugs their family shares.

#include "engine/shadergraph/z2dGraph.h"

// A node class: its C++ base (whose plugs come first), the parent it is registered under, and
// whether the registry can make it.
#define Z_SHADER_GRAPH_NODE(Class, Base, Parent, ClassId, Kind)                 \
  class Class : public Base {                                                   \
    Z_REFLECT_OBJECT(Class, Parent, ClassId, Kind)                              \
                                                                                \
   public:                                                                      \
    Class();                                                                    \
    bool GenerateBody(zCCodeGenContext& context) override;                      \
  };
#define Z_SHADER_GRAPH_NODE_BASE(Class, ClassId)                     \
  class Class : public zI2dShaderGraphNode {                         \
    Z_REFLECT_OBJECT(Class, zI2dShaderGraphNode, ClassId, abstract)  \
                                                                     \
   public:                                                           \
    Class();                                                         \
  };

// clang-format off
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeFloatOp, 0x179f)
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeFloatOp2, 0x17a1)
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeFloat2Op, 0x17a2)
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeFloat2Op2, 0x17a3)
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeColorOp, 0x17a4)
Z_SHADER_GRAPH_NODE_BASE(zCShaderGraphNodeColorOp2, 0x17a5)

Z_SHADER_GRAPH_NODE(zCShaderGraphNodeFloatConstant, zCShaderGraphNodeFloatOp, zCShaderGraphNodeFloatOp, 0x16c6, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeFloatClamp, zCShaderGraphNodeFloatOp, zCShaderGraphNodeFloatOp, 0x16c8, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeFloatZBuff, zCShaderGraphNodeFloatOp, zCShaderGraphNodeFloatOp, 0x16c9, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSinFloat, zCShaderGraphNodeFloatOp, zCShaderGraphNodeFloatOp, 0x16e7, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeIfFloatLower, zCShaderGraphNodeFloatOp, zCShaderGraphNodeFloatOp, 0x5137c82, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeMultiplyFloat, zCShaderGraphNodeFloatOp2, zCShaderGraphNodeFloatOp2, 0x16e8, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeAddFloat, zCShaderGraphNodeFloatOp2, zCShaderGraphNodeFloatOp2, 0x16ee, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSubFloat, zCShaderGraphNodeFloatOp2, zCShaderGraphNodeFloatOp2, 0x16f0, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeRotateFloat2, zCShaderGraphNodeFloat2Op, zCShaderGraphNodeFloat2Op, 0x16ea, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeZoomFloat2, zCShaderGraphNodeFloat2Op, zCShaderGraphNodeFloat2Op, 0x16ec, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeMultiplyFloat2, zCShaderGraphNodeFloat2Op2, zCShaderGraphNodeFloat2Op2, 0x16e9, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeAddFloat2, zCShaderGraphNodeFloat2Op2, zCShaderGraphNodeFloat2Op2, 0x16ed, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeContrast, zCShaderGraphNodeColorOp, zCShaderGraphNodeColorOp, 0x16cb, concrete)
// Built on the colour operator but registered straight under the shader node, as saved data has it.
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeBlackWhite, zCShaderGraphNodeColorOp, zI2dShaderGraphNode, 0x16cd, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeColorClamp, zCShaderGraphNodeColorOp, zI2dShaderGraphNode, 0x16ce, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeDesaturate, zCShaderGraphNodeColorOp, zI2dShaderGraphNode, 0x16cf, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodePaletize, zCShaderGraphNodeColorOp, zCShaderGraphNodeColorOp, 0x16d1, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeMixColor, zCShaderGraphNodeColorOp2, zCShaderGraphNodeColorOp2, 0x16f2, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeAddColor, zCShaderGraphNodeColorOp2, zCShaderGraphNodeColorOp2, 0x16f4, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSphericalUv, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x51d1571, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeTexPixel, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d2, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeZTexPixel, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d3, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeDOF, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d5, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSSAO, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d6, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeToonBorder, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d7, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeTexHiQBlur, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16d9, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeFloat2_XY, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16e0, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeXY_Float2, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16e5, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeFloat3_XYZ, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16df, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeXYZ_Float3, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16e4, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeColor_RGBA, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16e2, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeRGBA_Color, zI2dShaderGraphNode, zI2dShaderGraphNode, 0x16e3, concrete)
// clang-format on

// R = A * B as a macro named like the node's function, which the graph's call expands.
class zCShaderGraphNodeMultiplyColor : public zCShaderGraphNodeColorOp2 {
  Z_REFLECT_OBJECT(zCShaderGraphNodeMultiplyColor, zCShaderGraphNodeColorOp2, 0x16f1, concrete)

 public:
  bool GenerateCode(zCCodeGenContext& context) override;
};

// A 3 x 3 convolution of the texture around the pixel plus a bias; the presets below fill the
// kernel. Kernel and bias belong to the class and are not saved.
class zCShaderGraphNodeTexMatrix : public zI2dShaderGraphNode {
  Z_REFLECT_OBJECT(zCShaderGraphNodeTexMatrix, zI2dShaderGraphNode, 0x16da, concrete)

 public:
  zCShaderGraphNodeTexMatrix();
  // Element row * 3 + column; the row picks the x offset, the column the y offset.
  bool GenerateBody(zCCodeGenContext& context) override;

  zFloat m_afKernel[9] = {};
  zFloat m_fBias = 0.0f;
};

#define Z_TEX_MATRIX_PRESET(Class, ClassId)                                        \
  class Class : public zCShaderGraphNodeTexMatrix {                               \
    Z_REFLECT_OBJECT(Class, zCShaderGraphNodeTexMatrix, ClassId, concrete)        \
                                                                                  \
   public:                                                                        \
    Class();                                                                      \
  };
Z_TEX_MATRIX_PRESET(zCShaderGraphNodeTexEmboss, 0x16db)
Z_TEX_MATRIX_PRESET(zCShaderGraphNodeTexOutline, 0x16dc)
Z_TEX_MATRIX_PRESET(zCShaderGraphNodeTexBlur, 0x16de)
#undef Z_TEX_MATRIX_PRESET

// Texture effects of an external family; the external name is the class's own and not saved.
class zCShaderGraphNodeExtBase : public zI2dShaderGraphNode {
  Z_REFLECT_OBJECT(zCShaderGraphNodeExtBase, zI2dShaderGraphNode, 0x18d6c5a, concrete)

 public:
  zCShaderGraphNodeExtBase();
  bool GenerateBody(zCCodeGenContext& context) override;

  zCString m_sExternalName;
};

Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSunRay, zCShaderGraphNodeExtBase, zCShaderGraphNodeExtBase, 0x191ba23, concrete)
Z_SHADER_GRAPH_NODE(zCShaderGraphNodeSSAOExt, zCShaderGraphNodeExtBase, zCShaderGraphNodeExtBase, 0x191ba8b, concrete)

#undef Z_SHADER_GRAPH_NODE
#undef Z_SHADER_GRAPH_NODE_BASE
