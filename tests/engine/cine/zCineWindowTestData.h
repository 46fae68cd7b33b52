#pragma once
// What the tests of the blocs that show UI windows share: a data root whose archives hold a
// 200 x 100 red texture, a font whose 'W' is 20 pixels wide and a sentence set of two sentences,
// each with a missing neighbour; a registry with the bloc classes and the resource managers; and a
// scene whose game's UI manager has one desktop, with a cinematic playing in that scene.

#include "common/files/zArchive.h"
#include "common/files/zLocalText.h"
#include "common/files/zLocalTextImport.h"
#include "engine/app/zGame.h"
#include "engine/cine/z2dElementCineBlocs.h"
#include "engine/cine/zBlackBarsCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/cine/zPictureCineBlocs.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The classes the window blocs and their data need; a test of drawing adds those of its module.
#define Z_CINE_WINDOW_TEST_ROWS                                                                              \
  Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),               \
      Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zCFont), Z_META_ANNOUNCE(zCLocalText), Z_META_ANNOUNCE(zCArchive), \
      Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zCCinematic), Z_META_ANNOUNCE(zIDurationCineBloc),          \
      Z_META_ANNOUNCE(zIPictureDurationCineBloc), Z_META_ANNOUNCE(zCPictureCineBlocFadeIn),                     \
      Z_META_ANNOUNCE(zCPictureCineBlocFadeOut), Z_META_ANNOUNCE(zICineBloc2dElement),                          \
      Z_META_ANNOUNCE(zCCineBloc2dText), Z_META_ANNOUNCE(zCCineBloc2dPicture), Z_META_ANNOUNCE(zCCineBlocBlackBars), \
      Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCGameLevel), Z_META_ANNOUNCE(zCGameScene)

// Builds the registry of the rows, once, and gives the resource classes of the data their managers.
template <zUInt N>
void zBuildCineWindowTestRegistry(const zSMetaTypeAnnouncement (&rows)[N]) {
  if (!zBuildTestRegistry(rows)) return;
  zAddResourceManagerAttribute(zGetTextureManager());
  zAddResourceManagerAttribute(zGetFontManager());
  zAddResourceManagerAttribute(zGetLocalTextManager());
}

inline void zBuildCineWindowTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CINE_WINDOW_TEST_ROWS};
  zBuildCineWindowTestRegistry(kRows);
}

// A fixture's first member: the registry, before the data and the modules that use it.
struct zSCineWindowRegistry {
  zSCineWindowRegistry() { zBuildCineWindowTestRegistry(); }
};

inline zCStringView zCineTestView(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// A reference to a file of the archive "Cine": "red.png" (200 x 100, red), "blue.png" (50 x 40,
// blue), "line.fnt" (the font), "Lines~GAM.xls" (the sentences); "gone.png" and "None~GAM.xls" are
// missing.
template <class T>
zCTResourceRef<T> zCineRef(const char* stream) {
  return zCTResourceRef<T>("Cine"_zl, zCStringView::FromSz(stream));
}

// The data root of the files above, in a registry built before. The language getter and the
// unresolved-resource hook are the test's while it lives: each report's file name is kept, in order.
class zCCineTestData {
 public:
  zCCineTestData() {
    zAddLocalTextGroup("GAM"_zl);
    Make("Cine/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    for (const char* name : {"red.png", "blue.png", "Lines~GAM.xls"}) Make(std::string("Cine/") + name, "read from the cooked copy");
    Make("Cine/line.fnt",
         "info face=\"Line\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
         "page id=0 file=\"line_0.png\"\nchars count=1\n"
         "char id=87 x=0 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=20 page=0 chnl=15\n"
         "kernings count=0\n");
    // The font's page is a texture of the archive like the others; 'W' is all it holds.
    Make("Cine/line_0.png", "read from the cooked copy");
    zSetDataRoot(zCineTestView(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
    WriteTexture("red.png", 200, 100, 0xFF0000FFu);
    WriteTexture("blue.png", 50, 40, 0xFFFF0000u);
    WriteTexture("line_0.png", 64, 64, 0xFFFFFFFFu);
    WriteSentences();
    Reports().clear();
  }
  ~zCCineTestData() {
    zTestResetResources();
    zDestroyLocalTextGroups();
  }

  // The files reported missing since the data was made, by name.
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> s_aReports;
    return s_aReports;
  }

 private:
  static void Report(const zCString& path) { Reports().push_back(std::filesystem::path(path.GetText()).filename().string()); }

  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  static std::string CookedPath(const char* stream, const zCMetaClass& resourceClass) {
    zSArchiveStream* entry = zFindArchive("Cine"_zl, false)->FindStream(zCStringView::FromSz(stream));
    const zCString path = zCookedFileName(zCookedFilePath(*entry), resourceClass);
    std::filesystem::create_directories(std::filesystem::path(path.GetText()).parent_path());
    return path.GetText();
  }
  // One colour all over (0xAABBGGRR).
  static void WriteTexture(const char* stream, zUInt32 w, zUInt32 h, zUInt32 colour) {
    zCTexture texture;
    texture.SetDimensions(zCUInt2(w, h));
    zUInt32* pixels = reinterpret_cast<zUInt32*>(texture.LockPixels());
    for (zUInt32 i = 0; i < w * h; ++i) pixels[i] = colour;
    texture.SaveCookedCopy(nullptr, zCString(zCineTestView(CookedPath(stream, *zCTexture::GetStaticMetaClass()))));
  }
  // "Hello" and "Bye".
  static void WriteSentences() {
    zCLocalTextTable table;
    const char* rows[][2] = {{"hello", "Hello"}, {"bye", "Bye"}};
    for (const auto& row : rows) {
      const zUInt32 at = table.GetRowCount();
      table.AddRows(1);
      for (const auto& [column, text] : {std::pair<zUInt32, const char*>{zLOCAL_TEXT_COLUMN_ID, row[0]}, {0u, row[1]}}) {
        zCStringW wide;
        wide.Assign(zCStringView::FromSz(text));
        zAddLocalTextCell(table, at, column, zCStringView::FromSz(text), wide);
      }
    }
    zCleanLocalTextTable(table);
    ASSERT_TRUE(zWriteCompiledLocalText(table, zCineTestView(CookedPath("Lines~GAM.xls", *zCLocalText::GetStaticMetaClass()))));
  }

  zTestFolder m_root;
  const zCTestHook<zUInt32> m_oLanguage{&zSetLocalTextCurrentLanguage, &zGetLocalTextCurrentLanguage, 0u};
  const zCTestHook<zFnUnresolvedResourceHook> m_oReports{&zSetUnresolvedResourceHook, &Report};
};

class zCCineWindowTestGame : public zIGame {};

// A scene whose game's UI manager has one desktop of the size, and a cinematic playing in it. The
// cinematic goes first, so that the blocs let go of their windows while the desktop exists.
struct zSCineWindowWorld {
  zSCineWindowWorld(zInt32 width, zInt32 height) {
    zBuildCineWindowTestRegistry();
    desktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
    manager.SetDesktopSize(desktop, width, height);
    game.m_pUIDesktop = &manager;
    world.scene.m_pGame = &game;
    cinematic.SetContext(&world.scene, world.levels[0]);
  }
  ~zSCineWindowWorld() {
    cinematic.m_oPlayer.Stop();
    cinematic.ReleaseBlocs();
  }

  // A new bloc of the kind at 0 in the cinematic, owned by it.
  template <class T>
  T* Add() {
    auto* bloc = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    bloc->m_pOwnerCinematic = &cinematic;
    cinematic.m_vpBlocs.Append(bloc);
    return bloc;
  }
  zUInt ChildCount() const { return desktop->m_oChildren.m_uCount; }

  zCUIManager manager;
  zCUIDesktop* desktop = nullptr;
  zCCineWindowTestGame game;
  zSTestWorld world;
  zCCinematic cinematic;
};
