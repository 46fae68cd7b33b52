#pragma once
// Level streams: the resource that keeps one level file as a binary image in memory, the value that
// names a level by its reference, unique id, editor folder and short id, and the links that name
// the other levels a level pulls in.

#include "common/core/zArray.h"
#include "common/files/zResource.h"

class zCGameStream : public zIResource {
  Z_REFLECT_OBJECT(zCGameStream, zIResource, 0x14c31bf, concrete)

 public:
  // Label "Game Stream", version 1.1, file pattern "*.level.zt".
  static void StaticConstructor(zCMetaClass* meta);

  // "m_sFilePath"; from version 1.1 also "BufferLen" and the bytes "GameStream".
  bool Serialize(zISerializer& serializer) override;

  // Reads the level file: unless the resource was fetched never to use cooked copies (load flag 8),
  // the level stream is read, the objects that prefabs leave out are removed, the engine's first
  // game sees the level, and the whole stream is kept as a cooked binary buffer; with the flag the
  // buffer stays empty and every read goes to the file. Stores the file's path. A failure (also a
  // stream name that would lead outside the data root) leaves path and buffer as they were.
  bool LoadFromSource() override;
  // Default content: the failed mark and the path emptied (the buffer stays until it is replaced).
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  zSz GetStandInText() const override;

  zCString m_sFilePath;
  zCTArray<zUInt8> m_aBuffer;
};

zIResourceManager& zGetGameStreamManager();
// Binds the handle to the game stream of the level file at the path, with the default resource
// access; the caller releases the handle.
void zGetGameStream(zCResourceHandle& handle, const zCResourceRef& path);

class zCGameLevelIdentifier : public zISerializable {
  Z_REFLECT_OBJECT(zCGameLevelIdentifier, zISerializable, 0x6494652, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Game level links", version 1.2, the identifier, the editor folder and the short id.
  static void StaticConstructor(zCMetaClass* meta);

  // The identifier; the folder from stored version 1.1; the short id from 1.2. Saving writes all.
  bool Serialize(zISerializer& serializer) override;

  const zCString& GetLevelShortId() const { return m_sLevelShortId; }
  // Refuses ids that start with "level", "scene" or "sibling" or hold a ':' (game-object pointers
  // use those words and that character) with a message box, leaving the id unchanged.
  void UiSetLevelShortId(const zCString& text);

  zCResourceUniqueId m_oIdentifier;
  zCString m_sLevelFolder;
  zCString m_sLevelShortId;
};

// The levels a level pulls in: siblings loaded with it, dependencies it needs, prefabs it uses.
class zCGameLevelLinks : public zISerializable {
  Z_REFLECT_OBJECT(zCGameLevelLinks, zISerializable, 0x6494583, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Game level links", version 1.0, the three arrays as fields.
  static void StaticConstructor(zCMetaClass* meta);

  // The three arrays in order, each element as the reference's own values with no item name.
  bool Serialize(zISerializer& serializer) override;

  zCTArray<zCResourceUniqueId> m_vSiblings;
  zCTArray<zCResourceUniqueId> m_vDependencies;
  zCTArray<zCResourceUniqueId> m_vPrefabs;
};
