// The value widgets' identities: what the registry makes of their class ids and the defaults the
// creators rely on.

#include "engine/ui/zUIInputWidgets.h"

#include "common/reflection/zMetaClassLister.h"

#include <gtest/gtest.h>

#include <memory>

// Looks up five widget classes by class id, makes an instance of each through its meta class and
// checks the class it reports and its left and bottom margins. The instance goes back through the
// same meta class. A separate test checks starting values on widgets from the creator functions.
TEST(zUIInputWidgets, EachKindIsMadeByItsClassIdWithItsMargins) {
  const struct {
    zCMetaClass* meta;
    zInt32 margin;
  } cases[] = {
      {zCUICheckBox::GetStaticMetaClass(), 0},
      {zCUIPictureButton::GetStaticMetaClass(), 0},
      {zCUIEdit::GetStaticMetaClass(), 2},
      {zCUISpinner::GetStaticMetaClass(), 2},
      {zCUISlider::GetStaticMetaClass(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meta->GetName().GetText());
    EXPECT_EQ(zCMetaClassLister::Get().FindById(c.meta->GetId()), c.meta);
    auto* window = static_cast<zCUIWindow*>(zNewInstance(*c.meta));
    // Fatal, unlike the other checks, because the lines below dereference the window.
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
