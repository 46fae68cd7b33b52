#include "platform/workbook/zsysWorkbook.h"

#include <freexl.h>

namespace zsys {

namespace {

// The largest sheet of the format: 65536 rows of 256 columns.
constexpr unsigned kMaxRows = 65536;
constexpr unsigned kMaxColumns = 256;

class Handle {
 public:
  ~Handle() {
    if (m_pHandle) freexl_close(m_pHandle);
  }
  const void* m_pHandle = nullptr;
};

}  // namespace

bool ReadXlsWorkbook(const char* path, std::vector<WorkbookSheet>* out, std::string* error) {
  out->clear();
  Handle workbook;
  if (!path || freexl_open(path, &workbook.m_pHandle) != FREEXL_OK) {
    *error = "the file cannot be opened as a workbook";
    return false;
  }
  unsigned sheets = 0;
  if (freexl_get_info(workbook.m_pHandle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    *error = "the workbook has no worksheet";
    return false;
  }
  for (unsigned s = 0; s < sheets; ++s) {
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(workbook.m_pHandle, static_cast<unsigned short>(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(workbook.m_pHandle, &rows, &columns) != FREEXL_OK) {
      *error = "a worksheet cannot be read";
      return false;
    }
    if (rows > kMaxRows || columns > kMaxColumns) {
      *error = "a worksheet is larger than the format allows";
      return false;
    }
    WorkbookSheet sheet;
    sheet.m_uRows = rows;
    sheet.m_uColumns = columns;
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(workbook.m_pHandle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK) continue;
        if ((value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT) && value.value.text_value)
          sheet.m_oTexts[{r, c}] = value.value.text_value;
      }
    }
    out->push_back(std::move(sheet));
  }
  return true;
}

}  // namespace zsys
