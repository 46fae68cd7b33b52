// Creating a widget as a child in one call, and the icon of the menus' and trees' item records.

#include "engine/ui/zUIChildCreators.h"

#include "common/files/zArchive.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIItem.h"
#include "engine/ui/zUILayout.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Each row pairs a creator with the exact meta class, title and optional extra check expected of
// its result. The loop gives every row a fresh parent that already holds one child, so that
// "attached last" is different from "attached at all".
TEST(zUIChildCreators, EachKindIsAttachedLastWithItsTitleAndDefaults) {
  const struct {
    const char* what;
    std::function<zCUIWindow*(zCUIWindow*)> create;
    zCMetaClass* meta;
    const char* title;
    std::function<void(zCUIWindow*)> check;
  } cases[] = {
      {"window", [](zCUIWindow* p) { return zCreateUIWindow(p); }, zCUIWindow::GetStaticMetaClass(), "", nullptr},
      {"framed label", [](zCUIWindow* p) { return zCreateUILabel(p, "Hull"_zl, true); }, zCUILabel::GetStaticMetaClass(),
       "Hull", [](zCUIWindow* w) { EXPECT_EQ(static_cast<zCUILabel*>(w)->m_bDrawFrame, 1); }},
      {"label without text", [](zCUIWindow* p) { return zCreateUILabel(p, zEmptyViewA, false); },
       zCUILabel::GetStaticMetaClass(), "", [](zCUIWindow* w) { EXPECT_EQ(static_cast<zCUILabel*>(w)->m_bDrawFrame, 0); }},
      {"button", [](zCUIWindow* p) { return zCreateUIButton(p, "Go"_zl); }, zCUIButton::GetStaticMetaClass(), "Go", nullptr},
      {"edit", [](zCUIWindow* p) { return zCreateUIEdit(p, "name"_zl); }, zCUIEdit::GetStaticMetaClass(), "name", nullptr},
      {"open-close window", [](zCUIWindow* p) { return zCreateUIOpenCloseWindow("Engines"_zl, p); },
       zCUIOpenCloseWindow::GetStaticMetaClass(), "Engines", nullptr},
      // The check box shows its title in its caption.
      {"check box", [](zCUIWindow* p) { return zCreateUICheckBox(p, "Sound"_zl); }, zCUICheckBox::GetStaticMetaClass(),
       "", [](zCUIWindow* w) {
         auto* box = static_cast<zCUICheckBox*>(w);
         EXPECT_EQ(box->GetValue(), 0);
         // ASSERT returns from this lambda only. That is enough to keep the next line from reading
         // through a null caption, and the loop still goes on to the next row.
         ASSERT_NE(box->m_pCaption, nullptr);
         EXPECT_STREQ(box->m_pCaption->m_sTitle.GetText(), "Sound");
       }},
      {"spinner", [](zCUIWindow* p) { return zCreateUISpinner(p); }, zCUISpinner::GetStaticMetaClass(), "", nullptr},
      {"slider", [](zCUIWindow* p) { return zCreateUISlider(p, 2.0f, 8.0f); }, zCUISlider::GetStaticMetaClass(), "",
       [](zCUIWindow* w) {
         auto* s = static_cast<zCUISlider*>(w);
         // Of the two arguments, 2 comes back as the starting value and 8 as the maximum, so a
         // slider made with a lower bound above zero must not start at 0.
         EXPECT_EQ(s->m_fValue, 2.0f);
         EXPECT_EQ(s->m_fMaximum, 8.0f);
         EXPECT_EQ(s->m_oRect.m_i2Size, s->GetMinimumSize());
       }},
      {"layout window", [](zCUIWindow* p) { return zCreateUILayoutWindow(p, &zUIWrapRowsLayout); },
       zCUILayoutWindow::GetStaticMetaClass(), "", [](zCUIWindow* w) { EXPECT_EQ(w->m_pLayout, &zUIWrapRowsLayout); }},
      {"row", [](zCUIWindow* p) { return zCreateUIRow(p); }, zCUILayoutWindow::GetStaticMetaClass(), "",
       [](zCUIWindow* w) { EXPECT_EQ(w->m_pLayout, &zUIHorizontalLayout); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the parent is owned here. The children are plain pointers that go with it, so they must
    // not be deleted separately or used after the parent is gone.
    std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
    zCUIWindow* first = zCreateUIWindow(parent.get());
    zCUIWindow* made = c.create(parent.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetMetaClass(), c.meta);
    EXPECT_EQ(made->m_pParent, parent.get());
    EXPECT_EQ(parent->m_oChildren.m_pLast, made);
    // The last-child pointer alone could be right while the sibling chain is broken, so the link
    // from the earlier child is checked as well.
    EXPECT_EQ(first->m_pNextSibling, made);
    EXPECT_STREQ(made->m_sTitle.GetText(), c.title);
    // Rows with nothing more to check pass nullptr, and calling an empty std::function would
    // throw.
    if (c.check) c.check(made);
  }
}

// The two kinds keep their texture in differently named members, so each row brings its own
// accessor for the handle besides its creator. Both kinds run once with a ready texture and once
// with one still loading.
TEST(zUIChildCreators, PicturesTakeTheSizeOfATextureThatIsReadyAndOnlyThen) {
  const struct {
    const char* what;
    zCUIWindow* (*create)(const zCResourceHandle&, zCUIWindow*);
    const zCResourceHandle& (*held)(zCUIWindow*);
  } kinds[] = {
      {"picture", [](const zCResourceHandle& t, zCUIWindow* p) -> zCUIWindow* { return zCreateUIPicture(t, p); },
       [](zCUIWindow* w) -> const zCResourceHandle& { return static_cast<zCUIPicture*>(w)->m_hTexture; }},
      {"picture button",
       [](const zCResourceHandle& t, zCUIWindow* p) -> zCUIWindow* { return zCreateUIPictureButton(t, p); },
       [](zCUIWindow* w) -> const zCResourceHandle& { return static_cast<zCUIPictureButton*>(w)->m_hPicture; }},
  };
  for (const auto& k : kinds) {
    for (const bool bReady : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (bReady ? ", ready" : ", still loading"));
      // The texture lives on the stack and is counted by both the handle and the widget. It is
      // declared before them so that it is destroyed after them.
      zCTexture texture;
      texture.SetDimensions(zCUInt2(24, 16));
      // The dimensions are 24 by 16 in both passes, so only these two members can account for the
      // different sizes expected below.
      texture.m_uLoaded = texture.m_uWatching = bReady ? 1 : 0;
      zCResourceHandle handle;
      handle = &texture;
      std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
      // Set before the child is made, so that no other layout of the parent has a say in the size
      // measured below.
      parent->m_pLayout = &zUIFixedLayout;
      zCUIWindow* made = k.create(handle, parent.get());
      EXPECT_EQ(k.held(made).Peek(), &texture);
      EXPECT_EQ(made->m_pParent, parent.get());
      // A texture that is not ready leaves the widget at 5 by 5 with no minimum, even though its
      // dimensions could already be read.
      EXPECT_EQ(made->m_oRect.m_i2Size, bReady ? zCInt2(24, 16) : zCInt2(5, 5));
      EXPECT_EQ(made->m_iMinWidth, bReady ? 24 : 0);
      EXPECT_EQ(made->m_iMinHeight, bReady ? 16 : 0);
      // Destroying the parent destroys the widget and its count, and Release then drops the test's
      // own. Only after both must the count be zero, which shows that the creator took no count it
      // does not return.
      parent.reset();
      handle.Release();
      ASSERT_EQ(texture.GetUseCount(), 0u) << "the widget let its count go";
    }
  }
}

TEST(zUIChildCreators, APathThatNamesNothingGivesAnEmptyPicture) {
  std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
  EXPECT_TRUE(zCreateUIPictureFromPath(zCResourceRef(), parent.get())->m_hTexture.IsEmpty());
  EXPECT_TRUE(zCreateUIPictureButtonFromPath(zCResourceRef(), parent.get())->m_hPicture.IsEmpty());
  EXPECT_TRUE(zCreateUIPictureFromText(parent.get(), "no separator"_zl)->m_hTexture.IsEmpty());
  // A failed lookup still yields an attached widget, so callers get a usable pointer and not null:
  // three calls, three children.
  EXPECT_EQ(parent->m_oChildren.m_uCount, 3u);
}

// An archive "ui" in a data root of its own, holding one picture.
class zUIItemIcons : public ::testing::Test {
 protected:
  // The order matters: old textures go first, then the files are written and the data root is
  // pointed at them, and the scan comes last because it has to find them there.
  void SetUp() override {
    zGetTextureManager().DestroyAll();
    std::filesystem::create_directories(m_oRoot / "ui");
    zTestFolder::Write(m_oRoot / "ui/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The content is no valid PNG. The tests compare only which texture object is held and how
    // often it is counted, never its pixels.
    zTestFolder::Write(m_oRoot / "ui/icon.png", "not decoded");
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the resources are reset while
    // the temporary folder still exists.
    zTestResetResources();
  }
  zTestFolder m_oRoot;
};

TEST_F(zUIItemIcons, TheItemHoldsOneCountOnItsIconAndGivesItBackWhenCleared) {
  zSUIItem item;
  EXPECT_EQ(item.m_cBackground, zCColor(1, 1, 1, 0));
  EXPECT_EQ(item.m_cTextColor, zCColor(0, 0, 0, 0));
  EXPECT_TRUE(item.m_hIcon.IsEmpty());

  item.SetIconFromPath("@ui\\icon.png"_zl);
  const zIResource* icon = item.m_hIcon.Peek();
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(icon, zGetTextureManager().GetDefaultResource()) << "the archive's own picture";
  // The baseline is read and not assumed to be 1, so counts held elsewhere do not matter and only
  // the item's own difference is checked.
  const zUInt counted = icon->GetUseCount();
  item.SetIconFromPath("@ui\\icon.png"_zl);
  EXPECT_EQ(item.m_hIcon.Peek(), icon);
  EXPECT_EQ(icon->GetUseCount(), counted) << "the same path twice counts once";

  item.SetIconFromPath(zEmptyViewA);
  EXPECT_TRUE(item.m_hIcon.IsEmpty());
  EXPECT_EQ(icon->GetUseCount(), counted - 1);
}

TEST_F(zUIItemIcons, TextsFromOutsideReachNoFileOutsideTheArchives) {
  // Beside the data root: what a path climbing out of an archive would reach.
  zTestFolder::Write(m_oRoot / "x", "outside");
  // The texts cover an absolute path, a climb from the start, a climb after an archive name and a
  // climb after the "@" prefix. Either no texture or the shared default is accepted, since both
  // mean that no such file was used.
  for (const char* text : {"/etc/passwd", "..\\..\\x", "ui\\..\\..\\x", "@..\\x"}) {
    SCOPED_TRACE(text);
    const zCResourceHandle handle = zUITextureFromText(zCStringView::FromSz(text));
    const zIResource* texture = handle.Peek();
    EXPECT_TRUE(texture == nullptr || texture == zGetTextureManager().GetDefaultResource());
  }
}

}  // namespace
