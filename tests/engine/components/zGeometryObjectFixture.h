#pragma once
// A scene and a data root with one cube geometry, "Geo/Cube.zgeo", that the tested object T shows
// through its geometry component (T::*Cpt); the registry also announces the rows a test adds.

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

template <class T, zCGoCptGeometry T::*Cpt>
class zTGeometryObjectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(T)});
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / "Geo/Cube.zgeo", zGeometryTestFile(1, -1));
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    m_oObject.m_pScene = &m_oScene;
    Mesh().m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  }
  void TearDown() override {
    if (m_oObject.IsRegistered()) m_oObject.Unregister();
    for (zUInt32 i = 0; i < zCGoCptGeometry::kOverrideCount; ++i) Mesh().GetOverride(i).m_hMaterial.Release();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  zCGoCptGeometry& Mesh() { return m_oObject.*Cpt; }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCGameScene m_oScene;
  T m_oObject;
};
