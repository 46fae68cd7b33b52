/*
 * Turns a spreadsheet of localized sentences into the set of compiled files that the run-time
 * table loads. The source becomes sparse sheets of UTF-8 cells, and each sheet's header row
 * decides which table column its cells join. Every cell is kept in an 8-bit and a 16-bit form, so
 * the two arrays of a column grow and shrink together. Cleaning must follow the last import and
 * precede writing, because it empties unused columns, and the writer takes an empty language
 * column as one that gets no file. The files are built in memory, written under temporary names
 * and then renamed.
 */
#include "common/files/zLocalTextImport.h"

#include "common/core/zLog.h"
#include "common/files/zFiles.h"
#include "common/files/zLocalText.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinarySaver.h"
#include "platform/files/zsysFiles.h"
#include "platform/workbook/zsysWorkbook.h"

#include <algorithm>
#include <cstdio>

namespace {

struct zSDecomposition {
  zUInt16 m_uCodePoint;
  const char* m_pszLatin1;
};

// Entries must ascend by code point, because the lookup is a binary search and would miss entries
// that are out of order.
constexpr zSDecomposition kDecompositions[] = {
#include "common/files/zLatin1Decomposition.inc"
};

// The Latin-1 form of one 16-bit unit of U+0100 and above: its decomposition, or "?".
void AppendLatin1Form(zUInt32 unit, zCString& out) {
  const zSDecomposition* end = kDecompositions + sizeof(kDecompositions) / sizeof(kDecompositions[0]);
  const zSDecomposition* it = std::lower_bound(
      kDecompositions, end, unit, [](const zSDecomposition& d, zUInt32 cp) { return d.m_uCodePoint < cp; });
  // The search yields the first entry not below the unit, which may belong to a larger code point,
  // so equality is still checked.
  if (it != end && it->m_uCodePoint == unit)
    out.Append(zCStringView::FromSz(it->m_pszLatin1));
  else
    out.AppendChar('?');
}

// UTF-8 into code points; false for malformed input, overlong forms, surrogates and values past
// U+10FFFF.
bool DecodeUtf8(const zCStringView& text, zCTArray<zUInt32>& out) {
  const zUInt32 n = text.GetLength();
  for (zUInt32 i = 0; i < n;) {
    // The cast keeps bytes from 0x80 up from turning negative where plain char is signed.
    const zUInt32 b = zUInt8(text[i]);
    zUInt32 count = 0, cp = 0, min = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      // The value min is the smallest code point that needs this many bytes. The pair C0 80
      // decodes to 0, which is below 0x80, and is refused as overlong.
      count = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      count = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      count = 3, cp = b & 0x07, min = 0x10000;
    } else {
      // A continuation byte in lead position, or a byte of 0xF8 and above, cannot begin a
      // sequence.
      return false;
    }
    // Since i is below n the subtraction cannot wrap. A sequence cut off by the end of the text
    // fails here, before any byte past it is read.
    if (count > n - i - 1) return false;
    for (zUInt32 k = 1; k <= count; ++k) {
      const zUInt32 c = zUInt8(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: for C3 A9, 3 shifted left by six, joined with 0x29,
      // gives 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.Append(cp);
    i += count + 1;
  }
  return true;
}

// One table row ends at a line feed (a carriage return before it is dropped) outside quotes.
bool ParseCsv(const zCStringView& bytes, zsys::WorkbookSheet& sheet, zCString* error) {
  zUInt32 i = 0;
  const zUInt32 n = bytes.GetLength();
  // A UTF-8 byte order mark is skipped, since it would otherwise become part of the first header
  // and keep it from matching a column name.
  if (n >= 3 && zUInt8(bytes[0]) == 0xEF && zUInt8(bytes[1]) == 0xBB && zUInt8(bytes[2]) == 0xBF) i = 3;
  unsigned row = 0, column = 0;
  std::string field;
  bool quoted = false, fieldStarted = false, rowStarted = false;
  // Empty fields are not stored but still advance the column, so later cells keep their position.
  // The sheet's column count ends up as that of its widest row.
  auto endField = [&] {
    if (!field.empty()) sheet.m_oTexts[{row, column}] = field;
    field.clear();
    ++column;
    sheet.m_uColumns = std::max(sheet.m_uColumns, column);
    fieldStarted = false;
  };
  auto endRow = [&] {
    endField();
    ++row;
    column = 0;
    rowStarted = false;
  };
  for (; i < n; ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < n && bytes[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
      }
      continue;
    }
    // A quote opens a quoted field only as its first character; later in an unquoted field it is
    // ordinary text.
    if (c == '"' && !fieldStarted) {
      quoted = fieldStarted = rowStarted = true;
    } else if (c == ',') {
      rowStarted = true;
      endField();
    } else if (c == '\n') {
      if (!field.empty() && field.back() == '\r') field.pop_back();
      endRow();
    } else {
      field.push_back(c);
      fieldStarted = rowStarted = true;
    }
  }
  if (quoted) {
    if (error) *error = "a quoted field of the table is not closed"_zl;
    return false;
  }
  if (!field.empty() && field.back() == '\r') field.pop_back();
  // Closes a last row that has no line feed. After a final line feed nothing has been started, so
  // no extra row is counted.
  if (rowStarted || !field.empty()) endRow();
  sheet.m_uRows = row;
  return true;
}

// The inner form also accepts names with a further extension, such as "menu.csv.tmp" for ".csv.".
// Letter case is ignored.
bool EndsWithOrContains(const zCStringView& path, const zCStringView& suffix, const zCStringView& inner) {
  const zCString text(path);
  return text.EndsWithNoCase(suffix) || text.ContainsNoCase(inner);
}

// An empty text counts as blank; a tab or any other character than a space does not.
bool IsBlank(const zCString& text) {
  for (zUInt32 i = 0; i < text.GetLength(); ++i)
    if (text[i] != ' ') return false;
  return true;
}

// Maps each sheet column to a table column from row 0, then adds the remaining cells below the
// rows of earlier sheets. Two headers may name the same column, in which case their cells are
// joined.
void ImportSheet(const zsys::WorkbookSheet& sheet, zCLocalTextTable& table) {
  zCTArray<zUInt32> header;
  bool hasId = false, hasRaw = false;
  for (unsigned c = 0; c < sheet.m_uColumns; ++c) {
    zUInt32 column = zLOCAL_TEXT_COLUMN_NONE;
    auto found = sheet.m_oTexts.find({0u, c});
    if (found != sheet.m_oTexts.end()) {
      zCString text;
      zCStringW textW;
      if (zLocalTextCellFromUtf8(zCStringView(found->second.data(), zUInt32(found->second.size())), text, textW))
        column = zLocalTextColumnOfHeader(text);
    }
    hasId |= column == zLOCAL_TEXT_COLUMN_ID;
    hasRaw |= column == zLOCAL_TEXT_COLUMN_RAW;
    header.Append(column);
  }
  // A sheet must name both an identifier and a raw text column; otherwise it adds nothing, and the
  // other sheets are still imported.
  if (!hasId || !hasRaw || sheet.m_uRows == 0) return;
  const zUInt32 base = table.GetRowCount();
  // The count includes the header row, so one row stays empty at the end. With base 10 and 4 sheet
  // rows, the data goes to rows 10 to 12 and row 13 is left for the cleaning to remove.
  table.AddRows(sheet.m_uRows);
  for (const auto& [position, utf8] : sheet.m_oTexts) {
    const auto [row, column] = position;
    if (row == 0 || column >= header.GetCount() || header[column] == zLOCAL_TEXT_COLUMN_NONE) continue;
    zCString text;
    zCStringW textW;
    // A cell with malformed UTF-8 is left out alone; the rest of its row is kept.
    if (!zLocalTextCellFromUtf8(zCStringView(utf8.data(), zUInt32(utf8.size())), text, textW)) continue;
    // An empty text must not get through, because joining it would still add a separator to an
    // identifier or raw text.
    if (text.IsEmpty()) continue;
    zAddLocalTextCell(table, base + row - 1, header[column], text, textW);
  }
}

// One compiled file: the version word, the saver's header, (for the main file) "Version", then the
// sentence vector.
template <class T>
bool BuildCompiledFile(const zCTArray<T>& texts, bool withVersion, zUInt32 charSize, zCMemoryStream& out) {
  zCBinarySaver saver;
  if (!saver.Open(out)) return false;
  // The saver's calls take variables, not constants. The character size is 1 for 8-bit texts and 2
  // for 16-bit ones.
  zUInt32 zero = 0, size = charSize, count = texts.GetCount();
  if (withVersion && !saver.UInt32(zero, "Version")) return false;
  if (!saver.UInt32(zero, "uVersion") || !saver.UInt32(size, "uCharsize") || !saver.UInt32(count, "uSentencesCount"))
    return false;
  // The serializer works on a copy, so the caller's table stays untouched.
  zCTArray<T> copy(texts);
  const bool ok = zSerializeVector(saver, copy);
  saver.CloseFile();
  return ok;
}

// One output file on its way to disk: its final path, its content in memory and the writer that
// owns its temporary file.
struct zSPendingFile {
  zCString m_sPath;
  zCMemoryStream m_oBytes;
  zsys::AtomicFileWriter m_oWriter;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The table

void zCLocalTextTable::AddRows(zUInt32 count) {
  for (zSLocalTextColumn& column : m_aColumns) {
    column.m_aTexts.InsertEmpty(column.m_aTexts.GetCount(), count);
    column.m_aTextsW.InsertEmpty(column.m_aTextsW.GetCount(), count);
  }
}

// The position is checked for each array, so columns already emptied are passed over.
void zCLocalTextTable::RemoveRow(zUInt32 row) {
  for (zSLocalTextColumn& column : m_aColumns) {
    if (row < column.m_aTexts.GetCount()) column.m_aTexts.RemoveAt(row);
    if (row < column.m_aTextsW.GetCount()) column.m_aTextsW.RemoveAt(row);
  }
}

zCStringView zLocalTextColumnName(zUInt32 column) {
  if (column == zLOCAL_TEXT_COLUMN_ID) return "ID"_zl;
  if (column == zLOCAL_TEXT_COLUMN_RAW) return "RAW"_zl;
  return zGetLocalTextLanguageCode(column);
}

zUInt32 zLocalTextColumnOfHeader(const zCStringView& header) {
  auto names = [&](const zCStringView& name) {
    if (!header.StartsWith(name)) return false;
    // The name must be the whole header or be followed by a space: "EN text" names EN, while "ENG"
    // does not.
    return header.GetLength() == name.GetLength() || header[name.GetLength()] == ' ';
  };
  if (names("ID"_zl)) return zLOCAL_TEXT_COLUMN_ID;
  if (names("RAW"_zl)) return zLOCAL_TEXT_COLUMN_RAW;
  for (zUInt32 i = 0; i < zLOCAL_TEXT_LANGUAGE_COUNT; ++i)
    if (names(zGetLocalTextLanguageCode(i))) return i;
  return zLOCAL_TEXT_COLUMN_NONE;
}

// Identifier cells "MENU" and "OK" become "MENU_OK", and raw cells "Good" and "day" become "*Good
// day". Language cells are joined with nothing between them. A row or column outside the table is
// ignored.
void zAddLocalTextCell(zCLocalTextTable& table, zUInt32 row, zUInt32 column, const zCStringView& text,
                       const zCStringViewW& textW) {
  if (column >= zLOCAL_TEXT_COLUMN_COUNT) return;
  zSLocalTextColumn& target = table.m_aColumns[column];
  if (row >= target.m_aTexts.GetCount() || row >= target.m_aTextsW.GetCount()) return;
  zCString& narrow = target.m_aTexts[row];
  zCStringW& wide = target.m_aTextsW[row];
  if (column == zLOCAL_TEXT_COLUMN_ID) {
    if (!narrow.IsEmpty()) narrow.AppendChar('_');
    if (!wide.IsEmpty()) wide.AppendChar(u'_');
  } else if (column == zLOCAL_TEXT_COLUMN_RAW) {
    narrow.AppendChar(narrow.IsEmpty() ? '*' : ' ');
    wide.AppendChar(wide.IsEmpty() ? u'*' : u' ');
  }
  narrow.Append(text);
  wide.Append(textW);
}

void zCleanLocalTextTable(zCLocalTextTable& table) {
  const zCTArray<zCString>& ids = table.m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts;
  // Running from the last row down keeps a removal from shifting rows that are still to be
  // checked.
  for (zUInt32 row = table.GetRowCount(); row-- > 0;)
    if (IsBlank(ids[row])) table.RemoveRow(row);
  // The inner loop also runs downwards and stops above i, so the first occurrence survives: A, B,
  // A, A becomes A, B.
  for (zUInt32 i = 0; i < table.GetRowCount(); ++i)
    for (zUInt32 j = table.GetRowCount(); j-- > i + 1;)
      if (ids[j].Equals(ids[i])) table.RemoveRow(j);
  // From here on columns may differ in length. Rows added later would no longer line up across
  // them, so this step has to come last.
  for (zSLocalTextColumn& column : table.m_aColumns) {
    bool allEmpty = true;
    for (const zCString& text : column.m_aTexts) allEmpty = allEmpty && text.IsEmpty();
    if (allEmpty) {
      column.m_aTexts.Clear();
      column.m_aTextsW.Clear();
    }
  }
}

bool zLocalTextCellFromUtf8(const zCStringView& utf8, zCString& text, zCStringW& textW) {
  zCTArray<zUInt32> codePoints;
  if (!DecodeUtf8(utf8, codePoints)) return false;
  zCString narrow;
  zCStringW wide;
  for (zUInt32 cp : codePoints) {
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its lower ten bits give
      // 0xDE00.
      wide.AppendChar(zCharW(0xD800 + ((cp - 0x10000) >> 10)));
      wide.AppendChar(zCharW(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      wide.AppendChar(zCharW(cp));
    }
  }
  // The 8-bit form is made from 16-bit units, not code points, so a character above U+FFFF is
  // looked up twice, once for each surrogate.
  for (zUInt32 i = 0; i < wide.GetLength(); ++i) {
    const zUInt32 unit = zUInt16(wide[i]);
    if (unit < 0x100)
      narrow.AppendChar(zCharA(unit));
    else
      AppendLatin1Form(unit, narrow);
  }
  // The results are assigned only after the whole cell was decoded, so a failure leaves the
  // caller's texts as they were.
  text = narrow;
  textW = wide;
  return true;
}

// Any path not recognized as comma-separated is read as a workbook. Rows are appended to what the
// table already holds.
bool zImportWorkbook(const zCStringView& path, zCLocalTextTable& table, zCString* error) {
  std::vector<zsys::WorkbookSheet> sheets;
  if (EndsWithOrContains(path, ".csv"_zl, ".csv."_zl)) {
    zCString bytes;
    if (!zReadWholeFile(path, bytes)) {
      if (error) *error = "the table cannot be read"_zl;
      return false;
    }
    sheets.emplace_back();
    if (!ParseCsv(bytes, sheets.back(), error)) return false;
  } else {
    std::string why;
    const zCString pathText(path);
    if (!zsys::ReadXlsWorkbook(pathText.GetText(), &sheets, &why)) {
      if (error) *error = zCStringView(why.data(), zUInt32(why.size()));
      return false;
    }
  }
  for (const zsys::WorkbookSheet& sheet : sheets) ImportSheet(sheet, table);
  return true;
}

bool zWriteCompiledLocalText(const zCLocalTextTable& table, const zCStringView& target) {
  zCTArray<zSPendingFile*> files;
  auto add = [&](const zCStringView& path) -> zSPendingFile& {
    // Each entry is allocated on its own, so the reference returned here stays valid while the
    // array of pointers grows.
    files.Append(new zSPendingFile{zCString(path), {}, {}});
    return *files[files.GetCount() - 1];
  };
  // For the target "menu.bin" the 8-bit English file is "menu.bin.EN.A".
  auto columnPath = [&](zUInt32 index, bool wide) {
    zCString path(target);
    path.AppendChar('.');
    path.Append(zLocalTextColumnName(index));
    path.Append(wide ? ".W"_zl : ".A"_zl);
    return path;
  };
  auto column = [&](zUInt32 index, bool wide) {
    zSPendingFile& file = add(columnPath(index, wide));
    const zSLocalTextColumn& c = table.m_aColumns[index];
    return wide ? BuildCompiledFile(c.m_aTextsW, false, 2, file.m_oBytes)
                : BuildCompiledFile(c.m_aTexts, false, 1, file.m_oBytes);
  };
  bool ok = BuildCompiledFile(table.m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts, true, 1, add(target).m_oBytes);
  // Both raw text files are written even when the column is empty, unlike those of the languages.
  ok = ok && column(zLOCAL_TEXT_COLUMN_RAW, false) && column(zLOCAL_TEXT_COLUMN_RAW, true);
  for (zUInt32 i = 0; ok && i < zLOCAL_TEXT_LANGUAGE_COUNT; ++i) {
    if (!table.m_aColumns[i].m_aTexts.IsEmpty()) ok = column(i, false);
    if (ok && !table.m_aColumns[i].m_aTextsW.IsEmpty()) ok = column(i, true);
  }
  // Every file goes to its temporary file first; only a complete set replaces the old one.
  for (zUInt32 i = 0; ok && i < files.GetCount(); ++i) {
    zSPendingFile& file = *files[i];
    ok = file.m_oWriter.Open(file.m_sPath.GetText()) &&
         file.m_oWriter.Write(file.m_oBytes.GetData(), file.m_oBytes.GetSize()) && file.m_oWriter.Close();
  }
  if (ok) {
    // Commit stands before the test of ok, so the remaining files are still renamed after one
    // fails, and the result is false all the same.
    for (zSPendingFile* file : files) ok = file->m_oWriter.Commit() && ok;
  }
  // Column files of languages the table no longer has would load as if they belonged to it. They go
  // only once the whole new set stands: after a failed rename the old set may still need them.
  if (ok) {
    for (zUInt32 index = 0; index < zLOCAL_TEXT_COLUMN_COUNT; ++index) {
      // These two have no column files: the first names no column, and the identifiers are in the
      // main file.
      if (index == zLOCAL_TEXT_COLUMN_NONE || index == zLOCAL_TEXT_COLUMN_ID) continue;
      for (bool wide : {false, true}) {
        const zCString path = columnPath(index, wide);
        bool kept = false;
        for (zSPendingFile* file : files) kept = kept || file->m_sPath.Equals(path);
        // Only files absent from the set just written are deleted.
        if (!kept && zIsFile(path)) zDeleteFile(path);
      }
    }
  }
  // A writer that was not committed deletes its temporary file.
  for (zSPendingFile* file : files) delete file;
  return ok;
}

// Other kinds of source are refused without a log entry; a name ending in ".xlsx" is one of them.
// A failed import is logged with its reason, and nothing is written.
bool zCompileLocalTextSource(const zCStringView& source, const zCStringView& target) {
  if (!EndsWithOrContains(source, ".xls"_zl, ".xls."_zl) && !EndsWithOrContains(source, ".csv"_zl, ".csv."_zl))
    return false;
  zCLocalTextTable table;
  zCString error;
  if (!zImportWorkbook(source, table, &error)) {
    const zCString path(source);
    zLogF(zSLogLevel::Error, "the text table \"%s\" was not compiled: %s", path.GetText(), error.GetText());
    return false;
  }
  zCleanLocalTextTable(table);
  return zWriteCompiledLocalText(table, target);
}
