// The checked table of the game unit's 153 classes: each row gives the class's name, class id,
// reflected parent (zCNullClass for a root), the group of its object callbacks, the kind of its
// dynamic-class answer and its static constructor. Saved files name the classes by these ids, so a
// class that lands with another id or parent breaks every file written before; the test beside
// zMainUnitTypes_test.cpp compares each landed class's meta class with its row.
#pragma once

#include "common/core/zTypes.h"

namespace zgametable {

// What the object callbacks support: A default and copy construction, B default only, C copy
// only, D neither (run-time objects made from their settings), E abstract.
enum class Group { A, B, C, D, E };
// Object: an instance answers its most derived class (Z_REFLECT_OBJECT); Fixed: the class answers
// its own meta class whatever the instance (Z_REFLECT).
enum class Dynamic { Object, Fixed };

// An aggregate with default member values, so {kOwn} alone is a full initializer and yields
// version 1.0. It has to stay usable in constant expressions, because the constexpr rows hold it
// by value. The version counts for kNone and kVersion; for kOwn the row check ignores it. The
// zIVhShipHexGo row, for example, is Own and so carries 1.0 here, while the test of named rows
// expects that class to be at 1.1 after its static constructor has run.
struct StaticConstructor {
  // kOwn comes first and so has the value 0, which is also what an omitted initializer gives: a
  // row written without its last column would compile and read as Own. The enum is unscoped, so
  // its values convert to int, and the table test uses them directly as map keys when it counts 94
  // own, 50 none and 9 version rows, 153 in all.
  enum Kind { kOwn, kNone, kVersion };
  // Decides two checks of a landed class. kOwn and kVersion both demand an entry in the start-up's
  // list of static constructors, and kNone demands that there is none. kNone and kVersion also
  // have the meta class's version compared with the two numbers below. An own constructor may set
  // another version, so for kOwn the version isn't compared.
  Kind kind;
  // The defaults spell 1.0, the version a meta class starts with, and the None rows are compared
  // with it. Another default here would make each landed None class fail its version check,
  // although nothing about the class had changed.
  zUInt16 major = 1;
  // Compared together with major, and either one being different is a problem. The
  // zCVhShipHexSentry row gives 1.0 explicitly, the same numbers as None; what sets it apart is
  // its kind, which demands a static constructor entry where None forbids one. The table test
  // checks both its minor number and its kind, so that the row isn't simplified to None.
  zUInt16 minor = 0;
};
// Own: one of the class's own; None: the class registers none; Version(x, y): one that only sets
// the class's version.
inline constexpr StaticConstructor Own{StaticConstructor::kOwn};
// Still makes a claim about the version: with no static constructor to change it, the class must
// be at 1.0. A landed class at 1.1 under this value is reported as "version 1.1", and also as
// having an entry against its row if a static constructor set that version.
inline constexpr StaticConstructor None{StaticConstructor::kNone};
// Has to be constexpr, since kRows calls it inside a constant initializer. Eight rows pass (1, 1)
// and one passes (1, 0), and the table test counts them that way. When the check fails, its
// message gives the version the class has and not the one asked for here: a class at 1.0 against
// Version(1, 1) is reported as "version 1.0".
constexpr StaticConstructor Version(zUInt16 major, zUInt16 minor) { return {StaticConstructor::kVersion, major, minor}; }

// Rows are filled in by position, both in kRows and in the test that builds deliberately wrong
// ones, so moving or inserting a field means changing each initializer. The compiler won't catch
// every slip: name and parent have the same type and would swap without an error. The text members
// point at literals, so a row can be copied freely and owns nothing.
struct Row {
  // The key by which rows are found, compared as text, and unique in the table. It must match the
  // class's spelling in the announcement list, which the tests turn into strings, and stand at the
  // same position: the class at index i of that list, with zIGoPtr and the composites left out,
  // must be the name of row i. A class added to one of them therefore goes into the other at the
  // same place.
  const char* name;
  // Must be unique among the rows, absent from the ids held for the main unit's later classes, and
  // not carried by a built class of another name. It is checked even before the class lands: while
  // a row is held for later, looking up its id must find nothing. It also serves as a lookup key
  // of one code, so 0x66891 alone must find zIVhShipHexGo once that class has landed.
  zUInt32 id;
  // Given by name, and resolved in one of two ways. If the name has a row here, that row must come
  // earlier, as zIVhShipHexGo comes before zCVhShipHexCargoGo. If not, it must be a class of the
  // main unit or a built one, as zCPosRotGo is for zIVhShipHexGo. For a meta class without a
  // parent the check puts in "zCNullClass", the text that the 11 root rows carry.
  const char* parent;
  // A and B require a construct callback, A and C a copy callback, and the other groups require
  // that callback to be null. The abstract flag must be set for E and clear for the rest, which is
  // the one thing that tells E from D here. A destroy callback is demanded whatever the group,
  // even for D and E. A and B also select the rows that the load-by-name test creates, saves and
  // loads again.
  Group group;
  // Checked through the meta class's class-of callback: Object demands one and Fixed demands that
  // it is null. Five rows are Fixed, and the table test names them in table order, so changing
  // this column or moving one of those rows means changing that list as well.
  Dynamic dynamic;
  // The check finds the class's position among the built meta classes and reads the static
  // constructor entry at the same index. A class that the start-up didn't build has no such
  // position; it is reported as that, and neither the entry nor the version is looked at.
  StaticConstructor staticConstructor;
};

// The rows in the game unit's queue order, which puts every parent row before its children.
// clang-format off
inline constexpr Row kRows[] = {
    {"zCVhHexGridManager", 0x2ca6b5e, "zCNullClass", Group::B, Dynamic::Object, None},
    {"zCVhPlayerShipSettings", 0x2b8532b, "zCVhShipSettings", Group::B, Dynamic::Object, Own},
    {"zCVhPlayerShip", 0x477aca1, "zCVhShip", Group::D, Dynamic::Object, None},
    {"zCVhLevelSettingsGo", 0xbc27f7, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhPlayerShipGo", 0x1ca2f5, "zIVhShipGo", Group::B, Dynamic::Object, Own},
    {"zCVhDialogLine", 0x12e664, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhCommunicationGo", 0x293ab45, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhMissionStartingAbility", 0x19d0c1be, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhMissionDataGo", 0xbc146f, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhTrackObjectGo", 0x293c2b5, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhTrackMessageScreenGo", 0x293c9bd, "zCVhTrackKeyGo", Group::B, Dynamic::Object, Own},
    {"zCVhTrackCinematicGo", 0x29408a1, "zCVhTrackKeyGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexCargoSettings", 0x28e54e4, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexCargo", 0x4b9da37, "zCVhShipHex", Group::D, Dynamic::Object, Own},
    {"zCVhWindowLayer", 0x4c8d7fd, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhPanelAnim", 0x2c33b43, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhBoard", 0x4f990a5, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zIVhAbilitySettings", 0x2da4db8, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zIVhAbility", 0x2bff0af, "zCNullClass", Group::A, Dynamic::Fixed, Own},
    {"zCVhBuildHexAbilitySettings", 0x2b3bea0, "zIVhAbilitySettings", Group::A, Dynamic::Object, Own},
    {"zCVhBuildHexAbility", 0x2c0783b, "zIVhAbility", Group::B, Dynamic::Object, Own},
    {"zCVhScrollPanel", 0xa589eb, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhHexToolTip", 0x50c39f3, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhToolTipZone", 0x4efbc79, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhCardDesc", 0x2e22844, "zCNullClass", Group::A, Dynamic::Fixed, Own},
    {"zCVhProgressBoard", 0x4df4439, "zCVhBoard", Group::B, Dynamic::Object, None},
    {"zCVhBuildButton", 0x33316655, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zCVhShipToolTip", 0x502f2f3, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhHexMenu", 0x4e03c9f, "zCVhWindowLayer", Group::B, Dynamic::Object, None},
    {"zCVhBlinkPicture", 0x4efc377, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhRunEntitySettings", 0x51a53df, "zISerializable", Group::B, Dynamic::Object, Own},
    {"zCVhRunEntity", 0x5146457, "zCNullClass", Group::D, Dynamic::Object, Own},
    {"zCVhBasicEntitySettings", 0x51a55d3, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhBasicEntity", 0x51aa5e7, "zCNullClass", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhSteeringEntitySettings", 0x50c3b97, "zCVhBasicEntitySettings", Group::A, Dynamic::Object, Own},
    {"zCVhSteeringEntity", 0x477ebb3, "zCVhBasicEntity", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhBonusSettings", 0x2b3ca59, "zCVhSteeringEntitySettings", Group::B, Dynamic::Object, Own},
    {"zCVhBonus", 0x4bfaf57, "zCVhSteeringEntity", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhOption", 0x2c96e7a, "zCNullClass", Group::A, Dynamic::Fixed, Own},
    {"zCVhScrollBar", 0xa114e7, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhLogbook", 0x2c8e9aa, "zCNullClass", Group::A, Dynamic::Fixed, Own},
    {"zCVhCampaignGs", 0x2f8f5c5, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhShipHexPowerGenSettings", 0x2ba6df4, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexPowerGen", 0x4bfba1f, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhLogbookListButton", 0x352e1e5d, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zIVhRunEntityGo", 0x4ac9811, "zCPosRotGo", Group::E, Dynamic::Object, Own},
    {"zCVhProjectileSettings", 0x2bde060, "zISerializable", Group::B, Dynamic::Object, Own},
    {"zCVhProjectile", 0x4745683, "zCNullClass", Group::C, Dynamic::Object, None},
    {"zCVhDebugDrawSettings", 0x2c2f4f3, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhZoneStrikeAbility", 0x2c80f97, "zIVhAbility", Group::B, Dynamic::Object, Own},
    {"zCVhActionIndicator", 0x4d9217b, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhGroupToolTip", 0x501f123, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhOffscreenIcon", 0x4da266b, "zCUIWindow", Group::B, Dynamic::Object, None},
    // Copied by its saved values: the copy gets a graphic and a material handle of its own.
    {"zCVhTrailSettings", 0x30b4, "zCNullClass", Group::B, Dynamic::Object, Own},
    {"zCVhStarfighterEntitySettings", 0x2dac2e9, "zCVhRunEntitySettings", Group::B, Dynamic::Object, Own},
    {"zCVhStarfighterEntity", 0x4ba9233, "zCVhRunEntity", Group::D, Dynamic::Object, Own},
    {"zCVhParticleGo", 0x578d292, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileMissileSettings", 0x2a837d8, "zCVhProjectileSettings", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileMissile", 0x23d03f8, "zCVhProjectile", Group::D, Dynamic::Object, None},
    {"zCVhAsteroidEntitySettings", 0x2e95949, "zCVhRunEntitySettings", Group::B, Dynamic::Object, Own},
    {"zCVhAsteroidEntity", 0x4ba87a7, "zCVhRunEntity", Group::D, Dynamic::Object, Own},
    {"zCVhOffscreenIndicator", 0x4d9acef, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVh2dHandle", 0x4de38ff, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhGlowRenderLayer", 0x5022abc, "zCViewRenderLayer", Group::B, Dynamic::Object, None},
    {"zCVhRunLightGo", 0x194236a, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhMessageCineBloc", 0x24c4fce, "zICineBloc", Group::A, Dynamic::Object, Own},
    {"zCVhTargetShipCineBloc", 0x69d949e, "zICineBloc", Group::A, Dynamic::Object, Own},
    {"zCVhSlideCineBloc", 0x24cd0b6, "zICineBloc", Group::A, Dynamic::Object, Own},
    {"zCVhSlidePicture", 0x4e38e77, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zIVhProjectileGo", 0x2048281, "zCPosRotGo", Group::E, Dynamic::Object, Own},
    {"zCVhProjectileLaserSettings", 0x2e381f8, "zCVhProjectileSettings", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileLaser", 0x23d0423, "zCVhProjectile", Group::C, Dynamic::Object, None},
    {"zCVhProjectileTorpedoSettings", 0x2e6d506, "zCVhProjectileSettings", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileTorpedo", 0x23d054f, "zCVhProjectile", Group::D, Dynamic::Object, None},
    {"zCVhStationShipSettings", 0x2e3d253, "zCVhShipSettings", Group::B, Dynamic::Object, Own},
    {"zCVhStationShip", 0x4af1e7f, "zCVhShip", Group::D, Dynamic::Object, None},
    {"zCVhShipHexExt", 0x474df3b, "zCNullClass", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexWeaponSettings", 0xbcceac, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexWeapon", 0x4b8edc6, "zCVhShipHex", Group::D, Dynamic::Object, Own},
    {"zCVhWeaponControllerSettings", 0x2b71c58, "zISerializable", Group::A, Dynamic::Object, Own},
    {"zCVhWeaponController", 0x4b34e64, "zCNullClass", Group::B, Dynamic::Fixed, Own},
    {"zCVhGunShootSettings", 0x2b676b8, "zISerializable", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexStdGunSettings", 0x12fdb04, "zCVhShipHexWeaponSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexStdGun", 0x2acde02, "zCVhShipHexWeapon", Group::D, Dynamic::Object, Own},
    {"zCVhShipHexCommandSettings", 0x2ba86f4, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexCommand", 0x4bf160f, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhShipHexThrusterSettings", 0x2ba875a, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexThruster", 0x10d0a8f, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhShipGridPicto", 0x5dd4999, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhReorientHexAbility", 0x2c06511, "zIVhAbility", Group::B, Dynamic::Object, Own},
    {"zCVhEnergyIndicator", 0x4dfee7f, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhHexButton", 0x4d5124d, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zIVhShipHexGo", 0x66891, "zCPosRotGo", Group::E, Dynamic::Object, Own},
    {"zCVhRepairAbilitySettings", 0x2b3c0e7, "zIVhAbilitySettings", Group::A, Dynamic::Object, Own},
    {"zCVhRepairAbility", 0x2c35e6b, "zIVhAbility", Group::B, Dynamic::Object, Own},
    {"zCVhDirSelectAbility", 0x262a8f9, "zIVhAbility", Group::B, Dynamic::Object, Own},
    {"zCVhPlanetGo", 0x6701ecb, "zCStaticMeshGO", Group::B, Dynamic::Object, Own},
    {"zCVhCameraGo", 0x670abcf, "zCCameraGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhStationShipGo", 0x1cb67d, "zIVhShipGo", Group::B, Dynamic::Object, Own},
    {"zCVhBonusGo", 0x2a4887d, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhCameraSettingsGo", 0x9d804f, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhButtonOnBoard", 0x4d68fb5, "zCVhBoard", Group::B, Dynamic::Object, None},
    {"zCVhInfoButton", 0x4f0c1eb, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zCVhBuyButton", 0x4ef6e13, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zCVhMissionButton", 0x358875b5, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zCVhStretchPicture", 0x50aedeb, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhPlayerButton", 0x358b7ac1, "zCVhButton", Group::B, Dynamic::Object, None},
    {"zCVhGetPlayerNameGs", 0x4711c4, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhMainMenuGs", 0x2fa8435, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhMessageGs", 0x470a58, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhCreditsGs", 0x46f414, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhHexActionToolTip", 0x4c741b3, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhShipHexSentrySettings", 0x2ba65c0, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexSentry", 0x49accff, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 0)},
    {"zCVhShipHexEmptySettings", 0xbbdaec, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexEmpty", 0x4bf33c0, "zCVhShipHex", Group::D, Dynamic::Object, Own},
    {"zCVhShipHexFactorySettings", 0x2bab9bc, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexFactory", 0x4bf1309, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhShipHexShieldSettings", 0x2b974be, "zCVhShipHexSettings", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexShield", 0x10d1223, "zCVhShipHex", Group::D, Dynamic::Object, Version(1, 1)},
    {"zCVhShipHexCargoGo", 0x6ae9a22, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhStatsSampleGo", 0x4d85, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhBackGroundSwapGo", 0x520fe6, "zCGameObject", Group::B, Dynamic::Object, Own},
    {"zCVhLogoGs", 0x7f8e, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhPauseMenuGs", 0x4a2ea4, "zIGameState", Group::B, Dynamic::Object, None},
    {"zCVhStartMenuBoard", 0xa5ecbf, "zCVhBoard", Group::B, Dynamic::Object, None},
    {"zCVhShipHexCommandGo", 0x660a3, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexPowerGenGo", 0x4dcc9, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexFactoryGo", 0x79a4f, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexThrusterGo", 0x874bc3, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexShieldGo", 0x87a857, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexStdGunGo", 0x3f1259, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexEmptyGo", 0x15b607, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexSentryGo", 0x4c815, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCVhShipHexGo", 0x15e09b, "zIVhShipHexGo", Group::B, Dynamic::Object, Own},
    {"zCShipHexCellPick3dAdapter", 0x84524f, "zIPick3dAccess", Group::A, Dynamic::Object, None},
    {"zCShipHexCellDraw3dAdapter", 0x246fd0, "zIDraw3dAccess", Group::A, Dynamic::Object, None},
    {"zCVhStarfighterEntityGo", 0x87400b, "zIVhRunEntityGo", Group::B, Dynamic::Object, Own},
    {"zCVhAsteroidEntityGo", 0x893bdb, "zIVhRunEntityGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeGpnGo", 0x2f8888b, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeBonusGo", 0x2f24313, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeShipHexGo", 0x2f158b3, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakePlayerShipGo", 0x27bda93, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeCollisionGo", 0x2f0ca1f, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeRaycastGo", 0x2f0e577, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhSpawnFakeEntityGo", 0x1035bcd, "zCPosRotGo", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileLaserGo", 0x15cd59, "zIVhProjectileGo", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileTorpedoGo", 0xe457f5, "zIVhProjectileGo", Group::B, Dynamic::Object, Own},
    {"zCVhProjectileMissileGo", 0xd9113d, "zIVhProjectileGo", Group::B, Dynamic::Object, Own},
    {"zCVhOffscreenIndicatorArrow", 0x4d9a907, "zCUIWindow", Group::B, Dynamic::Object, None},
    {"zCVhTimerBoard", 0x4d60315, "zCVhBoard", Group::B, Dynamic::Object, None},
    {"zCVhHexNutBoard", 0x4df03c5, "zCVhBoard", Group::B, Dynamic::Object, None},
    {"zCVhCargoBoard", 0x84c70b, "zCVhBoard", Group::B, Dynamic::Object, None},
};
// clang-format on

// False while some game classes are still to come: their rows are listed as later. The change that
// lands the last game class sets it, and from then on a row that is not built is a failure.
inline constexpr bool kGameTableComplete = false;

}  // namespace zgametable
