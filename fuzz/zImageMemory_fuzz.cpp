// Images read from memory: the first byte chooses the kind (its low bit: 0 BMP, 1 PNG), the rest is
// the image. A picture that reads is saved as PNG and read back from the file.
#include "zFuzzSupport.h"

#include "engine/render/zImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zSRgbaImage image;
  if (!zLoadImageMemory(data + 1, size - 1, data[0] & 1u, image)) return 0;
  const std::string path = zfuzz::ScratchFolder() + "picture.png";
  const zCString file(path.c_str());
  if (zSaveImageFile(image, file)) {
    zSRgbaImage back;
    zLoadImageFile(file, back);
  }
  return 0;
}
