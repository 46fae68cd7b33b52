/*
 * Stores what a level file says about itself: a resource with a path and a raw byte buffer, an
 * identifier with its editor folder and short id, and the lists tying a level to others. The
 * resource writes its own form because its buffer needs a checked length, while the other two are
 * saved through their member lists. Registering the file pattern ties level files to the resource
 * class.
 */
#include "engine/scene/zGameStream.h"

#include "common/files/zTextStream.h"
#include "common/reflection/zReflectMembers.h"
#include "common/core/zSystem.h"

namespace {
zCTResourceManager<zCGameStream> g_oGameStreams;
}  // namespace

zIResourceManager& zGetGameStreamManager() { return g_oGameStreams; }

// ---------------------------------------------------------------------------------------------------
// zCGameStream

void zCGameStream::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game Stream"_zl);
  meta->SetVersion(1, 1);
  zRegisterResourceFilePattern("*.level.zt"_zl, meta);
  zRefuseResourceCopies<zCGameStream>(meta);
}

bool zCGameStream::Serialize(zISerializer& serializer) {
  if (!zSerialize(serializer, m_sFilePath, "m_sFilePath")) return false;
  // Data of minor version 0 ends after the path, so reading a length there would run into whatever
  // follows. The buffer keeps its contents in that case.
  if (!serializer.IsSaving() && serializer.GetStoredClassVersion(kClassId).m_uMinor == 0) return true;
  zUInt32 length = m_aBuffer.GetCount();
  if (!zSerializeUIntMember(serializer, length, "BufferLen")) return false;
  if (!serializer.IsSaving()) {
    // The length comes from the file: it cannot be more than what is left of it.
    if (length > serializer.GetRemainingInput()) return false;
    // A stored length of 100 with 60 bytes left has failed by now, before any memory is taken. The
    // resize must precede GetItems below, as it may move the storage.
    m_aBuffer.SetCount(length);
  }
  serializer.AddIndent(1);
  // An empty buffer has no byte record in either direction, so saving and loading must both skip
  // it.
  const bool ok = length == 0 || serializer.Bytes(m_aBuffer.GetItems(), length, "GameStream");
  serializer.AddIndent(-1);
  return ok;
}

void zCGameStream::MakeDefault() {
  zIResource::MakeDefault();
  m_sFilePath.Clear();
}

void zCGameStream::Unload() {
  m_sFilePath.Clear();
  zIResource::Unload();
}

// ---------------------------------------------------------------------------------------------------
// zCGameLevelIdentifier

namespace {
constexpr zUInt32 kShortIdMemberId = 0x7df283c;
}  // namespace

// The short id is edited through its setter, which refuses the words that pointers use.
Z_MEMBER_LIST(zCGameLevelIdentifier,
  Z_FIELD(m_oIdentifier, 0x649476d, nullptr),
  zSince(1, Z_FIELD(m_sLevelFolder, 0x649476e, "Editor folder")),
  zSince(2, Z_SAVED(m_sLevelShortId)),
  Z_PROPERTY(GetLevelShortId, UiSetLevelShortId, kShortIdMemberId, "Pointer short Id"))
Z_SERIALIZE_MEMBER_LIST(zCGameLevelIdentifier)

void zCGameLevelIdentifier::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game level links"_zl);
  // The minor version matches the highest zSince in the member list: 1 brought the folder, 2 the
  // short id. A further saved member needs the next number in both places.
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  // The property exists only once the member list is declared, so this must stay after that call.
  meta->FindPropertyById(kShortIdMemberId, false)
      ->SetAttribute(zMETA_ATTR_HELP, "Used for pointing objects in this level. Must not contain 'scene', 'sibling', 'level' nor ':'"_zl);
}

// Refused text leaves the old id standing: "level2" fails by its beginning and "a:b" by its colon.
void zCGameLevelIdentifier::UiSetLevelShortId(const zCString& text) {
  if (text.StartsWith("level"_zl) || text.StartsWith("scene"_zl) || text.StartsWith("sibling"_zl) ||
      text.ContainsChar(':')) {
    // The box shows the pointer while it is up and restores it afterwards.
    zShowMessageBox("Invalid short ID", "Message");
    return;
  }
  m_sLevelShortId = text;
}

// ---------------------------------------------------------------------------------------------------
// zCGameLevelLinks

Z_MEMBER_LIST(zCGameLevelLinks,
  Z_FIELD(m_vSiblings, 0x64945c8, nullptr),
  Z_FIELD(m_vDependencies, 0x6496e98, nullptr),
  Z_FIELD(m_vPrefabs, 0x6496e9b, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCGameLevelLinks)

void zCGameLevelLinks::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game level links"_zl);
  // None of the three lists carries a zSince, so they belong to the form from minor version 0 on.
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}
