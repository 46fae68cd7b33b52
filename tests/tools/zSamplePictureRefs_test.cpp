// Every picture the game's code and the generated data name, looked up in the sample data root as
// the program finds it: it is there, and at least as large as the window it is drawn in asks for.
// A picture whose window takes its size holds what the layout places in it; one stretched over a
// window of a fixed size is drawn at no less than half that size in UI units (1440 units high).

#include "common/files/zArchive.h"
#include "common/files/zResource.h"
#include "engine/render/zImage.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhStaticPictures.h"
#include "tools/zSampleData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

zCStringView View(const std::string& text) { return zCStringView(text.data(), zUInt32(text.size())); }

// The sample root's text object files name pictures of archive "White" as UI\\...png, their
// backslashes escaped, to the end of the line or a closing quote.
std::set<std::string> DataPictureReferences(const std::string& root) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "Zt")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    for (size_t at = content.find("UI\\\\"); at != std::string::npos; at = content.find("UI\\\\", at + 1)) {
      const size_t end = content.find_first_of("\"\r\n", at);
      if (end == std::string::npos) break;
      std::string stream = content.substr(at, end - at);
      if (stream.size() < 4 || stream.compare(stream.size() - 4, 4, ".png") != 0) continue;
      for (size_t slash = stream.find("\\\\"); slash != std::string::npos; slash = stream.find("\\\\", slash + 1))
        stream.erase(slash, 1);
      found.insert(stream);
    }
  }
  return found;
}

// What the layouts ask of a picture, by the start of its stream (the first that matches wins).
struct zSWindowNeed {
  const char* m_pszStream;
  zUInt32 m_uWidth, m_uHeight;  // UI units
  bool m_bStretched;            // drawn over a window of that size, else the window takes the picture's size
  zUInt32 m_uMaxHeight = 0;     // a board that must leave room above it, 0 for none
};
// The window boards stand bottom-aligned in the 1440 units of the pause mask and the campaign panel,
// below the pause panel's second row of tabs (352 units) and the campaign's tabs (366).
constexpr zUInt32 kBoardMaxHeight = 1440 - 366;
const zSWindowNeed kNeeds[] = {
    // The main panel: Play, Player and Quit at (62, 280 + 96 k), 512 x 96; the name prompt's close
    // at (588, 4) and Create at (62, 466); the message panel's Cancel at (64, 472).
    {"UI\\UI_MenuPanelx4.png", 636, 568, false},
    // The profile panel: close at (635, 4), 48 x 48; the list's viewport at (58, 124), 576 x 826.
    {"UI\\UI_MenuProfil.png", 683, 950, false},
    // Six tabs of 512 x 96 in two rows from (56, 144), 520 and 112 apart.
    {"UI\\UI_PauseMenuPanel.png", 1608, 352, false},
    // The hosted option window, help book or logbook: 1280 x 976 at (80, 64).
    {"UI\\HelpBook\\UI_HelpBook_panel.png", 1360, 1040, false, kBoardMaxHeight},
    {"UI\\UI_inGame_Logbook_panel.png", 1360, 1040, false, kBoardMaxHeight},
    {"UI\\Mission&Crew\\UI_Logbook_panel.png", 1360, 1040, false, kBoardMaxHeight},
    // The mission board: the company picture (84, 168) 1264 x 392, Start (830, 945) 512 x 96.
    {"UI\\Mission&Crew\\UI_Mission_panel.png", 1348, 1041, false, kBoardMaxHeight},
    {"UI\\Communication\\UI_Communication_panel.png", 1348, 1041, false, kBoardMaxHeight},
    // The campaign panel: the settings button at (1336, 144), 80 x 80; its boards below its tabs.
    {"UI\\Mission&Crew\\UI_Mission&Crew_mainpanel.png", 1416, 366 + 1041, false},
    // The credits' column: 736 x 800 at (80, 448).
    {"UI\\credit_mask.png", 816, 1248, false},
    // The score board's rows down to its Continue button.
    {"UI\\ScoreScreen\\UI_ScoreScreen.png", 512, 1408, false},
    // Stretched: backgrounds over the 2560 x 1440 layer, the help pages over 1280 x 728, the
    // company picture over 1264 x 392, the buttons over their windows.
    {"UI\\Mission&Crew\\company_BC_bkg.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\company_NS_bkg.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\company_VIP_bkg.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\company_diZO_bkg.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\company_AI2_bkg.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\bkg_crew.png", 2560, 1440, true},
    {"UI\\Mission&Crew\\company_", 1264, 392, true},
    {"UI\\HelpBook\\UI_HelpBook_0", 1280, 728, true},
    {"UI\\Buttons\\UI_FloatingButton_", 512, 96, true},
    {"UI\\Buttons\\UI_SolidButton_80x80", 80, 80, true},
    {"UI\\Buttons\\UI_SolidButton_48x48", 48, 48, true},
    {"UI\\Buttons\\UI_SolidButton_", 512, 96, true},
    {"UI\\Buttons\\UI_FloatingMoreButton", 256, 56, true},
    {"UI\\Buttons\\UI_Mission_FloatingButton", 656, 64, true},
    {"UI\\Buttons\\UI_CompaniesButton", 128, 96, true},
    {"UI\\Buttons\\UI_CategoriesButton", 128, 96, true},
    {"UI\\Buttons\\UI_WarmUpButton", 128, 128, true},
    {"UI\\Buttons\\UI_BackSolidButton", 96, 96, true},
    {"UI\\Buttons\\UI_FloatingButton", 48, 48, true},
    {"UI\\PictosHex128x96\\", 64, 48, true},
};

const zSWindowNeed* NeedOf(const std::string& stream) {
  for (const zSWindowNeed& need : kNeeds)
    if (stream.rfind(need.m_pszStream, 0) == 0) return &need;
  return nullptr;
}

TEST(zSamplePictures, EveryPictureTheGameOrItsDataNamesIsInTheRootAtTheSizeItsWindowNeeds) {
  zStartSampleDataRegistry();
  const std::string root = ZTEST_SOURCE_DIR "/VoidResources/";
  std::set<std::string> streams;
  for (const std::string& stream : zGamePictureStreams()) streams.insert(stream);
  const std::set<std::string> data = DataPictureReferences(root);
  EXPECT_TRUE(data.count("UI\\Portrait\\Tip.png")) << "the scan finds the pictures the levels name";
  streams.insert(data.begin(), data.end());
  ASSERT_GE(streams.size(), 300u);

  const bool scan = zGetArchiveScanFlag();
  zSetDataRoot(View(root));
  zSetArchiveScanFlag(true);
  zScanArchiveFolders(zCStringView());
  std::set<std::string> needsMet;
  for (const std::string& stream : streams) {
    zCResourceHandle handle;
    zGetTexture(handle, zCResourceRef("White"_zl, View(stream), zCTexture::GetStaticMetaClass()), 0);
    const zCTexture* texture = zTextureOf(handle);
    if (!texture || !texture->IsLoaded() || !texture->HasSize()) {
      ADD_FAILURE() << stream << " is not in the sample root";
      continue;
    }
    const zSWindowNeed* need = NeedOf(stream);
    if (!need) continue;
    needsMet.insert(need->m_pszStream);
    const zUInt32 divisor = need->m_bStretched ? 2 : 1;
    EXPECT_GE(texture->GetWidth(), need->m_uWidth / divisor) << stream;
    EXPECT_GE(texture->GetHeight(), need->m_uHeight / divisor) << stream;
    if (need->m_uMaxHeight) {
      EXPECT_LE(texture->GetHeight(), need->m_uMaxHeight) << stream << " covers the tabs above it";
    }
  }
  for (const zSWindowNeed& need : kNeeds) EXPECT_TRUE(needsMet.count(need.m_pszStream)) << need.m_pszStream << " names no picture";
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext) manager->DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(zCStringView());
  zSetArchiveScanFlag(scan);
}

// A star stands on whatever holds it (a delivery's button, the score board): its corners show what is
// behind, its middle the star, lit gold or unlit grey. An opaque square of the star's colour read as
// a yellow block on the score board.
TEST(zSamplePictures, AStarShowsOnlyItsStar) {
  const struct {
    const char* m_pszFile;
    bool m_bLit;
  } stars[] = {{"icon-profil-star.png", true},
               {"icon-profil-star-off.png", false},
               {"icon-profil-star-big.png", true},
               {"icon-profil-star-big-off.png", false}};
  zStartImageLibrary();
  for (const auto& star : stars) {
    const std::string path = std::string(ZTEST_SOURCE_DIR "/VoidResources/White/Ui/") + star.m_pszFile;
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageFile(View(path), image)) << path;
    const auto pixel = [&](zUInt32 x, zUInt32 y) { return image.m_pData + (std::size_t(y) * image.m_uWidth + x) * 4; };
    EXPECT_EQ(pixel(0, 0)[3], 0) << star.m_pszFile << ": its corner hides what holds it";
    EXPECT_EQ(pixel(image.m_uWidth - 1, image.m_uHeight - 1)[3], 0) << star.m_pszFile;
    const zUInt8* middle = pixel(image.m_uWidth / 2, image.m_uHeight / 2);
    EXPECT_EQ(middle[3], 255) << star.m_pszFile;
    EXPECT_EQ(middle[0] > middle[2] + 60, star.m_bLit) << star.m_pszFile << ": lit stars are gold, unlit grey";
  }
}

// Dispatch's speech bubble is stretched to its text's height and shows its speaker's name in its top
// rows: a frame drawn as far in as a panel's crossed that name, and at twice the height its text's
// first line. Inside the frame's edge lies only the bubble's fill.
TEST(zSamplePictures, ASpeechBubbleKeepsItsFrameAtItsEdge) {
  zStartImageLibrary();
  for (const char* file : {"UI_Communication_Philactere.png", "UI_Communication_Philactere_Right.png"}) {
    const std::string path = std::string(ZTEST_SOURCE_DIR "/VoidResources/White/Ui/Communication/") + file;
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageFile(View(path), image)) << path;
    const zUInt32 w = image.m_uWidth, h = image.m_uHeight, edge = 4;
    const zUInt8* fill = image.m_pData + (std::size_t(h / 2) * w + w / 2) * 4;
    int frameInside = 0;
    for (zUInt32 y = edge; y + edge < h; ++y)
      for (zUInt32 x = edge; x + edge < w; ++x)
        if (std::memcmp(image.m_pData + (std::size_t(y) * w + x) * 4, fill, 4) != 0) ++frameInside;
    EXPECT_EQ(frameInside, 0) << file << ": texels other than the fill more than " << edge << " in from its edge";
  }
}

}  // namespace
