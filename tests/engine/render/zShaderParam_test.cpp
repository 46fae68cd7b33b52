/*
 * Checks shader parameters and the set that holds them: ids made from names, lookups through a
 * sorted index, setters that respect a parameter's kind, resets, and saving and loading as text
 * and binary. A lookup builds the index when it is needed and an add frees it, so index capacity
 * shows which state a set is in. Loading is all or nothing: success replaces the old parameters
 * and failure leaves them in place. Tests that save, load or use texture parameters build the type
 * registry first. The global parameter set is shared, so its test expects it empty and empties it
 * again.
 */
#include "engine/render/zShaderParam.h"

#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"
#include "engine/render/zTexture.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),       Z_META_ANNOUNCE(zCResourceRef),        Z_META_ANNOUNCE(zCVec2),
      Z_META_ANNOUNCE(zCVec3),               Z_META_ANNOUNCE(zCVec4),               Z_META_ANNOUNCE(zCMatrix4),
      Z_META_ANNOUNCE(zIShaderParam),        Z_META_ANNOUNCE(zCShaderParamSet),     Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCIntShaderParam),     Z_META_ANNOUNCE(zCVec2ShaderParam),    Z_META_ANNOUNCE(zCVec3ShaderParam),
      Z_META_ANNOUNCE(zCVec4ShaderParam),    Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam),
      Z_META_ANNOUNCE(zCFloatArrayShaderParam),
  };
  zBuildTestRegistry(kRows);
}

// Parameters are table objects of the set's graph: the text form is the graph's.
std::string SaveText(zISerializable& object) {
  // A failed save is reported with EXPECT because ASSERT cannot be used in a function that returns
  // a value; the caller then gets whatever text was written.
  zCString saved;
  EXPECT_TRUE(zSaveGraphToText(&object, saved));
  return saved.GetText();
}
bool LoadText(zISerializable& object, const std::string& text) {
  return zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &object);
}

zSShaderParamName Name(const char* text) { return zMakeShaderParamName(zCStringView::FromSz(text)); }

// A parameter whose id is chosen, to place ids where the index order matters.
zSShaderParamName IdName(zUInt32 id) {
  zSShaderParamName name;
  name.m_uId = id;
  return name;
}

}  // namespace

TEST(zShaderParamName, TheIdIsTheCombinedCrcOfTheNameAndZeroForTheEmptyName) {
  EXPECT_EQ(Name("").m_uId, 0u);
  // The same id appears in decimal, 851708461, in the hand-written record used by the load tests
  // below.
  EXPECT_EQ(Name("abc").m_uId, 0x32C40A2Du);
  EXPECT_EQ(Name("time").m_uId, zGetFixedShaderParamNames().m_oTime.m_uId);
  EXPECT_EQ(std::string(Name("abc").m_sName.GetText()), "abc");
}

TEST(zCShaderParamSet, LookupsFindEveryParameterAcrossAddsThatDropTheIndex) {
  zCShaderParamSet set;
  // An empty set answers at once and builds nothing.
  EXPECT_EQ(set.FindParam(Name("a").m_uId), nullptr);
  // Capacity is checked rather than count, because a count of zero would also fit an index that
  // was allocated and left empty.
  EXPECT_EQ(set.m_aIndex.GetCapacity(), 0u);

  zIShaderParam* b = set.AddFloatParam(Name("b"));
  zIShaderParam* a = set.AddIntParam(Name("a"));
  EXPECT_EQ(set.FindParam(Name("b").m_uId), b);
  EXPECT_EQ(set.FindParam(Name("a").m_uId), a);
  // The lookups above built the index, with one entry for each parameter.
  EXPECT_EQ(set.m_aIndex.GetCount(), 2u);

  // Adding while an index exists is the case that matters: a stale index would miss "c", so the
  // add drops it and the next lookup builds a new one.
  zIShaderParam* c = set.AddVec3Param(Name("c"));
  EXPECT_EQ(set.m_aIndex.GetCapacity(), 0u) << "an add frees the index";
  EXPECT_EQ(set.FindParam(Name("a").m_uId), a);
  EXPECT_EQ(set.FindParam(Name("b").m_uId), b);
  EXPECT_EQ(set.FindParam(Name("c").m_uId), c);
  EXPECT_EQ(set.FindParam(Name("d").m_uId), nullptr);
}

TEST(zCShaderParamSet, ASetterWritesOnlyAParameterOfItsKindUnderTheId) {
  BuildRegistry();
  zCTexture texture;  // outlives the set and the handles below
  zCShaderParamSet set;
  zCFloatShaderParam* f = set.AddFloatParam(Name("f"));
  zCIntShaderParam* i = set.AddIntParam(Name("i"));
  zCVec2ShaderParam* v2 = set.AddVec2Param(Name("v2"));
  zCVec3ShaderParam* v3 = set.AddVec3Param(Name("v3"));
  zCVec4ShaderParam* v4 = set.AddVec4Param(Name("v4"));
  zCMatrix4ShaderParam* m = set.AddMatrix4Param(Name("m"));
  zCTextureShaderParam* t = set.AddTextureParam(Name("t"));
  zCResourceHandle held;
  held = &texture;
  zCMatrix4 scaled = zCMatrix4::Identity;
  // One changed element makes the matrix differ from the identity, so a setter that did nothing
  // would be noticed.
  scaled[0] = 3.0f;

  set.SetFloatParam(Name("f").m_uId, 1.5f);
  set.SetIntParam(Name("i").m_uId, -4);
  set.SetVec2Param(Name("v2").m_uId, zCVec2(1.0f, 2.0f));
  set.SetVec3Param(Name("v3").m_uId, zCVec3(1.0f, 2.0f, 3.0f));
  set.SetVec4Param(Name("v4").m_uId, zCVec4(1.0f, 2.0f, 3.0f, 4.0f));
  set.SetMatrix4Param(Name("m").m_uId, scaled);
  set.SetTextureParam(Name("t").m_uId, held);
  EXPECT_EQ(f->m_tValue, 1.5f);
  EXPECT_EQ(i->m_tValue, -4);
  EXPECT_EQ(v2->m_tValue, zCVec2(1.0f, 2.0f));
  EXPECT_EQ(v3->m_tValue, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(v4->m_tValue == zCVec4(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(m->m_tValue == scaled);
  EXPECT_EQ(zTextureOf(t->m_tValue), &texture);
  for (const zIShaderParam* p : set.m_apParams) EXPECT_EQ(p->m_bChanged, 1) << p->m_oName.m_sName.GetText();

  // Another kind under the id, or no parameter at all, is left alone.
  i->m_bChanged = 0;
  // The id of "i" belongs to an int parameter. Writing 9.0f there would put float bits into an
  // int, so the setter has to check the kind as well as the id.
  set.SetFloatParam(Name("i").m_uId, 9.0f);
  set.SetTextureParam(Name("f").m_uId, held);
  set.SetFloatParam(Name("none").m_uId, 9.0f);
  EXPECT_EQ(i->m_tValue, -4);
  EXPECT_EQ(i->m_bChanged, 0);
  EXPECT_EQ(f->m_tValue, 1.5f);
  zCShaderParamSet empty;
  // A setter on an empty set must return without building an index, just as a lookup does.
  empty.SetFloatParam(Name("f").m_uId, 1.0f);
  EXPECT_EQ(empty.m_aIndex.GetCapacity(), 0u);
}

TEST(zCShaderParamSet, TheIndexSortsIdsUnsignedAndKeepsEqualIdsInAddOrder) {
  zCShaderParamSet set;
  // The values above 0x7FFFFFFF would be negative in a signed comparison and sort before 0. The id
  // 5 appears twice, at positions 1 and 3, to test the order of equal ids.
  const zUInt32 ids[] = {0x90000000u, 5u, 0xFFFFFFFFu, 5u, 0x7FFFFFFFu, 0u};
  zIShaderParam* params[6];
  for (int i = 0; i < 6; ++i) params[i] = set.AddFloatParam(IdName(ids[i]));
  // The index is built explicitly so that its entries can be read before any lookup.
  set.RebuildIndex();
  const zUInt32 sorted[] = {0u, 5u, 5u, 0x7FFFFFFFu, 0x90000000u, 0xFFFFFFFFu};
  ASSERT_EQ(set.m_aIndex.GetCount(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(set.m_aIndex[i].m_uId, sorted[i]) << i;
  // Both entries with id 5 keep their add order: params[1] comes before params[3].
  EXPECT_EQ(set.m_aIndex[1].m_pParam, params[1]);
  EXPECT_EQ(set.m_aIndex[2].m_pParam, params[3]);
  for (zUInt32 id : ids) ASSERT_NE(set.FindParam(id), nullptr) << id;
  // This id lies between two stored ones, so a search that settled for the nearest entry would
  // fail here.
  EXPECT_EQ(set.FindParam(0x90000001u), nullptr);
}

TEST(zIShaderParam, ResetGivesTheInitialValueAndRaisesTheFlagForScalarsOnly) {
  BuildRegistry();
  zCShaderParamSet set;
  zCFloatShaderParam* f = set.AddFloatParam(Name("f"));
  // The value is written directly instead of through Set, so Set cannot be what raised the flag
  // checked below.
  f->m_tValue = 2.5f;
  f->Reset();
  EXPECT_EQ(f->m_tValue, 0.0f);
  EXPECT_EQ(f->m_bChanged, 1);

  zCMatrix4ShaderParam* m = set.AddMatrix4Param(Name("m"));
  // One element off the diagonal and one on it are changed, so Reset has to restore both the zeros
  // and the ones.
  m->m_tValue[3] = 7.0f;
  m->m_tValue[0] = 2.0f;
  m->Reset();
  EXPECT_TRUE(m->m_tValue == zCMatrix4::Identity);

  zCTextureShaderParam* t = set.AddTextureParam(Name("t"));
  zCTexture texture;  // outlives the handles below, which are destroyed first
  zCResourceHandle hold;
  hold = &texture;
  t->Set(hold);
  // At this point both the local handle and the parameter hold the texture. Reset must drop
  // exactly one use, and the local handle keeps the other.
  const zUInt32 held = texture.GetUseCount();
  t->Reset();
  EXPECT_EQ(texture.GetUseCount(), held - 1);
  EXPECT_TRUE(t->m_tValue.IsEmpty());

  zCFloatArrayShaderParam* fa = set.AddFloatArrayParam(4, Name("fa"));
  // A direct write does not raise the flag, which is what lets the last check show that the array
  // reset does not raise it either.
  fa->m_atValue[1] = 3.0f;
  fa->Reset();
  EXPECT_EQ(fa->m_atValue[1], 0.0f);
  EXPECT_EQ(fa->m_bChanged, 0) << "an array reset leaves the flag";
}

TEST(zIShaderParam, AnArrayAssignmentOverwritesTheFirstElementsAndNeverWritesPastTheLength) {
  zCShaderParamSet set;
  zCFloatArrayShaderParam* fa = set.AddFloatArrayParam(4, Name("fa"));
  const zFloat three[] = {1.0f, 2.0f, 3.0f};
  // This marks the element beyond the three being assigned; it must still be 9 after the shorter
  // assignment.
  fa->m_atValue[3] = 9.0f;
  fa->Set(three, 3);
  EXPECT_EQ(fa->m_bChanged, 1);
  EXPECT_EQ(fa->m_atValue[0], 1.0f);
  EXPECT_EQ(fa->m_atValue[2], 3.0f);
  EXPECT_EQ(fa->m_atValue[3], 9.0f);

  const zFloat six[] = {1, 2, 3, 4, 5, 6};
  // Only four of the six values fit: the length stays 4, the last element becomes 4, and 5 and 6
  // are dropped.
  fa->Set(six, 6);
  EXPECT_EQ(fa->m_atValue.GetCount(), 4u);
  EXPECT_EQ(fa->m_atValue[3], 4.0f);
}

namespace {

// Adds one parameter of each kind that can be saved, seven in all, and leaves the texture empty.
// The round trip compares by position, so the add order counts, and the distinct values reveal
// swapped components, such as element 11 of the matrix holding 11.
void FillSet(zCShaderParamSet& set) {
  set.AddFloatParam(Name("f"))->Set(2.5f);
  set.AddIntParam(Name("i"))->Set(-7);
  set.AddVec2Param(Name("v2"))->Set(zCVec2(1, 2));
  set.AddVec3Param(Name("v3"))->Set(zCVec3(1, 2, 3));
  set.AddVec4Param(Name("v4"))->Set(zCVec4(1, 2, 3, 4));
  zCMatrix4 m;
  for (int k = 0; k < 16; ++k) m[k] = zFloat(k);
  set.AddMatrix4Param(Name("m"))->Set(m);
  set.AddTextureParam(Name("t"));
}

}  // namespace

TEST(zCShaderParamSet, SetsRoundTripInTextAndBinary) {
  BuildRegistry();
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCShaderParamSet source;
    FillSet(source);
    zCShaderParamSet loaded;
    // The target set is not empty, so the test also shows that loading replaces the parameters
    // instead of adding to them.
    loaded.AddFloatParam(Name("old"));
    const bool ok = binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : LoadText(loaded, SaveText(source));
    ASSERT_TRUE(ok);
    ASSERT_EQ(loaded.m_apParams.GetCount(), 7u) << "the old parameter is gone";
    // A lookup that still used entries from before the load would find the old parameter here.
    EXPECT_EQ(loaded.FindParam(Name("old").m_uId), nullptr);
    for (zUInt k = 0; k < 7; ++k) {
      EXPECT_EQ(loaded.m_apParams[k]->GetClassId(), source.m_apParams[k]->GetClassId());
      EXPECT_EQ(loaded.m_apParams[k]->m_oName.m_uId, source.m_apParams[k]->m_oName.m_uId);
      EXPECT_EQ(loaded.m_apParams[k]->m_bChanged, 1);
    }
    // These downcasts rely on the class ids compared in the loop above.
    EXPECT_EQ(static_cast<zCFloatShaderParam*>(loaded.FindParam(Name("f").m_uId))->m_tValue, 2.5f);
    EXPECT_EQ(static_cast<zCIntShaderParam*>(loaded.FindParam(Name("i").m_uId))->m_tValue, -7);
    EXPECT_EQ(static_cast<zCVec2ShaderParam*>(loaded.FindParam(Name("v2").m_uId))->m_tValue.m_fY, 2.0f);
    EXPECT_EQ(static_cast<zCVec3ShaderParam*>(loaded.FindParam(Name("v3").m_uId))->m_tValue.m_fZ, 3.0f);
    EXPECT_EQ(static_cast<zCVec4ShaderParam*>(loaded.FindParam(Name("v4").m_uId))->m_tValue.m_fW, 4.0f);
    EXPECT_EQ(static_cast<zCMatrix4ShaderParam*>(loaded.FindParam(Name("m").m_uId))->m_tValue[11], 11.0f);
    EXPECT_TRUE(static_cast<zCTextureShaderParam*>(loaded.FindParam(Name("t").m_uId))->m_tValue.IsEmpty());
  }
}

TEST(zCShaderParamSet, TheSavedFormNamesTheRecordAndTheValuesDirectly) {
  BuildRegistry();
  zCShaderParamSet source;
  FillSet(source);
  const std::string text = SaveText(source);
  // Only fragments are searched for, so the test fixes the member names in the saved text but not
  // their order or layout.
  for (const char* member : {"uVer", "m_sName", "m_uId", "m_tValue", "m_fX", "m_fW", "value[]", "Vector.Length"})
    EXPECT_NE(text.find(member), std::string::npos) << member << "\n" << text;
}

TEST(zCShaderParamSet, ASetHoldingAnArrayKindRefusesToSave) {
  BuildRegistry();
  zCShaderParamSet source;
  source.AddFloatParam(Name("f"));
  // One array parameter is enough to make the whole save fail, even though the float beside it
  // could be saved alone.
  source.AddFloatArrayParam(2, Name("fa"));
  zCString saved;
  EXPECT_FALSE(zSaveGraphToText(&source, saved));
}

TEST(zCShaderParamSet, EveryCutOfASavedSetFailsAndLeavesTheSetAsItWas) {
  BuildRegistry();
  // A cut texture path falls back to the default texture, which the manager keeps after the
  // sets are gone; later tests expect to make it themselves.
  struct zSPurgeUnusedTextures {
    // The object is declared before the sets, so its destructor runs after theirs, when they no
    // longer hold any texture. It also runs when an ASSERT leaves the test early.
    ~zSPurgeUnusedTextures() { zGetTextureManager().PurgeUnusedAll(true); }
  } purge;
  zCShaderParamSet source;
  FillSet(source);
  const std::string text = SaveText(source);
  const std::string bytes = zTestSaveBinary(source);
  for (bool binary : {false, true}) {
    const std::string& whole = binary ? bytes : text;
    // The cut stops short of the full size, so the complete form is never tried; cut 0 is empty
    // input.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      zCShaderParamSet loaded;
      loaded.AddFloatParam(Name("old"))->m_tValue = 4.0f;
      const std::string piece = whole.substr(0, cut);
      const bool ok = binary ? zTestLoadBinary(loaded, piece) : LoadText(loaded, piece);
      // Either result is accepted, but nothing in between: a refused piece leaves the one old
      // parameter with its value 4.0, and an accepted piece yields all seven.
      if (!ok) {
        ASSERT_EQ(loaded.m_apParams.GetCount(), 1u) << (binary ? "binary" : "text") << " cut at " << cut;
        auto* old = static_cast<zCFloatShaderParam*>(loaded.FindParam(Name("old").m_uId));
        ASSERT_NE(old, nullptr) << cut;
        ASSERT_EQ(old->m_tValue, 4.0f) << cut;
      } else {
        // A cut inside trailing layout may still hold every parameter.
        ASSERT_EQ(loaded.m_apParams.GetCount(), 7u) << cut;
      }
    }
  }
}

TEST(zCShaderParamSet, TheGlobalTimeParameterTakesTheFrameTime) {
  zCShaderParamSet& global = zGetGlobalShaderParams();
  // The set is shared by the whole program, so a parameter left behind by another test would spoil
  // this one.
  ASSERT_TRUE(global.m_apParams.IsEmpty());
  zSetGlobalShaderTime(1.0f);  // nothing to set yet
  zCFloatShaderParam* time = global.AddFloatParam(zGetFixedShaderParamNames().m_oTime);
  zSetGlobalShaderTime(3.25f);
  EXPECT_EQ(time->m_tValue, 3.25f);
  EXPECT_EQ(time->m_bChanged, 1);
  // Emptying the shared set restores the state this test itself requires at its start. The checks
  // above use EXPECT, so this line is reached even when they fail.
  global.Clear();
}

namespace {

// One float parameter "abc" = 1.5 in the graph text form; the parameter's record and the set's
// item link are the parts the cases below change.
std::string OneParamText(const std::string& chain, const std::string& record, const std::string& items) {
  // The parameter is object 0 of the table and the items link to it as &0. Both record and items
  // must end with a newline, because the next line of the text follows them directly.
  return "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=1\n*SingleObject0=zCFloatShaderParam[5819]\n"
         "SingleObject0=zCFloatShaderParam[5819](1.0)|" + chain + "|zISerializable[1941868](1.0)|\n{\n" + record +
         "\tfloat|m_tValue=1.500000\n}\nObject=zCShaderParamSet[40046466](1.0)|zISerializable[1941868](1.0)|\n{\n" + items +
         "}\n";
}

// The id is 0x32C40A2D in decimal, the id that the name "abc" gives.
const std::string kRecord = "\tuint|uVer=0\n\ttxt|m_sName=abc\n\tuint|m_uId=851708461\n";
const std::string kItems = "\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=&0\n";

}  // namespace

TEST(zCShaderParamSet, HostileInputFailsAndLeavesTheSetAsItWas) {
  BuildRegistry();
  const std::string chain = "zIShaderParam[1941981](1.1)";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"the valid text", OneParamText(chain, kRecord, kItems)},
      {"a huge vector length", OneParamText(chain, kRecord, "\t\tuint|Vector.Length=4294967295\n\t\tVector.Item[0]=&0\n")},
      {"an unknown class id", [&] {
         // The class id and the class name are both replaced everywhere, so neither can lead back
         // to a known class. Neither replacement contains the text searched for, so both loops
         // end.
         std::string t = OneParamText(chain, kRecord, kItems);
         for (size_t at = t.find("[5819]"); at != std::string::npos; at = t.find("[5819]", at)) t.replace(at, 6, "[7777777]");
         for (size_t at = t.find("zCFloatShaderParam"); at != std::string::npos; at = t.find("zCFloatShaderParam", at))
           t.replace(at, 18, "zCNoSuchShaderParam");
         return t;
       }()},
      {"the set linked as its own item", OneParamText(chain, kRecord, "\t\tuint|Vector.Length=1\n\t\tVector.Item[0]=MAIN\n")},
      {"one parameter linked twice", OneParamText(chain, kRecord, "\t\tuint|Vector.Length=2\n\t\tVector.Item[0]=&0\n\t\tVector.Item[1]=&0\n")},
  };
  // The first case is the unchanged text and must load, which shows that each of the others fails
  // because of its one alteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCShaderParamSet loaded;
    loaded.AddFloatParam(Name("old"));
    const bool ok = LoadText(loaded, c.text);
    // The count is 1 either way, since a good load swaps "old" for "abc" and a failed one keeps
    // "old". The lookups below tell the two apart.
    ASSERT_EQ(loaded.m_apParams.GetCount(), 1u);
    // The loop variable is a reference into the array, so comparing addresses identifies the first
    // case.
    if (&c == &cases[0]) {
      ASSERT_TRUE(ok) << c.text;
      EXPECT_EQ(loaded.FindParam(Name("abc").m_uId), loaded.m_apParams[0]);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(loaded.FindParam(Name("old").m_uId), loaded.m_apParams[0]);
    }
  }
}

TEST(zCShaderParamSet, AParameterStoredAtVersionOneZeroNamesItselfAndGetsTheIdOfTheName) {
  BuildRegistry();
  zCShaderParamSet loaded;
  // Compared with the 1.1 record, this one has no uVer and no id and calls the name sName. The
  // loader therefore has to compute the id from "abc".
  const std::string text = OneParamText("zIShaderParam[1941981](1.0)", "\ttxt|sName=abc\n", kItems);
  ASSERT_TRUE(LoadText(loaded, text)) << text;
  ASSERT_EQ(loaded.m_apParams.GetCount(), 1u);
  EXPECT_EQ(loaded.m_apParams[0]->m_oName.m_uId, Name("abc").m_uId);
  EXPECT_EQ(std::string(loaded.m_apParams[0]->m_oName.m_sName.GetText()), "abc");
  EXPECT_EQ(static_cast<zCFloatShaderParam*>(loaded.m_apParams[0])->m_tValue, 1.5f);
  // A file of another major is refused by the loaders' version rule.
  zCShaderParamSet refused;
  // Only the version in the chain differs from the text accepted above, 0.0 instead of 1.0, so the
  // version alone causes the refusal.
  EXPECT_FALSE(LoadText(refused, OneParamText("zIShaderParam[1941981](0.0)", "\ttxt|sName=abc\n", kItems)));
  EXPECT_EQ(refused.m_apParams.GetCount(), 0u);
}

TEST(zCShaderParamSet, TheEditorReadsTheParameterListThroughItsReadOnlyParamsProperty) {
  BuildRegistry();
  zCMetaProperty* property = zCShaderParamSet::GetStaticMetaClass()->FindPropertyById(0x2645D71, false);
  ASSERT_NE(property, nullptr);
  EXPECT_TRUE(property->GetName().Equals("UiGetParams"_zl));
  EXPECT_TRUE(property->GetDisplayName().Equals("Params"_zl));
  EXPECT_FALSE(property->IsWritable());
  zCShaderParamSet set;
  zIShaderParam* f = set.AddFloatParam(Name("f"));
  zCValueHolder holder;
  ASSERT_TRUE(property->GetValue(&set, holder, -1));
  // The holder gives the address of an untyped value; the cast is right only while the property's
  // type is an array of parameter pointers.
  const auto& list = *static_cast<const zCTArray<zIShaderParam*>*>(zHolderValueAddress(holder));
  ASSERT_EQ(list.GetCount(), 1u);
  // The list holds the set's own parameter, not a copy of it.
  EXPECT_EQ(list[0], f);
}
