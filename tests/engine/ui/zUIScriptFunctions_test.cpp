// The "Window" functions as visual scripting sees them: declared on the window's meta class with
// their ids and texts, and called through the reflection call path.

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Calls the window's script functions by id through reflection and checks what they leave on real
// windows. A call goes through zCallWindowScript, which finds the meta method, wraps the arguments
// in value holders and invokes it; what the function returns comes back in another holder. The
// declarations are checked separately, by name, for help texts, ranges and return types. Tests
// that need a parent or the manager's list of script windows build a zSUIScriptScene, the others
// use a single window.
zCMetaClass* zWindowScriptClass() {
  zCMetaClass* meta = zCUIWindow::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  return meta;
}

// Calls a "Window" function by id with holders of the arguments' addresses.
template <class... TArgs>
bool zCallWindowScript(zCUIWindow* window, zUInt32 id, zCValueHolder* result, TArgs... args) {
  const zCMetaMethod* method = zWindowScriptClass()->FindMethodById(id, false);
  // An unknown id or a wrong number of arguments gives false before any parameter is touched. It
  // also keeps the index below within the method's parameters: kSetSize, for one, must be called
  // with exactly two values.
  if (!method || method->GetParameterCount() != sizeof...(TArgs)) return false;
  // Each holder takes its type from the method's parameter but its address from the caller's
  // argument. Nothing here compares the two, so callers must pass the declared type exactly, such
  // as a zInt32 variable for a width.
  zCTArray<zCValueHolder> arguments;
  // The comma fold runs from left to right, so i counts 0, 1, 2 in step with the arguments. The
  // holders point at this function's own parameters, which is why the call has to happen before it
  // returns.
  zUInt i = 0;
  ((arguments.Append(zCValueHolder(method->GetParameter(i++)->GetType(), &args, false))), ...);
  return method->Invoke(window, arguments, result);
}

// Gives null where an item has no help attribute. EXPECT_STREQ takes two nulls as equal but null
// and an empty text as different, so a null in the table demands that there is no help at all.
const char* zHelpOf(const zCMetaItem& item) {
  const zCMetaAttribute* help = item.FindOwnAttribute(zMETA_ATTR_HELP);
  return help ? help->m_sText.GetText() : nullptr;
}

// The calls below find their functions by these ids alone, while the test of the texts goes by
// name. An id that no longer matches its declaration shows up as a failed call.
constexpr zUInt32 kAddPicture = 0x2a13de4, kAddLabel = 0x2a19701, kSetFont = 0x2a1956d, kSetTitle = 0x2a1956f, kSetPosition = 0x2a19571,
                  kSetSize = 0x2a19572, kGetWidth = 0x2a24d53, kGetHeight = 0x2a24d54, kDelete = 0x2a24da6,
                  kSetTextColor = 0x2a195dd;

TEST(zUIScriptFunctions, EachFunctionCarriesItsTextsAndRanges) {
  zCMetaClass* meta = zWindowScriptClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Window");
  EXPECT_TRUE(meta->HasFlags(4));
  struct Param {
    const char* name;
    const char* help;
    const char* min;
    const char* max;
  };
  const Param colour[] = {{"Red", nullptr, "0", "255"}, {"Green", nullptr, "0", "255"}, {"Blue", nullptr, "0", "255"}};
  const struct {
    const char* name;
    const char* help;
    std::vector<Param> params;
    zCMetaType* result;
  } cases[] = {
      {"Sc_AddPicture", "Add a picture",
       {{"TexturePath", "A texture resource path like 'ui/pic.png'", nullptr, nullptr}}, zTMetaTypeOf<zCTypedPtr>()},
      {"Sc_AddLabel", "Add a label", {{"Text", nullptr, nullptr, nullptr}}, zTMetaTypeOf<zCTypedPtr>()},
      {"Sc_SetFont", "Set window font", {{"FontPath", "A font resource path like 'ui/Arial.fnt'", nullptr, nullptr}},
       nullptr},
      {"Sc_SetTitle", "Set window title", {{"Title", "New title", nullptr, nullptr}}, nullptr},
      {"Sc_SetPosition", "Set position",
       {{"X", "Horizontal position", nullptr, nullptr}, {"Y", "Vertical position", nullptr, nullptr}}, nullptr},
      {"Sc_SetSize", "Set size", {{"Width", nullptr, nullptr, nullptr}, {"Height", nullptr, nullptr, nullptr}},
       nullptr},
      {"Sc_GetWidth", "Get width", {}, zTMetaTypeOf<zInt32>()},
      {"Sc_GetHeight", "Get height", {}, zTMetaTypeOf<zInt32>()},
      {"Sc_Delete", "Delete this window", {}, nullptr},
      {"Sc_SetTextColor", "Set text color", {colour[0], colour[1], colour[2]}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaMethod* method = zTestFindOwnMethod(*meta, c.name);
    ASSERT_NE(method, nullptr);
    EXPECT_STREQ(zHelpOf(*method), c.help);
    // A null result in the table stands for a function that returns nothing, which the meta method
    // reports as the class zCNullClass and not as a null type.
    EXPECT_EQ(method->GetReturn().GetType(), c.result ? c.result : zCNullClass::GetStaticMetaClass());
    // Must stop the test on a mismatch, because the loop runs to the method's count and indexes
    // c.params with it.
    ASSERT_EQ(method->GetParameterCount(), c.params.size());
    for (zUInt i = 0; i < method->GetParameterCount(); ++i) {
      const zCMetaParameter& p = *method->GetParameter(i);
      EXPECT_STREQ(p.GetName().GetText(), c.params[i].name);
      EXPECT_STREQ(zHelpOf(p), c.params[i].help);
      EXPECT_STREQ(p.m_pszMin, c.params[i].min);
      EXPECT_STREQ(p.m_pszMax, c.params[i].max);
    }
  }
}

// Only the low eight bits count, with no clamping: 256 is 0x100 and gives 0, 511 is 0x1ff and
// gives 255, and -1 has all bits set and gives 255 too. The byte is then divided by 255, so 128
// becomes about 0.502.
TEST(zUIScriptFunctions, TextColourTakesEachValuesLowByteAndFullAlpha) {
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  const struct {
    zInt32 r, g, b;
    zCColor expected;
  } cases[] = {
      {256, 128, 255, zCColor(0.0f, 128.0f / 255.0f, 1.0f, 1.0f)},
      {-1, 0, 511, zCColor(1.0f, 0.0f, 1.0f, 1.0f)},
  };
  for (const auto& c : cases) {
    // The starting colour differs from each expected channel, even from 128 / 255 by more than the
    // tolerance, and its alpha of 0.25 shows that the call writes alpha as well.
    window->m_cTextColor = zCColor(0.5f, 0.5f, 0.5f, 0.25f);
    ASSERT_TRUE(zCallWindowScript(window.get(), kSetTextColor, nullptr, c.r, c.g, c.b));
    EXPECT_NEAR(window->m_cTextColor.m_fR, c.expected.m_fR, 1e-6f);
    EXPECT_NEAR(window->m_cTextColor.m_fG, c.expected.m_fG, 1e-6f);
    EXPECT_NEAR(window->m_cTextColor.m_fB, c.expected.m_fB, 1e-6f);
    EXPECT_EQ(window->m_cTextColor.m_fA, 1.0f);
  }
}

TEST(zUIScriptFunctions, SizeAndPositionAreReadAndWrittenThroughTheScriptPath) {
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  window->m_pLayout = &zUIFixedLayout;
  zInt32 w = 200, h = 50;
  ASSERT_TRUE(zCallWindowScript(window.get(), kSetSize, nullptr, w, h));
  zCValueHolder width, height;
  ASSERT_TRUE(zCallWindowScript(window.get(), kGetWidth, &width));
  ASSERT_TRUE(zCallWindowScript(window.get(), kGetHeight, &height));
  EXPECT_EQ(*static_cast<const zInt32*>(width.GetInstance()), 200);
  EXPECT_EQ(*static_cast<const zInt32*>(height.GetInstance()), 50);

  // A position is written as it is: the window hears nothing of it.
  int changes = 0;
  struct Counter {
    int* p;
    void On(zSUIRectEvent*) { ++*p; }
  } counter{&changes};
  window->m_oOnRectChanged.Bind(zSTCallback<void(zSUIRectEvent*)>::Bind<&Counter::On>(&counter));
  zInt32 x = -4, y = 9;
  ASSERT_TRUE(zCallWindowScript(window.get(), kSetPosition, nullptr, x, y));
  // The rectangle is x, y, width, height: the size set earlier stays while the position changes,
  // negative x included.
  EXPECT_EQ(window->m_oRect, zCIntRect(-4, 9, 200, 50));
  EXPECT_EQ(changes, 0);

  // Scripts come with levels: numbers beyond any screen are held where the geometry cannot overflow.
  x = std::numeric_limits<zInt32>::min(), y = std::numeric_limits<zInt32>::max();
  // The extremes are swapped between position and size, so each axis gets one of each sign.
  w = y, h = x;
  ASSERT_TRUE(zCallWindowScript(window.get(), kSetPosition, nullptr, x, y));
  ASSERT_TRUE(zCallWindowScript(window.get(), kSetSize, nullptr, w, h));
  // Values are held to plus or minus 1 << 20, which is 1048576. Position plus size then stays
  // within 2097152 either way, far inside 32 bits. A negative height is kept as negative, not
  // raised to zero.
  EXPECT_EQ(window->m_oRect, zCIntRect(-(1 << 20), 1 << 20, 1 << 20, -(1 << 20)));
}

TEST(zUIScriptFunctions, TitleAndFontComeFromTexts) {
  std::unique_ptr<zCUIWindow> window(zNewUIWindow());
  zSz title = "Cargo";
  ASSERT_TRUE(zCallWindowScript(window.get(), kSetTitle, nullptr, title));
  EXPECT_STREQ(window->m_sTitle.GetText(), "Cargo");
  const struct {
    zSz path;
    const char* archive;
    const char* stream;
  } fonts[] = {
      {"@ui\\Arial.fnt", "ui", "Arial.fnt"},
      // Not a resource path: the font stays.
      {"Arial.fnt", "ui", "Arial.fnt"},
      // A host path that no archive lists names no font; it is never opened.
      {"/etc/passwd", "ui", "Arial.fnt"},
  };
  // All rows share one window and their order matters: the first sets the font, and the later ones
  // show that it is still there.
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.path);
    zSz path = f.path;
    // The call succeeds for a refused path as well, so only m_rFont tells whether the font was
    // taken.
    ASSERT_TRUE(zCallWindowScript(window.get(), kSetFont, nullptr, path));
    EXPECT_STREQ(window->m_rFont.m_sArchive.GetText(), f.archive);
    EXPECT_STREQ(window->m_rFont.m_sStream.GetText(), f.stream);
  }
}

// A manager with one desktop and a plain window on it.
struct zSUIScriptScene {
  // The order of the members matters: the desktop's initializer calls the manager, so the manager
  // must be declared first. The constructor's body links the panel once both windows exist.
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCUIWindow* m_pPanel = zNewUIWindow();
  zSUIScriptScene() { zCUIWindow::SetParent(m_pPanel, m_pDesktop); }
};

TEST(zUIScriptFunctions, OnlyLabelsAddedRightOnADesktopAreListedAsScriptWindows) {
  zSUIScriptScene scene;
  zSz text = "Score";
  zCValueHolder result;
  ASSERT_TRUE(zCallWindowScript(scene.m_pPanel, kAddLabel, &result, text));
  // Copied out of the holder, which the second call below uses again for its own result.
  const zCTypedPtr onPanel = *static_cast<const zCTypedPtr*>(result.GetInstance());
  EXPECT_EQ(onPanel.m_pMetaClass, zCUILabel::GetStaticMetaClass());
  auto* label = static_cast<zCUILabel*>(onPanel.m_pInstance);
  EXPECT_EQ(label->m_pParent, scene.m_pPanel);
  EXPECT_STREQ(label->m_sTitle.GetText(), "Score");
  EXPECT_EQ(label->m_bDrawFrame, 0);
  // The panel sits on a desktop but is not one itself. What counts is the direct parent, not some
  // desktop further up.
  EXPECT_TRUE(scene.m_oManager.m_apScriptWindows.IsEmpty());

  ASSERT_TRUE(zCallWindowScript(scene.m_pDesktop, kAddLabel, &result, text));
  const zCTypedPtr onDesktop = *static_cast<const zCTypedPtr*>(result.GetInstance());
  ASSERT_EQ(scene.m_oManager.m_apScriptWindows.GetCount(), 1u);
  EXPECT_EQ(scene.m_oManager.m_apScriptWindows[0], onDesktop.m_pInstance);
}

// A path that names nothing still gives a picture, without a texture.
TEST(zUIScriptFunctions, APictureIsAddedUnderTheTargetAndListedOnlyRightOnADesktop) {
  // One scene serves all cases, so the listed count adds up: 0 after the panel, then 1 and 2 after
  // the two pictures on the desktop.
  zSUIScriptScene scene;
  const struct {
    zCUIWindow* m_pTarget;
    zSz m_pszPath;
    zUInt m_uListed;
  } cases[] = {{scene.m_pPanel, "ui/nothing-here.png", 0}, {scene.m_pDesktop, "", 1}, {scene.m_pDesktop, nullptr, 2}};
  for (const auto& c : cases) {
    zCValueHolder result;
    ASSERT_TRUE(zCallWindowScript(c.m_pTarget, kAddPicture, &result, c.m_pszPath));
    const zCTypedPtr added = *static_cast<const zCTypedPtr*>(result.GetInstance());
    EXPECT_EQ(added.m_pMetaClass, zCUIPicture::GetStaticMetaClass());
    auto* picture = static_cast<zCUIPicture*>(added.m_pInstance);
    EXPECT_EQ(picture->m_pParent, c.m_pTarget);
    EXPECT_TRUE(picture->m_hTexture.IsEmpty());
    EXPECT_EQ(scene.m_oManager.m_apScriptWindows.GetCount(), c.m_uListed);
  }
}

TEST(zUIScriptFunctions, DeleteQueuesTheWindowForTheNextFrame) {
  zSUIScriptScene scene;
  ASSERT_TRUE(zCallWindowScript(scene.m_pPanel, kDelete, nullptr));
  EXPECT_TRUE(scene.m_oManager.IsQueuedForDelete(scene.m_pPanel));
  EXPECT_EQ(scene.m_pDesktop->GetFirstChild(), scene.m_pPanel) << "still there this frame";
  const zSTimePair time{0.016f, 0.016f};
  scene.m_oManager.FrameStep(&time);
  // Asked of the desktop, since the panel's pointer must not be used once the queued deletion has
  // been carried out.
  EXPECT_FALSE(scene.m_pDesktop->HasChildren());
}

}  // namespace

namespace {

// Tries a host path, a relative climb and a climb behind an archive name. Each still yields a
// picture listed on the desktop, so a refused path shows only in the texture.
TEST(zUIScriptFunctions, APictureFromAScriptPathReachesNoFileOutsideTheArchives) {
  {
    zSUIScriptScene scene;
    const zIResource* defaultTexture = zGetTextureManager().GetDefaultResource();
    zUInt count = 0;
    for (zSz path : {"/etc/passwd", "..\\..\\x", "@ui\\..\\..\\x"}) {
      SCOPED_TRACE(path);
      zCValueHolder result;
      ASSERT_TRUE(zCallWindowScript(scene.m_pDesktop, kAddPicture, &result, path));
      const zCTypedPtr made = *static_cast<const zCTypedPtr*>(result.GetInstance());
      ASSERT_EQ(made.m_pMetaClass, zCUIPicture::GetStaticMetaClass());
      const zIResource* texture = static_cast<zCUIPicture*>(made.m_pInstance)->m_hTexture.Peek();
      // Both outcomes are accepted, no texture or the manager's default one, compared by address.
      // Any other resource would mean that the path had been taken up.
      EXPECT_TRUE(texture == nullptr || texture == defaultTexture);
      // The count grows by one for each path, and count - 1 then indexes the entry just added; the
      // assertion guards that index.
      ASSERT_EQ(scene.m_oManager.m_apScriptWindows.GetCount(), ++count) << "added right on the desktop";
      EXPECT_EQ(scene.m_oManager.m_apScriptWindows[count - 1], made.m_pInstance);
    }
  }
  // Comes after the block so that the scene has ended first; any earlier, the textures would go
  // while its pictures could still refer to them.
  zGetTextureManager().DestroyAll();
}

}  // namespace
