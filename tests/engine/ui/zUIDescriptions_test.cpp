// Window descriptions read from ini sections, and the size they leave a window with when they are
// applied again over a tree.

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWindow.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What a description may change on a window and its parent.
struct zSUIDescribed {
  zCIntRect rect;
  zUInt8 autoWidth;
  zUInt8 autoHeight;
  zUInt32 attach;
  std::string title;
  zCColor colour;
  std::string font;
  // Compared by address: the expectations name the shared layout objects themselves, such as
  // &zUIAnchorLayout.
  const zIUILayout* parentLayout;

  // Takes a snapshot by value, so later changes to the window leave it alone. The window needs a
  // parent, because the parent's layout is read without a check. The two halves of the font path
  // are joined with a bar: "@ui\Arial.fnt" is compared as "ui|Arial.fnt".
  static zSUIDescribed Of(const zCUIWindow& w) {
    return {w.m_oRect, w.m_bAutoWidth, w.m_bAutoHeight, w.m_uAttach, w.m_sTitle.GetText(), w.m_cTextColor,
            std::string(w.m_rFont.m_sArchive.GetText()) + "|" + w.m_rFont.m_sStream.GetText(), w.m_pParent->m_pLayout};
  }
};

// The first argument is the actual state, the second the expected one. EXPECT rather than ASSERT
// lets one run report every field that differs.
void ExpectDescribed(const zSUIDescribed& a, const zSUIDescribed& e) {
  EXPECT_EQ(a.rect, e.rect);
  EXPECT_EQ(a.autoWidth, e.autoWidth);
  EXPECT_EQ(a.autoHeight, e.autoHeight);
  EXPECT_EQ(a.attach, e.attach);
  EXPECT_EQ(a.title, e.title);
  EXPECT_EQ(a.colour, e.colour);
  EXPECT_EQ(a.font, e.font);
  EXPECT_EQ(a.parentLayout, e.parentLayout);
}

class zUIDescriptions : public ::testing::Test {
 protected:
  void Write(const std::string& text) { zTestFolder::Write(m_oFolder / "window.ini", text); }

  zTestFolder m_oFolder;
  // Built from m_oFolder, so it has to stay declared after it: members are initialised in the
  // order of their declaration. It holds just the path; a test decides whether a file exists
  // there.
  zCString m_sIni{zCStringView::FromSz((m_oFolder / "window.ini").c_str())};
};

// A child of 50 x 20 at (1, 2) under a 300 x 200 parent, with its section "Win" set last.
zCUIWindow* zDescribedChild(zCUIWindow* parent, const zIUILayout* layout, bool bAutoSized) {
  parent->m_pLayout = const_cast<zIUILayout*>(layout);
  parent->SetSizeRaw(300, 200);
  zCUIWindow* child = zNewUIWindow();
  zCUIWindow::SetParent(child, parent);
  // The rectangle is written straight to the field once the parent is set, so this is the state
  // that a description starts from and that unnamed keys must keep.
  child->m_oRect = zCIntRect(1, 2, 50, 20);
  child->m_bAutoWidth = child->m_bAutoHeight = bAutoSized ? 1 : 0;
  child->m_cTextColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  return child;
}

TEST_F(zUIDescriptions, ASectionChangesWhatItNamesAndNothingElse) {
  const zIUILayout* fixed = &zUIFixedLayout;
  const struct {
    const char* what;
    std::string ini;
    const zIUILayout* parentLayout;
    bool autoSized;
    // Edits a snapshot taken before the section is read. Whatever a case leaves alone is thereby
    // expected to stay as it was, and an empty body means that the section changes nothing at all.
    void (*expect)(zSUIDescribed&);
  } cases[] = {
      {"letters in either case", "[Win]\nAttach=lr\n", fixed, true,
       [](zSUIDescribed& e) { e.attach = zUI_ATTACH_LEFT | zUI_ATTACH_RIGHT, e.autoWidth = 0; }},
      {"all four letters", "[Win]\nAttach=TbLR\n", fixed, true,
       [](zSUIDescribed& e) { e.attach = 15, e.autoWidth = 0, e.autoHeight = 0; }},
      {"three colour numbers", "[Win]\nTextColor=1 0 0\n", fixed, false, [](zSUIDescribed&) {}},
      {"four colour numbers", "[Win]\nTextColor=1 0 0 0.5\n", fixed, false,
       [](zSUIDescribed& e) { e.colour = zCColor(1, 0, 0, 0.5f); }},
      {"a height on a child of a stacking layout", "[Win]\nHeight=40\n", &zUIVerticalLayout, false,
       [](zSUIDescribed& e) { e.rect.m_i2Size.m_iY = 40, e.parentLayout = &zUIAnchorLayout; }},
      {"a height turns automatic sizing off", "[Win]\nHeight=40\n", fixed, true,
       [](zSUIDescribed& e) { e.rect.m_i2Size = zCInt2(10, 40), e.autoHeight = 0, e.parentLayout = &zUIAnchorLayout; }},
      {"position and width", "[Win]\nPositionX=7\nPositionY=-3\nWidth=120\n", fixed, false,
       [](zSUIDescribed& e) {
         // The unnamed height keeps its 20. As in the other cases that set a position or size, the
         // parent's layout is expected to become the anchor layout.
         e.rect = zCIntRect(7, -3, 120, 20), e.parentLayout = &zUIAnchorLayout;
       }},
      {"numbers beyond any screen", "[Win]\nPositionX=-2147483648\nHeight=2147483647\n", fixed, false,
       [](zSUIDescribed& e) {
         // Positions and sizes are held within 2^20, which is 1048576, either way: -2147483648
         // becomes -1048576 and 2147483647 becomes 1048576. The unnamed y and width stay 2 and 50.
         e.rect = zCIntRect(-(1 << 20), 2, 50, 1 << 20), e.parentLayout = &zUIAnchorLayout;
       }},
      {"a title", "[Win]\nTitle=Options\n", fixed, false, [](zSUIDescribed& e) { e.title = "Options"; }},
      {"a font path", "[Win]\nFont=@ui\\Arial.fnt\n", fixed, false, [](zSUIDescribed& e) { e.font = "ui|Arial.fnt"; }},
      {"a font text that is no path", "[Win]\nFont=Arial.fnt\n", fixed, false, [](zSUIDescribed&) {}},
      {"a width that is no number", "[Win]\nWidth=abc\n", fixed, true, [](zSUIDescribed&) {}},
      {"another section", "[Other]\nWidth=99\nTitle=No\n", fixed, true, [](zSUIDescribed&) {}},
      {"no file", "", fixed, true, [](zSUIDescribed&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder. Without this the "no file" case would read what the case before
    // it wrote.
    std::filesystem::remove(m_oFolder / "window.ini");
    if (!c.ini.empty()) Write(c.ini);
    std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
    zCUIWindow* child = zDescribedChild(parent.get(), c.parentLayout, c.autoSized);
    // Must come before the section is named, or the expectation would already contain what the
    // description did.
    zSUIDescribed expected = zSUIDescribed::Of(*child);
    c.expect(expected);

    // The file alone reads nothing while the window has no section; naming the section is what
    // applies the description.
    child->SetIniFile(&m_sIni);
    child->SetSectionName("Win"_zl);
    ExpectDescribed(zSUIDescribed::Of(*child), expected);
  }
}

TEST_F(zUIDescriptions, ATitleLongerThanALineIsCutByTheReaderAndNothingElseMoves) {
  const std::string longTitle(2000, 'x');
  Write("[Win]\nTitle=" + longTitle + "\nWidth=77\n");
  std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
  zCUIWindow* child = zDescribedChild(parent.get(), &zUIFixedLayout, false);
  child->SetIniFile(&m_sIni);
  child->SetSectionName("Win"_zl);
  const std::string title = child->m_sTitle.GetText();
  // Needed for the prefix check below, which an empty title would pass as well.
  EXPECT_FALSE(title.empty());
  EXPECT_LT(title.size(), 1024u);
  EXPECT_EQ(longTitle.compare(0, title.size(), title), 0);
  // Width stands on the line after the long title and still arrives: 50 becomes 77, while position
  // and height keep their values.
  EXPECT_EQ(child->m_oRect, zCIntRect(1, 2, 77, 20)) << "the rest of the long line names no key";
}

TEST_F(zUIDescriptions, AWindowWithoutSectionOrFileReadsNothing) {
  Write("[Win]\nTitle=Read\n");
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  window->SetIniFile(&m_sIni);
  EXPECT_TRUE(window->m_sTitle.IsEmpty()) << "no section yet";
  // Takes the file away again so that the section name arrives without one. The two can thus be
  // set in either order, and the second of them to arrive does the reading.
  window->SetIniFile(nullptr);
  window->SetSectionName("Win"_zl);
  EXPECT_TRUE(window->m_sTitle.IsEmpty()) << "no file yet";
  window->SetIniFile(&m_sIni);
  EXPECT_STREQ(window->m_sTitle.GetText(), "Read");
}

TEST_F(zUIDescriptions, ReapplyingWalksTheTreeAndGivesTheWindowItsSizeBack) {
  Write("[Top]\nWidth=120\nHeight=30\nTitle=Top\n[Inner]\nTitle=Inner\n[Deep]\nTitle=Deep\n");
  std::unique_ptr<zCUIWindow> top(zNewUIWindow());
  top->m_pLayout = &zUIFixedLayout;
  top->SetSize(200, 100);
  zCUIWindow* inner = zNewUIWindow();
  zCUIWindow::SetParent(inner, top.get());
  zCUIWindow* deep = zNewUIWindow();
  zCUIWindow::SetParent(deep, inner);
  // Names and files are put into the fields directly, because the setters would read the sections
  // at once and leave nothing for the reapplying to show.
  top->m_sSectionName = "Top"_zl;
  inner->m_sSectionName = "Inner"_zl;
  deep->m_sSectionName = "Deep"_zl;
  top->m_psIniFile = inner->m_psIniFile = deep->m_psIniFile = &m_sIni;

  top->ReapplyIniProperties();
  EXPECT_STREQ(top->m_sTitle.GetText(), "Top");
  EXPECT_STREQ(inner->m_sTitle.GetText(), "Inner");
  EXPECT_STREQ(deep->m_sTitle.GetText(), "Deep");
  // The section asks for 120 x 30, yet the window ends at the 200 x 100 it had before, although
  // its title was taken from the same section.
  EXPECT_EQ(top->GetWidth(), 200);
  EXPECT_EQ(top->GetHeight(), 100);
}

TEST_F(zUIDescriptions, AFileIsFoundOnlyWhereAFileIs) {
  Write("[Win]\n");
  // Starts with a text of its own to show that both outcomes write the target: a file puts its
  // path there, anything else empties it.
  zCString target("old"_zl);
  zUIFileExists(target, m_sIni);
  EXPECT_EQ(target, m_sIni);
  zUIFileExists(target, zCStringView::FromSz(m_oFolder.Path().c_str()));
  EXPECT_TRUE(target.IsEmpty()) << "a folder is no file";
}

}  // namespace
