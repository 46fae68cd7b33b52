/*
 * Checks that a layer set turns the input lists of its layers into a draw order in which inputs
 * precede their readers, and that lookups by name, path and class, removal and pass set-up behave
 * as the callers expect. A typical test allocates layers, hands them to a set with AddLayer, fills
 * m_apInputs, calls SortLayers and compares the resulting list. The set destroys the layers it
 * holds, so a test frees by hand just those it took out or never added. Tests that ask for a
 * layer's class build the type registry before they make their layers.
 */
#include "engine/render/zRenderLayer.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShadowRenderLayer.h"
#include "zTestRegistry.h"

#include "common/core/zHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The storage comes from zAlloc because a layer ends with a destructor call and zFree, as in
// DeleteLayer. Plain new would pair the memory with the wrong allocator.
zCDependantRenderLayer* NewLayer(const zCStringView& name) {
  // The leading :: selects the global placement form, so an operator new declared in a class is
  // not considered.
  return ::new (zAlloc(sizeof(zCDependantRenderLayer))) zCDependantRenderLayer(name);
}

// Names of the tables below: literals, which the layers may reference.
zCStringView LiteralView(const char* psz) { return zCStringView(psz, zSTRING_LITERAL | zUInt32(std::strlen(psz))); }

// For a layer that no set holds any more. A layer still in a set would be destroyed a second time
// by that set.
void DeleteLayer(zIRenderLayer* pLayer) {
  pLayer->~zIRenderLayer();
  // zFree gets the base pointer, so zIRenderLayer has to sit at the start of the object for this
  // to be the address zAlloc gave out.
  zFree(pLayer);
}

// The names of the set's render order, first to last, separated by spaces.
std::string OrderNames(const zCRenderLayerSet& set) {
  // The order is a list linked through the layers' own m_pNext, and its end is asked of AtEnd
  // instead of being compared with null.
  std::string names;
  for (zIRenderLayer* p = set.m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext) {
    // The space goes before each name but the first, so the result has no blank at the end and
    // compares directly with a text such as "A B root".
    if (!names.empty()) names += ' ';
    names += p->m_sName.GetText();
  }
  return names;
}

// Both markers are negative so that they cannot be mistaken for an index into the layers of a
// case.
constexpr int kOutside = -1;  // an input that the set does not hold
constexpr int kNull = -2;

// The place in the case's list is the order of adding, which decides the draw order between layers
// that no input relation separates.
struct SLayerSpec {
  const char* m_pszName;
  bool m_bOutput;
  // An index may name a layer further down the same list, so the inputs can be resolved only after
  // the whole list has been built.
  std::vector<int> m_aiInputs;  // indices into the set's layers, or kOutside / kNull
};

// The order must match as a whole, while the log text need only occur somewhere in the output.
struct SSortCase {
  const char* m_pszWhat;
  std::vector<SLayerSpec> m_aLayers;
  const char* m_pszOrder;
  const char* m_pszLog;  // a text the sort writes to the error output; null: it writes nothing
};

// Reading a row: the layers are numbered from 0 as listed. In the shared input row the root reads
// 1 and 2, and both of these read 3, so C must come first, then A and B in the root's input order,
// then the root: "C A B root".
const SSortCase kSortCases[] = {
    {"a root's inputs come first, the earlier input before the later",
     {{"root", true, {1, 2}}, {"A", false, {}}, {"B", false, {}}}, "A B root", nullptr},
    {"the inputs of an input come before it",
     {{"root", true, {1}}, {"A", false, {2}}, {"B", false, {}}}, "B A root", nullptr},
    {"a layer that no root reaches is drawn after all inputs, the later added first among those",
     {{"root", true, {1}}, {"A", false, {}}, {"loose", false, {}}}, "A loose root", nullptr},
    {"two roots without inputs: the one added later is drawn first",
     {{"R1", true, {}}, {"R2", true, {}}}, "R2 R1", nullptr},
    {"without a root the layers are drawn in reverse order of adding",
     {{"A", false, {}}, {"B", false, {}}, {"C", false, {}}}, "C B A", nullptr},
    {"an input shared by two readers comes before both",
     {{"root", true, {1, 2}}, {"A", false, {3}}, {"B", false, {3}}, {"C", false, {}}}, "C A B root", nullptr},
    {"a root that another root reads is drawn before it",
     {{"R1", true, {2}}, {"R2", true, {0}}, {"A", false, {}}}, "A R1 R2", nullptr},
    {"a cycle is cut at the input that closes it",
     {{"root", true, {1}}, {"A", false, {2}}, {"B", false, {1}}}, "B A root",
     "render layer \"B\" reads \"A\", which itself depends on \"B\" (a cycle)"},
    {"a layer that reads itself is still drawn",
     {{"root", true, {0, 1}}, {"A", false, {}}}, "A root", "render layer \"root\" reads \"root\", which itself depends"},
    {"an input the set does not hold is left out",
     {{"root", true, {kOutside, 1}}, {"A", false, {}}}, "A root",
     "render layer \"root\" reads \"outsider\", which its layer set does not hold"},
    {"a null input is left out",
     {{"root", true, {kNull, 1}}, {"A", false, {}}}, "A root", "render layer \"root\" reads no layer"},
};

// Every row gets a fresh set, so no order values or links carry over from the row before.
TEST(zRenderLayerSet, SortingPutsEveryInputBeforeItsReaders) {
  for (const SSortCase& c : kSortCases) {
    SCOPED_TRACE(c.m_pszWhat);
    zCRenderLayerSet set;
    // Never added to the set, so a layer that reads it has an input the set cannot find. The test
    // owns it and frees it at the end of the row.
    zCDependantRenderLayer* pOutsider = NewLayer("outsider"_zl);
    std::vector<zCDependantRenderLayer*> layers;
    for (const SLayerSpec& spec : c.m_aLayers) {
      layers.push_back(NewLayer(LiteralView(spec.m_pszName)));
      layers.back()->m_bOutput = spec.m_bOutput ? 1 : 0;
      set.AddLayer(layers.back());
    }
    // The inputs are filled in a second loop because a row may refer forward: in the first row
    // layer 0 reads layers 1 and 2, which do not exist yet when layer 0 is made.
    for (size_t i = 0; i < c.m_aLayers.size(); ++i)
      for (int input : c.m_aLayers[i].m_aiInputs)
        layers[i]->m_apInputs.Append(input == kOutside ? pOutsider : input == kNull ? nullptr : layers[size_t(input)]);

    // The capture encloses the sort alone, so the log can be compared with the empty text in the
    // rows that expect no message.
    testing::internal::CaptureStderr();
    set.SortLayers();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(OrderNames(set), c.m_pszOrder);
    // Cutting a cycle or leaving out an input must not lose a layer or list one twice, so the list
    // has to be as long as the array.
    EXPECT_EQ(set.m_oRenderOrder.GetCount(), set.m_apLayers.GetCount());
    if (c.m_pszLog) {
      EXPECT_NE(log.find(c.m_pszLog), std::string::npos) << log;
      // The first line break is also the last character, which means exactly one line. An empty
      // log would satisfy this too, as 0 - 1 wraps to npos, but the check above has then already
      // failed.
      EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line per fault: " << log;
    } else {
      EXPECT_EQ(log, "");
    }
    // The root of one row still lists this layer among its inputs, so the set must not be sorted
    // after this point.
    DeleteLayer(pOutsider);
  }
}

// Order values as one walk from X leaves them: X reads A then B.
TEST(zRenderLayerSet, EachInputOfALayerGetsAValueBelowItsReaderInInputOrder) {
  // With n inputs, the input at place i gets at most the reader's value - n + i - 1. For two
  // inputs that is 3 below the reader for A and 2 below for B, so a reader of 100 gives 97 and 98.
  struct Case {
    const char* what;
    zUInt32 x, a, b;          // before the walk
    zUInt32 wantA, wantB;
  } cases[] = {
      {"a root of the start value", 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFCu, 0xFFFFFFFDu},
      {"a reader of value 100", 100, 0xFFFFFFFFu, 0xFFFFFFFFu, 97, 98},
      {"an input already lower keeps its value", 100, 10, 0xFFFFFFFFu, 10, 98},
      // 1 - 2 + 0 - 1 wraps round: compared unsigned, the input is lowered only a little.
      {"a reader near 0 wraps round", 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    zCRenderLayerSet set;
    zCDependantRenderLayer* x = NewLayer("X"_zl);
    zCDependantRenderLayer* a = NewLayer("A"_zl);
    zCDependantRenderLayer* b = NewLayer("B"_zl);
    // The order of adding fixes the indices: X is 0, A is 1 and B is 2. The values below are
    // appended in the same order.
    for (zIRenderLayer* p : {static_cast<zIRenderLayer*>(x), static_cast<zIRenderLayer*>(a), static_cast<zIRenderLayer*>(b)})
      set.AddLayer(p);
    x->m_apInputs.Append(a);
    x->m_apInputs.Append(b);
    // The walk's state is filled by hand to start from chosen values. Its three arrays run
    // parallel to the set's layer array, with one slot for each layer.
    zSRenderLayerOrder order;
    order.m_papLayers = &set.m_apLayers;
    for (zUInt32 v : {c.x, c.a, c.b}) {
      order.m_auOrder.Append(v);
      order.m_abOnPath.Append(0);
      order.m_abReported.Append(0);
    }
    // Called on X directly, without SortLayers, so that the raw values can be seen before they are
    // turned into a list.
    x->OrderDependencies(order);
    // The walk lowers inputs; the reader it starts from has to keep its value.
    EXPECT_EQ(order.m_auOrder[0], c.x) << c.what;
    EXPECT_EQ(order.m_auOrder[1], c.wantA) << c.what;
    EXPECT_EQ(order.m_auOrder[2], c.wantB) << c.what;
  }
}

// A ladder of diamonds: every rung's two layers read both layers of the rung below. A walk that
// follows every path takes 2^rungs steps; the sort must not.
TEST(zRenderLayerSet, ALadderOfSharedInputsSortsWithEveryInputBeforeItsReaders) {
  // Following every path would take about 2^40 steps, over a million million, so a sort that does
  // so shows up as a test that does not finish.
  constexpr int kRungs = 40;
  zCRenderLayerSet set;
  zCDependantRenderLayer* pRoot = NewLayer("root"_zl);
  pRoot->m_bOutput = 1;
  set.AddLayer(pRoot);
  // Empty for the first rung, so the two layers at the bottom have no inputs.
  std::vector<zCDependantRenderLayer*> below;
  std::vector<zCDependantRenderLayer*> all;
  for (int r = 0; r < kRungs; ++r) {
    std::vector<zCDependantRenderLayer*> rung;
    for (int k = 0; k < 2; ++k) {
      // The names repeat from rung to rung, so this test tells the layers apart by pointer and not
      // by name.
      zCDependantRenderLayer* p = NewLayer(r % 2 ? "odd"_zl : "even"_zl);
      for (zCDependantRenderLayer* pInput : below) p->m_apInputs.Append(pInput);
      set.AddLayer(p);
      rung.push_back(p);
      all.push_back(p);
    }
    // Moving up only after both layers of the rung are made keeps the two from reading each other.
    below = rung;
  }
  // The root reads the top rung, and through it reaches the whole ladder.
  for (zCDependantRenderLayer* pInput : below) pRoot->m_apInputs.Append(pInput);
  all.push_back(pRoot);

  set.SortLayers();

  // 40 rungs of two layers and the root make 81. The count is asserted first because a layer
  // missing from the list would get the place one past the end below and could then pass as a
  // correctly placed reader.
  ASSERT_EQ(set.m_oRenderOrder.GetCount(), zUInt32(all.size()));
  std::vector<zIRenderLayer*> drawn;
  for (zIRenderLayer* p = set.m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(p); p = p->m_pNext) drawn.push_back(p);
  auto place = [&](zIRenderLayer* p) { return std::find(drawn.begin(), drawn.end(), p) - drawn.begin(); };
  for (zCDependantRenderLayer* pReader : all)
    for (zIRenderLayer* pInput : pReader->m_apInputs) EXPECT_LT(place(pInput), place(pReader));
}

// The render order is rebuilt from the array at each sort, and what is added in between does not
// show until then.
TEST(zRenderLayerSet, SortingAgainRebuildsTheOrderAndTakesInLaterLayers) {
  zCRenderLayerSet set;
  zCDependantRenderLayer* pRoot = NewLayer("root"_zl);
  pRoot->m_bOutput = 1;
  set.AddLayer(pRoot);
  set.AddLayer(NewLayer("A"_zl));
  // Index 1 is "A", since AddLayer puts new layers at the back of the array.
  pRoot->m_apInputs.Append(set.m_apLayers[1]);
  set.SortLayers();
  // Ordering a second time must start from an empty list. Appending to the old one would leave
  // names twice.
  zOrderRenderLayers(set);
  EXPECT_EQ(OrderNames(set), "A root");

  zCDependantRenderLayer* pLate = NewLayer("late"_zl);
  set.AddLayer(pLate);
  // Appended after A in the root's inputs, so the next sort places it between A and the root.
  pRoot->m_apInputs.Append(pLate);
  EXPECT_EQ(OrderNames(set), "A root") << "a layer added after the sort waits for the next one";
  set.SortLayers();
  EXPECT_EQ(OrderNames(set), "A late root");
}

// Removal works on the array and on the render order at once, but leaves the inputs of other
// layers as they are.
TEST(zRenderLayerSet, ARemovedLayerLeavesTheSetAndItsReadersSortWithoutIt) {
  zCRenderLayerSet set;
  zCDependantRenderLayer* pRoot = NewLayer("root"_zl);
  zCDependantRenderLayer* pA = NewLayer("A"_zl);
  zCDependantRenderLayer* pB = NewLayer("B"_zl);
  pRoot->m_bOutput = 1;
  pRoot->m_apInputs.Append(pA);
  pRoot->m_apInputs.Append(pB);
  set.AddLayer(pRoot);
  set.AddLayer(pA);
  set.AddLayer(pB);
  set.SortLayers();

  zRemoveRenderLayer(set, pA);
  EXPECT_EQ(pA->m_pLayerSet, nullptr);
  EXPECT_EQ(pA->m_pOwner, nullptr);
  EXPECT_EQ(set.m_apLayers.GetCount(), 2u);
  // No sort has run since the removal, so the layer must have been unlinked from the existing
  // order directly.
  EXPECT_EQ(OrderNames(set), "B root");

  testing::internal::CaptureStderr();
  // The root still lists the removed layer as an input. The sort treats it like any layer from
  // outside: it reports it by name and goes on.
  set.SortLayers();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(OrderNames(set), "B root");
  EXPECT_NE(log.find("render layer \"root\" reads \"A\", which its layer set does not hold"), std::string::npos) << log;
  // Freed only now, because the sort above still read the layer's name through the root's input
  // list.
  DeleteLayer(pA);
}

// Counts destroyed layers, to show what the set destroys.
struct zCCountedLayer : zCDependantRenderLayer {
  explicit zCCountedLayer(int* piDestroyed) : m_piDestroyed(piDestroyed) {}
  // Counting in the destructor also reveals a layer destroyed twice, as the sum would then be too
  // high.
  ~zCCountedLayer() override { ++*m_piDestroyed; }
  // Points at a variable of the test, which has to outlive the set.
  int* m_piDestroyed;
};

TEST(zRenderLayerSet, TheSetDestroysItsLayersAndItsPendingLayers) {
  int iDestroyed = 0;
  {
    // The inner block ends the set's life before the count is read.
    zCRenderLayerSet set;
    set.AddLayer(::new (zAlloc(sizeof(zCCountedLayer))) zCCountedLayer(&iDestroyed));
    set.AddLayer(::new (zAlloc(sizeof(zCCountedLayer))) zCCountedLayer(&iDestroyed));
    // Put straight into the pending list, so this layer is not in the set's layer array when the
    // set ends.
    set.m_apPendingLayers.Append(::new (zAlloc(sizeof(zCCountedLayer))) zCCountedLayer(&iDestroyed));
    // After the sort the two added layers are both in the array and in the render order, yet must
    // be destroyed once each: 2 + 1 pending = 3.
    set.SortLayers();
  }
  EXPECT_EQ(iDestroyed, 3);
}

TEST(zRenderLayerSet, FindingALayerTakesTheFirstWithTheSameNameAndLength) {
  zCRenderLayerSet set;
  // The longer name is added first, so a comparison that stops at the length of the wanted name
  // would wrongly answer with this layer for "scene".
  zIRenderLayer* a = NewLayer("sceneX"_zl);
  zIRenderLayer* b = NewLayer("scene"_zl);
  zIRenderLayer* c = NewLayer("scene"_zl);
  set.AddLayer(a);
  set.AddLayer(b);
  set.AddLayer(c);
  EXPECT_EQ(zFindRenderLayer(set, "scene"_zl), b);
  EXPECT_EQ(zFindRenderLayer(set, "sceneX"_zl), a);
  EXPECT_EQ(zFindRenderLayer(set, "scen"_zl), nullptr);
  EXPECT_EQ(zFindRenderLayer(set, "Scene"_zl), nullptr);
  // The second layer named "scene" cannot be reached by name, but it still belongs to the set.
  EXPECT_EQ(c->m_pLayerSet, &set);
}

// The immediate pass accounts for the difference between the counts: four passes in all, three of
// them offered items automatically.
TEST(zRenderLayerSet, StandardPassesTakeTheirAlphaModes) {
  zCViewRenderLayer layer;
  EXPECT_EQ(layer.AddOpaquePass()->m_uAlphaModes, zUInt32(zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT));
  EXPECT_EQ(layer.AddTransparentPass()->m_uAlphaModes, zUInt32(zALPHA_BLEND_BIT));
  EXPECT_EQ(layer.AddAdditivePass()->m_uAlphaModes, zUInt32(zALPHA_ADDITIVE_BIT));
  zCRenderPass* im = layer.AddImmediatePass();
  EXPECT_EQ(im->m_pOwner, &layer);
  EXPECT_EQ(layer.m_apPasses.GetCount(), 4u);
  EXPECT_EQ(layer.m_apAutomaticPasses.GetCount(), 3u);
  EXPECT_EQ(layer.m_fTargetScale, 1.0f);
}

TEST(zRenderLayerSet, ANamedStandardPassJoinsBothListsUnderItsName) {
  zCViewRenderLayer layer;
  // Added first so that the two lists differ: the standard pass is then at index 1 of m_apPasses
  // but at index 0 of m_apAutomaticPasses.
  layer.AddImmediatePass();
  zCRenderPass* pass = layer.zAddStandardPass("Transparent"_zl, zALPHA_BLEND_BIT);
  EXPECT_TRUE(pass->m_sName.Equals("Transparent"_zl));
  EXPECT_EQ(pass->m_uAlphaModes, zUInt32(zALPHA_BLEND_BIT));
  EXPECT_EQ(pass->m_pOwner, &layer);
  ASSERT_EQ(layer.m_apPasses.GetCount(), 2u);
  EXPECT_EQ(layer.m_apPasses[1], pass);
  ASSERT_EQ(layer.m_apAutomaticPasses.GetCount(), 1u);
  EXPECT_EQ(layer.m_apAutomaticPasses[0], pass);
}

TEST(zRenderLayerSet, AShadowCasterPassTakesOpaqueAndBinaryAlphaAndTheLayersMaterial) {
  zCShadowRenderLayer layer;
  zCShadowRenderPass* pass = zAddShadowCasterPass(layer);
  ASSERT_EQ(layer.m_apPasses.GetCount(), 1u);
  EXPECT_EQ(layer.m_apPasses[0], pass);
  EXPECT_EQ(pass->m_uAlphaModes, zUInt32(zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT));
  // Peek gives the resource behind a handle, so this compares the shared material itself and not
  // the two handles.
  EXPECT_EQ(pass->m_hMaterial.Peek(), layer.m_hMaterial.Peek());
  EXPECT_EQ(pass->m_pOwner, &layer);
  // A second call makes another pass and does not hand back the first.
  EXPECT_NE(zAddShadowCasterPass(layer), pass);
  EXPECT_EQ(layer.m_apPasses.GetCount(), 2u);
}

// The immediate pass can be found by name but stands outside the automatic list, and it refuses
// items even when asked directly.
TEST(zRenderLayerSet, TheImmediatePassIsNamedForForcingAndTakesNoItem) {
  zCRenderLayerSet set;
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  set.AddLayer(layer);
  layer->AddOpaquePass();
  zCRenderPass* im = layer->AddImmediatePass();
  EXPECT_STREQ(im->m_sName.GetText(), "~ImRender");
  EXPECT_EQ(im->m_oState.m_bDepthTest, 1);
  EXPECT_EQ(im->m_oState.m_bDepthWrite, 1);
  EXPECT_EQ(im->m_oState.m_bTexture2d, 0);
  EXPECT_EQ(im->m_oState.m_uBlendMode, 0u);
  EXPECT_EQ(layer->FindPass("~ImRender"_zl), im);
  EXPECT_EQ(layer->m_apAutomaticPasses.GetCount(), 1u) << "only the opaque pass is offered items";
  zCMaterial material;
  zSRenderItem item;
  item.m_pMaterial = &material;
  // Runs through alpha modes 0 to 4, so the refusal does not depend on the material.
  for (zUInt32 mode = 0; mode < 5; ++mode) {
    material.m_eAlphaMode = mode;
    EXPECT_FALSE(im->Accepts(item)) << "alpha mode " << mode;
  }
}

TEST(zRenderLayerSet, LookUpsOfUnknownNamesAnswerNull) {
  zCRenderLayerSet set;
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  set.AddLayer(layer);
  set.AddLayer(NewLayer("plain"_zl));
  // Shows first that a valid path is found in this set, so that the null answers below mean an
  // unknown name and not a search that finds nothing at all.
  ASSERT_NE(zFindChildByPath(set, "scene.Opaque"_zl), nullptr);
  EXPECT_EQ(layer->FindPass("Radar"_zl), nullptr);
  EXPECT_EQ(layer->FindPass("Opaq"_zl), nullptr);
  EXPECT_EQ(zFindRenderLayer(set, "hud"_zl), nullptr);
  EXPECT_EQ(zFindRenderLayer(zCRenderLayerSet(), "scene"_zl), nullptr);
  // In turn: an unknown pass, an unknown layer, an unknown pass of a known layer, a layer that is
  // no view, an empty pass name, an empty layer name, a second dot, and an empty path.
  for (const char* path : {"Radar", "hud.Opaque", "scene.Radar", "plain.Opaque", "scene.", ".Opaque", "scene.Opaque.x", ""})
    EXPECT_EQ(zFindChildByPath(set, zCStringView::FromSz(path)), nullptr) << path;
}

}  // namespace

// The draw context takes the camera position out of the view matrix. With no rotation that is the
// negated translation row, so (-1, -2, -3) gives (1, 2, 3).
TEST(zRenderLayerSet, AViewLayerHandsItsCameraAndFogToTheObjectsOfItsView) {
  zCViewRenderLayer layer;
  layer.m_mView.SetRow(3, zCVec3(-1.0f, -2.0f, -3.0f));  // the camera stands at (1, 2, 3)
  layer.m_bFog = 1;
  layer.m_fFogNear = 5.0f;
  layer.m_fFogFar = 9.0f;
  layer.m_cCameraColor = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  // The layer lives on the stack and is not added to this set, which would otherwise destroy it.
  zCRenderLayerSet set;
  zCGfxView view;
  layer.Render(set, view);
  const zSRenderViewContext& draw = view.m_oDrawContext;
  EXPECT_EQ(draw.m_v3CameraPos.m_fX, 1.0f);
  EXPECT_EQ(draw.m_v3CameraPos.m_fY, 2.0f);
  EXPECT_EQ(draw.m_v3CameraPos.m_fZ, 3.0f);
  EXPECT_TRUE(draw.m_mViewProjection == layer.m_mView) << "an identity projection";
  EXPECT_EQ(draw.m_bFog, 1);
  EXPECT_EQ(draw.m_fFogNear, 5.0f);
  EXPECT_EQ(draw.m_fFogFar, 9.0f);
  // The fog colour is the layer's camera colour, checked here by its blue part.
  EXPECT_EQ(draw.m_cFogColor.m_fB, 0.75f);
}

namespace {

// zCDerivedViewLayer has no row of its own, yet the walks below must still count it as a view
// layer.
void BuildLayerRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zIRenderLayer),       Z_META_ANNOUNCE(zCDependantRenderLayer), Z_META_ANNOUNCE(zCViewRenderLayer),
      Z_META_ANNOUNCE(zCShadowRenderLayer), Z_META_ANNOUNCE(zCPostFxRenderLayer),
  };
  zBuildTestRegistry(kRows);
}

// A layer of the game's own that draws like a view (the glow layer is one).
struct zCDerivedViewLayer : zCViewRenderLayer {};

// The set owns the new layer; the returned pointer is for the test to compare with.
template <class T>
T* AddNamed(zCRenderLayerSet& set, const char* name) {
  T* layer = ::new (zAlloc(sizeof(T))) T();
  // Null and "" differ here: null keeps the name the constructor gave, while "" makes the layer
  // nameless.
  if (name) layer->m_sName = zCString::FromSz(name);
  set.AddLayer(layer);
  return layer;
}

// Every kind of layer, one unnamed view and one unnamed plain layer among them; the shadow and
// post-effect layers keep the names their classes give them.
struct zSMixedSet {
  // The order of these calls is the array order on which the expected results rest. The
  // post-effect layer comes first, so a search for another class has to pass over it.
  zSMixedSet() {
    post = AddNamed<zCPostFxRenderLayer>(set, nullptr);
    scene = AddNamed<zCViewRenderLayer>(set, "scene");
    unnamed = AddNamed<zCDependantRenderLayer>(set, "");
    glow = AddNamed<zCDerivedViewLayer>(set, "glow");
    shadow = AddNamed<zCShadowRenderLayer>(set, nullptr);
    anonymous = AddNamed<zCViewRenderLayer>(set, "");
    plain = AddNamed<zCDependantRenderLayer>(set, "plain");
  }
  zCRenderLayerSet set;
  // Borrowed pointers, valid as long as the set above them.
  zIRenderLayer *post, *scene, *unnamed, *glow, *shadow, *anonymous, *plain;
};

std::vector<std::string> Names(const zCTArray<zCString>& names) {
  std::vector<std::string> out;
  for (const zCString& name : names) out.emplace_back(name.GetText(), name.GetLength());
  return out;
}

}  // namespace

// The nameless view and the nameless plain layer must leave no empty entry behind.
TEST(zRenderLayerSetWalks, CollectingNamesAppendsTheNonEmptyOnesInArrayOrderOfViewLayersOrOfAll) {
  BuildLayerRegistry();
  zSMixedSet mixed;
  const struct {
    bool onlyViews;
    std::vector<std::string> names;
  } cases[] = {
      {true, {"kept", "scene", "glow"}},
      {false, {"kept", "Render layer", "scene", "glow", "Shadow render layer", "plain"}},
  };
  for (const auto& c : cases) {
    zCTArray<zCString> names;
    // A name already in the array has to stay in front, which shows that the call appends and does
    // not clear.
    names.Append(zCString("kept"_zl));
    zCollectRenderLayerNames(mixed.set, names, c.onlyViews);
    EXPECT_EQ(Names(names), c.names) << "only view layers: " << c.onlyViews;
  }
}

TEST(zRenderLayerSetWalks, TheViewLayerWalkVisitsEachViewLayerOnceInArrayOrderAndNoOtherLayer) {
  BuildLayerRegistry();
  zSMixedSet mixed;
  std::vector<zIRenderLayer*> visited;
  // The walk takes a callback with a separate pointer for its data, so the lambda captures nothing
  // and receives the vector through that pointer.
  const auto record = [](zCViewRenderLayer& layer, void* p) {
    static_cast<std::vector<zIRenderLayer*>*>(p)->push_back(&layer);
  };
  zForEachViewLayer(mixed.set, record, &visited);
  // The nameless view layer is visited as well, although the name collection above skips it.
  EXPECT_EQ(visited, (std::vector<zIRenderLayer*>{mixed.scene, mixed.glow, mixed.anonymous}));
  zForEachViewLayer(zCRenderLayerSet(), [](zCViewRenderLayer&, void*) { ADD_FAILURE() << "an empty set"; }, nullptr);
}

// The match is on the class itself and not on descent, which is why asking for the common base
// class finds nothing.
TEST(zRenderLayerSetWalks, TheSearchByClassTakesTheFirstLayerOfExactlyThatClass) {
  BuildLayerRegistry();
  zSMixedSet mixed;
  const struct {
    const char* what;
    const zCMetaClass* meta;
    zIRenderLayer* found;
  } cases[] = {
      {"view: not the post-effect layer before it, which is no view", zCViewRenderLayer::GetStaticMetaClass(),
       mixed.scene},
      {"dependant: not the post-effect or view layers derived from it", zCDependantRenderLayer::GetStaticMetaClass(),
       mixed.unnamed},
      {"shadow", zCShadowRenderLayer::GetStaticMetaClass(), mixed.shadow},
      {"post effect", zCPostFxRenderLayer::GetStaticMetaClass(), mixed.post},
      {"the base class of all of them", zIRenderLayer::GetStaticMetaClass(), nullptr},
      {"no class", nullptr, nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(zFindRenderLayerByClass(mixed.set, c.meta), c.found) << c.what;
}

// The array starts as twice, other, twice and must end as other, twice. The layer's set link is
// cleared even though one entry remains.
TEST(zRenderLayerSetWalks, RemovingALayerClearsItsSetLinkAndTakesOutOnlyItsFirstEntry) {
  zCRenderLayerSet set;
  zCDependantRenderLayer* twice = NewLayer("twice"_zl);
  zCDependantRenderLayer* other = NewLayer("other"_zl);
  set.AddLayer(twice);
  set.AddLayer(other);
  set.AddLayer(twice);
  zRemoveRenderLayer(set, twice);
  EXPECT_EQ(twice->m_pLayerSet, nullptr);
  ASSERT_EQ(set.m_apLayers.GetCount(), 2u);
  EXPECT_EQ(set.m_apLayers[0], other);
  EXPECT_EQ(set.m_apLayers[1], twice) << "the later entry stays";
  set.m_apLayers.RemoveAt(1);  // the set would destroy the layer a second time
  DeleteLayer(twice);
}

TEST(zRenderLayerSetWalks, ABareNameSearchesEveryViewLayerAndADottedPathOnlyItsLayer) {
  zCRenderLayerSet set;
  auto* scene = AddNamed<zCViewRenderLayer>(set, "scene");
  scene->AddOpaquePass();
  AddNamed<zCDependantRenderLayer>(set, "between");
  auto* hud = AddNamed<zCViewRenderLayer>(set, "hud");
  zCRenderPass* radar = hud->AddNamedPass("Radar"_zl);
  const struct {
    const char* path;
    zCRenderPass* found;
  } cases[] = {
      {"Radar", radar},            // only the second view layer has it
      {"hud.Radar", radar},
      {"scene.Radar", nullptr},    // the named layer lacks it, though another has it
      {"hud.Opaque", nullptr},
      {"scene.Opaque", scene->m_apPasses[0]},
      {"between.Radar", nullptr},  // not a view layer
  };
  // Both functions have the same signature, so one table of paths checks that they agree.
  for (auto find : {&zFindChildByPath, &zFindRenderLayerItem})
    for (const auto& c : cases) EXPECT_EQ(find(set, zCStringView::FromSz(c.path)), c.found) << c.path;
}
