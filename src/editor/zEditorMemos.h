#pragma once
// What the editor remembers of its views between sessions, saved with the data it edits: the
// camera, and the folders shown and categories opened in its tree view. The engine only stores and
// restores them; it registers both classes so that files holding them load wherever they are read.

#include "common/math/zVec.h"
#include "common/reflection/zMapStorage.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCEditorMemoCamera : public zISerializable {
  Z_REFLECT_OBJECT(zCEditorMemoCamera, zISerializable, 0x1ed95a8, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.0; the vectors are saved but not shown as members.
  static void StaticConstructor(zCMetaClass* meta);
  // A load that fails leaves the memo as it was.
  bool Serialize(zISerializer& serializer) override;

  // The editor decides what the two hold (its eye and the point it looks at).
  zCVec3 m_v3Eye;
  zCVec3 m_v3Target;
};

class zCEditorMemoTreeViewStatus : public zISerializable {
  Z_REFLECT_OBJECT(zCEditorMemoTreeViewStatus, zISerializable, 0x3656cd9, concrete)
  Z_REFLECT_MEMBERS

 public:
  using zCVisibilityMap = zCTMapStorage<zUInt32, bool>;

  // Version 1.1: files of 1.0 kept one map of visible types, which nothing reads any more.
  static void StaticConstructor(zCMetaClass* meta);
  // A load that fails leaves the memo as it was.
  bool Serialize(zISerializer& serializer) override;

  // By the editor's folder and category ids.
  zCVisibilityMap m_mFolderVisible;
  zCVisibilityMap m_mCatOpen;
};
