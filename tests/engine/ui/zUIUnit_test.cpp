#include "engine/ui/zUIUnit.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zInitTermTable.h"
#include "engine/render/zTexture.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(zUIUnit, TheOpenCloseMapIsEmptiedOnlyAtShutDown) {
  zConstructUIUnit();
  // The unit installed the record's body.
  const zSInitTerm::zFnCallback pfnBody = zSetInitTermBody(zEInitTerm::_zCleanOpenCloseMap, nullptr);
  zSetInitTermBody(zEInitTerm::_zCleanOpenCloseMap, pfnBody);
  ASSERT_EQ(pfnBody, &zCleanOpenCloseMap);

  zCTMap<zCString, bool>& map = zOpenCloseStates();
  map.Set(zCString("Options"_zl), true);
  map.Set(zCString("Advanced"_zl), false);
  pfnBody(true);
  ASSERT_EQ(map.GetCount(), 2u);
  ASSERT_NE(map.Find("Options"_zl), nullptr);
  EXPECT_TRUE(*map.Find("Options"_zl));
  pfnBody(false);
  EXPECT_EQ(map.GetCount(), 0u);
  EXPECT_EQ(&zOpenCloseStates(), &map) << "one process-wide map";
}

TEST(zUIUnit, TheTranslucentBlackIsAQuarterOpaque) {
  EXPECT_EQ(zUITranslucentBlack(), zCColor(0.0f, 0.0f, 0.0f, 0.25f));
}

// The pictures' files in a data root of their own; a list of the missing ones.
class zUIPictures : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"border_resize_x.png", "open-close-open.png", "open-close-close.png",
                                           "16-arrow-right.png",  "16-arrow-down.png",   "Grid64.png",
                                           "node-split-bg.png",   "node-plug-bg.png"};

  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                   Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCTexture)};
    // The engine names each manager on its class at start; the test registry does it here.
    if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetTextureManager());
    zConstructUIUnit();
    zGetTextureManager().DestroyAll();
    zForgetUnresolvedResourceReports();
    s_vMissing.clear();
  }
  void TearDown() override {
    zTestResetResources();
    zForgetUnresolvedResourceReports();
  }
  void MakeRoot(bool bWithGrid) {
    for (const char* name : kNames) {
      if (!bWithGrid && std::string(name) == "Grid64.png") continue;
      Make(std::string("ui/") + name, "not decoded");
    }
    Make("ui/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_oRoot / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  static void Record(const zCString& path) { s_vMissing.push_back(path.GetText()); }

  zTestFolder m_oRoot;
  static inline std::vector<std::string> s_vMissing;
  const zCTestHook<zFnUnresolvedResourceHook> m_oReports{&zSetUnresolvedResourceHook, &Record};
};

TEST_F(zUIPictures, EachSharedPictureNamesTheUiFolderAndResolvesThroughTheResourceSystem) {
  MakeRoot(true);
  for (zUInt32 i = 0; i < zUInt32(zEUIPicture::Count); ++i) {
    SCOPED_TRACE(kNames[i]);
    const zCTStaticResourceRef<zCTexture>& ref = zGetUIPictureRef(zEUIPicture(i));
    EXPECT_STREQ(ref.m_oRef.m_sArchive.GetText(), "ui");
    EXPECT_STREQ(ref.m_oRef.m_sStream.GetText(), kNames[i]);
    EXPECT_EQ(ref.m_uGroup, zSTATIC_RESOURCE_GROUP_UI);
    zCTexture* texture = zGetUIPicture(zEUIPicture(i));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(zGetUIPicture(zEUIPicture(i)), texture) << "bound once, then kept";
  }
  EXPECT_TRUE(s_vMissing.empty());
  // The engine's release at resource unloading lets every picture go.
  zReleaseStaticResourceRefs();
  for (zUInt32 i = 0; i < zUInt32(zEUIPicture::Count); ++i) EXPECT_FALSE(zGetUIPictureRef(zEUIPicture(i)).IsBound());
}

TEST_F(zUIPictures, AMissingPictureIsReportedOnceAndTheOthersStillResolve) {
  MakeRoot(false);
  EXPECT_EQ(zGetUIPicture(zEUIPicture::Grid64), nullptr);
  EXPECT_EQ(zGetUIPicture(zEUIPicture::Grid64), nullptr);
  ASSERT_EQ(s_vMissing.size(), 1u);
  EXPECT_NE(s_vMissing[0].find("Grid64.png"), std::string::npos) << s_vMissing[0];
  EXPECT_NE(zGetUIPicture(zEUIPicture::ArrowDown), nullptr);
}

}  // namespace
