/*
 * Moves reflected objects between memory and files, text strings or byte streams by pairing a
 * saver or loader with a stream and making one serializing call on it. The root name given when
 * saving is given again when loading, so paired functions must keep the same name and the same
 * kind of call. Text reaches the caller's string only after the saver has succeeded. Copies and
 * clones are a save followed by a load over the same memory. Lists travel inside a holder on the
 * stack, and its pointers go to the caller once the loaded list has passed its checks.
 */
#include "common/reflection/zObjectSerialization.h"

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "platform/files/zsysFiles.h"
#include "platform/locale/zsysLocale.h"

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>

namespace {

constexpr zSz kSaveRootName = "Save";
constexpr zSz kObjectName = "Object";

// Text bound for a file, kept in memory until it is complete: line ends are carriage return and
// line feed, as the text file writer stores them.
class zCFileTextBuffer final : public zITextWriter {
 public:
  bool PrintfV(zSz format, va_list args) override {
    // The scope stays alive over both formatting passes, so the length measured by the first holds
    // for the text printed by the second.
    zsys::CLocaleScope cLocale;
    va_list copy;
    // Formatting uses up an argument list, so the measuring pass runs on a copy and args stays
    // fresh for the printing pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return false;
    // One extra character makes room for the terminator that vsnprintf writes, and the resize
    // below drops it again: "%d" with 42 measures 2, prints into 3 characters and keeps 2.
    std::string text(zSize(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(zSize(length));
    Append(text.data(), text.size());
    return true;
  }
  bool WriteLine(const zCStringView& line) override {
    Append(line.GetText(), line.GetLength());
    // Added directly rather than through Append, which would put a second carriage return before
    // the line feed.
    m_sText += "\r\n";
    return true;
  }
  const std::string& GetText() const { return m_sText; }
  // Each line end takes two characters, so 100 characters in 10 lines reserve room for 120 more.
  // This changes capacity only, never the text.
  void ExpectMore(zUInt64 characters, zUInt64 lines) override { m_sText.reserve(m_sText.size() + characters + 2 * lines); }

 private:
  void Append(const zCharA* text, zSize length) {
    // Grows the text by one character per line feed: "a\nb" goes in as 3 characters and is stored
    // as 4.
    for (zSize i = 0; i < length; ++i) {
      if (text[i] == '\n') m_sText += '\r';
      m_sText += text[i];
    }
  }
  std::string m_sText;
};

// A new object of the class through its meta class; null when the class cannot be made.
zISerializable* MakeObjectOfClass(const zCMetaClass* meta) {
  // The callback is tested besides the flag because a concrete class without a default constructor
  // is registered with no construct callback.
  if (!meta || meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct) return nullptr;
  return static_cast<zISerializable*>(zNewInstance(*meta));
}

// The counterpart of MakeObjectOfClass: the object's own GetMetaClass picks the class, so the most
// derived one is destroyed. Null is accepted.
void DestroyObject(zISerializable* object) {
  if (!object) return;
  const zCMetaClass* meta = object->GetMetaClass();
  if (meta) zDeleteInstance(*meta, object);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Save files

bool zWriteObjectFile(zSz path, bool binary, bool cooked, const std::function<bool(zISerializer&)>& write) {
  if (!path) return false;
  if (binary) {
    // Declared before the saver so that it outlives it, since locals are destroyed in reverse
    // order. The text branch keeps the same order.
    zCMemoryStream stream;
    zCBinarySaver saver;
    saver.m_bCooked = cooked;
    // A refused open or a false answer from write returns here, before the path is used, so an
    // existing file stays as it was.
    if (!saver.Open(stream) || !write(saver)) return false;
    return zsys::WriteFileAtomic(path, stream.GetData(), stream.GetSize());
  }
  zCFileTextBuffer text;
  zCTextSaver saver;
  saver.m_bCooked = cooked;
  if (!saver.Open(text) || !write(saver)) return false;
  return zsys::WriteFileAtomic(path, text.GetText().data(), text.GetText().size());
}

bool zWriteSaveFile(zSz path, zISerializable* root, bool binary) {
  if (!root) return false;
  return zWriteObjectFile(path, binary, false, [root](zISerializer& saver) { return saver.SerializeRoot(root, kSaveRootName); });
}

// The flag alone selects the loader and nothing here inspects the data, so binary must match the
// value the file was written with.
bool zLoadSaveFile(zSz path, zISerializable* root, bool binary) {
  if (!path || !root) return false;
  if (binary) {
    zCBinaryLoader loader;
    return loader.OpenFile(path) && loader.SerializeRoot(root, kSaveRootName);
  }
  zCTextLoader loader;
  return loader.OpenFile(path) && loader.SerializeRoot(root, kSaveRootName);
}

bool zLoadSaveFromMemory(const void* data, zSize size, zISerializable* root, bool binary, zSz shownName) {
  // The streams count in 32 bits; no save comes near that.
  if (!root || (!data && size != 0) || size > zSTRING_LENGTH_MASK) return false;
  // Applied before Open in both branches, so the name is already set if opening fails.
  const auto named = [shownName](zISerializer& loader) {
    if (shownName) loader.SetFileNameIfEmpty(zCStringView::FromSz(shownName));
  };
  if (binary) {
    zCMemoryStream stream;
    stream.Write(data, zUInt32(size));
    zCBinaryLoader loader;
    named(loader);
    return loader.Open(stream) && loader.SerializeRoot(root, kSaveRootName);
  }
  // With size 0 the view is built over a literal, because data may then be null.
  zCTStringTextFile text(zCStringView(size ? static_cast<const zCharA*>(data) : "", zUInt32(size)));
  zCTextLoader loader;
  named(loader);
  return loader.Open(text) && loader.SerializeRoot(root, kSaveRootName);
}

// ---------------------------------------------------------------------------------------------------
// Single objects and graphs in memory

bool zSaveObjectToText(zISerializable* object, zCString& out) {
  if (!object) return false;
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeObject(object, kObjectName)) return false;
  // The saver lives until the function ends, so it is detached before the next line moves the
  // string out of the text it was writing to.
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(text.GetText());
  return true;
}

bool zLoadObjectFromText(zISerializable* object, const zCStringView& text) {
  if (!object) return false;
  zCTStringTextFile file(text);
  zCTextLoader loader;
  return loader.Open(file) && loader.ReadObject(object, kObjectName);
}

bool zCopyObjectThroughText(zISerializable* destination, zISerializable* source) {
  if (!destination || !source) return false;
  zCString data;
  // The source is completely written before the destination is touched, so a failed save leaves
  // the destination unchanged.
  if (!zSaveObjectToText(source, data)) return false;
  zCTStringTextFile file(data);
  zCTextLoader loader;
  if (!loader.Open(file)) return false;
  const bool ok = loader.ReadObject(destination, kObjectName);
  if (destination->NeedsOnLoaded()) destination->OnLoaded(&loader);
  return ok;
}

namespace {

// The source's graph as binary bytes in the stream, read from its start.
bool SaveGraphToBinaryStream(zISerializable* source, zCMemoryStream& stream) {
  {
    // The inner block ends the saver's life before the stream is rewound, so nothing the saver
    // does on release can move the position afterwards.
    zCBinarySaver saver;
    if (!saver.Open(stream) || !saver.SerializeRoot(source, kObjectName)) return false;
  }
  stream.Rewind();
  return true;
}

}  // namespace

bool zCopyGraphThroughBinary(zISerializable* destination, zISerializable* source) {
  if (!destination || !source) return false;
  zCMemoryStream stream;
  if (!SaveGraphToBinaryStream(source, stream)) return false;
  zCBinaryLoader loader;
  return loader.Open(stream) && loader.SerializeRoot(destination, kObjectName);
}

bool zCloneThroughBinary(zISerializable* source, zISerializable*& out) {
  // source is a separate copy of the pointer, so it stays readable here even when the caller
  // passes one variable for both arguments.
  out = nullptr;
  if (!source) return false;
  zCMemoryStream stream;
  if (!SaveGraphToBinaryStream(source, stream)) return false;
  zCBinaryLoader loader;
  if (!loader.Open(stream)) return false;
  // Made only after the loader has opened, so the earlier failures have no object to release.
  zISerializable* clone = MakeObjectOfClass(source->GetMetaClass());
  if (!clone) return false;
  out = clone;
  // A clone that fails goes: it is not worth a copy to put back.
  loader.SetFreshTarget(clone, source->GetMetaClass());
  if (!loader.SerializeRoot(clone, kObjectName)) {
    // out already holds the clone at this point, so it is reset along with the destruction and the
    // caller never sees a dangling pointer.
    DestroyObject(clone);
    out = nullptr;
    return false;
  }
  return true;
}

bool zCloneObject(zISerializable* source, zISerializable*& out) {
  // The local takes the null that zCloneThroughBinary stores first, which is how out keeps its old
  // value on failure.
  zISerializable* clone = nullptr;
  if (!zCloneThroughBinary(source, clone)) return false;
  out = clone;
  return true;
}

// Uses SerializeRoot where zSaveObjectToText uses SerializeObject. The root name is the same but
// the form is not, so this text belongs with zLoadGraphFromText.
bool zSaveGraphToText(zISerializable* object, zCString& out) {
  if (!object) return false;
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(object, kObjectName)) return false;
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(text.GetText());
  return true;
}

bool zLoadGraphFromText(const zCStringView& text, zISerializable* root) {
  if (!root) return false;
  zCTStringTextFile file(text);
  zCTextLoader loader;
  return loader.Open(file) && loader.SerializeRoot(root, kObjectName);
}

// ---------------------------------------------------------------------------------------------------
// Lists of objects

// Not a member list: the objects are links the holder claims for its caller.
bool zCObjectVectorHolder::Serialize(zISerializer& serializer) {
  zAddIndent(serializer, 1);
  const bool ok = zSerializeVector(serializer, m_vpObjects);
  // Lowered before the result is examined, so the serializer's depth is balanced on failure too.
  zAddIndent(serializer, -1);
  // Claiming applies to loads only. An entry naming this holder skips the claim below and is
  // refused afterwards by LoadObjectVector.
  if (!ok || serializer.IsSaving()) return ok;
  // The objects go to the caller: none may be owned by another object of the file.
  for (zISerializable* object : m_vpObjects)
    if (object != this && !serializer.ClaimLinkedObject(object)) return false;
  return true;
}

bool zSaveObjectVectorToText(const zCTArray<zISerializable*>& objects, zCString& out) {
  zCObjectVectorHolder holder;
  // Copies the pointers, not the objects, which stay with the caller.
  holder.m_vpObjects = objects;
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeRoot(&holder, "Object Vector")) return false;
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(text.GetText());
  return true;
}

namespace {

// The list of a vector text into the holder. The caller owns every entry it is handed, so a list
// that names its own holder (a stack object) or one object twice fails, and with it the whole load.
bool LoadObjectVector(zCTextLoader& loader, zCObjectVectorHolder& holder) {
  if (!loader.SerializeRoot(&holder, "Object Vector")) return false;
  const zCTArray<zISerializable*>& list = holder.m_vpObjects;
  // Null entries are exempt from the duplicate test: a list of a, null, null passes, while a, b, a
  // fails at its third entry.
  std::unordered_set<const zISerializable*> named;
  for (const zISerializable* object : list) {
    if (object == &holder || (object && !named.insert(object).second)) {
      // The objects are discarded first, then the array is cleared so that the holder keeps no
      // pointers to them.
      zDiscardObjectTable(loader);
      holder.m_vpObjects.Clear();
      return false;
    }
  }
  return true;
}

}  // namespace

bool zLoadObjectVectorFromText(zCTArray<zISerializable*>& out, const zCStringView& text) {
  zCObjectVectorHolder holder;
  zCTStringTextFile file(text);
  zCTextLoader loader;
  if (!loader.Open(file) || !LoadObjectVector(loader, holder)) return false;
  // Assigned after every check has passed, so a failed load leaves out as it was.
  out = static_cast<zCTArray<zISerializable*>&&>(holder.m_vpObjects);
  return true;
}

bool zSaveSingleObjectToText(zISerializable* object, zCString& out) {
  // Null is refused here although the list form takes null entries, because
  // zLoadSingleObjectFromText rejects a list whose one entry is null.
  if (!object) return false;
  zCTArray<zISerializable*> objects;
  objects.Append(object);
  return zSaveObjectVectorToText(objects, out);
}

bool zLoadSingleObjectFromText(const zCStringView& text, zISerializable*& out) {
  zCObjectVectorHolder holder;
  zCTStringTextFile file(text);
  zCTextLoader loader;
  if (!loader.Open(file) || !LoadObjectVector(loader, holder)) return false;
  const zCTArray<zISerializable*>& objects = holder.m_vpObjects;
  // A list of two objects has passed LoadObjectVector and is already claimed, but the caller has
  // one slot, so it fails here just as an empty list does.
  if (objects.GetCount() != 1 || !objects[0]) {
    // Every object the load made, named or only linked, goes.
    zDiscardObjectTable(loader);
    return false;
  }
  out = objects[0];
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Value panels

bool zCopyValuesToText(zISerializable* value, zCString& out) {
  if (!value) return false;
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text)) return false;
  // Raised only after Open, so the header stays at the outer depth and the value sits one level
  // in. zPasteValuesFromText must use the same depth and name.
  zAddIndent(saver, 1);
  const bool ok = saver.Object(value, "m_oData");
  zAddIndent(saver, -1);
  if (!ok) return false;
  saver.Attach(nullptr);
  out = static_cast<zCString&&>(text.GetText());
  return true;
}

bool zPasteValuesFromText(zISerializable* value, const zCStringView& text) {
  if (!value) return false;
  zCTStringTextFile file(text);
  zCTextLoader loader;
  if (!loader.Open(file)) return false;
  zAddIndent(loader, 1);
  // Reads straight into value with no copy kept, so a false result does not mean that value is
  // unchanged.
  const bool ok = loader.ReadObject(value, "m_oData");
  zAddIndent(loader, -1);
  return ok;
}
