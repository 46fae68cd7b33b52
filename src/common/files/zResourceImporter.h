#pragma once
// Reading resources from files of other programs, and the interfaces that resource tools share.
// Importers are the concrete classes derived from zIResourceImporter in the reflection registry;
// one is made through its meta class when a file needs it and destroyed right after.

#include "common/core/zString.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zReflect.h"

class zCResourceRef;
class zCMetaClass;
class zIResource;
class zISerializable;
class zISerializer;

class zIResourceImporter {
  Z_REFLECT_OBJECT(zIResourceImporter, zCNullClass, 0x1e66807, abstract)

 public:
  virtual ~zIResourceImporter() = default;
  // Whether the importer reads the reference's file into a resource of the class.
  virtual bool CanImport(const zCResourceRef& ref, const zCMetaClass* resourceClass) = 0;
  // Reads the reference's file into the target; false on failure.
  virtual bool Import(const zCResourceRef& ref, const zCMetaClass* resourceClass, zIResource* target) = 0;
  // The file patterns it accepts for the class ("*.fbx;*.obj"), empty when none.
  virtual void GetFilePatterns(const zCMetaClass* resourceClass, zCString& out) = 0;
};

// Registered for tools; no class implements these yet.
class zIResourceAccess {
  Z_REFLECT_OBJECT(zIResourceAccess, zCNullClass, 0x235d, abstract)

 public:
  virtual ~zIResourceAccess() = default;
};

class zIResourceAction : public zIAccess {
  Z_REFLECT_OBJECT(zIResourceAction, zIAccess, 0x6f05897, abstract)
};

// A cache file (".zanm", ".zgeo": a binary object file) or any other file an importer accepts,
// read into the target. False when the file cannot be read or no importer takes it.
bool zLoadResourceCache(const zCResourceRef& ref, const zCMetaClass* resourceClass, zIResource* target);

// The patterns of every importer for the class, joined with ';' (empty answers left out).
void zCollectImporterFilePatterns(zCString& out, const zCMetaClass* resourceClass);

// The object as the root "Cache" of a cooked or cache file, one nesting level down.
bool zSerializeCacheRoot(zISerializer& serializer, zISerializable* object);

// Starts this program again on the reference's file in the editor ("-ed=" and the quoted path), or
// the program ZENGINE_EDITOR_PROGRAM names; true when it ran and exited with 0.
bool zOpenInEditor(const zCResourceRef& ref);
