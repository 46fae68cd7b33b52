// Saving an object to memory and loading it back, in the text and the binary object formats, as
// the round-trip tests of saved classes need them. The root record is named "Root".
#pragma once

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/core/zLogCapture.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

// Bytes in memory read through a reader that either hands its bytes over in place (as a memory
// reader does) or only copies them out (as a file does); m_iSpans counts the spans handed over.
class zCTestSpanOrCopyReader : public zIBinaryReader {
 public:
  zCTestSpanOrCopyReader(const zUInt8* bytes, zUInt32 size, bool bInPlace) : m_oReader(bytes, size), m_bInPlace(bInPlace) {}
  zUInt32 Read(void* bytes, zUInt32 count) override { return m_oReader.Read(bytes, count); }
  bool IsEof() override { return m_oReader.IsEof(); }
  void Rewind() override { m_oReader.Rewind(); }
  zUInt64 GetRemaining() override { return m_oReader.GetRemaining(); }
  const zUInt8* Take(zUInt32 count) override {
    const zUInt8* bytes = m_bInPlace ? m_oReader.Take(count) : nullptr;
    m_iSpans += bytes != nullptr;
    return bytes;
  }
  int m_iSpans = 0;

 private:
  zCMemoryReader m_oReader;
  bool m_bInPlace;
};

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

// The same loads into an object that was just made as an object of the class it answers
// (zNewInstance of that class), named to the loader as fresh, as the engine's reads aside name
// theirs: a failed load makes it again instead of reading back a copy saved before the load.
inline bool zTestLoadFreshText(zISerializable& object, const std::string& text) {
  zCTStringTextFile file(zCStringView::FromSz(text.c_str()));
  zCTextLoader loader;
  loader.SetFreshTarget(&object, object.GetMetaClass());
  return loader.Open(file) && loader.ReadObject(&object, "Object");
}

inline bool zTestLoadFreshBinary(zISerializable& object, const std::string& bytes) {
  zCMemoryStream stream;
  stream.Write(bytes.data(), zUInt32(bytes.size()));
  stream.Rewind();
  zCBinaryLoader loader;
  loader.SetFreshTarget(&object, object.GetMetaClass());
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
// Every cut of the object's saved form, as a text object and as binary, loaded into a fresh object
// of its class, fails: with exactly one error line when the cut falls inside the object's own record
// (what the object reads reports it), with at most one elsewhere (a header cut short is the loader's
// to refuse). A text record that ends in a resource reference may go quiet in its last three lines:
// the reference's unnamed last text is always empty, and a stream name cut short is still a name;
// quietLines says how many of the record's last lines may do so. A check, when given, looks at each
// refused object before it goes (that the refusal left it as it was made, say).
inline void zExpectEveryCutFailsWithOneErrorLine(zISerializable& source, int quietLines = 1,
                                                 void (*check)(zISerializable& refused) = nullptr) {
  zCMetaClass* meta = source.GetMetaClass();
  const zSTestFormat formats[] = {{"text", &zTestSaveText, &zTestLoadFreshText}, {"binary", &zTestSaveBinary, &zTestLoadFreshBinary}};
  for (const zSTestFormat& format : formats) {
    SCOPED_TRACE(format.pszName);
    const std::string whole = format.pfnSave(source);
    const bool text = std::string(format.pszName) == "text";
    // The text's record lies between the braces after "Object=". A cut in its last line may leave a
    // shorter value that still reads ("1.000000" cut to "1") or a record short of its last member
    // and its close, which the loader refuses without a word; the cuts that must be told end
    // before that line.
    const size_t begin = text ? whole.find("{\n", whole.find("\nObject=")) + 2 : 0;
    size_t end = text ? whole.rfind('\n', whole.rfind('}')) : whole.size();
    for (int line = 0; text && line < quietLines; ++line) end = whole.rfind('\n', end - 1);
    const size_t last = text ? whole.size() - 1 : whole.size();
    for (size_t cut = 0; cut < last; ++cut) {
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      zCLogCapture log;
      const bool ok = format.pfnLoad(*loaded, whole.substr(0, cut));
      const std::string errors = log.Written();
      if (check) check(*loaded);
      zDeleteInstance(*meta, loaded);
      ASSERT_FALSE(ok) << cut;
      if (cut > begin && cut < end) ASSERT_EQ(zTestErrorLines(errors), 1) << cut << "\n" << errors;
      else ASSERT_LE(zTestErrorLines(errors), 1) << cut << "\n" << errors;
    }
  }
}
