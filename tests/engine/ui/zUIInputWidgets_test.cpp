// The value widgets' identities: what the registry makes of their class ids and the defaults the
// creators rely on.

#include "engine/ui/zUIInputWidgets.h"

#include "common/reflection/zMetaClassLister.h"

#include <gtest/gtest.h>

#include <memory>

TEST(zUIInputWidgets, EachKindIsMadeByItsClassIdUnderItsRegisteredParent) {
  const struct {
    zCMetaClass* meta;
    zUInt32 id;
    zCMetaClass* parent;
    zInt32 margin;
  } cases[] = {
      {zCUICheckBox::GetStaticMetaClass(), 0x1684, zCUILayoutWindow::GetStaticMetaClass(), 0},
      {zCUIPictureButton::GetStaticMetaClass(), 0x167b, zCUIWindow::GetStaticMetaClass(), 0},
      {zCUIEdit::GetStaticMetaClass(), 0x1689, zCUIWindow::GetStaticMetaClass(), 2},
      {zCUISpinner::GetStaticMetaClass(), 0x168a, zCUIEdit::GetStaticMetaClass(), 2},
      // Built on the layout window, registered under the plain window.
      {zCUISlider::GetStaticMetaClass(), 0x1683, zCUIWindow::GetStaticMetaClass(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meta->GetName().GetText());
    EXPECT_EQ(zCMetaClassLister::Get().FindById(c.id), c.meta);
    EXPECT_EQ(c.meta->GetParent(), c.parent);
    auto* window = static_cast<zCUIWindow*>(zNewInstance(*c.meta));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetMetaClass(), c.meta);
    EXPECT_EQ(window->m_iMarginLeft, c.margin);
    EXPECT_EQ(window->m_iMarginBottom, c.margin);
    zDeleteInstance(*c.meta, window);
  }
}

TEST(zUIInputWidgets, ACheckBoxStartsUntickedAndASliderRunsUpTo100) {
  std::unique_ptr<zCUICheckBox> box(zNewUICheckBox());
  EXPECT_EQ(box->GetValue(), 0);
  std::unique_ptr<zCUISlider> slider(zNewUISlider());
  EXPECT_EQ(slider->m_fValue, 0.0f);
  EXPECT_EQ(slider->m_fMaximum, 100.0f);
}
