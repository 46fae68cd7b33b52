/*
 * Stores reflected objects as database rows and reads them back. zDbDescribeClass turns a class
 * into a table description, taking the members whose type carries a native access adapter;
 * zCreateNativeDbTypeAccesses must have attached those adapters before, or the members are left
 * out. The description's columns, members and accesses are parallel arrays, which the row
 * functions walk by a common index to turn values into SQL text and cells into values. Query
 * results are held through handles that share one reference count.
 */
#include "common/reflection/zDbAccess.h"

#include "common/core/zHeap.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypeOf.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------------
// Result handles

zCDbResult::zCDbResult(const zCDbResult& other) { *this = other; }

zCDbResult& zCDbResult::operator=(const zCDbResult& other) {
  // Without this check, assigning a handle to itself would release the very result it is about to
  // copy.
  if (this == &other) return *this;
  Release();
  m_pImpl = other.m_pImpl;
  m_aWords[0] = other.m_aWords[0];
  m_aWords[1] = other.m_aWords[1];
  // A handle that had no count yet gets one here, shared from now on by both.
  auto& source = const_cast<zCDbResult&>(other);
  // A handle that was never copied does without a count. The first copy allocates it at 1 for the
  // source, and the increment below makes it 2.
  if (!source.m_puCount) {
    source.m_puCount = static_cast<zUInt32*>(zAlloc(sizeof(zUInt32)));
    *source.m_puCount = 1;
  }
  m_puCount = source.m_puCount;
  ++*m_puCount;
  return *this;
}

void zCDbResult::Release() {
  // With a count of 2, the first release brings it to 1 and just forgets the result; the second
  // brings it to 0 and goes on to the end. A handle without a count is the sole owner and goes
  // there directly.
  if (m_puCount && --*m_puCount != 0) {
    m_puCount = nullptr;
    m_pImpl = nullptr;
    return;
  }
  if (m_puCount) zFree(m_puCount);
  m_puCount = nullptr;
  zIDbResultImpl* impl = m_pImpl;
  // The pointer is cleared before the implementation is called, so a further Release on this
  // handle finds nothing to do. The two words are still in place for the implementation to read.
  m_pImpl = nullptr;
  if (impl) impl->Release(*this);
}

// Like the three getters after it, answers zero or null when the cell has no result or the result
// has no implementation. The column number is passed on unchecked.
zInt32 zDbGetCellInt(const zSDbCell& cell) {
  return cell.m_pResult && cell.m_pResult->GetImpl() ? cell.m_pResult->GetImpl()->GetInt(*cell.m_pResult, cell.m_iColumn) : 0;
}
zUInt32 zDbGetCellUInt(const zSDbCell& cell) {
  return cell.m_pResult && cell.m_pResult->GetImpl() ? cell.m_pResult->GetImpl()->GetUInt(*cell.m_pResult, cell.m_iColumn) : 0;
}
zFloat zDbGetCellFloat(const zSDbCell& cell) {
  return cell.m_pResult && cell.m_pResult->GetImpl() ? cell.m_pResult->GetImpl()->GetFloat(*cell.m_pResult, cell.m_iColumn) : 0.0f;
}
const zCharA* zDbGetCellText(const zSDbCell& cell) {
  return cell.m_pResult && cell.m_pResult->GetImpl() ? cell.m_pResult->GetImpl()->GetText(*cell.m_pResult, cell.m_iColumn) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The native accesses

void zDbAppendQuotedText(zCString& out, const zCharA* text) {
  // A quote inside an SQL string literal is written twice, so it's becomes 'it''s'. Null text
  // gives the empty literal ''.
  out.AppendChar('\'');
  for (const zCharA* p = text ? text : ""; *p; ++p) {
    if (*p == '\'') out.AppendChar('\'');
    out.AppendChar(*p);
  }
  out.AppendChar('\'');
}

namespace {

template <class V>
class zCTDbNativeTypeAccess final : public zIDbNativeTypeAccess {
 public:
  // A type without a branch of its own counts as an integer here but as a string in ToText and
  // ReadValue. Adding another V means giving it a branch in all three.
  zInt32 GetColumnType() const override {
    if constexpr (std::is_same_v<V, zFloat>) return zDB_COLUMN_FLOAT;
    else if constexpr (std::is_same_v<V, zCString>) return zDB_COLUMN_TEXT;
    else return zDB_COLUMN_INTEGER;
  }

  void ToText(const void* value, zCString& out) const override {
    if (!value) return;
    const V& v = *static_cast<const V*>(value);
    if constexpr (std::is_same_v<V, zFloat>) out.AppendFormat("%g", double(v));
    else if constexpr (std::is_same_v<V, zUInt32>) out.AppendFormat("%u", unsigned(v));
    else if constexpr (std::is_same_v<V, zInt32>) out.AppendFormat("%d", int(v));
    else zDbAppendQuotedText(out, v.GetText());
  }

  bool ReadValue(const zSDbCell& cell, zCValueHolder& out) const override {
    zCMetaType* type = zTMetaTypeOf<V>();
    if constexpr (std::is_same_v<V, zFloat>) {
      const zFloat v = zDbGetCellFloat(cell);
      return out.SetCopy(type, &v);
    } else if constexpr (std::is_same_v<V, zUInt32>) {
      const zUInt32 v = zDbGetCellUInt(cell);
      return out.SetCopy(type, &v);
    } else if constexpr (std::is_same_v<V, zInt32>) {
      const zInt32 v = zDbGetCellInt(cell);
      return out.SetCopy(type, &v);
    } else {
      // A null text is read as an empty string, so the two cannot be told apart afterwards.
      const zCString v(zDbGetCellText(cell) ? zDbGetCellText(cell) : "");
      return out.SetCopy(type, &v);
    }
  }
};

template <class V>
class zCTDbNativeTypeAdapter final : public zCMetaAdapter {
 public:
  // Whoever asks gets a void pointer and casts it back to zIDbNativeTypeAccess, so it must be made
  // from exactly that type.
  void* GetInterface() override { return static_cast<zIDbNativeTypeAccess*>(&m_oAccess); }
  zCMetaClass* GetInterfaceMetaClass() const override { return zIDbNativeTypeAccess::GetStaticMetaClass(); }

  zCTDbNativeTypeAccess<V> m_oAccess;
};

template <class V>
void Attach() {
  auto* meta = dynamic_cast<zCMetaClass*>(zTMetaTypeOf<V>());
  if (!meta) return;
  meta->AddAdapter(new zCTDbNativeTypeAdapter<V>(), zEmptyViewA, nullptr, 0);
}

}  // namespace

void zCreateNativeDbTypeAccesses(bool start) {
  if (!start) return;
  // Attach does not look for an adapter that is already there, so a second start call would add
  // another set.
  Attach<zFloat>();
  Attach<zUInt32>();
  Attach<zInt32>();
  Attach<zCString>();
}

// ---------------------------------------------------------------------------------------------------
// Names

namespace {

zCString FormatName(const zCharA* format, zInt32 id) {
  // The format must take exactly one int. Id 42 gives "class_0000000042", the ten-digit form that
  // ParseName expects.
  zCString name;
  name.Format(format, int(id));
  return name;
}

// The id of a text of exactly prefix + ten digits, else -1.
zInt32 ParseName(const zCStringView& text, const zCharA* prefix) {
  const zUInt32 prefixLength = zUInt32(std::strlen(prefix));
  // The length is compared first, which also keeps memcmp within the text. "class_42" is refused
  // for lacking the padding.
  if (text.GetLength() != prefixLength + 10 || std::memcmp(text.GetText(), prefix, prefixLength) != 0) return -1;
  // Ten digits reach 9999999999, more than 32 bits hold, so the sum is kept in 64 bits and
  // anything above 2147483647 is answered with -1.
  zInt64 value = 0;
  for (zUInt32 i = prefixLength; i < text.GetLength(); ++i) {
    const zCharA c = text.GetText()[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value > 0x7FFFFFFF ? -1 : zInt32(value);
}

}  // namespace

zCString zDbFormatClassTableName(zInt32 id) { return FormatName("class_%010d", id); }
zCString zDbFormatFieldColumnName(zInt32 id) { return FormatName("field_%010d", id); }
zInt32 zDbParseClassTableName(const zCStringView& text) { return ParseName(text, "class_"); }
zInt32 zDbParseFieldColumnName(const zCStringView& text) { return ParseName(text, "field_"); }

// ---------------------------------------------------------------------------------------------------
// Tables

void zIDbConnection::SyncColumns(const zCString& table, const zCTArray<zSDbColumn>& wanted) {
  // The list is read once, before any change. Columns found in both lists are not touched and keep
  // their data, while dropping a column loses its contents.
  zCTArray<zSDbColumn> existing;
  GetColumns(table, existing);
  auto contains = [](const zCTArray<zSDbColumn>& columns, const zSDbColumn& column) {
    for (const zSDbColumn& c : columns) {
      if (c == column) return true;
    }
    return false;
  };
  for (const zSDbColumn& column : existing) {
    if (!contains(wanted, column)) DropColumn(table, column);
  }
  for (const zSDbColumn& column : wanted) {
    if (!contains(existing, column)) AddColumn(table, column);
  }
}

void zDbDescribeClass(const zCMetaClass& meta, zSDbTableDesc& out) {
  out.m_sTableName.Clear();
  out.m_aColumns.Clear();
  out.m_aMembers.Clear();
  out.m_aAccesses.Clear();
  out.m_sTableName = zDbFormatClassTableName(zInt32(meta.GetId()));
  zCMetaClass* interfaceClass = zIDbNativeTypeAccess::GetStaticMetaClass();
  for (const zCMetaMember* member = meta.GetMemberChain(); member; member = member->GetNextInChain()) {
    const zCMetaType* type = member->GetType();
    if (!type) continue;
    zCMetaAdapter* adapter = type->FindAdapter(interfaceClass, type->GetRootAspect(), true);
    auto* access = adapter ? static_cast<zIDbNativeTypeAccess*>(adapter->GetInterface()) : nullptr;
    if (!access) continue;
    const zInt32 columnType = access->GetColumnType();
    if (columnType == zDB_COLUMN_NONE) continue;
    // A column, its member and its access are appended in the same pass, so one index fits all
    // three arrays. The members are bare pointers into the meta class, which must outlive the
    // description.
    zSDbColumn& column = out.m_aColumns.AppendDefault();
    column.m_sName = zDbFormatFieldColumnName(zInt32(member->GetId()));
    column.m_iType = columnType;
    out.m_aMembers.Append(member);
    out.m_aAccesses.Append(access);
  }
}

void zDbBuildRowTexts(const zSDbTableDesc& table, void* object, zSDbRowText& out) {
  for (zUInt i = 0; i < table.m_aColumns.GetCount(); ++i) {
    zCValueHolder value;
    table.m_aMembers[i]->GetValue(object, value, -1);
    zCString text;
    table.m_aAccesses[i]->ToText(zHolderValueAddress(value), text);
    // The count in out decides about the comma, and out is not cleared: a row text that already
    // holds columns is continued.
    if (out.m_iCount != 0) {
      out.m_sNames.Append(", "_zl);
      out.m_sValues.Append(", "_zl);
    }
    out.m_sNames.Append(table.m_aColumns[i].m_sName);
    out.m_sValues.Append(text);
    ++out.m_iCount;
  }
}

void zDbInsertRow(zIDbConnection& connection, const zSDbTableDesc& table, void* object) {
  zSDbRowText row;
  zDbBuildRowTexts(table, object, row);
  connection.InsertRow(table, row);
}

void zDbReadRow(const zSDbTableDesc& table, const zCDbResult& row, void* object) {
  for (zUInt i = 0; i < table.m_aColumns.GetCount(); ++i) {
    zCValueHolder value;
    // Cells are read by position, so the query must return the columns in the order of the
    // description. A member whose cell cannot be read keeps its present value.
    if (table.m_aAccesses[i]->ReadValue(zSDbCell{&row, zInt32(i)}, value)) {
      zSetMemberValue(*table.m_aMembers[i], object, value, -1);
    }
  }
}

void zDbEnsureTable(zIDbConnection& connection, const zSDbTableDesc& table) {
  // zDbInsertRow makes no such check of its own, so this belongs before the first insert.
  if (connection.HasTable(table.m_sTableName)) connection.SyncColumns(table.m_sTableName, table.m_aColumns);
  else connection.CreateTable(table.m_sTableName, table.m_aColumns);
}

zCDbResult zDbOpenResult(zIDbConnection& connection, const zCString& query) { return connection.OpenResult(query); }
