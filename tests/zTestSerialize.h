// Saving an object to memory and loading it back, in the text and the binary object formats, as
// the round-trip tests of saved classes need them. The root record is named "Root".
#pragma once

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectSerialization.h"

#include <gtest/gtest.h>

#include <string>

inline std::string zTestSaveText(zISerializable& object) {
  zCString saved;
  EXPECT_TRUE(zSaveObjectToText(&object, saved));
  return saved.GetText();
}

inline bool zTestLoadText(zISerializable& object, const std::string& text) {
  return zLoadObjectFromText(&object, zCStringView::FromSz(text.c_str()));
}

// A whole graph with its object table (the items a group owns, say), as text.
inline std::string zTestSaveGraphText(zISerializable& object) {
  zCString saved;
  EXPECT_TRUE(zSaveGraphToText(&object, saved));
  return saved.GetText();
}

inline bool zTestLoadGraphText(zISerializable& object, const std::string& text) {
  return zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &object);
}

inline std::string zTestSaveBinary(zISerializable& object) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  EXPECT_TRUE(saver.Open(stream) && saver.SerializeRoot(&object, "Root"));
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

inline bool zTestLoadBinary(zISerializable& object, const std::string& bytes) {
  zCMemoryStream stream;
  stream.Write(bytes.data(), zUInt32(bytes.size()));
  stream.Rewind();
  zCBinaryLoader loader;
  return loader.Open(stream) && loader.SerializeRoot(&object, "Root");
}

// Both object formats, for the round-trip tables of saved classes.
struct zSTestFormat {
  const char* pszName;
  std::string (*pfnSave)(zISerializable& object);
  bool (*pfnLoad)(zISerializable& object, const std::string& data);
};
inline const zSTestFormat kTestFormats[] = {{"text", &zTestSaveGraphText, &zTestLoadGraphText},
                                            {"binary", &zTestSaveBinary, &zTestLoadBinary}};
