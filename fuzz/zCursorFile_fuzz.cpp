// Cursor files read from memory; a shape that reads is freed again.
#include "zFuzzSupport.h"

#include "engine/render/zCursorFile.h"
#include "platform/window/zwinDesktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zwin::FreeCursor(zCreateCursorFromMemory(data, size, "fuzz.cur"_zl));
  return 0;
}
