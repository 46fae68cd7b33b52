// The texture decal's saved form: the members each stored version holds, the cooked mesh that a
// level saved "Cooked" carries and keeps until the decal is registered again, the refusal of a
// cooked mesh with an index past its vertices, and the selection's triangle count.

#include "zDecalTestWorld.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The decal as one object of a file saved with or without the "Cooked" flag.
std::string SaveDecal(zCDecalGo& decal, bool binary, bool cooked) {
  if (binary) {
    zCMemoryStream stream;
    zCBinarySaver saver;
    saver.m_bCooked = cooked;
    EXPECT_TRUE(saver.Open(stream) && saver.SerializeRoot(&decal, "Root"));
    saver.CloseFile();
    // The size is passed along because binary data can hold zero bytes, and a string built from
    // the pointer alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  }
  zCTStringTextFile text;
  zCTextSaver saver;
  saver.m_bCooked = cooked;
  EXPECT_TRUE(saver.Open(text) && saver.SerializeRoot(&decal, "Root"));
  saver.Attach(nullptr);
  return text.GetText().GetText();
}

// Hands the result back instead of expecting success as SaveDecal does, because some tests load
// damaged data and want false. It reads into the caller's decal, so a test can give a member a
// value beforehand and see whether the load replaces it.
bool LoadDecal(zCDecalGo& decal, bool binary, const std::string& data) {
  if (binary) return zTestLoadBinary(decal, data);
  zCTStringTextFile text(zCStringView(data.data(), zUInt32(data.size())));
  zCTextLoader loader;
  return loader.Open(text) && loader.SerializeRoot(&decal, "Root");
}

// Values unlike the defaults in every saved member.
void SetEveryMember(zCDecalGo& d) {
  // m_bHasCookedMesh is left out on purpose of this list: ExpectMembersOfVersion wants it false
  // for every version.
  d.m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
  d.m_fRadius = 2.0f;
  d.m_oTexture.Set("Tex"_zl, "Red.dds"_zl);
  // A unit quaternion (0.36 + 0.64 = 1), so normalising it would not change its direction.
  d.m_qRotation = zCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
  d.m_fDepth = 3.0f;
  d.m_fIncidenceAngle = 0.5f;
  d.m_fDecalOffset = 0.25f;
  d.m_cColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  d.m_bModulateColor = true;
  d.m_bUseScene = true;
  d.m_fAspectRatio = 0.5f;
  d.m_sForcePass = "Scene.Decals"_zl;
  d.m_bCastsShadow = true;
  d.m_bReceivesShadow = false;
  d.m_bSelfIllum = true;
  // DecalTextOfVersion finds this member and m_v2UvCenter by their values, since both are written
  // as m_fX and m_fY lines. Changing either pair means changing the markers there too, and the two
  // pairs have to stay different.
  d.m_v2DownSize = zCVec2(0.5f, 0.25f);
  d.m_bForceQuad = true;
  d.m_v2UvCenter = zCVec2(0.25f, 0.75f);
}

// The members a file of the minor version holds are the saved ones; the others keep the defaults.
void ExpectMembersOfVersion(const zCDecalGo& d, zUInt32 minor) {
  zCDecalGo saved;
  SetEveryMember(saved);
  const zCDecalGo fresh;
  // Chooses the expected value for a member added in version "since". For minor 3, m_bUseScene
  // (since 3) is expected as saved, true, while m_fAspectRatio (since 4) is expected at the
  // default of a fresh decal.
  const auto pick = [&](zUInt32 since, auto zCDecalGo::*member) {
    return minor >= since ? saved.*member : fresh.*member;
  };
  // The members compared without pick are in the file from version 1.0 on.
  EXPECT_EQ(d.m_v3Position, saved.m_v3Position);
  EXPECT_EQ(d.m_fRadius, saved.m_fRadius);
  EXPECT_STREQ(d.m_oTexture.m_sStream.GetText(), "Red.dds");
  EXPECT_EQ(d.m_qRotation, saved.m_qRotation);
  EXPECT_EQ(d.m_fDepth, saved.m_fDepth);
  EXPECT_FLOAT_EQ(d.m_fIncidenceAngle, saved.m_fIncidenceAngle);
  EXPECT_EQ(d.m_fDecalOffset, pick(1, &zCDecalGo::m_fDecalOffset));
  EXPECT_EQ(d.m_cColor, pick(2, &zCDecalGo::m_cColor));
  EXPECT_EQ(d.m_bModulateColor, pick(2, &zCDecalGo::m_bModulateColor));
  EXPECT_EQ(d.m_bUseScene, pick(3, &zCDecalGo::m_bUseScene));
  EXPECT_EQ(d.m_fAspectRatio, pick(4, &zCDecalGo::m_fAspectRatio));
  EXPECT_STREQ(d.m_sForcePass.GetText(), minor >= 5 ? "Scene.Decals" : "");
  EXPECT_EQ(d.m_bCastsShadow, pick(6, &zCDecalGo::m_bCastsShadow));
  EXPECT_EQ(d.m_bReceivesShadow, pick(6, &zCDecalGo::m_bReceivesShadow));
  EXPECT_EQ(d.m_bSelfIllum, pick(6, &zCDecalGo::m_bSelfIllum));
  // Holds on both sides of version 7: older files have no such line, and newer ones were saved
  // without the cooked flag.
  EXPECT_FALSE(d.m_bHasCookedMesh);
  EXPECT_EQ(d.m_v2DownSize, pick(8, &zCDecalGo::m_v2DownSize));
  EXPECT_EQ(d.m_bForceQuad, pick(8, &zCDecalGo::m_bForceQuad));
  EXPECT_EQ(d.m_v2UvCenter, pick(9, &zCDecalGo::m_v2UvCenter));
}

// A text file of the minor version: the current file with the lines of the later members taken out.
// Each entry is a member's first line (or a line of its own record) and the version that added it.
std::string DecalTextOfVersion(const std::string& current, zUInt32 minor) {
  // The rows follow the order of the lines in the file, not of the versions, which is why 7 stands
  // before 6. A row's end marker is the next row's first line, so the rows have to be worked from
  // top to bottom: removing a later block first would take away the marker that ends the one
  // before it. The last row stops at the closing brace and keeps it.
  const struct {
    const char* from;  // the member's first line
    const char* to;    // the line after its last one
    zUInt32 since;
  } rows[] = {
      {"\tfloat|m_fDecalOffset=", "\t\tfloat|fR=", 1},
      {"\t\tfloat|fR=", "\tbool|m_bUseScene=", 2},
      {"\tbool|m_bUseScene=", "\tfloat|m_fAspectRatio=", 3},
      {"\tfloat|m_fAspectRatio=", "\ttxt|m_sForcePass=", 4},
      {"\ttxt|m_sForcePass=", "\tbool|m_bHasCookedMesh=", 5},
      {"\tbool|m_bHasCookedMesh=", "\tbool|m_bCastsShadow=", 7},
      {"\tbool|m_bCastsShadow=", "\t\tfloat|m_fX=0.500000\n\t\tfloat|m_fY=0.250000", 6},
      {"\t\tfloat|m_fX=0.500000\n\t\tfloat|m_fY=0.250000", "\t\tfloat|m_fX=0.250000\n\t\tfloat|m_fY=0.750000", 8},
      {"\t\tfloat|m_fX=0.250000\n\t\tfloat|m_fY=0.750000", "}", 9},
  };
  std::string text = current;
  for (const auto& row : rows) {
    // For minor 7 the rows of 8 and 9 are cut and the rest stays; for minor 9 nothing is cut.
    if (minor >= row.since) continue;
    // The end is searched from the start marker on, so an equal text earlier in the file, such as
    // another closing brace, is not taken. If the start is missing, the second search finds
    // nothing either.
    const std::size_t from = text.find(row.from), to = text.find(row.to, from);
    EXPECT_NE(from, std::string::npos) << row.from;
    EXPECT_NE(to, std::string::npos) << row.to;
    // Erasing from npos would throw. The empty text makes the caller's load fail instead, after
    // the expectations above have named the missing marker.
    if (from == std::string::npos || to == std::string::npos) return std::string();
    text.erase(from, to - from);
  }
  // The version in the header has to agree with the lines left in the body, because it tells the
  // loader which members to expect.
  return zTestReplace(text, "zCDecalGo[8369232](1.9)", "zCDecalGo[8369232](1." + std::to_string(minor) + ")");
}

// Records the texts it is asked to draw.
class zCTextRecordingDrawer : public zCRecordingDrawer {
 public:
  // The call is logged with its position like other drawing calls, and the text is kept separately
  // because the log entry made here does not carry it.
  void DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>&) override {
    Log("TextRef", {text.m_v3Position});
    texts.push_back(text.m_sText.GetText());
  }
  std::vector<std::string> texts;
};

}  // namespace

using DecalFiles = zCDecalWorldTest;

TEST_F(DecalFiles, EveryVersionFrom1Point0To1Point9ReadsItsMembersAndRoundTripsInBothFormats) {
  zCDecalGo saved;
  SetEveryMember(saved);
  const std::string current = SaveDecal(saved, false, false);
  // The older versions are made by replacing this header text. If the class version moves on, the
  // test stops here instead of loading files whose header was never changed.
  ASSERT_NE(current.find("zCDecalGo[8369232](1.9)"), std::string::npos) << current;
  for (zUInt32 minor = 0; minor <= 9; ++minor) {
    SCOPED_TRACE(minor);
    const std::string older = DecalTextOfVersion(current, minor);
    zCDecalGo loaded;
    // Set to true so that the load has to clear it, even from a file too old to hold the member.
    loaded.m_bHasCookedMesh = true;
    ASSERT_TRUE(LoadDecal(loaded, false, older)) << older;
    ExpectMembersOfVersion(loaded, minor);
    for (const bool binary : {false, true}) {
      SCOPED_TRACE(binary ? "binary" : "text");
      // The decal read from the older file is saved in the current version, so the defaults that
      // stood in for its missing members are now written out and have to come back the same.
      const std::string again = SaveDecal(loaded, binary, false);
      zCDecalGo copy;
      ASSERT_TRUE(LoadDecal(copy, binary, again));
      ExpectMembersOfVersion(copy, minor);
      // Saving the copy must give the same bytes, which also covers members that the comparison
      // above does not look at.
      EXPECT_EQ(SaveDecal(copy, binary, false), again);
    }
  }
}

TEST_F(DecalFiles, OutsideTheDataPassOnlyTheShadowAndQuadMembersAreSaved) {
  zCDecalGo saved;
  SetEveryMember(saved);
  zCTStringTextFile text;
  zCTextSaver saver;
  // With this flag off the saver leaves out the radius and the cooked mesh flag. The two members
  // looked for below were set to true, so "=1" shows the decal's own values being written.
  saver.m_bFlag0 = false;
  ASSERT_TRUE(saver.Open(text) && saver.SerializeRoot(&saved, "Root"));
  saver.Attach(nullptr);
  const std::string file = text.GetText().GetText();
  EXPECT_EQ(file.find("m_fRadius"), std::string::npos) << file;
  EXPECT_EQ(file.find("m_bHasCookedMesh"), std::string::npos);
  EXPECT_NE(file.find("m_bCastsShadow=1"), std::string::npos);
  EXPECT_NE(file.find("m_bForceQuad=1"), std::string::npos);
}

TEST_F(DecalFiles, ACookedDecalKeepsItsLoadedMeshWhenMovedUntilItIsRegisteredAgain) {
  for (const bool binary : {false, true}) {
    for (const bool registered : {false, true}) {
      SCOPED_TRACE(std::string(binary ? "binary" : "text") + (registered ? ", saved registered" : ", saved unregistered"));
      // The pass before has emptied the level and left the decal registered, so each of the four
      // combinations needs a new start.
      Renew();
      m_oWorld->AddReceiver(zDecalTestFloor());
      if (registered) m_oWorld->RegisterDecal();
      const std::string plain = SaveDecal(Decal(), binary, false);
      // The mesh has to be in the cooked file even when the decal was never registered: the checks
      // below are the same for both cases.
      const std::string cooked = SaveDecal(Decal(), binary, true);
      if (registered) Decal().Unregister();

      // The decal of the world itself is loaded, because RegisterDecal and Shown work with that
      // one.
      zCDecalGo& loaded = Decal();
      // The plain file comes first so that the cooked one is the last loaded and its mesh is there
      // for the registration below.
      ASSERT_TRUE(LoadDecal(loaded, binary, plain));
      EXPECT_FALSE(loaded.m_bHasCookedMesh) << "a file without the flag holds no mesh";
      ASSERT_TRUE(LoadDecal(loaded, binary, cooked));
      ASSERT_TRUE(loaded.m_bHasCookedMesh);
      // Two triangles with vertices of their own would need six; the shared diagonal brings them
      // to four.
      EXPECT_EQ(loaded.m_oCookedMesh.GetNbVertices(), 4u) << "the quad, its vertices merged";
      // With the floor gone, only the cooked mesh can show anything.
      m_oWorld->m_oLevel.m_vpGos.Clear();
      m_oWorld->RegisterDecal();
      EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 2u);
      loaded.SetPosition(zCVec3(5.0f, 0.5f, 5.0f));
      EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 2u) << "moving keeps the cooked mesh";
      EXPECT_TRUE(loaded.GetNode()->IsVisible());
      // Unregistering drops the cooked mesh. The flag is checked before the next registration,
      // which then has an empty level to build from and shows nothing.
      loaded.Unregister();
      EXPECT_FALSE(loaded.m_bHasCookedMesh);
      m_oWorld->RegisterDecal();
      EXPECT_EQ(m_oWorld->Shown().GetNbTriangles(), 0u) << "a new registration builds from the level";
      EXPECT_FALSE(loaded.GetNode()->IsVisible());
    }
  }
}

TEST_F(DecalFiles, ACookedMeshWithAnIndexPastItsVerticesFailsTheLoadWithOneErrorLine) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  m_oWorld->RegisterDecal();
  const std::string text = SaveDecal(Decal(), false, true);
  const std::string binary = SaveDecal(Decal(), true, true);
  // The quad's second triangle (2, 3, 0), its last index made 4: one past the four vertices.
  const std::string lastIndex = "\t\t\t\tuint|m_uIndex2=0\n";
  ASSERT_NE(text.find(lastIndex), std::string::npos) << text;
  std::string badText = text;
  // The last such line is taken, as an earlier triangle may also end in index 0.
  badText.replace(badText.rfind(lastIndex), lastIndex.size(), "\t\t\t\tuint|m_uIndex2=4\n");
  // Three 32-bit indices, low byte first: 2, 3 and 0. The length of 12 is needed because the
  // literal would otherwise end at its first zero byte.
  const std::string triangle("\x02\0\0\0\x03\0\0\0\0\0\0\0", 12);
  // First and last find being equal means the bytes occur once, but it also holds when they are
  // not found at all, which the next line rules out.
  ASSERT_EQ(binary.find(triangle), binary.rfind(triangle));
  ASSERT_NE(binary.find(triangle), std::string::npos);
  std::string badBinary = binary;
  // Byte 8 is the low byte of the third index, after two indices of four bytes.
  badBinary[binary.find(triangle) + 8] = '\x04';
  // Cut inside the mesh's vertices: what was read of the mesh is not kept either.
  const std::string cut = text.substr(0, text.find("\t\t\t\t\tfloat|m_fZ=", text.find("m_bHasCookedMesh=1")));
  // The cut text ends before the first m_fZ line after the flag, so the flag was already read as 1
  // and a vertex begun when the input ran out. Both have to be undone.
  zCDecalGo partial;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadDecal(partial, false, cut));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  EXPECT_FALSE(partial.m_bHasCookedMesh);
  EXPECT_EQ(partial.m_oCookedMesh.GetNbVertices(), 0u);
  for (const bool isBinary : {false, true}) {
    SCOPED_TRACE(isBinary ? "binary" : "text");
    zCDecalGo loaded;
    testing::internal::CaptureStderr();
    const bool ok = LoadDecal(loaded, isBinary, isBinary ? badBinary : badText);
    // Kept in a variable because fetching the captured text ends the capture, and two checks need
    // it.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    EXPECT_NE(errors.find("index out of range"), std::string::npos) << errors;
    EXPECT_FALSE(loaded.m_bHasCookedMesh);
    EXPECT_EQ(loaded.m_oCookedMesh.GetNbTriangles(), 0u) << "nothing is left to draw";
  }
}

TEST_F(DecalFiles, ADecalCarryingAQuadShowsTwoTrianglesInItsSelection) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  m_oWorld->RegisterDecal();
  zSGoDrawParams params;
  params.m_cColor = zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  {
    zCTextRecordingDrawer drawer;
    Decal().DrawSelection(drawer, params);
    EXPECT_TRUE(drawer.texts.empty()) << "neither selected nor hovered";
    EXPECT_EQ(drawer.Count("Arrow"), 2u) << "the two depth arrows in every case";
  }
  // Without a texture the decal shows no count; the selection asks for a texture held.
  params.m_bSelected = 1;
  zGetTexture(Decal().m_oTexture.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass()), 0);
  // A new drawer, so that the arrows of the first drawing are not counted again.
  zCTextRecordingDrawer drawer;
  Decal().DrawSelection(drawer, params);
  ASSERT_EQ(drawer.texts.size(), 1u);
  EXPECT_EQ(drawer.texts[0], "2 tris");
  // Corners and colour have to match in the same call, since other boxes may be among the recorded
  // ones.
  bool decalBox = false;
  for (const auto& call : drawer.calls) {
    decalBox = decalBox || (call.op == "BoxCornersAt" && call.points[0] == zCVec3(-1.0f, -1.0f, 0.0f) &&
                            call.points[1] == zCVec3(1.0f, 1.0f, 1.0f) && call.params.m_cColor == params.m_cColor);
  }
  EXPECT_TRUE(decalBox) << "the decal box, in the selection colour";
  EXPECT_EQ(drawer.Count("TriangleMeshAt"), 1u);
  EXPECT_EQ(drawer.Count("Arrow"), 2u);
  Decal().m_oTexture.Release();
}

TEST_F(DecalFiles, BoundsAreASmallFixedBoxUnderTheTransformWhateverTheSize) {
  // If the size counted, the box would reach far beyond the 0.15 expected below.
  Decal().m_fRadius = 10.0f;
  m_oWorld->RegisterDecal();
  zSBounds bounds;
  Decal().GetBounds(bounds);
  EXPECT_EQ(bounds.m_oBox, zCBox3(-0.15f, -0.15f, 0.0f, 0.15f, 0.15f, 0.3f));
  EXPECT_EQ(bounds.m_m4Transform.GetTranslation(), zCVec3(0.0f, 0.5f, 0.0f));
  EXPECT_NEAR(bounds.m_m4Transform.GetRow(2).m_fY, -1.0f, 1e-6f) << "the decal's Z axis looks down";
}

TEST_F(DecalFiles, TheVisibilityReachesTheShownMeshThroughTogglesAndTheStateSave) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  Decal().Sc_HideDecal();
  m_oWorld->RegisterDecal();
  EXPECT_FALSE(Decal().GetGraphicObject()->IsVisible()) << "a decal hidden before registering starts hidden";
  zCDecalGoState state;
  Decal().SaveState(&state);
  // The saved state is hidden. The toggles go visible, hidden, visible, so the decal is shown when
  // the state is applied and the change back to hidden can be seen on both the decal and its
  // graphic object.
  Decal().Sc_ToggleDecalVisibility();
  EXPECT_TRUE(Decal().GetGraphicObject()->IsVisible());
  Decal().Sc_ToggleDecalVisibility();
  Decal().Sc_ToggleDecalVisibility();
  EXPECT_TRUE(Decal().Sc_IsDecalVisible()) << "toggling twice gives the visibility back";
  Decal().ApplyState(&state);
  EXPECT_FALSE(Decal().IsVisible());
  EXPECT_FALSE(Decal().GetGraphicObject()->IsVisible());
}

TEST_F(DecalFiles, EveryCutOfASavedDecalFailsWithOneErrorLine) {
  // With the texture and pass names filled in, cuts can also fall inside their text.
  zCDecalGo saved;
  SetEveryMember(saved);
  zExpectEveryCutFailsWithOneErrorLine(saved);
}
