#include "engine/render/zShader.h"

#include "common/core/zLoadingProgress.h"
#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShaderVariantCache.h"

#include <cstdio>

namespace {

zCTResourceManager<zCShader> g_oShaderManager;
zCTResourceManager<zCShaderVariant> g_oShaderVariantManager;

// New variants are built at once: the options word asks for the device object.
constexpr zUInt32 kVariantOptions = zRESOURCE_FOLLOW_FILE;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Variants

void zCShaderVariant::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("zCShaderVariant"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCShaderVariant, UiGetParams, 0x2645D71)->SetLabel("Params"_zl);
}

void zCShaderVariant::Unlock() {
  if (m_uLoaded) {
    while (!StartWatching()) {
      // Without a shadow there is nothing to lower; a failed variant stays without programs.
      const zUInt32 quality = m_oKey.GetShadowQuality();
      if (!m_oKey.GetShadowFlags() || quality == 0) break;
      m_oKey.SetShadowQuality(quality - 1);
    }
  }
  zIResource::Unlock();
}

bool zCShaderVariant::StartWatching() {
  if (!m_pShader) return true;
  zIRenderModule* module = zGetRenderModule();
  return module && module->CreateShaderVariant(this);
}

bool zCShaderVariant::LoadFromSource() {
  return m_pStream && LoadCookedCopy(m_pStream, m_pStream->m_sFilePath);
}

bool zCShaderVariant::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  zIRenderModule* module = zGetRenderModule();
  return module && module->LoadCookedVariant(this, cookedPath, nullptr);
}

bool zCShaderVariant::StopWatching() {
  if (!m_pShader) return true;
  zIRenderModule* module = zGetRenderModule();
  return !module || module->ReleaseShaderVariant(this);
}

// ---------------------------------------------------------------------------------------------------
// Shaders

void zCShader::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shader"_zl);
  meta->SetIcon("@ui\\16-shader-graph.png"_zl);
  zRegisterResourceFilePattern("*.px.zt;*.shader.zt;"_zl, meta);
}

zUInt zCShader::LowerBound(zUInt64 key) const {
  zUInt lo = 0;
  zUInt hi = m_aVariants.GetCount();
  while (lo < hi) {
    const zUInt mid = lo + (hi - lo) / 2;
    if (m_aVariants[mid].m_uKey < key) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

const zCShader::zSVariantEntry* zCShader::FindVariant(zUInt64 key) const {
  const zUInt at = LowerBound(key);
  return at < m_aVariants.GetCount() && m_aVariants[at].m_uKey == key ? &m_aVariants[at] : nullptr;
}

const zCResourceHandle& zCShader::GetVariant(zUInt64 key) {
  if (const zSVariantEntry* entry = FindVariant(key)) return entry->m_hVariant;
  return CreateVariant(key);
}

const zCResourceHandle& zCShader::CreateVariant(zUInt64 key) {
  const zUInt at = LowerBound(key);
  if (at < m_aVariants.GetCount() && m_aVariants[at].m_uKey == key) return m_aVariants[at].m_hVariant;
  zSVariantEntry entry{key, {}};
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCShaderVariant::GetStaticMetaClass()), g_oShaderVariantManager,
               kVariantOptions, entry.m_hVariant);
  // A shader without a file has no programs to compile: its variant keeps the default key and
  // no shader.
  zCShaderVariant* variant = zShaderVariantOf(entry.m_hVariant);
  if (variant && !IsDynamic()) {
    // A cooked file that cannot be written costs only the next run's time: the variant is built
    // from source all the same.
    if (UsesCookedCopy()) EnsureCookedVariant(key);
    variant->Lock();
    variant->m_oKey.SetBits(key);
    variant->m_pShader = this;
    variant->Unlock();
  }
  return m_aVariants.Insert(at, entry)->m_hVariant;
}

void zCShader::ClearVariants() { m_aVariants.Clear(); }

void zCShader::ResetVariantParams() {
  for (const zSVariantEntry& entry : m_aVariants) {
    zCShaderVariant* variant = zShaderVariantOf(entry.m_hVariant);
    if (!variant) continue;
    for (zIShaderParam* param : variant->m_oParams.m_apParams) param->Reset();
  }
}

bool zCShader::StartWatching() {
  zIRenderModule* module = zGetRenderModule();
  return !module || module->CreateShader(this);
}

bool zCShader::StopWatching() {
  // The module is told while the table still holds the variants, whose values it lets go of.
  zIRenderModule* module = zGetRenderModule();
  const bool released = !module || module->ReleaseShader(this);
  ClearVariants();
  return released;
}

bool zCShader::LoadFromSource() {
  ClearVariants();
  return true;
}

zSz zCShader::GetStandInText() const { return kShaderStandIn; }

void zCShader::Unload() {
  ClearVariants();
  zIResource::Unload();
}

// ---------------------------------------------------------------------------------------------------
// Cooked variants

namespace {

// The folder part of a path, with its '/'; empty without one.
zCString FolderOf(const zCStringView& path) {
  const zCStringView slash = path.FindLastChar('/');
  zCString folder;
  if (slash.GetLength() != 0) folder.AppendRange(path, 0, path.GetLength() - slash.GetLength() + 1);
  return folder;
}

// The shader's cooked variant files in the marker's folder, with their paths.
void ListCookedVariantFiles(const zCStringView& markerPath, const zCStringView& streamFileName,
                            zCTArray<zSDirEntry>& out) {
  const zCString folder = FolderOf(markerPath);
  if (folder.IsEmpty() || !zIsDirectory(folder)) return;
  zCTArray<zSDirEntry> all;
  zListDirectory(folder, all, "*"_zl, false, true);
  zCString prefix(streamFileName);
  prefix.AppendChar('~');
  for (const zSDirEntry& entry : all)
    if (entry.m_sName.StartsWith(prefix)) out.Append(entry);
}

}  // namespace

bool zCShader::UsesCookedCopy() const { return g_oRenderSettings.m_bEnableCookedShaders != 0; }

zCString zCShader::GetStreamFileName() const {
  if (!m_pStream) return {};
  zCString name(m_pStream->m_sName);
  name.ReplaceChar('\\', '/');
  const zCStringView slash = name.FindLastChar('/');
  return slash.GetLength() != 0 ? zCString(slash.ViewFrom(1)) : name;
}

zCString zCShader::GetCookedVariantPath(zUInt64 key) const {
  if (!m_pStream) return {};
  zCString path = zCookedFilePath(*m_pStream);
  zAppendCookedVariantTag(path, key);
  return zCookedFileName(path, *zCShaderVariant::GetStaticMetaClass());
}

void zCShader::EnsureCookedVariant(zUInt64 key) {
  const zCString cooked = GetCookedVariantPath(key);
  zCString source;
  GetRef().GetFilePath(source);
  if (cooked.IsEmpty() || !zIsCookedFileStale(cooked, source)) return;
  if (zIsFile(cooked)) zDeleteFile(cooked);
  const zCString folder = FolderOf(cooked);
  if (!folder.IsEmpty()) zCreateDirectoryPath(folder, false);
  if (zIRenderModule* module = zGetRenderModule()) module->WriteCookedVariant(key, this, cooked);
}

bool zCShader::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  if (!UsesCookedCopy()) return false;
  return LoadCookedVariants(cookedPath);
}

bool zCShader::LoadCookedVariants(const zCStringView& markerPath) {
  zCTArray<zSDirEntry> files;
  ListCookedVariantFiles(markerPath, GetStreamFileName(), files);
  zCString source;
  GetRef().GetFilePath(source);
  zIRenderModule* module = zGetRenderModule();
  for (const zSDirEntry& file : files) {
    zLoadingProgressStep(1.0f);
    zUInt64 key = 0;
    if (!zParseCookedVariantFileName(file.m_sName, GetStreamFileName(), key) || FindVariant(key)) continue;
    // An edited source outdates every record of it: the variant is built from the source when
    // asked for, and its file written again then.
    if (zIsCookedFileStale(file.m_sPath, source) || !module) continue;
    zSVariantEntry entry{key, {}};
    zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCShaderVariant::GetStaticMetaClass()), g_oShaderVariantManager,
                 kVariantOptions, entry.m_hVariant);
    zCShaderVariant* variant = zShaderVariantOf(entry.m_hVariant);
    if (!variant) continue;
    // A record that cannot be built must not take a key's place: asking for the key then builds
    // the variant from source. The module may have lowered the shadow quality to compile; a record
    // of another key is not this file's.
    const zUInt64 kQuality = 0x70;
    bool built = false;
    {
      zCLoadReportsMuted held;
      built = module->LoadCookedVariant(variant, file.m_sPath, this);
    }
    const zSShaderVariantKey& got = variant->m_oKey;
    if (!built || (got.GetBits() & ~kQuality) != (key & ~kQuality) ||
        got.GetShadowQuality() > zSShaderVariantKey(key).GetShadowQuality()) {
      zLogLine("Warning: cooked shader variant \"%s\" cannot be used; skipped", file.m_sPath.GetText());
      continue;
    }
    m_aVariants.Insert(LowerBound(key), entry);
  }
  return true;
}

void zCShader::DeleteCookedFiles(const zCStringView& markerPath) {
  zCTArray<zSDirEntry> files;
  ListCookedVariantFiles(markerPath, GetStreamFileName(), files);
  for (const zSDirEntry& file : files) zDeleteFile(file.m_sPath);
}

void zCShader::BuildCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  if (zIsFile(cookedPath)) zDeleteFile(cookedPath);
  DeleteCookedFiles(cookedPath);
  std::FILE* file = nullptr;
  if (zOpenCFile(&file, cookedPath.GetText(), "wt+") == 0 && file) std::fclose(file);
}

// ---------------------------------------------------------------------------------------------------

zIResourceManager& zGetShaderManager() { return g_oShaderManager; }
