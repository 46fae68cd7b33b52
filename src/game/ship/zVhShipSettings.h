#pragma once
// Ship designs: the hex layout of a ship, its name, the constants of its motion and the pictures
// that stand for it. A design lives in a ship game object, is edited cell by cell in the editor
// and, in a run, makes the run-time ship of its kind, which keeps it as its read-only description.
// The base design, then the player's, the AI's and the station's.

#include "common/core/zTypes.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"
#include "engine/render/zTexture.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhSteeringDef.h"
#include "game/ship/zHexShape.h"

class zCGameObject;
class zCUIWindow;
class zCVhLibraryGo;
class zCVhShip;
class zCVhShipGridPicto;
class zCVhStationShip;
class zCVhToolTipRunThreatDesc;
class zCVhWindowLayer;
class zIDebugDrawer;
class zIVhHudRun;

class zCVhShipSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhShipSettings, zISerializable, 0x2b8d567, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Basic Ship Settings", version 1.14, the fields and the editor's aids in the editor's order.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhShipSettings() = default;
  // A design is never copied: its shape is not.
  zCVhShipSettings(const zCVhShipSettings&) = delete;
  zCVhShipSettings& operator=(const zCVhShipSettings&) = delete;

  // Every layout the class has had is read; the current one is written. A failed load is reported
  // once.
  bool Serialize(zISerializer& serializer) override;

  // The run-time ship of this design's kind; the caller owns it.
  virtual zCVhShip* CreateShip();
  // Binds the name's sentence set (and follows its reloads), then each picture not bound yet.
  virtual void AcquireResources();
  // Called with the owning game object once it has registered the design.
  virtual void PostRegister(zCGameObject* owner) {}
  // Lets go of the three pictures and stops following the name's sentence set.
  virtual void ReleaseResources();
  // The ship's card in the run's HUD, shown beside its off-screen icon and over the ship: a hidden
  // threat tool tip in the front layer with the picture of the design's company (the neutral one
  // for none) and, in the next place of the row, the design's hex layout. The layout's picto goes
  // into pGridPicto, for the ship to show its cells' health in; the caller owns the tool tip.
  virtual zCUIWindow* BuildShipPicto(zIVhHudRun& run, zCVhShipGridPicto*& pGridPicto) const;
  // The company whose pictures the design is drawn with; -1: none.
  virtual zInt32 GetCompanyIndex() const { return -1; }
  // The design's own debug view at the position of its game object; the base has none.
  virtual void DrawDebug(zIDebugDrawer& drawer, zFloat fX, zFloat fY, zFloat fZ) const {}

  // The editor's "ClearAll" switch: never on; switching it empties every cell of the layout, its
  // size and offset unchanged.
  bool UI_GetClearAllHex() const { return false; }
  void UI_SetClearAllHex(bool bClear);
  // The thrust and navigation test pairs: the power set keeps its value and shows the speed at which
  // the drag equals it, sqrt(power / friction).
  const zCVec2& UI_GetThrustTestForce() const { return m_v2ThrustTest; }
  void UI_SetThrustTestForce(const zCVec2& test);
  const zCVec2& UI_GetNavTestForce() const { return m_v2NavTest; }
  void UI_SetNavTestForce(const zCVec2& test);
  // The mask picture: a new reference lets go of the bound one and binds its own unless it names
  // nothing.
  const zCTResourceRef<zCTexture>& UI_GetMaskTexRef() const { return m_rMaskTex; }
  void UI_SetMaskTexRef(const zCTResourceRef<zCTexture>& ref);

  zCHexShape m_oShipShape;
  zCLocalSentence m_lsShipName;
  zFloat m_fShipThrustForce = 0.0f;
  zFloat m_fShipThrustFriction = 1.0f;
  // Power in newtons (x) and the top speed it gives in m/s (y); only the editor reads them.
  zCVec2 m_v2ThrustTest{0.0f, 0.0f};
  zFloat m_fShipNavForce = 1.0f;
  zFloat m_fShipNavFriction = 1.0f;
  zCVec2 m_v2NavTest{0.0f, 0.0f};
  zFloat m_fShipMass = 1.0f;
  // Yaw of the hull at full strafe (π/16).
  zFloat m_fMaxStrafeTurningAngle = 0.19634955f;
  zFloat m_fStrafeRatioBrakingDist = 0.3f;
  zFloat m_fStrafeRatioMaxSpeed = 2.0f;
  zFloat m_fStrafeRatioMaxAcc = 8.0f;
  zFloat m_fStrafeRatioSteeringRatio = 10.0f;
  zCTResourceRef<zCTexture> m_rMaskTex;
  zCColor m_oMaskColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fMaskScale = 10.0f;
  zCVec2 m_v2MaskOffset{0.0f, 0.0f};
  // The design's picture when it can be chosen, and when it cannot.
  zCTResourceRef<zCTexture> m_rEnableTex;
  zCTResourceRef<zCTexture> m_rDisableTex;
  // The game object holding the design since it registered; never saved.
  zCGameObject* m_pOwner = nullptr;

 protected:
  // The card's end: the layout after the pictures the record's first row holds, then the height.
  zCUIWindow* EndShipPicto(zCVhToolTipRunThreatDesc& record, zIVhHudRun& run,
                           zCVhShipGridPicto*& pGridPicto) const;
};

class zCVhPlayerShipSettings : public zCVhShipSettings {
  Z_REFLECT_OBJECT(zCVhPlayerShipSettings, zCVhShipSettings, 0x2b8532b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Player Ship Settings", version 1.5, the locomotion limits.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // The player's ship.
  zCVhShip* CreateShip() override;
  // The pilot's card: with a player profile, the pilot's name as title and the grade picture
  // instead of a company's; the layout either way.
  zCUIWindow* BuildShipPicto(zIVhHudRun& run, zCVhShipGridPicto*& pGridPicto) const override;

  // Saved and edited; the player's ship reads none of them in a run.
  zFloat m_fMaxNavigationSteering = 1.0f;
  zFloat m_fMaxThrusterSteering = 1.0f;
  zFloat m_fBrakingDist = 10.0f;
};

class zCVhAIShipSettings : public zCVhShipSettings {
  Z_REFLECT_OBJECT(zCVhAIShipSettings, zCVhShipSettings, 0x2e99eb3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "AI Ship Settings", version 1.18, the fields in the editor's groups.
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;

  // An AI ship, listed among the boarding ships when the design says so.
  zCVhShip* CreateShip() override;
  zInt32 GetCompanyIndex() const override { return m_iCompanyIndex; }
  // The logbook's card of the design: its name and pictures, the loot its modules leave (each kind's
  // hex nuts, truncated, summed over the layout's modules), its layout and its owner's picture with
  // a tool tip naming the company, or the pirates when it has none. The panel is the caller's.
  zCVhWindowLayer* BuildLogbookDesc(zIVhHudRun& run);
  // The hex nuts the layout's modules leave, each module's kind's truncated; 0 without a library.
  zInt32 GetLootValue(const zCVhLibraryGo* pLibrary) const;
  // The pattern's preview from the test position, heading index 3, at scale 1, mirrored as the test
  // switch says.
  void DrawDebug(zIDebugDrawer& drawer, zFloat fX, zFloat fY, zFloat fZ) const override;

  // The design's place in the content library's list of AI ship objects, given when the library
  // gathers them; it indexes the player's discoveries and the logbook. Never saved.
  zInt32 m_iDiscoveryIndex = 0;
  zUInt32 m_uThreatLevel = 0;
  zInt32 m_iCompanyIndex = -1;
  bool m_bBoardingShip = false;
  zCVhPatternData m_oPatternData;
  zCVhSteeringDef m_oSeparationDef;
  // Saved and edited; the AI ship does not read it.
  zCVhSteeringDef m_oCorridorDef;
  zFloat m_fTargetWeight = 1.0f;
  zFloat m_fMaxNavigationSteering = 1.0f;
  zFloat m_fMaxThrusterSteering = 1.0f;
  zFloat m_fBrakingDist = 10.0f;
  zFloat m_fAttackSpeed = 0.2f;
  zFloat m_fNormalSpeed = 2.0f;
  // Where the editor previews the pattern, and whether mirrored. Never saved.
  zCVec3 m_v3TestPatternPos{0.0f, 0.0f, 100.0f};
  bool m_bTestMirror = false;
};

class zCVhStationShipSettings : public zCVhShipSettings {
  Z_REFLECT_OBJECT(zCVhStationShipSettings, zCVhShipSettings, 0x2e3d253, concrete)

 public:
  // "Station Ship Settings", version 1.0; the base's fields only.
  static void StaticConstructor(zCMetaClass* meta);

  // The only way to a station ship: the inherited CreateShip, which spawn records call, makes a
  // plain ship, which behaves the same. The caller owns it.
  virtual zCVhStationShip* CreateStationShip();
};

// The logbook's threat card of an AI design (its BuildLogbookDesc). The panel is the caller's.
zCVhWindowLayer* zVhBuildAiShipDescPanel(zCVhAIShipSettings& settings, zIVhHudRun& run);
