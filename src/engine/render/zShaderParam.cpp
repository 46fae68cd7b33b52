/*
 * Turns parameter names into ids, saves and loads parameter values, and keeps the sets that own
 * the parameters searchable by id. A set holds an owning list and an index sorted by id that
 * points at the same objects; an empty index counts as stale, and the next FindParam rebuilds it.
 * Code that deletes or replaces parameters must empty the index too, or a lookup returns a freed
 * object. The global set and the fixed name records are built on first use.
 */
#include "engine/render/zShaderParam.h"

#include "common/core/zCrc32.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zTexture.h"

zUInt32 zShaderParamId(zCStringView name) {
  if (name.GetLength() == 0) return 0;
  return zCrc32Combine(0, zCrc32(name.GetText(), name.GetLength()));
}

zSShaderParamName zMakeShaderParamName(zCStringView name) {
  zSShaderParamName record;
  record.m_uId = zShaderParamId(name);
  record.m_sName = name;
  return record;
}

void zIShaderParam::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shaders param"_zl);
  // Serialize branches on the minor number: a stored 0 selects the layout with the name alone,
  // anything else the full name record.
  meta->SetVersion(1, 1);
}

// Not its member list: version 1.0 files name the parameter only, and each kind saves its value
// itself.
bool zIShaderParam::Serialize(zISerializer& serializer) {
  bool ok;
  // Files of version 1.0, from before the id was stored, name the parameter only; the id is the
  // name's hash. (A major of 0 never gets here: the loaders refuse another major.)
  if (!serializer.IsSaving() && serializer.GetStoredClassVersion(kClassId).m_uMinor == 0) {
    zCString name;
    ok = zSerialize(serializer, name, "sName");
    if (ok) {
      m_oName.m_uId = zShaderParamId(name);
      m_oName.m_sName = name;
    }
  } else {
    zUInt32 version = 0;
    // uVer is written as 0 and its loaded value is not used. The id is stored beside the name, so
    // loading does not hash it again.
    ok = zSerializeUIntMember(serializer, version, "uVer") && zSerialize(serializer, m_oName.m_sName, "m_sName") &&
         zSerializeUIntMember(serializer, m_oName.m_uId, "m_uId");
  }
  // Array kinds return false from SerializeValue, so serializing one fails here even when its name
  // went through.
  ok = ok && SerializeValue(serializer);
  if (ok && !serializer.IsSaving()) m_bChanged = 1;
  return ok;
}

bool zSerializeShaderValue(zISerializer& serializer, zFloat& value) { return zSerializeFloatMember(serializer, value, "m_tValue"); }
bool zSerializeShaderValue(zISerializer& serializer, zInt32& value) { return zSerializeIntMember(serializer, value, "m_tValue"); }
// Vectors and matrices carry their own members, with no "m_tValue" level above them.
bool zSerializeShaderValue(zISerializer& serializer, zCVec2& value) { return value.Serialize(serializer); }
bool zSerializeShaderValue(zISerializer& serializer, zCVec3& value) { return value.Serialize(serializer); }
bool zSerializeShaderValue(zISerializer& serializer, zCVec4& value) { return value.Serialize(serializer); }
bool zSerializeShaderValue(zISerializer& serializer, zCMatrix4& value) { return value.Serialize(serializer); }
bool zSerializeShaderValue(zISerializer& serializer, zCResourceHandle& value) { return zSerializeTextureHandle(serializer, value); }

// ---------------------------------------------------------------------------------------------------

void zCShaderParamSet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shaders params"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCShaderParamSet, UiGetParams, 0x2645D71)->SetLabel("Params"_zl);
}

void zCShaderParamSet::Clear() {
  // Parameters sit in memory from their meta class's Alloc, so they are destroyed through that
  // class and not by a plain delete.
  for (zIShaderParam* param : m_apParams) zDeleteInstance(*param->GetMetaClass(), param);
  m_apParams.Clear();
  m_aIndex.Clear();
}

// An insertion sort by id: ids added as 5, 3, 5 are indexed as 3, 5, 5, the two fives in the order
// they were added.
void zCShaderParamSet::RebuildIndex() {
  m_aIndex.Clear();
  m_aIndex.SetCapacity(m_apParams.GetCount());
  for (zIShaderParam* param : m_apParams) {
    const zUInt32 id = param->m_oName.m_uId;
    // Before the first greater id: equal ids stay in list order.
    zUInt at = 0;
    while (at < m_aIndex.GetCount() && m_aIndex[at].m_uId <= id) ++at;
    m_aIndex.Insert(at, zSIndexEntry{id, param});
  }
}

zIShaderParam* zCShaderParamSet::FindParam(zUInt32 id) {
  if (m_apParams.IsEmpty()) return nullptr;
  if (m_aIndex.IsEmpty()) RebuildIndex();
  zUInt lo = 0;
  // The list is not empty here, so the index has an entry and the unsigned subtraction cannot
  // wrap.
  zUInt hi = m_aIndex.GetCount() - 1;
  // Narrows to two neighbours, both tested below. Among equal ids the position decides which is
  // found: a search for 5 in 3, 5, 5 stops at the first 5, in 3, 5, 5, 9 at the second.
  while (hi - lo > 1) {
    const zUInt mid = (lo + hi) / 2;
    if (id < m_aIndex[mid].m_uId) hi = mid;
    else lo = mid;
  }
  if (m_aIndex[lo].m_uId == id) return m_aIndex[lo].m_pParam;
  if (m_aIndex[hi].m_uId == id) return m_aIndex[hi].m_pParam;
  return nullptr;
}

// Not a member list: the parameters are owned links, and the lookup index is rebuilt, not saved. A
// load that fails leaves the parameters as they were.
bool zCShaderParamSet::Serialize(zISerializer& serializer) {
  if (!serializer.IsSaving()) {
    zCTArray<zIShaderParam*> replaced;
    if (!zLoadOwnedLinksReplacing(serializer, m_apParams, replaced, this)) {
      serializer.NoteFailedMember(GetMetaClass()->GetId(), "m_apParams");
      return false;
    }
    // Emptied before the old parameters go, because its entries may point at them; they are
    // deleted only once the new list has loaded.
    m_aIndex.Clear();
    for (zIShaderParam* param : replaced) zDeleteInstance(*param->GetMetaClass(), param);
    return true;
  }
  m_aIndex.Clear();
  const bool ok = zSerializeOwnedLinks(serializer, m_apParams, this);
  // A loader that gives up unlinks the objects it destroys through a saving walk: drop them.
  zUInt kept = 0;
  for (zIShaderParam* param : m_apParams)
    if (param) m_apParams[kept++] = param;
  // From A, null, B the loop leaves A, B, B with kept at 2, and the cut drops the tail. As kept
  // never passes the read position, no entry is overwritten before it is read.
  m_apParams.Truncate(kept);
  return ok;
}

// ---------------------------------------------------------------------------------------------------

zCShaderParamSet& zGetGlobalShaderParams() {
  static zCShaderParamSet s_oSet;
  return s_oSet;
}

const zSFixedShaderParamNames& zGetFixedShaderParamNames() {
  // The lambda runs on the first call only, so later calls neither format nor hash a name.
  static const zSFixedShaderParamNames s_oNames = [] {
    zSFixedShaderParamNames names;
    for (int i = 0; i < 8; ++i) {
      names.m_aFxTexture[i] = zMakeShaderParamName(zCString(zCFormattedText("FxTexture%d", i).GetText()));
      names.m_aFxTextureDepth[i] = zMakeShaderParamName(zCString(zCFormattedText("FxTextureDepth%d", i).GetText()));
    }
    names.m_oLightsPosArray = zMakeShaderParamName("lightsPosArray"_zl);
    names.m_oLightsColorArray = zMakeShaderParamName("lightsColorArray"_zl);
    names.m_oLightsConfigArray = zMakeShaderParamName("lightsConfigArray"_zl);
    names.m_oLightsConfig2Array = zMakeShaderParamName("lightsConfig2Array"_zl);
    names.m_oLightsDirArray = zMakeShaderParamName("lightsDirArray"_zl);
    names.m_oShadowMapSizeArray = zMakeShaderParamName("shadowMapSizeArray"_zl);
    for (int i = 0; i < 4; ++i) {
      names.m_aShadowMatrix[i] = zMakeShaderParamName(zCString(zCFormattedText("shadowMatrix%d", i).GetText()));
      names.m_aShadowTexture[i] = zMakeShaderParamName(zCString(zCFormattedText("shadowTexture%d", i).GetText()));
    }
    names.m_oTime = zMakeShaderParamName("time"_zl);
    return names;
  }();
  return s_oNames;
}

void zSetGlobalShaderTime(zFloat fTime) {
  zGetGlobalShaderParams().SetFloatParam(zGetFixedShaderParamNames().m_oTime.m_uId, fTime);
}

bool zSerializeShaderParamOverrides(zISerializer& serializer, zCShaderParamSet& params) {
  serializer.AddIndent(1);
  const bool ok = serializer.Object(&params, "m_oShaderParamOverrides");
  // Undone even when Object fails, so the caller's indentation stays as it was.
  serializer.AddIndent(-1);
  return ok;
}
