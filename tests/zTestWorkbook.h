#pragma once
// Writes small workbooks in the binary spreadsheet format (a compound file holding a "Workbook"
// stream of BIFF8 records) for the import tests: text cells only, every text in the shared string
// table. Enough for a reader, nothing more.

#include <cstdint>
#include <string>
#include <vector>

struct zSTestSheet {
  std::string m_sName;
  std::vector<std::vector<std::string>> m_aRows;  // UTF-8 cells; an empty text leaves no cell
};

class zCTestWorkbook {
 public:
  static std::string Make(const std::vector<zSTestSheet>& sheets) {
    // The shared strings and the cells that use them.
    std::vector<std::u16string> strings;
    auto indexOf = [&](const std::string& utf8) {
      const std::u16string text = Utf16(utf8);
      for (size_t i = 0; i < strings.size(); ++i)
        if (strings[i] == text) return uint32_t(i);
      strings.push_back(text);
      return uint32_t(strings.size() - 1);
    };
    std::vector<std::string> sheetBodies;
    uint32_t cellCount = 0;
    for (const zSTestSheet& sheet : sheets) {
      std::string body;
      size_t columns = 0;
      for (const auto& row : sheet.m_aRows) columns = std::max(columns, row.size());
      body += Record(0x0809, Bof(0x0010));
      body += Record(0x0200, U32(0) + U32(uint32_t(sheet.m_aRows.size())) + U16(0) + U16(uint16_t(columns)) + U16(0));
      for (size_t r = 0; r < sheet.m_aRows.size(); ++r)
        for (size_t c = 0; c < sheet.m_aRows[r].size(); ++c) {
          if (sheet.m_aRows[r][c].empty()) continue;
          ++cellCount;
          body += Record(0x00FD, U16(uint16_t(r)) + U16(uint16_t(c)) + U16(15) + U32(indexOf(sheet.m_aRows[r][c])));
        }
      body += Record(0x000A, "");
      sheetBodies.push_back(body);
    }
    std::string sst = U32(cellCount) + U32(uint32_t(strings.size()));
    for (const std::u16string& s : strings) {
      bool narrow = true;
      for (char16_t c : s) narrow = narrow && c < 256;
      sst += U16(uint16_t(s.size())) + char(narrow ? 0 : 1);
      for (char16_t c : s) sst += narrow ? std::string(1, char(c)) : U16(uint16_t(c));
    }
    // Globals: BOF, the XF records a reader expects (15 style ones and one cell one), the sheet
    // list (its offsets filled once the size of the globals is known), the strings, EOF.
    std::string xfs;
    for (int i = 0; i < 16; ++i) xfs += Record(0x00E0, U16(0) + U16(0) + U16(i < 15 ? 0xFFF5 : 0x0001) + std::string(14, '\0'));
    auto globals = [&](uint32_t firstSheet) {
      std::string g = Record(0x0809, Bof(0x0005)) + Record(0x0042, U16(1200)) + xfs;
      uint32_t at = firstSheet;
      for (size_t i = 0; i < sheets.size(); ++i) {
        g += Record(0x0085, U32(at) + U16(0) + char(sheets[i].m_sName.size()) + char(0) + sheets[i].m_sName);
        at += uint32_t(sheetBodies[i].size());
      }
      return g + Record(0x00FC, sst) + Record(0x000A, "");
    };
    const uint32_t globalsSize = uint32_t(globals(0).size());
    std::string stream = globals(globalsSize);
    for (const std::string& body : sheetBodies) stream += body;
    // Streams under 4096 bytes would belong in the mini stream: pad past it.
    if (stream.size() < 4096) stream.resize(4096, '\0');
    return Compound(stream);
  }

 private:
  static std::string U16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
  static std::string U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }
  static std::string Record(uint16_t type, const std::string& body) { return U16(type) + U16(uint16_t(body.size())) + body; }
  static std::string Bof(uint16_t kind) { return U16(0x0600) + U16(kind) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(0x06); }

  static std::u16string Utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
      const unsigned char b = static_cast<unsigned char>(utf8[i]);
      uint32_t cp = b;
      size_t n = 0;
      if (b >= 0xE0) cp = b & 0x0F, n = 2;
      else if (b >= 0xC0) cp = b & 0x1F, n = 1;
      for (size_t k = 1; k <= n && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      out.push_back(char16_t(cp));
      i += n + 1;
    }
    return out;
  }

  // The compound file: header, one FAT sector, one directory sector, then the stream's sectors.
  static std::string Compound(std::string stream) {
    const uint32_t size = uint32_t(stream.size());
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    const uint32_t sectors = uint32_t(stream.size() / 512);
    const uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD;
    std::string header = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(16, '\0') + U16(0x3E) +
                         U16(3) + U16(0xFFFE) + U16(9) + U16(6) + std::string(6, '\0') + U32(0) + U32(1) + U32(1) +
                         U32(0) + U32(4096) + U32(kEnd) + U32(0) + U32(kEnd) + U32(0) + U32(0);
    for (int i = 1; i < 109; ++i) header += U32(kFree);
    std::string fat = U32(kFat) + U32(kEnd);
    for (uint32_t i = 0; i < sectors; ++i) fat += U32(i + 1 < sectors ? 3 + i : kEnd);
    while (fat.size() < 512) fat += U32(kFree);
    auto entry = [&](const std::u16string& name, uint8_t type, uint32_t child, uint32_t start, uint32_t length) {
      std::string e;
      for (char16_t c : name) e += U16(c);
      e.resize(64, '\0');
      e += U16(uint16_t(name.empty() ? 0 : (name.size() + 1) * 2)) + char(type) + char(1);
      e += U32(kFree) + U32(kFree) + U32(child) + std::string(16, '\0') + U32(0) + std::string(16, '\0');
      e += U32(start) + U32(length) + U32(0);
      return e;
    };
    std::string directory = entry(u"Root Entry", 5, 1, kEnd, 0) + entry(u"Workbook", 2, kFree, 2, size) +
                            entry(u"", 0, kFree, 0, 0) + entry(u"", 0, kFree, 0, 0);
    return header + fat + directory + stream;
  }
};
