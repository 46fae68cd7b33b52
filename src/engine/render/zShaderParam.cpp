#include "engine/render/zShaderParam.h"

void zIShaderParam::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Shaders param"_zl);
  meta->SetVersion(1, 1);
}
