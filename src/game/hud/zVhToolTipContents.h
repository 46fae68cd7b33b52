#pragma once
// The contents of the HUD's tool tips. Every tool tip shares one frame and differs only in its
// children: each builder makes the frame with the children of one kind of content and records the
// children in a small content record, through which the owner of the tool tip later sets texts,
// pictures and lit states. The layout functions then size the tool tip by the heights of its texts.
// A record never owns the widgets it points to: the tool tip's window tree and its zone do.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "game/hud/zVhHudPlacement.h"

class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhBlinkPicture;
class zCVhCardDesc;
class zCVhGameUiManager;
class zCVhToolTip;

class zCVhToolTipSpaceCredit {
  Z_REFLECT(zCVhToolTipSpaceCredit, zCNullClass, 0x2e05384, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipSpaceCredit() = default;

  zCVhToolTip* m_pToolTip = nullptr;
  zCUILabel* m_apLabels[3] = {};
};

class zCVhToolTipReputation {
  Z_REFLECT(zCVhToolTipReputation, zCNullClass, 0x2caf6c4, concrete)

 public:
  static constexpr zUInt32 kRowCount = 5;
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipReputation() = default;

  zCVhToolTip* m_pToolTip = nullptr;
  zCVhBlinkPicture* m_apStars[kRowCount] = {};
  zCUILabel* m_apLabels[kRowCount] = {};
};

class zCVhToolTipPictoDesc {
  Z_REFLECT(zCVhToolTipPictoDesc, zCNullClass, 0x2e9f074, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipPictoDesc() = default;

  zCVhToolTip* m_pToolTip = nullptr;
  zCUIPicture* m_pPicture = nullptr;
  zCUILabel* m_pText = nullptr;
  zCUILabel* m_pWarning = nullptr;
  // Set only by zVhAddEnergyCost.
  zCUILabel* m_pEnergy = nullptr;
};

class zCVhToolTipTrackDesc {
  Z_REFLECT(zCVhToolTipTrackDesc, zCNullClass, 0x2dd9464, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipTrackDesc() = default;

  zCVhToolTip* m_pToolTip = nullptr;
  zCVhBlinkPicture* m_pStar = nullptr;
  zCUIPicture* m_pThrustPicture = nullptr;
  zCUILabel* m_pThrustLabel = nullptr;
  zCUIPicture* m_pTimePicture = nullptr;
  zCUILabel* m_pTimeLabel = nullptr;
};

class zCVhToolTipMissionDesc {
  Z_REFLECT(zCVhToolTipMissionDesc, zCNullClass, 0x2e5125c, concrete)

 public:
  static constexpr zUInt32 kObjectiveCount = 3;
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipMissionDesc() = default;

  zCVhToolTip* m_pToolTip = nullptr;
  zCUILabel* m_pTitle = nullptr;
  zCVhBlinkPicture* m_pFirstCheck = nullptr;
  zCUILabel* m_pFirstLabel = nullptr;
  zCUIPicture* m_pFirstPicture = nullptr;
  zCVhBlinkPicture* m_apChecks[kObjectiveCount] = {};
  zCUILabel* m_apLabels[kObjectiveCount] = {};
};

// Also the picto-row record of the run-threat tool tip: HUD manager, tool tip, last picto and the
// two rows' counts.
class zCVhToolTipRunThreatDesc : public zSVhPictoRows {
  Z_REFLECT(zCVhToolTipRunThreatDesc, zCNullClass, 0x2dcd114, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);
  virtual ~zCVhToolTipRunThreatDesc() = default;
};

// The builders: each makes the standard tool tip (hidden, in the HUD's front layer, font slot 2)
// with its children and fills every word of the record.
void zVhBuildSpaceCreditToolTip(zCVhToolTipSpaceCredit& record, zCVhGameUiManager& hud);
void zVhBuildReputationToolTip(zCVhToolTipReputation& record, zCVhGameUiManager& hud);
void zVhBuildPictoToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud);
void zVhBuildMissionToolTip(zCVhToolTipMissionDesc& record, zCVhGameUiManager& hud);
void zVhBuildTrackToolTip(zCVhToolTipTrackDesc& record, zCVhGameUiManager& hud);
// Keeps the HUD manager and builds the bare tool tip; the caller has zeroed the other words.
void zVhBeginThreatToolTip(zCVhToolTipRunThreatDesc& record, zCVhGameUiManager& hud);
// Content R(184) with a second row, R(96) with only a first, and at least the last picto's height
// plus R(16); never below T(144).
void zVhEndThreatToolTip(zCVhToolTipRunThreatDesc& record, zCVhGameUiManager& hud);

// The layouts, run after the owner has set the texts.
void zVhLayoutPictoToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud);
void zVhLayoutSpaceCreditToolTip(zCVhToolTipSpaceCredit& record, zCVhGameUiManager& hud);
void zVhLayoutReputationToolTip(zCVhToolTipReputation& record, zCVhGameUiManager& hud);
void zVhLayoutMissionToolTip(zCVhToolTipMissionDesc& record, zCVhGameUiManager& hud);
// A two-row height: the thrust row and the time row.
void zVhLayoutTrackToolTip(zCVhToolTipTrackDesc& record, zCVhGameUiManager& hud);

// The energy cost row at the top right: a picture and the value, into the record's last word.
void zVhAddEnergyCost(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, zInt32 iValue);

// A masked picto item showing the count, not attached (the counted adders attach and place it).
zCUIPicture* zVhBuildMaskPicto(zCVhToolTipRunThreatDesc& record, zInt32 iCount);
zCUIPicture* zVhAddCountedPictoToFirstRow(zCVhToolTipRunThreatDesc& record, zInt32 iCount);
zCUIPicture* zVhAddCountedPictoToSecondRow(zCVhToolTipRunThreatDesc& record, zInt32 iCount);

// A T(80) picture in a module panel's row showing the picture, with a picto tool tip of the title
// and text held by a zone over it (placed above-left).
zCUIPicture* zVhCreatePictoWithToolTip(zCVhCardDesc& card, const zCResourceHandle& picture,
                                       const zCStringView& title, const zCStringView& text);
