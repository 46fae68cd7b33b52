/*
 * Puts lens flares into lens render layers and takes them out again, for a component that shares a
 * settings object and for one that carries its own settings. Both funnel their state changes
 * through Synchronise, which compares what is wanted with m_bInLayer and calls EnterLayer or
 * LeaveLayer. The runtime component also links itself into its settings object's user list while
 * it is in a layer, so that a dying settings object can push its flares out first. When it has no
 * layer of its own, it borrows the counted default layer, which is looked up or created through a
 * replaceable pipeline resolver. Each borrowed layer has to be released once, after the flare has
 * been removed from it.
 */
#include "engine/components/zGoCptLensFlare.h"

#include <new>

#include "common/core/zHeap.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "common/core/zValidation.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zRenderLayer.h"

namespace {

bool ResolveGameLensPipeline(zSLensPipeline& out) {
  // A missing engine, or one that is not a zGlEngine, leaves the pointer null, and the checks
  // below then answer false with out untouched.
  auto* engine = dynamic_cast<zGlEngine*>(zGetEngine());
  zIGame* game = engine ? engine->m_pCurrentGame : nullptr;
  zCGfxView* view = engine ? engine->GetMainView() : nullptr;
  if (!game || !view || !view->m_pLayers) return false;
  out.m_pLayers = view->m_pLayers;
  out.m_pCamera = game->GetShownCamera();
  return true;
}

zFnLensPipelineResolver g_pfnLensPipelineResolver = &ResolveGameLensPipeline;

bool SerializeFlareSettingsPtr(zISerializer& serializer, zCGoCptLensFlareRuntime& component) {
  return component.m_oSettings.Serialize(serializer);
}

// A loaded group holds other settings: the flare is rebuilt from them when it has been built.
bool RebuildLoadedFlare(zISerializer& serializer, zCGoCptLensFlare& component) {
  // Runs as a step behind the settings group in the member list, so the group is already read
  // here. A flare outside its layer needs nothing, because EnterLayer syncs from the group anyway.
  if (!serializer.IsSaving() && component.IsInLayer()) component.m_oRuntime.SyncWithItems(component.m_oSettingsGroup);
  return true;
}

}  // namespace

zFnLensPipelineResolver zSetLensPipelineResolver(zFnLensPipelineResolver pfnResolver) {
  zFnLensPipelineResolver previous = g_pfnLensPipelineResolver;
  g_pfnLensPipelineResolver = pfnResolver;
  return previous;
}

// ---------------------------------------------------------------------------------------------------
// Shared layers

zCLensRenderLayer* zCSharedLensLayer::Acquire() {
  // Only the step from 0 to 1 looks for a layer. The count rises even when none is found, so each
  // Acquire needs its Release, and later callers get the same stored pointer, null included.
  if (m_uCount++ != 0) return m_pLayer;
  zSLensPipeline pipeline;
  if (!g_pfnLensPipelineResolver || !g_pfnLensPipelineResolver(pipeline) || !pipeline.m_pLayers) return nullptr;
  if (m_bAdoptExisting) {
    m_pLayer = static_cast<zCLensRenderLayer*>(
        zFindRenderLayerByClass(*pipeline.m_pLayers, zCLensRenderLayer::GetStaticMetaClass()));
    if (m_pLayer) {
      // An adopted layer belongs to the pipeline; with m_bOwned false, Release merely forgets it.
      m_bOwned = false;
      return m_pLayer;
    }
  }
  // Built by placement new in zAlloc memory, which is why Release calls the destructor by hand and
  // then zFree instead of delete.
  void* memory = zAlloc(sizeof(zCLensRenderLayer));
  if (!memory) throw std::bad_alloc();
  m_pLayer = ::new (memory) zCLensRenderLayer();
  m_pLayer->m_sName = m_sName;
  m_pLayer->m_pCamera = pipeline.m_pCamera;
  pipeline.m_pLayers->AddLayer(m_pLayer);
  // The set orders its layers once when it is built: a layer added later is drawn only from a sort on.
  pipeline.m_pLayers->SortLayers();
  m_pSet = pipeline.m_pLayers;
  m_bOwned = true;
  return m_pLayer;
}

void zCSharedLensLayer::Release() {
  // A surplus call at count 0 is ignored instead of wrapping the unsigned count. With three users
  // the count goes 3, 2, 1, and only the call that reaches 0 goes on to the teardown.
  if (m_uCount == 0 || --m_uCount != 0) return;
  zCLensRenderLayer* layer = m_pLayer;
  const bool owned = m_bOwned;
  m_pLayer = nullptr;
  m_bOwned = false;
  if (!owned || !layer) return;
  // The set must drop its pointer before the layer is destroyed below.
  if (m_pSet) zRemoveRenderLayer(*m_pSet, layer);
  m_pSet = nullptr;
  layer->~zCLensRenderLayer();
  zFree(layer);
}

zCSharedLensLayer& zDefaultLensLayer() {
  static zCSharedLensLayer s_oLayer("DefaultLens"_zl, true);
  return s_oLayer;
}

void zCGoCptLensFlareBase::ReportMissingLayer(zCValidationReport* report) {
  if (report && !m_pLayer) report->Add(2, "No lens flare layer assigned"_zl, this);
}

// ---------------------------------------------------------------------------------------------------
// Settings object

Z_MEMBER_LIST(zCLensFlareSettingsGo, Z_FIELD(m_oSettingsGroup, 0xd6004, "Settings"))
Z_SERIALIZE_MEMBER_LIST(zCLensFlareSettingsGo)

void zCLensFlareSettingsGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Lens flare settings"_zl);
  zSetClassCategory(meta, zGetRenderCategory());
  zDeclareMemberList(meta, GetMemberList());
}

// Each LeaveLayer unlinks the head of the list, so the loop moves on to the next user and ends at
// null. This relies on a listed flare having m_bInLayer set; otherwise LeaveLayer would return
// early and the loop would not end.
zCLensFlareSettingsGo::~zCLensFlareSettingsGo() {
  // The flares point into the settings, which go before the base lets the pointers go.
  while (m_pFirstUser) m_pFirstUser->LeaveLayer();
}

// ---------------------------------------------------------------------------------------------------
// Runtime component

Z_MEMBER_LIST(zCGoCptLensFlareRuntime,
  Z_STEP(SerializeFlareSettingsPtr),
  zSince(1, Z_SAVED(m_bVisibleInEdition)),
  zSince(2, Z_SAVED(m_bVisible)),
  zSince(3, Z_SAVED(m_bOccluded)))
Z_SERIALIZE_MEMBER_LIST(zCGoCptLensFlareRuntime)

void zCGoCptLensFlareRuntime::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Lens flare runtime"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptLensFlareRuntime::zCGoCptLensFlareRuntime() : m_oSettings(static_cast<zIUniqueNameAccess*>(this), zGOPTR_SCOPE_SCENE) {}

zCGoCptLensFlareRuntime::~zCGoCptLensFlareRuntime() {
  LeaveLayer();
  // Unbinding now, while this object is still whole, keeps the notifications off a half-destroyed one.
  m_oSettings.Deactivate();
}

void zCGoCptLensFlareRuntime::Register() {
  zCGoCptLensFlareBase::Register();
  if (!m_oSettings.GetTargetName().IsEmpty() && !m_oSettings.IsBound()) m_oSettings.Activate(zGOPTR_ACTIVATION);
}

void zCGoCptLensFlareRuntime::PostRegister() {
  zCGoCptLensFlareBase::PostRegister();
  // A second try for a target that could not be bound during Register; IsBound keeps a bound
  // pointer from being activated twice.
  if (!m_oSettings.GetTargetName().IsEmpty() && !m_oSettings.IsBound()) m_oSettings.Activate(zGOPTR_ACTIVATION);
  Synchronise();
}

void zCGoCptLensFlareRuntime::Unregister() {
  zCGoCptLensFlareBase::Unregister();
  // Leaving first means that an unbind notification from Deactivate finds m_bInLayer already false
  // and does nothing.
  LeaveLayer();
  m_oSettings.Deactivate();
}

void zCGoCptLensFlareRuntime::Validate(zInt32 mode, zCValidationReport* report) {
  if (mode == 0) ReportMissingLayer(report);
}

void zCGoCptLensFlareRuntime::OnGoPtrBound(zInt32, zIGoPtr* pointer) {
  if (pointer == &m_oSettings) Synchronise();
}

// Calls LeaveLayer directly because Synchronise would still get the settings from the pointer and
// keep the flare in its layer.
void zCGoCptLensFlareRuntime::OnGoPtrUnbound(zInt32, zIGoPtr* pointer) {
  // Told before the pointer lets go: the settings it still names are on their way out.
  if (pointer == &m_oSettings) LeaveLayer();
}

void zCGoCptLensFlareRuntime::SetVisible(bool visible) {
  if (visible == m_bVisible) return;
  m_bVisible = visible;
  Synchronise();
}

void zCGoCptLensFlareRuntime::Synchronise() {
  zCLensFlareSettingsGo* settings = m_oSettings.Get();
  if (IsRegistered() && m_bVisible && settings) {
    if (!m_bInLayer) EnterLayer(*settings);
  } else {
    LeaveLayer();
  }
}

// Inserts at the head of the settings' user list. With A listed, entering B gives B.next = A,
// A.prev = B and first = B, while last stays A; in an empty list B becomes both ends.
void zCGoCptLensFlareRuntime::EnterLayer(zCLensFlareSettingsGo& settings) {
  m_pUserOf = &settings;
  m_pPrevUser = nullptr;
  m_pNextUser = settings.m_pFirstUser;
  if (settings.m_pFirstUser) settings.m_pFirstUser->m_pPrevUser = this;
  else settings.m_pLastUser = this;
  settings.m_pFirstUser = this;
  ++settings.m_uUserCount;
  m_oRuntime.SyncWithItems(settings.m_oSettingsGroup);
  zCLensRenderLayer* layer = m_pLayer;
  // Remembered so that LeaveLayer releases exactly what was acquired, even if m_pLayer changes in
  // between. It stays set when Acquire answers null, since that call was counted too.
  m_bInDefaultLayer = layer == nullptr;
  if (m_bInDefaultLayer) layer = zDefaultLensLayer().Acquire();
  if (layer) m_oRuntime.AddToLayer(*layer, m_bOccluded);
  m_bInLayer = true;
}

void zCGoCptLensFlareRuntime::LeaveLayer() {
  if (!m_bInLayer) return;
  m_bInLayer = false;
  // Must come before the Release below, which may destroy the layer.
  m_oRuntime.RemoveFromLayer();
  if (m_bInDefaultLayer) zDefaultLensLayer().Release();
  m_bInDefaultLayer = false;
  // The runtimes were built from the settings they are leaving; showing again rebuilds them.
  m_oRuntime.Clear();
  // Uses the settings noted on entry, so unlinking does not depend on the pointer still being
  // bound. A missing neighbour means this was an end of the list, and the settings' first or last
  // pointer is moved instead.
  if (zCLensFlareSettingsGo* settings = m_pUserOf) {
    if (m_pPrevUser) m_pPrevUser->m_pNextUser = m_pNextUser;
    else settings->m_pFirstUser = m_pNextUser;
    if (m_pNextUser) m_pNextUser->m_pPrevUser = m_pPrevUser;
    else settings->m_pLastUser = m_pPrevUser;
    --settings->m_uUserCount;
  }
  m_pUserOf = nullptr;
  m_pNextUser = m_pPrevUser = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Own-settings component

Z_MEMBER_LIST(zCGoCptLensFlare,
  zSince(1, Z_FIELD(m_oSettingsGroup, 0x4bebf22, "Flare settings")),
  zSince(1, Z_STEP(RebuildLoadedFlare)),
  zSince(2, Z_SAVED(m_bVisibleInEdition)),
  zSince(3, Z_FIELD(m_bOccluded, 0x78338b5, "Lens flare is occluded")))
Z_SERIALIZE_MEMBER_LIST(zCGoCptLensFlare)

void zCGoCptLensFlare::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Lens flare component"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptLensFlare::~zCGoCptLensFlare() {
  LeaveLayer();
  m_oRuntime.Clear();
}

void zCGoCptLensFlare::Register() {
  zCGoCptLensFlareBase::Register();
}

void zCGoCptLensFlare::Start() {
  zCGoCptLensFlareBase::Start();
  Synchronise();
}

void zCGoCptLensFlare::Stop() {
  zCGoCptLensFlareBase::Stop();
  // Synchronise looks only at the layer and m_bVisible, so stopping does not by itself take a
  // shown flare out.
  Synchronise();
}

void zCGoCptLensFlare::Validate(zInt32, zCValidationReport* report) { ReportMissingLayer(report); }

void zCGoCptLensFlare::SetLayer(zCLensRenderLayer* layer) {
  if (layer != m_pLayer && m_bVisible) {
    // Leaves before m_pLayer is replaced, and enters again only for a non-null layer; a hidden
    // flare just stores the new one.
    LeaveLayer();
    m_pLayer = layer;
    if (layer) EnterLayer();
  }
  m_pLayer = layer;
}

void zCGoCptLensFlare::Synchronise() {
  if (!m_pLayer) return;
  if (m_bVisible && !m_bInLayer) EnterLayer();
  else if (!m_bVisible && m_bInLayer) LeaveLayer();
}

// Needs a non-null m_pLayer, which both callers check.
void zCGoCptLensFlare::EnterLayer() {
  m_oRuntime.SyncWithItems(m_oSettingsGroup);
  m_oRuntime.AddToLayer(*m_pLayer, m_bOccluded);
  m_bInLayer = true;
}

// Keeps the built runtimes, unlike the runtime component; the next EnterLayer syncs them again and
// the destructor clears them.
void zCGoCptLensFlare::LeaveLayer() {
  if (!m_bInLayer) return;
  m_bInLayer = false;
  m_oRuntime.RemoveFromLayer();
}
