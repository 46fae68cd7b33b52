#pragma once
// The library level's design objects that the game scene gathers into the content library: the
// mission data and the AI ships. The ships hold only what the gathering sets; their settings and
// behaviour come with the ship code.

#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"
#include "game/flow/zVhCommunication.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhShipSettings.h"
#include "engine/game/zPosRotGo.h"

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

class zCHexShape;
class zIDebugDrawer;

// The placed form of a ship. The editor picks and draws the cells of its design's hex shape one by
// one under the aspect "HexCell" (zShipHexCellAdapters.h).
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

  // The placed object, then the outline radius from version 1.2 on.
  bool Serialize(zISerializer& serializer) override;

  // The hex shape of the ship's design; none until the ship kinds give their design.
  virtual const zCHexShape* GetHexShape() const { return nullptr; }
  // The editor's outline about the ship, drawn after its cells: a circle of m_fUiShapeRadius about
  // its position, flat in the ship's plane, in the colour given.
  void DrawUiShapeOutline(zIDebugDrawer& drawer, const zCColor& colour) const;
  // The editor edits the design in place; none until the ship kinds give theirs.
  zISerializable* Ui_GetSettings() const { return nullptr; }
  void Ui_SetSettings(zISerializable*) {}

  // The radius of the outline the editor draws around the ship, in world units.
  zFloat m_fUiShapeRadius = 10.0f;
};

// An AI ship of the library: hidden there, found by the place the gathering gave it.
class zCVhAIShipGo : public zIVhShipGo {
 public:
  // Its place in the library's AI-ship list; -1 until gathered.
  zInt32 m_iLibraryIndex = -1;
};

// The player's ship design placed in a run level; the level settings' starting spawn builds the
// player's ship from it. For now it holds and saves the design; its node, resources and drawing
// come with the ship objects.
class zCVhPlayerShipGo : public zIVhShipGo {
  Z_REFLECT_OBJECT(zCVhPlayerShipGo, zIVhShipGo, 0x1ca2f5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Ship - Player", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhPlayerShipGo() = default;
  zCVhPlayerShipGo(const zCVhPlayerShipGo&) = delete;
  zCVhPlayerShipGo& operator=(const zCVhPlayerShipGo&) = delete;

  // The placed ship, then the design as "m_oShipSettings".
  bool Serialize(zISerializer& serializer) override;
  const zCHexShape* GetHexShape() const override { return &m_oShipSettings.m_oShipShape; }

  zCVhPlayerShipSettings m_oShipSettings;
};
