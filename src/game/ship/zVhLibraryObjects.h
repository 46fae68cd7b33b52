#pragma once
// The library level's design objects that the game scene gathers into the content library: the
// mission data and the AI ships; and the ship game objects of every kind, which hold the ship
// designs in levels.

#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "game/records/zVhCommunication.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhShipSettings.h"
#include "engine/game/zPosRotGo.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zVhShipSettings.h"

// One mission of the campaign: the company offering it, the reputation it needs, its number and
// type, the levels that make its run and its backgrounds, the communication opening it, the
// abilities the ship starts with and the thrust of the run's three objectives.
class zCVhMissionDataGo : public zCGameObject, public zIVhStartingAbilityOwner {
  Z_REFLECT_OBJECT(zCVhMissionDataGo, zCGameObject, 0xbc146f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Mission Data", its icon, version 1.15, the members and the editor's add command.
  static void StaticConstructor(zCMetaClass* meta);

  // The communication pointer resolves through the mission data.
  zCVhMissionDataGo();
  zCVhMissionDataGo(const zCVhMissionDataGo&) = delete;
  zCVhMissionDataGo& operator=(const zCVhMissionDataGo&) = delete;
  // The starting abilities are the mission's own.
  ~zCVhMissionDataGo() override;

  // Every layout from 1.0 on; a load that fails reports the file once. Loaded abilities know their
  // mission.
  bool Serialize(zISerializer& serializer) override;
  // The mission name follows the language from now on; the communication binds by name.
  void Register() override;
  // The mission name stops following the language; then the base.
  void Unregister() override;

  // A new starting ability of this mission, appended; the editor's panel shows it.
  void UiAddStartingAbility();
  // Takes the ability out of the list (its delete command then frees it); the editor's panel
  // shows the list without it.
  bool RemoveStartingAbility(zCVhMissionStartingAbility* pAbility) override;

  zCLocalSentence& GetMissionName() { return m_lsMissionName; }
  // Objective 0 to 2; none outside.
  zFloat GetTrackObjThrust(zInt32 iObjective) const {
    return iObjective >= 0 && iObjective < 3 ? m_afTrackObjThrust[iObjective] : 0.0f;
  }

  zUInt32 m_uReputationRequirement = 0;
  zCString m_sDebugName;
  zCLocalSentence m_lsMissionName;
  zCTGoPtr<zCVhCommunicationGo> m_pStartingCommunication;
  // -1: not set; the campaign gives the numbers their meaning.
  zInt32 m_iMissionType = -1;
  zUInt32 m_uMissionIndex = 0;
  zInt32 m_iCompanyIndex = -1;
  zFloat m_afTrackObjThrust[3] = {3.0f, 2.0f, 1.0f};
  zCTArray<zCVhMissionStartingAbility*> m_vpStartingAbility;
  zCResourceRef m_rMissionLevel;
  zCResourceRef m_rBackGroundLevel;
  zCResourceRef m_rIntroBackGroundLevel;
};

class zCBasic3dGraphNode;
class zCHexShape;
class zIDebugDrawer;

// The placed form of a ship design: a movable object that embeds one design (each concrete kind its
// own) and shows its hex layout in the editor. The editor picks and draws the cells of the design's
// shape one by one under the aspect "HexCell" (zShipHexCellAdapters.h). The object never builds a
// ship: spawners take its design.
class zIVhShipGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zIVhShipGo, zCPosRotGo, 0x3fe8d1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.2, the "Settings" group and the cell adapters under "HexCell".
  static void StaticConstructor(zCMetaClass* meta);

  zIVhShipGo() = default;
  // A placed ship is never copied: the registry's copy of one is refused.
  zIVhShipGo(const zIVhShipGo&) = delete;
  zIVhShipGo& operator=(const zIVhShipGo&) = delete;
  // A registered object lets go of its node and design resources.
  ~zIVhShipGo() override;

  // The placed object, then the outline radius from version 1.2 on.
  bool Serialize(zISerializer& serializer) override;

  // The design becomes the object's and binds its resources, then the object registers and places a
  // node of its own under the scene's root, which the hex outline follows.
  void Register() override;
  // The object's post-registration, then the design's.
  void PostRegister() override;
  // The node goes, the design lets go of its resources, then the object unregisters.
  void Unregister() override;
  // The object's own drawing, the outline of its hex node while registered, then the design's view
  // from the object's position.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The node, when there is one, follows.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;

  // The hex shape of the ship's design; none without a design.
  virtual const zCHexShape* GetHexShape() const;
  // The elements of the "HexCell" aspect: every cell of the design's shape.
  zUInt GetHexCellCount() const;
  // The editor's outline about the ship, drawn after its cells: a circle of m_fUiShapeRadius about
  // its position, flat in the ship's plane, in the colour given.
  void DrawUiShapeOutline(zIDebugDrawer& drawer, const zCColor& colour) const;
  // The editor edits the design in place: the setter has nothing to do.
  zISerializable* Ui_GetSettings() const { return m_pSettings; }
  void Ui_SetSettings(zISerializable*) {}

  // The design the concrete kind embeds; set by its constructor.
  zCVhShipSettings* m_pSettings = nullptr;
  // The object's node while it is registered, and the hex node placed by the object.
  zCBasic3dGraphNode* m_pNode = nullptr;
  zCBasicHexNode m_oHexNode;
  // The radius of the outline the editor draws around the ship, in world units.
  zFloat m_fUiShapeRadius = 10.0f;

 private:
  void ReleaseNode();
};

// An AI ship's design as placed in a level: the library's AI ships are these, hidden, and track
// zones name them.
class zCVhAIShipGo : public zIVhShipGo {
  Z_REFLECT_OBJECT(zCVhAIShipGo, zIVhShipGo, 0x1cce51, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship - AI", version 1.1, the design nested under "m_oShipSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhAIShipGo() { m_pSettings = &m_oShipSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhAIShipSettings m_oShipSettings;
};

// The player's ship design, which a level's starting spawn names.
class zCVhPlayerShipGo : public zIVhShipGo {
  Z_REFLECT_OBJECT(zCVhPlayerShipGo, zIVhShipGo, 0x1ca2f5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship - Player", version 1.1, the design nested under "m_oShipSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhPlayerShipGo() { m_pSettings = &m_oShipSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhPlayerShipSettings m_oShipSettings;
};

// A station's design.
class zCVhStationShipGo : public zIVhShipGo {
  Z_REFLECT_OBJECT(zCVhStationShipGo, zIVhShipGo, 0x1cb67d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship - Station", version 1.0, the design nested under "m_oShipSettings".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhStationShipGo() { m_pSettings = &m_oShipSettings; }
  bool Serialize(zISerializer& serializer) override;

  zCVhStationShipSettings m_oShipSettings;
};

