#pragma once
// Lens flares in game objects. A settings object holds one edited group of flare settings that any
// number of flares share; the runtime component, embedded in light objects, builds its flare from
// such an object and is in a lens layer exactly while it is registered, shown and bound to its
// settings; the own-settings component carries its settings itself and is in its layer whenever it
// has one and is shown. Flares without a layer of their own draw through lens layers that several
// users share, counted, in the current game's render pipeline.

#include "common/core/zTypes.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/particles/zLensFlare.h"

class zCCamera;
class zCGoCptLensFlareRuntime;
class zCRenderLayerSet;

// The settings group of a flare. It answers as the group base: nothing stores its own identity.
class zCLensFlareSettingsGroup : public zIRsSettingsGroup {
 public:
  zCMetaClass* GetItemMetaClass() const override { return zILensFlareRsSettings::GetStaticMetaClass(); }
};

// The current game's render pipeline as the flares use it: its layers and the camera that a layer
// made for it looks through.
struct zSLensPipeline {
  zCRenderLayerSet* m_pLayers = nullptr;
  const zCCamera* m_pCamera = nullptr;
};

// Answers false when there is no current game or it has no pipeline. The default reads the main
// view of the GL engine while a game is current, and the game's camera (its free camera while that
// one is on). Returns the previous resolver.
using zFnLensPipelineResolver = bool (*)(zSLensPipeline& out);
zFnLensPipelineResolver zSetLensPipelineResolver(zFnLensPipelineResolver pfnResolver);

// A lens layer that several flares share, counted. The first acquisition finds or makes it; the
// release that brings the count back to 0 takes a layer it made out of the pipeline and destroys it.
// Without a pipeline there is no layer, and the count still balances.
class zCSharedLensLayer {
 public:
  // With bAdoptExisting, the first lens layer of the pipeline serves and is never destroyed here.
  zCSharedLensLayer(const zCStringView& name, bool bAdoptExisting) : m_sName(name), m_bAdoptExisting(bAdoptExisting) {}
  zCSharedLensLayer(const zCSharedLensLayer&) = delete;
  zCSharedLensLayer& operator=(const zCSharedLensLayer&) = delete;

  // The layer, null without a pipeline.
  zCLensRenderLayer* Acquire();
  void Release();

  zUInt32 GetUseCount() const { return m_uCount; }
  zCLensRenderLayer* GetLayer() const { return m_pLayer; }
  bool IsOwned() const { return m_bOwned; }

 private:
  zCString m_sName;
  bool m_bAdoptExisting;
  zUInt32 m_uCount = 0;
  zCLensRenderLayer* m_pLayer = nullptr;
  zCRenderLayerSet* m_pSet = nullptr;
  bool m_bOwned = false;
};

// "DefaultLens": the layer of every runtime component without a layer of its own.
zCSharedLensLayer& zDefaultLensLayer();

// What both flare components share.
class zCGoCptLensFlareBase : public zCGoComponent {
 public:
  zCGoCptLensFlareBase() = default;
  zCGoCptLensFlareBase(const zCGoCptLensFlareBase&) = delete;
  zCGoCptLensFlareBase& operator=(const zCGoCptLensFlareBase&) = delete;

  // The owner says where its flare is; no source draws it from the preset record.
  void SetPlacementSource(const zSLensFlarePlacementSource& source) { m_oRuntime.SetPlacementSource(source); }
  bool IsInLayer() const { return m_bInLayer; }

  zCLensFlareRuntimeGroup m_oRuntime;
  zCLensRenderLayer* m_pLayer = nullptr;  // not owned; null: the component's fallback
  bool m_bVisible = true;
  // Saved and loaded for the editor only.
  bool m_bVisibleInEdition = true;
  bool m_bOccluded = false;

 protected:
  // "No lens flare layer assigned" at severity 2 without a layer.
  void ReportMissingLayer(zCValidationReport* report);

  bool m_bInLayer = false;
};

class zCLensFlareSettingsGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCLensFlareSettingsGo, zIImmaterialGo, 0xd6003, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Lens flare settings", category "Render", the settings.
  static void StaticConstructor(zCMetaClass* meta);

  zCLensFlareSettingsGo() = default;
  // The flares still built from the settings leave their layers first.
  ~zCLensFlareSettingsGo() override;
  bool Serialize(zISerializer& serializer) override;

  zCLensFlareSettingsGroup m_oSettingsGroup;
  // The runtime components whose flares are built from these settings now, newest first.
  zCGoCptLensFlareRuntime* m_pFirstUser = nullptr;
  zCGoCptLensFlareRuntime* m_pLastUser = nullptr;
  zUInt32 m_uUserCount = 0;
};

class zCGoCptLensFlareRuntime : public zCGoCptLensFlareBase {
  Z_REFLECT_OBJECT(zCGoCptLensFlareRuntime, zCGoComponent, 0xd6005, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Lens flare runtime", version 1.3.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptLensFlareRuntime();
  ~zCGoCptLensFlareRuntime() override;

  bool Serialize(zISerializer& serializer) override;
  // Binds the settings pointer when it names a target.
  void Register() override;
  // Binds it likewise, then synchronises.
  void PostRegister() override;
  // Out of the layer, the pointer unbound.
  void Unregister() override;
  // "No lens flare layer assigned" without a layer, unless the skip flag is set.
  void Validate(zInt32 mode, zCValidationReport* report) override;
  void OnGoPtrBound(zInt32 reason, zIGoPtr* pointer) override;
  void OnGoPtrUnbound(zInt32 reason, zIGoPtr* pointer) override;

  // A change is stored and the flare synchronised.
  void SetVisible(bool visible);
  // In the layer exactly while registered, shown and bound.
  void Synchronise();

  zCTGoPtr<zCLensFlareSettingsGo> m_oSettings;
  // Links in the settings object's list of users.
  zCGoCptLensFlareRuntime* m_pNextUser = nullptr;
  zCGoCptLensFlareRuntime* m_pPrevUser = nullptr;
  zCLensFlareSettingsGo* m_pUserOf = nullptr;

 private:
  friend class zCLensFlareSettingsGo;
  void EnterLayer(zCLensFlareSettingsGo& settings);
  void LeaveLayer();

  bool m_bInDefaultLayer = false;
};

class zCGoCptLensFlare : public zCGoCptLensFlareBase {
  Z_REFLECT_OBJECT(zCGoCptLensFlare, zCGoComponent, 0x155fa, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Lens flare component", version 1.3, the occlusion switch and the settings.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptLensFlare() = default;
  // The flare leaves its layer before the settings and the runtimes go.
  ~zCGoCptLensFlare() override;

  // After a load the flare is rebuilt from the loaded settings.
  bool Serialize(zISerializer& serializer) override;
  void Register() override;
  void Start() override;
  void Stop() override;
  // Unregistering keeps the flare in its layer: only the destructor takes it out.
  // "No lens flare layer assigned" without a layer, whatever the skip flag.
  void Validate(zInt32 mode, zCValidationReport* report) override;

  // A different layer is stored; a shown flare moves over, rebuilt from the settings.
  void SetLayer(zCLensRenderLayer* layer);
  // Into the layer when shown, out of it when hidden.
  void Synchronise();

  zCLensFlareSettingsGroup m_oSettingsGroup;

 private:
  void EnterLayer();
  void LeaveLayer();
};
