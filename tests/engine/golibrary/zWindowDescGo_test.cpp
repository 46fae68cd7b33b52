// The window description object and its hosting window: the class blocks as the registry holds
// them, the saved versions and damaged files, and the tear-downs that leave no built window behind,
// whether the object takes its windows down or the window hosting it is destroyed with its level.

#include "engine/golibrary/zWindowDescGo.h"

#include "engine/components/zTestClassBlock.h"
#include "engine/components/zComponentLoadCheck.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/ui/zUIManager.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void PrepareWindowDescClasses() {
  zPrepareGameClasses<zIImmaterialGo, zC2dElementDesc, zC2dWindowDescGo, zCUILayoutWindow, zC2dWindowDescWindow>();
}

// A description that tells whether its resources were given back and whether it still held a
// window when it went: the tear-downs must leave no slot pointing at a destroyed window.
class zCTrackedDesc : public zC2dElementDesc {
 public:
  ~zCTrackedDesc() override {
    ++s_iDestroyed;
    s_iDiedWithWindow += HasWindow();
  }
  void Release() override {
    ++s_iReleased;
    zC2dElementDesc::Release();
  }
  static void Reset() { s_iDestroyed = s_iDiedWithWindow = s_iReleased = 0; }
  static inline int s_iDestroyed = 0, s_iDiedWithWindow = 0, s_iReleased = 0;
};
static_assert(sizeof(zCTrackedDesc) == sizeof(zC2dElementDesc), "made in the description's storage");

// Two tracked children under the root, the second with one of its own: three levels of windows.
void AddTrackedTree(zC2dElementDesc& root) {
  zCTrackedDesc::Reset();
  const auto add = [](zC2dElementDesc& parent) {
    auto* desc = new (zC2dElementDesc::GetStaticMetaClass()->Alloc()) zCTrackedDesc();
    desc->m_fSizeX = desc->m_fSizeY = 0.5f;
    parent.AddChild(desc);
    return desc;
  };
  add(root);
  add(*add(root));
}

void ExpectNoWindowIn(const zC2dElementDesc& desc) {
  EXPECT_FALSE(desc.HasWindow());
  for (const zC2dElementDesc* child : desc.m_apChildren) ExpectNoWindowIn(*child);
}

struct zSUIScreen {
  zSUIScreen() { m_pDesktop->SetSize(800, 600); }
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
};

const char kWindowDescHeader[] = "zC2dWindowDescGo[126437803](1.2)";

}  // namespace

TEST(zWindowDescGo, TheRegistryCreatesTheObjectAndItsWindowByIdWithTheirClassBlocks) {
  PrepareWindowDescClasses();
  zCMetaClass* meta = zExpectClassBlock(0x78949ab, zC2dWindowDescGo::GetStaticMetaClass(), "zIImmaterialGo", 1, 2,
                                        "Window desc", "@ui\\texture-16.png");
  ASSERT_NE(meta, nullptr);
  const struct {
    zUInt32 id;
    const char* name;
    const char* label;
    const zSPhysicalUnit* unit;
  } fields[] = {{0x7899f7d, "m_u2TestRatio", "Test resolution", &zUnitPixel},
                {0x789521c, "m_oRootElement", nullptr, nullptr},
                {0x7898857, "m_fShowHideTime", "Show/hide duration", &zUnitSecond}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    const zCMetaField* field = meta->FindFieldById(f.id, false);
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetName().GetText(), f.name);
    if (f.label) {
      EXPECT_STREQ(field->GetLabel().GetText(), f.label);
    }
    if (f.unit) {
      EXPECT_EQ(field->GetUnits().storage, f.unit);
    }
  }

  void* made = zNewInstance(*meta);
  ASSERT_NE(made, nullptr);
  auto* object = static_cast<zC2dWindowDescGo*>(made);
  EXPECT_EQ(object->GetClassId(), 0x78949abu);
  EXPECT_EQ(object->m_u2TestRatio, zCUInt2(1920, 1080));
  EXPECT_EQ(object->m_fShowHideTime, 1.0f);
  EXPECT_EQ(object->GetRootElement(), &object->m_oRootElement);
  EXPECT_EQ(object->m_oRootElement.m_pWindow, nullptr) << "nothing builds windows before the object is shown";
  zDeleteInstance(*meta, made);

  // The hosting window has no texts of its own: it answers the static constructor all UI windows
  // share.
  zCMetaClass* window = zCMetaClassLister::Get().FindById(0x78d6dd8);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, zC2dWindowDescWindow::GetStaticMetaClass());
  EXPECT_STREQ(window->GetParent()->GetName().GetText(), "zCUILayoutWindow");
  EXPECT_EQ(zTStaticConstructorOf<zC2dWindowDescWindow>(), zTStaticConstructorOf<zCUIWindow>());
  void* hosting = zNewInstance(*window);
  ASSERT_NE(hosting, nullptr);
  EXPECT_EQ(static_cast<zC2dWindowDescWindow*>(hosting)->m_pHostedObject, nullptr);
  EXPECT_TRUE(static_cast<zC2dWindowDescWindow*>(hosting)->m_oLevel.m_vpGos.IsEmpty());
  zDeleteInstance(*window, hosting);
}

TEST(zWindowDescGo, TheFileKeepsTheTreeAndFadeButNotTheTestResolutionAndOlderFilesFadeOverOneSecond) {
  PrepareWindowDescClasses();
  zC2dWindowDescGo object;
  object.m_u2TestRatio = zCUInt2(640, 480);
  object.m_fShowHideTime = 0.25f;
  object.m_oRootElement.m_sIdentifier = "PANEL"_zl;
  auto* child = new (zC2dElementDesc::GetStaticMetaClass()->Alloc()) zC2dElementDesc();
  child->m_sIdentifier = "TITLE"_zl;
  object.m_oRootElement.AddChild(child);
  const std::string text = zTestSaveText(object);
  ASSERT_NE(text.find(kWindowDescHeader), std::string::npos) << text;
  EXPECT_EQ(text.find("m_u2TestRatio"), std::string::npos) << text;

  // The children are linked objects: the forms that carry the object table keep them.
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zC2dWindowDescGo copy;
    ASSERT_TRUE(format.pfnLoad(copy, format.pfnSave(object)));
    EXPECT_EQ(copy.m_u2TestRatio, zCUInt2(1920, 1080));
    EXPECT_EQ(copy.m_fShowHideTime, 0.25f);
    ASSERT_EQ(copy.m_oRootElement.m_apChildren.GetCount(), 1u);
    EXPECT_STREQ(copy.m_oRootElement.m_apChildren[0]->m_sIdentifier.GetText(), "TITLE");
    EXPECT_EQ(copy.m_oRootElement.m_apChildren[0]->GetParent(), &copy.m_oRootElement);
    EXPECT_EQ(format.pfnSave(copy), format.pfnSave(object));
  }

  // Versions 1.0 and 1.1 end after the description.
  const size_t timeLine = text.rfind('\n', text.find("m_fShowHideTime"));
  ASSERT_NE(timeLine, std::string::npos);
  for (const char* minor : {"0", "1"}) {
    SCOPED_TRACE(minor);
    const std::string old = zTestReplace(text.substr(0, timeLine + 1) + "}\n", kWindowDescHeader,
                                         std::string("zC2dWindowDescGo[126437803](1.") + minor + ")");
    zC2dWindowDescGo older;
    ASSERT_TRUE(zTestLoadText(older, old)) << old;
    EXPECT_EQ(older.m_fShowHideTime, 1.0f);
    EXPECT_STREQ(older.m_oRootElement.m_sIdentifier.GetText(), "PANEL");
  }

  // Cut short or damaged, a file changes nothing of the object it is read into.
  const std::vector<std::string> damaged = {zTestReplace(text, "float|m_fShowHideTime=0.250000", "float|m_fShowHideTime=slow"),
                                            zTestReplace(text, kWindowDescHeader, "zC2dWindowDescGo[126437803](1.3)")};
  zExpectDamagedLoadsChangeNothing<zC2dWindowDescGo>(
      object, damaged,
      [](zC2dWindowDescGo& target) {
        target.m_fShowHideTime = 7.0f;
        target.m_oRootElement.m_sIdentifier = "KEPT"_zl;
      },
      [](const zC2dWindowDescGo& target) {
        EXPECT_EQ(target.m_fShowHideTime, 7.0f);
        EXPECT_STREQ(target.m_oRootElement.m_sIdentifier.GetText(), "KEPT");
        EXPECT_TRUE(target.m_oRootElement.m_apChildren.IsEmpty());
      });
}

TEST(zWindowDescGo, TearingDownDestroysEveryBuiltWindowOfTheTreeAndWithoutOneDoesNothing) {
  PrepareWindowDescClasses();
  zSUIScreen screen;
  zC2dWindowDescGo object;
  AddTrackedTree(object.m_oRootElement);

  object.DestroyWindows();
  EXPECT_EQ(zCTrackedDesc::s_iReleased, 0) << "nothing built, nothing given back";
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());

  object.m_oRootElement.BuildWindows(screen.m_pDesktop);
  ASSERT_NE(object.m_oRootElement.m_pWindow, nullptr);
  ASSERT_TRUE(object.m_oRootElement.m_apChildren[1]->m_apChildren[0]->HasWindow());
  object.DestroyWindows();
  EXPECT_EQ(zCTrackedDesc::s_iReleased, 3);
  ExpectNoWindowIn(object.m_oRootElement);
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());

  // An object that goes while shown takes its windows with it.
  {
    zC2dWindowDescGo shown;
    AddTrackedTree(shown.m_oRootElement);
    shown.m_oRootElement.BuildWindows(screen.m_pDesktop);
    ASSERT_TRUE(screen.m_pDesktop->HasChildren());
  }
  EXPECT_EQ(zCTrackedDesc::s_iDiedWithWindow, 0);
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());
}

TEST(zWindowDescGo, DestroyingTheHostingWindowDestroysTheBuiltWindowsThenTheLevelWithItsObject) {
  PrepareWindowDescClasses();
  zSUIScreen screen;
  auto* hosting = new (zC2dWindowDescWindow::GetStaticMetaClass()->Alloc()) zC2dWindowDescWindow();
  hosting->SetParent(screen.m_pDesktop);
  auto* object = static_cast<zC2dWindowDescGo*>(zNewInstance(*zC2dWindowDescGo::GetStaticMetaClass()));
  ASSERT_NE(object, nullptr);
  hosting->m_oLevel.m_vpGos.Append(object);
  hosting->m_pHostedObject = object;
  AddTrackedTree(object->m_oRootElement);
  object->m_oRootElement.BuildWindows(hosting);
  ASSERT_TRUE(hosting->HasChildren());

  zDeleteInstance(*hosting->GetMetaClass(), hosting);
  EXPECT_EQ(zCTrackedDesc::s_iReleased, 3);
  EXPECT_EQ(zCTrackedDesc::s_iDestroyed, 3) << "the level destroyed its object and the object its tree";
  EXPECT_EQ(zCTrackedDesc::s_iDiedWithWindow, 0);
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());

  // Hosting nothing, or an object with no window built, the window goes as a layout window does.
  for (const bool host : {false, true}) {
    auto* empty = new (zC2dWindowDescWindow::GetStaticMetaClass()->Alloc()) zC2dWindowDescWindow();
    if (host) {
      empty->m_pHostedObject = static_cast<zC2dWindowDescGo*>(zNewInstance(*zC2dWindowDescGo::GetStaticMetaClass()));
      empty->m_oLevel.m_vpGos.Append(empty->m_pHostedObject);
    }
    zDeleteInstance(*empty->GetMetaClass(), empty);
  }
}
