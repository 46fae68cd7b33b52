/*
 * Drives textures through their cooked copies, the resource managers, the render module and
 * in-memory pixel edits, and checks the state each leaves. The fixture builds a data root whose
 * one picture is not a real image, so pixels can only come from a cooked copy that a test saves
 * first. A typical test fills a writer texture, saves it under a chosen minor version, then
 * fetches it through the manager by archive and name. The managers are shared by all tests and
 * keep what they loaded, so they are emptied before each fixture test and between the cases of
 * some loops. Tests that need no files work on local textures directly.
 */
#include "engine/render/zTexture.h"

#include "common/core/zHeap.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// What a texture shader parameter saves of its value.
class zCTextureHolder : public zISerializable {
  Z_REFLECT_OBJECT(zCTextureHolder, zISerializable, 0x7E5716C, concrete)

 public:
  // Only the handle goes through the serializer, so what is written is how to find the texture,
  // not its pixels.
  bool Serialize(zISerializer& serializer) override { return zSerializeTextureHandle(serializer, m_hTexture); }
  zCResourceHandle m_hTexture;
};

namespace {

// The shared missing-texture checker, as a fresh placeholder points at it.
const zUInt8* SharedChecker() {
  // The placeholder is gone when the function returns, but it does not own its pixels, so the
  // pointer stays good and can be compared with that of another placeholder.
  zCTexture placeholder;
  placeholder.MakeDefault();
  return placeholder.m_pLockedData;
}

// The rows cover the base interfaces as well as the classes the tests save and load, the local
// holder among them.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCTextureHolder),
  };
  zBuildTestRegistry(kRows);
}

// The view points into the text, which must outlive it. A temporary such as V(CookedPath()) lasts
// only until the end of the full expression.
zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// Writes the fields of an older minor version under the texture's class id, as the tools of that
// time wrote them. version 6 with a wrong pixel block size stands for a damaged file.
class zCOldTexture : public zCTexture {
 public:
  // Reports the plain texture's meta class, so a saved file names that class and the normal
  // texture loader takes it, although the fields come from the override below.
  zCMetaClass* GetMetaClass() const override { return zCTexture::GetStaticMetaClass(); }
  bool Serialize(zISerializer& s) override {
    // The first layout is two flags and nothing else: no size, no format and no pixels.
    if (m_uVersion < 2) {
      bool blend = m_bBlend, binary = m_bBinary;
      return zSerialize(s, blend, "bBlendAlpha") && zSerialize(s, binary, "bBinaryAlpha");
    }
    if (!zSerializeUIntMember(s, m_eAlphaMode, "m_eAlphaMode") ||
        !zSerializeUIntMember(s, m_u2Dimensions.m_uX, "m_u2Dimensions.m_uX") ||
        !zSerializeUIntMember(s, m_u2Dimensions.m_uY, "m_u2Dimensions.m_uY"))
      return false;
    // Versions 2 and 3 store one packed word where later ones store the clamp mode alone. The
    // order of these calls is the file layout, so moving one would no longer give an old file.
    if (m_uVersion <= 3) {
      if (!zSerializeUIntMember(s, m_uClampWord, "*((zUInt*)&oTemp)")) return false;
    } else if (!zSerializeUIntMember(s, m_eUvClampMode, "m_eUvClampMode")) {
      return false;
    }
    // The extra byte keeps the buffer from being empty when the written size is 0. Each pixel byte
    // is 7; the size is whatever the test asks for, even one that contradicts the dimensions.
    std::vector<zUInt8> bytes(m_uWrittenSize + 1, 7);
    // The filter modes close the layout from version 5 on. No checksum is written, so these files
    // show which checks hold without one.
    return zSerializeUIntMember(s, m_ePixelFormat, "m_ePixelFormat") &&
           zSerializeUIntMember(s, m_uWrittenSize, "m_uLockedDataSize") &&
           s.Bytes(bytes.data(), m_uWrittenSize, "LockedData") &&
           (m_uVersion < 5 || (zSerializeUIntMember(s, m_eFilterModeMin, "m_eFilterModeMin") &&
                               zSerializeUIntMember(s, m_eFilterModeMag, "m_eFilterModeMag")));
  }
  // The test sets this to the same number it passes to WriteCooked: this one picks the fields
  // written, the other the version the file claims.
  zUInt32 m_uVersion = 6;
  bool m_bBlend = false;
  bool m_bBinary = false;
  zUInt32 m_uClampWord = 0;
  zUInt32 m_uWrittenSize = 0;
};

// A data root with one archive "UI" holding "a.png"; textures of it load from their cooked copies.
class Textures : public ::testing::Test {
 protected:
  // The registry comes first, since the class lookups below depend on it. The files must exist and
  // the data root be set before the scan that finds the archive.
  void SetUp() override {
    BuildRegistry();
    // Tests of other classes may leave textures behind (a shader parameter set read back from a cut
    // file keeps the default texture it fetched while no render module was up), and these tests
    // count on managers that hold nothing yet.
    zGetTextureManager().DestroyAll();
    zGetMaterialManager().DestroyAll();
    Make("UI/a.png", "not decoded");
    Make("UI/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(V(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    zTestResetResources();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // Needs the scan from SetUp, because it looks the stream up in the archive. It also creates the
  // folder of the cooked file, but never the file, so a test can write there or check that nothing
  // did.
  std::string CookedPath() {
    zSArchiveStream* stream = zFindArchive("UI"_zl, false)->FindStream("a.png"_zl);
    const zCString path = zCookedFileName(zCookedFilePath(*stream), *zCTexture::GetStaticMetaClass());
    std::filesystem::create_directories(std::filesystem::path(path.GetText()).parent_path());
    return path.GetText();
  }
  // Saves the writer as the cooked copy under the given minor version of the texture class.
  void WriteCooked(zCTexture& writer, zUInt16 minor) {
    // The version belongs to the class, not to the writer, so it is changed only around the save.
    // Left at 3, say, it would also rule the loads that follow; 7 is put back as the current minor
    // version and has to move with it.
    zCMetaClass* meta = zCTexture::GetStaticMetaClass();
    meta->SetVersion(1, minor);
    writer.SaveCookedCopy(nullptr, zCString(V(CookedPath())));
    meta->SetVersion(1, 7);
  }
  // The returned pointer is borrowed: the handle holds the use, so keep it for as long as the
  // texture is looked at. Different options can give a different object for the same picture.
  zCTexture* Fetch(zCResourceHandle& handle, zUInt32 options = 0) {
    zGetTexture(handle, zCResourceRef("UI"_zl, "a.png"_zl, zCTexture::GetStaticMetaClass()), options);
    return zTextureOf(handle);
  }
  // Comparing the pixel pointer, not the bytes, proves that the checker is shared and not copied;
  // the ownership flag must then be clear, or one texture could free it for all.
  static void ExpectPlaceholder(const zCTexture& t) {
    EXPECT_TRUE(t.HoldsDefaultContent());
    EXPECT_EQ(t.GetWidth(), 2u);
    EXPECT_EQ(t.GetHeight(), 2u);
    EXPECT_EQ(t.m_fInvWidth, 0.5f);
    EXPECT_EQ(t.m_fInvHeight, 0.5f);
    EXPECT_EQ(t.m_ePixelFormat, zTEXTURE_RGBA8);
    EXPECT_EQ(t.m_pLockedData, SharedChecker());
    EXPECT_FALSE(t.m_bOwnsLockedData);
  }

  zTestFolder m_root;
};

// Pixels are listed row by row and must not outnumber w * h, as nothing checks it. On a
// little-endian machine red is the low byte: 0x070000FF is red 255, green 0, blue 0, alpha 7.
zCTexture* NewRgba(zCTexture& t, zUInt32 w, zUInt32 h, std::initializer_list<zUInt32> pixels = {}) {
  t.SetDimensions(zCUInt2(w, h));
  zUInt8* p = t.LockPixels();
  zUInt32 i = 0;
  for (zUInt32 pixel : pixels) std::memcpy(p + 4 * i++, &pixel, 4);
  return &t;
}

// Valid only for four bytes per pixel with no padding between rows, and for x and y inside the
// texture. In a 3 x 2 texture, (2, 1) reads from byte 4 * (1 * 3 + 2) = 20.
zUInt32 PixelAt(const zCTexture& t, zUInt32 x, zUInt32 y) {
  zUInt32 pixel = 0;
  std::memcpy(&pixel, t.m_pLockedData + 4 * (y * t.GetWidth() + x), 4);
  return pixel;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Cooked copies

TEST_F(Textures, ACookedCopyGivesBackEveryField) {
  zCTexture written;
  written.SetDimensions(zCUInt2(3, 2));
  zUInt8* pixels = written.LockPixels();
  // 3 x 2 pixels of four bytes make 24 bytes. The largest value is 23 * 10 = 230, so none wraps
  // and all bytes differ, which shows up any shift or swap.
  for (zUInt32 i = 0; i < 24; ++i) pixels[i] = zUInt8(i * 10);
  written.m_eAlphaMode = zTEXTURE_ALPHA_ADDITIVE;
  written.m_eUvClampMode = 2;
  written.m_eFilterModeMin = 3;
  written.m_eFilterModeMag = 1;
  WriteCooked(written, 7);

  // Saving leaves the writer's pixel block in place, which the comparison with the loaded bytes
  // below relies on.
  zCResourceHandle h;
  zCTexture* t = Fetch(h);
  EXPECT_FALSE(t->HoldsDefaultContent());
  EXPECT_EQ(t->m_eAlphaMode, zTEXTURE_ALPHA_ADDITIVE);
  EXPECT_EQ(t->GetWidth(), 3u);
  EXPECT_EQ(t->GetHeight(), 2u);
  EXPECT_EQ(t->m_eUvClampMode, 2u);
  EXPECT_EQ(t->m_ePixelFormat, zTEXTURE_RGBA8);
  EXPECT_EQ(t->m_eFilterModeMin, 3u);
  EXPECT_EQ(t->m_eFilterModeMag, 1u);
  EXPECT_FLOAT_EQ(t->m_fInvWidth, 1.0f / 3.0f);
  EXPECT_EQ(t->m_fInvHeight, 0.5f);
  ASSERT_EQ(t->m_uLockedDataSize, 24u);
  EXPECT_EQ(std::memcmp(t->m_pLockedData, pixels, 24), 0);
  EXPECT_EQ(t->m_uDirtyMask, 0xFFFFFFFFu) << "a load marks everything changed";
}

TEST_F(Textures, OlderMinorVersionsLoadTheFieldsTheyHad) {
  // In the packed word the low byte gives the clamp mode and the next one the legacy flag: 0x101
  // sets both, 0x100 only the flag, 0x1 only the clamp. 0xFFFF0000 gives 0 for both, so the upper
  // half is ignored. Version 1 files get the flag set and turn two booleans into one alpha mode,
  // where blend wins over binary.
  struct Case {
    zUInt16 minor;
    bool blend, binary;
    zUInt32 clampWord;
    zUInt32 alphaMode, clamp;
    zUInt8 legacy;
  } cases[] = {
      {1, true, true, 0, zTEXTURE_ALPHA_BLEND, 0, 1},
      {1, false, true, 0, zTEXTURE_ALPHA_BINARY, 0, 1},
      {1, false, false, 0, zTEXTURE_ALPHA_OPAQUE, 0, 1},
      {3, false, false, 0x101, zTEXTURE_ALPHA_BINARY, 1, 1},
      {3, false, false, 0x100, zTEXTURE_ALPHA_BINARY, 0, 1},
      {3, false, false, 0x1, zTEXTURE_ALPHA_BINARY, 1, 0},
      {3, false, false, 0xFFFF0000, zTEXTURE_ALPHA_BINARY, 0, 0},
  };
  for (const Case& c : cases) {
    zCOldTexture writer;
    writer.m_uVersion = c.minor;
    writer.m_bBlend = c.blend;
    writer.m_bBinary = c.binary;
    writer.m_eAlphaMode = zTEXTURE_ALPHA_BINARY;
    // One RGBA8 pixel, so the written size of 4 below agrees with it. Version 1 writes neither.
    writer.m_u2Dimensions.Set(1, 1);
    writer.m_uClampWord = c.clampWord;
    writer.m_uWrittenSize = 4;
    WriteCooked(writer, c.minor);
    zCResourceHandle h;
    zCTexture* t = Fetch(h);
    EXPECT_FALSE(t->HoldsDefaultContent()) << c.minor << " " << c.clampWord;
    EXPECT_EQ(t->m_eAlphaMode, c.alphaMode) << c.minor;
    EXPECT_EQ(t->m_eUvClampMode, c.clamp) << c.clampWord;
    EXPECT_EQ(t->m_bLegacyFlag, c.legacy) << c.clampWord;
    // With no size in the file, the texture counts as loaded yet has the no-size value and no
    // pixels.
    if (c.minor == 1) {
      EXPECT_EQ(t->GetWidth(), zTEXTURE_NO_SIZE);
      EXPECT_EQ(t->GetHeight(), zTEXTURE_NO_SIZE);
      EXPECT_EQ(t->m_pLockedData, nullptr);
    }
    // Without emptying the manager the next case could be handed this texture again and never read
    // its own file.
    h.Release();
    zGetTextureManager().DestroyAll();
  }
}

TEST_F(Textures, AnUnreadableCookedCopyGivesTheCheckerSaysSoOnceAndIsSetAside) {
  zCTexture good;
  NewRgba(good, 2, 2, {1, 2, 3, 4});
  WriteCooked(good, 7);
  const std::string path = CookedPath();
  const std::string whole = zTestFolder::Read(path);

  std::vector<std::pair<std::string, std::string>> files;
  // The cuts are an empty file, one that ends after four bytes, one that stops halfway and one
  // that lacks only its last byte.
  for (size_t cut : {size_t(0), size_t(4), whole.size() / 2, whole.size() - 1})
    files.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut)});
  // The block size does not match the size and format: the upload would read past it.
  for (zUInt32 size : {0u, 15u, 17u, 64u}) {
    zCOldTexture lying;
    lying.m_u2Dimensions.Set(2, 2);
    lying.m_uWrittenSize = size;
    WriteCooked(lying, 6);
    files.push_back({"block of " + std::to_string(size), zTestFolder::Read(path)});
  }
  // A DXT1 block of a 2 x 2 texture is one 8-byte block, not 2 bytes.
  {
    zCOldTexture dxt;
    dxt.m_u2Dimensions.Set(2, 2);
    dxt.m_ePixelFormat = zTEXTURE_DXT1;
    dxt.m_uWrittenSize = 2;
    WriteCooked(dxt, 6);
    files.push_back({"short DXT1 block", zTestFolder::Read(path)});
  }
  // Another class's cache at the texture's path.
  {
    // The material is saved at the texture's own cooked path, so the file is well formed and only
    // its class is wrong.
    zCMaterial other;
    other.SaveCookedCopy(nullptr, zCString(V(path)));
    files.push_back({"material root", zTestFolder::Read(path)});
  }

  // Every variant was read back into memory first, as they all share one path and each load moves
  // its file away.
  for (const auto& [what, bytes] : files) {
    zTestFolder::Write(path, bytes);
    testing::internal::CaptureStderr();
    zCResourceHandle h;
    zCTexture* t = Fetch(h);
    const std::string told = testing::internal::GetCapturedStderr();
    ExpectPlaceholder(*t);
    // One newline means one message for the whole fetch; the next check wants the path at its very
    // start, so the reader knows which file to cook again.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << what << ": " << told;
    EXPECT_EQ(told.find("Error: _Cooking/UI/a.png.Texture.gen: "), 0u) << what << ": " << told;
    EXPECT_NE(told.find("the missing-texture checker stands in"), std::string::npos) << what << ": " << told;
    EXPECT_FALSE(std::filesystem::exists(path)) << what << ": no later start reads it again";
    EXPECT_EQ(zTestFolder::Read(path + ".damaged"), bytes) << what << ": set aside as it was";
    // The manager would otherwise still hold the placeholder for this path, and the next variant
    // would not be read.
    h.Release();
    zGetTextureManager().DestroyAll();
  }
}

TEST_F(Textures, EveryCutOfACookedTextureFailsInMemoryAndOnlyTheWholeLoads) {
  zCTexture good;
  NewRgba(good, 3, 2, {1, 2, 3, 4, 5, 6});
  good.SetFilterModes(2, 3);
  WriteCooked(good, 7);
  const std::string whole = zTestFolder::Read(CookedPath());
  ASSERT_GT(whole.size(), 24u);
  // Each length gets a fresh texture, so nothing read from a shorter cut can help a longer one.
  // The bytes come from memory, which leaves the file out of it.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    zCTexture t;
    EXPECT_FALSE(zLoadCookedBytes(t, whole.data(), zUInt32(cut), "cut"_zl)) << cut;
  }
  zCTexture t;
  ASSERT_TRUE(zLoadCookedBytes(t, whole.data(), zUInt32(whole.size()), "whole"_zl));
  EXPECT_EQ(t.m_eFilterModeMag, 3u);
  // (2, 1) is the last of the six pixels, so the block was read to its end.
  EXPECT_EQ(PixelAt(t, 2, 1), 6u);
}

// Bytes changed inside the pixels keep every size right: only the checksum tells them. A copy
// written before the checksum still loads.
TEST_F(Textures, ChangedPixelsOfACookedCopyFailTheirChecksumAndOlderCopiesStillLoad) {
  zCTexture good;
  NewRgba(good, 3, 2, {1, 2, 3, 4, 5, 6});
  WriteCooked(good, 7);
  std::string bytes = zTestFolder::Read(CookedPath());
  // Pixel value 5 lies in the file low byte first, so its four bytes can be searched for. Turning
  // 05 into 55 changes no length, and the checksum message below confirms that the hit was in the
  // pixels.
  const std::string pixel5("\x05\0\0\0", 4);
  const size_t at = bytes.find(pixel5);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = '\x55';
  zCTexture t;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zLoadCookedBytes(t, bytes.data(), zUInt32(bytes.size()), "changed"_zl));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("changed: the picture's pixels do not match their checksum"), std::string::npos) << told;

  // Version 6 goes through the same loader without a checksum; the filter mode, its last field,
  // shows that the layout was read to the end.
  zCOldTexture older;
  older.m_u2Dimensions.Set(1, 1);
  older.m_uWrittenSize = 4;
  older.m_eFilterModeMag = 2;
  WriteCooked(older, 6);
  const std::string old = zTestFolder::Read(CookedPath());
  zCTexture fromOlder;
  ASSERT_TRUE(zLoadCookedBytes(fromOlder, old.data(), zUInt32(old.size()), "older"_zl));
  EXPECT_EQ(fromOlder.m_eFilterModeMag, 2u);
}

TEST_F(Textures, ATextureWithoutACookedCopyTakesTheCheckerAndCooksNothing) {
  zCResourceHandle h;
  ExpectPlaceholder(*Fetch(h));
  EXPECT_FALSE(std::filesystem::exists(CookedPath()));
}

// ---------------------------------------------------------------------------------------------------
// Managers

TEST_F(Textures, TheManagersGiveOneObjectPerPathAndOptionsAndANewOneForTheDynamicPath) {
  // Declared before the handles and so destroyed after them: textures released at the end of the
  // test still find a render module.
  zCNullRenderModule module;
  zCResourceHandle a, b, c, d, e, f;
  zCTexture* first = Fetch(a, 1);
  EXPECT_EQ(Fetch(b, 1), first);
  // One use for each of the two handles.
  EXPECT_EQ(first->GetUseCount(), 2u);
  EXPECT_NE(Fetch(c, 5), first) << "the options word is part of the identity";

  const zCResourceRef dynamic(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass());
  zGetTexture(d, dynamic, 1);
  zGetTexture(e, dynamic, 1);
  EXPECT_NE(d.Peek(), e.Peek());

  const zCResourceRef byDefault(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCTexture::GetStaticMetaClass());
  // Handle e moves on from its dynamic texture. The options 1 and 0xA1 differ, yet both give the
  // one default texture, unlike a texture with a path of its own.
  zGetTexture(e, byDefault, 1);
  zGetTexture(f, byDefault, 0xA1);
  EXPECT_EQ(e.Peek(), f.Peek());
  EXPECT_TRUE(zTextureOf(e)->HasDeviceObject()) << "the default texture holds its device object";

  zCResourceHandle m1, m2;
  const zCResourceRef material(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass());
  zGetMaterial(m1, material);
  zGetMaterial(m2, material);
  EXPECT_NE(m1.Peek(), m2.Peek());
  EXPECT_EQ(zMaterialOf(m1)->GetLoadFlags(), 5u) << "materials are always fetched with 5";
  zGetMaterial(m1, zCResourceRef(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCMaterial::GetStaticMetaClass()));
  zGetMaterial(m2, zCResourceRef(">DEFARCHIVE"_zl, ">DEFRSC"_zl, zCMaterial::GetStaticMetaClass()));
  EXPECT_EQ(m1.Peek(), m2.Peek());
}

TEST_F(Textures, ATextureFetchedWithBitZeroHoldsItsDeviceObjectAndReloadRebuildsIt) {
  zCTexture good;
  NewRgba(good, 2, 2, {1, 2, 3, 4});
  WriteCooked(good, 7);
  zCNullRenderModule module;
  zCResourceHandle h;
  zCTexture* t = Fetch(h, 1);
  EXPECT_TRUE(t->HasDeviceObject());
  EXPECT_EQ(int(module.Count(zRENDER_CALL_CREATE_TEXTURE)), 1);
  EXPECT_EQ(t->m_pLockedData, nullptr) << "the pixel copy goes once the GPU has it";

  // The pixel copy is already gone here, so the rebuild cannot rest on it. The counts show the old
  // device object released once and a second one created.
  t->Reload();
  EXPECT_EQ(int(module.Count(zRENDER_CALL_RELEASE_TEXTURE)), 1);
  EXPECT_EQ(int(module.Count(zRENDER_CALL_CREATE_TEXTURE)), 2);
  EXPECT_TRUE(t->HasDeviceObject());

  zCResourceHandle kept;
  // The extra option makes this a separate object from t, so it is loaded and built anew while t
  // is still held.
  zCTexture* keeping = Fetch(kept, 1 | zTEXTURE_KEEP_PIXELS);
  EXPECT_NE(keeping->m_pLockedData, nullptr) << "option 0x04 keeps the pixel copy";

  // The module now answers false to texture creation and true to everything else. The fetch below
  // uses 0x21, which no earlier fetch did, so it gets a new object whose build has to run and
  // fail.
  module.m_pfnAnswer = [](const zSRenderCall& call, void*) { return call.m_eCall != zRENDER_CALL_CREATE_TEXTURE; };
  zCResourceHandle refused;
  EXPECT_FALSE(Fetch(refused, 0x21)->HasDeviceObject()) << "a refused build leaves the flag clear";
}

TEST_F(Textures, AnEditReachesTheRenderModuleOnlyWhileTheDeviceObjectExists) {
  zCNullRenderModule module;
  zCResourceHandle without, with;
  // Option 0 makes a texture without a device object, 1 one with it. The count is taken after
  // both, so the creation itself does not enter the comparison.
  zCreateTexture(without, zCUInt2(4, 4), 0);
  zCreateTexture(with, zCUInt2(4, 4), 1);
  const int creates = int(module.Count(zRENDER_CALL_CREATE_TEXTURE));
  for (zCResourceHandle* h : {&without, &with}) {
    zCTexture* t = zTextureOf(*h);
    t->Lock();
    t->SetUvClampMode(1);
    t->Unlock();
    EXPECT_FALSE(t->IsLocked());
  }
  // Both textures had the same edit, but only the one with a device object adds a call, and just
  // one for the whole lock and unlock.
  EXPECT_EQ(int(module.Count(zRENDER_CALL_CREATE_TEXTURE)), creates + 1);
}

TEST_F(Textures, AHeldTextureIsSavedByItsPathAndFetchedAgainOnLoad) {
  zCResourceHandle dynamic;
  zCreateTexture(dynamic, zCUInt2(2, 2), 0);
  struct Case {
    const char* what;
    bool fill;
    zCResourceHandle* from;
    bool named;
  } cases[] = {{"named", true, nullptr, true}, {"none", false, nullptr, false}, {"unnamed", false, &dynamic, false}};
  for (const Case& c : cases) {
    zCTextureHolder holder;
    // The load must ask for the same options to get the same object, since they are part of a
    // texture's identity; hence the default flags instead of 0.
    if (c.fill) Fetch(holder.m_hTexture, zRESOURCE_DEFAULT_FLAGS);
    // A texture made by zCreateTexture has no path to save, so its handle comes back empty, just
    // like one that never held anything.
    if (c.from) holder.m_hTexture = c.from->Peek();
    zCString text;
    ASSERT_TRUE(zSaveSingleObjectToText(&holder, text)) << c.what;
    zISerializable* loaded = nullptr;
    ASSERT_TRUE(zLoadSingleObjectFromText(text, loaded)) << c.what << "\n" << text.GetText();
    auto* copy = static_cast<zCTextureHolder*>(loaded);
    if (c.named) EXPECT_EQ(copy->m_hTexture.Peek(), holder.m_hTexture.Peek()) << "the same path finds the same texture";
    else EXPECT_TRUE(copy->m_hTexture.IsEmpty()) << c.what;
    // The loaded object belongs to the test and is deleted through its own meta class, as only the
    // base interface is known here.
    zDeleteInstance(*loaded->GetMetaClass(), loaded);
  }
}

// ---------------------------------------------------------------------------------------------------
// Setters and editing

TEST(zCTexture, EachSetterSetsItsBitOnlyWhenTheValueChanges) {
  // Each setter must pass a value that differs from a new texture's, or the first round would see
  // no bit at all.
  struct Case {
    const char* name;
    void (*set)(zCTexture&);
    zUInt32 bit;
  } cases[] = {
      {"size", [](zCTexture& t) { t.SetDimensions(zCUInt2(8, 4)); }, zTEXTURE_DIRTY_SIZE},
      {"format", [](zCTexture& t) { t.SetPixelFormat(zTEXTURE_A8); }, zTEXTURE_DIRTY_FORMAT},
      {"alpha", [](zCTexture& t) { t.SetAlphaMode(zTEXTURE_ALPHA_BLEND); }, zTEXTURE_DIRTY_ALPHA_MODE},
      {"clamp", [](zCTexture& t) { t.SetUvClampMode(1); }, zTEXTURE_DIRTY_CLAMP},
      {"legacy", [](zCTexture& t) { t.ClearLegacyFlag(); }, zTEXTURE_DIRTY_LEGACY},
      {"filters", [](zCTexture& t) { t.SetFilterModes(0, 3); }, zTEXTURE_DIRTY_FILTERS},
  };
  for (const Case& c : cases) {
    zCTexture t;
    t.Lock();
    c.set(t);
    EXPECT_EQ(t.m_uDirtyMask, c.bit) << c.name;
    // Lock starts a new edit with a clear mask, so the second round shows only what the repeated
    // call adds.
    t.Lock();
    c.set(t);
    EXPECT_EQ(t.m_uDirtyMask, 0u) << c.name << ": the same value again";
  }

  zCTexture t;
  zUInt8* pixels = NewRgba(t, 8, 4)->m_pLockedData;
  t.Lock();
  t.SetDimensions(zCUInt2(8, 4));
  EXPECT_EQ(t.m_pLockedData, pixels) << "the same size keeps the pixel copy";
  // Both inverse sizes follow the new dimensions at once: 1 / 2 and 1 / 4.
  t.SetDimensions(zCUInt2(2, 4));
  EXPECT_EQ(t.m_pLockedData, nullptr) << "a new size drops it";
  EXPECT_EQ(t.m_fInvWidth, 0.5f);
  EXPECT_EQ(t.m_fInvHeight, 0.25f);
}

TEST(zCTexture, GreyFillCopyAndBlitWriteThePixelsTheyShould) {
  zCTexture grey;
  NewRgba(grey, 2, 1, {0x07'00'00'FFu, 0xFF'FF'FF'FFu});
  // Pure red gives 54 of 255, a weight of about 0.21, so this is a weighted grey and not the mean,
  // which would be 85. White stays at 255, and alpha is not touched.
  grey.ConvertToGrey();
  EXPECT_EQ(PixelAt(grey, 0, 0), 0x07'36'36'36u) << "(255, 0, 0, 7) gives (54, 54, 54, 7)";
  EXPECT_EQ(PixelAt(grey, 1, 0), 0xFF'FF'FF'FFu);

  zCTexture fill;
  NewRgba(fill, 1, 2, {0x11'00'00'00u, 0x22'00'00'00u});
  // 0.5 * 255 = 127.5 becomes 0x7F and 0.999 * 255 = 254.7 becomes 0xFE; rounding would give 0x80
  // and 0xFF. The alpha of 0 passed in is not used.
  fill.FillColor(zCColor(1.0f, 0.5f, 0.999f, 0.0f));
  EXPECT_EQ(PixelAt(fill, 0, 0), 0x11'FE'7F'FFu) << "truncated colours, alpha kept";
  EXPECT_EQ(PixelAt(fill, 0, 1), 0x22'FE'7F'FFu);

  // A 4 x 4 ramp in red only: 2 x 2 samples columns and rows 0 and 1.5.
  zCTexture source;
  source.SetDimensions(zCUInt2(4, 4));
  zUInt8* s = source.LockPixels();
  for (zUInt32 y = 0; y < 4; ++y)
    for (zUInt32 x = 0; x < 4; ++x) s[4 * (y * 4 + x)] = zUInt8(10 * x + 100 * y);
  zCTexture small;
  small.SetDimensions(zCUInt2(2, 2));
  small.CopyFrom(source);
  // The step is (4 - 1) / 2 = 1.5 source pixels. Column 1.5 lies between 10 and 20, giving 15; row
  // 1.5 between 100 and 200, giving 150; both together give 165.
  EXPECT_EQ(PixelAt(small, 0, 0) & 0xFF, 0u);
  EXPECT_EQ(PixelAt(small, 1, 0) & 0xFF, 15u) << "column 1.5";
  EXPECT_EQ(PixelAt(small, 0, 1) & 0xFF, 150u) << "row 1.5";
  EXPECT_EQ(PixelAt(small, 1, 1) & 0xFF, 165u);
  zCTexture same;
  same.SetDimensions(zCUInt2(4, 4));
  same.CopyFrom(source);
  EXPECT_EQ(std::memcmp(same.m_pLockedData, source.m_pLockedData, 64), 0) << "equal sizes copy plainly";

  // A source larger than the rest of the destination is clipped to it.
  zCTexture big;
  NewRgba(big, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  zCTexture into;
  into.SetDimensions(zCUInt2(4, 2));
  // From column 2 and row 1 of a 4 x 2 texture, two columns and one row are left, so only source
  // pixels 1 and 2 land. The destination had no pixels yet: the blit makes its 4 * 2 * 4 = 32
  // bytes, zero where nothing is copied.
  into.BlitFrom(big, 2, 1);
  EXPECT_EQ(into.m_uLockedDataSize, 32u);
  EXPECT_EQ(PixelAt(into, 2, 1), 1u);
  EXPECT_EQ(PixelAt(into, 3, 1), 2u);
  EXPECT_EQ(PixelAt(into, 1, 1), 0u);
  EXPECT_EQ(PixelAt(into, 2, 0), 0u);
  into.BlitFrom(big, 9, 9);  // wholly outside: nothing
}

TEST(zCTexture, ResamplingASourceUnderTwoPixelsReadsOnlyTheSource) {
  // One pixel, one column and one row: the right and lower neighbours are the edge itself.
  struct Case {
    zUInt32 w, h;
  } cases[] = {{1, 1}, {1, 3}, {3, 1}};
  for (const Case& c : cases) {
    // All real pixels are equal, so any blend of them gives 0x40404040 again; a neighbour mixed in
    // from the poison would change the result.
    std::vector<zUInt32> source(c.w * c.h + 8, 0xDEADBEEFu);  // poison past the end
    for (zUInt32 i = 0; i < c.w * c.h; ++i) source[i] = 0x40404040u;
    zUInt32 out[9] = {};
    zResampleBilinear(source.data(), c.w, c.h, out, 3, 3);
    for (zUInt32 pixel : out) EXPECT_EQ(pixel, 0x40404040u) << c.w << " x " << c.h;
  }
}

TEST(zCTexture, EditingThePlaceholderNeverWritesTheSharedChecker) {
  zCTexture a;
  a.MakeDefault();
  // The first edit has to give the texture a block of its own. Writing in place would alter the
  // checker for every other placeholder.
  a.ConvertToGrey();
  a.FillColor(zCColor(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(a.m_bOwnsLockedData);
  const zUInt8* checker = SharedChecker();
  EXPECT_NE(a.m_pLockedData, checker);
  EXPECT_EQ(checker[0], 170);
  EXPECT_EQ(checker[4], 255);
  // Alpha 0xAA is the checker's 170, which both the grey conversion and the fill keep, while the
  // fill sets the colours to 0.
  EXPECT_EQ(PixelAt(a, 0, 0), 0xAA'00'00'00u) << "the copy started from the checker";

  // Unload of a placeholder leaves the checker alone.
  zCTexture b;
  b.MakeDefault();
  b.Unload();
  EXPECT_EQ(b.m_pLockedData, nullptr);
  // Byte 15 is the last of the 2 x 2 checker's 16 bytes.
  EXPECT_EQ(checker[15], 170);

  // A texture of another layout gets an RGBA8 block of its size before any write.
  zCTexture dxt;
  dxt.SetDimensions(zCUInt2(4, 4));
  dxt.m_pLockedData = static_cast<zUInt8*>(zAlloc(8));
  dxt.m_uLockedDataSize = 8;
  dxt.FillColor(zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  // 4 * 4 * 4 = 64: the 8-byte block was replaced before the fill, which would otherwise have run
  // far past its end.
  EXPECT_EQ(dxt.m_uLockedDataSize, 64u);
}

TEST(zCTexture, MemorySizeAndInfoTextFollowSizeFormatAndMipmaps) {
  struct Case {
    zUInt32 format;
    zUInt8 mipmapped;
    zUInt32 bytes;
  } cases[] = {
      {zTEXTURE_RGBA8, 0, 256 * 128 * 4},     {zTEXTURE_RGBA8, 1, 256 * 128 * 6},
      {zTEXTURE_DXT1, 0, 256 * 128 / 2},      {zTEXTURE_DXT1, 1, 256 * 128 * 3 / 4},
      {zTEXTURE_DXT5, 0, 256 * 128},          {zTEXTURE_DXT5, 1, 256 * 128 * 3 / 2},
      {zTEXTURE_A8, 0, 256 * 128},
  };
  for (const Case& c : cases) {
    zCTexture t;
    t.SetDimensions(zCUInt2(256, 128));
    // Format and mipmap flag are set directly, as only the size calculation is wanted. For RGBA8,
    // 256 * 128 * 4 = 131072 bytes; mipmaps add half of that again, giving 196608, and the DXT
    // formats grow by the same factor.
    t.m_ePixelFormat = c.format;
    t.m_bMipmapped = c.mipmapped;
    EXPECT_EQ(t.GetMemorySize(), c.bytes) << c.format << " " << int(c.mipmapped);
  }
  zCTexture t;
  t.SetDimensions(zCUInt2(256, 128));
  zCString text;
  t.GetInfoText(text);
  EXPECT_STREQ(text.GetText(), "256 x 128");
}
