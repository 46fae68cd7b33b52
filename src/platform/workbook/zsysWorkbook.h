#pragma once
// Reading workbooks (".xls", the binary format of spreadsheet programs) through FreeXL. Only the
// text cells are kept; numbers and dates give no text. The files come from outside: FreeXL checks
// their structure (in a child process, since a damaged file can still crash it), and every count
// it reports is bounded here before anything is sized for it.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zsys {

struct WorkbookSheet {
  unsigned m_uRows = 0;
  unsigned m_uColumns = 0;
  // The text cells, UTF-8, by {row, column}; rows and columns count from 0.
  std::map<std::pair<unsigned, unsigned>, std::string> m_oTexts;
};

// Every worksheet in index order. False, with `error` telling why, when the file cannot be opened
// as a workbook, a sheet cannot be read or the workbook has no worksheet. The file is read in a
// child process: one that crashes or hangs the reader is an error naming the file.
bool ReadXlsWorkbook(const char* path, std::vector<WorkbookSheet>* out, std::string* error);

}  // namespace zsys
