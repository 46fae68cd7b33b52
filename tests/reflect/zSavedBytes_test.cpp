// Classes whose hand-written Serialize routine became a member list save the bytes they saved
// before: their saves in both object formats (and the state pass in binary), as the hand-written
// routines wrote them, are kept in zSavedBytes.golden. Only a tree that still has those routines
// may rewrite it (ZTEST_REWRITE_SAVED_BYTES=1).

#include "reflect/zProgramStartup.h"
#include "zTestSerialize.h"

#include "common/reflection/zMetaClassLister.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kClasses[] = {"zCAnimaticsPlayer", "zCLocalTransformGo", "zCDecalGo", "zCVhSlideCineBloc", "zCVhMessageCineBloc",
                                "zCVhTargetShipCineBloc"};

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(bytes[i]));
    out += digits;
    if (i % 32 == 31 || i + 1 == bytes.size()) out += '\n';
  }
  return out;
}

std::string SaveStatePass(zISerializable& object) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.m_bFlag0 = false;
  saver.m_bFlag2 = true;
  EXPECT_TRUE(saver.Open(stream) && saver.SerializeRoot(&object, "Root"));
  saver.CloseFile();
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

std::string Dump() {
  std::string out;
  for (const char* name : kClasses) {
    zCMetaClass* meta = zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name));
    EXPECT_NE(meta, nullptr) << name;
    if (!meta) continue;
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    EXPECT_NE(object, nullptr) << name;
    if (!object) continue;
    out += std::string("== ") + name + " text\n" + zTestSaveText(*object);
    out += std::string("== ") + name + " binary\n" + Hex(zTestSaveBinary(*object));
    out += std::string("== ") + name + " binary, state pass\n" + Hex(SaveStatePass(*object));
    zDeleteInstance(*meta, object);
  }
  return out;
}

TEST(zSavedBytes, ClassesWhoseRoutineBecameAMemberListSaveTheBytesTheyDid) {
  zStartProgramRegistry();
  const std::string dump = Dump();
  const std::filesystem::path golden = std::filesystem::path(ZTEST_SOURCE_DIR) / "tests/reflect/zSavedBytes.golden";
  if (std::getenv("ZTEST_REWRITE_SAVED_BYTES")) {
    std::ofstream(golden, std::ios::binary) << dump;
    return;
  }
  std::ifstream file(golden, std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, kept);
}

}  // namespace
