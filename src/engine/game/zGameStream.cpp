#include "engine/game/zGameStream.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zTextStream.h"
#include "common/reflection/zLoadReport.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zLevelStream.h"
#include "common/reflection/zReflectMembers.h"
#include "common/core/zMessageBox.h"

#include <cstdio>

namespace {
zCTResourceManager<zCGameStream> g_oGameStreams;
}  // namespace

zIResourceManager& zGetGameStreamManager() { return g_oGameStreams; }

void zGetGameStream(zCResourceHandle& handle, const zCResourceRef& path) {
  zGetResource(path, g_oGameStreams, zRESOURCE_DEFAULT_FLAGS, handle);
}

// ---------------------------------------------------------------------------------------------------
// zCGameStream

void zCGameStream::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game Stream"_zl);
  meta->SetVersion(1, 1);
  zRegisterResourceFilePattern("*.level.zt"_zl, meta);
  zRefuseResourceCopies<zCGameStream>(meta);
}

// Not a member list: the buffer is a run of bytes whose length is read first and checked against
// the input.
bool zCGameStream::Serialize(zISerializer& serializer) {
  if (!zSerialize(serializer, m_sFilePath, "m_sFilePath")) return false;
  if (!serializer.IsSaving() && serializer.GetStoredClassVersion(kClassId).m_uMinor == 0) return true;
  // The length is a 32-bit word on disk; arrays count in 32 bits, so no buffer is too long for it.
  static_assert(sizeof(m_aBuffer.GetCount()) == sizeof(zUInt32));
  zUInt32 length = m_aBuffer.GetCount();
  if (!zSerializeUIntMember(serializer, length, "BufferLen")) return false;
  if (!serializer.IsSaving()) {
    // The length comes from the file: it cannot be more than what is left of it.
    if (length > serializer.GetRemainingInput()) return false;
    m_aBuffer.SetCount(length);
  }
  serializer.AddIndent(1);
  const bool ok = length == 0 || serializer.Bytes(m_aBuffer.GetItems(), length, "GameStream");
  serializer.AddIndent(-1);
  return ok;
}

namespace {

zIGame* FirstGameOfTheEngine() {
  zIEngine* engine = zGetEngine();
  return engine && !engine->m_apGames.IsEmpty() ? engine->m_apGames[0] : nullptr;
}

// Reads the level file, drops what prefabs leave out, lets the game see the level and writes the
// whole stream as cooked binary into out.
bool ConvertLevelFile(const zCString& path, zCMemoryStream& out) {
  zCGameLevel level;
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zUInt64 line = 0;
  if (!zReadLevelStreamFromText(path.GetText(), &id, &links, &level, &line)) {
    // Said once, at the line the text loader stopped at; the record it could not read names itself
    // in the line when the loader noted it.
    zReportDamagedLine(path, zUInt32(line), "the level's records cannot be read from here on");
    return false;
  }
  level.RemoveGosExcludedFromPrefab();
  zIGame* game = FirstGameOfTheEngine();
  level.SetGame(game);
  if (game) game->OnLevelConverted(&level);
  return zWriteLevelStreamToBuffer(out, true, &id, &links, &level);
}

}  // namespace

bool zCGameStream::LoadFromSource() {
  zCString path;
  if (m_pStream) {
    // The stream's name comes from data: it must not lead outside the data root.
    if (!zIsSafeStreamName(m_pStream->m_sName) || !zIsUnderDataRoot(m_pStream->m_sFilePath)) return false;
    path = m_pStream->m_sFilePath;
  }
  if (!(m_uLoadFlags & zRESOURCE_NO_COOKED_COPY)) {
    zCMemoryStream converted;
    if (!ConvertLevelFile(path, converted)) return false;
    m_aBuffer = converted.GetBytes();
  }
  m_sFilePath = path;
  return true;
}

zSz zCGameStream::GetStandInText() const { return "the level stays empty"; }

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
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  meta->FindPropertyById(kShortIdMemberId, false)
      ->SetAttribute(zMETA_ATTR_HELP, "Used for pointing objects in this level. Must not contain 'scene', 'sibling', 'level' nor ':'"_zl);
}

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
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}
