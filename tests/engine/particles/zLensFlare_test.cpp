// Lens flares: the quad record's saved form, the halo's, the runtimes' batches in the lens layer
// and what the layer draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/core/zHeap.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/particles/zLensFlare.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

namespace {

std::vector<std::string> LensSavedValues(zCAdvancedLensRenderQuadParam& param, std::vector<std::string>* names = nullptr) {
  zCRecordingSerializer saver(true);
  EXPECT_TRUE(zSerializeLensFlareElement(param, saver));
  std::vector<std::string> values;
  for (const auto& op : saver.ops) {
    values.push_back(op.value);
    if (names) names->push_back(op.name);
  }
  return values;
}

std::size_t LensIndexOf(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

// The triangle count of every mesh drawn, one entry per draw call.
std::vector<zUInt32> Triangles(const zCNullRenderModule& module) {
  std::vector<zUInt32> triangles;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TRIANGLE_MESH)) triangles.push_back(zUInt32(c->m_uValue));
  return triangles;
}

// Two advanced flares over one material, their source at the origin shining at the default camera.
class LensLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    m_view.m_uWidth = 1280;
    m_view.m_uHeight = 720;
    for (zCAdvancedLensFlareSettings* s : {&m_oSettingsA, &m_oSettingsB}) {
      s->m_oParam.m_rMaterial.GetHandle() = &m_oMaterial;
      s->m_oParam.m_rTexture.GetHandle() = &m_oTexture1;
    }
    m_oRuntimeA.m_pSettings = &m_oSettingsA;
    m_oRuntimeB.m_pSettings = &m_oSettingsB;
    m_oRuntimeA.SyncSettings();
    m_oRuntimeB.SyncSettings();
    m_oSource = {&m_oPlacement, [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); }};
    m_oPlacement.m_v3Axis = m_oCamera.m_v3Position / std::sqrt(zCVec3::Dot(m_oCamera.m_v3Position, m_oCamera.m_v3Position));
    m_oRuntimeA.m_oSource = m_oSource;
    m_oRuntimeB.m_oSource = m_oSource;
    m_oLayer.m_pCamera = &m_oCamera;
    m_oLayer.AddFlare(false, m_oRuntimeA.m_oEntry);
    m_oLayer.AddFlare(false, m_oRuntimeB.m_oEntry);
  }
  void TearDown() override { zResetRenderSettings(); }

  void Render() { m_oLayer.Render(m_oSet, m_view); }

  zCNullRenderModule m_oModule;
  zCGfxView m_view;
  zCRenderLayerSet m_oSet;
  zCMaterial m_oMaterial;
  zCTexture m_oTexture1, m_oTexture2;
  zCCamera m_oCamera;
  zSLensFlarePlacement m_oPlacement;
  zSLensFlarePlacementSource m_oSource;
  zCAdvancedLensFlareSettings m_oSettingsA, m_oSettingsB;
  zCAdvancedLensFlareRuntime m_oRuntimeA, m_oRuntimeB;
  zCLensRenderLayer m_oLayer;  // last: it goes first, before the runtimes it holds
};

// The lens-flare settings of a component.
class LensSettingsGroup : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(LensSettingsGroup, zIRsSettingsGroup, 0x7E5A1001, concrete)

 public:
  zCMetaClass* GetItemMetaClass() const override { return zILensFlareRsSettings::GetStaticMetaClass(); }
};

void BuildLensRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),          Z_META_ANNOUNCE(zIRsSettings),
      Z_META_ANNOUNCE(zIRsRuntime),             Z_META_ANNOUNCE(zIRsSettingsGroup),
      Z_META_ANNOUNCE(zILensFlareRsSettings),   Z_META_ANNOUNCE(zCAdvancedLensFlareSettings),
      Z_META_ANNOUNCE(zCHaloLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zCHaloLensFlareRuntime),
      Z_META_ANNOUNCE(LensSettingsGroup),       Z_META_ANNOUNCE(zIRenderLayer),
      Z_META_ANNOUNCE(zCDependantRenderLayer),  Z_META_ANNOUNCE(zCLensRenderLayer),
  };
  zBuildTestRegistry(kRows);
}

TEST(zLensFlareGroup, RuntimesRebuiltFromASettingsGroupEnterTheGroupsLayerAndLeaveItWhenTheGroupDoes) {
  BuildLensRegistry();
  zCMaterial shared, other;
  LensSettingsGroup settings;
  auto* advanced = static_cast<zCAdvancedLensFlareSettings*>(zNewInstance(*zCAdvancedLensFlareSettings::GetStaticMetaClass()));
  auto* halo = static_cast<zCHaloLensFlareSettings*>(zNewInstance(*zCHaloLensFlareSettings::GetStaticMetaClass()));
  advanced->m_oParam.m_rMaterial.GetHandle() = &shared;
  halo->m_rMaterial.GetHandle() = &other;
  for (zIRsSettings* item : std::initializer_list<zIRsSettings*>{advanced, halo}) {
    item->m_pOwner = &settings;
    settings.m_vpSettings.Append(item);
  }
  zCLensRenderLayer layer;
  {
    zSLensFlarePlacement placement;
    zCLensFlareRuntimeGroup group;
    group.SetPlacementSource({&placement, nullptr});
    group.AddFlares(layer, true);
    group.SyncWithItems(settings);
    ASSERT_EQ(group.m_vpRuntimes.GetCount(), 2u);
    EXPECT_EQ(layer.m_uBatchCount, 2u) << "one batch per material";
    auto* first = static_cast<zILensFlareRsRuntime*>(group.m_vpRuntimes[0]);
    EXPECT_NE(dynamic_cast<zCAdvancedLensFlareRuntime*>(first), nullptr);
    EXPECT_EQ(first->m_oEntry.m_pLayer, &layer);
    EXPECT_EQ(first->m_oEntry.m_pBatch->m_bOcclusion, 1);
    EXPECT_EQ(first->m_oSource.m_pObject, &placement);

    // A runtime without a source is drawn from the preset record.
    first->m_oSource = {};
    const zSLensFlarePlacement preset = first->GetPlacement();
    EXPECT_TRUE(preset.m_v3Position == zCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(preset.m_v3Axis == zCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(preset.m_fIntensity, 1.0f);

    zUnregisterFromRenderLayers(group);
    EXPECT_EQ(layer.m_uBatchCount, 0u);
    EXPECT_EQ(first->m_oEntry.m_pLayer, nullptr);
    group.AddFlares(layer, false);
    EXPECT_EQ(layer.m_uBatchCount, 2u);
  }
  EXPECT_EQ(layer.m_uBatchCount, 0u) << "a group that goes takes its runtimes out of the layer";
}

TEST(zLensFlareElement, OldRecordsStoreAHalfSizeVectorWhoseRatioIsWidthOverHeight) {
  struct Case {
    const char* version;
    const char* width;
    const char* height;
    zFloat halfHeight;
    zFloat ratio;
  };
  const Case cases[] = {
      {"1", "0.4", "0.2", 0.2f, 2.0f},
      {"1", "0.4", "0", 0.0f, 1.0f},   // no height: the quad stays square
      {"0", "0.3", "0.6", 0.6f, 0.5f},  // version 0 also lacks the texture path
      {"2", "0.3", "1.5", 0.3f, 1.5f},  // the pair as it is kept; the record ends at the dispersal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.width + " " + c.height);
    zCAdvancedLensRenderQuadParam source;
    source.m_rTexture.Set("samples"_zl, "Flare.dds"_zl);
    std::vector<std::string> names;
    std::vector<std::string> values = LensSavedValues(source, &names);
    ASSERT_EQ(names.back(), "m_bColorVisible");
    const std::size_t size = LensIndexOf(names, "m_fScreenHalfHeight");
    values[size] = c.width;
    values[size + 1] = c.height;
    values.pop_back();
    values[0] = c.version;
    if (std::string(c.version) == "0") {
      // The texture path follows the material path; both are three texts.
      values.erase(values.begin() + 4, values.begin() + 7);
    }
    zCAdvancedLensRenderQuadParam loaded;
    zCRecordingSerializer loader(false);
    loader.Feed(values);
    ASSERT_TRUE(zSerializeLensFlareElement(loaded, loader));
    EXPECT_EQ(loader.nextInput, values.size());
    EXPECT_FLOAT_EQ(loaded.m_fScreenHalfHeight, c.halfHeight);
    EXPECT_FLOAT_EQ(loaded.m_fWidthHeightRatio, c.ratio);
    EXPECT_EQ(loaded.m_rTexture.IsNull(), std::string(c.version) == "0");
  }
}

TEST(zLensFlareElement, ACutOrNewerRecordIsRefusedWithOneReportAndTheDefaultsStay) {
  zCAdvancedLensRenderQuadParam source;
  source.m_fScreenHalfHeight = 0.7f;
  source.m_fDispersal = -1.0f;
  const std::vector<std::string> values = LensSavedValues(source);
  std::vector<std::vector<std::string>> inputs;
  for (std::size_t n = 0; n < values.size(); ++n) inputs.emplace_back(values.begin(), values.begin() + n);
  inputs.push_back(values);
  inputs.back()[0] = "4";
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.size());
    zCAdvancedLensRenderQuadParam loaded;
    zCRecordingSerializer loader(false);
    loader.Feed(input);
    zBeginLoadReports(loader);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zSerializeLensFlareElement(loaded, loader));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(loaded.m_fScreenHalfHeight, 0.2f);
    EXPECT_EQ(loaded.m_fDispersal, 1.0f);
  }
}

TEST(zLensFlareElement, ANewRecordIsASquareWhiteQuadOfTheSampleMaterial) {
  zCAdvancedLensRenderQuadParam p;
  EXPECT_EQ(std::string(p.m_rMaterial.m_sArchive.GetText()), "samples");
  EXPECT_EQ(std::string(p.m_rMaterial.m_sStream.GetText()), "Lens1.mat.zt");
  EXPECT_TRUE(p.m_rTexture.IsNull());
  EXPECT_EQ(p.m_fEmissionAngleMax, 1.5707964f);
  EXPECT_FLOAT_EQ(p.m_oEmissionAngleIntensity.GetValue(0.6f), 0.6f);
  EXPECT_FLOAT_EQ(p.m_oIncidenceAngleIntensity.GetValue(1.0f), 0.0f);
  EXPECT_EQ(p.m_fWidthHeightRatio, 1.0f);
}

TEST(zHaloLensFlare, AHaloOfMinorVersionZeroKeepsItsDefaultRampAndTheWorldOffsetRoundTrips) {
  zCHaloLensFlareSettings source;
  source.m_v3WorldOffset = zCVec3(1.0f, -2.0f, 3.5f);
  source.m_oIntensityToRadius.SetKey(0.5f, 7.0f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(source.Serialize(saver));
  std::vector<std::string> values;
  for (const auto& op : saver.ops) values.push_back(op.value);

  for (zUInt32 minor : {0u, 1u}) {
    SCOPED_TRACE(minor);
    zCHaloLensFlareSettings loaded;
    zCRecordingSerializer loader(false);
    loader.storedVersions[zCHaloLensFlareSettings::GetStaticClassId()] = {1, minor};
    loader.Feed(values);
    ASSERT_TRUE(loaded.Serialize(loader));
    EXPECT_TRUE(loaded.m_v3WorldOffset == source.m_v3WorldOffset);
    EXPECT_FLOAT_EQ(loaded.m_oIntensityToRadius.GetValue(0.5f), minor == 0 ? 0.5f : 7.0f);
  }
}

TEST(zHaloLensFlare, EveryCutFailsWithOneErrorLineAndLeavesTheHaloAsItWas) {
  BuildLensRegistry();
  zCHaloLensFlareSettings source;
  source.m_fSize = 3.0f;
  source.m_v3WorldOffset = zCVec3(1.0f, -2.0f, 3.5f);
  source.m_oIntensityToRadius.SetKey(0.5f, 7.0f);
  zExpectEveryCutFailsWithOneErrorLine(source, 1, [](zISerializable& refused) {
    const auto& halo = static_cast<const zCHaloLensFlareSettings&>(refused);
    EXPECT_EQ(halo.m_fSize, 1.0f);
    EXPECT_TRUE(halo.m_v3WorldOffset == zCVec3());
  });
}

TEST_F(LensLayer, TwoFlaresOfOneMaterialAndTextureShareABatchAndOneDrawCall) {
  EXPECT_EQ(m_oLayer.m_uBatchCount, 1u);
  Render();
  EXPECT_EQ(Triangles(m_oModule), (std::vector<zUInt32>{4u}));
  // Straight along its axis and straight ahead: the full half height, square in pixels.
  const zSVertex& corner = m_oModule.m_oLastMesh.m_aVertices[2];
  EXPECT_NEAR(corner.m_v3Position.m_fY, 0.2f, 1e-3f);
  EXPECT_NEAR(corner.m_v3Position.m_fX, corner.m_v3Position.m_fY * 720.0f / 1280.0f, 1e-6f);
}

TEST_F(LensLayer, ANewTextureMovesItsFlareToAnotherBatchAndLeavingEmptiesIt) {
  m_oSettingsB.m_oParam.m_rTexture.GetHandle() = &m_oTexture2;
  m_oRuntimeB.SyncSettings();
  EXPECT_EQ(m_oLayer.m_uBatchCount, 2u);
  EXPECT_NE(m_oRuntimeA.m_oEntry.m_pBatch, m_oRuntimeB.m_oEntry.m_pBatch);
  EXPECT_EQ(m_oLayer.m_pFirstBatch, m_oRuntimeB.m_oEntry.m_pBatch) << "a new batch goes to the head";
  Render();
  EXPECT_EQ(Triangles(m_oModule), (std::vector<zUInt32>{2u, 2u}));

  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  EXPECT_EQ(m_oLayer.m_uBatchCount, 1u);
  EXPECT_EQ(m_oLayer.m_apFreeBatches.GetCount(), 1u);
  EXPECT_EQ(m_oRuntimeB.m_oEntry.m_pLayer, nullptr);
}

TEST_F(LensLayer, WithoutACameraOrThroughAnOrthographicOneNothingIsDrawnButTheLayerBeginsAndEnds) {
  m_oLayer.m_pCamera = nullptr;
  Render();
  m_oLayer.m_pCamera = &m_oCamera;
  m_oCamera.m_bOrtho = true;
  Render();
  EXPECT_TRUE(Triangles(m_oModule).empty());
  EXPECT_EQ(m_oModule.Count(zRENDER_CALL_BEGIN_VIEW), 2u);
  EXPECT_EQ(m_oModule.Count(zRENDER_CALL_BIND_DEFAULT_FRAMEBUFFER), 2u);
}

TEST_F(LensLayer, ASourceBehindTheEyeWritesNoQuad) {
  // Wide enough a cone that only the projection can refuse the source.
  m_oSettingsA.m_oParam.m_fIncidenceAngleMax = 3.1415926f;
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  const zCVec3 back = m_oCamera.m_v3Position * 2.0f;
  m_oPlacement.m_v3Position = back;
  m_oPlacement.m_v3Axis = zCVec3(0.0f, 0.0f, 0.0f) - m_oPlacement.m_v3Axis;
  Render();
  EXPECT_TRUE(Triangles(m_oModule).empty());

  zCMatrix4 viewProjection;
  m_oCamera.GetViewProjection(1280, 720, viewProjection);
  zCVec3 s;
  zFloat w = 1.0f;
  EXPECT_FALSE(zProjectFlarePoint(viewProjection, back, s, &w));
  EXPECT_LE(w, 0.0f);
}

TEST_F(LensLayer, TheAdvancedQuadFollowsTheIntensityTheAxisTheFarPlaneAndTheDispersal) {
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  zCVec3 forward;
  m_oCamera.GetDirection(forward);
  const zCVec3 toCamera = m_oPlacement.m_v3Axis;
  const zCVec3 aside(1.0f, 0.5f, 0.0f);
  zCMatrix4 viewProjection;
  m_oCamera.GetViewProjection(1280, 720, viewProjection);
  zCVec3 asideOnScreen;
  ASSERT_TRUE(zProjectFlarePoint(viewProjection, aside, asideOnScreen));
  ASSERT_GT(std::abs(asideOnScreen.m_fX), 0.01f);
  struct Case {
    const char* name;
    zCVec3 position;
    zCVec3 axis;
    zFloat intensity;
    zFloat dispersal;
    bool drawn;
    zFloat halfHeight;  // -1: not checked
    zFloat centreScale;  // the centre is the projected point times this
  };
  const Case cases[] = {
      {"on the axis at half strength", zCVec3(0.0f, 0.0f, 0.0f), toCamera, 0.5f, 1.0f, true, 0.1f, 1.0f},
      {"a perpendicular axis", zCVec3(0.0f, 0.0f, 0.0f), zCVec3::Cross(toCamera, zCVec3(0.0f, 1.0f, 0.0f)), 1.0f, 1.0f, true, 0.0f, 1.0f},
      {"beyond the far plane", m_oCamera.m_v3Position + forward * (m_oCamera.GetFar() * 2.0f), toCamera, 1.0f, 1.0f, false, -1.0f, 1.0f},
      {"dispersal 0", aside, toCamera, 1.0f, 0.0f, true, -1.0f, 0.0f},
      {"dispersal -1", aside, toCamera, 1.0f, -1.0f, true, -1.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_oPlacement.m_v3Position = c.position;
    m_oPlacement.m_v3Axis = c.axis;
    m_oPlacement.m_fIntensity = c.intensity;
    m_oSettingsA.m_oParam.m_fDispersal = c.dispersal;
    m_oSettingsA.m_oParam.m_fIncidenceAngleMax = 3.1415926f;
    m_oModule.m_aCalls.Clear();
    Render();
    if (!c.drawn) {
      EXPECT_TRUE(Triangles(m_oModule).empty());
      continue;
    }
    ASSERT_EQ(Triangles(m_oModule), (std::vector<zUInt32>{2u}));
    const auto& v = m_oModule.m_oLastMesh.m_aVertices;
    const zFloat cx = (v[0].m_v3Position.m_fX + v[2].m_v3Position.m_fX) / 2.0f;
    const zFloat cy = (v[0].m_v3Position.m_fY + v[2].m_v3Position.m_fY) / 2.0f;
    if (c.halfHeight >= 0.0f) {
      EXPECT_NEAR(v[2].m_v3Position.m_fY - cy, c.halfHeight, 1e-3f);
    }
    zCVec3 s;
    ASSERT_TRUE(zProjectFlarePoint(viewProjection, c.position, s));
    EXPECT_NEAR(cx, s.m_fX * c.centreScale, 1e-4f);
    EXPECT_NEAR(cy, s.m_fY * c.centreScale, 1e-4f);
  }
}

TEST_F(LensLayer, ATurnedQuadIsSizedFirstThenTurnedAboutItsCentre) {
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  m_oSettingsA.m_oParam.m_fRotation = 1.5707964f;
  Render();
  ASSERT_EQ(Triangles(m_oModule), (std::vector<zUInt32>{2u}));
  const auto& v = m_oModule.m_oLastMesh.m_aVertices;
  const zFloat cx = (v[0].m_v3Position.m_fX + v[2].m_v3Position.m_fX) / 2.0f;
  const zFloat cy = (v[0].m_v3Position.m_fY + v[2].m_v3Position.m_fY) / 2.0f;
  // Half height 0.2 and half width 0.2 * 9 / 16 = 0.1125, turned a quarter: the height lies along x.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const zFloat dx = std::abs(v[i].m_v3Position.m_fX - cx), dy = std::abs(v[i].m_v3Position.m_fY - cy);
    EXPECT_NEAR(dx, 0.2f, 1e-3f);
    EXPECT_NEAR(dy, 0.1125f, 1e-3f);
    EXPECT_NEAR(dx / dy, 16.0f / 9.0f, 1e-4f);
  }
}

TEST_F(LensLayer, AFlareExactlyOnTheEmissionLimitIsNotDrawnAndOneJustInsideIs) {
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  // Eye on the z axis looking at the source, so that the axis's cosine is exact.
  m_oCamera.m_v3Position = zCVec3(0.0f, 0.0f, 1000.0f);
  m_oCamera.m_v3Target = zCVec3(0.0f, 0.0f, 0.0f);
  m_oCamera.m_v3Up = zCVec3(0.0f, 1.0f, 0.0f);
  const zFloat limit = 0.6f;
  m_oSettingsA.m_oParam.m_fEmissionAngleMax = limit;
  m_oSettingsA.m_oParam.m_fIncidenceAngleMax = 3.1415926f;
  for (const zFloat angle : {limit, limit - 0.01f}) {
    SCOPED_TRACE(angle);
    m_oPlacement.m_v3Axis = zCVec3(std::sin(angle), 0.0f, std::cos(angle));
    m_oModule.m_aCalls.Clear();
    Render();
    EXPECT_EQ(Triangles(m_oModule).size(), angle == limit ? 0u : 1u);
  }
}

TEST_F(LensLayer, AnAngleLimitEditedBetweenFramesHoldsFromTheNextFrameOn) {
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  zCAdvancedLensRenderQuadParam& p = m_oSettingsA.m_oParam;
  // Straight along the axis and straight ahead: both cosines are 1, so only a limit of 0 hides it.
  for (zFloat* limit : {&p.m_fEmissionAngleMax, &p.m_fIncidenceAngleMax}) {
    SCOPED_TRACE(limit == &p.m_fEmissionAngleMax ? "emission" : "incidence");
    for (const zFloat angle : {1.5707964f, 0.0f, 0.5f, 0.0f}) {
      SCOPED_TRACE(angle);
      *limit = angle;
      m_oModule.m_aCalls.Clear();
      Render();
      EXPECT_EQ(Triangles(m_oModule).size(), angle == 0.0f ? 0u : 1u);
    }
    *limit = 1.5707964f;
  }
}

TEST_F(LensLayer, AQuadThatOnlyTouchesTheScreenEdgeIsDrawn) {
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  zCAdvancedLensRenderQuadParam& p = m_oSettingsA.m_oParam;
  // Flat ramps: the quad keeps its size wherever the source is.
  for (zCFloatRamp* ramp : {&p.m_oEmissionAngleIntensity, &p.m_oIncidenceAngleIntensity}) {
    *ramp = zCFloatRamp();
    ramp->SetKey(0.0f, 1.0f);
    ramp->SetKey(1.0f, 1.0f);
  }
  p.m_fIncidenceAngleMax = 3.1415926f;
  p.m_fScreenHalfHeight = 0.5f;
  m_oPlacement.m_v3Position = zCVec3(1.0f, 0.0f, 0.0f);
  const auto render = [this](zFloat dispersal) {
    m_oSettingsA.m_oParam.m_fDispersal = dispersal;
    m_oModule.m_aCalls.Clear();
    Render();
    return Triangles(m_oModule).size() == 1u;
  };
  // Centred (dispersal 0), the corners lie at exactly plus and minus the half width.
  ASSERT_TRUE(render(0.0f));
  const zFloat hw = m_oModule.m_oLastMesh.m_aVertices[2].m_v3Position.m_fX;
  ASSERT_GT(hw, 0.0f);
  zCMatrix4 viewProjection;
  m_oCamera.GetViewProjection(1280, 720, viewProjection);
  zCVec3 s;
  ASSERT_TRUE(zProjectFlarePoint(viewProjection, m_oPlacement.m_v3Position, s));
  ASSERT_GT(std::abs(s.m_fX), 0.01f);
  // The dispersal that puts the left edge exactly on the right edge of the screen.
  zFloat touching = (1.0f + hw) / s.m_fX;
  for (int step = 0; step < 64 && s.m_fX * touching - hw != 1.0f; ++step)
    touching = std::nextafter(touching, s.m_fX * touching - hw < 1.0f ? touching * 2.0f : 0.0f);
  ASSERT_EQ(s.m_fX * touching - hw, 1.0f);
  EXPECT_TRUE(render(touching));
  zFloat left = 2.0f;
  for (const zSVertex& v : m_oModule.m_oLastMesh.m_aVertices) left = std::min(left, v.m_v3Position.m_fX);
  EXPECT_FLOAT_EQ(left, 1.0f);
  EXPECT_FALSE(render(touching * 1.01f));
}

TEST_F(LensLayer, AnEmptiedBatchGoesToThePoolAndServesTheNextNewCombination) {
  m_oSettingsB.m_oParam.m_rTexture.GetHandle() = &m_oTexture2;
  m_oRuntimeB.SyncSettings();
  zSLensFlareBatch* freed = m_oRuntimeB.m_oEntry.m_pBatch;
  m_oLayer.RemoveFlare(m_oRuntimeB.m_oEntry);
  ASSERT_EQ(m_oLayer.m_apFreeBatches.GetCount(), 1u);
  EXPECT_EQ(m_oRuntimeA.m_oEntry.m_pBatch->m_uCount, 1u) << "the old batch keeps the other flare";
  zCMaterial third;
  m_oSettingsA.m_oParam.m_rMaterial.GetHandle() = &third;
  m_oRuntimeA.SyncSettings();
  EXPECT_EQ(m_oRuntimeA.m_oEntry.m_pBatch, freed) << "the pooled node is taken again";
  EXPECT_EQ(m_oLayer.m_apFreeBatches.GetCount(), 1u) << "A's old batch, emptied, took its place";
  EXPECT_EQ(m_oLayer.m_uBatchCount, 1u);
}

// A scene depth with a surface at the near plane over the left half of the screen.
class LeftHalfHiddenModule : public zCNullRenderModule {
 public:
  bool ReadDepth(zCRenderTarget*, const zCInt2& pixel, zFloat& depth) override {
    depth = pixel.m_iX < 640 ? 0.0f : 1.0f;
    return true;
  }
};

// The frame tests' scene: a 1280 x 720 view and a camera 20 units before the origin, looking at it.
struct FrameScene {
  FrameScene() {
    view.m_uWidth = 1280;
    view.m_uHeight = 720;
    camera.m_v3Position = zCVec3(0.0f, 0.0f, -20.0f);
    camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  }
  // What the layer works out of the camera each frame, for writing a flare's quads alone.
  zSLensView Lens() {
    zSLensView lens;
    lens.m_pCamera = &camera;
    lens.m_uWidth = view.m_uWidth;
    lens.m_uHeight = view.m_uHeight;
    lens.m_fAspect = 1280.0f / 720.0f;
    camera.GetViewProjection(1280, 720, lens.m_mViewProjection);
    camera.GetDirection(lens.m_v3CameraForward);
    lens.m_v3CameraRight = zCVec3::Cross(camera.m_v3Up, camera.m_v3Target - camera.m_v3Position);
    lens.m_v3CameraRight.NormalizeGetLength();
    return lens;
  }
  zCGfxView view;
  zCCamera camera;
};

// A scene depth stored at one value everywhere; the pixels read are kept.
class FlatDepthModule : public zCNullRenderModule {
 public:
  bool ReadDepth(zCRenderTarget*, const zCInt2& pixel, zFloat& depth) override {
    m_aPixels.push_back(pixel);
    depth = m_fDepth;
    return true;
  }
  zFloat m_fDepth = 1.0f;
  std::vector<zCInt2> m_aPixels;
};

// The source sits at the origin, 20 units before the eye: hidden by a surface nearer than that.
TEST(zLensFlareOcclusion, TheSourceIsHiddenWhenTheLinearisedSceneDepthIsNotBeyondIt) {
  using zFnTest = bool (*)(const zCVec3&, const zCCamera&, zCRenderTarget&);
  FlatDepthModule module;
  FrameScene scene;
  scene.camera.SetNear(1.0f);
  scene.camera.SetFar(100.0f);
  const zFloat n = 1.0f, f = 100.0f;
  // The stored depth whose linearised value is the given distance.
  auto stored = [&](zFloat distance) { return 0.5f * ((n + f - 2.0f * n * f / distance) / (f - n) + 1.0f); };
  // The texture outlives the target whose handle holds it.
  zCTexture depth;
  depth.m_u2Dimensions.Set(1280, 720);
  zCRenderTarget target;
  for (zFnTest test : {&zTestFlareOcclusion, &zLensFlareIsOccluded}) {
    EXPECT_FALSE(test(zCVec3(), scene.camera, target)) << "no depth texture: never hidden";
    EXPECT_TRUE(module.m_aPixels.empty());
  }
  target.m_hDepthTexture = &depth;
  struct Case {
    zFloat sceneDistance;
    bool hidden;
  };
  for (zFnTest test : {&zTestFlareOcclusion, &zLensFlareIsOccluded}) {
    for (const Case& c : {Case{10.0f, true}, Case{19.5f, true}, Case{20.5f, false}, Case{60.0f, false}}) {
      module.m_aPixels.clear();
      module.m_fDepth = stored(c.sceneDistance);
      EXPECT_EQ(test(zCVec3(), scene.camera, target), c.hidden) << c.sceneDistance;
      ASSERT_EQ(module.m_aPixels.size(), 1u);
      EXPECT_EQ(module.m_aPixels[0].m_iX, 640) << "the centre of the depth source";
      EXPECT_EQ(module.m_aPixels[0].m_iY, 360);
    }
  }
}

// A batch's mesh is rebuilt every frame in the slots of the frames before; whatever those held, it
// must be byte for byte the mesh of the frame's quads written whole.
// A batch's mesh as written against the one expected: the same vertex and triangle bytes.
void ExpectSameMeshBytes(const zSTriangleMesh& got, const zSTriangleMesh& want) {
  ASSERT_EQ(got.m_aVertices.GetCount(), want.m_aVertices.GetCount());
  ASSERT_EQ(got.m_aTriangles.GetCount(), want.m_aTriangles.GetCount());
  EXPECT_EQ(std::memcmp(got.m_aVertices.GetItems(), want.m_aVertices.GetItems(),
                        want.m_aVertices.GetCount() * sizeof(zSVertex)), 0);
  EXPECT_EQ(std::memcmp(got.m_aTriangles.GetItems(), want.m_aTriangles.GetItems(),
                        want.m_aTriangles.GetCount() * sizeof(zSTriangle)), 0);
}

TEST(zLensLayerFrames, EveryFrameABatchHoldsExactlyItsQuadsWrittenWholeWhateverTheFramesBefore) {
  LeftHalfHiddenModule module;
  FrameScene scene;
  zCGfxView& view = scene.view;
  zCCamera& camera = scene.camera;
  zCRenderLayerSet set;
  zCTexture depth;
  depth.m_u2Dimensions.Set(1280, 720);
  zCRenderTarget target;
  target.m_hDepthTexture = &depth;
  zCMaterial material, other;
  constexpr int kFlares = 9;
  zSLensFlarePlacement placements[kFlares];
  zCAdvancedLensFlareSettings settings[kFlares];
  zCAdvancedLensFlareRuntime runtimes[kFlares];
  for (int i = 0; i < kFlares; ++i) {
    // Odd ones on one side of the screen centre, even ones on the other, none near it.
    placements[i].m_v3Position = zCVec3((i % 2 ? 1.0f : -1.0f) * (1.0f + 0.5f * zFloat(i)), zFloat(i % 3) - 1.0f, 0.0f);
    placements[i].m_v3Axis = zCVec3(0.0f, 0.0f, -1.0f);
    zCAdvancedLensRenderQuadParam& q = settings[i].m_oParam;
    q.m_rMaterial.GetHandle() = &material;
    // Flat ramps: every quad has its own half height whatever its angles.
    for (zCFloatRamp* ramp : {&q.m_oEmissionAngleIntensity, &q.m_oIncidenceAngleIntensity}) {
      *ramp = zCFloatRamp();
      ramp->SetKey(0.0f, 1.0f);
      ramp->SetKey(1.0f, 1.0f);
    }
    q.m_fScreenHalfHeight = 0.05f + 0.01f * zFloat(i);
    q.m_fWidthHeightRatio = 0.5f + 0.25f * zFloat(i);
    q.m_fRotation = 0.3f * zFloat(i);
    q.m_v4TexRect = zCVec4(0.1f * zFloat(i), 0.2f, 0.5f, 0.05f * zFloat(i));
    q.m_cColor = zCColor(0.1f * zFloat(i), 0.5f, 1.0f - 0.1f * zFloat(i), 0.25f);
    runtimes[i].m_pSettings = &settings[i];
    runtimes[i].SyncSettings();
    runtimes[i].m_oSource = {&placements[i], [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); }};
  }
  zCLensRenderLayer layer;
  layer.m_pCamera = &camera;
  layer.m_hDepthSource = &target;
  zCMatrix4 viewProjection;
  camera.GetViewProjection(1280, 720, viewProjection);
  // The quads of a batch's members, newest first, each written whole into a fresh mesh.
  const auto expected = [&](const zSLensFlareBatch& batch) {
    zSTriangleMesh mesh;
    for (const zCLensFlareBatchMember* m = batch.m_pFirst; m; m = m->m_pNext) {
      int i = 0;
      while (&runtimes[i].m_oEntry != m) ++i;
      zCVec3 s;
      if (!zProjectFlarePoint(viewProjection, placements[i].m_v3Position, s)) continue;
      if (batch.m_bOcclusion && s.m_fX < 0.0f) continue;
      const zCAdvancedLensRenderQuadParam& q = settings[i].m_oParam;
      const zFloat hh = q.m_fScreenHalfHeight * 1.0f * placements[i].m_fIntensity * 1.0f;
      zAddFlareQuad(mesh, zCVec2(s.m_fX, s.m_fY), zCVec2(q.m_fWidthHeightRatio * hh / (1280.0f / 720.0f), hh),
                    q.m_fRotation, q.m_v4TexRect, q.m_cColor);
    }
    return mesh;
  };
  struct Frame {
    const char* name;
    std::vector<int> add;      // into the layer, in this order
    std::vector<int> remove;   // out of it
    std::vector<int> toOther;  // into the other material's batch for this frame
    bool occlusion;            // of the flares added
    zUInt quads;               // drawn in all batches
  };
  const Frame frames[] = {
      {"three flares", {0, 1, 2}, {}, {}, false, 3},
      {"six more: the batch's blocks grow", {3, 4, 5, 6, 7, 8}, {}, {}, false, 9},
      {"three fewer: the last slots keep old quads", {}, {0, 4, 7}, {}, false, 6},
      {"one back, two in another batch", {0}, {}, {2, 5}, false, 7},
      {"every flare out: the batches go to the pool", {}, {0, 1, 2, 3, 5, 6, 8}, {}, false, 0},
      // Newest first, the flares on the hidden half (the odd ones) alternate with shown ones: every
      // hidden quad is taken out again and its slot written by the next.
      {"back from the pool, the hidden ones taken out again", {8, 7, 6, 5, 4, 3, 2, 1, 0}, {}, {}, true, 5},
      {"two hidden ones into a batch without occlusion", {1, 3}, {}, {}, false, 7},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    for (int i : f.remove) layer.RemoveFlare(runtimes[i].m_oEntry);
    for (int i : f.add) layer.AddFlare(f.occlusion, runtimes[i].m_oEntry);
    for (int i : f.toOther) {
      settings[i].m_oParam.m_rMaterial.GetHandle() = &other;
      runtimes[i].SyncSettings();
    }
    layer.Render(set, view);
    zUInt quads = 0;
    for (const zSLensFlareBatch* b = layer.m_pFirstBatch; b; b = b->m_pNext) {
      const zSTriangleMesh want = expected(*b);
      const zSTriangleMesh& got = b->m_oMesh;
      ExpectSameMeshBytes(got, want);
      quads += want.m_aVertices.GetCount() / 4;
    }
    EXPECT_EQ(quads, f.quads);
    for (int i : f.toOther) {
      settings[i].m_oParam.m_rMaterial.GetHandle() = &material;
      runtimes[i].SyncSettings();
    }
  }
  layer.m_hDepthSource.Release();
}

// The quad of an advanced flare worked out on its own, each angle from its own arc cosine, the
// limits' cosines taken afresh: what a layer must draw for it, however it groups its work.
void AppendAdvancedFlareAlone(zSTriangleMesh& mesh, const zCCamera& camera, const zCMatrix4& viewProjection,
                              zFloat aspect, const zCAdvancedLensRenderQuadParam& p, const zSLensFlarePlacement& P) {
  if (!(P.m_fIntensity > 0.0f)) return;
  zCVec3 forward;
  camera.GetDirection(forward);
  const zCVec3 d = camera.m_v3Position - P.m_v3Position;
  const zFloat dd = zCVec3::Dot(d, d);
  if (dd <= 3.0e-6f) return;
  const zCVec3 u = d / std::sqrt(dd);
  const zFloat a = std::clamp(zCVec3::Dot(P.m_v3Axis, u), 0.0f, 1.0f);
  if (std::cos(p.m_fEmissionAngleMax) >= a) return;
  const zFloat e = p.m_oEmissionAngleIntensity.GetValue(std::acos(a) / p.m_fEmissionAngleMax);
  const zFloat k = std::clamp(-zCVec3::Dot(forward, u), 0.0f, 1.0f);
  if (std::cos(p.m_fIncidenceAngleMax) >= k) return;
  const zFloat i = p.m_oIncidenceAngleIntensity.GetValue(std::acos(k) / p.m_fIncidenceAngleMax);
  zCVec3 s;
  if (!zProjectFlarePoint(viewProjection, P.m_v3Position, s) || s.m_fZ > 1.0f) return;
  const zFloat cx = s.m_fX * p.m_fDispersal, cy = s.m_fY * p.m_fDispersal;
  const zFloat hh = p.m_fScreenHalfHeight * i * P.m_fIntensity * e;
  const zFloat hw = p.m_fWidthHeightRatio * hh / aspect;
  if (cx - hw > 1.0f || cy - hh > 1.0f || cx + hw < -1.0f || cy + hh < -1.0f) return;
  zAddFlareQuad(mesh, zCVec2(cx, cy), zCVec2(hw, hh), p.m_fRotation, p.m_v4TexRect, p.m_cColor);
}

// Advanced flares are drawn several at a time; the bytes must be those of each flare drawn alone,
// whatever its angles, limits and ramps, and whatever stands between them in the batch.
TEST(zLensLayerFrames, FlaresDrawnTogetherWriteTheBytesOfEachFlareDrawnAlone) {
  zCNullRenderModule module;
  FrameScene scene;
  zCGfxView& view = scene.view;
  zCCamera& camera = scene.camera;
  zCRenderLayerSet set;
  zCMaterial material;
  constexpr int kFlares = 45;  // several runs, the last one short
  const zCVec3 axes[] = {
      zCVec3(0.0f, 0.0f, -1.0f),     // against the view direction: both cosines alike
      zCVec3(0.3f, 0.2f, -0.93f),    // tilted a little
      zCVec3(0.9f, -0.1f, -0.42f),   // tilted far, outside the narrower limits
      zCVec3(0.0f, 0.0f, 1.0f),      // away from the eye: the angle's cosine clamps to 0
      zCVec3(-0.2f, 0.5f, -0.84f),
  };
  const zFloat emissionMax[] = {1.5707964f, 0.5f, 1.0f, 3.1415927f};
  const zFloat incidenceMax[] = {3.0f, 0.3f, 1.5707964f};
  std::vector<zSLensFlarePlacement> placements(kFlares);
  std::vector<zCAdvancedLensFlareSettings> settings(kFlares);
  std::vector<zCAdvancedLensFlareRuntime> runtimes(kFlares);
  for (int i = 0; i < kFlares; ++i) {
    zSLensFlarePlacement& P = placements[i];
    P.m_v3Position = zCVec3(zFloat(i % 9 - 4) * 1.7f, zFloat(i / 9 - 2) * 1.3f, zFloat(i % 4) * 2.0f - 3.0f);
    if (i == 13) P.m_v3Position = zCVec3(0.0f, 0.0f, -30.0f);  // behind the eye
    P.m_v3Axis = axes[i % 5];
    P.m_fIntensity = i % 11 == 7 ? 0.0f : 0.5f + 0.1f * zFloat(i % 6);
    zCAdvancedLensRenderQuadParam& q = settings[i].m_oParam;
    q.m_rMaterial.GetHandle() = &material;
    q.m_fEmissionAngleMax = emissionMax[i % 4];
    q.m_fIncidenceAngleMax = incidenceMax[i % 3];
    if (i % 6 == 1) {  // two keys: blended by the angle unclamped
      q.m_oIncidenceAngleIntensity = zCFloatRamp();
      q.m_oIncidenceAngleIntensity.SetKey(0.0f, 1.0f);
      q.m_oIncidenceAngleIntensity.SetKey(1.0f, 0.25f);
    }
    if (i % 6 == 4) {  // keys inside the range: constant before the first and after the last
      q.m_oEmissionAngleIntensity = zCFloatRamp();
      q.m_oEmissionAngleIntensity.SetKey(0.1f, 0.9f);
      q.m_oEmissionAngleIntensity.SetKey(0.35f, 0.4f);
      q.m_oEmissionAngleIntensity.SetKey(0.5f, 0.7f);
      q.m_oEmissionAngleIntensity.SetKey(0.8f, 0.2f);
    }
    q.m_fScreenHalfHeight = 0.05f + 0.01f * zFloat(i % 7);
    q.m_fWidthHeightRatio = 0.5f + 0.25f * zFloat(i % 3);
    q.m_fRotation = i % 3 == 0 ? 0.0f : 0.2f * zFloat(i);
    q.m_fDispersal = i % 8 == 5 ? -0.5f : 1.0f;
    q.m_cColor = zCColor(0.02f * zFloat(i), 0.5f, 1.0f, 0.75f);
    runtimes[i].m_pSettings = &settings[i];
    runtimes[i].SyncSettings();
    runtimes[i].m_oSource = {&placements[i], [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); }};
  }
  // A halo in the same batch, between advanced flares.
  zCHaloLensFlareSettings haloSettings;
  haloSettings.m_rMaterial.GetHandle() = &material;
  zCHaloLensFlareRuntime halo;
  halo.m_pSettings = &haloSettings;
  halo.SyncSettings();
  zSLensFlarePlacement haloPlacement;
  haloPlacement.m_v3Position = zCVec3(1.0f, 1.0f, 0.0f);
  halo.m_oSource = {&haloPlacement, [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); }};

  zCLensRenderLayer layer;
  layer.m_pCamera = &camera;
  for (int i = 0; i < kFlares; ++i) {
    layer.AddFlare(false, runtimes[i].m_oEntry);
    if (i == 20) layer.AddFlare(false, halo.m_oEntry);
  }
  ASSERT_EQ(layer.m_uBatchCount, 1u);
  zSLensView lens = scene.Lens();

  // Twice: the second frame reads the limits' cosines kept from the first.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    layer.Render(set, view);
    const zSLensFlareBatch& batch = *layer.m_pFirstBatch;
    zSTriangleMesh want;
    zUInt advancedDrawn = 0;
    for (const zCLensFlareBatchMember* m = batch.m_pFirst; m; m = m->m_pNext) {
      if (m == &halo.m_oEntry) {
        zCLensQuadWriter whole(want, 0);
        halo.WriteQuad(whole, lens, nullptr, false);
        continue;
      }
      int i = 0;
      while (&runtimes[i].m_oEntry != m) ++i;
      const zUInt before = want.m_aVertices.GetCount();
      AppendAdvancedFlareAlone(want, camera, lens.m_mViewProjection, lens.m_fAspect, settings[i].m_oParam, placements[i]);
      advancedDrawn += (want.m_aVertices.GetCount() - before) / 4;
    }
    // The table reaches both sides of every test: some flares are refused, most are drawn.
    EXPECT_GT(advancedDrawn, 20u);
    EXPECT_LT(advancedDrawn, zUInt(kFlares));
    const zSTriangleMesh& got = batch.m_oMesh;
    ASSERT_EQ(got.m_aVertices.GetCount(), want.m_aVertices.GetCount());
    ASSERT_EQ(got.m_aTriangles.GetCount(), want.m_aTriangles.GetCount());
    for (zUInt v = 0; v < want.m_aVertices.GetCount(); ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(std::memcmp(&got.m_aVertices[v], &want.m_aVertices[v], sizeof(zSVertex)), 0);
    }
    EXPECT_EQ(std::memcmp(got.m_aTriangles.GetItems(), want.m_aTriangles.GetItems(),
                          want.m_aTriangles.GetCount() * sizeof(zSTriangle)), 0);
  }
}

// A batch keeps its members' runs from frame to frame and takes them again when its members
// change: runs longer than one step, runs cut by halos and by removed flares, a run that only
// starts after a halo leaves, all write the bytes of each flare drawn alone.
TEST(zLensLayerFrames, LongRunsAndRunsThatChangeBetweenFramesWriteTheBytesOfEachFlareDrawnAlone) {
  zCNullRenderModule module;
  FrameScene scene;
  zCGfxView& view = scene.view;
  zCCamera& camera = scene.camera;
  zCRenderLayerSet set;
  zCMaterial material;
  constexpr int kFlares = 2 * int(zCAdvancedLensFlareRuntime::kRunLength) + 9;
  std::vector<zSLensFlarePlacement> placements(kFlares);
  std::vector<zCAdvancedLensFlareSettings> settings(kFlares);
  std::vector<zCAdvancedLensFlareRuntime> runtimes(kFlares);
  const auto fill = [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); };
  for (int i = 0; i < kFlares; ++i) {
    zSLensFlarePlacement& P = placements[i];
    P.m_v3Position = zCVec3(zFloat(i % 13 - 6) * 0.9f, zFloat(i / 13 - 5) * 0.7f, zFloat(i % 5) - 2.0f);
    P.m_v3Axis = zCVec3(0.05f * zFloat(i % 7), -0.03f * zFloat(i % 4), -1.0f);
    P.m_fIntensity = 0.4f + 0.05f * zFloat(i % 9);
    zCAdvancedLensRenderQuadParam& q = settings[i].m_oParam;
    q.m_rMaterial.GetHandle() = &material;
    q.m_fIncidenceAngleMax = i % 2 ? 3.0f : 0.4f;
    q.m_fRotation = 0.1f * zFloat(i % 5);
    runtimes[i].m_pSettings = &settings[i];
    runtimes[i].SyncSettings();
    runtimes[i].m_oSource = {&placements[i], fill};
  }
  zCHaloLensFlareSettings haloSettings;
  haloSettings.m_rMaterial.GetHandle() = &material;
  zCHaloLensFlareRuntime halos[2];
  zSLensFlarePlacement haloPlacement;
  haloPlacement.m_v3Position = zCVec3(-1.0f, 0.5f, 0.0f);
  for (zCHaloLensFlareRuntime& h : halos) {
    h.m_pSettings = &haloSettings;
    h.SyncSettings();
    h.m_oSource = {&haloPlacement, fill};
  }
  zCLensRenderLayer layer;
  layer.m_pCamera = &camera;
  for (int i = 0; i < kFlares; ++i) layer.AddFlare(false, runtimes[i].m_oEntry);
  zSLensView lens = scene.Lens();

  struct Frame {
    const char* name;
    std::vector<int> remove;  // advanced flares out of the layer
    int haloIn;               // a halo into the layer (at the head), or -1
    int haloOut;              // a halo out of it, or -1
  };
  const Frame frames[] = {
      {"one run of more than two steps", {}, -1, -1},
      {"the same members again", {}, -1, -1},
      {"a halo at the head", {}, 0, -1},
      {"flares out inside the first and the last step", {kFlares - 3, kFlares - 70, 5}, 1, -1},
      {"the halo at the head leaves", {}, -1, 1},
      {"the other halo leaves: one run again", {}, -1, 0},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    for (int i : f.remove) layer.RemoveFlare(runtimes[i].m_oEntry);
    if (f.haloIn >= 0) layer.AddFlare(false, halos[f.haloIn].m_oEntry);
    if (f.haloOut >= 0) layer.RemoveFlare(halos[f.haloOut].m_oEntry);
    layer.Render(set, view);
    ASSERT_EQ(layer.m_uBatchCount, 1u);
    const zSLensFlareBatch& batch = *layer.m_pFirstBatch;
    zSTriangleMesh want;
    for (const zCLensFlareBatchMember* m = batch.m_pFirst; m; m = m->m_pNext) {
      if (m == &halos[0].m_oEntry || m == &halos[1].m_oEntry) {
        zCLensQuadWriter whole(want, 0);
        static_cast<const zCLensFlareEntry*>(m)->m_pRuntime->WriteQuad(whole, lens, nullptr, false);
        continue;
      }
      const int i = int(static_cast<const zCAdvancedLensFlareRuntime*>(static_cast<const zCLensFlareEntry*>(m)->m_pRuntime) -
                        runtimes.data());
      AppendAdvancedFlareAlone(want, camera, lens.m_mViewProjection, lens.m_fAspect, settings[i].m_oParam, placements[i]);
    }
    // Most flares are drawn, so that every step of every run is seen.
    EXPECT_GT(want.m_aVertices.GetCount() / 4, zUInt(kFlares) / 2);
    const zSTriangleMesh& got = batch.m_oMesh;
    ExpectSameMeshBytes(got, want);
  }
}

// A run finds each flare's runtime from where its own entry lies in it. An entry made apart for an
// advanced flare (not the flare's own) is no part of a run: wherever it stands in the batch, at the
// head, inside a run or at its end, it draws its flare alone, and the flares around it are drawn as
// if it were not there.
TEST(zLensLayerFrames, AnEntryMadeApartForAnAdvancedFlareIsDrawnAloneAmongTheRuns) {
  zCNullRenderModule module;
  FrameScene scene;
  zCRenderLayerSet set;
  zCMaterial material;
  constexpr int kFlares = 12;
  std::vector<zSLensFlarePlacement> placements(kFlares);
  std::vector<zCAdvancedLensFlareSettings> settings(kFlares);
  std::vector<zCAdvancedLensFlareRuntime> runtimes(kFlares);
  const auto fill = [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); };
  for (int i = 0; i < kFlares; ++i) {
    placements[i].m_v3Position = zCVec3(zFloat(i % 4 - 2) * 1.1f, zFloat(i / 4 - 1) * 0.9f, 0.0f);
    placements[i].m_v3Axis = zCVec3(0.04f * zFloat(i % 3), 0.0f, -1.0f);
    zCAdvancedLensRenderQuadParam& q = settings[i].m_oParam;
    q.m_rMaterial.GetHandle() = &material;
    q.m_fIncidenceAngleMax = 3.0f;
    q.m_fScreenHalfHeight = 0.05f + 0.01f * zFloat(i);
    q.m_cColor = zCColor(0.05f * zFloat(i), 0.5f, 1.0f, 1.0f);
    runtimes[i].m_pSettings = &settings[i];
    runtimes[i].SyncSettings();
    runtimes[i].m_oSource = {&placements[i], fill};
  }
  struct Apart {
    int flare;  // the runtime the entry draws
    int after;  // the runtime whose own entry it is added after (it then stands before it in the
                // batch, whose newest member comes first), or -1 for the head
  };
  const Apart aparts[] = {{2, 4}, {7, 0}, {9, kFlares - 1}, {5, -1}};
  zCLensRenderLayer layer;
  layer.m_pCamera = &scene.camera;
  std::vector<std::unique_ptr<zCLensFlareEntry>> entries;
  for (int i = 0; i < kFlares; ++i) {
    layer.AddFlare(false, runtimes[i].m_oEntry);
    for (const Apart& a : aparts) {
      if (a.after != i) continue;
      entries.push_back(std::make_unique<zCLensFlareEntry>(runtimes[a.flare]));
      entries.back()->m_hMaterial = runtimes[a.flare].m_oEntry.m_hMaterial;
      layer.AddFlare(false, *entries.back());
    }
  }
  for (const Apart& a : aparts) {
    if (a.after >= 0) continue;
    entries.push_back(std::make_unique<zCLensFlareEntry>(runtimes[a.flare]));
    entries.back()->m_hMaterial = runtimes[a.flare].m_oEntry.m_hMaterial;
    layer.AddFlare(false, *entries.back());
  }
  ASSERT_EQ(layer.m_uBatchCount, 1u);
  for (const auto& e : entries) EXPECT_EQ(e->GetRunKind(), nullptr);
  EXPECT_NE(runtimes[0].m_oEntry.GetRunKind(), nullptr);

  layer.Render(set, scene.view);
  const zSLensView lens = scene.Lens();
  const zSLensFlareBatch& batch = *layer.m_pFirstBatch;
  zSTriangleMesh want;
  for (const zCLensFlareBatchMember* m = batch.m_pFirst; m; m = m->m_pNext) {
    const auto* pRuntime = static_cast<const zCAdvancedLensFlareRuntime*>(static_cast<const zCLensFlareEntry*>(m)->m_pRuntime);
    const std::size_t i = std::size_t(pRuntime - runtimes.data());
    AppendAdvancedFlareAlone(want, scene.camera, lens.m_mViewProjection, lens.m_fAspect, settings[i].m_oParam, placements[i]);
  }
  const zSTriangleMesh& got = batch.m_oMesh;
  // Every member writes its quad, so that the apart entries' quads sit between the runs' quads.
  EXPECT_EQ(want.m_aVertices.GetCount(), zUInt(4 * (kFlares + int(std::size(aparts)))));
  ExpectSameMeshBytes(got, want);
}

TEST(zLensLayerSearch, TheSearchByClassFindsTheFirstLensLayerAddedAndNothingInASetWithout) {
  BuildLensRegistry();
  zCRenderLayerSet set;
  const auto add = [&set](zIRenderLayer* p) {
    set.AddLayer(p);
    return p;
  };
  add(::new (zAlloc(sizeof(zCDependantRenderLayer))) zCDependantRenderLayer());
  EXPECT_EQ(zFindRenderLayerByClass(set, zCLensRenderLayer::GetStaticMetaClass()), nullptr);
  zIRenderLayer* first = add(::new (zAlloc(sizeof(zCLensRenderLayer))) zCLensRenderLayer());
  add(::new (zAlloc(sizeof(zCLensRenderLayer))) zCLensRenderLayer());
  EXPECT_EQ(zFindRenderLayerByClass(set, zCLensRenderLayer::GetStaticMetaClass()), first);
  EXPECT_EQ(zFindRenderLayerByClass(set, zIRenderLayer::GetStaticMetaClass()), nullptr)
      << "only the class itself counts";
}

}  // namespace
