#include "engine/glengine/zRendererUnit.h"

#include "engine/app/zInitTermTable.h"
#include "engine/render/zCursorFile.h"
#include "engine/render/zImage.h"

namespace {

// The library keeps its state until the process ends: nothing to do at shut-down. Cursor files are
// read from then on, their PNG images through it.
void ImageInitTerm(bool bStart) {
  if (!bStart) return;
  zStartImageLibrary();
  zSetCursorFileLoader(&zLoadCursorFile);
}

}  // namespace

void zConstructRendererUnit() { zSetInitTermBody(zEInitTerm::_zInitTermImage, &ImageInitTerm); }
