/*
 * Checks the functions that the game offers to scripts, both by calling them and through their
 * reflected declarations. The first group sets keys, pad axes, cursor, camera and window by hand
 * and compares the answers. The second looks the same functions up on the game's meta class and
 * checks parameter types, result types and texts, and one test joins the two by invoking a key
 * query through its declaration. Input module and pad state are shared by the process, so the
 * fixture resets them around each test; declarations are looked up only after the static
 * constructors have been invoked.
 */
#include "engine/app/zGame.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zTriBool.h"
#include "common/reflection/zValueHolder.h"
#include "engine/input/zInputModule.h"
#include "engine/input/zPadState.h"
#include "platform/window/zwinMessageBox.h"
#include "common/core/zLogCapture.h"
#include "zRecordingStates.h"
#include "zTestHook.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A main window whose client size and UI root window the test chooses.
class zCScriptWindow : public zIEngineWindow {
 public:
  bool HasFocus() const override { return true; }
  void* GetUiRootWindow() const override { return m_pRoot; }
  // The class travels apart from the untyped pointer, as nothing in a void pointer tells what it
  // points at.
  zCMetaClass* GetUiRootWindowClass() const override { return m_pRootClass; }

  void* m_pRoot = nullptr;
  zCMetaClass* m_pRootClass = nullptr;
};

// Puts the input module's records and the pad state back to rest around every test.
class zGameScript : public ::testing::Test {
 protected:
  void SetUp() override { Rest(); }
  void TearDown() override {
    Rest();
    // The window is a member declared after the engine and is destroyed before it, so the engine
    // must not keep the pointer.
    m_engine.m_pMainWindow = nullptr;
  }
  static void Rest() {
    zCInputModule& input = *zGetInputModule();
    // Clears the held state as well as the two one-frame flags, since each of the key queries
    // reads a different one of them.
    for (zSInputKey& key : input.m_aKeys) key.m_bDown = key.m_bWentDown = key.m_bWentUp = 0;
    input.m_fCursorX = input.m_fCursorY = input.m_fMoveX = input.m_fMoveY = 0.0f;
    zGetPadState().Reset();
  }
  static void Hold(std::initializer_list<zInt32> keys) {
    // Sets only the held flag: a key held this way is down but was neither stroke nor released.
    for (zInt32 key : keys) zGetInputModule()->GetKey(key).m_bDown = 1;
  }
  void Aim(const zCVec3& eye, const zCVec3& target, const zCVec3& up) {
    m_game.m_oCamera.m_v3Position = eye;
    m_game.m_oCamera.m_v3Up = up;
    m_game.m_oCamera.LookAt(target, true);
  }
  // Tests that never call this run without a main window, which is a case of its own for the mouse
  // ray and the desktop.
  void OpenWindow(zInt32 iWidth, zInt32 iHeight) {
    m_window.m_iClientWidth = iWidth;
    m_window.m_iClientHeight = iHeight;
    m_engine.m_pMainWindow = &m_window;
  }

  zCBareEngine m_engine;
  zCScriptWindow m_window;
  zCRecordingGame m_game;
};

void ExpectNear(const zCVec3& v, const zCVec3& expected, zFloat tolerance) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

const zCVec3 kY(0.0f, 1.0f, 0.0f);

TEST_F(zGameScript, ArrowKeysTogetherAreNormalisedAndTheStickIsAddedAfterwardsAboveItsThreshold) {
  // One over the square root of two: the size of each component when two perpendicular keys are
  // normalised to length 1.
  const zFloat h = 0.70710677f;
  const struct {
    const char* what;
    std::initializer_list<zInt32> keys;
    // The axes are up, down, left and right, each with its own positive value. In the result +Z is
    // up and +X is left, so down 0.25 with right 0.75 gives (-0.75, 0, -0.25).
    zFloat axes[4];
    zCVec3 expected;
  } cases[] = {
      {"up and left", {zKEY_UP, zKEY_LEFT}, {}, zCVec3(h, 0.0f, h)},
      {"up alone", {zKEY_UP}, {}, zCVec3(0.0f, 0.0f, 1.0f)},
      {"right alone", {zKEY_RIGHT}, {}, zCVec3(-1.0f, 0.0f, 0.0f)},
      {"up and down cancel", {zKEY_UP, zKEY_DOWN}, {}, zCVec3(0.0f, 0.0f, 0.0f)},
      {"up, down and left", {zKEY_UP, zKEY_DOWN, zKEY_LEFT}, {}, zCVec3(1.0f, 0.0f, 0.0f)},
      {"stick below its threshold", {}, {0.09f, 0.0f, 0.0f, 0.0f}, zCVec3(0.0f, 0.0f, 0.0f)},
      {"stick at its threshold", {}, {0.1f, 0.0f, 0.0f, 0.0f}, zCVec3(0.0f, 0.0f, 0.1f)},
      {"stick half up", {}, {0.5f, 0.0f, 0.0f, 0.0f}, zCVec3(0.0f, 0.0f, 0.5f)},
      {"stick down and right", {}, {0.0f, 0.25f, 0.0f, 0.75f}, zCVec3(-0.75f, 0.0f, -0.25f)},
      {"up with the stick fully up", {zKEY_UP}, {1.0f, 0.0f, 0.0f, 0.0f}, zCVec3(0.0f, 0.0f, 2.0f)},
      {"up and left with the stick left", {zKEY_UP, zKEY_LEFT}, {0.0f, 0.0f, 0.5f, 0.0f}, zCVec3(h + 0.5f, 0.0f, h)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole test and not for each case, so keys of the previous case would
    // otherwise stay held.
    Rest();
    Hold(c.keys);
    for (zInt32 i = 0; i < 4; ++i) zGetPadState().m_aAxes[i].m_fValue = c.axes[i];
    // Only the keys are normalised. Up gives length 1 and a full stick adds another 1, so the sum
    // of 2 is not cut back. The threshold itself counts as input: 0.1 passes, 0.09 does not.
    ExpectNear(m_game.Sc_GetInputsDirection(), c.expected, 1e-6f);
  }
}

TEST_F(zGameScript, AVectorResultIsOneStaticVectorThatTheNextCallOverwrites) {
  Hold({zKEY_UP});
  // Kept as a reference on purpose: a caller that needs the value beyond the next call has to copy
  // it.
  const zCVec3& first = m_game.Sc_GetInputsDirection();
  Rest();
  Hold({zKEY_LEFT});
  const zCVec3& second = m_game.Sc_GetInputsDirection();
  EXPECT_EQ(&first, &second);
  // Read through the first reference, which now shows the answer for left instead of the one for
  // up.
  EXPECT_EQ(first, zCVec3(1.0f, 0.0f, 0.0f));
}

TEST_F(zGameScript, TheCameraDirectionFollowsTheGameCameraOnTheGround) {
  Aim(zCVec3(0.0f, 5.0f, 10.0f), zCVec3(0.0f, 0.0f, 0.0f), kY);  // looking along -Z
  Hold({zKEY_UP});
  // The camera also looks downwards, yet the answer has no Y part and the full length of 1: the
  // slope is dropped and the rest normalised.
  ExpectNear(m_game.Sc_GetInputsCameraDirection(), zCVec3(0.0f, 0.0f, -1.0f), 1e-6f);
  Rest();
  Hold({zKEY_LEFT});
  ExpectNear(m_game.Sc_GetInputsCameraDirection(), zCVec3(-1.0f, 0.0f, 0.0f), 1e-6f);
  Rest();
  zGetPadState().m_aAxes[zPAD_AXIS_LEFT_STICK_UP].m_fValue = 0.5f;
  // Turning the input into the camera's frame keeps its length, so half a stick stays 0.5.
  ExpectNear(m_game.Sc_GetInputsCameraDirection(), zCVec3(0.0f, 0.0f, -0.5f), 1e-6f);

  // Looking straight down leaves nothing horizontal: X is forward.
  Rest();
  // The up vector is -Z here, because the usual Y axis would be parallel to the view and could not
  // fix the camera's roll.
  Aim(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f));
  Hold({zKEY_UP});
  ExpectNear(m_game.Sc_GetInputsCameraDirection(), zCVec3(1.0f, 0.0f, 0.0f), 1e-6f);
}

TEST_F(zGameScript, TheMouseMoveIsAnsweredOnXAndY) {
  zGetInputModule()->m_fMoveX = 3.0f;
  zGetInputModule()->m_fMoveY = -2.0f;
  EXPECT_EQ(m_game.Sc_GetMouseLastMove(), zCVec3(3.0f, -2.0f, 0.0f));
}

TEST_F(zGameScript, TheMouseRayMeetsTheHorizontalPlaneAtTheAskedHeight) {
  OpenWindow(640, 480);
  Aim(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f));  // straight down
  // The centre of a 640 by 480 client area, so the ray follows the view direction and meets the
  // plane right below the eye.
  zGetInputModule()->m_fCursorX = 320.0f;
  zGetInputModule()->m_fCursorY = 240.0f;
  ExpectNear(m_game.Sc_GetMousePosOnPlane(2.0f), zCVec3(0.0f, 2.0f, 0.0f), 1e-3f);

  // The middle of the left edge sees half the horizontal field of view to the left.
  zGetInputModule()->m_fCursorX = 0.0f;
  // Half the vertical field of view is 35 degrees, turned into radians by the factor. From a
  // height of 10 this gives about 7.00 upwards, and the 4:3 shape of the window widens it to about
  // 9.34 sideways.
  const zFloat fHalfWidth = 10.0f * std::tan(35.0f * 0.01745329f) * 640.0f / 480.0f;
  ExpectNear(m_game.Sc_GetMousePosOnPlane(0.0f), zCVec3(-fHalfWidth, 0.0f, 0.0f), 1e-3f);
}

TEST_F(zGameScript, ARayParallelToThePlaneOrNoMainWindowGivesTheOrigin) {
  Aim(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f));
  zGetInputModule()->m_fCursorX = 320.0f;
  zGetInputModule()->m_fCursorY = 240.0f;
  // With a window the answer would be (0, 2, 0), as in the test above, so the origin shows that
  // the missing window was noticed.
  EXPECT_EQ(m_game.Sc_GetMousePosOnPlane(2.0f), zCVec3(0.0f, 0.0f, 0.0f));  // no window to aim through

  OpenWindow(640, 480);
  // An orthographic camera looking along -Z: its rays are exactly horizontal.
  Aim(zCVec3(0.0f, 3.0f, 0.0f), zCVec3(0.0f, 3.0f, -1.0f), kY);
  // Eye at height 3, plane at 5: a horizontal ray never reaches it, and the division by the ray's
  // zero slope has to be avoided.
  m_game.m_oCamera.m_bOrtho = true;
  EXPECT_EQ(m_game.Sc_GetMousePosOnPlane(5.0f), zCVec3(0.0f, 0.0f, 0.0f));
}

TEST_F(zGameScript, TheDesktopIsTheMainWindowsUiRootWithItsClassOrTheNullReference) {
  zCTypedPtr ref = m_game.Sc_GetDesktop();
  EXPECT_EQ(ref.m_pInstance, nullptr);
  EXPECT_EQ(ref.m_pMetaClass, nullptr);

  OpenWindow(640, 480);
  // A window without a UI root gives the same null reference as no window at all.
  ref = m_game.Sc_GetDesktop();
  EXPECT_EQ(ref.m_pInstance, nullptr);

  // Any address will do, as the instance is only compared and never used as a desktop.
  int root = 0;
  m_window.m_pRoot = &root;
  m_window.m_pRootClass = zCTypedPtr::GetStaticMetaClass();
  ref = m_game.Sc_GetDesktop();
  EXPECT_EQ(ref.m_pInstance, &root);
  EXPECT_EQ(ref.m_pMetaClass, zCTypedPtr::GetStaticMetaClass());
}

TEST_F(zGameScript, KeyQueriesReadTheNamedKeysFlagsAndAnswerFalseForNamesOfNoKey) {
  // The record of id 0 is never read: a name of no key answers false even when it is set.
  zSInputKey& none = zGetInputModule()->GetKey(zKEY_NONE);
  none.m_bDown = none.m_bWentDown = none.m_bWentUp = 1;
  zSInputKey& up = zGetInputModule()->GetKey(zKEY_UP);
  up.m_bDown = 1;
  up.m_bWentDown = 1;
  zGetInputModule()->GetKey(zKEY_PAUSE).m_bWentUp = 1;

  // The case of the letters does not matter: "up" and "UP" give the same answers. Pause has only
  // its released flag set, so a query that read the wrong flag would show up there. Unknown, empty
  // and null names are all answered with false.
  const struct {
    const char* name;
    bool down, stroke, released;
  } cases[] = {
      {"up", true, true, false},
      {"UP", true, true, false},
      {"Pause", false, false, true},
      {"Escape", false, false, false},
      {"Jump", false, false, false},
      {"(empty)", false, false, false},
      {"", false, false, false},
      {nullptr, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(m_game.Sc_IsKeyDown(c.name), c.down);
    EXPECT_EQ(m_game.Sc_IsKeyJustStroke(c.name), c.stroke);
    EXPECT_EQ(m_game.Sc_IsKeyJustReleased(c.name), c.released);
  }
}

TEST_F(zGameScript, AMessageBoxShowsTheTextUnderTheCaptionMessageAndALogWritesAnInfoLineButNoBox) {
  // Static so that the lambda below can use it without a capture, and cleared because it would
  // outlive a single run of the test.
  static std::vector<std::string> boxes;
  boxes.clear();
  zCLogCapture log;
  {
    // The hook is tied to the inner block, so it is gone before the results are checked.
    const zCTestHook messages(&zwin::SetMessageHook,
                              [](const std::string& title, const std::string& text) { boxes.push_back(title + "|" + text); });
    m_game.Sc_MessageBox("Door locked");
    m_game.Sc_Log("Door locked");
    // A null text is logged as an empty line rather than skipped, which gives the second "Info: "
    // in the expected output.
    m_game.Sc_Log(nullptr);
  }
  EXPECT_EQ(boxes, std::vector<std::string>{"Message|Door locked"});
  EXPECT_EQ(log.Written(), "Info: Door locked\nInfo: \n");
}

TEST(zGameScriptDeclarations, EachFunctionHasTheMethodKindOfItsSignature) {
  zCMetaClass* meta = zIGame::GetStaticMetaClass();
  // Has to come after the meta class is fetched and before the methods are looked up; the other
  // declaration tests keep the same order.
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCMetaType* vectorRef = zTMetaTypeOf<const zCVec3&>();
  // Types are compared by address from here on, which works only if asking twice gives the same
  // object.
  EXPECT_EQ(zTMetaTypeOf<zCVec3&>(), vectorRef) << "one reference type, built once";
  zCMetaType* text = zTMetaTypeOf<zSz>();
  const struct {
    zUInt32 id;
    zCMetaType* parameter;  // null: none
    zCMetaType* result;
  } cases[] = {
      {0x16c7ccc, nullptr, vectorRef},           {0x170a2a9, nullptr, vectorRef},
      {0x170a33d, nullptr, vectorRef},           {0x2a12fbb, zTMetaTypeOf<zFloat>(), vectorRef},
      {0x2a13850, nullptr, zTMetaTypeOf<zCTypedPtr>()}, {0x25db9ac, text, zTMetaTypeOf<bool>()},
      {0x25db9b0, text, zTMetaTypeOf<bool>()},   {0x25db9ae, text, zTMetaTypeOf<bool>()},
      // A function without a result names the null class as its result type.
      {0x27c1236, text, zCNullClass::GetStaticMetaClass()}, {0x27c1245, text, zCNullClass::GetStaticMetaClass()},
  };
  for (const auto& c : cases) {
    const zCMetaMethod* method = meta->FindMethodById(c.id, false);
    ASSERT_NE(method, nullptr) << c.id;
    SCOPED_TRACE(method->GetName().GetText());
    EXPECT_FALSE(method->IsConst());
    EXPECT_EQ(method->GetParameterCount(), c.parameter ? 1u : 0u);
    // A failed EXPECT does not end the test, so the count is tested again before the first
    // parameter is read.
    if (c.parameter && method->GetParameterCount() == 1) {
      EXPECT_EQ(method->GetParameter(0)->GetType(), c.parameter);
    }
    EXPECT_EQ(method->GetReturn().GetType(), c.result);
  }
}

TEST(zGameScriptDeclarations, TheRegistryNeverConstructsOrCopiesTheGameInterface) {
  zCMetaClass* meta = zIGame::GetStaticMetaClass();
  EXPECT_TRUE(meta->HasFlags(0x40));
  EXPECT_EQ(meta->m_pfnConstruct, nullptr);
  EXPECT_EQ(meta->m_pfnCopy, nullptr);
  // Without a construct function the registry answers null instead of making an instance, so a
  // caller has to test the result.
  EXPECT_EQ(zNewInstance(*meta), nullptr);
}

TEST(zGameScriptDeclarations, TheFunctionsCarryTheirParametersAndTextsOnTheGameClass) {
  zCMetaClass* meta = zIGame::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Game");
  EXPECT_TRUE(meta->HasFlags(4));

  const struct {
    const char* name;
    const char* parameter;
    // Null here means that the method must have no help attribute at all, while an empty label or
    // result means an attribute text that reads as empty.
    const char* help;
    const char* label;
    const char* result;
  } cases[] = {
      {"Sc_GetInputsCameraDirection", nullptr, "Return pad/key direction translated into to 3d camera", "", ""},
      {"Sc_GetInputsDirection", nullptr, "Return pad/key inputs directly (on X,Z)", "", ""},
      {"Sc_GetMouseLastMove", nullptr, "Return mouse last 2D move (on X,Y)", "", "Mouse last 2D move"},
      {"Sc_GetMousePosOnPlane", "PlaneHeight",
       "Returns mouse ray intersection with an horizontal plane at given height", "Get mouse position on horizontal plane",
       "Mouse 3D position"},
      {"Sc_GetDesktop", nullptr, "Returns 2D desktop", "", ""},
      {"Sc_IsKeyDown", "KeyName", "Get whether the key is currently down", "", ""},
      {"Sc_IsKeyJustStroke", "KeyName", "Get whether the key was stroke this frame", "", ""},
      {"Sc_IsKeyJustReleased", "KeyName", "Get whether the key was released this frame", "", ""},
      {"Sc_Log", "TextMessage", nullptr, "Log a message", ""},
      {"Sc_MessageBox", "TextMessage", nullptr, "Display a message-box", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Searches by name among the methods of this class itself, whereas the test of the signatures
    // goes by id.
    const zCMetaMethod* method = zTestFindOwnMethod(*meta, c.name);
    ASSERT_NE(method, nullptr);
    if (c.parameter) {
      ASSERT_EQ(method->GetParameterCount(), 1u);
      EXPECT_STREQ(method->GetParameter(0)->GetName().GetText(), c.parameter);
    } else {
      EXPECT_EQ(method->GetParameterCount(), 0u);
    }
    const zCMetaAttribute* help = method->FindOwnAttribute(zMETA_ATTR_HELP);
    if (c.help) {
      ASSERT_NE(help, nullptr);
      EXPECT_STREQ(help->m_sText.GetText(), c.help);
    } else {
      EXPECT_EQ(help, nullptr);
    }
    EXPECT_STREQ(method->GetLabel().GetText(), c.label);
    EXPECT_STREQ(method->GetReturn().GetLabel().GetText(), c.result);
  }
}

TEST_F(zGameScript, AKeyQueryRunsThroughItsDeclaredMethodWithATextArgument) {
  zIGame::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  const zCMetaMethod* method = zIGame::GetStaticMetaClass()->FindMethodById(0x25db9ac, false);
  ASSERT_NE(method, nullptr);
  // Only this key is held, so a true result means that the text "left" really reached the query.
  Hold({zKEY_LEFT});
  zSz pszName = "left";
  zCTArray<zCValueHolder> arguments;
  // The argument is passed by the address of the pointer variable, not of the characters, and is
  // labelled with the parameter's own declared type.
  arguments.Append(zCValueHolder(method->GetParameter(0)->GetType(), &pszName, false));
  zCValueHolder result;
  ASSERT_TRUE(method->Invoke(&m_game, arguments, &result));
  // The cast relies on the declared result type being bool, which the signature test checks for
  // this same id.
  EXPECT_TRUE(*static_cast<const bool*>(result.GetInstance()));
}

}  // namespace
