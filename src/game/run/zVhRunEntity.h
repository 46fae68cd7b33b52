#pragma once
// The base of everything that lives on the track: asteroids, starfighters, the player ship. An
// entity is made from its kind's settings into a group, spawns, becomes alive through a deferred
// call, collides and takes hits in its layer, shows its body, a life gauge and a status indicator,
// and dies through a deferred call; its group frees it.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/files/zLocalSentence.h"
#include "common/math/zColor.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/game/zMemberCallback.h"
#include "game/kit/zVhGoPtrKinds.h"
#include "engine/render/zMaterialOverride.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/kit/zVhOutOfOrderTimer.h"
#include "game/run/zVhEntityMeshes.h"
#include "game/run/zVhRunCollision.h"

class zCBasic3dGraphNode;
class zCFloatShaderParam;
class zCGameObject;
class zCGraphic3dObject;
class zCVec4ShaderParam;
class zCVhActionIndicator;
class zCVhBonus;
class zCVhLibraryGo;
class zCVhDebugDrawSettings;
class zCVhRunCollisionManager;
class zCVhRunEntity;
class zIDebugDrawer;
class zCVhRunEntityGroup;
class zCVhRunManager;

// The design data of a run-entity kind (asteroids, crystaloids, starfighters, gunships), as a
// run-entity game object embeds them and the content library's run-entity table reaches them.
class zCVhCardDesc;
class zCVhRunManager;
class zCVhToolTipRunThreatDesc;

class zCVhRunEntitySettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunEntitySettings, zISerializable, 0x51a53df, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.7 and the fields in their editor groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntitySettings();
  ~zCVhRunEntitySettings() override;
  zCVhRunEntitySettings(const zCVhRunEntitySettings&) = delete;
  zCVhRunEntitySettings& operator=(const zCVhRunEntitySettings&) = delete;

  // Older files lack the later fields, which keep their defaults; a file from before 1.2 ends after
  // the small flag. More life-state pictures than the four are read and dropped. A load that fails
  // leaves the settings as they were.
  bool Serialize(zISerializer& serializer) override;

  // A run-time entity of the kind, made from these settings; the kinds make their own.
  virtual zCVhRunEntity* CreateEntity();

  // The owner's names resolve the effect pointers; the resources load.
  virtual void Register(zCGameObject* owner);
  // Binds the effect pointers, once every object of the level has registered.
  virtual void PostRegister(zCGameObject*);
  // The resources are let go.
  virtual void Unregister(zCGameObject*);

  // The two pictures, the name's text table (followed through its reloads, so that the name
  // changes with the language), the geometry, the material, the animations and the four life-state
  // pictures, each only when it is not loaded yet.
  virtual void LoadResources();
  // Lets go of everything LoadResources took; the name stops following its table.
  virtual void ReleaseResources();

  // What the kind is, as pictograms: its rows on a logbook card (life and size in the second line,
  // attacks in the first, each with a tool tip) and the same pictograms in a threat tool tip. The
  // kinds add theirs after the base's.
  virtual void BuildLogbookDesc(zCVhCardDesc& card, zCVhRunManager& run);
  virtual void AddToolTipPictos(zCVhRunManager& run, zCVhToolTipRunThreatDesc& content);

  zUInt32 m_uThreatLevel = 0;
  zCLocalSentence m_lsRunEntityName;
  zCTResourceRef<zCTexture> m_rEnableTex;
  zCTResourceRef<zCTexture> m_rDisableTex;
  zCTResourceRef<zCGeometry> m_rGeometryRef;
  zCTResourceRef<zCMaterial> m_rMaterialRef;
  // Starts with the one entry a body animates by, "Static".
  zCAnimDictionnary m_oAnimDictionary;
  zCColor m_oAlimColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCVhCollisionSettings m_oCollisionSettings;
  zFloat m_fStructurePoint = 100.0f;
  // The loot dropped when the player's side destroys it.
  zFloat m_fBonus = 10.0f;
  zFloat m_fCollisionDamage = 50.0f;
  bool m_bSmall = true;
  zCForwardingNameAccess m_oNameAccess;
  zCFxGoPtr m_pImpactFx;
  zCFxGoPtr m_pDestructionFx;
  zCTResourceRef<zCTexture> m_arEntityLifeStateTex[4];

  // The game object holding the settings while it is registered.
  zCGameObject* m_pOwner = nullptr;
  // The settings' slot in the library's run-entity table, written when the library binds it; -1
  // outside the table. Not saved.
  zInt32 m_iLibraryIndex = -1;

 protected:
  // The saved fields only: the owner, the library index and the name access, to which the effect
  // pointers stay attached, are the object's own. A load reads into a fresh object given these.
  void AssignSaved(const zCVhRunEntitySettings& other);
};

class zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhRunEntity, zCNullClass, 0x5146457, concrete)

 public:
  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntity(const zCVhRunEntity&) = delete;
  zCVhRunEntity& operator=(const zCVhRunEntity&) = delete;
  virtual ~zCVhRunEntity();

  // Made by its kind from the settings (not owned); none in tests of the bare base.
  explicit zCVhRunEntity(zCVhRunEntitySettings* pSettings);

  // The root node carrying the transform, the body node under it with the settings' geometry (the
  // "Static" animation playing when it has bones) seen through the material override that carries
  // the impact ratio and the alim colour, the collision body and the two arcs of the life gauge.
  virtual void CreateVisuals();
  // Undoes CreateVisuals; no deferred call posted to the entity runs afterwards.
  virtual void DestroyVisuals();

  // Forgets the hit sources of the last frame, runs the state, carries the transform to the node,
  // the collision body and the positioning node, redraws the life gauge, runs down the impact
  // flash and the status timer (the indicator shows while it runs), and hands the entity to its
  // group for release once it is beyond the track's unspawn distance.
  virtual void Update(const zSTimePair& time);
  // Link and unlink the entity's visuals in the run's scene; in a run, joining activates it and
  // leaving deactivates it.
  virtual void AttachToScene();
  virtual void DetachFromScene();
  // Back to the state it started the run in (the run's restart).
  virtual void Reset() {}
  // Makes the status indicator in the HUD and enters spawning; the spawner makes it alive by
  // posting the spawned call.
  virtual void Activate();
  // Leaves whatever state it is in; the indicator goes.
  virtual void Deactivate();

  virtual void GetPosition(zCVec3& out) const { out = m_v3Position; }
  // Stored, and carried to the root node when there is one.
  virtual void SetPosition(const zCVec3& position);
  virtual const zCQuaternion& GetRotation() const { return m_oRotation; }
  virtual void SetRotation(const zCQuaternion& rotation);
  // Whether a disabling hit starts the status timer the indicator shows.
  virtual bool HasStatusTimer() const { return true; }

  // The collision body's contacts: each other owner not yet a source this frame deals its damage.
  // Contacts never become sources themselves.
  virtual void OnCollisions(zCVhCollisionBody& body);
  // A projectile's or an ability's strike; a second strike of a source in one frame counts nothing.
  // Answers the damage taken (0 for an ion strike, which posts the disabled call instead). A
  // projectile whose strike leaves no life hears of the kill through its kill callback. A damaging
  // strike plays the settings' impact effect at its point, looking along it.
  virtual zFloat OnHit(const zSVhCollisionHitCall& call);
  // Life never falls below 0; the death that reaches 0 plays the destruction effect where the entity
  // is and posts the killed call, so that the switch
  // to the destroyed state happens at the deferred calls' flush, never inside the collision pass.
  virtual void TakeDamage(zFloat fDamage);

  // The velocity line, the collision body and, while hurt, the life bar, as the settings ask.
  virtual void DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings);

  // The group's faction (0 without a group).
  zInt32 GetFaction() const;
  bool IsSmall() const { return !m_pSettings || m_pSettings->m_bSmall; }

  using FnState = void (zCVhRunEntity::*)(zInt32 iEvent, const zSTimePair& time);
  static constexpr zInt32 kEnter = 0;
  static constexpr zInt32 kLeave = 1;
  static constexpr zInt32 kUpdate = 2;
  virtual void StateSpawning(zInt32 iEvent, const zSTimePair& time);
  virtual void StateAlive(zInt32 iEvent, const zSTimePair& time);
  virtual void StateDestroyed(zInt32 iEvent, const zSTimePair& time);
  // Leaves the current state and enters the given one; nothing when it already is the current one.
  void SwitchState(FnState pfnState);
  bool IsInState(FnState pfnState) const { return m_pfnState == pfnState; }

  // Whether it is in the run's live-entity list.
  bool IsListed() const { return m_pOwner != nullptr; }

  // Metres per second along the track.
  zFloat m_fSpeed = 0.0f;
  zCVhRunManager* m_pRunManager = nullptr;
  zSVhOutOfOrderTimer m_oOutOfOrder;

  FnState m_pfnState = nullptr;
  // The reactions posted on the scene's deferred-call list: to alive, to destroyed, put out of
  // order for the float's seconds, the status timer's end.
  zCMemberCallback m_oSpawnedCall;
  zCMemberCallback m_oKilledCall;
  zCMemberCallback m_oDisabledCall;
  zCMemberCallback m_oStatusEndCall;
  zCVhRunEntityGroup* m_pGroup = nullptr;
  zCVec3 m_v3Position;
  zCQuaternion m_oRotation = zCQuaternion::Identity;
  zCVec3 m_v3Velocity;
  // Whether the last contact or strike came from the player's side: only then does death drop loot.
  bool m_bKilledByPlayer = true;
  zInt32 m_iCollisionLayer = -1;
  zCVhCollisionBody* m_pCollisionEntry = nullptr;
  // What touched or struck it this frame.
  struct zSHitSource {
    void* m_pSource = nullptr;
    const zCMetaClass* m_pClass = nullptr;
  };
  zCTArray<zSHitSource> m_aHitSources;
  zFloat m_fLife = 0.0f;
  // The impact flash left, in seconds.
  zFloat m_fImpactTime = 0.0f;
  // The share of the flash the body shows this frame (the shader's impact ratio).
  zFloat m_fImpactRatio = 0.0f;
  zFloat m_fStatusDuration = 0.0f;
  zFloat m_fStatusTime = 0.0f;
  zCVhRunEntitySettings* m_pSettings = nullptr;

  // The library it was spawned from (the life gauge's materials).
  zCVhLibraryGo* m_pLibrary = nullptr;
  // The transform's node under the run scene's root, and the body's node under it (kinds spin
  // it); the body hangs on the body node while the entity is in the scene.
  zCBasic3dGraphNode* m_pRootNode = nullptr;
  zCBasic3dGraphNode* m_pBodyNode = nullptr;
  bool m_bAnimated = false;
  zCGraphic3dObject* m_pBody = nullptr;
  zCMaterialOverride m_oMaterialOverride;
  zCFloatShaderParam* m_pImpactRatioParam = nullptr;
  zCVec4ShaderParam* m_pAlimColorParam = nullptr;
  // The "Static" animation of the settings' dictionary, held while the visuals stand.
  zCResourceHandle m_hStaticAnim;
  // Its place in the run's spatial index while alive: kind 4, 5 when small.
  zCVhGlobalPositioningNode m_oPositioningNode;
  zCVhManualMesh m_oLifeMesh;
  zCVhManualMesh m_oLifeBackMesh;
  // Shows the status timer over the entity; owned, made when it is activated in a run with a HUD.
  zCVhActionIndicator* m_pIndicator = nullptr;

 protected:
  // Entities are made by their kinds from their settings, never through the meta class.
  zCVhRunEntity();

  // How long an impact lights the body, in seconds.
  static constexpr zFloat kImpactFlash = 0.3f;
  // The share of the entity's velocity its impact effect keeps.
  static constexpr zFloat kImpactFxVelocityShare = 0.3f;

  zCTNodeList<zCDeferredCall>* GetDeferredCalls() const;
  zCVhRunCollisionManager* GetCollisionManager() const;
  bool IsHitSource(void* pSource) const;
  // The transform onto the root node, marked dirty.
  void PlaceRootNode();
  // Position, velocity and heading (the rotation's +Z) into the positioning node.
  void PlacePositioningNode();
  void UpdateLifeGauge();
  void UpdateIndicator(const zSTimePair& time);
  void CreateIndicator();
  void DestroyIndicator();
  // The collision body, made once: by the visuals, or on becoming alive without them.
  void EnsureCollisionEntry();
  // The base's own teardown, which the destructor runs too (for entities freed without it).
  void TearDownVisuals();
  void OnSpawnedCall(const void*);
  void OnKilledCall(const void*);

 private:
  friend class zCTIntrusiveList<zCVhRunEntity>;

  zCVhRunEntity* m_pNext = nullptr;
  zCVhRunEntity* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunEntity>* m_pOwner = nullptr;
};

class zCVhRunData;

// The collision layer a living entity joins, by its group's faction and its size: the player's
// side 3 (small 4), the neutral side 16 (17), any hostile side 11 (12).
zInt32 zVhRunEntityCollisionLayer(zInt32 iFaction, bool bSmall);

// What of a run entity decides the damage of a contact between two of them.
struct zSVhEntityContactSide {
  bool m_bSmall = true;
  zFloat m_fLife = 0.0f;
  zFloat m_fCollisionDamage = 0.0f;
};
// The damage the entity takes from touching the other: a small body that meets a big one loses its
// whole life and the big one only the small one's collision damage; two of a size take the other's
// remaining life on top of its collision damage.
zFloat zVhEntityContactDamage(const zSVhEntityContactSide& self, const zSVhEntityContactSide& other);
// The damage a ship hex deals to the entity: the hex's strength (its life at the frame's start, plus
// its structure points unless it is wrecked on destruction; 0 given for those) over the entity's
// collision damage, in the entity's structure points. An entity dealing no collision damage takes
// the hex's strength as it is, where the ratio would divide by zero.
zFloat zVhHexContactDamage(zFloat fHexLife, zFloat fHexStructurePoint, zFloat fOwnCollisionDamage,
                           zFloat fOwnStructurePoint);

// The two arcs of the life gauge over an entity, in radians around its centre: the life from
// m_fFrom to m_fSplit in the colour, the back from m_fSplit to m_fTo. Hidden at full life.
struct zSVhLifeGauge {
  bool m_bVisible = false;
  zCColor m_oColour;
  zFloat m_fFrom = 0.0f;
  zFloat m_fSplit = 0.0f;
  zFloat m_fTo = 0.0f;
};
zSVhLifeGauge zVhLifeGauge(zFloat fLife, zFloat fStructurePoint);

// The run's statistics of an entity of the library kind that became alive, or was destroyed; the
// player's own side (faction 1) counts in neither.
void zVhCountEntityAlive(zCVhRunData& data, zInt32 iFaction, zInt32 iKind);
void zVhCountEntityDestroyed(zCVhRunData& data, zInt32 iFaction, zInt32 iKind);

// The one way an entity is made during a run: from the settings at the index of the content
// library's run-entity table (none for an empty entry or one without settings), placed at the
// position looking along the direction (+Y up), taken over by the group and, through the run,
// activated into spawning. Whoever spawns it makes it alive by posting its spawned call.
zCVhRunEntity* zVhSpawnRunEntity(zCVhRunManager& run, zInt32 iIndex, zCVhRunEntityGroup& group, const zCVec3& position,
                                 const zCVec3& direction);
