/*
 * Runs a ship hex with two looks, its own mesh and a library mesh on a separate node, and switches
 * between them. CreateVisual builds both, AttachToShip binds locators to their meshes and starts
 * three particle sets, and ReleaseVisual takes them down. While powered, StatePowered passes its
 * updates to one of two sub-states, held as a member function pointer that is null outside that
 * state. ShowLooks compares against two stored flags, so these must match the real visibility.
 */
#include "game/ship/zVhShipHexEmpty.h"

#include "common/math/zRandom.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhEntityMeshes.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhLibraryGo.h"

Z_MEMBER_LIST(zCVhShipHexEmptySettings)
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexEmptySettings)

void zCVhShipHexEmptySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Empty"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShipHex* zCVhShipHexEmptySettings::CreateHex() { return new zCVhShipHexEmpty(this); }

void zCVhShipHexEmpty::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHexEmpty::zCVhShipHexEmpty(const zCVhShipHexEmptySettings* settings) : zCVhShipHex(settings) {
  m_bKeepsPowerInCut = true;
  m_bWreckOnDestruction = true;
  // The empty slot files its positioning node as kind 2.
  m_bAltCollisionLayer = true;
  // Its hex mesh is its own (CreateVisual): the base makes no second body.
  m_bBodyOfItsOwn = true;
}

// Inside a destructor the virtual call resolves to this class, so both looks go before the base
// part does. ReleaseVisual nulls both pointers, so a visual already released is skipped.
zCVhShipHexEmpty::~zCVhShipHexEmpty() {
  // The base's destructor releases only what the base made.
  if (m_pEmptyLookNode || m_pHexMesh) ReleaseVisual();
}

void zCVhShipHexEmpty::CreateVisual() {
  zCVhShipHex::CreateVisual();
  if (!m_pRootNode) return;
  // The settings are the design's: the mesh shares their geometry and leaves them as they were.
  auto* settings = const_cast<zCVhShipHexSettings*>(m_pSettings);
  m_pHexMesh = zVhHangMesh(m_pRootNode, settings->m_rGeometryRef, settings->m_rMaterialRef, m_oHexMeshOverride);
  m_pEmptyLookNode = zNewBasic3dGraphNode();
  m_pEmptyLookNode->AttachTo(m_pRootNode);
  if (m_pLibrary) {
    m_pEmptyLookMesh = zVhHangMesh(m_pEmptyLookNode, m_pLibrary->m_arGeometries[kEmptyLookGeometry],
                                   m_pLibrary->m_arMaterials[kEmptyLookMaterial], m_oEmptyLookOverride);
  }
  m_pEmptyLookAlim = m_oEmptyLookOverride.m_oPxParams.AddFloatParam(zMakeShaderParamName("u_inAlim"_zl));
  m_pEmptyLookAlim->Set(0.0f);
  // Without a material of its own the look still takes its parameter through the override.
  if (m_pEmptyLookMesh && !m_oEmptyLookOverride.m_uInUse) {
    m_oEmptyLookOverride.m_uInUse = 1;
    for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) m_pEmptyLookMesh->SetMaterialOverride(i, &m_oEmptyLookOverride);
  }
  // Both flags start as true so that ShowLooks sees a change for the empty look and hides its new
  // node. Left at false, the flag would match the request and SetVisible would be skipped.
  m_bEmptyLookShown = true;
  m_bHexMeshShown = true;
  ShowLooks(true, false);
}

void zCVhShipHexEmpty::ReleaseVisual() {
  for (zCVhParticlesOnLocator& set : m_aoSets) set.Stop();
  // The node owns its mesh and frees it with itself.
  if (m_pEmptyLookNode) {
    if (m_pEmptyLookNode->GetParent()) m_pEmptyLookNode->Detach(m_pEmptyLookNode->GetParent());
    delete m_pEmptyLookNode;
  }
  m_pEmptyLookNode = nullptr;
  m_pEmptyLookMesh = nullptr;
  m_pEmptyLookAlim = nullptr;
  // The override is emptied only now that the mesh, which may point at it, is gone. Clearing also
  // ends the parameter behind m_pEmptyLookAlim, so that pointer is nulled first.
  m_oEmptyLookOverride.m_oPxParams.Clear();
  m_oEmptyLookOverride.m_hMaterial.Release();
  m_oEmptyLookOverride.m_uInUse = 0;
  for (zCVhLocator& locator : m_aoHexLocators) locator.Bind(nullptr, zCStringView());
  for (zCVhLocator& locator : m_aoEmptyLookLocators) locator.Bind(nullptr, zCStringView());
  // The root node frees the hex mesh with itself.
  m_pHexMesh = nullptr;
  zCVhShipHex::ReleaseVisual();
  m_oHexMeshOverride.m_hMaterial.Release();
  m_oHexMeshOverride.m_uInUse = 0;
}

void zCVhShipHexEmpty::AttachToShip() {
  zCVhShipHex::AttachToShip();
  const zInt r = zRand() % 1000;
  // The draw of 0 to 999 is scaled to below 3 and cut to a whole number: 333 gives 0.999 and so 0,
  // 334 gives 1.002 and so 1, 999 gives 2.997 and so 2. Doubled, k is 0, 2 or 4 steps of 60
  // degrees.
  const zUInt k = zUInt(zFloat(r) * 0.001f * 3.0f);
  SetAngle(2 * k);
  // The empty look shows only while a hex is built over the slot.
  ShowLooks(m_bHexMeshShown, false);
  static constexpr zSz kNames[3] = {"fx1", "fx2", "fx3"};
  zCVhParticlesOnLocator& setA = m_aoSets[0];
  zCVhParticlesOnLocator& setB = m_aoSets[1];
  zCVhParticlesOnLocator& setC = m_aoSets[2];
  // The lists are emptied because the sets outlive a detach: without this, a second attach could
  // leave A and B with six entries for three locators.
  setA.m_vpLocators.Clear();
  setB.m_vpLocators.Clear();
  setC.m_vpLocators.Clear();
  // Bound or not, every hex locator joins A and B: the sets skip an unbound one.
  for (zUInt i = 0; i < 3; ++i) {
    m_aoHexLocators[i].Bind(m_pHexMesh, zCStringView::FromSz(kNames[i]));
    setA.m_vpLocators.Append(&m_aoHexLocators[i]);
    setB.m_vpLocators.Append(&m_aoHexLocators[i]);
  }
  for (zUInt i = 0; i < 2; ++i) {
    m_aoEmptyLookLocators[i].Bind(m_pEmptyLookMesh, zCStringView::FromSz(kNames[i]));
    setC.m_vpLocators.Append(&m_aoEmptyLookLocators[i]);
  }
  const auto particles = [this](zUInt set) { return m_pLibrary ? m_pLibrary->GetParticleGo(kSetParticles[set]) : nullptr; };
  setA.Start(particles(0), m_pRootNode);
  setB.Start(particles(1), m_pRootNode);
  setC.Start(particles(2), m_pEmptyLookNode);
}

void zCVhShipHexEmpty::DetachFromShip() {
  m_aoSets[1].Stop();
  m_aoSets[2].Stop();
  m_aoSets[0].Stop();
  zCVhShipHex::DetachFromShip();
}

// A flag changes even when there is no mesh or node to switch, so CreateVisual has to bring the
// flags and its new nodes into step again.
void zCVhShipHexEmpty::ShowLooks(bool bHexMesh, bool bEmptyLook) {
  if (bHexMesh != m_bHexMeshShown) {
    m_bHexMeshShown = bHexMesh;
    if (m_pHexMesh) m_pHexMesh->SetVisible(bHexMesh);
  }
  if (bEmptyLook != m_bEmptyLookShown) {
    m_bEmptyLookShown = bEmptyLook;
    if (m_pEmptyLookNode) m_pEmptyLookNode->SetVisible(bEmptyLook);
  }
}

// The base runs first because it stores m_bHideIndicator, read below. True swaps the hex mesh for
// the empty look without leaving the working sub-state, so m_uEmptyLookEnters does not count it.
void zCVhShipHexEmpty::SetHideIndicator(const void* argument) {
  zCVhShipHex::SetHideIndicator(argument);
  if (m_oSubState == &zCVhShipHexEmpty::SubStateWorking) ShowLooks(!m_bHideIndicator, m_bHideIndicator);
}

void zCVhShipHexEmpty::SetCellWord(zUInt uValue) {
  if (!m_pShip) return;
  if (zSVhShipGridCell* cell = m_pShip->m_oGrid.m_oGrid.FindCell(GetCell().m_iX, GetCell().m_iY)) cell->m_uBuildable = uValue;
}

// The old sub-state gets its leave event while it is still the current one, then the new one gets
// its enter event, both with a zero time step. A null target only leaves.
void zCVhShipHexEmpty::SwitchSubState(zFnSubState target) {
  if (m_oSubState == target) return;
  if (m_oSubState) (this->*m_oSubState)(kLeave, &kZeroTimePair);
  m_oSubState = target;
  if (m_oSubState) (this->*m_oSubState)(kEnter, &kZeroTimePair);
}

void zCVhShipHexEmpty::ShowEmptyLook(bool bShow) {
  // Only a working hex has looks to switch.
  if (!m_oSubState) return;
  SwitchSubState(bShow ? &zCVhShipHexEmpty::SubStateEmptyLook : &zCVhShipHexEmpty::SubStateWorking);
}

void zCVhShipHexEmpty::FeedEmptyLook() {
  if (m_pEmptyLookAlim && m_pShip) m_pEmptyLookAlim->Set(m_pShip->m_fPulse);
}

void zCVhShipHexEmpty::SubStateWorking(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    ShowLooks(true, false);
  } else if (event == kLeave) {
    DisarmReceiver(kHideIndicatorCall);
    ShowLooks(true, false);
  } else {
    // Power above 3 adds no more glow: with an intensity target of 2, a power of 2 gives 4, while
    // 3 and 5 both give 6.
    const zUInt power = m_uPowerReceived < kMaxGlowPower ? m_uPowerReceived : kMaxGlowPower;
    m_fAlimTarget = m_pSettings ? m_pSettings->m_fAlimIntensityTarget * zFloat(power) : 0.0f;
    // Fed here too, as SetHideIndicator can show the empty look during this sub-state.
    FeedEmptyLook();
  }
}

void zCVhShipHexEmpty::SubStateEmptyLook(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ++m_uEmptyLookEnters;
    ShowLooks(false, true);
  } else if (event == kLeave) {
    ShowLooks(true, false);
  } else {
    FeedEmptyLook();
    // The glow of the empty look flies with the ship.
    if (time && m_pShip) m_aoSets[2].Update(*time, false, zVhAddingVelocity(*m_pShip->GetVelocity()));
  }
}

void zCVhShipHexEmpty::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  if (event == kEnter) {
    SetCellWord(1);
    m_aoReceivers[kSiteCall] = zCMemberCallback::Make<zCVhShipHexEmpty, &zCVhShipHexEmpty::OnSiteCall>(this);
    SwitchSubState(&zCVhShipHexEmpty::SubStateWorking);
  } else if (event == kLeave) {
    // Left before the receiver is disarmed: once the sub-state is null, ShowEmptyLook ignores a
    // call that still arrives.
    SwitchSubState(nullptr);
    DisarmReceiver(kSiteCall);
    SetCellWord(0);
  } else if (m_oSubState) {
    (this->*m_oSubState)(event, time);
  }
}

// The smoke moves on only in updates that carry a time step while m_bDestroyed is set. At a track
// speed of 20 the added velocity is -100 along z.
void zCVhShipHexEmpty::StateWreck(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateWreck(event, time);
  if (event != kUpdate || !m_bDestroyed || !time) return;
  // The wreck's smoke falls behind: it loses five times the run's track speed along z.
  const zCVec3 behind(0.0f, 0.0f, -kWreckSmokeTrackFactor * GetTrackSpeed());
  m_aoSets[0].Update(*time, false, zVhAddingVelocity(behind));
  m_aoSets[1].Update(*time, false, zVhAddingVelocity(behind));
}

// The listed settings are the object the constructor puts in m_pSettings, so loaded values are
// seen through that pointer.
Z_MEMBER_LIST(zCVhShipHexEmptyGo,
  Z_SAVED_WITH(m_oShipHexSettings, zSerializeObjectMember<zCVhShipHexEmptySettings>))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhShipHexEmptyGo, "an empty hex game object is damaged or cut short")

void zCVhShipHexEmptyGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex - Empty"_zl);
  meta->SetIcon("@ui\\beacon-16.png"_zl);
  meta->SetVersion(1, 1);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}
