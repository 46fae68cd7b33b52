/*
 * Maps each byte of a class instance to the class and field that hold it, then prints that map as
 * a table. The map is built by walking from the class up to its root, each step claiming the bytes
 * its class adds and then laying its fields over them. The dump builds a fresh map, counts the
 * bytes left without an attribute as padding, and writes the totals before the rows.
 */
#include "common/reflection/zMetaLayout.h"

#include "common/reflection/zMetaClass.h"

void zBuildMetaLayout(const zCMetaClass& meta, zCTArray<zSMetaLayoutByte>& map) {
  map.Clear();
  const zUInt size = meta.GetSize();
  map.Resize(size);
  const bool native = meta.HasFlags(zMETA_NATIVE);
  for (const zCMetaClass* c = &meta; c; c = c->GetParent()) {
    const zCMetaClass* parent = c->GetParent();
    const zUInt from = parent ? parent->GetSize() : 0;
    // A class owns the bytes between its parent's size and its own: with a parent of 8 bytes and a
    // class of 24, bytes 8 to 23.
    for (zUInt i = from; i < c->GetSize() && i < size; ++i) map[i].m_sOwner = c->GetName();
    // The virtual-table pointer is pointer-wide on this platform.
    if (!parent && !native) {
      for (zUInt i = 0; i < sizeof(void*) && i < size; ++i) map[i].m_sAttribute = "vftp"_zl;
    }
    for (const zCMetaField* field : c->GetFields()) {
      const zCMetaType* type = field->GetType();
      // Without a type there is no size, so the field claims no bytes.
      if (!type) continue;
      zCString attribute;
      attribute.Append(field->GetName());
      attribute.Append(" : "_zl);
      type->AppendName(attribute);
      // The end of the field is summed in 64 bits below, so a large offset cannot wrap round to a
      // small end.
      const zUInt fieldSize = type->GetSizeAlign().m_uSize;
      // A field declared past the end of the class would only write outside the map.
      for (zUInt i = field->GetOffset(); i < zUInt64(field->GetOffset()) + fieldSize && i < size; ++i) {
        // Where fields overlap, the one written last wins; parent fields come after those of
        // derived classes.
        map[i].m_sAttribute = attribute;
        map[i].m_pType = type;
        map[i].m_uId = field->GetId();
      }
    }
  }
}

void zCMetaClass::DumpLayout(zIMetaLayoutReport& report) const {
  zCTArray<zSMetaLayoutByte> map;
  zBuildMetaLayout(*this, map);
  zUInt padding = 0;
  // Table pointer bytes carry an attribute and so are not padding: a 16-byte class with an 8-byte
  // pointer and one 4-byte field after it reports 4.
  for (const zSMetaLayoutByte& byte : map) padding += byte.m_sAttribute.IsEmpty() ? 1 : 0;

  report.Begin(GetName());
  zCString line;
  line.Format("Size : %d", int(GetSize()));
  report.WriteLine(line);
  line.Format("Align : %d", int(GetAlignment()));
  report.WriteLine(line);
  line.Format("Padding : %d", int(padding));
  report.WriteLine(line);
  const zCStringView header[5] = {"Address"_zl, "Class"_zl, "Attribute"_zl, "Type"_zl, "Id"_zl};
  report.WriteHeader(header);
  for (zUInt i = 0; i < map.GetCount(); ++i) {
    const zSMetaLayoutByte& byte = map[i];
    zCString cells[5];
    cells[0].Format("%03d", int(i));
    cells[1] = byte.m_sOwner;
    cells[2] = byte.m_sAttribute;
    if (byte.m_pType) cells[3] = byte.m_pType->GetName();
    // Id 0 leaves the cell empty. Ids print unsigned, so -1 from the member counter shows as
    // 4294967295.
    if (byte.m_uId) cells[4].Format("%u", unsigned(byte.m_uId));
    report.WriteRow(cells);
  }
  report.End();
}
