#pragma once
// Shaders and their variants. A shader stands for one vertex and pixel program source by name; it
// is compiled once per variant key, and each compiled combination is a shader variant, a resource of
// its own holding the parameters its programs declare. The shader keeps its variants in a table
// sorted by key, which makes and compiles a missing one on first request.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "engine/render/zCgShaderParams.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zShaderVariantKey.h"

class zCShader;

struct zSGlslProgram;

class zCShaderVariant : public zIResource {
  Z_REFLECT_OBJECT(zCShaderVariant, zIResource, 0x2638B9F, concrete)

 public:
  // Label "zCShaderVariant" and the read-only "UiGetParams" property.
  static void StaticConstructor(zCMetaClass* meta);

  zCShaderVariant() = default;
  // Variants are never copied: the registry's copy of one is refused.
  zCShaderVariant(const zCShaderVariant&) = delete;
  zCShaderVariant& operator=(const zCShaderVariant&) = delete;
  ~zCShaderVariant() override = default;

  // In the loaded state, compiles the variant; a compile that fails while a light casts a shadow is
  // tried again one shadow quality lower, down to 0, so the key ends with the quality that compiled.
  void Unlock() override;
  // The programs of the key, through the render module; a variant without a shader has none to
  // build or free and succeeds at once.
  bool StartWatching() override;
  bool StopWatching() override;
  // A variant opened as a resource by its path is a cooked variant file: the render module builds
  // it from the record, giving it the record's key and the default shader. False when it cannot.
  bool LoadFromSource() override;
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;

  zCShaderParamSet* UiGetParams() { return &m_oParams; }

  // The parameters the compiled programs declare, filled by the render module.
  zCShaderParamSet m_oParams;
  zSShaderVariantKey m_oKey;
  // Not counted: the shader's table holds the variant, not the other way round.
  zCShader* m_pShader = nullptr;
  zSGlslProgram* m_pGlProgram = nullptr;  // the GL module's programs; made and freed by it
  zSCgProgramPair m_oCgPrograms;          // the Cg module's programs; made and freed by it
};

// What stands in for a shader that is missing or gives no programs: zCGlRenderModule's plain draw.
inline constexpr zSz kShaderStandIn = "its objects are drawn plainly lit";

class zCShader : public zIResource {
  Z_REFLECT_OBJECT(zCShader, zIResource, 0x2637F6E, concrete)

 public:
  struct zSVariantEntry {
    zUInt64 m_uKey;
    zCResourceHandle m_hVariant;
  };

  // Label "Shader", icon and the shader file patterns.
  static void StaticConstructor(zCMetaClass* meta);

  zCShader() = default;
  // Shaders are never copied: the registry's copy of one is refused.
  zCShader(const zCShader&) = delete;
  zCShader& operator=(const zCShader&) = delete;
  ~zCShader() override { ClearVariants(); }

  // The table entry of the key: the one found, else a new one from CreateVariant. The reference
  // stays valid until the next entry is made.
  const zCResourceHandle& GetVariant(zUInt64 key);
  // A new variant is made at the dynamic path, given the key and this shader and unlocked, which
  // compiles it; a shader without a file gets an unbuilt variant of the default key instead.
  const zCResourceHandle& CreateVariant(zUInt64 key);
  // Releases every variant of the table and frees it.
  void ClearVariants();
  // Every parameter of every variant back to its kind's initial value, in key order then list
  // order: a texture parameter lets go of its texture.
  void ResetVariantParams();
  // The entry of the key, or null.
  const zSVariantEntry* FindVariant(zUInt64 key) const;

  // Every variant is made again after the device object is released, the source reloaded or the
  // shader unloaded.
  bool StartWatching() override;
  bool StopWatching() override;
  bool LoadFromSource() override;
  void Unload() override;
  // kShaderStandIn.
  zSz GetStandInText() const override;

  // Cooked variants, while the render setting EnableCookedShaders is on. The shader's own cooked
  // copy is an empty marker ("<stream>.Shader.gen"); building it deletes the shader's cooked
  // variant files, and loading it enters every readable, up-to-date variant file of the shader
  // into the table, so the sources are not read. Nothing is saved after a load from source: the
  // variant files are written one by one as CreateVariant makes them.
  bool UsesCookedCopy() const override;
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void SaveCookedCopy(zSArchiveStream*, const zCString&) override {}
  // Enters the cooked variant files in the marker's folder: files of another shader, with a name
  // that holds no key, of a key already in the table, older than the shader's source or that the
  // render module cannot build from are skipped (an unreadable one with a line naming it). True.
  bool LoadCookedVariants(const zCStringView& markerPath);
  // Deletes the shader's cooked variant files in the marker's folder.
  void DeleteCookedFiles(const zCStringView& markerPath);
  // Where the cooked file of the key lies; empty for a shader without a file.
  zCString GetCookedVariantPath(zUInt64 key) const;

  // Sorted by key as unsigned 64-bit numbers; one reference to each variant.
  zCTArray<zSVariantEntry> m_aVariants;
  // 0 to 3, written by the shader's users (a material's SetShaderMode); what each value selects is
  // the render module's.
  zUInt32 m_uMode = 0;

 private:
  // The index of the first entry whose key is not below the key.
  zUInt LowerBound(zUInt64 key) const;
  // Has the render module write the key's cooked file when it is missing or stale.
  void EnsureCookedVariant(zUInt64 key);
  // The stream name after its last folder: the start of every cooked file name of the shader.
  zCString GetStreamFileName() const;
};

Z_DECLARE_RELOCATABLE(zCShader::zSVariantEntry);

zIResourceManager& zGetShaderManager();

inline zCShader* zShaderOf(const zCResourceHandle& handle) { return static_cast<zCShader*>(handle.Peek()); }
inline zCShaderVariant* zShaderVariantOf(const zCResourceHandle& handle) {
  return static_cast<zCShaderVariant*>(handle.Peek());
}
