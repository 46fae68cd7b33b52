/*
 * Reads the text cells of an .xls workbook in a forked child and passes them to the parent through
 * a pipe. In the child, ReadWithFreeXl fills the sheets, Encode packs them into one byte string
 * and WriteAll sends it. The parent collects the bytes until end of file or a deadline, reaps the
 * child, and unpacks them with Decode. Encode and Decode must agree on the layout field by field.
 * A crash, a timeout or a truncated answer ends as an error with no sheets returned.
 */
#include "platform/workbook/zsysWorkbook.h"

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace zsys {

namespace {

// The largest sheet of the format: 65536 rows of 256 columns.
constexpr unsigned kMaxRows = 65536;
constexpr unsigned kMaxColumns = 256;

// Closes the workbook on each return path of ReadWithFreeXl; null means there is nothing to close.
class Handle {
 public:
  ~Handle() {
    if (m_pHandle) freexl_close(m_pHandle);
  }
  const void* m_pHandle = nullptr;
};

// The reading itself, done in the child process.
bool ReadWithFreeXl(const char* path, std::vector<WorkbookSheet>* out, std::string* error) {
  out->clear();
  Handle workbook;
  if (freexl_open(path, &workbook.m_pHandle) != FREEXL_OK) {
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
    // Selecting comes first, because the dimensions and cell values are those of the active
    // worksheet.
    if (freexl_select_active_worksheet(workbook.m_pHandle, static_cast<unsigned short>(s)) != FREEXL_OK ||
        freexl_worksheet_dimensions(workbook.m_pHandle, &rows, &columns) != FREEXL_OK) {
      *error = "a worksheet cannot be read";
      return false;
    }
    // Checked before the cell loops, so damaged dimensions cannot drive them beyond 65536 by 256
    // cells.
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
        // An unreadable cell is skipped and does not fail the workbook; it looks like a cell
        // without text.
        if (freexl_get_cell_value(workbook.m_pHandle, r, static_cast<unsigned short>(c), &value) != FREEXL_OK) continue;
        // The text is copied into the map, since FreeXL's pointer does not outlive the workbook
        // handle.
        if ((value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT) && value.value.text_value)
          sheet.m_oTexts[{r, c}] = value.value.text_value;
      }
    }
    out->push_back(std::move(sheet));
  }
  return true;
}

// The child's answer on the pipe: a status byte ('1' read, '0' refused), then the error text or the
// sheets, every count and length a little-endian u32.
void PutU32(std::string& data, uint32_t v) {
  // Lowest byte first: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) data += char((v >> (8 * i)) & 0xFF);
}

void PutText(std::string& data, const std::string& text) {
  PutU32(data, uint32_t(text.size()));
  data += text;
}

// A refusal carries only the error text, so sheets read before the failure are dropped. One sheet
// of 2 rows and 3 columns with "Hi" at {1, 2} takes 31 bytes: the status byte, seven u32 values
// (1, 2, 3, 1, 1, 2, 2) and two letters.
std::string Encode(bool ok, const std::vector<WorkbookSheet>& sheets, const std::string& error) {
  std::string data(1, ok ? '1' : '0');
  if (!ok) {
    PutText(data, error);
    return data;
  }
  PutU32(data, uint32_t(sheets.size()));
  for (const WorkbookSheet& sheet : sheets) {
    PutU32(data, sheet.m_uRows);
    PutU32(data, sheet.m_uColumns);
    PutU32(data, uint32_t(sheet.m_oTexts.size()));
    for (const auto& [cell, text] : sheet.m_oTexts) {
      PutU32(data, cell.first);
      PutU32(data, cell.second);
      PutText(data, text);
    }
  }
  return data;
}

// Walks the answer with bounds checks. m_uPos never passes the end of the data, so the size minus
// m_uPos cannot wrap. It keeps a reference, so the string must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& data) : m_rData(data) {}
  bool U32(uint32_t& v) {
    if (m_rData.size() - m_uPos < 4) return false;
    v = 0;
    // The cast to unsigned char stops sign extension: a byte 0x90 would otherwise become
    // 0xFFFFFF90 and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<unsigned char>(m_rData[m_uPos + i])) << (8 * i);
    m_uPos += 4;
    return true;
  }
  bool Text(std::string& text) {
    uint32_t n = 0;
    // The length is compared with the bytes left before anything is allocated, so a huge value is
    // refused.
    if (!U32(n) || m_rData.size() - m_uPos < n) return false;
    text.assign(m_rData, m_uPos, n);
    m_uPos += n;
    return true;
  }
  bool AtEnd() const { return m_uPos == m_rData.size(); }

 private:
  const std::string& m_rData;
  // Starts behind the status byte, which needs non-empty data; Decode checks for that before its
  // first read.
  size_t m_uPos = 1;
};

// True means the answer was well formed, even when it is a refusal; the caller tells the two apart
// by the first byte. On false, `out` may hold some sheets already.
bool Decode(const std::string& data, std::vector<WorkbookSheet>* out, std::string* error) {
  Reader reader(data);
  if (data.empty()) return false;
  if (data[0] == '0') return reader.Text(*error) && reader.AtEnd();
  uint32_t count = 0;
  if (data[0] != '1' || !reader.U32(count)) return false;
  for (uint32_t s = 0; s < count; ++s) {
    WorkbookSheet sheet;
    uint32_t texts = 0;
    if (!reader.U32(sheet.m_uRows) || !reader.U32(sheet.m_uColumns) || !reader.U32(texts)) return false;
    for (uint32_t t = 0; t < texts; ++t) {
      uint32_t row = 0, column = 0;
      std::string text;
      if (!reader.U32(row) || !reader.U32(column) || !reader.Text(text)) return false;
      sheet.m_oTexts[{row, column}] = std::move(text);
    }
    out->push_back(std::move(sheet));
  }
  // Leftover bytes mean the two sides disagree on the layout, so they count as failure.
  return reader.AtEnd();
}

// A write may take only part of the data, so it loops. An error just ends it: the parent then
// receives a short answer, which Decode rejects.
void WriteAll(int fd, const std::string& data) {
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

// A damaged file may hang the reader as well as crash it; no sound workbook takes this long.
constexpr auto kReadTimeout = std::chrono::seconds(60);

}  // namespace

// FreeXL trusts lengths inside the file (a damaged one can overrun its stack buffers or make it
// read without end), so the file is read in a child process that hands the cells back over a
// pipe: whatever the file does to the reader, this process goes on with an error.
bool ReadXlsWorkbook(const char* path, std::vector<WorkbookSheet>* out, std::string* error) {
  out->clear();
  if (!path) {
    *error = "the file cannot be opened as a workbook";
    return false;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *error = std::string("no pipe for reading the workbook ") + path + ": " + std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    *error = std::string("no process for reading the workbook ") + path + ": " + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    std::vector<WorkbookSheet> sheets;
    std::string childError;
    const bool ok = ReadWithFreeXl(path, &sheets, &childError);
    WriteAll(fds[1], Encode(ok, sheets, childError));
    // Leaves without running the exit handlers or flushing the stdio buffers inherited from the
    // parent. The status is 0 for a refused workbook too; the refusal travels in the answer.
    _exit(0);
  }
  // The parent must drop its own write end, or read would never report end of file after the child
  // exits.
  close(fds[1]);
  std::string data;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + kReadTimeout;
  for (;;) {
    // Recomputed on each pass, so interruptions and slow chunks do not extend the limit: after 12
    // seconds, poll waits at most 48000 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd poller{fds[0], POLLIN, 0};
    const int ready = poll(&poller, 1, int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char chunk[65536];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // 0 is end of file, reached when the child has exited or died. Which of the two it was is
    // decided from its exit status below.
    if (n <= 0) break;
    data.append(chunk, size_t(n));
  }
  close(fds[0]);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  // Runs after a timeout as well, so that the killed child does not remain as a zombie.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) {
    *error = std::string("reading the workbook ") + path + " took too long; the file is damaged";
    return false;
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string childError;
  if (!exited || !Decode(data, out, &childError)) {
    // Removes the sheets Decode stored before it failed.
    out->clear();
    *error = std::string("reading the workbook ") + path + " failed";
    if (WIFSIGNALED(status)) *error += std::string(" (") + strsignal(WTERMSIG(status)) + ")";
    *error += "; the file is damaged";
    return false;
  }
  // The child finished normally but refused the workbook. Decode accepted the answer, so data has
  // at least one byte and `out` is still empty.
  if (data[0] == '0') {
    *error = childError;
    return false;
  }
  return true;
}

}  // namespace zsys
