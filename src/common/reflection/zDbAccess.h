#pragma once
// The database form of reflected data: one table per class ("class_%010d" with its id), one column
// per member whose value type has a database form ("field_%010d" with the member's id), one row per
// object. zIDbNativeTypeAccess gives a native value type its form (column type, literal text, reader
// of a result cell); start-up attaches it to zFloat, zUInt, zInt and the narrow engine string.
//
// The program has no database back end: zIDbConnection and the result implementation are the
// interfaces one would implement. A back end should bind the row values as statement parameters;
// the literal texts are only safe for statements built as text because apostrophes are doubled.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"

// Column type codes.
inline constexpr zInt32 zDB_COLUMN_INTEGER = 0;
inline constexpr zInt32 zDB_COLUMN_FLOAT = 1;
inline constexpr zInt32 zDB_COLUMN_TEXT = 2;
inline constexpr zInt32 zDB_COLUMN_NONE = 4;

class zCDbResult;

// The implementation behind a result handle, supplied by a back end.
class zIDbResultImpl {
 public:
  virtual ~zIDbResultImpl() = default;
  // The last handle on the result let go of it.
  virtual void Release(zCDbResult& handle) = 0;
  virtual zInt32 GetInt(const zCDbResult& handle, zInt32 column) = 0;
  virtual zUInt32 GetUInt(const zCDbResult& handle, zInt32 column) = 0;
  virtual zFloat GetFloat(const zCDbResult& handle, zInt32 column) = 0;
  // Text that lives as long as the result; null for none.
  virtual const zCharA* GetText(const zCDbResult& handle, zInt32 column) = 0;
};

// A counted handle on one result row: copies share a count; the last one released releases the
// result.
class zCDbResult {
 public:
  zCDbResult() = default;
  explicit zCDbResult(zIDbResultImpl* impl) : m_pImpl(impl) {}
  zCDbResult(const zCDbResult& other);
  zCDbResult& operator=(const zCDbResult& other);
  ~zCDbResult() { Release(); }

  void Release();
  zIDbResultImpl* GetImpl() const { return m_pImpl; }
  zUInt32 GetUseCount() const { return m_puCount ? *m_puCount : 0; }

  zUInt32* m_puCount = nullptr;
  zIDbResultImpl* m_pImpl = nullptr;
  zPtr m_aWords[2] = {0, 0};
};

// One cell of a result row.
struct zSDbCell {
  const zCDbResult* m_pResult = nullptr;
  zInt32 m_iColumn = 0;
};
// The cell's value; 0 or null without a result.
zInt32 zDbGetCellInt(const zSDbCell& cell);
zUInt32 zDbGetCellUInt(const zSDbCell& cell);
zFloat zDbGetCellFloat(const zSDbCell& cell);
const zCharA* zDbGetCellText(const zSDbCell& cell);

class zIDbNativeTypeAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIDbNativeTypeAccess, zIAccess, 0x152f, abstract)

 public:
  virtual zInt32 GetColumnType() const = 0;
  // Appends the literal text of the value at the address.
  virtual void ToText(const void* value, zCString& out) const = 0;
  // Empties the holder, then makes it own a copy of the cell's value; false when there is none.
  virtual bool ReadValue(const zSDbCell& cell, zCValueHolder& out) const = 0;
};

// Appends the text between apostrophes, each apostrophe inside doubled.
void zDbAppendQuotedText(zCString& out, const zCharA* text);

// Init-term body (priority 6000): at start-up attaches the four adapters (empty name, root aspect,
// automatic id); nothing at shut-down.
void zCreateNativeDbTypeAccesses(bool start);

// ---------------------------------------------------------------------------------------------------
// Tables

struct zSDbColumn {
  zCString m_sName;
  zInt32 m_iType = zDB_COLUMN_NONE;
};
Z_DECLARE_RELOCATABLE(zSDbColumn);

inline bool operator==(const zSDbColumn& a, const zSDbColumn& b) { return a.m_iType == b.m_iType && a.m_sName.Equals(b.m_sName); }

struct zSDbTableDesc {
  zCString m_sTableName;
  zCTArray<zSDbColumn> m_aColumns;
  zCTArray<const zCMetaMember*> m_aMembers;      // parallel to the columns
  zCTArray<zIDbNativeTypeAccess*> m_aAccesses;  // parallel to the columns
};

struct zSDbRowText {
  zCString m_sNames;   // "field_..., field_..."
  zCString m_sValues;  // the literal texts joined the same way
  zInt32 m_iCount = 0;
};

// "class_%010d" and "field_%010d"; parsing answers -1 for a text of another form.
zCString zDbFormatClassTableName(zInt32 id);
zCString zDbFormatFieldColumnName(zInt32 id);
zInt32 zDbParseClassTableName(const zCStringView& text);
zInt32 zDbParseFieldColumnName(const zCStringView& text);

// A database connection, supplied by a back end.
class zIDbConnection {
 public:
  virtual ~zIDbConnection() = default;
  virtual bool HasTable(const zCString& table) = 0;
  virtual void CreateTable(const zCString& table, const zCTArray<zSDbColumn>& columns) = 0;
  // Drops the existing columns that are not wanted (same name and type), then adds the wanted ones
  // the table lacks; a column whose type changed is dropped and added again.
  virtual void SyncColumns(const zCString& table, const zCTArray<zSDbColumn>& wanted);
  virtual void GetColumns(const zCString& table, zCTArray<zSDbColumn>& out) = 0;
  virtual void AddColumn(const zCString& table, const zSDbColumn& column) = 0;
  virtual void DropColumn(const zCString& table, const zSDbColumn& column) = 0;
  virtual void InsertRow(const zSDbTableDesc& table, const zSDbRowText& row) = 0;
  // A handle on the result of the query, or an empty handle.
  virtual zCDbResult OpenResult(const zCString& query) = 0;
};

// The table of the class: its own members (the member chain, most recently declared first) whose
// types have a database form, in chain order.
void zDbDescribeClass(const zCMetaClass& meta, zSDbTableDesc& out);
void zDbBuildRowTexts(const zSDbTableDesc& table, void* object, zSDbRowText& out);
void zDbInsertRow(zIDbConnection& connection, const zSDbTableDesc& table, void* object);
// Stores each column's cell into its member (constraints applied).
void zDbReadRow(const zSDbTableDesc& table, const zCDbResult& row, void* object);
// Syncs the columns of an existing table, or creates it.
void zDbEnsureTable(zIDbConnection& connection, const zSDbTableDesc& table);
zCDbResult zDbOpenResult(zIDbConnection& connection, const zCString& query);
