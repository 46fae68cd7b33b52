#pragma once
// A scene for the bone-attachment tests: a data root with two rigged geometries ("Rig.zgeo", two
// bones named "bone"; "Hand.zgeo", three bones named "hand") in an archive of a name no earlier test
// used (archives and resources are known by name for the whole run), a target "Robot" at
// (10, 0, 0) whose geometry component shows the first, and a dynamic object "Crate" to move. The
// bone matrices of the rigs are the test's (m_oPose; bone 0 at (1, 2, 3)).

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/components/zBoneAttachGo.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The component tests' registry with the dynamic object, the animated graphic object and the bone
// attachment classes.
inline void BuildBoneRigRegistry() {
  BuildComponentRegistry({Z_META_ANNOUNCE(zCDynPosRotGo), Z_META_ANNOUNCE(zIImmaterialGo), Z_META_ANNOUNCE(zCGraphic3dObject),
                          Z_META_ANNOUNCE(zCAnimGraphic3dObject), Z_META_ANNOUNCE(zCGoBoneFollow), Z_META_ANNOUNCE(zCGoBoneAttach),
                          Z_META_ANNOUNCE(zCBoneAttachGo)});
}

class zCBoneRigTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    static int s_iArchives = 0;
    m_sArchive = "BoneRig" + std::to_string(++s_iArchives);
    std::filesystem::create_directories(m_oRoot / m_sArchive);
    zTestFolder::Write(m_oRoot / (m_sArchive + "/Archive.ini"), "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / (m_sArchive + "/Rig.zgeo"), zGeometryTestFile(1, 2));
    const std::string hand = zGeometryTestFile(1, 3, zCColor(1.0f, 1.0f, 1.0f, 1.0f), "hand");
    ASSERT_FALSE(hand.empty());
    zTestFolder::Write(m_oRoot / (m_sArchive + "/Hand.zgeo"), hand);
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_oPose.m_vMatrices.Append(zCMatrix4::Identity);
    m_oPose.m_vMatrices.Append(zCMatrix4::Identity);
    m_oPose.m_vMatrices.Append(zCMatrix4::Identity);
    m_oPose.m_vMatrices[0].SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
    m_oRig.m_oGeometryRef.Set(Archive(), "Rig.zgeo"_zl);
    m_oTarget.AddComponent("rig"_zl, &m_oRig);
    Place(&m_oTarget, "Robot");
    Place(&m_oCrate, "Crate");
    m_oTarget.SetPosition(zCVec3(10.0f, 0.0f, 0.0f));
  }
  void TearDown() override {
    for (zCGameObject* object : m_vpRegistered) object->Unregister();
    m_oScene.m_vpObjects.Clear();
    zSetDataRoot(m_sPreviousRoot);
  }

  zCStringView Archive() const { return zCStringView::FromSz(m_sArchive.c_str()); }
  void Place(zCGameObject* object, const char* name) {
    object->m_pScene = &m_oScene;
    object->m_sGoName = zCString(name);
    m_oScene.m_vpObjects.Append(object);
  }
  // Registers the object (undone at the end of the test) and gives every animated geometry of it
  // the test's bone matrices.
  void Register(zCGameObject* object) {
    object->Register();
    m_vpRegistered.insert(m_vpRegistered.begin(), object);
    for (zCGoComponent* component : object->m_vpComponents) {
      auto* geometry = dynamic_cast<zCGoCptGeometry*>(component);
      auto* animated = geometry ? dynamic_cast<zCAnimGraphic3dObject*>(geometry->GetGraphicObject()) : nullptr;
      if (animated) animated->SetExternalBoneMatrices(&m_oPose);
    }
  }
  void RunFrame() {
    const zSTimePair time{0.1f, 1.0f};
    m_oScene.RunUpdaters(&time);
  }

  zTestFolder m_oRoot;
  std::string m_sArchive;
  zCString m_sPreviousRoot;
  zCGameScene m_oScene;
  zCPosRotGo m_oTarget;
  zCGoCptGeometry m_oRig;
  zCDynPosRotGo m_oCrate;
  zSBoneMatrices m_oPose;
  std::vector<zCGameObject*> m_vpRegistered;
};
