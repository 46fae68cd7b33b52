#pragma once
// Sends the program's log to memory while it lives and gives back what was written there. Memory,
// not a temporary file: the tests that cut a saved record at every byte capture thousands of loads,
// and a file (created, written a piece at a time, read back and removed for each) cost them more
// than the loads.

#include "common/core/zLog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

class zCLogCapture {
 public:
  zCLogCapture() : m_pFile(open_memstream(&m_pBuffer, &m_uSize)), m_pPrevious(zSetLogStream(m_pFile)) {}
  ~zCLogCapture() {
    zSetLogStream(m_pPrevious);
    std::fclose(m_pFile);
    std::free(m_pBuffer);
  }
  zCLogCapture(const zCLogCapture&) = delete;
  zCLogCapture& operator=(const zCLogCapture&) = delete;

  std::string Written() {
    std::fflush(m_pFile);
    return std::string(m_pBuffer, m_uSize);
  }

 private:
  char* m_pBuffer = nullptr;
  std::size_t m_uSize = 0;
  std::FILE* m_pFile;
  std::FILE* m_pPrevious;
};
