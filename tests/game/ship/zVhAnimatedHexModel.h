#pragma once
// An animated model for the hex kinds' tests: a skeleton of named bones (model-space bind places,
// no rotation), named points on bones, and animations entered in a settings' dictionary. Bound to a
// kind's settings, a hex made from them gets an animated body. Declared after the run fixture: it
// frees the fixture's ship first (whose bodies hold its geometry), then lets the settings go.

#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexSettings.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

struct zSVhAnimatedHexModel {
  struct zSBoneSpec {
    const char* m_pszName;
    zInt32 m_iParent;  // -1 for a root
    zCVec3 m_v3At;     // the bind place in model space
  };
  struct zSPointSpec {
    const char* m_pszName;
    const char* m_pszBone;
  };

  zSVhAnimatedHexModel(std::initializer_list<zSBoneSpec> bones, std::initializer_list<zSPointSpec> points = {}) {
    for (const zSBoneSpec& spec : bones) {
      zCBone& bone = skeleton.AddBone(zCStringView::FromSz(spec.m_pszName));
      bone.m_uParentId = spec.m_iParent < 0 ? zCBone::kNoParent : zUInt32(spec.m_iParent);
      bone.m_mBind.SetRow(3, spec.m_v3At);
    }
    for (zUInt32 i = 0; i < skeleton.GetBoneCount(); ++i) skeleton.ComputeLocalBind(i);
    skeleton.Rebuild();
    geometry.m_hSkeleton = &skeleton;
    for (const zSPointSpec& spec : points) {
      zCLocator& point = geometry.m_vLocators.AppendDefault();
      point.m_sName = zCStringView::FromSz(spec.m_pszName);
      point.m_sParentName = zCStringView::FromSz(spec.m_pszBone);
    }
    geometry.m_oBox = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  }
  ~zSVhAnimatedHexModel() {
    if (ship) ship->reset();
    for (zCVhShipHexSettings* settings : bound) {
      settings->m_rGeometryRef.Release();
      for (zCAnimDictionnaryEntry& entry : settings->m_oAnimDictionary.m_vEntries) entry.m_rAnim.Release();
    }
    geometry.m_hSkeleton.Release();
  }

  // The settings' hexes get this model; the ship is freed before the model.
  void Bind(zCVhShipHexSettings& settings, std::unique_ptr<zCVhShip>& owner) {
    ship = &owner;
    settings.m_rGeometryRef.Set("Meshes"_zl, "TestAnimated.zgeo"_zl);
    settings.m_rGeometryRef.GetHandle() = &geometry;
    bound.push_back(&settings);
  }
  // An animation of the duration holding every bone at its bind place, under the entry name of the
  // settings' dictionary (the entry appended when missing).
  zCAnimation& AddAnimation(zCVhShipHexSettings& settings, const char* entryName, zFloat duration) {
    zCAnimation& animation = animations.emplace_back();
    animation.m_fDuration = duration;
    for (zUInt32 i = 0; i < skeleton.GetBoneCount(); ++i) {
      zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
      track.m_sTrackName = skeleton.GetBone(i).m_sName;
      for (const zFloat time : {0.0f, duration}) {
        track.m_vKeyTimes.Append(time);
        track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, skeleton.GetBone(i).m_mLocalBind.GetTranslation()});
      }
    }
    zCAnimDictionnaryEntry* entry = nullptr;
    for (zCAnimDictionnaryEntry& e : settings.m_oAnimDictionary.m_vEntries) {
      if (e.m_sEntryName.Equals(zCStringView::FromSz(entryName))) entry = &e;
    }
    if (!entry) {
      entry = &settings.m_oAnimDictionary.m_vEntries.AppendDefault();
      entry->m_sEntryName = zCStringView::FromSz(entryName);
    }
    entry->m_rAnim.GetHandle() = &animation;
    return animation;
  }

  zCSkeleton skeleton;
  zCGeometry geometry;
  std::deque<zCAnimation> animations;
  std::vector<zCVhShipHexSettings*> bound;
  std::unique_ptr<zCVhShip>* ship = nullptr;
};

// A place or axis of a bone within 1e-4 of the expected one.
inline void zExpectNearVec(const zCVec3& v, const zCVec3& expected, const char* what) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, 1e-4f) << what;
  EXPECT_NEAR(v.m_fY, expected.m_fY, 1e-4f) << what;
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, 1e-4f) << what;
}
