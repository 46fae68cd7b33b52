/*
 * Checks how animation sheets are read from ini text, and how the animation records in them count
 * frames and survive serialisation. The sheet tests write a file into a test folder, load it and
 * compare a flattened copy of the sheet's animations. The record tests call the frame functions
 * directly, or send a record through a holder object as text and as binary. The last test compares
 * the alignment enum's reflected values with a table. Tests that use the resource manager, the
 * serializer or the enum's meta class build the type registry first, while those that make sheets
 * on the stack do without it.
 */
#include "engine/particles/zSpriteSheet.h"

#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zSerializer.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Carries one animation record the way a particle setting embeds it.
class zCSpriteAnimHolder : public zISerializable {
  Z_REFLECT_OBJECT(zCSpriteAnimHolder, zISerializable, 0x7E5731A1, concrete)

 public:
  // Passes the record's own result on, so a record that fails to load makes the whole holder fail
  // to load.
  bool Serialize(zISerializer& serializer) override { return zSerializeRecordMember(serializer, m_oAnim); }
  zCSpriteAnimDef m_oAnim;
};

void BuildSpriteRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCSpriteAnimDef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCSpriteSheet),  Z_META_ANNOUNCE(zCSpriteAnimHolder), Z_META_ANNOUNCE(zEGfxAlign),
  };
  zBuildTestRegistry(kRows);
}

// Flat copy of one map entry, holding just what the sheet tests compare: the name and the frame
// range.
struct zSSheetAnim {
  std::string name;
  zInt32 start, end;
};

// Keeps the map's iteration order, so a comparison with an expected list checks the sorting as
// well as the contents.
std::vector<zSSheetAnim> SheetAnims(const zCSpriteSheet& sheet) {
  std::vector<zSSheetAnim> out;
  for (const auto& [name, anim] : sheet.m_oAnims) out.push_back({zTestStr(name), anim.m_iStart, anim.m_iEnd});
  return out;
}

// Needed by EXPECT_EQ, which compares whole vectors of these entries element by element.
bool operator==(const zSSheetAnim& a, const zSSheetAnim& b) {
  return a.name == b.name && a.start == b.start && a.end == b.end;
}

// GoogleTest finds this by argument-dependent lookup and prints a mismatch as "Walk 0..7" instead
// of raw bytes, so it has to stay in the namespace of the type.
void PrintTo(const zSSheetAnim& a, std::ostream* os) { *os << a.name << " " << a.start << ".." << a.end; }

// A sheet made and destroyed by its manager, as the resource system makes them.
struct zSPooledSheet {
  zSPooledSheet() : m_pSheet(static_cast<zCSpriteSheet*>(zTestResourceManager<zCSpriteSheet>().CreateResource())) {}
  // The sheet goes back to the manager that made it and is never deleted directly. Each holder
  // must stay the only one for its sheet, or the sheet would be handed back twice.
  ~zSPooledSheet() { zTestResourceManager<zCSpriteSheet>().DestroyResource(m_pSheet); }
  zCSpriteSheet* operator->() const { return m_pSheet; }
  zCSpriteSheet& operator*() const { return *m_pSheet; }
  zCSpriteSheet* m_pSheet;
};

}  // namespace

// Entries are numbered from 0 and reading ends at the first number without a name. In the first
// case 0 and 1 are read, 2 is missing, and so Jump at 3 is left out although its keys are
// complete.
TEST(zCSpriteSheet, AnimationsAreReadUpToTheFirstMissingNumber) {
  zTestFolder folder;
  struct Case {
    const char* what;
    std::string text;
    std::vector<zSSheetAnim> anims;  // in the sheet's order: shorter names first
  } cases[] = {
      {"animation 3 follows a gap and is never read",
       "[Animations]\nAnim0Name=Walk\nAnim0Start=0\nAnim0End=7\nAnim1Name=Run\nAnim1Start=8\nAnim1End=15\n"
       "Anim3Name=Jump\nAnim3Start=16\nAnim3End=20\n",
       {{"Run", 8, 15}, {"Walk", 0, 7}}},
      {"a name alone gives frames 0 to 0", "[Animations]\nAnim0Name=Idle\n", {{"Idle", 0, 0}}},
      {"a later entry of the same name replaces the frames",
       "[Animations]\nAnim0Name=Spin\nAnim0Start=1\nAnim0End=4\nAnim1Name=Spin\nAnim1Start=5\nAnim1End=9\n",
       {{"Spin", 5, 9}}},
      {"frames that are no numbers count as 0", "[Animations]\nAnim0Name=Odd\nAnim0Start=x\nAnim0End=\n",
       {{"Odd", 0, 0}}},
      {"other sections are not read", "[Other]\nAnim0Name=Walk\n", {}},
      {"names that sort by length, then by text", "[Animations]\nAnim0Name=bb\nAnim1Name=c\nAnim2Name=ab\n",
       {{"c", 0, 0}, {"ab", 0, 0}, {"bb", 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file and loads it into a fresh sheet, so no animation of an
    // earlier case can show up in a later one.
    const std::string path = folder / "sheet.ini";
    zTestFolder::Write(path, c.text);
    zCSpriteSheet sheet;
    // Loading reports success even for the case that finds no animation at all; only the contents
    // tell the cases apart.
    EXPECT_TRUE(sheet.LoadFile(zCString::FromSz(path.c_str())));
    EXPECT_EQ(SheetAnims(sheet), c.anims);
    EXPECT_EQ(zTestStr(sheet.m_sFilePath), path);
  }

  // What the file does not say keeps the record's defaults.
  zTestFolder::Write(folder / "idle.ini", "[Animations]\nAnim0Name=Idle\n");
  zCSpriteSheet sheet;
  sheet.LoadFile(zCString::FromSz((folder / "idle.ini").c_str()));
  // The map's at() throws if Idle was not loaded, which fails the test before any default is
  // compared.
  const zCSpriteAnimDef& idle = sheet.m_oAnims.at(zCString::FromSz("Idle"));
  EXPECT_EQ(idle.m_fFps, 25.0f);
  EXPECT_TRUE(idle.m_bLoop);
  EXPECT_FALSE(idle.m_bHorizontalFlip);
}

TEST(zCSpriteSheet, AMissingFileOrAFolderLoadsAnEmptySheet) {
  // The pooled sheets below come from the resource manager, so the registry is built before the
  // first of them.
  BuildSpriteRegistry();
  zTestFolder folder;
  // Three paths without a readable sheet: a file that was never written, the folder itself and a
  // default-constructed string. Each one still has to load successfully.
  for (const std::string& path : {folder / "none.ini", folder.Path(), std::string()}) {
    SCOPED_TRACE(path);
    zSPooledSheet sheet;
    EXPECT_TRUE(sheet->LoadFile(zCString::FromSz(path.c_str())));
    EXPECT_TRUE(sheet->m_oAnims.empty());
  }

  // Default content keeps the animations; unloading drops them and the path.
  zTestFolder::Write(folder / "a.ini", "[Animations]\nAnim0Name=A\n");
  zSPooledSheet sheet;
  sheet->LoadFile(zCString::FromSz((folder / "a.ini").c_str()));
  // Making the default content forgets the file path but leaves the map alone, so animation A is
  // still there until Unload.
  sheet->MakeDefault();
  EXPECT_TRUE(sheet->HoldsDefaultContent());
  EXPECT_EQ(sheet->m_sFilePath.GetLength(), 0u);
  EXPECT_EQ(sheet->m_oAnims.size(), 1u);
  sheet->Unload();
  EXPECT_TRUE(sheet->m_oAnims.empty());
}

// Cuts a valid sheet after every possible number of characters, so the text ends once inside each
// header, key, quoted name and number. Any cut must load, and with at most the two animations of
// the whole text.
TEST(zCSpriteSheet, DamagedSheetFilesLoadWhatTheyHoldAndNeverFail) {
  zTestFolder folder;
  const std::string whole =
      "[Animations]\nAnim0Name=\"Walk ; left\"\nAnim0Start=3\nAnim0End=9\nAnim1Name=Run\nAnim1End=12\n";
  const std::string path = folder / "cut.ini";
  // The bound is inclusive: the last pass writes the uncut text, and the load after the loop
  // relies on finding it still in the file.
  for (size_t length = 0; length <= whole.size(); ++length) {
    zTestFolder::Write(path, whole.substr(0, length));
    zCSpriteSheet sheet;
    ASSERT_TRUE(sheet.LoadFile(zCString::FromSz(path.c_str()))) << length;
    EXPECT_LE(sheet.m_oAnims.size(), 2u) << length;
  }
  zCSpriteSheet sheet;
  sheet.LoadFile(zCString::FromSz(path.c_str()));
  // The quotes around the name are dropped and the semicolon between them is kept, not taken for a
  // comment. Run has no start key and gets 0.
  EXPECT_EQ(SheetAnims(sheet), (std::vector<zSSheetAnim>{{"Run", 0, 12}, {"Walk ; left", 3, 9}}));

  // The most negative value is written as -2147483647 - 1 because 2147483648 does not fit an int
  // literal. The control-byte text passes its length, 12 + 1 + 11 + 2 = 26, since a string built
  // from the bare literal would end at the zero byte after the header. In the long-line case the
  // key takes 10 of the 511 characters, which leaves 501 for the name, and Anim1 on the next line
  // is still read.
  struct Case {
    const char* what;
    std::string text;
    std::vector<zSSheetAnim> anims;
  } cases[] = {
      {"numbers at both ends of the 32-bit range", "[Animations]\nAnim0Name=A\nAnim0Start=-2147483648\nAnim0End=2147483647\n",
       {{"A", -2147483647 - 1, 2147483647}}},
      {"an empty name", "[Animations]\nAnim0Name=\n", {{"", 0, 0}}},
      // The reader's lines hold 511 characters: the name keeps what fits after its key.
      {"a line longer than the reader's lines",
       "[Animations]\nAnim0Name=" + std::string(5000, 'n') + "\nAnim1Name=B\n", {{"B", 0, 0}, {std::string(501, 'n'), 0, 0}}},
      {"control bytes and no line ends", std::string("[Animations]\0Anim0Name=A\x01\x02", 26), {}},
      {"an unclosed header", "[Animations\nAnim0Name=A\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zTestFolder::Write(path, c.text);
    zCSpriteSheet damaged;
    EXPECT_TRUE(damaged.LoadFile(zCString::FromSz(path.c_str())));
    EXPECT_EQ(SheetAnims(damaged), c.anims);
  }
}

// The frame is the time multiplied by the rate, cut to a whole number and counted from the start.
// At 25 frames a second 0.13 s gives 3.25, so frame 3. At 0.41 s the count is 10: a loop of ten
// frames wraps to 0, and a single pass stays on 9 and is finished. For 10 to 13, 0.2 s gives 5,
// which wraps over four frames to 1, so frame 11. The last case spans 2^32 frames, a count that 32
// bits cannot hold.
TEST(zCSpriteAnimDef, FramesRunFromStartToEndAndStopOnlyWhenNotLooping) {
  struct Case {
    const char* what;
    zInt32 start, end;
    bool loop;
    zFloat time;
    zInt32 frame;
    bool finished;
  } cases[] = {
      {"the first frame at 0", 0, 9, true, 0.0f, 0, false},
      {"one frame every 1/25 s", 0, 9, true, 0.13f, 3, false},
      {"a loop starts again after 0.4 s", 0, 9, true, 0.41f, 0, false},
      {"a single pass ends on its last frame", 0, 9, false, 0.41f, 9, true},
      {"frames counted from the start", 10, 13, true, 0.2f, 11, false},
      {"a time before the start counts as 0", 4, 6, true, -1.0f, 4, false},
      {"an end before the start answers the start", 5, 2, true, 0.3f, 5, false},
      {"frames across the whole range", -2147483647 - 1, 2147483647, true, 1.0f, -2147483647 - 1 + 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rate is not set, so every case runs at the record's default of 25 frames a second.
    zCSpriteAnimDef anim;
    anim.m_iStart = c.start;
    anim.m_iEnd = c.end;
    anim.m_bLoop = c.loop;
    EXPECT_EQ(anim.GetFrame(c.time), c.frame);
    EXPECT_EQ(anim.IsFinished(c.time), c.finished);
  }
  zCSpriteAnimDef anim;
  // An untouched record runs from 0 to 9: ten frames at 25 a second last 0.4 s.
  EXPECT_FLOAT_EQ(anim.GetDuration(), 0.4f);
}

TEST(zCSpriteAnimDef, OlderRecordsLackTheNameAndTheFlip) {
  BuildSpriteRegistry();
  // The values set here differ from the record's defaults, such as 12 against 25 frames a second
  // and an end of 5 against 9, so a field lost on the way cannot pass unnoticed.
  zCSpriteAnimHolder holder;
  holder.m_oAnim.m_sName = "Walk"_zl;
  holder.m_oAnim.m_fFps = 12.0f;
  holder.m_oAnim.m_iStart = 2;
  holder.m_oAnim.m_iEnd = 5;
  holder.m_oAnim.m_bLoop = false;
  holder.m_oAnim.m_bHorizontalFlip = true;
  const std::string text = zTestSaveText(holder);
  const size_t version = text.find("iVersion=3");
  // The offsets in the saved text show the order in which the fields were written. The name and
  // the flip come last, after the fields that all versions share.
  const size_t fps = text.find("m_fFps"), start = text.find("m_iStart"), end = text.find("m_iEnd");
  const size_t loop = text.find("m_bLoop"), name = text.find("m_sName"), flip = text.find("m_bHorizontalFlip");
  ASSERT_NE(version, std::string::npos) << text;
  EXPECT_TRUE(version < fps && fps < start && start < end && end < loop && loop < name && name < flip) << text;

  zCSpriteAnimHolder loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(zTestStr(loaded.m_oAnim.m_sName), "Walk");
  EXPECT_TRUE(loaded.m_oAnim.m_bHorizontalFlip);
  zCSpriteAnimHolder binary;
  ASSERT_TRUE(zTestLoadBinary(binary, zTestSaveBinary(holder)));
  EXPECT_EQ(binary.m_oAnim.m_iEnd, 5);
  EXPECT_TRUE(binary.m_oAnim.m_bHorizontalFlip);

  // Version 1 stored neither the name nor the flip, version 2 no flip: whatever follows is not
  // theirs, and the record keeps an empty name and no flip.
  const std::string nameLine = text.substr(text.rfind('\n', name) + 1, text.find('\n', name) - text.rfind('\n', name));
  // The start lies just after the previous line end and the length reaches up to and including the
  // next one. With line ends at 40 and 60 that is 20 characters from 41, so cutting the line out
  // leaves no blank line behind.
  const std::string flipLine = text.substr(text.rfind('\n', flip) + 1, text.find('\n', flip) - text.rfind('\n', flip));
  struct Case {
    const char* version;
    std::string text;
    bool named;
  } cases[] = {
      {"1", zTestReplace(zTestReplace(zTestReplace(text, "iVersion=3", "iVersion=1"), nameLine, ""), flipLine, ""), false},
      {"2", zTestReplace(zTestReplace(text, "iVersion=3", "iVersion=2"), flipLine, ""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    zCSpriteAnimHolder loaded;
    // Stale values are set first: a load that merely skipped the absent fields would leave them in
    // place and fail the checks below.
    loaded.m_oAnim.m_sName = "Stale"_zl;
    loaded.m_oAnim.m_bHorizontalFlip = true;
    ASSERT_TRUE(zTestLoadText(loaded, c.text)) << c.text;
    EXPECT_EQ(zTestStr(loaded.m_oAnim.m_sName), c.named ? "Walk" : "");
    EXPECT_FALSE(loaded.m_oAnim.m_bHorizontalFlip);
    EXPECT_EQ(loaded.m_oAnim.m_iEnd, 5);
    EXPECT_EQ(loaded.m_oAnim.m_fFps, 12.0f);
  }

  // A record cut before its last field fails and keeps what it had.
  zCSpriteAnimHolder cut;
  // The text still says version 3, so the missing flip is an error here and not an older layout.
  // The end then reads 9, the default, although the text held 5 ahead of the cut: fields read
  // before the failure do not reach the record.
  ASSERT_FALSE(zTestLoadText(cut, zTestReplace(text, flipLine, "")));
  EXPECT_EQ(zTestStr(cut.m_oAnim.m_sName), "");
  EXPECT_EQ(cut.m_oAnim.m_iEnd, 9);
}

TEST(zEGfxAlign, TheThreeAlignmentsCarryTheirLabelsAndIds) {
  BuildSpriteRegistry();
  // The cast gives null if the registered meta class is not an enum type, and the assertion stops
  // the test before it is used.
  auto* type = dynamic_cast<zCEnumMetaType*>(zEGfxAlign::GetStaticMetaClass());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetId(), 0x7140051u);
  // Listed in the order of the type's value records, because the loop uses one index for both. The
  // ids are written out as they do not run on evenly: Right ends in 56, not 54.
  const struct {
    zInt32 value;
    const char* name;
    const char* label;
    zUInt32 id;
  } cases[] = {
      {zEGfxAlign::Left, "zEGfxAlign::Left", "Left/Top", 0x7140052},
      {zEGfxAlign::Center, "zEGfxAlign::Center", "Center", 0x7140053},
      {zEGfxAlign::Right, "zEGfxAlign::Right", "Right/Bottom", 0x7140056},
  };
  ASSERT_EQ(type->GetValueCount(), 3u);
  for (zUInt i = 0; i < 3; ++i) {
    const zCMetaEnumValue* value = type->GetValueRecord(i);
    EXPECT_EQ(value->m_iValue, cases[i].value) << i;
    EXPECT_EQ(value->GetId(), cases[i].id) << i;
    EXPECT_EQ(zTestStr(value->GetName()), cases[i].name) << i;
    EXPECT_EQ(zTestStr(value->GetLabel()), cases[i].label) << i;
    // Looking a value up must give the very record found by index, not an equal copy.
    EXPECT_EQ(type->FindValue(cases[i].value), value) << i;
  }
}
