// 2D element descriptions and element classes: the layout by fractions of the parent, the saved
// form with its versions and the refusal of damaged trees, windows built from a tree, click
// handlers and part lookup, and the check box, slider and multiple choice built on them.

#include "common/core/zEditionSelection.h"
#include "common/files/zLocalText.h"
#include "common/reflection/zObjectSerialization.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "engine/ui/z2dElementClass.h"
#include "engine/ui/z2dElementDesc.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"
#include "zUITestFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A description that counts its live instances, so that a refused load shows it left nothing.
class zCTestCountedDesc : public zC2dElementDesc {
  // Reflected as a concrete class with an id of its own, so the text loader can create instances
  // of it by itself; the counter below then sees the objects a load makes as well as those made by
  // the tests.
  Z_REFLECT_OBJECT(zCTestCountedDesc, zC2dElementDesc, 0x7E572D01, concrete)

 public:
  zCTestCountedDesc() { ++s_iLive; }
  // The copy constructor has to count too. A generated one would leave the counter alone while the
  // destructor still lowers it, so one copied tree would push the count below zero and hide a leak
  // of the same size.
  zCTestCountedDesc(const zCTestCountedDesc& other) : zC2dElementDesc(other) { ++s_iLive; }
  ~zCTestCountedDesc() override { --s_iLive; }
  static inline int s_iLive = 0;
};

// Registers the element descriptions and element classes under test together with the resource and
// text types they refer to, and the counting class above, so that saved trees can be turned back
// into objects by class. A new class used in a saved tree of these tests needs a row here.
void z2dTestBuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),        Z_META_ANNOUNCE(zCFont),              Z_META_ANNOUNCE(zCLocalText),
      Z_META_ANNOUNCE(zCLocalSentence),  Z_META_ANNOUNCE(zI2dElementClass),    Z_META_ANNOUNCE(zC2dElementDesc),
      Z_META_ANNOUNCE(zC2dCheckboxClass), Z_META_ANNOUNCE(zC2dSliderClass),    Z_META_ANNOUNCE(zC2dMultiChoiceClass),
      Z_META_ANNOUNCE(zC2dButtonDesc),   Z_META_ANNOUNCE(zC2dPictureDesc),     Z_META_ANNOUNCE(zC2dLabelDesc),
      Z_META_ANNOUNCE(zCTestCountedDesc)};
  zBuildTestRegistry(kRows);
}

// Makes a description on the heap and, if a parent is given, hands it over with AddChild. The
// parent then owns it, even when the parent itself is a local variable, so a test deletes roots
// and leaves the children to them.
template <class T>
T* z2dTestNew(const char* identifier = "", zC2dElementDesc* parent = nullptr) {
  // The memory comes from the class's own Alloc and not from plain new, because z2dTestDelete and
  // the owning parent give it back through the reflection system. The two ways of allocating must
  // not be mixed.
  T* desc = new (T::GetStaticMetaClass()->Alloc()) T();
  desc->m_sIdentifier = zCStringView::FromSz(identifier);
  if (parent) parent->AddChild(desc);
  return desc;
}

void z2dTestDelete(zC2dElementDesc* p) {
  // The class is asked from the object, not taken from the pointer's type, so a label or button
  // held as a plain description is destroyed as what it is. Null is allowed, which lets callers
  // pass on the result of a refused load unchecked.
  if (p) zDeleteInstance(*p->GetMetaClass(), p);
}

struct z2dTestTreeDeleter {
  void operator()(zC2dElementDesc* p) const { z2dTestDelete(p); }
};
using z2dTestTree = std::unique_ptr<zC2dElementDesc, z2dTestTreeDeleter>;

std::string z2dTestSave(zC2dElementDesc* root) {
  zCString text;
  // A failed save is reported but does not stop the test; the text is then whatever the save left
  // in the string. Tests that edit the text check for the places they need before they cut or
  // replace.
  EXPECT_TRUE(zSaveSingleObjectToText(root, text));
  return std::string(text.GetText(), text.GetLength());
}

// A tree from the text object format: null, with nothing left behind, for anything but one
// description.
zC2dElementDesc* z2dTestLoad(const std::string& text) {
  // The loader hands out any serializable object, so the kind is checked before the static cast.
  // An object of another kind is owned by nobody at that point and is deleted here, otherwise a
  // test that expects a refusal would leak it.
  zISerializable* object = nullptr;
  if (!zLoadSingleObjectFromText(zCStringView(text.data(), zUInt32(text.size())), object) || !object) return nullptr;
  if (object->GetMetaClass()->IsKindOf(zC2dElementDesc::GetStaticMetaClass())) return static_cast<zC2dElementDesc*>(object);
  zDeleteInstance(*object->GetMetaClass(), object);
  return nullptr;
}

class z2dElementDescTest : public ::testing::Test {
 protected:
  void SetUp() override { z2dTestBuildRegistry(); }
  // The fixture is torn down after the test body has returned and its local trees are destroyed,
  // so the count must be zero here even for tests that keep a counted root to their last line.
  void TearDown() override { EXPECT_EQ(zCTestCountedDesc::s_iLive, 0) << "every description a load made is gone"; }
};

// ---------------------------------------------------------------------------------------------------
// Layout

TEST(z2dElementLayout, ElementsSitAtFractionsOfTheParentAnchoredAtTheirPivot) {
  // One row of the layout table: the size and position as fractions of an 800 x 600 parent, the
  // pivots, the aspect of the content as width over height, and the expected rectangle as x, y,
  // width and height in pixels.
  struct Case {
    const char* what;
    zFloat sizeX, sizeY, posX, posY;
    // A pivot says how much of the element's own size is taken off the position: 0 takes nothing,
    // 1 half and 2 the whole size. With position 1.0 and pivot 2, a width of 200 in a parent of
    // 800 gives x = 800 - 200 = 600.
    zUInt32 hPivot, vPivot;
    zFloat aspect;
    zS2dElementRect expected;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"a 200 x 100 picture at half the width, centred", 0.5f, 0.0f, 0.5f, 0.5f, 1, 1, 2.0f, {200, 200, 400, 200}},
      {"both sizes 0: nothing, at the pivot point", 0.0f, 0.0f, 0.5f, 0.5f, 1, 1, 2.0f, {400, 300, 0, 0}},
      {"height given, width from the aspect", 0.0f, 0.5f, 0.0f, 0.0f, 0, 0, 2.0f, {0, 0, 600, 300}},
      {"both sizes given: the aspect is not used", 0.25f, 0.5f, 1.0f, 1.0f, 2, 2, 9.0f, {600, 300, 200, 300}},
      {"an empty label's aspect 0 counts as 1", 0.5f, 0.0f, 0.0f, 0.0f, 0, 0, 0.0f, {0, 0, 400, 400}},
      {"a negative aspect counts as 1", 0.5f, 0.0f, 0.0f, 0.0f, 0, 0, -3.0f, {0, 0, 400, 400}},
      {"no number as aspect counts as 1", 0.0f, 0.5f, 0.0f, 0.0f, 0, 0, nan, {0, 0, 300, 300}},
      // Each product is truncated on its own: 800 x 0.3333 = 266.64 and 133.32 x 0.5 = 66.66.
      {"truncations are separate", 0.1666f, 0.0f, 0.3333f, 0.0f, 1, 0, 1.0f, {266 - 66, 0, 133, 133}},
      {"sizes beyond the int range are clamped", 1e30f, 0.0f, 0.0f, 0.0f, 0, 0, 1e-30f, {0, 0, 2147483647, 2147483647}},
  };
  for (const Case& c : cases) {
    zC2dElementDesc desc;
    desc.m_fSizeX = c.sizeX;
    desc.m_fSizeY = c.sizeY;
    desc.m_fPosX = c.posX;
    desc.m_fPosY = c.posY;
    desc.m_eHPivot = c.hPivot;
    desc.m_eVPivot = c.vPivot;
    // A size of 0 means that side is worked out from the other one and the aspect. First row: the
    // width is 800 x 0.5 = 400, the height 400 / 2 = 200, and the centre pivot moves the corner
    // from (400, 300) to (400 - 200, 300 - 100) = (200, 200).
    const zS2dElementRect r = desc.ComputeRect(800, 600, c.aspect);
    EXPECT_EQ(r.m_iX, c.expected.m_iX) << c.what;
    EXPECT_EQ(r.m_iY, c.expected.m_iY) << c.what;
    EXPECT_EQ(r.m_iWidth, c.expected.m_iWidth) << c.what;
    EXPECT_EQ(r.m_iHeight, c.expected.m_iHeight) << c.what;
  }
}

// The horizontal pivot is set a second time after the vertical one, so a setter that wrote over
// the other axis would show up in the last two checks.
TEST(z2dElementLayout, PivotsAreReadBackAsSetAndEachAxisKeepsItsOwn) {
  zC2dElementDesc desc;
  desc.SetHPivot(2);
  desc.SetVPivot(1);
  EXPECT_EQ(desc.GetHPivot(), 2u);
  EXPECT_EQ(desc.GetVPivot(), 1u);
  desc.SetHPivot(0);
  EXPECT_EQ(desc.GetHPivot(), 0u);
  EXPECT_EQ(desc.GetVPivot(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Saved form

TEST_F(z2dElementDescTest, AFourKindTreeKeepsEveryFieldAndItsOrderThroughTheTextFormat) {
  // The fields are given values other than their defaults where the checks depend on it, and the
  // fractions are ones a float holds exactly, such as 0.125, so that the loaded values can be
  // compared without a tolerance.
  z2dTestTree root(z2dTestNew<zC2dElementDesc>("ROOT"));
  root->m_fPosX = 0.25f;
  root->m_fPosY = 0.75f;
  root->m_fSizeX = 0.5f;
  root->m_fSizeY = 0.125f;
  root->m_eHPivot = 2;
  root->m_eVPivot = 1;
  root->m_bInitiallyVisible = false;
  root->m_fRotation = 0.5f;
  root->m_uClassId = zC2dCheckboxClass::kClassId;
  auto* picture = z2dTestNew<zC2dPictureDesc>("PIC", root.get());
  picture->m_rPicture.Set("ui"_zl, "pictures\\a.png"_zl);
  auto* label = z2dTestNew<zC2dLabelDesc>("LABEL", root.get());
  label->m_sTempText = "Hello"_zl;
  label->m_oColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  label->m_fLineHeight = 0.5f;
  label->m_eHTextCenter = 0;
  label->m_eVTextCenter = 2;
  label->m_bJustify = true;
  // The button hangs under the label and not under the root, so the round trip also covers
  // children of a derived kind and a tree more than one level deep.
  auto* button = z2dTestNew<zC2dButtonDesc>("BUTTON", label);
  button->m_sTempText = "Go"_zl;
  button->m_oTextColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  button->m_oTextColorHover = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  button->m_fTextZoom = 0.5f;
  button->m_rPictureHover.Set("ui"_zl, "pictures\\b.png"_zl);
  z2dTestNew<zC2dElementDesc>("LAST", root.get());

  const std::string text = z2dTestSave(root.get());
  z2dTestTree loaded(z2dTestLoad(text));
  ASSERT_TRUE(loaded) << text;
  // Saving the loaded tree again and comparing the texts covers all fields that are written at
  // all. A field missing from the saved form would be missing from both texts, which is why single
  // values are checked below as well.
  EXPECT_EQ(z2dTestSave(loaded.get()), text);

  EXPECT_EQ(loaded->m_fPosX, 0.25f);
  EXPECT_EQ(loaded->m_fSizeY, 0.125f);
  EXPECT_EQ(loaded->m_eHPivot, 2u);
  EXPECT_FALSE(loaded->m_bInitiallyVisible);
  EXPECT_EQ(loaded->m_fRotation, 0.5f);
  EXPECT_EQ(loaded->m_uClassId, zC2dCheckboxClass::kClassId);
  ASSERT_EQ(loaded->m_apChildren.GetCount(), 3u);
  const char* order[] = {"PIC", "LABEL", "LAST"};
  // Children are drawn and searched in list order, so the order has to survive, and each parent
  // link has to point into the new tree and not be left empty.
  for (zUInt32 i = 0; i < 3; ++i) {
    EXPECT_TRUE(loaded->m_apChildren[i]->m_sIdentifier.Equals(zCStringView::FromSz(order[i])));
    EXPECT_EQ(loaded->m_apChildren[i]->GetParent(), loaded.get());
  }
  auto* loadedLabel = static_cast<zC2dLabelDesc*>(loaded->m_apChildren[1]);
  ASSERT_EQ(loadedLabel->GetClassId(), zC2dLabelDesc::kClassId);
  EXPECT_TRUE(loadedLabel->m_sTempText.Equals("Hello"_zl));
  EXPECT_EQ(loadedLabel->m_oColor.m_fB, 0.75f);
  EXPECT_EQ(loadedLabel->m_eVTextCenter, 2u);
  EXPECT_TRUE(loadedLabel->m_bJustify);
  ASSERT_EQ(loadedLabel->m_apChildren.GetCount(), 1u);
  auto* loadedButton = static_cast<zC2dButtonDesc*>(loadedLabel->m_apChildren[0]);
  EXPECT_EQ(loadedButton->GetParent(), loadedLabel);
  EXPECT_EQ(loadedButton->m_fTextZoom, 0.5f);
  EXPECT_TRUE(loadedButton->m_rPictureHover.m_sStream.Equals("pictures\\b.png"_zl));
  EXPECT_TRUE(static_cast<zC2dPictureDesc*>(loaded->m_apChildren[0])->m_rPicture.m_sStream.Equals("pictures\\a.png"_zl));
}

// The saved text of one description with its own class entry set to a version, and the lines of
// its values replaced.
std::string z2dTestOlderText(zC2dElementDesc* desc, const char* className, const char* version,
                             const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = z2dTestSave(desc);
  // The opening bracket is part of the search, so a longer class name that merely begins with this
  // one is not taken for it.
  const std::string current = std::string(className) + "[";
  const size_t at = text.find(current);
  EXPECT_NE(at, std::string::npos);
  // The version stands in the first pair of parentheses after the class name: in
  // "zC2dElementDesc[126437069](1.4)" the characters between them, "1.4", are exchanged and the
  // parentheses stay. Only the label of the version changes here; callers remove or add value
  // lines themselves to match the older layout.
  const size_t open = text.find('(', at), close = text.find(')', at);
  text.replace(open + 1, close - open - 1, version);
  for (const auto& [from, to] : edits) text = zTestReplace(text, from, to);
  return text;
}

// The text without the lines of the named values.
std::string z2dTestWithout(std::string text, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // The bar before and the equals sign after the name make the match exact, so a name that ends
    // another name is not found inside it. Only the first such line is removed.
    const size_t at = text.find(std::string("|") + name + "=");
    EXPECT_NE(at, std::string::npos) << name;
    // A name that is not there is reported and skipped; going on with it would erase some
    // unrelated line near the end of the text.
    if (at == std::string::npos) continue;
    // The line begins one past the newline before the match. If there is no such newline, rfind
    // gives npos, and adding 1 wraps to 0, the start of the text.
    const size_t from = text.rfind('\n', at) + 1;
    text.erase(from, text.find('\n', at) + 1 - from);
  }
  return text;
}

TEST_F(z2dElementDescTest, OlderVersionsReadWhatTheyHadAndKeepDefaultsForTheRest) {
  zC2dElementDesc basic;
  basic.m_fSizeY = 0.25f;
  basic.m_sIdentifier = "B"_zl;
  const std::string saved = z2dTestSave(&basic);

  // Version 1.0 holds two unnamed words after the sizes and none of the later fields.
  {
    // The vertical pivot is changed to 1 in the text because the description saved 0, its default.
    // Reading back 1 proves that the field after the inserted words was really read and not just
    // left as constructed.
    std::string text = z2dTestWithout(z2dTestOlderText(&basic, "zC2dElementDesc", "1.0", {{"m_eVPivot=0", "m_eVPivot=1"}}),
                                      {"m_bInitiallyVisible", "m_fRotation", "m_uClassId"});
    const size_t hPivot = text.find("\tuint|m_eHPivot");
    ASSERT_NE(hPivot, std::string::npos) << text;
    // The search text starts with the tab that opens the line, so the two words land as whole
    // lines in front of the pivot. Their values 7 and 8 occur nowhere in the expectations, so
    // taking them for the pivots would be noticed.
    text.insert(hPivot, "\tuint|=7\n\tuint|=8\n");
    z2dTestTree loaded(z2dTestLoad(text));
    ASSERT_TRUE(loaded) << text;
    EXPECT_EQ(loaded->m_fSizeY, 0.25f);
    EXPECT_EQ(loaded->m_eVPivot, 1u);
    EXPECT_TRUE(loaded->m_sIdentifier.Equals("B"_zl));
    EXPECT_TRUE(loaded->m_bInitiallyVisible);
    EXPECT_EQ(loaded->m_fRotation, 0.0f);
    EXPECT_EQ(loaded->m_uClassId, 0u);
  }
  // Version 1.1 has neither the two words nor the later fields.
  {
    const std::string text = z2dTestWithout(z2dTestOlderText(&basic, "zC2dElementDesc", "1.1", {}),
                                            {"m_bInitiallyVisible", "m_fRotation", "m_uClassId"});
    z2dTestTree loaded(z2dTestLoad(text));
    ASSERT_TRUE(loaded) << text;
    EXPECT_TRUE(loaded->m_sIdentifier.Equals("B"_zl));
    EXPECT_TRUE(loaded->m_bInitiallyVisible);
  }
  // A label of 1.0 keeps centred alignment and no justification.
  {
    zC2dLabelDesc label;
    // These values differ from the defaults on purpose. Their lines are then cut from the text, so
    // the loaded label can only show 1, 1 and false if it kept what its constructor set.
    label.m_eHTextCenter = 0;
    label.m_eVTextCenter = 0;
    label.m_bJustify = true;
    const std::string text = z2dTestWithout(z2dTestOlderText(&label, "zC2dLabelDesc", "1.0", {}),
                                            {"m_eHTextCenter", "m_eVTextCenter", "m_bJustify"});
    z2dTestTree loaded(z2dTestLoad(text));
    ASSERT_TRUE(loaded) << text;
    auto* l = static_cast<zC2dLabelDesc*>(loaded.get());
    EXPECT_EQ(l->m_eHTextCenter, 1u);
    EXPECT_EQ(l->m_eVTextCenter, 1u);
    EXPECT_FALSE(l->m_bJustify);
  }
  // Pins the version the basic description is saved with today. The next test uses 1.5 as a
  // version from the future, so raising the saved version means moving both, and adding a block
  // above for the version left behind.
  EXPECT_NE(saved.find("zC2dElementDesc[126437069](1.4)"), std::string::npos) << saved;
}

// The body of the text is still one the reader would understand; only the version number is too
// high. This shows that the refusal comes from the version itself and not from a value that fails
// to read.
TEST_F(z2dElementDescTest, NewerVersionsAreRefused) {
  zC2dElementDesc basic;
  EXPECT_EQ(z2dTestLoad(z2dTestOlderText(&basic, "zC2dElementDesc", "1.5", {})), nullptr);
  zC2dLabelDesc label;
  EXPECT_EQ(z2dTestLoad(z2dTestOlderText(&label, "zC2dLabelDesc", "1.3", {})), nullptr);
}

TEST_F(z2dElementDescTest, DamagedTreesFailWithoutLeavingAnythingBehind) {
  z2dTestTree root(z2dTestNew<zCTestCountedDesc>("ROOT"));
  z2dTestNew<zCTestCountedDesc>("A", root.get());
  z2dTestNew<zCTestCountedDesc>("B", root->m_apChildren[0]);
  const std::string text = z2dTestSave(root.get());
  // The original tree goes first, so from here on the live count holds nothing but what the loads
  // make.
  root.reset();

  // Every cut of a valid file.
  for (size_t n = 0; n < text.size(); ++n) {
    // Whether a particular cut loads is not judged here, since a tree that did come back is simply
    // deleted. What counts is that partly built parents and children are gone afterwards, wherever
    // the text ends.
    zC2dElementDesc* loaded = z2dTestLoad(text.substr(0, n));
    z2dTestDelete(loaded);
    EXPECT_EQ(zCTestCountedDesc::s_iLive, 0) << "cut at " << n;
  }

  // A child count far beyond the data.
  const std::string huge = zTestReplace(text, "Vector.Length=1", "Vector.Length=2147483647");
  // Guards the test itself: if the saved form named its counts differently, the replacement would
  // do nothing and a valid tree would be loaded instead of a damaged one.
  ASSERT_NE(huge, text);
  EXPECT_EQ(z2dTestLoad(huge), nullptr);
}

TEST_F(z2dElementDescTest, EveryCutOfEachKindFailsWithOneErrorLine) {
  zC2dElementDesc basic;
  basic.m_sIdentifier = "BASIC"_zl;
  zC2dPictureDesc picture;
  picture.m_rPicture.Set("ui"_zl, "pictures\\a.png"_zl);
  zC2dLabelDesc label;
  label.m_sTempText = "Hello"_zl;
  zC2dButtonDesc button;
  button.m_sTempText = "Go"_zl;
  button.m_rPictureHover.Set("ui"_zl, "pictures\\b.png"_zl);
  // A record that ends in a picture reference may go quiet in the reference's last three lines.
  const std::pair<zC2dElementDesc*, int> kinds[] = {{&basic, 1}, {&picture, 3}, {&label, 1}, {&button, 3}};
  // Each kind is paired with the number of closing lines in which a cut may pass without an error
  // line. The trace names the class, because a failure inside the shared helper would not tell
  // which of the four was being cut.
  for (const auto& [desc, quietLines] : kinds) {
    SCOPED_TRACE(desc->GetMetaClass()->GetName().GetText());
    zExpectEveryCutFailsWithOneErrorLine(*desc, quietLines);
  }
}

// A child that fails its load is told once, by the level that found the damage, not again by each
// owner above it.
TEST_F(z2dElementDescTest, EveryCutOfANestedTreeIsToldInOneLine) {
  z2dTestTree root(z2dTestNew<zCTestCountedDesc>("ROOT"));
  // The innermost call makes A under the root and the label B under A, which gives three nested
  // records. Damage in B therefore has two owners above it that could each be tempted to report
  // the failure again.
  z2dTestNew<zC2dLabelDesc>("B", z2dTestNew<zCTestCountedDesc>("A", root.get()));
  const std::string text = z2dTestSave(root.get());
  root.reset();
  // The bodies of the three records, without their closing lines; the label's last line may go
  // quiet too (a cut flag still reads). A cut between records is the loader's to refuse.
  std::vector<std::pair<size_t, size_t>> bodies;
  // Collects the span of each record's body as a pair of offsets: from just behind the line with
  // the opening brace to the newline before the closing one. The list is in the order of the text,
  // which is why the record adjusted below is the last.
  for (size_t at = text.find("\nSingleObject"); at != std::string::npos; at = text.find("\nSingleObject", at + 1)) {
    const size_t close = text.find("\n}\n", at);
    bodies.emplace_back(text.find("{\n", at) + 2, close);
  }
  ASSERT_EQ(bodies.size(), 3u) << text;
  // Moves the end of the last body up to the newline before its final line, so that cuts inside
  // that line are held only to the weaker rule of at most one error line.
  bodies.back().second = text.rfind('\n', bodies.back().second - 1);
  // The longest text tried still lacks its last two characters; the loss of the final character
  // alone is not tested.
  for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
    // The capture is opened and closed around each single load, so the lines counted belong to
    // this cut. The tree is deleted before the first assertion, as a failing ASSERT leaves the
    // test at once.
    testing::internal::CaptureStderr();
    zC2dElementDesc* loaded = z2dTestLoad(text.substr(0, cut));
    const std::string errors = testing::internal::GetCapturedStderr();
    z2dTestDelete(loaded);
    ASSERT_EQ(loaded, nullptr) << cut;
    // Both bounds are strict: a cut exactly on the edge of a body counts as lying between records,
    // where silence is accepted. Inside a body exactly one line is demanded, so both a silent
    // failure and a repeated report fail the test.
    const bool inRecord =
        std::any_of(bodies.begin(), bodies.end(), [cut](auto body) { return cut > body.first && cut < body.second; });
    if (inRecord) ASSERT_EQ(zTestErrorLines(errors), 1) << cut << "\n" << errors << text;
    else ASSERT_LE(zTestErrorLines(errors), 1) << cut << "\n" << errors;
  }
}

TEST_F(z2dElementDescTest, AChildThatIsNoDescriptionFailsTheLoad) {
  // A tree and a sentence table saved side by side; the tree's child link is then turned to the
  // table, and the table dropped from the list of objects handed out.
  zCLocalText table;
  z2dTestTree root(z2dTestNew<zCTestCountedDesc>("ROOT"));
  z2dTestNew<zCTestCountedDesc>("CHILD", root.get());
  zCTArray<zISerializable*> objects;
  objects.Append(root.get());
  objects.Append(&table);
  zCString saved;
  ASSERT_TRUE(zSaveObjectVectorToText(objects, saved));
  std::string text(saved.GetText(), saved.GetLength());
  const size_t tableEntry = text.find("=zCLocalText[");
  ASSERT_NE(tableEntry, std::string::npos) << text;
  // What stands between the word SingleObject and the equals sign is the table's index in the
  // file. Links use the same index after an ampersand, so it can be put into a link as it is.
  const size_t nameStart = text.rfind("SingleObject", tableEntry) + std::strlen("SingleObject");
  const std::string tableIndex = text.substr(nameStart, tableEntry - nameStart);
  const size_t link = text.find("Vector.Item[0]=&") + std::strlen("Vector.Item[0]=&");
  // The rest of the line is replaced and not a fixed number of characters, since the two indices
  // need not be equally long.
  text.replace(link, text.find('\n', link) - link, tableIndex);
  const size_t holder = text.find("Object Vector=");
  // The count and the item line of the outer list are changed together, the 15 being the length of
  // "Vector.Length=2". Were only one of them changed, the load would already fail on a broken list
  // and say nothing about the wrong kind of child.
  text.replace(text.find("Vector.Length=2", holder), 15, "Vector.Length=1");
  const std::string second = "\t\tVector.Item[1]=&" + tableIndex + "\n";
  const size_t at = text.find(second, holder);
  ASSERT_NE(at, std::string::npos) << text;
  text.erase(at, second.size());
  EXPECT_EQ(z2dTestLoad(text), nullptr) << text;
}

// A copy made through the reflection system has children of its own with their parent links set to
// the copy, and takes over the saved values such as the class id. The click handler and the window
// belong to the running source and stay behind.
TEST_F(z2dElementDescTest, ACopyOwnsItsChildrenAndNothingLive) {
  zC2dElementDesc source;
  source.m_sIdentifier = "S"_zl;
  source.m_uClassId = 5;
  auto* child = z2dTestNew<zC2dLabelDesc>("C", &source);
  child->m_sTempText = "t"_zl;
  source.m_oClickHandler = zC2dElementClickHandler{&source, [](void*, zS2dElementClick*) {}};
  const zCMetaClass* meta = zC2dElementDesc::GetStaticMetaClass();
  void* memory = meta->Alloc();
  // Alloc only provides the memory and CopyConstruct builds the object in it, so the result can be
  // owned by the same deleter as any other tree.
  z2dTestTree copy(static_cast<zC2dElementDesc*>(meta->CopyConstruct(memory, &source)));
  ASSERT_EQ(copy->m_apChildren.GetCount(), 1u);
  EXPECT_NE(copy->m_apChildren[0], child);
  EXPECT_EQ(copy->m_apChildren[0]->GetParent(), copy.get());
  EXPECT_TRUE(static_cast<zC2dLabelDesc*>(copy->m_apChildren[0])->m_sTempText.Equals("t"_zl));
  EXPECT_EQ(copy->m_uClassId, 5u);
  EXPECT_FALSE(copy->m_oClickHandler.IsSet());
  EXPECT_FALSE(copy->HasWindow());
}

// ---------------------------------------------------------------------------------------------------
// Finding parts and click handlers

struct z2dTestClicks {
  // Records which description was clicked and which of the two handlers was called. The handlers
  // refer to this object, so it has to outlive the clicks sent through them.
  std::vector<std::pair<const zC2dElementDesc*, int>> m_vCalls;
  void One(zS2dElementClick* c) { m_vCalls.push_back({c->m_pDesc, 1}); }
  void Two(zS2dElementClick* c) { m_vCalls.push_back({c->m_pDesc, 2}); }
  // A new handler is made on each call, yet two of them compare equal when they are bound to the
  // same object and method. The tests rely on this when they compare a stored handler with First()
  // or Second().
  zC2dElementClickHandler First() { return zC2dElementClickHandler::Bind<&z2dTestClicks::One>(this); }
  zC2dElementClickHandler Second() { return zC2dElementClickHandler::Bind<&z2dTestClicks::Two>(this); }
};

// The search by descent looks through all direct children, then goes into each child's subtree in
// order, so it is not a search by depth. From the root, the X three levels down under A and AA is
// found before the X two levels down under B.
TEST_F(z2dElementDescTest, FindChildSearchesDirectChildrenAndFindDescendantSearchesThemFirst) {
  zC2dElementDesc root;
  auto* a = z2dTestNew<zC2dElementDesc>("A", &root);
  auto* deepX = z2dTestNew<zC2dElementDesc>("X", z2dTestNew<zC2dElementDesc>("AA", a));
  auto* b = z2dTestNew<zC2dElementDesc>("B", &root);
  auto* bx = z2dTestNew<zC2dElementDesc>("X", b);
  auto* y = z2dTestNew<zC2dElementDesc>("Y", b);

  EXPECT_EQ(root.FindChild("A"_zl), a);
  EXPECT_EQ(root.FindChild("X"_zl), nullptr) << "only direct children";
  EXPECT_EQ(root.FindChild("a"_zl), nullptr) << "letter case counts";
  // A's children come before A's grandchildren, and A's subtree before B's.
  EXPECT_EQ(root.FindDescendant("X"_zl), deepX);
  EXPECT_EQ(b->FindDescendant("X"_zl), bx);
  EXPECT_EQ(root.FindDescendant("Y"_zl), y);
  EXPECT_EQ(root.FindDescendant("Z"_zl), nullptr);
}

TEST_F(z2dElementDescTest, ClickHandlersReachEveryNamedPartAndNeverReplaceOne) {
  z2dTestClicks clicks;
  zC2dElementDesc root;
  auto* v1 = z2dTestNew<zC2dElementDesc>("VALUE", &root);
  auto* v2 = z2dTestNew<zC2dElementDesc>("VALUE", &root);
  auto* other = z2dTestNew<zC2dElementDesc>("OTHER", &root);
  auto* under = z2dTestNew<zC2dElementDesc>("", v1);
  // A name sends the handler to the direct children that bear it, two of them here, and the
  // description it is called on gets none. An empty name, as used further down, means the
  // description itself.
  root.SetClickHandler(clicks.First(), "VALUE"_zl, false);
  EXPECT_EQ(v1->m_oClickHandler, clicks.First());
  EXPECT_EQ(v2->m_oClickHandler, clicks.First());
  EXPECT_FALSE(other->m_oClickHandler.IsSet());
  EXPECT_FALSE(under->m_oClickHandler.IsSet()) << "not recursive";
  EXPECT_FALSE(root.m_oClickHandler.IsSet());

  // A second handler keeps the first and does not visit the subtree.
  v1->SetClickHandler(clicks.Second(), ""_zl, true);
  // The call was recursive, but it stopped at v1, which already had a handler; the child below it
  // stays without one. A subtree is therefore only reached through descriptions that were still
  // free.
  EXPECT_EQ(v1->m_oClickHandler, clicks.First());
  EXPECT_FALSE(under->m_oClickHandler.IsSet());

  // With recursive set the whole subtree gets it.
  other->SetClickHandler(clicks.Second(), ""_zl, true);
  auto* otherChild = z2dTestNew<zC2dElementDesc>("", other);
  // The handler is given out once, at the time of the call. A part added later has to be given its
  // own, so trees must be complete before their handlers are set.
  EXPECT_FALSE(otherChild->m_oClickHandler.IsSet()) << "added afterwards";
  z2dTestClicks more;
  zC2dElementDesc top;
  auto* mid = z2dTestNew<zC2dElementDesc>("M", &top);
  auto* leaf = z2dTestNew<zC2dElementDesc>("L", mid);
  top.SetClickHandler(more.First(), ""_zl, true);
  EXPECT_EQ(mid->m_oClickHandler, more.First());
  EXPECT_EQ(leaf->m_oClickHandler, more.First());
}

// ---------------------------------------------------------------------------------------------------
// Windows

struct z2dTestScreen {
  zCUIManager m_oManager;
  // The desktop is made by the manager, so the manager has to be the member declared first.
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  z2dTestScreen() { m_pDesktop->SetSize(800, 600); }
  // Follows the order the descriptions need: prepare their resources, build the windows, then lay
  // them out. The root is laid out before its children because they take their sizes as fractions
  // of the parent's window.
  void Show(zC2dElementDesc& root) {
    root.Prepare();
    root.BuildWindows(m_pDesktop);
    root.ApplyLayout();
    for (zC2dElementDesc* child : root.m_apChildren) child->ApplyLayoutRecursive();
  }
  // Releases the resources, then destroys the children's windows before the root's. False asks for
  // destruction at once, so that the desktop can be checked directly afterwards; the descriptions
  // themselves stay and can be shown again.
  void Hide(zC2dElementDesc& root) {
    root.Release();
    for (zC2dElementDesc* child : root.m_apChildren) zDestroy2dElementWindows(child, false);
    zDestroy2dElementWindows(&root, false);
  }
};

TEST_F(z2dElementDescTest, BuiltWindowsFollowTheDescriptions) {
  z2dTestScreen screen;
  zC2dElementDesc root;
  root.m_fSizeX = 1.0f;
  root.m_fSizeY = 1.0f;
  root.m_fPosX = root.m_fPosY = 0.0f;
  auto* plain = z2dTestNew<zC2dPictureDesc>("PLAIN", &root);
  plain->m_fSizeX = 0.5f;
  plain->m_fSizeY = 0.5f;
  auto* turned = z2dTestNew<zC2dPictureDesc>("TURNED", &root);
  turned->m_fRotation = 0.5f;
  auto* hidden = z2dTestNew<zC2dElementDesc>("HIDDEN", &root);
  hidden->m_bInitiallyVisible = false;
  auto* label = z2dTestNew<zC2dLabelDesc>("FLAT", &root);
  label->m_fLineHeight = 0.0f;
  label->m_bJustify = true;
  auto* bare = z2dTestNew<zC2dButtonDesc>("BARE", &root);
  bare->m_fRotation = 1.0f;

  screen.Show(root);
  ASSERT_TRUE(root.HasWindow());
  EXPECT_EQ(root.GetWindow()->m_pParent, screen.m_pDesktop);
  EXPECT_EQ(root.GetWindow()->GetWidth(), 800);
  EXPECT_TRUE(root.GetWindow()->m_sSectionName.IsEmpty());
  EXPECT_EQ(root.GetWindow()->m_bClipChildren, 0) << "the basic element never clips";
  EXPECT_EQ(plain->GetWindow()->m_pParent, root.GetWindow());
  EXPECT_TRUE(plain->GetWindow()->m_sSectionName.Equals("PLAIN"_zl));
  // The picture keeps the default position of one half and the pivot 0, so its left edge is at 800
  // x 0.5 = 400 and its width of 0.5 gives another 400 pixels.
  EXPECT_EQ(plain->GetWindow()->GetX(), 400);
  EXPECT_EQ(plain->GetWindow()->GetWidth(), 400);
  EXPECT_EQ(plain->GetWindow()->GetHeight(), 300);
  EXPECT_EQ(plain->GetWindow()->m_bClipChildren, 1) << "an unrotated picture clips";
  EXPECT_EQ(turned->GetWindow()->m_bClipChildren, 0) << "a rotated one does not";
  EXPECT_EQ(turned->GetWindow()->m_fRotation, 0.5f);
  EXPECT_EQ(plain->GetWindow()->m_bInteractive, 0) << "clicks pass through";
  EXPECT_EQ(hidden->GetWindow()->m_bVisible, 0) << "a hidden element still gets its window";
  auto* labelWindow = static_cast<zCUILabel*>(label->GetWindow());
  EXPECT_EQ(labelWindow->m_fTextScale, 1.0f) << "line height 0 keeps the window's text scale";
  // Justification alone does not turn wrapping on. This label asks for it but has a line height of
  // 0, while the label of the next test has 0.5 and does wrap.
  EXPECT_EQ(labelWindow->m_bRendererWraps, 0);
  EXPECT_EQ(bare->GetWindow()->m_fRotation, 0.0f) << "a button without picture takes nothing from the description";
  EXPECT_EQ(bare->GetWindow()->m_bInteractive, 1);

  screen.Hide(root);
  EXPECT_FALSE(root.HasWindow());
  EXPECT_FALSE(plain->HasWindow());
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());
}

TEST_F(z2dElementDescTest, ALabelScalesItsTextToItsShareOfTheElementsHeight) {
  z2dTestScreen screen;
  zSUITestFont font;
  zC2dElementDesc root;
  root.m_fSizeX = root.m_fSizeY = 1.0f;
  auto* label = z2dTestNew<zC2dLabelDesc>("L", &root);
  label->m_fSizeX = 0.5f;
  label->m_fSizeY = 0.1f;
  label->m_fLineHeight = 0.5f;
  label->m_bJustify = true;
  screen.Show(root);
  // The font is bound after the first layout, so the layout has to be run again before the text
  // scale can follow the font. The element is 600 x 0.1 = 60 pixels high, half of it is 30, and 30
  // over a line of 10 gives 3.
  font.BindTo(label->m_rFont);
  label->ApplyLayout();
  auto* window = static_cast<zCUILabel*>(label->GetWindow());
  ASSERT_EQ(window->GetHeight(), 60);
  EXPECT_FLOAT_EQ(window->m_fTextScale, 3.0f) << "half of 60 pixels over a line of 10";
  EXPECT_EQ(window->m_bRendererWraps, 1);
  // Undoes the binding made by hand while the font, a local of this test, still exists.
  label->m_rFont.Release();
  screen.Hide(root);
}

TEST_F(z2dElementDescTest, APreparedLabelShowsItsSentenceAgainAfterTheTableReloads) {
  z2dTestScreen screen;
  zCLocalText table;
  table.m_aSentences.Append(zCString("Start"_zl));
  zC2dElementDesc root;
  auto* label = z2dTestNew<zC2dLabelDesc>("L", &root);
  label->m_sTempText = "unused"_zl;
  // With a table bound and an index into it, the sentence wins over the temporary text, which is
  // set to something else so that a mix-up would show in the title.
  label->m_oText.m_iSentenceIndex = 0;
  // Bound by hand: the reference names no file, so preparing binds nothing else.
  label->m_oText.m_oTable.GetHandle() = &table;
  screen.Show(root);
  EXPECT_TRUE(label->GetWindow()->m_sTitle.Equals("Start"_zl));

  // Changing the table does not touch the window by itself; the title is fetched again when the
  // label is notified. The event before the reload must be ignored, as the table's contents are
  // about to be replaced.
  table.m_aSentences[0] = "Again"_zl;
  table.NotifyListeners(zRESOURCE_EVENT_BEFORE_RELOAD);
  EXPECT_TRUE(label->GetWindow()->m_sTitle.Equals("Start"_zl)) << "only the notification after the reload counts";
  table.NotifyListeners(zRESOURCE_EVENT_AFTER_RELOAD);
  EXPECT_TRUE(label->GetWindow()->m_sTitle.Equals("Again"_zl));

  screen.Hide(root);
  // A listener left in the table would still refer to a description that may be destroyed before
  // the table is, and the next reload would call it. Releasing therefore has to take it out and
  // drop the binding.
  EXPECT_TRUE(table.m_aListeners.IsEmpty()) << "released descriptions listen no more";
  EXPECT_FALSE(label->m_oText.m_oTable.IsBound());
}

TEST_F(z2dElementDescTest, OnlyANamedButtonWithAPictureReportsClicksWithTheirPlaceInIt) {
  z2dTestScreen screen;
  zCTexture picture;
  zC2dElementDesc root;
  root.m_fPosX = root.m_fPosY = 0.0f;
  root.m_fSizeX = root.m_fSizeY = 1.0f;
  auto* named = z2dTestNew<zC2dButtonDesc>("GO", &root);
  auto* unnamed = z2dTestNew<zC2dButtonDesc>("", &root);
  // Both buttons get the same picture and size and, further down, the same handler, so the name is
  // the one difference that can explain why the second stays silent.
  for (zC2dButtonDesc* button : {named, unnamed}) {
    // Bound by hand: the reference names no file, so preparing binds nothing else.
    button->m_rPicture.GetHandle() = &picture;
    button->m_fSizeX = button->m_fSizeY = 0.25f;
  }
  named->m_fPosX = 0.25f;
  unnamed->m_fPosX = 0.75f;
  struct Clicks {
    std::vector<zS2dElementClick> m_v;
    void On(zS2dElementClick* c) { m_v.push_back(*c); }
  } clicks;
  // The handler is set for the whole tree, including the unnamed button. That one receives no
  // clicks because its window is not interactive, not for want of a handler.
  root.SetClickHandler(zC2dElementClickHandler::Bind<&Clicks::On>(&clicks), ""_zl, true);
  screen.Show(root);
  ASSERT_EQ(named->GetWindow()->GetClassId(), zCUIPictureButton::kClassId);
  EXPECT_EQ(named->GetWindow()->m_bInteractive, 1);
  EXPECT_EQ(named->GetWindow()->m_bNavigable, 1);
  EXPECT_EQ(unnamed->GetWindow()->m_bInteractive, 0);

  // The named button spans 200 x 150 pixels from (200, 300): a click at (250, 330).
  for (const zInt32 x : {250, 650}) {
    for (const char phase : {'p', 'r'}) {
      zSUIMouseState mouse{};
      mouse.m_aButtons[0].m_bPressed = phase == 'p';
      mouse.m_aButtons[0].m_bDown = phase == 'p';
      mouse.m_aButtons[0].m_bReleased = phase == 'r';
      screen.m_oManager.DispatchMouse(screen.m_pDesktop, x, 330, &mouse);
    }
  }
  ASSERT_EQ(clicks.m_v.size(), 1u) << "the unnamed button calls nothing";
  EXPECT_EQ(clicks.m_v[0].m_pDesc, named);
  // The place is given as a fraction of the button, measured from its own corner: 250 - 200 = 50
  // of 200 pixels across and 330 - 300 = 30 of 150 down, so 0.25 and 0.2.
  EXPECT_FLOAT_EQ(clicks.m_v[0].m_fX, 50.0f / 200.0f);
  EXPECT_FLOAT_EQ(clicks.m_v[0].m_fY, 30.0f / 150.0f);
  screen.Hide(root);
  for (zC2dButtonDesc* button : {named, unnamed}) button->m_rPicture.Release();
}

TEST_F(z2dElementDescTest, DeferredDestructionLeavesTheWindowsUntilTheManagerEmptiesItsQueue) {
  z2dTestScreen screen;
  zC2dElementDesc root;
  auto* child = z2dTestNew<zC2dElementDesc>("C", &root);
  screen.Show(root);
  // The window pointers are kept before the call, because the descriptions let go of their windows
  // at once even though the windows live on in the manager's queue until the next frame step.
  zCUIWindow* rootWindow = root.GetWindow();
  zCUIWindow* childWindow = child->GetWindow();
  zDestroy2dElementWindows(&root, true);
  EXPECT_FALSE(root.HasWindow());
  EXPECT_FALSE(child->HasWindow());
  EXPECT_TRUE(screen.m_oManager.IsQueuedForDelete(rootWindow));
  EXPECT_TRUE(screen.m_oManager.IsQueuedForDelete(childWindow));
  EXPECT_EQ(rootWindow->m_pParent, screen.m_pDesktop) << "still alive";
  const zSTimePair time{0.0f, 0.0f};
  screen.m_oManager.FrameStep(&time);
  EXPECT_FALSE(screen.m_pDesktop->HasChildren());
}

// ---------------------------------------------------------------------------------------------------
// Editor preview

// Selects the descriptions it holds while it is registered.
struct z2dTestSelection : zIEditionSelection {
  std::vector<const void*> m_apSelected;
  // Declared after the list, so the list already exists when the object is registered as the
  // current selection.
  const zCTestHook<zIEditionSelection*> m_oInstalled{&zSetEditionSelection, &zGetEditionSelection, this};
  bool IsSelected(const void* p) const override {
    return std::find(m_apSelected.begin(), m_apSelected.end(), p) != m_apSelected.end();
  }
};

TEST_F(z2dElementDescTest, ThePreviewOutlinesSelectedElementsAndOnlyTheFrameOfHiddenOnes) {
  zC2dElementDesc root;
  root.m_fPosX = root.m_fPosY = 0.0f;
  root.m_fSizeX = root.m_fSizeY = 1.0f;
  auto* shown = z2dTestNew<zC2dElementDesc>("SHOWN", &root);
  // With the position at one half, both pivots at 1 and a size of one half, this element covers
  // 400 x 300 pixels from (200, 150), with its centre at (400, 300). In drawing units that centre
  // is (8, -6).
  shown->m_fSizeX = shown->m_fSizeY = 0.5f;
  shown->m_eHPivot = shown->m_eVPivot = 1;
  auto* hidden = z2dTestNew<zC2dElementDesc>("HIDDEN", &root);
  hidden->m_bInitiallyVisible = false;
  hidden->m_fSizeX = hidden->m_fSizeY = 0.25f;
  auto* underHidden = z2dTestNew<zC2dElementDesc>("UNDER", hidden);

  const zCColor selectionColour(1.0f, 0.5f, 0.0f, 1.0f);
  const zS2dElementRect screen{0, 0, 800, 600};
  {
    zCRecordingDrawer drawer;
    root.DrawPreview(screen, 0, drawer, selectionColour);
    // A frame is drawn as four lines. Their red part of 0.5 tells them from the selection colour,
    // whose red part is 1.
    ASSERT_EQ(drawer.calls.size(), 4u) << "without an editor only the hidden element's frame";
    for (const auto& call : drawer.calls) EXPECT_EQ(call.colour.m_fR, 0.5f);
    // At 0.02 units per pixel, y turned down: the hidden element spans 200 x 150 pixels from 400, 300.
    EXPECT_FLOAT_EQ(drawer.calls[0].points[0].m_fX, 8.0f);
    EXPECT_FLOAT_EQ(drawer.calls[0].points[0].m_fY, -6.0f);
    EXPECT_FLOAT_EQ(drawer.calls[0].points[1].m_fX, 12.0f);
  }
  z2dTestSelection selection;
  selection.m_apSelected = {shown, underHidden};
  {
    zCRecordingDrawer drawer;
    root.DrawPreview(screen, 0, drawer, selectionColour);
    // Four lines each for the outline, the pivot square and the hidden element's frame, in this
    // order since the shown element is the first child. The element under the hidden one is
    // selected too but adds nothing: below a hidden element the preview does not go on.
    ASSERT_EQ(drawer.calls.size(), 12u) << "the selected element's outline and pivot, the hidden frame";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drawer.calls[i].colour, selectionColour) << i;
    // The pivot square of 0.1 units around the centre of the 400 x 300 element at 200, 150.
    EXPECT_FLOAT_EQ(drawer.calls[4].points[0].m_fX, 8.0f - 0.1f);
    EXPECT_FLOAT_EQ(drawer.calls[4].points[0].m_fY, -6.0f + 0.1f);
  }
  // A turned element turns its outline about its centre, clockwise on the screen as its window.
  shown->m_fRotation = 3.14159265f / 2.0f;
  {
    zCRecordingDrawer drawer;
    root.DrawPreview(screen, 0, drawer, selectionColour);
    // Guards the index below; the full count was settled before the turn. The corner lies at (-4,
    // +3) from the centre, and a clockwise quarter turn takes (x, y) to (y, -x), which is (3, 4).
    ASSERT_GE(drawer.calls.size(), 4u);
    // The top-left corner of the 8 x 6 unit rectangle about (8, -6), a quarter turn on, lands at
    // (8 + 3, -6 + 4).
    EXPECT_NEAR(drawer.calls[0].points[0].m_fX, 11.0f, 1e-4f);
    EXPECT_NEAR(drawer.calls[0].points[0].m_fY, -2.0f, 1e-4f);
  }
}

// ---------------------------------------------------------------------------------------------------
// Element classes

// A root with the parts named, each part a button description; the root names the class.
zC2dElementDesc* z2dTestWidget(zUInt32 classId, std::initializer_list<const char*> parts) {
  zC2dElementDesc* root = z2dTestNew<zC2dElementDesc>("W");
  root->m_uClassId = classId;
  for (const char* part : parts) z2dTestNew<zC2dButtonDesc>(part, root);
  return root;
}

// Calls the part's handler directly, past the mouse and the windows, so element classes can be
// tested without hit tests. The place is a fraction of the part, its centre by default. An unset
// handler fails the test and is not invoked, but the assertion only leaves this helper.
void z2dTestClick(zC2dElementDesc* part, zFloat x = 0.5f, zFloat y = 0.5f) {
  zS2dElementClick click{part, x, y};
  ASSERT_TRUE(part->m_oClickHandler.IsSet()) << part->m_sIdentifier.GetText();
  part->m_oClickHandler.Invoke(&click);
}

struct z2dTestChanges {
  int m_iCount = 0;
  // Counts calls and ignores the sender, so the tests can tell changes made by clicks, which are
  // reported, from changes made by the setters, which are not.
  void On(zI2dElementClass*) { ++m_iCount; }
  zC2dElementChangedHandler Handler() { return zC2dElementChangedHandler::Bind<&z2dTestChanges::On>(this); }
};

TEST_F(z2dElementDescTest, AClassIsMadeOnlyWhenItsPartsExistAndOnlyForElementClasses) {
  z2dTestScreen screen;
  struct Case {
    const char* what;
    zUInt32 classId;
    std::initializer_list<const char*> parts;
    bool bound;
  };
  const Case cases[] = {
      {"check box", zC2dCheckboxClass::kClassId, {"CHECKBOX_ON", "CHECKBOX_OFF"}, true},
      {"check box without its off part", zC2dCheckboxClass::kClassId, {"CHECKBOX_ON"}, false},
      {"slider with its cursor under the root", zC2dSliderClass::kClassId, {"SL_BACK", "SL_CURSORBG", "SL_CURSOR"}, false},
      {"multiple choice", zC2dMultiChoiceClass::kClassId, {"ENUM_PREV", "ENUM_NEXT", "VALUE"}, true},
      {"multiple choice without its value", zC2dMultiChoiceClass::kClassId, {"ENUM_PREV", "ENUM_NEXT"}, false},
      {"a class that is no element class", zC2dElementDesc::kClassId, {}, false},
      {"the abstract base", zI2dElementClass::kClassId, {}, false},
      {"an unknown id", 0x7E57FFFF, {}, false},
  };
  for (const Case& c : cases) {
    z2dTestTree root(z2dTestWidget(c.classId, c.parts));
    // The class instance is made while the windows are built, so the parts must already be in the
    // tree when it is shown.
    screen.Show(*root);
    EXPECT_EQ(root->GetClassInstance() != nullptr, c.bound) << c.what;
    // A class that misses a part must not leave handlers on the parts it did find, as they would
    // refer to an instance that was given up.
    if (!c.bound) {
      for (zC2dElementDesc* part : root->m_apChildren) EXPECT_FALSE(part->m_oClickHandler.IsSet()) << c.what;
    }
    screen.Hide(*root);
    EXPECT_EQ(root->GetClassInstance() != nullptr, c.bound) << "destroying the windows keeps the instance: " << c.what;
  }
}

TEST_F(z2dElementDescTest, BuildingAgainReplacesTheInstance) {
  z2dTestScreen screen;
  z2dTestTree root(z2dTestWidget(zC2dCheckboxClass::kClassId, {"CHECKBOX_ON", "CHECKBOX_OFF"}));
  screen.Show(*root);
  auto* first = static_cast<zC2dCheckboxClass*>(root->GetClassInstance());
  ASSERT_TRUE(first);
  z2dTestChanges changes;
  first->m_oOnChanged = changes.Handler();
  screen.Hide(*root);
  screen.Show(*root);
  auto* second = static_cast<zC2dCheckboxClass*>(root->GetClassInstance());
  ASSERT_TRUE(second);
  // The missing handler serves as the proof of a new instance. Comparing addresses would not do,
  // because the second instance may be given the memory of the first.
  EXPECT_FALSE(second->m_oOnChanged.IsSet()) << "a new instance, not the first one";
  // The parts kept the first binding's handlers: handlers stay installed across rebuilds.
  screen.Hide(*root);
}

TEST_F(z2dElementDescTest, ACheckBoxShowsItsStateByItsTwoParts) {
  z2dTestScreen screen;
  z2dTestTree root(z2dTestWidget(zC2dCheckboxClass::kClassId, {"CHECKBOX_ON", "CHECKBOX_OFF"}));
  // The state has no field to preset here: a box begins checked or not according to which part is
  // visible at first, so hiding the off part makes it start checked.
  root->FindChild("CHECKBOX_OFF"_zl)->m_bInitiallyVisible = false;
  screen.Show(*root);
  auto* box = static_cast<zC2dCheckboxClass*>(root->GetClassInstance());
  ASSERT_TRUE(box);
  z2dTestChanges changes;
  box->m_oOnChanged = changes.Handler();
  EXPECT_TRUE(box->IsChecked());

  box->SetChecked(false);
  EXPECT_EQ(changes.m_iCount, 0) << "SetChecked calls no handler";
  EXPECT_FALSE(box->IsChecked());
  box->SetChecked(true);

  // A click on the visible part turns the state over and reports it, whichever part it is. The box
  // is checked again by this point, so the first click leads to unchecked and the off part becomes
  // the one shown.
  z2dTestClick(box->m_pOn);
  EXPECT_FALSE(box->IsChecked());
  EXPECT_EQ(box->m_pOff->GetWindow()->m_fTargetOpacity, 1.0f);
  EXPECT_EQ(changes.m_iCount, 1);
  z2dTestClick(box->m_pOff);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(changes.m_iCount, 2);
  screen.Hide(*root);
}

TEST_F(z2dElementDescTest, ASliderTakesItsValueFromClicksOnItsBack) {
  z2dTestScreen screen;
  z2dTestTree root(z2dTestWidget(zC2dSliderClass::kClassId, {"SL_BACK", "SL_CURSORBG"}));
  zC2dElementDesc* cursorBack = root->FindChild("SL_CURSORBG"_zl);
  // The cursor's background covers the stretch from 0.25 to 0.75 of the root's width, so a click
  // at x gives the value (x - 0.25) / 0.5, limited to the range 0 to 1.
  cursorBack->m_fPosX = 0.25f;
  cursorBack->m_fSizeX = 0.5f;
  auto* cursor = z2dTestNew<zC2dElementDesc>("SL_CURSOR", cursorBack);
  // Any start other than 0 will do; it lets the check after binding see that the cursor was really
  // moved.
  cursor->m_fPosX = 0.7f;
  screen.Show(*root);
  auto* slider = static_cast<zC2dSliderClass*>(root->GetClassInstance());
  ASSERT_TRUE(slider);
  EXPECT_EQ(cursor->m_fPosX, 0.0f) << "binding puts the cursor at the start";
  z2dTestChanges changes;
  slider->m_oOnChanged = changes.Handler();

  struct Case {
    zFloat x, value;
  };
  // Traced through: 0.1 gives -0.3 and is raised to 0, 0.9 gives 1.3 and is lowered to 1, 0.5
  // gives 0.5, and 0.25 is the left end itself.
  for (const Case c : {Case{0.1f, 0.0f}, Case{0.9f, 1.0f}, Case{0.5f, 0.5f}, Case{0.25f, 0.0f}}) {
    z2dTestClick(slider->m_pBack, c.x);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << c.x;
    EXPECT_FLOAT_EQ(cursor->m_fPosX, c.value) << c.x;
  }
  // Every click is reported, even the first, which leaves the cursor at the 0 where binding had
  // put it.
  EXPECT_EQ(changes.m_iCount, 4);
  // The cursor's window moved with it: half the cursor background's width.
  EXPECT_EQ(cursor->GetWindow()->GetX(), cursorBack->GetWindow()->GetWidth() / 2);

  // The limit belongs to the clicks. A value set by the program is taken as given, moves the
  // cursor beyond its background and is not reported, so callers keep to the range themselves.
  slider->SetValue(1.5f);
  EXPECT_EQ(slider->GetValue(), 1.5f) << "not clamped";
  EXPECT_EQ(cursor->m_fPosX, 1.5f);
  EXPECT_EQ(changes.m_iCount, 4);
  screen.Hide(*root);
}

TEST_F(z2dElementDescTest, AMultipleChoiceStepsRoundItsList) {
  z2dTestScreen screen;
  z2dTestTree root(z2dTestWidget(zC2dMultiChoiceClass::kClassId, {"ENUM_PREV", "ENUM_NEXT"}));
  // The value is a label and not a button like the other parts, so the chosen text can be read
  // from its window's title. It has to be added before the tree is shown, or the class would not
  // be made.
  z2dTestNew<zC2dLabelDesc>("VALUE", root.get());
  screen.Show(*root);
  auto* choice = static_cast<zC2dMultiChoiceClass*>(root->GetClassInstance());
  ASSERT_TRUE(choice);
  z2dTestChanges changes;
  choice->m_oOnChanged = changes.Handler();
  for (const char* text : {"low", "mid", "high"}) choice->AddChoice(zCStringView::FromSz(text));

  // The list is filled but the current index is still -1. Filling it chooses nothing, so a first
  // choice has to come from SetCurrent before the arrows can step.
  z2dTestClick(choice->m_pPrev);
  z2dTestClick(choice->m_pNext);
  EXPECT_EQ(choice->GetCurrent(), -1) << "nothing chosen yet: the arrows do nothing";
  EXPECT_TRUE(choice->GetCurrentText().IsEmpty());
  EXPECT_EQ(changes.m_iCount, 0);

  choice->SetCurrent(2);
  EXPECT_EQ(changes.m_iCount, 0);
  // With three entries, one step up from index 2 wraps to 0, and the step back down from 0 wraps
  // to 2. The names of the parts suggest the opposite directions, so take care when wiring up a
  // layout.
  z2dTestClick(choice->m_pPrev);
  EXPECT_EQ(choice->GetCurrent(), 0) << "ENUM_PREV steps to the following entry, round the end";
  EXPECT_TRUE(choice->m_pValue->GetWindow()->m_sTitle.Equals("low"_zl));
  z2dTestClick(choice->m_pNext);
  EXPECT_EQ(choice->GetCurrent(), 2) << "ENUM_NEXT steps to the preceding one, round the start";
  EXPECT_TRUE(choice->m_pValue->GetWindow()->m_sTitle.Equals("high"_zl));
  EXPECT_EQ(changes.m_iCount, 2);

  // Entry 2 is the current one, so its new text must appear in the window at once, without
  // choosing it again.
  choice->SetChoiceText(2, "top"_zl);
  EXPECT_TRUE(choice->m_pValue->GetWindow()->m_sTitle.Equals("top"_zl));
  EXPECT_EQ(choice->FindChoice("mid"_zl), 1);
  // The search compares whole texts: the beginning of an entry is no match, and -1 stands for not
  // found, the same value as for nothing chosen.
  EXPECT_EQ(choice->FindChoice("mi"_zl), -1);
  screen.Hide(*root);
}

}  // namespace
