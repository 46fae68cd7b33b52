#include "game/run/zVhTrailSettings.h"

#include "common/reflection/zMetaClass.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/particles/zTrailGraphic3dObject.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializable.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include "common/core/zLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Owners embed the trail settings by value, unnamed, after a field of their own.
class zCTrailTestOwner : public zISerializable {
  Z_REFLECT_OBJECT(zCTrailTestOwner, zISerializable, 0x7e57f3a1, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta) {
    meta->SetVersion(1, 0);
    zDeclareMemberList(meta, GetMemberList());
  }
  bool Serialize(zISerializer& serializer) override;

  zFloat m_fSpeed = 1.0f;
  zCVhTrailSettings m_oTrailSettings;
};

Z_MEMBER_LIST(zCTrailTestOwner,
  Z_FIELD(m_fSpeed, 0, nullptr),
  Z_FIELD(m_oTrailSettings, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCTrailTestOwner, "a trail owner is damaged or cut short")

void PrepareTrailClasses() {
  zCTrailTestOwner::GetStaticMetaClass();
  zCVhTrailSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

TEST(zVhTrailSettings, DefaultsAreABlueTrailOfTwoSeconds) {
  const zCVhTrailSettings s;
  EXPECT_EQ(s.m_fPersistence, 2.0f);
  EXPECT_EQ(s.m_uSegmentCountMax, 100u);
  EXPECT_EQ(s.m_fSegmentLengthMax, 10.0f);
  EXPECT_EQ(s.m_fHalfWidthEpsilon, 0.04f);
  EXPECT_EQ(s.m_fHalfWidth, 0.2f);
  EXPECT_EQ(s.m_cColor, zCColor(0, 0, 1, 1));
}

TEST(zVhTrailSettings, RoundTripsNestedInItsOwnerInBothFormatsAfterAVersionWord) {
  PrepareTrailClasses();
  zCTrailTestOwner source;
  source.m_oTrailSettings.m_fPersistence = 0.5f;
  source.m_oTrailSettings.m_uSegmentCountMax = 7;
  source.m_oTrailSettings.m_fSegmentLengthMax = 3.0f;
  source.m_oTrailSettings.m_fHalfWidthEpsilon = 0.25f;
  source.m_oTrailSettings.m_fHalfWidth = 1.5f;
  source.m_oTrailSettings.m_cColor = zCColor(1, 0.5f, 0, 1);
  const std::string text = zTestSaveText(source);
  EXPECT_NE(text.find("\tfloat|m_fSpeed=1.000000\n\t\tuint|u16Version=0\n\t\tfloat|m_fPersistence=0.500000\n"),
            std::string::npos)
      << text;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCTrailTestOwner loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    const zCVhTrailSettings& t = loaded.m_oTrailSettings;
    EXPECT_EQ(t.m_fPersistence, 0.5f);
    EXPECT_EQ(t.m_uSegmentCountMax, 7u);
    EXPECT_EQ(t.m_fSegmentLengthMax, 3.0f);
    EXPECT_EQ(t.m_fHalfWidthEpsilon, 0.25f);
    EXPECT_EQ(t.m_fHalfWidth, 1.5f);
    EXPECT_EQ(t.m_cColor, zCColor(1, 0.5f, 0, 1));
  }
}

TEST(zVhTrailSettings, AnyStoredVersionWordLoadsTheSameValues) {
  PrepareTrailClasses();
  zCTrailTestOwner source;
  source.m_oTrailSettings.m_fPersistence = 0.5f;
  source.m_oTrailSettings.m_uSegmentCountMax = 7;
  source.m_oTrailSettings.m_fHalfWidth = 1.5f;
  std::string text = zTestSaveText(source);
  const std::string word = "uint|u16Version=0";
  const size_t at = text.find(word);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, word.size(), "uint|u16Version=7");
  zCTrailTestOwner loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_oTrailSettings.m_fPersistence, 0.5f);
  EXPECT_EQ(loaded.m_oTrailSettings.m_uSegmentCountMax, 7u);
  EXPECT_EQ(loaded.m_oTrailSettings.m_fHalfWidth, 1.5f);
  EXPECT_EQ(zTestSaveText(loaded), zTestSaveText(source)) << "the word is written as 0 again";
}

TEST(zVhTrailSettings, TruncatedInputFailsWithOneErrorLine) {
  PrepareTrailClasses();
  zCTrailTestOwner source;
  // The record ends in the material reference: its archive and stream names cut short are still
  // names, and its unnamed last text is empty.
  zExpectEveryCutFailsWithOneErrorLine(source, 4);
}

// The copy an owner's settings make of settings whose trails are being drawn: the values, nothing
// of the graphic (a copy sharing it would free it twice), the material's names without its handle.
// The registry never copies them: a held value copied that way would start without its graphic.
TEST(zVhTrailSettings, ACopyTakesTheSavedValuesAndNoneOfTheGraphicAndTheRegistryRefusesOne) {
  PrepareTrailClasses();
  zCBasic3dGraphNode root;
  zCVhTrailSettings source;
  source.m_fPersistence = 0.5f;
  source.m_uSegmentCountMax = 7;
  source.m_fSegmentLengthMax = 3.0f;
  source.m_fHalfWidthEpsilon = 0.25f;
  source.m_fHalfWidth = 1.5f;
  source.m_cColor = zCColor(1, 0.5f, 0, 1);
  source.m_rMat.Set("White"_zl, "Materials\\trail.zmat"_zl);
  source.CreateGraphic(&root);
  ASSERT_NE(source.GetGraphic(), nullptr);
  {
    const zCVhTrailSettings copy(source);
    EXPECT_EQ(copy.m_fPersistence, 0.5f);
    EXPECT_EQ(copy.m_uSegmentCountMax, 7u);
    EXPECT_EQ(copy.m_fSegmentLengthMax, 3.0f);
    EXPECT_EQ(copy.m_fHalfWidthEpsilon, 0.25f);
    EXPECT_EQ(copy.m_fHalfWidth, 1.5f);
    EXPECT_EQ(copy.m_cColor, zCColor(1, 0.5f, 0, 1));
    EXPECT_EQ(copy.m_rMat, source.m_rMat);
    EXPECT_FALSE(copy.m_rMat.IsBound());
    EXPECT_EQ(copy.GetGraphic(), nullptr);
  }
  zCMetaClass* meta = zCVhTrailSettings::GetStaticMetaClass();
  EXPECT_EQ(meta->m_pfnCopy, nullptr);
  alignas(zCVhTrailSettings) unsigned char storage[sizeof(zCVhTrailSettings)] = {};
  {
    zCLogCapture log;
    EXPECT_EQ(meta->CopyConstruct(storage, &source), nullptr);
    EXPECT_NE(log.Written().find("CopyConstruct refused for the type \"zCVhTrailSettings\""), std::string::npos) << log.Written();
  }
  for (unsigned char byte : storage) ASSERT_EQ(byte, 0u) << "the storage is left as it was";
  source.ReleaseGraphic();
}

// The graphic binds the settings' material; releasing it lets go of the material too, which would
// otherwise stay loaded for settings no longer in a scene.
TEST(zVhTrailSettings, ReleasingTheGraphicLetsGoOfTheMaterial) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                 Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCMaterial),
                                                 Z_META_ANNOUNCE(zCVhTrailSettings)};
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetMaterialManager());
  zCBasic3dGraphNode root;
  zCVhTrailSettings settings;
  settings.m_rMat.Set(">DYN"_zl, "trail"_zl);
  settings.CreateGraphic(&root);
  ASSERT_NE(settings.GetGraphic(), nullptr);
  EXPECT_TRUE(settings.m_rMat.IsBound());
  settings.ReleaseGraphic();
  EXPECT_EQ(settings.GetGraphic(), nullptr);
  EXPECT_FALSE(settings.m_rMat.IsBound());
}

// The graphic hangs on the node it was made under and holds the bound material; a started trail
// takes the settings' colour and the given side, and its first position stays its start while the
// head moves on.
TEST(zVhTrailSettings, AGraphicHangsOnItsNodeAndAStartedTrailKeepsItsFirstPositionAsItsStart) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                 Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCMaterial),
                                                 Z_META_ANNOUNCE(zCVhTrailSettings)};
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetMaterialManager());
  zCBasic3dGraphNode root;
  zCVhTrailSettings settings;
  settings.m_cColor = zCColor(1.0f, 0.5f, 0.0f, 1.0f);
  settings.m_rMat.Set(">DYN"_zl, "trail"_zl);
  settings.CreateGraphic(&root);
  zCTrailGraphic3dObject* graphic = settings.GetGraphic();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->m_pNode, &root);
  EXPECT_TRUE(graphic->GetMaterial().IsBound()) << "the graphic keeps its own handle to the material";

  const zCVec3 first(1.0f, 0.0f, 2.0f), side(0.0f, 0.2f, 0.0f), next(1.0f, 0.0f, 5.0f);
  zSTrailHead* head = settings.StartTrail(first, side);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_v3Start, first);
  EXPECT_EQ(head->m_oPoint.m_cColor, settings.m_cColor);
  EXPECT_EQ(head->m_oPoint.m_v3Side, side);
  zCVhTrailSettings::PlaceTrail(head, next, side * 2.0f);
  EXPECT_EQ(head->m_oPoint.m_v3Position, next);
  EXPECT_EQ(head->m_oPoint.m_v3Side, side * 2.0f);
  EXPECT_EQ(head->m_v3Start, first) << "only the first position is the start";
  settings.EndTrail(head);
  settings.ReleaseGraphic();
}

}  // namespace
