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

  // The graph's definitions, then the pixel program entry "main_f": it binds the frame, glow and
  // depth textures and the pixel size that the post-effect layer sets, takes every added input
  // as a uniform, and gives the graph's colour as the pixel's.
  bool GenerateCode(zCCodeGenContext& context) override;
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

  // The material template (archive "shaders", "_px_generate_template.cg.px") after a
  // GENERATOR_VERSION line, its markers filled with the graph's definitions, the uniforms of the
  // inputs that the template does not supply, the call's arguments and the graph function's name.
  // A missing template leaves the version line alone.
  bool GenerateCode(zCCodeGenContext& context) override;

  // The generator version the graph was last saved with; generation writes it into the code.
  zUInt16 m_u16GeneratorVersion = 0;
};

// The vertex shader of a material: no fixed plugs.
class zCVertexShaderFxGraph : public zC2dGraph {
  Z_REFLECT_OBJECT(zCVertexShaderFxGraph, zC2dGraph, 0x523152e, concrete)

 public:
  // "MaterialVertexShader".
  zCVertexShaderFxGraph();

  // Vertex graphs are not turned into code.
  bool GenerateCode(zCCodeGenContext& context) override { return true; }
};

// The stream of the material template in archive "shaders".
inline constexpr zSz zMaterialTemplateStream = "_px_generate_template.cg.px";
