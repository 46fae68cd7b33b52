#pragma once
// The Cg render module, the one the program runs with: the GL render module with its shader path
// on Cg programs (the zcg layer). Variants compile a vertex and a fragment program from ".cg.vx"
// and ".cg.px" files with the variant's defines; parameters reach the programs through their Cg
// handles; mesh buffers draw from their GPU streams through named program inputs, skinned on the
// GPU with the bone matrices.

#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zCgShaderParams.h"
#include "platform/zcg/zcgApi.h"

#include <cstddef>

struct zSGlParticleBufferObject;

class zCCgRenderModule : public zCGlRenderModule {
  Z_REFLECT_OBJECT(zCCgRenderModule, zCGlRenderModule, 0x2F1A5FD, abstract)

 public:
  zCCgRenderModule() = default;
  ~zCCgRenderModule() override = default;

  // The GL start, then the Cg context and the latest vertex and fragment profiles.
  void Start() override;
  // The GL stop; the particle sort array is freed.
  void Stop() override;
  zCString GetName() const override;

  // The two programs of the variant's key, compiled from the files beside its shader; the vertex
  // program is destroyed when the fragment program fails. True at once for a built variant.
  bool CreateShaderVariant(zCShaderVariant* variant) override;
  bool ReleaseShaderVariant(zCShaderVariant* variant) override;
  // Makes the variant's pair the bound one and enables it stage by stage; a variant without
  // programs changes nothing.
  void BindShaderVariant(zCShaderVariant* variant) override;
  bool IsVariantBound(const zCShaderVariant& variant) const override;
  void UseFixedFunction() override;
  // The changed parameters of the set, into the variant's programs through their Cg handles.
  void ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) override;
  // A material without a shader turns both stages to fixed function.
  void BeginMaterial(zCMaterial* material) override;
  // Both stages go back to fixed function unless the states keep the shader.
  void ApplyRenderStates(const zSRenderStates& states) override;
  // The GL behaviour, then the locking policy the render settings ask for.
  void BeginView(zIRenderLayer* layer, zCGfxView* view) override;
  // name + ".cg.px".
  void GetShaderFileName(const zCStringView& name, zCString& out) override;
  // Preprocesses the shader's two sources with the key's defines into a variant record and writes
  // it to the cooked path; false when a source fails or nothing was written.
  bool CookShaderVariant(zUInt64 key, zCShader* shader, const zCString& cookedPath) override;
  // Builds the variant from the record at the cooked path: the record's key, the shader (the
  // default shader without one), the programs from the record's texts. A fragment program that
  // fails while a light casts a shadow is tried again one shadow quality lower, down to 0, keeping
  // the vertex program. False, with no program kept, when the record cannot be read or built.
  bool LoadCookedShaderVariant(zCShaderVariant* variant, const zCString& cookedPath, zCShader* shader) override;

  // The item's mesh buffer from its GPU streams through the enabled vertex program's named inputs,
  // skinned on the GPU; immediate triangles instead without buffers, without a vertex program, or
  // when the processor skins (SoftSkinning).
  void DrawMeshBuffer(const zSRenderItem& item, zSRenderObjectState& state);
  // The living particles of the item's tank from the tank's vertex stream through the enabled vertex
  // program, the stream built again as the tank's refresh mode asks (sorted farthest first when
  // the material's alpha needs it); "f2ParticleTextureUvHeight" gives the programs one tile of the
  // material's texture. The GL module's immediate quads instead without a vertex program, without
  // the tank's object or without buffer objects.
  void DrawParticles(const zSRenderItem& item, const zSRenderViewContext& view);
  // A mesh buffer through DrawMeshBuffer above, a particle tank through DrawParticles.
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override;

  // One program of the variant from Cg text: its uniforms are declared in the variant's set (or,
  // when already declared by the other program, given this program's handle), and "UvSlide" is
  // reset. 0 on failure, with the listing told together with the file name, its lines in the
  // source's numbers when the preprocessor's line map is given.
  zcg::Program CreateProgram(zCShaderVariant& variant, const zCharA* entry, const zCString& text, zcg::Profile profile,
                             const zCStringView& fileName, const zCTArray<zUInt32>* lineMap = nullptr);
  // Enables the program on its stage (0 vertex, 1 fragment), or disables the stage for 0; nothing
  // when it is enabled already.
  void EnableProgram(zUInt32 stage, zcg::Program program);
  // Both stages to fixed function: vertex then fragment, or fragment then vertex.
  void DisableStages(bool vertexFirst);

  zcg::Context m_uContext = 0;
  zcg::Profile m_aeProfiles[2] = {zcg::CG_PROFILE_UNKNOWN, zcg::CG_PROFILE_UNKNOWN};
  zSCgProgramPair m_oBound;   // the programs of the bound variant
  zSCgProgramPair m_oEnabled;  // the programs enabled per stage; 0 for fixed function
  // Particles with their squared distance, sorted farthest first for blended tanks.
  zCTArray<zSParticleListEntry> m_aParticleSort;
};

// The Cg sources of a shader file path: a trailing ".vx" cut, then a trailing ".px"; a path ending
// ".px.zt" ends ".cg" instead. Fragment: that + ".px"; vertex: that + ".vx" unless no such file
// exists, when the archive "shaders" gives "_default_vx.cg.vx".
void zGetCgSourcePaths(const zCStringView& shaderPath, zCString& vertex, zCString& fragment);

// Bone matrices reach a vertex program's "boneMatrix" array: at most this many.
inline constexpr zUInt32 zCG_MAX_BONE_MATRICES = 48;
// Fills out with min(list size, capacity, 48) skin matrices (inverse bind of bone b x bone matrix
// b for entry b of the list; identity for -1 or a bone the skeleton or the pose lacks) and returns
// how many.
zUInt32 zBuildGpuSkinMatrices(const zCTArray<zUInt32>& boneIndices, const zCSkeleton* skeleton,
                              const zCTArray<zCMatrix4>& boneMatrices, zUInt32 capacity,
                              zCMatrix4 (&out)[zCG_MAX_BONE_MATRICES]);

// One particle corner of the Cg module's vertex stream, in the order its programs read it: colour,
// normal (the view direction), texture coordinates with the frame, position.
struct zSCgParticleVertex {
  zFloat m_afColor[4];
  zFloat m_afNormal[3];
  zFloat m_afTexCoord[3];
  zFloat m_afPosition[3];
};
static_assert(sizeof(zSCgParticleVertex) == 52 && offsetof(zSCgParticleVertex, m_afNormal) == 16 &&
                  offsetof(zSCgParticleVertex, m_afTexCoord) == 28 && offsetof(zSCgParticleVertex, m_afPosition) == 40,
              "the programs read the particle stream at these offsets");

// What decides whether a particle tank's vertex stream is built again.
struct zSCgParticleRefresh {
  zInt32 m_iMode = 0;            // 0 every draw (dynamic buffers), 1 on a count change, 2 also on camera moves
  zUInt32 m_uCount = 0;          // living particles now
  zFloat m_fThreshold = 0.0f;    // mode 2: the camera move that counts; 0 or less: any move
  zFloat m_afCamera[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};  // position, then direction
};
// Sets the buffers' dynamic mode from the refresh mode and answers whether to rebuild; the caller
// stores the count and camera with the rebuild. Buffer reuse off rebuilds always.
bool zCgParticlesNeedRebuild(zSGlParticleBufferObject& object, const zSCgParticleRefresh& refresh);
// "f2ParticleTextureUvHeight": (1/n, 1/m) for n x m whole tiles of the tile size (the texture
// height when 0); (1, 1) without a texture (width or height 0) or without a whole tile.
zCVec2 zCgParticleUvHeight(zUInt32 textureWidth, zUInt32 textureHeight, zUInt32 tileSize);
// Draws count particles from the object's vertex stream through the vertex program's inputs:
// "position", "normal", "inColor" and "inUVs" from the 52-byte vertices.
void zCgDrawParticleStream(zcg::Program vertexProgram, const zSGlParticleBufferObject& object, zUInt32 count);
