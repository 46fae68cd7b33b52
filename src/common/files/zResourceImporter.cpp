/*
 * Fills a resource either from a binary object file, picked by the ending of the stream name, or
 * through the first registered importer that accepts the reference. No importer is kept: each walk
 * over the class registry makes one, asks it and destroys it, so an importer carries no member
 * state from one call to the next. It also starts an editor program on a reference's file.
 */
#include "common/files/zResourceImporter.h"

#include "common/files/zFiles.h"
#include "common/files/zResource.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zMetaClass.h"
#include "platform/process/zsysProcess.h"

#include <cstdlib>
#include <string>

namespace {

constexpr zSz kCacheRootName = "Cache";

// Calls visit(importer) for every concrete importer class in registry order, each importer made
// for the call and destroyed after it; stops when visit answers true.
template <class FVisit>
bool ForEachImporter(FVisit&& visit) {
  const zCMetaClass* base = zIResourceImporter::GetStaticMetaClass();
  const zCTArray<zCMetaClass*>& classes = zCMetaClassLister::Get().GetClasses();
  for (zUInt i = 0; i < classes.GetCount(); ++i) {
    zCMetaClass* meta = classes[i];
    if (!meta || meta == base || !meta->IsKindOf(base)) continue;
    void* instance = zNewInstance(*meta);  // null for abstract classes
    if (!instance) continue;
    auto* importer = static_cast<zIResourceImporter*>(instance);
    const bool stop = visit(*importer);
    // Runs before the early return as well, so visit must not keep a pointer to the importer.
    zDeleteInstance(*meta, instance);
    if (stop) return true;
  }
  return false;
}

}  // namespace

bool zSerializeCacheRoot(zISerializer& serializer, zISerializable* object) {
  serializer.AddIndent(1);
  const bool ok = serializer.SerializeRoot(object, kCacheRootName);
  serializer.AddIndent(-1);
  return ok;
}

bool zLoadResourceCache(const zCResourceRef& ref, const zCMetaClass* resourceClass, zIResource* target) {
  if (!target) return false;
  // The ending alone decides: such a file never reaches the importers, even when the binary load
  // fails.
  if (ref.m_sStream.EndsWith(".zanm"_zl) || ref.m_sStream.EndsWith(".zgeo"_zl)) {
    zCString path;
    ref.GetFilePath(path);
    zCBinaryLoader loader;
    return loader.OpenFile(path.GetText()) && zSerializeCacheRoot(loader, target);
  }
  bool imported = false;
  ForEachImporter([&](zIResourceImporter& importer) {
    // The first importer that accepts also settles the result. A failed Import ends the walk with
    // false and no other importer is tried, so registry order matters when two accept the same
    // file.
    if (!importer.CanImport(ref, resourceClass)) return false;
    imported = importer.Import(ref, resourceClass, target);
    return true;
  });
  return imported;
}

void zCollectImporterFilePatterns(zCString& out, const zCMetaClass* resourceClass) {
  out.Clear();
  ForEachImporter([&](zIResourceImporter& importer) {
    zCString patterns;
    importer.GetFilePatterns(resourceClass, patterns);
    if (!patterns.IsEmpty()) {
      if (!out.IsEmpty()) out.AppendChar(';');
      out.Append(patterns);
    }
    return false;
  });
}

bool zOpenInEditor(const zCResourceRef& ref) {
  zCString path;
  ref.GetFilePath(path);
  zCString argument("-ed=\""_zl);
  argument.Append(path);
  argument.AppendChar('"');
  // ZENGINE_EDITOR_PROGRAM names another program to start instead of this one.
  const char* other = std::getenv("ZENGINE_EDITOR_PROGRAM");
  // An unset and an empty variable both fall back to this program's own path.
  const std::string program = other && *other ? std::string(other) : zsys::ExecutablePath();
  return !program.empty() && zRunProgram(zCStringView::FromSz(program.c_str()), argument);
}
