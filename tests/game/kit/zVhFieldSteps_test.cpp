/*
 * Saves and loads objects through the member steps for fixed arrays, vectors, embedded objects and
 * game-object pointers, in the text and binary formats. Fixture classes combine these steps, and
 * counters in their elements show temporaries and leaks. Exact expected lines and bytes hold the
 * file layout in place, while recording serializers check single steps. The later tests cut files
 * short and watch the heap during a save. The fixture rebuilds the class registry before each
 * test.
 */
#include "game/kit/zVhFieldSteps.h"

#include "common/core/zHeapEngine.h"
#include "common/core/zLogCapture.h"
#include "common/files/zLocalSentence.h"
#include "common/math/zVec.h"
#include "common/reflection/zRecordingSerializer.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializationTestClasses.h"
#include "engine/game/zGameObject.h"
#include "engine/render/zTexture.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zvhfieldsteps {

using ztest::Hex;
using ztest::LoadBinaryValues;
using ztest::SaveBinaryValues;
using ztest::SplitLines;

int g_iMade = 0;  // elements and temporaries of the counting kinds made since the test began
int g_iLive = 0;  // of those, the ones alive

// Called from the constructors; the matching destructors lower g_iLive alone, so g_iMade keeps the
// total.
void Made() {
  ++g_iMade;
  ++g_iLive;
}

// An embedded component with one member.
class Part : public zISerializable {
  Z_REFLECT_OBJECT(Part, zISerializable, 0x7E5B0001, concrete)

 public:
  Part() { Made(); }
  // Copies count as well, so a temporary made by copying a Part cannot go unnoticed.
  Part(const Part& other) : zISerializable(other), m_uVolume(other.m_uVolume) { Made(); }
  ~Part() override { --g_iLive; }
  bool Serialize(zISerializer& s) override { return zSerializeUIntMember(s, m_uVolume, "m_uVolume"); }
  zUInt32 m_uVolume = 0;
};

// Counting kinds of a game-object pointer, a texture reference and a localized text, as the game
// derives its own pointer kinds.
struct CountedGoPtr : zCTGoPtr<zCGameObject> {
  // Default construction is what gets counted. A copy would skip Made and still lower g_iLive when
  // destroyed, so the tests must not copy the three Counted kinds.
  CountedGoPtr() { Made(); }
  ~CountedGoPtr() { --g_iLive; }
};
struct CountedRef : zCTResourceRef<zCTexture> {
  CountedRef() { Made(); }
  ~CountedRef() { --g_iLive; }
};
struct CountedText : zCLocalSentence {
  CountedText() { Made(); }
  ~CountedText() { --g_iLive; }
};

// The player's help flags between two single members, through the member list.
class HelpOwner : public zISerializable {
  Z_REFLECT_OBJECT(HelpOwner, zISerializable, 0x7E5B0002, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The body comes from the member-list macros below, which keep the order of the members in the
  // file.
  bool Serialize(zISerializer& s) override;
  zUInt32 m_uCount = 0;
  // Stands between two single members so that an array read with too few or too many bytes shows
  // up as a wrong m_fAfter.
  bool m_abHelpScreenUnlock[7] = {};
  zFloat m_fAfter = 0;
};

// A fixed array of each kind that writes no item name, of components and of flags, vectors of
// pairs, components and links, a named component and a pointer member: every form in one file.
class KindsOwner : public zISerializable {
  Z_REFLECT_OBJECT(KindsOwner, zISerializable, 0x7E5B0003, concrete)

 public:
  bool Serialize(zISerializer& s) override {
    // The order of this chain is the order in the file. The first step that fails ends it, and the
    // later members are not asked for.
    const bool ok = zSerializeFixedArrayMember(s, m_apTargets, "m_apTargets") &&
                    zSerializeFixedArrayMember(s, m_arTextures, "m_arTextures") &&
                    zSerializeFixedArrayMember(s, m_alsToolTip, "m_alsToolTip") &&
                    zSerializeFixedArrayMember(s, m_aoParts, "m_aoParts") &&
                    zSerializeFixedArrayMember(s, m_abFlags, "m_abFlags") && zSerialize(s, m_aCells) &&
                    zSerialize(s, m_aoScores) && zSerialize(s, m_apLinks) && zSerializeNamedField(s, m_oPart, "m_oPart") &&
                    zSerializeGoPtrMember(s, m_pTarget) && zSerializeFloatMember(s, m_fAfter, "m_fAfter");
    // The one line a damaged file gives, as the game's reported member lists give it.
    if (!ok && !s.IsSaving()) zReportDamagedInput(s, "the fixture's arrays cannot be read");
    // False is still returned after the report, so the caller also learns of the failure.
    return ok;
  }
  CountedGoPtr m_apTargets[3];
  CountedRef m_arTextures[2];
  CountedText m_alsToolTip[3];
  Part m_aoParts[2];
  bool m_abFlags[7] = {};
  zCTArray<zCInt2> m_aCells;
  zCTArray<Part> m_aoScores;
  // Holds links, not parts: the vector stores pointers, and the tests put nothing but a null link
  // in it.
  zCTArray<Part*> m_apLinks;
  Part m_oPart;
  CountedGoPtr m_pTarget;
  zFloat m_fAfter = 0;
};

// Single members around a named embedded object and a game-object pointer.
class StepsOwner : public zISerializable {
  Z_REFLECT_OBJECT(StepsOwner, zISerializable, 0x7E5B0004, concrete)

 public:
  // Four steps joined by &&, so a failed one leaves the members after it as they were.
  bool Serialize(zISerializer& s) override {
    return zSerializeUIntMember(s, m_uBefore, "m_uBefore") && zSerializeNamedField(s, m_oPart, "m_oPart") &&
           zSerializeGoPtrMember(s, m_pTarget) && zSerializeFloatMember(s, m_fAfter, "m_fAfter");
  }
  zUInt32 m_uBefore = 0;
  Part m_oPart;
  CountedGoPtr m_pTarget;
  zFloat m_fAfter = 0;
};

// Registers the fixture classes together with their base; the object records name their class, as
// in "Part[".
void BuildFieldStepRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(Part),       Z_META_ANNOUNCE(HelpOwner),
      Z_META_ANNOUNCE(KindsOwner),     Z_META_ANNOUNCE(StepsOwner),
  };
  zBuildTestRegistry(kRows);
}

}  // namespace zvhfieldsteps

Z_DECLARE_RELOCATABLE(zvhfieldsteps::Part);

namespace zvhfieldsteps {

// The list gives both the order in the file and the form of each member: two plain values around a
// fixed array.
Z_MEMBER_LIST(HelpOwner,
  Z_SAVED(m_uCount),
  Z_FIXED_ARRAY(m_abHelpScreenUnlock, 0, nullptr),
  Z_SAVED(m_fAfter))
Z_SERIALIZE_MEMBER_LIST(HelpOwner)

using Lines = std::vector<std::string>;

// Every test starts on a registry that knows the fixtures, and leaves no element behind.
class zVhFieldSteps : public ::testing::Test {
 protected:
  // g_iMade starts again from zero, but g_iLive does not: TearDown demands that it is zero
  // already. Fixtures local to a test body are gone by then, so what remains was leaked.
  void SetUp() override {
    BuildFieldStepRegistry();
    g_iMade = 0;
  }
  void TearDown() override { EXPECT_EQ(g_iLive, 0); }
};

Lines SavedLines(zISerializable& object) { return SplitLines(ztest::SaveObject(&object)); }

// The lines of the object between its braces.
Lines Body(zISerializable& object) {
  // Drops the lines up to the first "{" and the closing brace at the end. The object must have
  // such a line, since the search result is used without a check.
  Lines lines = SavedLines(object);
  const auto open = std::find(lines.begin(), lines.end(), "{");
  return Lines(open + 1, lines.end() - 1);
}

// The pattern is uneven and reads differently backwards, so shifted or reversed flags fail the
// comparison.
constexpr bool kHelpFlags[7] = {true, false, true, true, false, false, true};

// ---------------------------------------------------------------------------------------------------
// The fixed-array form at file level

TEST_F(zVhFieldSteps, AFixedArrayOfFlagsIsItsLengthThenEachItemAndTwoCommentLinesThreeLevelsBelowTheOwner) {
  // The single members stand one tab deep, the length and the items three. Seven items with their
  // two comment lines make 21 lines; the two members and the length bring the body to 24.
  HelpOwner owner;
  owner.m_uCount = 4;
  owner.m_fAfter = 2.5f;
  Lines expected = {"\tuint|m_uCount=4", "\t\t\tuint|t_uLength=7"};
  for (int i = 0; i < 7; ++i) {
    expected.push_back("\t\t\tbool|m_abHelpScreenUnlock[" + std::to_string(i) + "]=0");
    expected.push_back("\t\t// ");
    expected.push_back("//");
  }
  expected.push_back("\tfloat|m_fAfter=2.500000");
  EXPECT_EQ(Body(owner), expected);

  // The binary form has no names or comments: 4 bytes for the count, 4 for the length, 7 flags of
  // one byte, and 2.5 as a float, 19 bytes in all.
  EXPECT_EQ(SaveBinaryValues([&](zISerializer& s) { return owner.Serialize(s); }),
            Hex("04000000 07000000 00000000000000 00002040"));
}

TEST_F(zVhFieldSteps, AFixedArrayLoadsBackFromBothFormatsAndALongerStoredArrayLeavesTheNextFieldInPlace) {
  HelpOwner saved;
  std::copy(std::begin(kHelpFlags), std::end(kHelpFlags), saved.m_abHelpScreenUnlock);
  saved.m_fAfter = 2.5f;
  const std::string text = ztest::SaveObject(&saved);
  const std::string bytes = SaveBinaryValues([&](zISerializer& s) { return saved.Serialize(s); });

  // Nine stored flags: the last two go into the surplus temporary, and the float is read as itself.
  std::string longerText = text;
  const std::string lengthLine = "t_uLength=7";
  // The text is edited rather than written out: the length becomes 9 and two items go in after the
  // seventh one's comment lines. Their names x and y do not match the array, which shows that
  // items are taken by position.
  longerText.replace(longerText.find(lengthLine), lengthLine.size(), "t_uLength=9");
  const std::string lastItem = "\t\t\tbool|m_abHelpScreenUnlock[6]=1\n\t\t// \n//\n";
  longerText.insert(longerText.find(lastItem) + lastItem.size(), "\t\t\tbool|x=1\n\t\t\tbool|y=0\n");
  // Count 0, length 9, the seven flags of kHelpFlags, two surplus flags 01 00, then 2.5. If the
  // surplus stayed unread, the float would start two bytes too early.
  const std::string longerBytes = Hex("00000000 09000000 01000101000001 0100 00002040");

  struct Case {
    const char* what;
    bool binary;
    std::string data;
  };
  const Case cases[] = {
      {"text", false, text},
      {"binary", true, bytes},
      {"text, nine stored", false, longerText},
      {"binary, nine stored", true, longerBytes},
  };
  for (const Case& c : cases) {
    HelpOwner loaded;
    // Set to a value that is not in the file, so a load that never reaches the last field cannot
    // pass.
    loaded.m_fAfter = -1;
    const bool ok = c.binary ? LoadBinaryValues(c.data, [&](zISerializer& s) { return loaded.Serialize(s); })
                             : ztest::LoadObject(c.data, &loaded);
    ASSERT_TRUE(ok) << c.what;
    EXPECT_TRUE(std::equal(std::begin(kHelpFlags), std::end(kHelpFlags), loaded.m_abHelpScreenUnlock)) << c.what;
    EXPECT_EQ(loaded.m_fAfter, 2.5f) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------------
// Element kinds

TEST_F(zVhFieldSteps, PointersReferencesAndTextsWriteTheirOwnFieldNamesAndObjectsTheirItemNames) {
  KindsOwner owner;
  owner.m_apTargets[1].SetTargetName("scene:Door"_zl);
  owner.m_arTextures[0].Set("UI"_zl, "bar.dds"_zl);
  owner.m_aoParts[1].m_uVolume = 9;
  const Lines body = Body(owner);

  // Counts whole lines including their tabs. The single pointer m_pTarget also writes iVersion=2,
  // but two tabs deep, so the count of 3 comes from m_apTargets alone.
  const auto count = [&](const std::string& line) { return std::count(body.begin(), body.end(), line); };
  EXPECT_EQ(count("\t\t\t\tint|iVersion=2"), 3);
  EXPECT_EQ(count("\t\t\t\ttxt|m_sTargetName=scene:Door"), 1);
  EXPECT_EQ(count("\t\t\t\ttxt|m_sArchive=UI"), 1);
  // Of the two texture references, the one left empty writes this marker.
  EXPECT_EQ(count("\t\t\t\ttxt|m_sStream=>NULL_STREAM"), 1);
  EXPECT_EQ(count("\t\t\t\tuint|uVersion=1"), 3) << "each text writes its own version";
  for (const std::string& line : body) {
    EXPECT_EQ(line.find("m_apTargets["), std::string::npos) << line;
    EXPECT_EQ(line.find("m_arTextures["), std::string::npos) << line;
    EXPECT_EQ(line.find("m_alsToolTip["), std::string::npos) << line;
  }
  // Embedded objects stand under their item names with their own members between braces.
  const auto part = std::find_if(body.begin(), body.end(), [](const std::string& l) { return l.find("m_aoParts[1]=") != std::string::npos; });
  ASSERT_NE(part, body.end());
  // Compares the start of the line and leaves open what follows "Part[".
  EXPECT_EQ(part->rfind("\t\t\tm_aoParts[1]=Part[", 0), 0u) << *part;
  // Guards the three reads below from running past the end of the body.
  ASSERT_LT(part + 3, body.end());
  EXPECT_EQ(*(part + 1), "\t\t\t{");
  EXPECT_EQ(*(part + 2), "\t\t\t\tuint|m_uVolume=9");
  EXPECT_EQ(*(part + 3), "\t\t\t}");

  // Both formats give the same values back.
  KindsOwner fromText, fromBinary;
  ASSERT_TRUE(ztest::LoadObject(ztest::SaveObject(&owner), &fromText));
  const std::string bytes = SaveBinaryValues([&](zISerializer& s) { return owner.Serialize(s); });
  ASSERT_TRUE(LoadBinaryValues(bytes, [&](zISerializer& s) { return fromBinary.Serialize(s); }));
  // Both loads are checked for filled and empty elements: the named pointer, the set and the null
  // texture, and the second part.
  for (KindsOwner* loaded : {&fromText, &fromBinary}) {
    EXPECT_TRUE(loaded->m_apTargets[1].GetTargetName().Equals("scene:Door"_zl));
    EXPECT_TRUE(loaded->m_arTextures[0] == owner.m_arTextures[0]);
    EXPECT_TRUE(loaded->m_arTextures[1].IsNull());
    EXPECT_EQ(loaded->m_aoParts[1].m_uVolume, 9u);
  }
}

// The arrays hold one element and the input announces two. For the pointer the input is the length
// 2, then version 2 with "a" for the real element, then version 2 with "b" for the temporary.
// Cutting the last value makes the read fail inside the temporary.
TEST_F(zVhFieldSteps, EachSurplusStoredItemIsReadIntoOneTemporaryThatIsDestroyedAlsoWhenItsReadFails) {
  // One surplus item of each kind that makes a temporary; a cut input fails inside that item.
  struct Case {
    const char* what;
    std::vector<std::string> input;
    std::function<bool(zISerializer&)> load;
  };
  CountedGoPtr pointers[1];
  CountedRef references[1];
  CountedText texts[1];
  Part parts[1];
  const Case cases[] = {
      {"pointer", {"2", "2", "a", "2", "b"}, [&](zISerializer& s) { return zSerializeFixedArray(s, pointers, "p"); }},
      {"reference", {"2", "A", "a", "", "B", "b", ""}, [&](zISerializer& s) { return zSerializeFixedArray(s, references, "r"); }},
      {"text", {"2", "1", "", "", "", "5", "a", "1", "", "", "", "5", "b"},
       [&](zISerializer& s) { return zSerializeFixedArray(s, texts, "t"); }},
      {"component", {"2", "{", "1", "{", "2"}, [&](zISerializer& s) { return zSerializeFixedArray(s, parts, "c"); }},
  };
  for (const Case& c : cases) {
    for (bool cut : {false, true}) {
      // Not zero here: the four one-element arrays above are alive throughout, so the test looks
      // for a return to this number.
      const int liveBefore = g_iLive;
      // Reset for each run, as the arrays above have raised it; after the load it must be 1, the
      // single temporary.
      g_iMade = 0;
      zCRecordingSerializer loader(false);
      std::vector<std::string> input = c.input;
      if (cut) input.pop_back();
      loader.Feed(input);
      EXPECT_EQ(c.load(loader), !cut) << c.what << (cut ? ", cut" : "");
      EXPECT_EQ(g_iMade, 1) << c.what << (cut ? ", cut" : "");
      EXPECT_EQ(g_iLive, liveBefore) << c.what << (cut ? ", cut" : "");
    }
  }
  // The real elements hold the first stored item, also after the cut runs.
  EXPECT_EQ(pointers[0].GetTargetName(), "a"_zl);
  EXPECT_TRUE(references[0].m_sArchive.Equals("A"_zl));
  EXPECT_TRUE(texts[0].GetSentenceId().Equals("a"_zl));
  EXPECT_EQ(parts[0].m_uVolume, 1u);
}

// ---------------------------------------------------------------------------------------------------
// Vectors at file level

TEST_F(zVhFieldSteps, TheOldestVectorLayoutLoadsPairsWithEitherHeaderAndConsumesItsTrailingWord) {
  // The count 2, the pairs (1, 2) and (3, 4), and the trailing word that this layout puts after
  // its items.
  const std::string items = Hex("02000000 01000000 02000000 03000000 04000000 2222BBAA");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"root class", Hex("1111BBAA 0E000000") + "zISerializable" + Hex("01000000 00000000") + items},
      {"own class", Hex("1111BBAA") + ztest::BinaryString("zCInt2") + Hex("01000000 00000000") + ztest::BinaryString("") +
                        Hex("00000000 00000000") + items},
  };
  for (const Case& c : cases) {
    zCTArray<zCInt2> pairs;
    zUInt32 next = 0;
    // A known word follows the vector. Reading it back as 0x5A5A5A5A proves that the load stopped
    // exactly behind the trailing word; otherwise next would hold that word instead.
    ASSERT_TRUE(LoadBinaryValues(c.bytes + Hex("5A5A5A5A"), [&](zISerializer& s) {
      return zSerializeVector(s, pairs) && s.UInt32(next, "");
    })) << c.what;
    ASSERT_EQ(pairs.GetCount(), 2u) << c.what;
    EXPECT_EQ(pairs[0], zCInt2(1, 2)) << c.what;
    EXPECT_EQ(pairs[1], zCInt2(3, 4)) << c.what;
    EXPECT_EQ(next, 0x5A5A5A5Au) << c.what << ": the trailing word was read";
  }

  // Cut after the first item: that item, one default pair after it, and false.
  const std::string cut = Hex("1111BBAA 0E000000") + "zISerializable" + Hex("01000000 00000000 02000000 01000000 02000000");
  zCTArray<zCInt2> pairs;
  // An old element that must not survive: the failed load still replaces it.
  pairs.Append(zCInt2(7, 7));
  EXPECT_FALSE(LoadBinaryValues(cut, [&](zISerializer& s) { return zSerializeVector(s, pairs); }));
  ASSERT_EQ(pairs.GetCount(), 2u);
  EXPECT_EQ(pairs[0], zCInt2(1, 2));
  EXPECT_EQ(pairs[1], zCInt2(0, 0));
}

TEST_F(zVhFieldSteps, AVectorLoadDestroysTheOldElementsEvenWhenItFails) {
  zCTArray<Part> parts;
  parts.AppendDefault(3);
  ASSERT_EQ(g_iLive, 3);
  // One stored element, whose object record is cut.
  EXPECT_FALSE(LoadBinaryValues(Hex("01000000"), [&](zISerializer& s) { return zSerializeVector(s, parts); }));
  // Compares with the array's own count, so it holds whether or not the failed load leaves an
  // element behind. Any of the three old parts still alive would make g_iLive larger.
  EXPECT_EQ(g_iLive, int(parts.GetCount())) << "the three old parts are gone";
  parts.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Member steps

TEST_F(zVhFieldSteps, NamedObjectsAndPointersStandOneLevelBelowTheOwnersMembersAndAFailedStepEndsTheOwner) {
  StepsOwner owner;
  owner.m_oPart.m_uVolume = 3;
  owner.m_pTarget.SetTargetName("Gate"_zl);
  const Lines body = Body(owner);
  // The reads below go up to index 7, so a shorter body has to stop the test here.
  ASSERT_GE(body.size(), 8u);
  EXPECT_EQ(body[0], "\tuint|m_uBefore=0");
  // The object's record opens where a single member stands, its members one level deeper; the
  // pointer writes only its own fields, at the level of those members.
  EXPECT_EQ(body[1].rfind("\tm_oPart=Part[", 0), 0u) << body[1];
  EXPECT_EQ(body[2], "\t{");
  EXPECT_EQ(body[3], "\t\tuint|m_uVolume=3");
  EXPECT_EQ(body[4], "\t}");
  EXPECT_EQ(body[5], "\t\tint|iVersion=2");
  EXPECT_EQ(body[6], "\t\ttxt|m_sTargetName=Gate");
  EXPECT_EQ(body[7], "\tfloat|m_fAfter=0.000000");

  // The pointer's name fails to read: nothing after it is asked for.
  zCRecordingSerializer loader(false);
  // In order: 5 for m_uBefore, the object's opening, 6 for its volume, 2 for the pointer's
  // version, its name, and 1.5 for m_fAfter.
  loader.Feed({"5", "{", "6", "2", "Gate", "1.5"});
  // Operations count from 0, so number 4 is the pointer's name. It is recorded and uses up its
  // input, which is why both numbers below are 5; the 1.5 stays unread and m_fAfter keeps its 0.
  loader.failAt = 4;
  EXPECT_FALSE(owner.Serialize(loader));
  EXPECT_EQ(loader.ops.size(), 5u);
  EXPECT_EQ(loader.nextInput, 5u);
  EXPECT_EQ(owner.m_uBefore, 5u);
  EXPECT_EQ(owner.m_oPart.m_uVolume, 6u);
  EXPECT_EQ(owner.m_fAfter, 0.0f);
}

TEST_F(zVhFieldSteps, TheOlderNamesWriteWhatTheStepsTheyNameWrite) {
  Part part;
  Part* link = nullptr;
  CountedGoPtr pointer;
  // Runs one step on a fresh recording saver, so the lines of different steps can be compared
  // directly.
  const auto lines = [](const std::function<bool(zISerializer&)>& step) {
    zCRecordingSerializer saver(true);
    EXPECT_TRUE(step(saver));
    return saver.Lines();
  };
  const Lines object = lines([&](zISerializer& s) { return zSerializeNamedField(s, part, "m_oPart"); });
  EXPECT_EQ(object, (Lines{"\tobject m_oPart={", "\t\tuint m_uVolume=0"}));
  // The older names are compared with the lines recorded above, not with a second written list, so
  // the two cannot differ unnoticed.
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeNamedValueG1(s, part, "m_oPart"); }), object);
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeNamedValueG3(s, part, "m_oPart"); }), object);
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeNamedField(s, link, "m_pLink"); }), (Lines{"\tlink m_pLink=NULL"}));

  const Lines goPtr = lines([&](zISerializer& s) { return zSerializeGoPtrMember(s, pointer); });
  EXPECT_EQ(goPtr, (Lines{"\t\tint iVersion=2", "\t\tstring m_sTargetName="}));
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeGoPtrFieldG1(s, pointer); }), goPtr);
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeGoPtrFieldG1b(s, pointer); }), goPtr);

  // The bare value step adds no level.
  bool flag = true;
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeValue(s, flag, "b"); }), (Lines{"bool b=1"}));
  // One tab, against two when the same pointer is written by the member step above.
  EXPECT_EQ(lines([&](zISerializer& s) { return zSerializeValue(s, pointer); }), (Lines{"\tint iVersion=2", "\tstring m_sTargetName="}));
}

// ---------------------------------------------------------------------------------------------------
// Damaged files

// Every form with values in it, as a file of each format holds it.
void FillKinds(KindsOwner& owner) {
  owner.m_apTargets[0].SetTargetName("level:Gate"_zl);
  owner.m_arTextures[1].Set("UI"_zl, "bar.dds"_zl);
  owner.m_aoParts[0].m_uVolume = 4;
  std::copy(std::begin(kHelpFlags), std::end(kHelpFlags), owner.m_abFlags);
  owner.m_aCells.Append(zCInt2(1, 2));
  owner.m_aCells.Append(zCInt2(-3, 4));
  owner.m_aoScores.AppendDefault().m_uVolume = 6;
  owner.m_apLinks.Append(nullptr);
  owner.m_oPart.m_uVolume = 8;
  owner.m_pTarget.SetTargetName("Hangar"_zl);
  owner.m_fAfter = 1.25f;
}

// A load as the game's file loaders make it: a failure nothing told yet gives the file's one line.
bool LoadReported(const std::string& data, bool binary, KindsOwner& owner) {
  zCMemoryStream stream = ztest::StreamOf(data);
  zCTStringTextFile text(ztest::View(data));
  zCBinaryLoader binaryLoader;
  zCTextLoader textLoader;
  // Both loaders exist, but just the one chosen here is opened; the report at the end needs it as
  // the common base type.
  zISerializer& loader = binary ? static_cast<zISerializer&>(binaryLoader) : textLoader;
  const bool ok = binary ? binaryLoader.Open(stream) && binaryLoader.SerializeRoot(&owner, "Save")
                         : textLoader.Open(text) && textLoader.SerializeRoot(&owner, "Save");
  // The owner may already have reported the same failure from its Serialize. The test counts one
  // line in all, so a second report on the same loader must add nothing.
  if (!ok) zReportDamagedInput(loader, "the fixture file cannot be read");
  return ok;
}

TEST_F(zVhFieldSteps, EveryCutOfAFileHoldingEachFormFailsWithOneLineAndLeavesTheOwnerAsItWas) {
  KindsOwner saved;
  FillKinds(saved);
  // Index 0 is the text file and index 1 the binary one, so the loop variable also serves as the
  // format flag.
  const std::string files[2] = {ztest::SaveGraph(&saved), ztest::SaveGraphBinary(&saved)};
  const std::string savedText = ztest::SaveObject(&saved);
  for (int binary = 0; binary < 2; ++binary) {
    const std::string& whole = files[binary];
    {
      // The whole file has to load first; without that, failing cuts would prove nothing.
      KindsOwner loaded;
      ASSERT_TRUE(binary ? ztest::LoadGraphBinary(whole, &loaded) : ztest::LoadGraph(whole, &loaded));
      EXPECT_EQ(ztest::SaveObject(&loaded), savedText) << (binary ? "binary" : "text");
    }
    // Tries each length from the empty file to one byte short of the whole.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      KindsOwner loaded;
      // Values that are not in the file, so an owner that was emptied or half filled by the failed
      // load differs from the snapshot. A vector step alone drops its old elements on failure, as
      // tested above, so it is the root load that must keep them.
      loaded.m_aCells.Append(zCInt2(9, 9));
      loaded.m_aoScores.AppendDefault().m_uVolume = 5;
      loaded.m_fAfter = -2;
      const std::string before = ztest::SaveObject(&loaded);
      const int liveBefore = g_iLive;
      // Opened after the snapshot, so it collects the output of this load alone.
      zCLogCapture log;
      const bool ok = LoadReported(whole.substr(0, cut), binary, loaded);
      const std::string where = std::string(binary ? "binary" : "text") + " cut at " + std::to_string(cut);
      if (ok) {
        // Only the text format's last line break may go.
        EXPECT_FALSE(binary) << where;
        EXPECT_EQ(ztest::SaveObject(&loaded), savedText) << where;
        continue;
      }
      const std::string written = log.Written();
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << where << ": " << written;
      EXPECT_EQ(ztest::SaveObject(&loaded), before) << where;
      // Catches elements that the failed load made and did not destroy; the parts of saved and
      // loaded are in both numbers.
      EXPECT_EQ(g_iLive, liveBefore) << where;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Allocation

// A saver that does nothing with the values and checks, at every operation, that the engine heap
// holds no more than it did when the form began.
class zCHeapProbeSaver : public zCRecordingSerializer {
 public:
  zCHeapProbeSaver() : zCRecordingSerializer(true) {}
  zSize m_uBaseline = zheap::Stats().inUseBytes;
  int m_iGrowths = 0;
  int m_iOperations = 0;
  void Probe() {
    ++m_iOperations;
    // A difference in either direction counts, so freed memory is noticed as well as new memory.
    if (zheap::Stats().inUseBytes != m_uBaseline) ++m_iGrowths;
  }
  // The length, the items and the comments come through these three overrides. An operation that
  // is not overridden would go to the recording base without a probe.
  bool UInt32(zUInt32&, zSz) override { Probe(); return true; }
  bool Object(zISerializable*, zSz) override { Probe(); return true; }
  void Comment(zSz) override { Probe(); }
};

TEST_F(zVhFieldSteps, SavingSeventyTwoComponentsFormatsEveryItemNameWithoutTheHeap) {
  Part sounds[72];
  // Reset after the array is made, since its 72 parts have been counted; saving must add no
  // temporaries.
  g_iMade = 0;
  zCHeapProbeSaver saver;
  // Taken again here, directly before the save, so nothing done while the saver was set up can
  // shift the comparison.
  saver.m_uBaseline = zheap::Stats().inUseBytes;
  ASSERT_TRUE(zSerializeFixedArray(saver, sounds, "m_aoSoundCpts"));
  // One length, then an object and a comment for each of the 72 parts: 145 operations. The check
  // makes sure that the probes really ran, as zero growths would otherwise mean little.
  EXPECT_EQ(saver.m_iOperations, 1 + 72 * 2);
  EXPECT_EQ(saver.m_iGrowths, 0);
  EXPECT_EQ(g_iMade, 0);
}

}  // namespace zvhfieldsteps
