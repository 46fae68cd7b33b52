#pragma once
// The cinematics unit's announcement list: the bloc kinds and the animatics, in the order the unit
// queues them. The bloc base and the cinematic are rows of the main unit's list. ROW and LATER work
// as in the main unit's list. Only a token list: the glue expands it into announcements, the tests
// into names.

// clang-format off
#define Z_CINE_UNIT_CLASSES(ROW, LATER) \
  ROW(zIDurationCineBloc) ROW(zIFloatRampCineBloc) ROW(zCFloatNoiseMethodCineBloc) \
  ROW(zCFloatRampMethodCineBloc) ROW(zCInputPadVibrationCineBloc) ROW(zIPictureDurationCineBloc) \
  ROW(zCPictureCineBlocFadeIn) ROW(zCPictureCineBlocFadeOut) ROW(zICineBloc2dElement) \
  ROW(zCCineBloc2dText) ROW(zCCineBloc2dPicture) ROW(zCCineBlocBlackBars) ROW(zCAnimatic) \
  ROW(zCAlternateAnimatic) ROW(zCAnimaticsGroup) ROW(zCAnimaticsSet) ROW(zCAnimaticsPlayer) \
  ROW(zCAnimaticsGroupProbabilities)
// clang-format on

void zAnnounceCineUnitTypes();
