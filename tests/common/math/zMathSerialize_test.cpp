/*
 * Checks what the math types write and read when they are serialized, where one Serialize routine
 * serves both directions and the serializer decides which. A recording serializer logs the kind,
 * name, depth and value of each operation and can feed back prepared text, which pins the field
 * order and the stored names. The mesh tests then save real binary data and load it through a
 * reader that either hands out whole spans of memory or delivers values one by one. Both ways must
 * give the same arrays, and the facts noted during a span decode must match a separate walk over
 * them.
 */
#include "common/math/zExtentUnion.h"
#include "common/math/zFloatRect.h"
#include "common/math/zIntRect.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using Names = std::vector<std::string>;

// "kind name" of every operation, without depth or value.
Names KindsAndNames(const zCRecordingSerializer& s) {
  Names out;
  for (const auto& op : s.ops) out.push_back(op.kind + " " + op.name);
  return out;
}

// Spells out arrays in the expected lists: the serializer records one operation per element, under
// the same name each time.
Names Repeat(const Names& names, int times) {
  Names out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), names.begin(), names.end());
  return out;
}

Names Join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// These lists are shared by all types that nest the value. kVec4 also serves the quaternion, which
// writes the same four names.
const Names kVec2 = {"float m_fX", "float m_fY"};
const Names kVec3 = {"float m_fX", "float m_fY", "float m_fZ"};
const Names kVec4 = {"float m_fX", "float m_fY", "float m_fZ", "float m_fW"};
const Names kInt2 = {"int m_iX", "int m_iY"};
// The sixteen entries are stored under the literal name "value[]", brackets and all, without an
// index; just their order tells them apart.
const Names kMatrix = Repeat({"float value[]"}, 16);
const Names kColor = {"float fR", "float fG", "float fB", "float fA"};

// Saves the value, then loads what was written into a default value and compares the bytes.
template <class T>
void ExpectRoundTrip(T& value) {
  // The flag picks the direction: true records a save, false reads back what Feed supplies.
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(value.Serialize(saver));
  // Back at depth 0 means that every level opened on the way was closed again.
  EXPECT_EQ(saver.depth, 0);
  std::vector<std::string> written;
  for (const auto& op : saver.ops) written.push_back(op.value);
  // Starts from a default object so that a field the routine skips keeps its default and differs
  // from the saved one. The byte comparison below suits only types without pointers or padding,
  // which is why the mesh is not passed to this helper.
  T loaded{};
  zCRecordingSerializer loader(false);
  loader.Feed(written);
  ASSERT_TRUE(loaded.Serialize(loader));
  // All of the input has to be used up; a leftover value would mean that loading reads fewer
  // fields than saving writes.
  EXPECT_EQ(loader.nextInput, written.size());
  // Comparing bytes demands exact floats, so the recorded text must keep enough digits to bring
  // back values such as 0.1f unchanged.
  EXPECT_EQ(std::memcmp(&loaded, &value, sizeof(T)), 0);
}

} // namespace

// Compares complete operation lists, because a renamed, added or moved field would change the
// stored form even if a round trip still worked.
TEST(zMathSerialize, EveryValueTypeWritesItsFieldsUnderTheStoredNamesInOrder) {
  zCVec2 v2(1, 2);
  zCVec4 v4(1, 2, 3, 4);
  zCQuaternion q(0, 0, 0.6f, 0.8f);
  zCMatrix4 m;
  zCIntRect ir(1, 2, 3, 4);
  zCFloatRect fr(1, 2, 3, 4);
  zCBox3 box(1, 2, 3, 4, 5, 6);
  zCCone cone({1, 2, 3}, {0, 1, 0}, 4, 0.5f);
  zCOBox3 obox;
  zCSphere sphere({1, 2, 3}, 4);
  // A default extent writes three floats after its kind, since just the fields of the active kind
  // are stored; the sphere, cylinder and cone forms are checked in the version test.
  zCOExtentUnion oextent;
  zSTriangle tri{1, 2, 3};
  // Each row wraps its object in a function taking the serializer, so one loop can handle types
  // that share no base class. The functions refer to the objects above and must not outlive them.
  struct Case {
    const char* type;
    std::function<bool(zISerializer&)> save;
    Names expected;
  } const cases[] = {
      {"zCVec2", [&](zISerializer& s) { return v2.Serialize(s); }, kVec2},
      {"zCVec4", [&](zISerializer& s) { return v4.Serialize(s); }, kVec4},
      {"zCQuaternion", [&](zISerializer& s) { return q.Serialize(s); }, kVec4},
      {"zCMatrix4", [&](zISerializer& s) { return m.Serialize(s); }, kMatrix},
      {"zCIntRect", [&](zISerializer& s) { return ir.Serialize(s); }, Join({kInt2, kInt2})},
      {"zCFloatRect", [&](zISerializer& s) { return fr.Serialize(s); }, Join({kVec2, kVec2})},
      {"zCBox3", [&](zISerializer& s) { return box.Serialize(s); }, Join({kVec3, kVec3})},
      {"zCCone", [&](zISerializer& s) { return cone.Serialize(s); },
       Join({kVec3, kVec3, {"float m_fHeight", "float m_fHalfAngle"}})},
      {"zCOBox3", [&](zISerializer& s) { return obox.Serialize(s); }, Join({kMatrix, kVec3, kVec3})},
      {"zCSphere", [&](zISerializer& s) { return sphere.Serialize(s); },
       Join({kVec3, {"float m_fRadius", "float m_fSquareRadius"}})},
      {"zCOExtentUnion", [&](zISerializer& s) { return oextent.Serialize(s); },
       Join({{"uint uVersion", "int iType"}, kVec3, kMatrix})},
      {"zSTriangle", [&](zISerializer& s) { return tri.Serialize(s); },
       {"uint m_uIndex0", "uint m_uIndex1", "uint m_uIndex2"}},
  };
  for (const Case& c : cases) {
    zCRecordingSerializer saver(true);
    EXPECT_TRUE(c.save(saver)) << c.type;
    EXPECT_EQ(KindsAndNames(saver), c.expected) << c.type;
    EXPECT_EQ(saver.depth, 0) << c.type;
  }
}

// The box opens one level and each corner opens another, so a component is recorded at depth 2,
// shown as two tabs. The minimum corner comes first.
TEST(zMathSerialize, ABoxWritesSixFloatsTwoLevelsBelowItself) {
  zCBox3 box(1, 2, 3, 4, 5, 6);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(box.Serialize(saver));
  const Names expected = {"\t\tfloat m_fX=1", "\t\tfloat m_fY=2", "\t\tfloat m_fZ=3",
                          "\t\tfloat m_fX=4", "\t\tfloat m_fY=5", "\t\tfloat m_fZ=6"};
  EXPECT_EQ(saver.Lines(), expected);
}

// Each bone byte is followed directly by its weight, instead of four bytes and then four weights,
// and the names contain the letter i literally, not the element's number.
TEST(zMathSerialize, AVertexInterleavesBoneBytesAndWeightsUnderLiteralNames) {
  zSVertex v;
  for (zInt i = 0; i < 4; ++i) {
    v.m_aSkinBones[i] = zUInt8(10 + i);
    v.m_aSkinWeights[i] = 0.25f * i;
  }
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(v.Serialize(saver));
  const Names expected =
      Join({kVec3, kVec3, kVec2, Repeat({"uchar m_aSkinBones[i]", "float m_aSkinWeights[i]"}, 4), kVec3, kVec3, kColor});
  EXPECT_EQ(KindsAndNames(saver), expected);
  // Position, normal and texture coordinate take operations 0 to 7, so 8 is the first bone, 10 +
  // 0. The pairs fill 8 to 15, which puts the last weight, 0.25 * 3, at 15.
  EXPECT_EQ(saver.ops[8].value, "10");
  EXPECT_EQ(saver.ops[15].value, "0.75");
  // The colour's channels sit one level below the vertex, like every nested value's fields.
  EXPECT_EQ(saver.ops.back().depth, 2);
}

TEST(zMathSerialize, SavedValuesLoadBackUnchanged) {
  zCQuaternion q(0.1f, -0.2f, 0.3f, 0.9f);
  ExpectRoundTrip(q);
  zCMatrix4 m;
  // Gives all sixteen entries different values, from -3 to 4.5, so two swapped entries could not
  // go unnoticed.
  for (zInt i = 0; i < 16; ++i) m[i] = 0.5f * i - 3.0f;
  ExpectRoundTrip(m);
  zCIntRect ir(-1, 2, 30, 40);
  ExpectRoundTrip(ir);
  zCCone cone({1, 2, 3}, {0, 0, 1}, 7, 0.3f);
  ExpectRoundTrip(cone);
  zCOBox3 obox;
  obox.m_m4Transform[13] = 5.0f;
  obox.m_b3Box = zCBox3(-1, -2, -3, 1, 2, 3);
  ExpectRoundTrip(obox);
  zSVertex v;
  v.m_v3Position = {1, 2, 3};
  // The largest byte value shows that bones are read back as unsigned numbers; the other slots
  // keep their defaults.
  v.m_aSkinBones[2] = 255;
  v.m_aSkinWeights[3] = 0.125f;
  v.m_oColor = {0.5f, 0.25f, 0, 1};
  ExpectRoundTrip(v);
}

// Operations count from 0, so failAt = 1 lets x through and fails on y. A failed load does not
// restore the old value: x is already 1, while y and z keep 8 and 9.
TEST(zMathSerialize, AFailedFieldStopsTheRoutineAndKeepsWhatWasRead) {
  zCVec3 v(7, 8, 9);
  zCRecordingSerializer loader(false);
  loader.Feed({"1", "2", "3"});
  loader.failAt = 1;
  EXPECT_FALSE(v.Serialize(loader));
  EXPECT_EQ(v, zCVec3(1, 8, 9));
  // The failed operation is recorded too, which makes two; a third would mean that the routine
  // carried on to z.
  EXPECT_EQ(loader.ops.size(), 2u);

  // Inside a box: the enclosing routine fails as well and never reaches the max corner.
  zCBox3 box(7, 7, 7, 8, 8, 8);
  zCRecordingSerializer boxLoader(false);
  boxLoader.Feed({"1", "2", "3", "4", "5", "6"});
  boxLoader.failAt = 1;
  EXPECT_FALSE(box.Serialize(boxLoader));
  EXPECT_EQ(box, zCBox3(1, 7, 7, 8, 8, 8));
  // The levels of the corner and of the box are closed on the failing path too, so the serializer
  // is not left inside a value that was given up.
  EXPECT_EQ(boxLoader.depth, 0);
}

// Format 1.5 has no version number in front of the extent and 1.6 has. The same sphere is
// therefore fed as "1", "2.5" in the first case and with one more "1" ahead of it in the second.
TEST(zMathSerialize, AnExtentReadsItsVersionOnlyFromFilesThatHaveIt) {
  struct Case {
    zUInt16 minor;
    std::vector<std::string> input;
    Names expected;
  } const cases[] = {
      {5, {"1", "2.5"}, {"int iType", "float Sphere radius"}},
      {6, {"1", "1", "2.5"}, {"uint uVersion", "int iType", "float Sphere radius"}},
  };
  for (const Case& c : cases) {
    zCExtentUnion e;
    zCRecordingSerializer loader(false);
    // Has to be set before Serialize, which consults it to decide whether to expect the version
    // field. Reading it by mistake in 1.5 would take the kind for a version and the radius for a
    // kind.
    loader.formatVersion = {1, c.minor};
    loader.Feed(c.input);
    EXPECT_TRUE(e.Serialize(loader)) << c.minor;
    EXPECT_EQ(KindsAndNames(loader), c.expected) << c.minor;
    EXPECT_EQ(e.iType, zCExtentUnion::Sphere);
    EXPECT_EQ(e.m_fSphereRadius, 2.5f);
  }

  zCExtentUnion cyl;
  cyl.iType = zCExtentUnion::Cylinder;
  zCRecordingSerializer saver(true);
  saver.formatVersion = {1, 5}; // a saver always writes the version
  ASSERT_TRUE(cyl.Serialize(saver));
  EXPECT_EQ(KindsAndNames(saver), (Names{"uint uVersion", "int iType", "float Cylinder radius",
                                         "float Cylinder half height"}));
  zCExtentUnion cone;
  cone.iType = zCExtentUnion::Cone;
  zCRecordingSerializer coneSaver(true);
  ASSERT_TRUE(cone.Serialize(coneSaver));
  EXPECT_EQ(KindsAndNames(coneSaver),
            (Names{"uint uVersion", "int iType", "float Cone half angle", "float Cone half height"}));

  // A kind no extent operation knows is damage.
  zCExtentUnion bad;
  zCRecordingSerializer badLoader(false);
  // A version of 1, then kind 7, then a spare value, so that the failure comes from the kind
  // itself and not from running out of input.
  badLoader.Feed({"1", "7", "0"});
  EXPECT_FALSE(bad.Serialize(badLoader));
}

// Covers the mesh's stored layout first, then the name it ends up with after loading.
TEST(zMathSerialize, AMeshLoadedWithoutANameIsNamedAfterItsFile) {
  zSTriangleMesh mesh;
  mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
  mesh.m_aVertices.InsertEmpty(0, 3);
  mesh.m_asBoneNames.Append(zCString("spine"_zl));
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(mesh.Serialize(saver));
  const Names kVertex =
      Join({kVec3, kVec3, kVec2, Repeat({"uchar m_aSkinBones[i]", "float m_aSkinWeights[i]"}, 4), kVec3, kVec3, kColor});
  // Each array writes its length before its items, in the order triangles, vertices, bone names,
  // and the mesh's own name comes last. Empty arrays still write a length of 0.
  const Names expected = Join({{"uint uVersion", "uint Vector.Length", "uint m_uIndex0", "uint m_uIndex1",
                                "uint m_uIndex2", "uint Vector.Length"},
                               Repeat(kVertex, 3),
                               {"uint Vector.Length", "string Vector.Item[0]", "string m_sDbgName"}});
  EXPECT_EQ(KindsAndNames(saver), expected);
  EXPECT_EQ(saver.depth, 0);

  struct Case {
    const char* stored;
    const char* expected;
  } const cases[] = {{"", "levels/hull.mesh"}, {"hull", "hull"}};
  for (const Case& c : cases) {
    zSTriangleMesh loaded;
    zCRecordingSerializer loader(false);
    loader.SetFileNameIfEmpty("levels/hull.mesh"_zl);
    // In order: version 1, one triangle with the indices 0, 1 and 2, no vertices, no bone names,
    // then the stored name. An empty name is replaced by the loader's file name, and a stored one
    // is kept.
    loader.Feed({"1", "1", "0", "1", "2", "0", "0", c.stored});
    ASSERT_TRUE(loaded.Serialize(loader)) << c.stored;
    EXPECT_EQ(loaded.GetNbTriangles(), 1u);
    EXPECT_EQ(loaded.m_aTriangles[0].m_uIndex2, 2u);
    EXPECT_STREQ(loaded.m_sDbgName.GetText(), c.expected);
  }
}

namespace {

// Skips memcmp for empty arrays, whose item pointer may be null: memcmp does not allow null
// pointers even when the size is 0.
bool SameBytes(const void* a, const void* b, zSize size) { return size == 0 || std::memcmp(a, b, size) == 0; }

// The outcome of one load. The facts are filled in only by a span decode and keep their initial
// state when items are read one by one. The mesh holds whatever was loaded before a failure, so
// bLoaded has to be checked separately.
struct zSLoadedMesh {
  bool bLoaded = false;
  int iSpans = 0;
  zSTriangleMesh mesh;
  zSDecodedVertexFacts vertices;
  zSDecodedTriangleFacts triangles;
};

// Loads a mesh from bytes that the caller keeps alive. bInPlace lets the reader hand out whole
// spans; without it each value is copied out separately. The reader is declared before the loader
// that uses it, so it is destroyed after it.
zSLoadedMesh LoadMesh(const zUInt8* bytes, zUInt32 size, bool bInPlace) {
  zSLoadedMesh out;
  zCTestSpanOrCopyReader reader(bytes, size, bInPlace);
  zCBinaryLoader loader;
  loader.Attach(&reader);
  out.bLoaded = out.mesh.SerializeWithFacts(loader, out.vertices, out.triangles);
  out.iSpans = reader.m_iSpans;
  return out;
}

}  // namespace

TEST(zMathSerialize, VerticesAndTrianglesDecodedFromOneSpanEqualThoseReadValueByValue) {
  // Every field of every vertex different, a bone byte above 127 and a weight that is not a number.
  zSTriangleMesh mesh;
  // The pointer stays usable until more vertices are added. The triangles added below go into an
  // array of their own, so v can still serve as the reference after saving.
  zSVertex* v = zSTriangleMesh::AddVertices(mesh, 5);
  for (zUInt i = 0; i < 5; ++i) {
    // Gives each float field its own number, 203.25 for vertex 2 and field 3, so a field decoded
    // from the wrong offset cannot match by chance.
    const auto f = [i](int k) { return zFloat(i * 100 + k) + 0.25f; };
    v[i].m_v3Position = zCVec3(f(0), f(1), f(2));
    v[i].m_v3Normal = zCVec3(f(3), f(4), f(5));
    v[i].m_v2TexCoord = zCVec2(f(6), f(7));
    for (int k = 0; k < 4; ++k) v[i].m_aSkinBones[k] = zUInt8(200 + i + k), v[i].m_aSkinWeights[k] = 0.125f * zFloat(k + i);
    v[i].m_v3Tangent = zCVec3(-1.0f * zFloat(i), 2.5f, 3.5f);
    v[i].m_v3Binormal = zCVec3(4.0f, -5.5f, zFloat(i) / 3.0f);
    v[i].m_oColor = zCColor(0.1f * zFloat(i), 0.2f, 0.3f, 1.0f - 0.1f * zFloat(i));
  }
  // A NaN never equals itself, so the arrays are compared as bytes, which also checks that its
  // bits come through unchanged.
  v[3].m_aSkinWeights[2] = std::numeric_limits<zFloat>::quiet_NaN();
  zSTriangle* t = zSTriangleMesh::AddTriangles(mesh, 3);
  // The four different bytes in 0x01020304 would expose a wrong byte order, and the indices near
  // the top of the range would expose a signed or shortened read.
  for (zUInt i = 0; i < 3; ++i) t[i] = zSTriangle{i, 0x01020304u + i, 0xFFFFFFF0u - i};
  mesh.m_sDbgName = "hull"_zl;
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.Attach(&stream);
  ASSERT_TRUE(mesh.Serialize(saver));
  const zUInt8* bytes = stream.GetData();
  const zUInt32 size = stream.GetSize();

  const zSLoadedMesh whole = LoadMesh(bytes, size, true);
  ASSERT_TRUE(whole.bLoaded);
  EXPECT_EQ(whole.iSpans, 2);  // the triangles and the vertices
  ASSERT_EQ(whole.mesh.GetNbVertices(), 5u);
  EXPECT_TRUE(SameBytes(whole.mesh.m_aVertices.GetItems(), v, 5 * sizeof(zSVertex)));
  ASSERT_EQ(whole.mesh.GetNbTriangles(), 3u);
  EXPECT_TRUE(SameBytes(whole.mesh.m_aTriangles.GetItems(), t, 3 * sizeof(zSTriangle)));

  // Cut anywhere, the span and the value-by-value reads fail alike and leave the same arrays.
  for (zUInt32 length = 0; length <= size; ++length) {
    SCOPED_TRACE(length);
    // Both loads get the same shortened input, from no bytes up to the complete data. At full
    // length they have to succeed together, so the loop covers the good case as well.
    const zSLoadedMesh span = LoadMesh(bytes, length, true);
    const zSLoadedMesh values = LoadMesh(bytes, length, false);
    EXPECT_EQ(values.iSpans, 0);
    EXPECT_EQ(values.vertices.uCount + values.triangles.uCount, 0u) << "items read one by one note no facts";
    EXPECT_EQ(span.bLoaded, values.bLoaded);
    // The counts are asserted before the arrays are compared, because the byte counts below come
    // from the span's mesh and would read past the other array if that were shorter.
    ASSERT_EQ(span.mesh.GetNbVertices(), values.mesh.GetNbVertices());
    ASSERT_EQ(span.mesh.GetNbTriangles(), values.mesh.GetNbTriangles());
    EXPECT_TRUE(SameBytes(span.mesh.m_aVertices.GetItems(), values.mesh.m_aVertices.GetItems(),
                          span.mesh.GetNbVertices() * sizeof(zSVertex)));
    EXPECT_TRUE(SameBytes(span.mesh.m_aTriangles.GetItems(), values.mesh.m_aTriangles.GetItems(),
                          span.mesh.GetNbTriangles() * sizeof(zSTriangle)));
  }
}

// Saves a sound mesh, then overwrites one count at a time in a copy of the bytes, so each case
// differs from the good data in a single number.
TEST(zMathSerialize, ACountTheInputCannotHoldFailsTheLoadAndLeavesOnlyReadOrDefaultItems) {
  zSTriangleMesh mesh;
  zSVertex* v = zSTriangleMesh::AddVertices(mesh, 2);
  v[0].m_v3Position = zCVec3(1.0f, 2.0f, 3.0f);
  v[1].m_aSkinBones[1] = 9;
  zSTriangle* t = zSTriangleMesh::AddTriangles(mesh, 2);
  t[0] = zSTriangle{0, 1, 0};
  t[1] = zSTriangle{1, 0, 1};
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.Attach(&stream);
  ASSERT_TRUE(mesh.Serialize(saver));
  const std::string saved(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  // The version, then each array's count before its items: triangles first.
  constexpr zSize kTriangleCount = 4;
  // Skips the version, the triangle count and two triangles of 12 bytes: 4 + 4 + 24 = 32.
  constexpr zSize kVertexCount = kTriangleCount + 4 + 2 * sizeof(zSTriangle);
  // Copies the four bytes out because an offset in a string need not be aligned for a 32-bit read.
  const auto countAt = [&saved](zSize at) {
    zUInt32 n = 0;
    std::memcpy(&n, saved.data() + at, 4);
    return n;
  };
  // Confirms that both offsets really point at counts. If the layout changed, the cases below
  // would damage some other field and could fail for the wrong reason.
  ASSERT_EQ(countAt(kTriangleCount), 2u);
  ASSERT_EQ(countAt(kVertexCount), 2u);

  // A count beyond the bytes left is refused before anything is sized for it; one that the bytes
  // left could hold as a count but not as items is read item by item up to the end of the input.
  struct Case {
    const char* what;
    zSize at;
    zUInt32 count;
    zUInt32 kept;
  } const cases[] = {
      {"triangles far beyond the input", kTriangleCount, 0xFFFFFFFFu, 0},
      {"vertices far beyond the input", kVertexCount, 0xFFFFFFFFu, 0},
      {"more triangles than the bytes left hold", kTriangleCount, 20, 20},
      {"more vertices than the bytes left hold", kVertexCount, 20, 20},
  };
  // Value-initialized items to compare with: what a slot holds when it has been created but no
  // input has reached it.
  const zSVertex madeVertex{};
  const zSTriangle madeTriangle{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = saved;
    // For 20 triangles the items would need 240 bytes, more than remain, although 20 as a bare
    // number is below the number of bytes left. That passes the first refusal and leads to the
    // item-by-item path.
    std::memcpy(bytes.data() + c.at, &c.count, 4);
    zSLoadedMesh loaded = LoadMesh(reinterpret_cast<const zUInt8*>(bytes.data()), zUInt32(bytes.size()), true);
    EXPECT_FALSE(loaded.bLoaded);
    // The triangles come first. A bad triangle count therefore leaves no span taken, while a bad
    // vertex count comes after the triangles' span was already read.
    EXPECT_EQ(loaded.iSpans, c.at == kTriangleCount ? 0 : 1) << "only whole spans are taken";
    const bool vertices = c.at == kVertexCount;
    const zUInt32 count = vertices ? loaded.mesh.GetNbVertices() : loaded.mesh.GetNbTriangles();
    ASSERT_EQ(count, c.kept);
    // With nothing kept there is no last item, and count - 1 would wrap around to a huge index.
    if (count == 0) continue;
    // The last item lies past the end of the input: it was made and never read over.
    if (vertices) {
      EXPECT_TRUE(SameBytes(&loaded.mesh.m_aVertices[count - 1], &madeVertex, sizeof(zSVertex)));
    } else {
      EXPECT_TRUE(SameBytes(&loaded.mesh.m_aTriangles[count - 1], &madeTriangle, sizeof(zSTriangle)));
    }
  }
}

// A loaded mesh's checks trust what the span decode noted instead of walking the arrays again, so
// it must be what a walk over the loaded arrays finds: the extremes of the positions, whether a
// coordinate of one is not a number (and only of a position), the highest bone and index.
TEST(zMathSerialize, TheFactsASpanDecodeNotesAreWhatAWalkOverTheLoadedArraysFinds) {
  // NaN and infinity are the values for which a fast minimum and maximum most easily differ from
  // plain comparisons, so several cases are built on them.
  const zFloat nan = std::numeric_limits<zFloat>::quiet_NaN();
  const zFloat inf = std::numeric_limits<zFloat>::infinity();
  struct Case {
    const char* what;
    // Changes one aspect of a regular mesh before it is saved. It gets the vertices, the triangles
    // and their common count, so it can aim at the first, middle or last item.
    std::function<void(zSVertex*, zSTriangle*, zUInt)> damage;
  } const cases[] = {
      {"plain", [](zSVertex*, zSTriangle*, zUInt) {}},
      {"y of a middle position not a number", [nan](zSVertex* v, zSTriangle*, zUInt n) { v[n / 2].m_v3Position.m_fY = nan; }},
      {"the first x not a number", [nan](zSVertex* v, zSTriangle*, zUInt) { v[0].m_v3Position.m_fX = nan; }},
      {"only the normals and weights not numbers",
       [nan](zSVertex* v, zSTriangle*, zUInt n) {
         // Puts NaN in every normal and in one weight of each vertex, but in no position, so the
         // flag must stay false.
         for (zUInt i = 0; i < n; ++i) v[i].m_v3Normal.m_fX = nan, v[i].m_aSkinWeights[i % 4] = nan;
       }},
      {"infinite extremes at the ends",
       [inf](zSVertex* v, zSTriangle*, zUInt n) { v[0].m_v3Position.m_fZ = -inf, v[n - 1].m_v3Position.m_fX = inf; }},
      {"negative zero is the lowest x",
       [](zSVertex* v, zSTriangle*, zUInt n) {
         // With more than one vertex, x begins at +0 and ends at -0. The two compare equal, so
         // either may be noted as the lowest.
         for (zUInt i = 0; i < n; ++i) v[i].m_v3Position.m_fX = zFloat(i);
         v[n - 1].m_v3Position.m_fX = -0.0f;
       }},
      {"bone 255 in the last slot of the last vertex", [](zSVertex* v, zSTriangle*, zUInt n) { v[n - 1].m_aSkinBones[3] = 255; }},
      {"the highest index in the last triangle's last corner",
       [](zSVertex*, zSTriangle* t, zUInt n) { t[n - 1].m_uIndex2 = 0xFFFFFFFFu; }},
      {"the highest index, its top bit set, in the first triangle",
       [](zSVertex*, zSTriangle* t, zUInt) { t[0].m_uIndex1 = 0x80000001u; }},
  };
  // With one vertex the first, middle and last are the same item; seven and three thousand cover a
  // short array and a long one.
  for (const zUInt n : {1u, 7u, 3000u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << n << " vertices");
      zSTriangleMesh mesh;
      zSVertex* v = zSTriangleMesh::AddVertices(mesh, n);
      zSTriangle* t = zSTriangleMesh::AddTriangles(mesh, n);
      for (zUInt i = 0; i < n; ++i) {
        // Mixes repeating and growing values so that the extremes fall on different vertices for
        // each axis. The modulo below keeps the undamaged indices under n.
        v[i].m_v3Position = zCVec3(zFloat(i % 13) - 6.5f, zFloat(i) * 0.5f, -zFloat(i % 5));
        for (int k = 0; k < 4; ++k) v[i].m_aSkinBones[k] = zUInt8((i * 3 + k * 7) % 40);
        t[i] = zSTriangle{i, (i * 7) % n, (i * 13 + 1) % n};
      }
      c.damage(v, t, n);
      zCMemoryStream stream;
      zCBinarySaver saver;
      saver.Attach(&stream);
      ASSERT_TRUE(mesh.Serialize(saver));
      const zSLoadedMesh loaded = LoadMesh(stream.GetData(), stream.GetSize(), true);
      ASSERT_TRUE(loaded.bLoaded);
      // Both arrays must have been decoded from spans, otherwise no facts would have been noted
      // and there would be nothing to compare.
      ASSERT_EQ(loaded.iSpans, 2);

      bool notANumber = false;
      // Starting from the opposite infinities lets the first ordinary number replace both. An axis
      // made up of NaN alone would keep these start values.
      zCVec3 low(inf, inf, inf), high(-inf, -inf, -inf);
      zUInt8 bone = 0;
      for (const zSVertex& x : loaded.mesh.m_aVertices) {
        for (zInt axis = 0; axis < 3; ++axis) {
          const zFloat p = x.m_v3Position[axis];
          notANumber = notANumber || std::isnan(p);
          // Comparisons with NaN are false, so such a coordinate changes neither extreme and is
          // reported through the flag only. The two tests are separate because the first number
          // has to set both the low and the high.
          if (p < low[axis]) low[axis] = p;
          if (p > high[axis]) high[axis] = p;
        }
        for (zUInt8 b : x.m_aSkinBones) bone = std::max(bone, b);
      }
      zUInt32 index = 0;
      // The comparison is unsigned, so 0x80000001 counts as a large index and not as a negative
      // number.
      for (const zSTriangle& x : loaded.mesh.m_aTriangles) index = std::max({index, x.m_uIndex0, x.m_uIndex1, x.m_uIndex2});

      const zSDecodedVertexFacts& vertices = loaded.vertices;
      EXPECT_EQ(vertices.uCount, n);
      EXPECT_EQ(vertices.bNotANumber, notANumber);
      for (zInt axis = 0; axis < 3; ++axis) {
        // Equal as numbers: which zero stands for the lowest does not matter to a comparison.
        EXPECT_EQ(vertices.v3Low[axis], low[axis]) << axis;
        EXPECT_EQ(vertices.v3High[axis], high[axis]) << axis;
      }
      EXPECT_EQ(vertices.uHighestBone, bone);
      const zSDecodedTriangleFacts& triangles = loaded.triangles;
      EXPECT_EQ(triangles.uCount, n);
      EXPECT_EQ(triangles.uHighestIndex, index);
    }
  }
}
