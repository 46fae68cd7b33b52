#pragma once
// The text-table import: a workbook (".xls") or a comma-separated table (".csv") with a header row
// naming the columns "ID", "RAW" and the language codes, one row per sentence, compiled into the
// sentence files that zCLocalText loads. Workbooks come from outside: every reader fails cleanly
// on damaged input. Runs only while cooking.

#include "common/core/zArray.h"
#include "common/core/zString.h"

// Column indexes: 0-23 the languages, 24 headers that name nothing, 25 identifiers, 26 raw texts.
inline constexpr zUInt32 zLOCAL_TEXT_COLUMN_NONE = 24;
inline constexpr zUInt32 zLOCAL_TEXT_COLUMN_ID = 25;
inline constexpr zUInt32 zLOCAL_TEXT_COLUMN_RAW = 26;
inline constexpr zUInt32 zLOCAL_TEXT_COLUMN_COUNT = 27;

struct zSLocalTextColumn {
  zCTArray<zCString> m_aTexts;
  zCTArray<zCStringW> m_aTextsW;
};

// 27 columns of equal length: a row is the same position in all of them.
struct zCLocalTextTable {
  zSLocalTextColumn m_aColumns[zLOCAL_TEXT_COLUMN_COUNT];

  zUInt32 GetRowCount() const { return m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts.GetCount(); }
  // Appends empty rows to every column.
  void AddRows(zUInt32 count);
  void RemoveRow(zUInt32 row);
};

// The column a header names: "ID", "RAW" or a language code, alone or followed by a space;
// zLOCAL_TEXT_COLUMN_NONE otherwise. Letter case counts.
zUInt32 zLocalTextColumnOfHeader(const zCStringView& header);
// "ID", "RAW" or the language code; empty for other indexes.
zCStringView zLocalTextColumnName(zUInt32 column);

// Joins the cell to the row's texts: identifiers with "_", raw texts with " " (the first with "*").
void zAddLocalTextCell(zCLocalTextTable& table, zUInt32 row, zUInt32 column, const zCStringView& text,
                       const zCStringViewW& textW);
// Removes rows without identifier (empty or spaces) and rows repeating an earlier identifier, then
// empties the columns that hold no text.
void zCleanLocalTextTable(zCLocalTextTable& table);

// The 8-bit and 16-bit texts of a UTF-8 cell: Latin-1 text as it is; other text as UTF-16, its
// 8-bit form by canonical decomposition ("?" for units without one). False for invalid UTF-8.
bool zLocalTextCellFromUtf8(const zCStringView& utf8, zCString& text, zCStringW& textW);

// Reads every worksheet of the workbook (".xls") or the one sheet of a ".csv" file into the table.
// False, with the reason in error, when the file cannot be read.
bool zImportWorkbook(const zCStringView& path, zCLocalTextTable& table, zCString* error = nullptr);

// The main file at target and its column files. Every file is written under a temporary name and
// renamed only when all were written, so that a failed compile leaves the previous set whole;
// column files of the table that the compile did not write are deleted.
bool zWriteCompiledLocalText(const zCLocalTextTable& table, const zCStringView& target);

// Imports and compiles when the source is a workbook or a ".csv" table; false otherwise.
bool zCompileLocalTextSource(const zCStringView& source, const zCStringView& target);
