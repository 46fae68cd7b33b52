#pragma once
// The entry points through which the program saves, loads, copies and clones objects in the text
// and binary object formats. Each makes its serializers and streams on the spot and releases them
// before it returns. A graph is written with its object table (every object reached through links
// once, links as indexes); a single object is written alone, and its links to objects other than
// itself as root are written as null.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/reflection/zSerializable.h"

#include <functional>

// A whole graph to or from a file, under the root name "Save": the binary format when binary is
// true, else the text format. The game's saves go through them. A file is replaced only by a
// complete save: the data goes to a new file in the same folder that is then renamed over it.
bool zWriteSaveFile(zSz path, zISerializable* root, bool binary);
// The same road for any content: write hands it to a saver of the format whose header (with the
// "Cooked" flag when cooked is set) is written; the file is replaced only when write answers true.
bool zWriteObjectFile(zSz path, bool binary, bool cooked, const std::function<bool(zISerializer&)>& write);
bool zLoadSaveFile(zSz path, zISerializable* root, bool binary);
// The same from the bytes of such a file, for loaders that have read it already; shownName, when
// given, names the file in the lines of a damaged load.
bool zLoadSaveFromMemory(const void* data, zSize size, zISerializable* root, bool binary, zSz shownName = nullptr);

// One object without a table, as text in memory under the name "Object", and back into an
// existing object (no OnLoaded). The editor copies and pastes whole objects with these.
bool zSaveObjectToText(zISerializable* object, zCString& out);
bool zLoadObjectFromText(zISerializable* object, const zCStringView& text);

// The source's values into the destination through an in-memory text. Once the text's header was
// read the destination is told OnLoaded (when it asks for it), even when reading its values failed.
bool zCopyObjectThroughText(zISerializable* destination, zISerializable* source);

// The source's values into the destination through an in-memory binary stream, with copies of the
// objects the source reaches through links (links to the source itself point to the destination).
// The destination is told OnLoaded when it asks for it; on failure it keeps what was read.
bool zCopyGraphThroughBinary(zISerializable* destination, zISerializable* source);

// A new object of the source's class with the same values, through an in-memory binary stream.
// Objects the source reaches through links are copied too (the clone gets its own); links to the
// source itself point to the clone. On failure nothing is left behind and out is null.
bool zCloneThroughBinary(zISerializable* source, zISerializable*& out);
// The same, out changed only on success.
bool zCloneObject(zISerializable* source, zISerializable*& out);

// A whole graph as text in memory, under the root name "Object", and back into an existing root.
bool zSaveGraphToText(zISerializable* object, zCString& out);
bool zLoadGraphFromText(const zCStringView& text, zISerializable* root);

// The root through which a list of objects is saved as one graph: it stands as a zISerializable
// (its chain is that class alone) and holds the objects as an array of links it does not own. A
// load claims them for the caller, so an object that another object of the file owns fails it.
class zCObjectVectorHolder : public zISerializable {
 public:
  bool Serialize(zISerializer& serializer) override;

  zCTArray<zISerializable*> m_vpObjects;
};

// The objects as one graph of text under the root name "Object Vector"; loading hands the objects
// read to the caller, who then owns them (and those they link). Table objects that nothing handed
// out reaches are destroyed; a list that names one object twice or its own holder fails.
bool zSaveObjectVectorToText(const zCTArray<zISerializable*>& objects, zCString& out);
bool zLoadObjectVectorFromText(zCTArray<zISerializable*>& out, const zCStringView& text);
// One object through the vector form; loading fails (and destroys what it read) unless the text
// held exactly one object.
bool zSaveSingleObjectToText(zISerializable* object, zCString& out);
bool zLoadSingleObjectFromText(const zCStringView& text, zISerializable*& out);

// The texts of the value panels' "Copy values" and "Paste values": the header, then the value
// object under the name "m_oData" one tab deep, without an object table. Pasted text comes from
// the clipboard and is read like any other outside input.
bool zCopyValuesToText(zISerializable* value, zCString& out);
bool zPasteValuesFromText(zISerializable* value, const zCStringView& text);
