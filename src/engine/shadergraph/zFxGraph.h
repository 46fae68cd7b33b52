#pragma once
// Effect graphs: node graphs whose own plugs are fixed by their kind. The inputs are what the
// shader stage hands in, the outputs what it must give back; their order is the parameter order of
// the generated function, and the graph's name names that function.

#include "engine/shadergraph/z2dGraph.h"

// A post-processing pass over the rendered frame.
class zCPostFxGraph : public zC2dGraph {
  Z_REFLECT_OBJECT(zCPostFxGraph, zC2dGraph, 0x16c4, concrete)

 public:
  // "PostFx": the frame, depth and glow textures, the texture coordinate and the pixel size in;
  // the colour out.
  zCPostFxGraph();
};

// The pixel shader of a material.
class zCPixelShaderFxGraph : public zC2dGraph {
  Z_REFLECT_OBJECT(zCPixelShaderFxGraph, zC2dGraph, 0x16c5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  // "MaterialPixelShader": the texture, the texture coordinate, the world position, normal and
  // tangent and the vertex colour in; diffuse, normal, specular, emissive and glow out. An unwired
  // output gives its default: yellow diffuse, white specular, black elsewhere.
  zCPixelShaderFxGraph();

  // The graph's part, then "m_u16GeneratorVersion" (data of version 1.0 has none).
  bool Serialize(zISerializer& serializer) override;

  // The generator version the graph was last saved with; generation writes it into the code.
  zUInt16 m_u16GeneratorVersion = 0;
};

// The vertex shader of a material: no fixed plugs.
class zCVertexShaderFxGraph : public zC2dGraph {
  Z_REFLECT_OBJECT(zCVertexShaderFxGraph, zC2dGraph, 0x523152e, concrete)

 public:
  // "MaterialVertexShader".
  zCVertexShaderFxGraph();
};
