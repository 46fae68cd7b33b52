/*
 * Feeds zVhChooseDisplay made-up adapters and a fake mode lister, so the results do not depend on
 * the monitors of the machine. A table of cases covers the automatic choice, stored sizes and the
 * fallbacks between adapters; a last test covers an empty adapter list.
 */
#include "game/flow/zVhDisplayChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

zSDisplayDevice Adapter(const char* name, zInt32 iWidth, zInt32 iHeight, bool bPrimary) {
  zSDisplayDevice adapter;
  adapter.m_sName = zCStringView::FromSz(name);
  adapter.m_iWidth = iWidth;
  adapter.m_iHeight = iHeight;
  adapter.m_bPrimary = bPrimary;
  return adapter;
}

// The modes each fake adapter lists, 32-bit; one 16-bit mode that the choice never sees.
zwin::ModeLister FakeModes() {
  return [](const std::string& device) {
    static const std::map<std::string, std::vector<std::pair<zUInt32, zUInt32>>> kModes = {
        {"wide", {{1920, 1080}, {1280, 720}}},
        {"square", {{1280, 1024}, {1024, 768}, {1280, 720}, {1366, 768}}},
        {"narrow", {{1280, 1024}, {800, 640}}},
    };
    // The 16-bit mode comes first and is larger than the others, so a choice that failed to skip
    // it would show in the automatic cases. A device missing from the map lists nothing else.
    std::vector<zwin::DisplayMode> out{{2560, 1440, 60, 16}};
    if (auto it = kModes.find(device); it != kModes.end()) {
      for (auto [w, h] : it->second) out.push_back({w, h, 60, 32});
    }
    return out;
  };
}

// One row of the table: a stored size of 0 x 0 asks for the automatic choice, and the last three
// fields are the expected result.
struct Case {
  const char* what;
  zUInt32 uStoredWidth, uStoredHeight;
  const char* adapterName;
  std::vector<zSDisplayDevice> adapters;
  zInt32 iWidth, iHeight;
  const char* chosen;
};

}  // namespace

TEST(zVhDisplayChoice, PicksTheAdapterAndModeFromTheStoredSettings) {
  const zSDisplayDevice wide = Adapter("wide", 1920, 1080, true);
  const zSDisplayDevice square = Adapter("square", 1280, 1024, false);
  const zSDisplayDevice narrow = Adapter("narrow", 1280, 1024, false);
  // For the automatic 5:4 row, 1280 x 1024 is 1.25 and drops out; 1024 x 768 (1.333) and 1366 x
  // 768 tie as tallest, and the one listed first is expected.
  const Case cases[] = {
      {"automatic on a wide primary: its desktop mode", 0, 0, "", {wide}, 1920, 1080, "wide"},
      {"automatic on 5:4: the tallest listed mode wider than 1.33, 4:3 included", 0, 0, "square", {wide, square}, 1024, 768,
       "square"},
      {"automatic with no wide mode listed: 0 x 0", 0, 0, "narrow", {wide, narrow}, 0, 0, "narrow"},
      {"a stored size the adapter lists", 1280, 720, "square", {wide, square}, 1280, 720, "square"},
      {"a stored size it does not list: its current mode", 1600, 900, "square", {wide, square}, 1280, 1024, "square"},
      {"an unknown adapter: the primary", 1280, 720, "gone", {square, wide}, 1280, 720, "wide"},
      {"no primary and no match: the first adapter", 0, 0, "gone", {square, narrow}, 1024, 768, "square"},
  };
  for (const Case& c : cases) {
    zCTArray<zSDisplayDevice> adapters;
    for (const zSDisplayDevice& a : c.adapters) adapters.Append(a);
    zCUInt2 stored;
    stored.m_uX = c.uStoredWidth;
    stored.m_uY = c.uStoredHeight;
    // A fresh request for each case, so no result carries over from the row before.
    zSMainWindowRequest request;
    zVhChooseDisplay(stored, zCStringView::FromSz(c.adapterName), adapters, FakeModes(), request);
    EXPECT_EQ(request.m_iWidth, c.iWidth) << c.what;
    EXPECT_EQ(request.m_iHeight, c.iHeight) << c.what;
    EXPECT_STREQ(request.m_sDisplayDevice.GetText(), c.chosen) << c.what;
    EXPECT_EQ(request.m_bFullScreen, 1) << c.what;
  }
}

TEST(zVhDisplayChoice, NoAdapterLeavesTheRequest) {
  zSMainWindowRequest request;
  // A marker value: finding 640 again shows that the request was not written to.
  request.m_iWidth = 640;
  zVhChooseDisplay(zCUInt2(), "x"_zl, zCTArray<zSDisplayDevice>(), FakeModes(), request);
  EXPECT_EQ(request.m_iWidth, 640);
  EXPECT_EQ(request.m_bFullScreen, 0);
}
