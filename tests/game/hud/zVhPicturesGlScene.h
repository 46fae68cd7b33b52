#pragma once
// A GL UI scene whose static pictures come from the sample data root: the archives scanned and the
// static references given their classes; a test loads the pictures it draws.

#include "common/files/zArchive.h"
#include "engine/ui/zUIGlTestScene.h"
#include "zTestResources.h"

class zCVhPicturesGlScene : public zCUIGlTestScene {
 protected:
  zCVhPicturesGlScene(int iWidth, int iHeight) : zCUIGlTestScene(iWidth, iHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    OpenUiScene();
    zAddResourceManagerAttribute(zGetTextureManager());
    zSetDataRoot(zCStringView::FromSz(ZTEST_SOURCE_DIR "/VoidResources/"));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
    zBindStaticResourceClasses();
  }
  void TearDown() override {
    zTestResetResources();
    zSetArchiveScanFlag(false);
    // The classes of this test's registry go with it.
    const zCTIntrusiveList<zCStaticResourceRef>& refs = zGetStaticResourceRefs();
    for (zCStaticResourceRef* r = refs.Begin(); !refs.AtEnd(r); r = r->m_pNext) r->m_oRef.m_pResourceClass = nullptr;
    CloseUiScene();
  }
};
