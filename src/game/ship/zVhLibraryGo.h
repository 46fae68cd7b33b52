#pragma once
// The content library: the one game object of the library level through which the game reaches its
// shared design data. It holds the global run tuning and one fixed table per kind of design data;
// design data refer to one another by index into these tables, and the library turns an index back
// into the object. The first library registered in a game scene becomes the scene's library.

#include "common/core/zArray.h"
#include "common/files/zResource.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhSoundNames.h"
#include "game/ship/zVhProjectileLibrary.h"

class zCCinematicGo;
class zCFxGo;
class zCVhAIShipGo;
class zCVhBonusGo;
class zCVhBonusSettings;
class zCVhCommunicationGo;
class zCVhMissionDataGo;
class zCVhParticleGo;
class zCVhRunEntitySettings;
class zCVhShipHexSettings;
class zIVhProjectileGo;
class zIVhRunEntityGo;
class zIVhShipHexGo;

class zCVhLibraryGo : public zIImmaterialGo, public zIVhSoundLibrary, public zIVhProjectileLibrary {
  Z_REFLECT_OBJECT(zCVhLibraryGo, zIImmaterialGo, 0x2e6c916, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zInt32 kShipHexCount = 42;
  static constexpr zInt32 kRunEntityCount = 20;
  static constexpr zInt32 kBonusCount = 6;
  static constexpr zInt32 kProjectileCount = 20;
  static constexpr zInt32 kSoundCount = zInt32(kVhSoundIdCount);
  static constexpr zInt32 kMusicCount = zInt32(kVhMusicIdCount);
  static constexpr zInt32 kMaterialOverrideCount = 2;
  static constexpr zInt32 kMaterialCount = 22;
  static constexpr zInt32 kParticleCount = 15;
  static constexpr zInt32 kFxCount = 9;
  static constexpr zInt32 kCinematicCount = 5;
  static constexpr zInt32 kCommunicationCount = 12;
  static constexpr zInt32 kFontCount = 40;
  static constexpr zInt32 kUiTextureCount = 30;

  // "Library", its icon, version 1.65 and the members in the editor's groups.
  static void StaticConstructor(zCMetaClass* meta);

  // The sound and music components, named after their ids, are the library's own components; the
  // pointer elements resolve through the library.
  zCVhLibraryGo();
  // Never copied: a level holds one library, and its components and pointers are its own.
  zCVhLibraryGo(const zCVhLibraryGo&) = delete;
  zCVhLibraryGo& operator=(const zCVhLibraryGo&) = delete;

  // Every layout from 1.37 on; a load that fails reports the file once.
  bool Serialize(zISerializer& serializer) override;
  // Binds the first material override to the pipeline's "Radar" pass, loads the geometry, the
  // materials (giving the display materials their flags and shader mode), fonts and UI textures,
  // sets the sound components' flags and becomes the scene's library unless it has one.
  void Register() override;
  // Binds every pointer table; each bound hex and run entity learns its index.
  void PostRegister() override;
  // Leaves the scene's library pointer empty, lets go of the loaded resources and of the pass.
  void Unregister() override;

  // The first sound component of the object with that name plays flat; a missing name plays nothing.
  void PlaySoundComponent(const zCStringView& name) override;
  zCGoCptSound* FindSoundComponent(const zCStringView& name) const;

  // Every lookup answers null for an index outside its table (-1 included): indices come from
  // level files. Pointer lookups answer null for an unbound slot.
  zCGoCptSound* GetSoundCpt(zInt32 iId);
  zCGoCptMusic* GetMusicCpt(zInt32 iId);
  zCGoCptMusic* GetMusic(zInt32 iIndex) { return GetMusicCpt(iIndex); }
  zCTResourceRef<zCMaterial>* GetMaterial(zInt32 iIndex);
  zCTResourceRef<zCFont>* GetFont(zInt32 iIndex);
  zCTResourceRef<zCTexture>* GetUiTexture(zInt32 iIndex);
  zCTResourceRef<zCGeometry>& GetGeometry() { return m_arGeometries[0]; }
  zCMaterialOverride* GetMaterialOverride(zInt32 iIndex);
  zCVhShipHexSettings* GetShipHexSettings(zInt32 iIndex) const;
  zCVhProjectileSettings* GetProjectileSettings(zInt32 iIndex) const override;
  zCVhBonusSettings* GetBonusSettings(zInt32 iIndex) const;
  zCVhRunEntitySettings* GetRunEntitySettings(zInt32 iIndex) const;
  zCVhParticleGo* GetParticleGo(zInt32 iIndex) const;
  zCFxGo* GetFxGo(zInt32 iIndex) const;
  zCCinematicGo* GetCinematicGo(zInt32 iIndex) const;
  zCVhCommunicationGo* GetCommunicationGo(zInt32 iIndex) const;
  // The reputation from which a communication is due; 0 outside the table.
  static zUInt32 GetCommunicationReputation(zInt32 iIndex);

  // Run-time lists, not saved: the game scene gathers the mission data and the AI ships of the
  // levels it loads, in the levels' order. Not owned.
  zCTArray<zCVhMissionDataGo*> m_apMissionData;
  zCTArray<zCVhAIShipGo*> m_apAIShips;
  // Not saved: the radar draws through the first into the "Radar" pass.
  zCMaterialOverride m_aoMaterialOverrides[kMaterialOverrideCount];
  // The run manager's fight music, when one is set.
  zCGoCptMusic* m_pCombatMusic = nullptr;

  // Global run tuning. Distances in world units, delays and waits in seconds, the camera border in
  // screen pixels.
  zFloat m_fRadarRange = 20.0f;
  zFloat m_fZeroThrustSpeed = 0.2f;
  zFloat m_fTwiceSpeedThrust = 8.0f;
  zFloat m_fStartingDist = 3.0f;
  zFloat m_fEndingDist = 5.0f;
  zFloat m_afSpeedCreditRatio[3] = {1.0f, 2.0f, 3.0f};
  zFloat m_fPriceFactor = 2.0f;
  zFloat m_fManualCameraMoveSpeed = 10.0f;
  zFloat m_fManualCameraPixelBorder = 10.0f;
  zFloat m_fBkgSizeFactor = 100.0f;
  zFloat m_fBkgVelocityFactor = 0.1f;
  zFloat m_fFrontSizeFactor = 5.0f;
  zFloat m_fFrontVelocityFactor = 5.0f;
  zFloat m_fObjectSpawnTrackDist = 15.0f;
  zFloat m_fObjectSpawnDist = 1500.0f;
  zFloat m_fSpeechInDelay = 0.5f;
  zFloat m_fSpeechOutDelay = 0.5f;
  zFloat m_fAcknowsDelay = 1.0f;
  zFloat m_fHexDestroyedAcknowssDelay = 10.0f;
  zFloat m_fPirateDestroyedAcknowssDelay = 5.0f;
  zFloat m_fDestroyAcknowsWait = 1.0f;
  zFloat m_f3dHoverToolTipDelay = 1.0f;

  zCTGoPtr<zIVhShipHexGo> m_apShipHexes[kShipHexCount];
  zCTGoPtr<zIVhRunEntityGo> m_apRunEntities[kRunEntityCount];
  zCTGoPtr<zCVhBonusGo> m_apBonuses[kBonusCount];
  zCTGoPtr<zIVhProjectileGo> m_apProjectiles[kProjectileCount];
  zCGoCptSound m_aoSoundCpts[kSoundCount];
  zCGoCptMusic m_aoMusicCpts[kMusicCount];
  zCTResourceRef<zCGeometry> m_arGeometries[1];
  zCTResourceRef<zCMaterial> m_arMaterials[kMaterialCount];
  zCTGoPtr<zCVhParticleGo> m_apParticles[kParticleCount];
  zCTGoPtr<zCFxGo> m_apFx[kFxCount];
  zCTGoPtr<zCCinematicGo> m_apCinematic[kCinematicCount];
  zCTGoPtr<zCVhCommunicationGo> m_apCommunication[kCommunicationCount];
  zCTResourceRef<zCFont> m_arFont[kFontCount];
  zCTResourceRef<zCTexture> m_arUiTextures[kUiTextureCount];
};
