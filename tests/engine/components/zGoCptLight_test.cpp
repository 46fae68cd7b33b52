/*
 * Checks the omni, spot and directional light components without drawing a pixel. A component
 * holds the settings and owns a light node; the tests change the component or its owner and then
 * look at the node and at the scene graph's list for that kind of light. They cover when the node
 * is filled and linked, what setters pass on to it, and how shadow masks stack. The loading tests
 * edit the text of a freshly saved light into older, newer or damaged forms, so they depend on its
 * exact wording. A drawer that records its calls stands in for the screen.
 */
#include "engine/components/zGoCptLight.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/game/zGameScene.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test calls this first, because saving and loading need the classes to be known.
void BuildLightRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zIGameAtom),        Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),     Z_META_ANNOUNCE(zCGameObject),      Z_META_ANNOUNCE(zCPosRotGo),
      Z_META_ANNOUNCE(zCGoComponent),    Z_META_ANNOUNCE(zCGoCptLightBase),  Z_META_ANNOUNCE(zCGoCptOmniLight),
      Z_META_ANNOUNCE(zCGoCptSpotLight), Z_META_ANNOUNCE(zCGoCptDirectionnalLight),
  };
  zBuildTestRegistry(kRows);
}

// A plain placed object holding one light of each kind, in a scene of its own.
struct zSLitWorld {
  // The components are attached but the owner is not registered, so a test can still change the
  // settings that take effect at the first show.
  zSLitWorld() {
    owner.m_pScene = &scene;
    owner.AddComponent("omni"_zl, &omni);
    owner.AddComponent("spot"_zl, &spot);
    owner.AddComponent("sun"_zl, &sun);
  }
  ~zSLitWorld() {
    // Unregistering takes the light nodes out of the graph while the components holding them are
    // still alive.
    if (owner.IsRegistered()) owner.Unregister();
  }
  // The scene is declared first and so destroyed last, after the owner and the lights that refer
  // to it.
  zCGameScene scene;
  zCPosRotGo owner;
  zCGoCptOmniLight omni;
  zCGoCptSpotLight spot;
  zCGoCptDirectionnalLight sun;
};

std::vector<zC3dLightBase*> LinkedLights(const zC3dLightList& list) {
  std::vector<zC3dLightBase*> out;
  // The end is asked of the list itself rather than tested as a null pointer. The lights come out
  // in the order they are linked.
  for (zC3dLightBase* p = list.Begin(); !zC3dLightList::AtEnd(p); p = p->m_pNext) out.push_back(p);
  return out;
}

// Loads the text into the light and answers what the loader wrote on the error output.
std::string LoadLightText(zCGoCptLightBase& light, const std::string& text, bool& ok) {
  // The error output is captured just around the load, so messages from elsewhere in a test do not
  // mix in.
  testing::internal::CaptureStderr();
  ok = zTestLoadText(light, text);
  return testing::internal::GetCapturedStderr();
}

int ErrorLines(const std::string& output) {
  int lines = 0;
  // The search resumes one character after the last hit, so it ends when no further match is left.
  // It counts occurrences of the word: two on one line would count as two.
  for (size_t at = output.find("Error:"); at != std::string::npos; at = output.find("Error:", at + 1)) ++lines;
  return lines;
}

// Replaces each pair in turn; every "from" must be present.
std::string Edited(std::string text, std::initializer_list<std::pair<const char*, const char*>> edits) {
  // Each edit works on the result of the one before, so a later "from" has to match the text as
  // already changed.
  for (const auto& [from, to] : edits) text = zTestReplace(text, from, to);
  return text;
}

}  // namespace

TEST(zGoCptLight, ALightHiddenAtRegisterAddsNothingUntilFirstShownAndIsNotRefilledLater) {
  BuildLightRegistry();
  zSLitWorld world;
  zCSceneGraph& graph = world.scene.m_oSceneGraph;
  // The flag must be set before Register, which is when it decides whether the light is shown.
  world.omni.m_bVisibleOnStart = false;
  world.owner.Register();
  EXPECT_TRUE(graph.m_oOmniLights.IsEmpty());
  EXPECT_EQ(world.omni.m_oLight.GetParent(), nullptr);
  // The two others were shown at once, each in the list of its kind.
  EXPECT_EQ(LinkedLights(graph.m_oSpotLights), std::vector<zC3dLightBase*>{&world.spot.m_oLight});
  EXPECT_EQ(LinkedLights(graph.m_oDirectionalLights), std::vector<zC3dLightBase*>{&world.sun.m_oLight});
  EXPECT_TRUE(world.spot.m_oLight.IsVisible());

  // These changes are made before the first show, so the node picks them up when it is filled.
  world.omni.m_fAmbientIntensity = 0.25f;
  world.omni.m_cColor = zCColor(1.0f, 0.5f, 0.0f, 1.0f);
  world.omni.m_sForceRenderLayerName = "scene"_zl;
  // The first show fills the node, attaches it to the graph's root and links it in the omni list,
  // and the call returns that node.
  ASSERT_EQ(world.omni.SetLightVisible(true), &world.omni.m_oLight);
  EXPECT_EQ(world.omni.m_oLight.GetParent(), &graph.m_oRoot);
  EXPECT_EQ(LinkedLights(graph.m_oOmniLights), std::vector<zC3dLightBase*>{&world.omni.m_oLight});
  EXPECT_EQ(world.omni.m_oLight.m_fAmbientIntensity, 0.25f);
  EXPECT_EQ(world.omni.m_oLight.m_cColor, world.omni.m_cColor);
  EXPECT_EQ(world.omni.m_oLight.m_fSpecularPower, 10.0f);
  EXPECT_EQ(world.omni.m_oLight.m_fSpecularIntensity, 10.0f);
  EXPECT_TRUE(world.omni.m_oLight.m_bLightOutOfShadow);
  // The name of the forced render layer travels in the node's own name.
  EXPECT_TRUE(world.omni.m_oLight.m_sName.Equals("scene"_zl));

  // Hidden and shown again, the node keeps what it was filled with; a setter reaches it.
  world.omni.m_fAmbientIntensity = 0.75f;
  world.omni.SetLightVisible(false);
  EXPECT_FALSE(world.omni.m_oLight.IsVisible());
  EXPECT_EQ(world.omni.m_oLight.GetParent(), &graph.m_oRoot) << "hiding keeps the node in the graph";
  world.omni.SetLightVisible(true);
  EXPECT_TRUE(world.omni.m_oLight.IsVisible());
  // The component now says 0.75, but showing it again does not refill the node, which keeps the
  // 0.25 of its first show. A direct write to a field therefore goes unseen here, while a setter
  // such as the one below writes through.
  EXPECT_EQ(world.omni.m_oLight.m_fAmbientIntensity, 0.25f);
  world.omni.SetDiffuseIntensity(0.5f);
  EXPECT_EQ(world.omni.m_oLight.m_fDiffuseIntensity, 0.5f);

  // Unregistering takes every node down and forgets it; the spot's node is also hidden.
  world.owner.Unregister();
  EXPECT_TRUE(graph.m_oOmniLights.IsEmpty() && graph.m_oSpotLights.IsEmpty() && graph.m_oDirectionalLights.IsEmpty());
  EXPECT_EQ(graph.m_oRoot.GetChildCount(), 0u);
  EXPECT_FALSE(world.spot.m_oLight.IsVisible());
  // The owner pointer is cleared too, so the node starts afresh at the next Register.
  EXPECT_EQ(world.omni.m_oLight.m_pOwner, nullptr);
}

TEST(zGoCptLight, ALightTakesItsOwnersPositionAtTheFirstShowAfterEachRegister) {
  BuildLightRegistry();
  zSLitWorld world;
  const zCVec3 first(1.0f, 2.0f, 3.0f), second(-4.0f, 0.0f, 8.0f), offset(0.0f, 1.0f, 0.0f);
  // Only the omni light has an offset, so the other two must sit exactly on the owner.
  world.omni.SetPosOffset(offset);
  world.spot.SetRotation(zCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f));
  world.owner.SetPosition(first);
  world.owner.Register();
  // The offset is added to the owner's position: (1, 2, 3) + (0, 1, 0) gives (1, 3, 3).
  EXPECT_EQ(world.omni.m_oLight.GetPosition(), first + offset);
  EXPECT_EQ(world.spot.m_oLight.GetPosition(), first);
  EXPECT_EQ(world.sun.m_oLight.GetPosition(), first);
  EXPECT_EQ(world.spot.m_oLight.m_qRotation, world.spot.GetRotation());

  // A move of the owner does not reach the lights, not even through hiding and showing.
  world.owner.SetPosition(second);
  world.omni.SetLightVisible(false);
  world.omni.SetLightVisible(true);
  // The owner is now at (-4, 0, 8), but hiding and showing alone does not place the light again.
  EXPECT_EQ(world.omni.m_oLight.GetPosition(), first + offset);
  EXPECT_EQ(world.spot.m_oLight.GetPosition(), first);

  world.owner.Unregister();
  world.owner.Register();
  // A new Register makes the next show a first one, so the light takes the new place: (-4, 0, 8) +
  // (0, 1, 0) gives (-4, 1, 8).
  EXPECT_EQ(world.omni.m_oLight.GetPosition(), second + offset);
  EXPECT_EQ(world.spot.m_oLight.GetPosition(), second);
  EXPECT_EQ(world.sun.m_oLight.GetPosition(), second);
}

// The falloff is held between 0 and the distance, whichever of the two is set. The order of the
// calls matters: with a falloff of 10, a distance of 5 is raised to 10 instead of the falloff
// being lowered.
TEST(zGoCptLight, SpotSettersKeepTheFalloffWithinTheDistanceAndDeriveTheShadowMode) {
  BuildLightRegistry();
  struct Case {
    const char* what;
    std::function<void(zCGoCptSpotLight&)> set;
    zFloat distance, falloff;
  } const cases[] = {
      {"a falloff beyond the distance stops at it",
       [](zCGoCptSpotLight& s) { s.SetDistance(10.0f), s.SetDistanceFalloff(15.0f); }, 10.0f, 10.0f},
      {"a negative falloff is 0",
       [](zCGoCptSpotLight& s) { s.SetDistance(10.0f), s.SetDistanceFalloff(4.0f), s.SetDistanceFalloff(-1.0f); },
       10.0f, 0.0f},
      {"a distance below the falloff stops at it",
       [](zCGoCptSpotLight& s) { s.SetDistance(20.0f), s.SetDistanceFalloff(10.0f), s.SetDistance(5.0f); }, 10.0f,
       10.0f},
      {"a distance above the falloff is kept",
       [](zCGoCptSpotLight& s) { s.SetDistance(20.0f), s.SetDistanceFalloff(3.0f), s.SetDistance(12.0f); }, 12.0f,
       3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new light for each case keeps the limits left by one case out of the next.
    zCGoCptSpotLight spot;
    c.set(spot);
    EXPECT_EQ(spot.GetDistance(), c.distance);
    EXPECT_EQ(spot.GetDistanceFalloff(), c.falloff);
    // The node gets the two ends of the range. A distance of 12 with a falloff of 3 gives 9 and
    // 15; a falloff equal to a distance of 10 gives 0 and 20. As the falloff never exceeds the
    // distance, the near end cannot be negative.
    EXPECT_EQ(spot.m_oLight.m_fDistMin, c.distance - c.falloff);
    EXPECT_EQ(spot.m_oLight.m_fDistMax, c.distance + c.falloff);
  }

  // The two switches make one mode on the node, and drawing the shadow after all lights wins: with
  // both set the mode is 2, not 1.
  struct Mode {
    bool shadowOnly, afterAll;
    zUInt32 mode;
  } const modes[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
  for (const Mode& m : modes) {
    zCGoCptSpotLight spot;
    spot.SetShadowOnly(m.shadowOnly);
    spot.SetShadowAfterAllLights(m.afterAll);
    EXPECT_EQ(spot.m_oLight.m_uShadowMode, m.mode) << m.shadowOnly << m.afterAll;
  }
  // The inner angle stays the component's own; the outer one reaches the node.
  zCGoCptSpotLight spot;
  spot.m_fAngleMin = 0.1f;
  spot.SetAngleMax(0.7f);
  spot.GetLight3d();
  EXPECT_EQ(spot.m_oLight.m_fAngleMax, 0.7f);
  EXPECT_EQ(spot.m_oLight.m_uShadowMode, 0u);
}

TEST(zGoCptLight, ShadowMasksStackAndTheLastOneInForceIsOnTheNode) {
  BuildLightRegistry();
  zSLitWorld world;
  // These objects serve as keys for the masks, and the stranger never pushes one.
  zCPosRotGo maskA, maskB, stranger;
  zSShadowMaskEntry a, b;
  // The two masks differ in axis and angle, so the node's values tell which one is in force.
  a.m_v3Axis = zCVec3(1.0f, 0.0f, 0.0f);
  a.m_fHalfAngle = 0.1f;
  b.m_v3Axis = zCVec3(0.0f, 0.0f, 1.0f);
  b.m_v3Apex = zCVec3(0.0f, 5.0f, 0.0f);
  b.m_fHalfAngle = 0.2f;
  world.owner.Register();
  // The node is part of the component, so this reference stays good when the owner is unregistered
  // and registered again below.
  const zC3dSpotLight& node = world.spot.m_oLight;
  struct Case {
    const char* what;
    const zCPosRotGo* removed;
    const zSShadowMaskEntry* expected;
  } const cases[] = {
      {"removing the first keeps the last", &maskA, &b},
      {"removing the last restores the first", &maskB, &a},
      {"removing an unknown owner changes nothing", &stranger, &b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts with no mask and pushes A, then B. Removing A leaves B in force; removing
    // B brings A back; removing the stranger leaves both, with B on top.
    world.spot.PushShadowMask(a, &maskA);
    EXPECT_TRUE(node.m_bShadowMask);
    EXPECT_EQ(node.m_v3MaskAxis, a.m_v3Axis);
    world.spot.PushShadowMask(b, &maskB);
    EXPECT_EQ(node.m_v3MaskAxis, b.m_v3Axis);
    EXPECT_EQ(node.m_v3MaskApex, b.m_v3Apex);
    EXPECT_EQ(node.m_fMaskAngle, 0.2f);
    world.spot.RemoveShadowMask(c.removed);
    EXPECT_TRUE(node.m_bShadowMask);
    EXPECT_EQ(node.m_v3MaskAxis, c.expected->m_v3Axis);
    EXPECT_EQ(node.m_fMaskAngle, c.expected->m_fHalfAngle);
    // Emptied, the node has no mask.
    world.spot.RemoveShadowMask(&maskA);
    // In two of the cases one of these masks is already gone, so the cleanup also counts on a
    // repeated removal doing nothing.
    world.spot.RemoveShadowMask(&maskB);
    EXPECT_FALSE(node.m_bShadowMask);
  }
  // A mask pushed while the light has no node reaches the node when it is shown.
  world.owner.Unregister();
  // The light is not in the graph now, but the component keeps the mask and hands it to the node
  // at the next show.
  world.spot.PushShadowMask(b, &maskB);
  world.owner.Register();
  EXPECT_TRUE(node.m_bShadowMask);
  EXPECT_EQ(node.m_fMaskAngle, 0.2f);
  // The mask's owner is destroyed before the world is, so its mask is removed while the pointer is
  // still valid.
  world.spot.RemoveShadowMask(&maskB);
}

TEST(zGoCptLight, EveryOlderVersionOfTheDataLoadsWithItsConversions) {
  BuildLightRegistry();
  // The sources get values that differ from the defaults. A check can then tell a field read from
  // the file from one left alone, and the offset of 1, 2, 3 gives the edits below distinct lines
  // to find.
  zCGoCptOmniLight omniSource;
  omniSource.SetPosOffset(zCVec3(1.0f, 2.0f, 3.0f));
  omniSource.m_fSpecPower = 3.0f;
  const std::string omni = zTestSaveText(omniSource);
  zCGoCptSpotLight spotSource;
  spotSource.SetShadowOnly(true);
  const std::string spot = zTestSaveText(spotSource);
  zCGoCptDirectionnalLight sunSource;
  sunSource.SetExtent(40.0f);
  const std::string sun = zTestSaveText(sunSource);
  // The base's fields from version 3 on, as a 1.9 file holds them.
  const char* kFrom3 = "\tfloat|m_fSpecPower=3.000000\n\tfloat|m_fSpecIntensity=10.000000\n\tuint|m_uShadowMapFactor=1\n"
                       "\tbool|m_bNoLightCulling=0\n\tbool|m_bLightOutOfShadow=1\n\ttxt|m_sForceRenderLayerName=\n";

  // Each case turns current text into an older form: it lowers one version number and swaps or
  // cuts the lines that version did not have. The light is made by the case, because the class
  // differs, and is deleted by the loop below.
  struct Case {
    const char* what;
    std::string text;
    std::function<zCGoCptLightBase*()> make;
    std::function<void(zCGoCptLightBase&)> check;
  } const cases[] = {
      {"omni 1.1: the two ends of the range",
       Edited(omni, {{"(1.2)|zCGoCptLightBase", "(1.1)|zCGoCptLightBase"},
                     {"\tfloat|m_fRadius=5.000000\n\tfloat|m_fFalloff=0.000000\n",
                      "\tfloat|fDistMin=2.000000\n\tfloat|fDistMax=8.000000\n"}}),
       [] { return new zCGoCptOmniLight(); },
       [](zCGoCptLightBase& light) {
         auto& o = static_cast<zCGoCptOmniLight&>(light);
         // The older form stores the ends of the range, 2 and 8. The radius is their middle, (2 +
         // 8) / 2 = 5, and the falloff half their difference, (8 - 2) / 2 = 3.
         EXPECT_EQ(o.GetRadius(), 5.0f);
         EXPECT_EQ(o.GetFalloff(), 3.0f);
         EXPECT_EQ(o.GetPosOffset(), zCVec3(1.0f, 2.0f, 3.0f));
         // This brings the loaded settings to the node, which must get back the same two ends: 5 -
         // 3 = 2 and 5 + 3 = 8.
         o.GetLight3d();
         EXPECT_EQ(o.m_oLight.m_fDistMin, 2.0f);
         EXPECT_EQ(o.m_oLight.m_fDistMax, 8.0f);
       }},
      {"omni 1.0: no offset either",
       Edited(omni, {{"(1.2)|zCGoCptLightBase", "(1.0)|zCGoCptLightBase"},
                     {"\tfloat|m_fRadius=5.000000\n\tfloat|m_fFalloff=0.000000\n",
                      "\tfloat|fDistMin=2.000000\n\tfloat|fDistMax=8.000000\n"},
                     {"\t\tfloat|m_fX=1.000000\n\t\tfloat|m_fY=2.000000\n\t\tfloat|m_fZ=3.000000\n", ""}}),
       [] { return new zCGoCptOmniLight(); },
       [](zCGoCptLightBase& light) {
         // The source was saved with an offset, but this version has none in its data, so the
         // light keeps a zero one. The range is still converted as in 1.1.
         EXPECT_EQ(static_cast<zCGoCptOmniLight&>(light).GetPosOffset(), zCVec3::Zero);
         EXPECT_EQ(static_cast<zCGoCptOmniLight&>(light).GetFalloff(), 3.0f);
       }},
      {"base 1.2: no specular light",
       Edited(omni, {{"](1.9)|zCGoComponent", "](1.2)|zCGoComponent"}, {kFrom3, ""}}),
       [] { return new zCGoCptOmniLight(); },
       [](zCGoCptLightBase& light) {
         // The power falls back to its default of 10, not the source's 3, since its line was cut.
         // The intensity becomes 0 instead of its default of 10, so a light saved without specular
         // light does not gain any.
         EXPECT_EQ(light.m_fSpecPower, 10.0f);
         EXPECT_EQ(light.m_fSpecIntensity, 0.0f);
       }},
      {"base 1.5: an unnamed value after the shadow map factor",
       Edited(omni, {{"](1.9)|zCGoComponent", "](1.5)|zCGoComponent"},
                     {"\tuint|m_uShadowMapFactor=1\n\tbool|m_bNoLightCulling=0\n\tbool|m_bLightOutOfShadow=1\n"
                      "\ttxt|m_sForceRenderLayerName=\n",
                      "\tuint|m_uShadowMapFactor=1\n\tint|=7\n"}}),
       [] { return new zCGoCptOmniLight(); },
       [](zCGoCptLightBase& light) {
         // The unnamed 7 is read and dropped. The radius comes after it in the data, so a correct
         // 5 shows that the reader kept its place.
         EXPECT_EQ(light.m_fSpecPower, 3.0f);
         EXPECT_EQ(light.m_fSpecIntensity, 10.0f);
         EXPECT_EQ(static_cast<zCGoCptOmniLight&>(light).GetRadius(), 5.0f);
       }},
      {"spot 1.2: the two ends and a dropped vector",
       Edited(spot, {{"(1.3)|zCGoCptLightBase", "(1.2)|zCGoCptLightBase"},
                     {"\tfloat|m_fDistance=10.000000\n\tfloat|m_fDistanceFalloff=0.000000\n",
                      "\tfloat|fDistMin=4.000000\n\tfloat|fDistMax=10.000000\n\t\tfloat|m_fX=9.000000\n"
                      "\t\tfloat|m_fY=9.000000\n\t\tfloat|m_fZ=9.000000\n"}}),
       [] { return new zCGoCptSpotLight(); },
       [](zCGoCptLightBase& light) {
         auto& s = static_cast<zCGoCptSpotLight&>(light);
         // The ends 4 and 10 give a distance of (4 + 10) / 2 = 7 and a falloff of (10 - 4) / 2 =
         // 3. The three nines are skipped, and the shadow switch after them must still load as
         // true.
         EXPECT_EQ(s.GetDistance(), 7.0f);
         EXPECT_EQ(s.GetDistanceFalloff(), 3.0f);
         EXPECT_TRUE(s.GetShadowOnly());
       }},
      {"spot 1.0: no shadow switches",
       Edited(spot, {{"(1.3)|zCGoCptLightBase", "(1.0)|zCGoCptLightBase"},
                     {"\tfloat|m_fDistance=10.000000\n\tfloat|m_fDistanceFalloff=0.000000\n",
                      "\tfloat|fDistMin=4.000000\n\tfloat|fDistMax=10.000000\n\t\tfloat|m_fX=9.000000\n"
                      "\t\tfloat|m_fY=9.000000\n\t\tfloat|m_fZ=9.000000\n"},
                     {"\tbool|m_bShadowOnly=1\n\tbool|m_bShadowAfterAllLights=0\n", ""}}),
       [] { return new zCGoCptSpotLight(); },
       [](zCGoCptLightBase& light) { EXPECT_FALSE(static_cast<zCGoCptSpotLight&>(light).GetShadowOnly()); }},
      {"directional 1.0: the defaults of the box",
       Edited(sun, {{"(1.2)|zCGoCptLightBase", "(1.0)|zCGoCptLightBase"},
                    {"\tfloat|m_fExtent=40.000000\n\tfloat|m_fNear=1.000000\n\tfloat|m_fFar=250.000000\n", ""}}),
       [] { return new zCGoCptDirectionnalLight(); },
       [](zCGoCptLightBase& light) { EXPECT_EQ(static_cast<zCGoCptDirectionnalLight&>(light).GetExtent(), 100.0f); }},
      {"the older class name of the omni light",
       Edited(omni, {{"zCGoCptOmniLight[", "zCGoCptLight["}}),
       [] { return new zCGoCptOmniLight(); },
       [](zCGoCptLightBase& light) { EXPECT_EQ(light.m_fSpecPower, 3.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptLightBase* light = c.make();
    bool ok = false;
    const std::string errors = LoadLightText(*light, c.text, ok);
    EXPECT_TRUE(ok) << c.text;
    // An older version is normal input, so converting it must not write anything on the error
    // output.
    EXPECT_EQ(errors, "");
    // A failed load has been reported already, and checking its values would only add misleading
    // failures.
    if (ok) c.check(*light);
    delete light;
  }
}

TEST(zGoCptLight, DataOfALaterVersionOrCutShortIsRefusedWithOneErrorAndLeavesTheDefaults) {
  BuildLightRegistry();
  zCGoCptOmniLight omniSource;
  // All three sources are saved with values other than the defaults, so anything taken over from
  // refused data would show.
  omniSource.SetRadius(9.0f);
  const std::string omni = zTestSaveText(omniSource);
  zCGoCptSpotLight spotSource;
  spotSource.SetDistance(30.0f);
  const std::string spot = zTestSaveText(spotSource);
  zCGoCptDirectionnalLight sunSource;
  sunSource.SetExtent(40.0f);
  const std::string sun = zTestSaveText(sunSource);
  struct Case {
    const char* what;
    std::string text;
    int kind;  // 0 omni, 1 spot, 2 directional
  } const cases[] = {
      {"base 1.10", zTestReplace(omni, "](1.9)|zCGoComponent", "](1.10)|zCGoComponent"), 0},
      {"base 2.9", zTestReplace(omni, "](1.9)|zCGoComponent", "](2.9)|zCGoComponent"), 0},
      {"omni 1.3", zTestReplace(omni, "(1.2)|zCGoCptLightBase", "(1.3)|zCGoCptLightBase"), 0},
      {"omni 2.2", zTestReplace(omni, "(1.2)|zCGoCptLightBase", "(2.2)|zCGoCptLightBase"), 0},
      {"spot 1.4", zTestReplace(spot, "(1.3)|zCGoCptLightBase", "(1.4)|zCGoCptLightBase"), 1},
      {"directional 1.3", zTestReplace(sun, "(1.2)|zCGoCptLightBase", "(1.3)|zCGoCptLightBase"), 2},
      {"an omni light cut after its radius", omni.substr(0, omni.find("\tfloat|m_fFalloff")), 0},
      {"a spot light cut inside its colour", spot.substr(0, spot.find("\t\tfloat|fB")), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGoCptOmniLight omniLight;
    zCGoCptSpotLight spotLight;
    zCGoCptDirectionnalLight sunLight;
    zCGoCptLightBase* lights[] = {&omniLight, &spotLight, &sunLight};
    // It starts as true, so the false expected below has to come from the load.
    bool ok = true;
    const std::string errors = LoadLightText(*lights[c.kind], c.text, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ErrorLines(errors), 1) << errors;
    // The omni text that is cut short still holds its radius of 9, yet the light must keep 5:
    // values read before the failure are not left behind. Just one of the three lights is loaded
    // in a case, and the other two keep their defaults in any event.
    EXPECT_EQ(omniLight.GetRadius(), 5.0f);
    EXPECT_EQ(spotLight.GetDistance(), 10.0f);
    EXPECT_EQ(sunLight.GetExtent(), 100.0f);
  }
}

TEST(zGoCptLight, TheOmniLightDrawsItsRangeWhenSelectedAndItsLayerNameAtItsOwner) {
  BuildLightRegistry();
  zSLitWorld world;
  world.omni.SetRadius(5.0f);
  world.omni.SetFalloff(1.0f);
  world.omni.m_sForceRenderLayerName = "scene"_zl;
  world.owner.Register();
  // A selected light draws three spheres and its layer name; one that is not selected draws
  // neither.
  struct Case {
    zUInt8 selected;
    size_t spheres, texts;
  } const cases[] = {{1, 3, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.selected));
    zCRecordingDrawer drawer;
    zSGoDrawParams params;
    params.m_bSelected = c.selected;
    world.omni.DrawSelection(drawer, params);
    EXPECT_EQ(drawer.Count("Sphere"), c.spheres);
    EXPECT_EQ(drawer.Count("TextRef"), c.texts);
    if (c.spheres == 3) {
      std::vector<zFloat> radii;
      for (const auto& call : drawer.calls)
        if (call.op == "Sphere") radii.push_back(call.value);
      // The order counts as well as the sizes. With a radius of 5 and a falloff of 1 the outer
      // sphere is 5 + 1 = 6 and the inner one 5 - 1 = 4, after the small marker of 0.1.
      EXPECT_EQ(radii, (std::vector<zFloat>{0.1f, 6.0f, 4.0f})) << "the marker, the outer range, the inner one";
    }
  }
  // Outside a playing scene the omni light draws nothing of its own for debugging; the spot light
  // always draws its cone.
  zCRecordingDrawer debug;
  world.omni.DrawDebug(debug);
  // Both lights draw into the same recorder, so this has to be checked before the spot light adds
  // its calls.
  EXPECT_TRUE(debug.calls.empty());
  world.spot.DrawDebug(debug);
  EXPECT_FALSE(debug.calls.empty());
}
