// The widget classes as the registry knows them: each found by its id and by its name, with its
// object size, built through its meta class into a widget that draws within a desktop, and never
// copied.

#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUI2DBoard.h"
#include "engine/ui/zUIColorZone.h"
#include "engine/ui/zUIContainers.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUISceneWindow.h"
#include "engine/ui/zUIWidgets.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Holds a table of widget classes against the registry and then puts each class to use. The first
// test walks the table: it looks the class up, builds an instance through the meta class, hangs it
// under a new desktop and renders that desktop once. A row without a getter is printed and passed
// over, so it cannot fail the run. The second test asks again for a class already built and
// compares the registry's counts before and after. Both tests use the one registry behind
// zCMetaClassLister::Get().
struct zSUIRegisteredClass {
  const char* m_szName;
  // Null for a class still to come.
  zFnMetaClassGetter m_fnGetter;
  zUInt32 m_uSize;
};

// The name is made from the type itself, so the text looked up, the getter and the size in a row
// cannot come from different classes.
#define Z_UI_CLASS(T) {#T, &T::GetStaticMetaClass, zUInt32(sizeof(T))}
#define Z_UI_CLASS_TO_COME(NAME) {NAME, nullptr, 0}

const zSUIRegisteredClass kUIRegisteredClasses[] = {
    Z_UI_CLASS(zCUIPicture),
    Z_UI_CLASS(zCUISceneWindow),
    Z_UI_CLASS(zCColorZoneWindow),
    Z_UI_CLASS_TO_COME("zCColorPickWindow"),
    Z_UI_CLASS(zCUIDesktop),
    Z_UI_CLASS(zCUILabel),
    Z_UI_CLASS(zCUIButton),
    Z_UI_CLASS(zCUISizeableWindow),
    Z_UI_CLASS(zCUISplitterWindow),
    Z_UI_CLASS(zCUIScrollWindow),
    Z_UI_CLASS_TO_COME("zCUIOpenCloseWindow"),
    Z_UI_CLASS(zCUIOpenCloseWindowPanel),
    Z_UI_CLASS(zCUIEdit),
    Z_UI_CLASS(zCUISpinner),
    Z_UI_CLASS(zCUIPictureButton),
    Z_UI_CLASS(zCUISlider),
    Z_UI_CLASS(zCUI2DBoard),
    Z_UI_CLASS(zCUICheckBox),
};

#undef Z_UI_CLASS
#undef Z_UI_CLASS_TO_COME


}  // namespace

TEST(zUIRegistration, EveryWidgetClassIsFoundByIdAndNameAndBuildsAWorkingWidget) {
  zCMetaClassLister& registry = zCMetaClassLister::Get();
  for (const zSUIRegisteredClass& row : kUIRegisteredClasses) {
    SCOPED_TRACE(row.m_szName);
    if (!row.m_fnGetter) {
      std::printf("widget class still to come: %s\n", row.m_szName);
      continue;
    }
    zCMetaClass* meta = row.m_fnGetter();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(registry.FindById(meta->GetId()), meta);
    EXPECT_EQ(registry.FindByNameExact(zCStringView::FromSz(row.m_szName)), meta);
    EXPECT_EQ(meta->GetSize(), row.m_uSize);
    EXPECT_TRUE(meta->IsKindOf(zCUIWindow::GetStaticMetaClass()));

    // A new manager and desktop for each row leave the widget as the desktop's only child, which
    // the GetFirstChild check at the end relies on.
    zCUIManager manager;
    zCUIDesktop* desktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
    desktop->SetSize(400, 300);
    auto* widget = static_cast<zCUIWindow*>(zNewInstance(*meta));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->GetMetaClass(), meta) << "the instance answers its own class";
    EXPECT_EQ(widget->GetClassId(), meta->GetId());
    // Windows are never copied: the registry is refused a copy.
    alignas(16) static unsigned char s_aCopy[4096];
    // Checked before the copy is tried: if a class did allow copying, the copy would have to fit
    // into these 4096 bytes.
    ASSERT_LE(row.m_uSize, sizeof(s_aCopy));
    EXPECT_EQ(meta->CopyConstruct(s_aCopy, widget), nullptr);

    zCUIWindow::SetParent(widget, desktop);
    widget->SetPosition(10, 10);
    widget->SetSize(120, 80);
    // Draws the desktop's tree with a module that takes every operation and draws nothing.
    zCNull2dRenderModule module;
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    // The clip equals the desktop's 400 by 300, so the widget, spanning (10, 10) to (130, 90),
    // lies wholly inside it.
    context.m_oClip = zCIntRect(zCInt2(0, 0), zCInt2(400, 300));
    desktop->Render(&context);
    EXPECT_EQ(desktop->GetFirstChild(), widget);
  }
}

TEST(zUIRegistration, AskingForAClassTwiceBuildsOneMetaClass) {
  zCMetaClassLister& registry = zCMetaClassLister::Get();
  // Asked for before the counts are read, so that whatever a first request adds is already in
  // them.
  zCMetaClass* first = zCUI2DBoard::GetStaticMetaClass();
  const zUInt classes = registry.GetClasses().GetCount();
  const zUInt32 windowChildren = zCUIWindow::GetStaticMetaClass()->GetChildren().m_uCount;
  EXPECT_EQ(zCUI2DBoard::GetStaticMetaClass(), first);
  EXPECT_EQ(registry.GetClasses().GetCount(), classes);
  EXPECT_EQ(zCUIWindow::GetStaticMetaClass()->GetChildren().m_uCount, windowChildren);
  EXPECT_EQ(zCMetaClassLister::Get().FindById(first->GetId()), first);
}
