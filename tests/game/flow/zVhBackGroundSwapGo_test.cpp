/*
 * Checks the background swapper: loading files of minor versions 0 to 2, both save formats,
 * binding by name, and the moving and showing of its pieces. The serialization tests need only a
 * registry and a swapper with recognizable names. The behaviour tests use SwapperStage, which
 * binds a swapper to real pieces and places it in a scene whose game has a state with swapper
 * slots on top. From there a test calls Start, Advance or PostRegister and reads the pieces'
 * visibility and position or the state's slots. The last tests compare the backdrop rotation with
 * quaternions worked out by hand.
 */
#include "game/flow/zVhBackGroundSwapGo.h"

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

void BuildSwapperRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),  Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zIGoPtr),        Z_META_ANNOUNCE(zCVhBackGroundSwapGo),
  };
  zBuildTestRegistry(kRows);
}

// The swapper as a file of an older minor version held it: its game-object fields, then the rows
// that version had; up to 1.1 a first "m_apNextPrefab" array (taken from `first`) before the second.
class zCOldSwapperWriter : public zISerializable {
 public:
  // Keeps references only, so both swappers must outlive the writer.
  zCOldSwapperWriter(zCVhBackGroundSwapGo& swapper, zCVhBackGroundSwapGo& first, zUInt16 minor)
      : m_rSwapper(swapper), m_rFirst(first), m_uMinor(minor) {}
  // Class and id are the swapper's own, so the saved text is read back as an ordinary swapper.
  zCMetaClass* GetMetaClass() const override { return m_rSwapper.GetMetaClass(); }
  zUInt32 GetClassId() const override { return m_rSwapper.GetClassId(); }
  bool Serialize(zISerializer& s) override {
    // The qualified call writes the game-object fields alone; the swapper's own Serialize would
    // add its present rows as well.
    if (!m_rSwapper.zCGameObject::Serialize(s)) return false;
    const zSMemberList& list = zCVhBackGroundSwapGo::GetMemberList();
    for (zUInt32 i = 0; i < list.uCount; ++i) {
      const zSMemberRow& row = list.pRows[i];
      // A row exists from its since-version up to, but not including, its before-version, where 0
      // means it was never dropped. A row with before-version 2 is written for minor 0 and 1 and
      // skipped for 2; a row since 1 is skipped for minor 0.
      if (row.u16SinceMinor > m_uMinor || (row.u16BeforeMinor && m_uMinor >= row.u16BeforeMinor)) continue;
      // Dropped rows take their values from the other swapper, whose names begin with "old_", so a
      // loader that kept the wrong array is found out.
      if (!row.pfnSave(s, row.u16BeforeMinor ? &m_rFirst : &m_rSwapper, row)) return false;
    }
    return true;
  }
  std::string Save() {
    zCMetaClass* meta = GetMetaClass();
    // The version sits on the meta class, which other swappers share. It is changed just for this
    // save and put back to 1.2, so the load that follows runs with the current version.
    meta->SetVersion(1, m_uMinor);
    std::string text = zTestSaveText(*this);
    meta->SetVersion(1, 2);
    return text;
  }

 private:
  zCVhBackGroundSwapGo& m_rSwapper;
  zCVhBackGroundSwapGo& m_rFirst;
  zUInt16 m_uMinor;
};

// Gives each pointer a name of its own: with the prefix "old_", entry 7 of the second list becomes
// "old_b7". A mix-up of lists, indices or sources can then be read off the name.
void Name(zCVhBackGroundSwapGo& s, const char* prefix) {
  s.m_pFarPrefab.SetTargetName(zCStringView::FromSz((std::string(prefix) + "far").c_str()));
  for (int i = 0; i < zCVhBackGroundSwapGo::kListSize; ++i) {
    s.m_apPrefab[i].SetTargetName(zCStringView::FromSz((std::string(prefix) + "a" + std::to_string(i)).c_str()));
    s.m_apNextPrefab[i].SetTargetName(zCStringView::FromSz((std::string(prefix) + "b" + std::to_string(i)).c_str()));
  }
  s.m_fPrefabStep = 250.0f;
  s.m_bIsFrontSwapper = true;
}

}  // namespace

TEST(zVhBackGroundSwapGo, OlderFilesReadWhatTheyHeldAndTheSecondListWins) {
  BuildSwapperRegistry();
  for (zUInt16 minor : {0, 1, 2}) {
    SCOPED_TRACE(minor);
    zCVhBackGroundSwapGo saved, first;
    Name(saved, "");
    Name(first, "old_");
    const std::string text = zCOldSwapperWriter(saved, first, minor).Save();
    zCVhBackGroundSwapGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    // Minor 0 had neither the far prefab nor the front flag, so both keep the values of a fresh
    // swapper. The step and the two lists are there in every version tested.
    EXPECT_STREQ(loaded.m_pFarPrefab.GetTargetName().GetText(), minor >= 1 ? "far" : "");
    EXPECT_EQ(loaded.m_bIsFrontSwapper, minor >= 1);
    EXPECT_STREQ(loaded.m_apPrefab[3].GetTargetName().GetText(), "a3");
    EXPECT_STREQ(loaded.m_apNextPrefab[7].GetTargetName().GetText(), "b7") << "the second array";
    EXPECT_EQ(loaded.m_fPrefabStep, 250.0f);
  }
}

TEST(zVhBackGroundSwapGo, BothFormatsRoundTrip) {
  BuildSwapperRegistry();
  zCVhBackGroundSwapGo saved;
  Name(saved, "");
  for (const zSTestFormat& format : kTestFormats) {
    zCVhBackGroundSwapGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(saved))) << format.pszName;
    // One value from each group is looked at: a single pointer, a list entry and a flag.
    EXPECT_STREQ(loaded.m_pFarPrefab.GetTargetName().GetText(), "far") << format.pszName;
    EXPECT_STREQ(loaded.m_apNextPrefab[0].GetTargetName().GetText(), "b0") << format.pszName;
    EXPECT_TRUE(loaded.m_bIsFrontSwapper) << format.pszName;
  }
}

namespace {

// A placed piece whose position the swapper moves.
class zCTestPieceGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCTestPieceGo, zCPosRotGo, 0x7e5a00f9, concrete)
};

// A state that offers the swapper slots, run or main menu.
class zCSlotsTestGs : public zIGameState, public zIVhSwapperSlots {
  Z_REFLECT_OBJECT(zCSlotsTestGs, zIGameState, 0x7e5a00fa, concrete)

 public:
  bool IsRunState() const override { return m_bRun; }
  // The conditional picks which of the two pointers receives the assignment; the other keeps its
  // value.
  void SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) override { (bFront ? m_pFront : m_pBack) = pSwapper; }
  bool m_bRun = false;
  zCVhBackGroundSwapGo* m_pFront = nullptr;
  zCVhBackGroundSwapGo* m_pBack = nullptr;
};

class zCSwapperTestGame : public zIGame {};

// A swapper whose far prefab and two lists are bound to pieces, in a scene of a game whose top
// state offers the slots.
struct SwapperStage {
  SwapperStage() {
    static const zSMetaTypeAnnouncement kRows[] = {
        Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),   Z_META_ANNOUNCE(zIGameComposite),
        Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCPosRotGo),
        Z_META_ANNOUNCE(zIGoPtr),        Z_META_ANNOUNCE(zCVhBackGroundSwapGo), Z_META_ANNOUNCE(zIGameState),
        Z_META_ANNOUNCE(zCTestPieceGo),  Z_META_ANNOUNCE(zCSlotsTestGs),
    };
    zBuildTestRegistry(kRows);
    // Made through its meta class, which is why the registry has to be built first.
    m_pState = static_cast<zCSlotsTestGs*>(zNewInstance(*zCSlotsTestGs::GetStaticMetaClass()));
    m_oGame.PushState(&m_oTime, m_pState);
    // Scene to game and swapper to scene: with these two links the swapper can get to the game's
    // top state.
    m_oScene.m_pGame = &m_oGame;
    m_oSwapper.m_pScene = &m_oScene;
    m_oSwapper.m_fPrefabStep = 100.0f;
    m_oSwapper.m_pFarPrefab.Bind(&m_oFar, zGOPTR_ACTIVATION);
    for (int i = 0; i < zCVhBackGroundSwapGo::kListSize; ++i) {
      m_oSwapper.m_apPrefab[i].Bind(&m_aoFirst[i], zGOPTR_ACTIVATION);
      m_oSwapper.m_apNextPrefab[i].Bind(&m_aoSecond[i], zGOPTR_ACTIVATION);
    }
  }
  ~SwapperStage() {
    // The swapper is cut off from the scene before the states go, so nothing in its destruction
    // can go through the scene to a game without states.
    m_oSwapper.m_pScene = nullptr;
    m_oGame.PopAllStates(&m_oTime);
  }
  // The indices of the shown pieces of a list.
  static std::vector<int> Shown(const zCTestPieceGo* pieces) {
    std::vector<int> shown;
    for (int i = 0; i < zCVhBackGroundSwapGo::kListSize; ++i)
      if (pieces[i].IsVisible()) shown.push_back(i);
    return shown;
  }

  zSTimePair m_oTime{0.0f, 0.0f};
  zCSwapperTestGame m_oGame;
  zCSlotsTestGs* m_pState = nullptr;
  zCGameScene m_oScene;
  zCTestPieceGo m_oFar;
  zCTestPieceGo m_aoFirst[zCVhBackGroundSwapGo::kListSize];
  zCTestPieceGo m_aoSecond[zCVhBackGroundSwapGo::kListSize];
  // Declared after the pieces and so destroyed before them, while the targets of its bound
  // pointers still exist.
  zCVhBackGroundSwapGo m_oSwapper;
};

}  // namespace

TEST(zVhBackGroundSwapGo, StartShowsTheFirstPiecesOneStepApartAndAdvanceMovesOn) {
  SwapperStage stage;
  zCVhBackGroundSwapGo& swapper = stage.m_oSwapper;
  // Every first piece is shown, the indices are off zero and the far piece is hidden, so each
  // check after Start needs Start to have changed something.
  for (zCTestPieceGo& piece : stage.m_aoFirst) piece.SetVisible(true);
  swapper.m_iCurrentIndex = 5;
  swapper.m_iNextIndex = 6;
  stage.m_oFar.SetPosition(zCVec3(0.0f, 0.0f, 40.0f));
  stage.m_oFar.SetVisible(false);
  swapper.Start();
  EXPECT_EQ(swapper.m_iCurrentIndex, 0);
  EXPECT_EQ(swapper.m_iNextIndex, 0);
  EXPECT_TRUE(stage.m_oFar.IsVisible());
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoFirst), std::vector<int>{0});
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoSecond), std::vector<int>{0});
  EXPECT_EQ(stage.m_aoFirst[0].GetPosition(), zCVec3(0.0f, 0.0f, 0.0f));
  // The second list's piece stands one m_fPrefabStep, here 100, further along z than the first
  // list's piece.
  EXPECT_EQ(stage.m_aoSecond[0].GetPosition(), zCVec3(0.0f, 0.0f, 100.0f));

  // Equal indices: the same index of both lists, one step apart.
  swapper.m_iCurrentIndex = 2;
  swapper.m_iNextIndex = 2;
  swapper.Advance();
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoFirst), std::vector<int>{2});
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoSecond), std::vector<int>{2});
  EXPECT_EQ(stage.m_aoFirst[2].GetPosition(), zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(stage.m_aoSecond[2].GetPosition(), zCVec3(0.0f, 0.0f, 100.0f));
  // Start left the far piece at z 40, and this one Advance took the step off: 40 - 100 = -60.
  EXPECT_EQ(stage.m_oFar.GetPosition(), zCVec3(0.0f, 0.0f, -60.0f)) << "the far prefab went back one step";

  swapper.m_iNextIndex = 4;
  swapper.Advance();
  // The first list still shows piece 2 although the current index ends at 4, so the pieces are
  // chosen before that index is overwritten.
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoFirst), std::vector<int>{2});
  EXPECT_EQ(SwapperStage::Shown(stage.m_aoSecond), std::vector<int>{4});
  EXPECT_EQ(swapper.m_iCurrentIndex, 4) << "the current index takes the next";
}

TEST(zVhBackGroundSwapGo, StartRegistersWithTheTopStateAsItsSlotsAllow) {
  const struct {
    bool run, front;
    bool asFront, asBack;
  } kCases[] = {
      {true, true, true, false},
      {true, false, false, true},
      {false, false, false, true},
      {false, true, false, false},  // a front swapper under the main menu registers nowhere
  };
  for (const auto& c : kCases) {
    // A new stage for each case, so both slots begin as null and nothing is left from the case
    // before.
    SwapperStage stage;
    stage.m_pState->m_bRun = c.run;
    stage.m_oSwapper.m_bIsFrontSwapper = c.front;
    stage.m_oSwapper.Start();
    // Comparing two truth values covers both directions: the swapper must be in the expected slot
    // and must be absent from the other.
    EXPECT_EQ(stage.m_pState->m_pFront == &stage.m_oSwapper, c.asFront) << c.run << c.front;
    EXPECT_EQ(stage.m_pState->m_pBack == &stage.m_oSwapper, c.asBack) << c.run << c.front;
  }
}

TEST(zVhBackGroundSwapGo, EveryCutFailsWithOneErrorLine) {
  BuildSwapperRegistry();
  zCVhBackGroundSwapGo source;
  // The names fill the fields first, so the cuts also fall inside real text and not just between
  // empty values.
  Name(source, "");
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhBackGroundSwapGo, PostRegisterBindsNamedPointersNotYetBound) {
  SwapperStage stage;
  // A separate swapper, because the stage's own is already bound throughout and would leave
  // PostRegister nothing to do.
  zCVhBackGroundSwapGo swapper;
  zCTestPieceGo named, other;
  named.m_sGoName = "piece"_zl;
  stage.m_oScene.AddObject(&named);
  swapper.m_pScene = &stage.m_oScene;
  swapper.m_apPrefab[0].SetTargetName("piece"_zl);
  swapper.m_apNextPrefab[3].SetTargetName("nowhere"_zl);
  swapper.m_apNextPrefab[4].SetTargetName("piece"_zl);
  // The name would lead to the first piece but the pointer is already bound to another, so a
  // second lookup would show as a changed target.
  swapper.m_apNextPrefab[4].Bind(&other, zGOPTR_ACTIVATION);
  swapper.PostRegister();
  EXPECT_EQ(swapper.m_apPrefab[0].GetBoundTarget(), &named);
  EXPECT_FALSE(swapper.m_apNextPrefab[3].IsBound()) << "a name that finds nothing stays unbound";
  EXPECT_EQ(swapper.m_apNextPrefab[4].GetBoundTarget(), &other) << "a bound pointer keeps its target";
  EXPECT_FALSE(swapper.m_pFarPrefab.IsBound()) << "an empty name binds nothing";
  swapper.m_pScene = nullptr;
  // The scene's list still holds the address of a local piece that is destroyed before the stage,
  // so the list is emptied here.
  stage.m_oScene.m_vpObjects.Clear();
}

namespace {

// The turn about z is the tilt less π/2. For the tilt 1.0471976 that is -0.5235988, or -30
// degrees, and its half, -0.2617994, goes into the quaternion. The spin enters by its half too: 1
// gives sin 0.5 and cos 0.5.
TEST(zVhBackdropRotation, SpinUnderTheFixedTilt) {
  struct {
    zFloat fSpin, fTilt;
    zCQuaternion want;
  } cases[] = {
      // A tilt of π/2 leaves the pure spin about y.
      {1.0f, 1.5707964f, zCQuaternion(0.0f, std::sin(0.5f), 0.0f, std::cos(0.5f))},
      // The menu's tilt without spin: a turn of −30 degrees about z.
      {0.0f, 1.0471976f, zCQuaternion(0.0f, 0.0f, std::sin(-0.2617994f), std::cos(-0.2617994f))},
      // Both: the tilt times the spin.
      {2.0f, 1.0471976f,
       zCQuaternion(-std::sin(-0.2617994f) * std::sin(1.0f), std::cos(-0.2617994f) * std::sin(1.0f),
                    std::sin(-0.2617994f) * std::cos(1.0f), std::cos(-0.2617994f) * std::cos(1.0f))},
  };
  for (const auto& c : cases) {
    // The order of the product matters: tilt times spin turns a vector by the spin first and then
    // tilts it. The reverse order would change the sign of the x component in the third case.
    const zCQuaternion q = zVhBackdropRotation(c.fSpin, c.fTilt);
    EXPECT_NEAR(q.m_fX, c.want.m_fX, 1e-6f) << c.fSpin;
    EXPECT_NEAR(q.m_fY, c.want.m_fY, 1e-6f) << c.fSpin;
    EXPECT_NEAR(q.m_fZ, c.want.m_fZ, 1e-6f) << c.fSpin;
    EXPECT_NEAR(q.m_fW, c.want.m_fW, 1e-6f) << c.fSpin;
  }
  // The product rule checked against a rotated vector: x turned by the tilt alone lies 30 degrees
  // below the horizon.
  zCVec3 out;
  zCQuaternion::Rotate(out, zCVec3(1, 0, 0), zVhBackdropRotation(0.0f, 1.0471976f));
  EXPECT_NEAR(out.m_fX, std::cos(0.5235988f), 1e-6f);
  // The sign fixes the direction of the turn: the x axis ends at about (0.866, -0.5, 0).
  EXPECT_NEAR(out.m_fY, -std::sin(0.5235988f), 1e-6f);
}

// The swapper turns its far prefab's object: the tilt about z after the spin about y; nothing
// without a target.
TEST(zVhBackdropRotation, TheSwapperTurnsItsTargetBySpinAndTilt) {
  SwapperStage stage;
  zCVhBackGroundSwapGo swapper;
  zVhSetBackdropRotation(swapper, 1.0f, 0.5f);  // no target: nothing happens
  zCTestPieceGo target;
  swapper.m_pFarPrefab.Bind(&target, zGOPTR_ACTIVATION);
  struct {
    zFloat fSpin, fTilt;
    zCQuaternion want;
  } cases[] = {
      {0.0f, 1.5707964f, zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f)},
      {0.0f, 1.0471976f, zCQuaternion(0.0f, 0.0f, -0.258819f, 0.965926f)},
      {1.5707964f, 1.0471976f, zCQuaternion(0.183013f, 0.683013f, -0.183013f, 0.683013f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fSpin);
    SCOPED_TRACE(c.fTilt);
    // In the third case both half angles matter: 0.258819 * 0.707107 = 0.183013 and 0.965926 *
    // 0.707107 = 0.683013, the two magnitudes expected.
    zVhSetBackdropRotation(swapper, c.fSpin, c.fTilt);
    const zCQuaternion q = target.GetRotation();
    EXPECT_NEAR(q.m_fX, c.want.m_fX, 1e-6f);
    EXPECT_NEAR(q.m_fY, c.want.m_fY, 1e-6f);
    EXPECT_NEAR(q.m_fZ, c.want.m_fZ, 1e-6f);
    EXPECT_NEAR(q.m_fW, c.want.m_fW, 1e-6f);
  }
  // The target is declared after the swapper and so is destroyed first; the pointer is let go
  // while the target still exists.
  swapper.m_pFarPrefab.Deactivate();
}

}  // namespace
