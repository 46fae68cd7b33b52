#pragma once
// Sends the program's log to a temporary file while it lives and gives back what was written there.

#include "common/core/zLog.h"

#include <cstdio>
#include <string>

class zCLogCapture {
 public:
  zCLogCapture() : m_pFile(std::tmpfile()), m_pPrevious(zSetLogStream(m_pFile)) {}
  ~zCLogCapture() {
    zSetLogStream(m_pPrevious);
    std::fclose(m_pFile);
  }
  zCLogCapture(const zCLogCapture&) = delete;
  zCLogCapture& operator=(const zCLogCapture&) = delete;

  std::string Written() {
    std::string text;
    std::rewind(m_pFile);
    for (int c; (c = std::fgetc(m_pFile)) != EOF;) text += char(c);
    return text;
  }

 private:
  std::FILE* m_pFile;
  std::FILE* m_pPrevious;
};
