#include "engine/game/zLevelStream.h"

#include "common/files/zArchive.h"
#include "common/core/zLoadingProgress.h"
#include "common/files/zResource.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zTextLoader.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zEngine.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGameStream.h"

#include <cfloat>

namespace {

// The loading display is told no amount.
constexpr zFloat kNoProgressAmount = -FLT_MAX;

// Each of the three objects is a graph of its own: the table of the one before is neither saved
// again nor searched for its links.
bool SerializeStreamRoot(zISerializer& serializer, zISerializable* object, zSz name) {
  serializer.GetObjectTable().Clear();
  serializer.AddIndent(1);
  const bool ok = serializer.SerializeRoot(object, name);
  serializer.AddIndent(-1);
  if (!ok || serializer.IsSaving()) return ok;
  // Everything a level file makes belongs to the object read or to an object it owns. One that only
  // a plain link names (a graph node's object that is not among the level's) would be destroyed by
  // no one: the data is damaged.
  for (const zISerializable* table : serializer.GetObjectTable()) {
    if (!serializer.GetLinkOwner(table)) {
      zDiscardObjectTable(serializer);
      return false;
    }
  }
  return true;
}

// Reads the root into the object asked for, or into a throw-away one when none was asked for.
template <class T>
bool ReadStreamRoot(zISerializer& serializer, T* wanted, zSz name, zSz dummyName) {
  if (wanted) return SerializeStreamRoot(serializer, wanted, name);
  T dummy;
  return SerializeStreamRoot(serializer, &dummy, dummyName);
}

// A level keeps the objects that read when one of them is damaged: a broken light or mesh costs
// that object, not the level. The loader tells which record it left out.
bool ReadLevelRoot(zISerializer& loader, zCGameLevel* level) {
  const bool dropped = loader.DropsDamagedRecords();
  loader.SetDropsDamagedRecords(true);
  const bool ok = SerializeStreamRoot(loader, level, "*a_pLevel");
  loader.SetDropsDamagedRecords(dropped);
  return ok;
}

bool SaveLevelStream(zISerializer& saver, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  zUInt32 version = 1;
  bool hasId = id != nullptr;
  bool hasLinks = links != nullptr;
  bool hasLevel = level != nullptr;
  if (!zSerializeUIntMember(saver, version, "uCGameLevelStreamVersion") || !zSerialize(saver, hasId, "bHasLevelId") ||
      !zSerialize(saver, hasLinks, "bHasLevelLinks") || !zSerialize(saver, hasLevel, "bHasLevelData")) {
    return false;
  }
  return (!id || SerializeStreamRoot(saver, id, "*a_pLvlId")) && (!links || SerializeStreamRoot(saver, links, "*a_pLinks")) &&
         (!level || SerializeStreamRoot(saver, level, "*a_pLevel"));
}

bool LoadLevelStream(zISerializer& loader, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  zSVersionPair format{};
  loader.GetFormatVersion(format);
  if (format.m_u16Minor <= 3) return !level || ReadLevelRoot(loader, level);

  zUInt32 version = 0;
  bool hasId = false;
  bool hasLinks = false;
  bool hasLevel = false;
  if (!zSerializeUIntMember(loader, version, "") || !zSerialize(loader, hasId, "") || !zSerialize(loader, hasLinks, "") ||
      !zSerialize(loader, hasLevel, "")) {
    return false;
  }
  if (hasId) {
    if (!ReadStreamRoot(loader, id, "*a_pLvlId", "oDummyLvlId")) return false;
  } else if (id) {
    return false;
  }
  if (!links && !level) return true;
  if (hasLinks) {
    if (!ReadStreamRoot(loader, links, "*a_pLinks", "oDummyLinks")) return false;
  } else if (links) {
    return false;
  }
  if (!level) return true;
  return hasLevel && ReadLevelRoot(loader, level);
}

// The file a reference names, when its names are fit to open: none from data may lead outside the
// data root.
bool LevelFileOf(const zCResourceRef& ref, zCString& path) {
  if (ref.IsNull() || !zIsSafeStreamName(ref.m_sArchive) || !zIsSafeStreamName(ref.m_sStream)) return false;
  ref.GetFilePath(path);
  return zIsUnderDataRoot(path);
}

}  // namespace

bool zSerializeGameLevelStream(zISerializer& serializer, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  return serializer.IsSaving() ? SaveLevelStream(serializer, id, links, level) : LoadLevelStream(serializer, id, links, level);
}

bool zSaveLevelStreamText(zSz path, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  return zWriteObjectFile(path, false, cooked,
                          [&](zISerializer& saver) { return zSerializeGameLevelStream(saver, id, links, level); });
}

bool zSaveLevelStreamBinary(zSz path, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  return zWriteObjectFile(path, true, cooked,
                          [&](zISerializer& saver) { return zSerializeGameLevelStream(saver, id, links, level); });
}

bool zWriteLevelStreamToBuffer(zIBinaryWriter& stream, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links,
                               zCGameLevel* level) {
  const zUInt8 version[4] = {zCBinarySaver::kFormatMinor, 0, 0, 0};
  if (stream.Write(version, 4) < 4) return false;
  zCBinarySaver saver;
  saver.m_bCooked = cooked;
  saver.Attach(&stream);
  const bool ok = saver.WriteFlags() && zSerializeGameLevelStream(saver, id, links, level);
  saver.Attach(nullptr);
  return ok;
}

bool zReadLevelStreamFromBuffer(zIBinaryReader& stream, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  stream.Rewind();
  zCBinaryLoader loader;
  const bool ok = loader.Open(stream) && zSerializeGameLevelStream(loader, id, links, level);
  loader.Attach(nullptr);
  return ok;
}

bool zReadLevelStreamFromText(zSz path, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level,
                              zUInt64* failedLine) {
  zCTextLoader loader;
  if (loader.OpenFile(path) && zSerializeGameLevelStream(loader, id, links, level)) return true;
  if (failedLine) *failedLine = loader.GetLineNumber();
  return false;
}

bool zReadLevelLinks(const zCResourceRef& ref, zCGameLevelLinks* links) {
  zCString path;
  return LevelFileOf(ref, path) && zReadLevelStreamFromText(path.GetText(), nullptr, links, nullptr);
}

bool zReadLevelIdentifier(const zCResourceRef& ref, zCGameLevelIdentifier* id) {
  zCString path;
  if (!id || !LevelFileOf(ref, path) || !zReadLevelStreamFromText(path.GetText(), id, nullptr, nullptr)) return false;
  return !id->m_oIdentifier.m_oRef.IsNull() && !(id->m_oIdentifier.m_oId == zCUniqueId());
}

// The shared tail of the two loads into a scene: the read level takes the game and joins the scene.
static bool zLevelStreamReadIntoScene(zISerializer& loader, zCGameScene* scene, zIGame* game, zCGameLevel* level,
                                      bool postRegister, zCGameLevelIdentifier* id, zCGameLevelLinks* links) {
  if (!zSerializeGameLevelStream(loader, id, links, level)) return false;
  if (level) {
    level->SetGame(game);
    if (scene) scene->AddLevel(level, postRegister);
  }
  return true;
}

bool zLoadLevelFileIntoScene(zSz path, zCGameScene* scene, zIGame* game, zCGameLevel* level, bool postRegister,
                             zCGameLevelIdentifier* id, zCGameLevelLinks* links) {
  zLoadingProgressCallback(zPROGRESS_START, kNoProgressAmount);
  const zCStringView name = zCStringView::FromSz(path ? path : "");
  // Exact case; a path of two characters or fewer has no room for the ending.
  const bool text = name.GetLength() > 2 && name.EndsWith(".zt"_zl);
  bool ok = false;
  if (text) {
    zCTextLoader loader;
    ok = loader.OpenFile(path) && zLevelStreamReadIntoScene(loader, scene, game, level, postRegister, id, links);
  } else {
    zCBinaryLoader loader;
    ok = loader.OpenFile(path) && zLevelStreamReadIntoScene(loader, scene, game, level, postRegister, id, links);
  }
  zLoadingProgressCallback(zPROGRESS_END, kNoProgressAmount);
  return ok;
}

bool zLoadLevelBufferIntoScene(zIBinaryReader& stream, zCGameScene* scene, zIGame* game, zCGameLevel* level,
                               bool postRegister, zCGameLevelIdentifier* id, zCGameLevelLinks* links) {
  zLoadingProgressCallback(zPROGRESS_START, kNoProgressAmount);
  zCBinaryLoader loader;
  const bool ok = loader.Open(stream) && zLevelStreamReadIntoScene(loader, scene, game, level, postRegister, id, links);
  loader.Attach(nullptr);
  zLoadingProgressCallback(zPROGRESS_END, kNoProgressAmount);
  return ok;
}

bool zReadGameStreamLevel(const zCGameStream& stream, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  if (!stream.m_aBuffer.IsEmpty()) {
    zCMemoryReader reader(stream.m_aBuffer.GetItems(), stream.m_aBuffer.GetCount());
    return zReadLevelStreamFromBuffer(reader, id, links, level);
  }
  if (stream.m_sFilePath.IsNotEmpty()) return zReadLevelStreamFromText(stream.m_sFilePath.GetText(), id, links, level);
  return true;
}
