#include "engine/glengine/zRendererUnit.h"

#include "engine/app/zInitTermTable.h"
#include "engine/render/zImage.h"

namespace {

// The library keeps its state until the process ends: nothing to do at shut-down.
void ImageInitTerm(bool bStart) {
  if (bStart) zStartImageLibrary();
}

}  // namespace

void zConstructRendererUnit() { zSetInitTermBody(zEInitTerm::_zInitTermImage, &ImageInitTerm); }
