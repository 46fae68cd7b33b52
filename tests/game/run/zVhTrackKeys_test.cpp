/*
 * Tests how the three track key kinds (message, objective, cinematic) are saved, loaded, tied to a
 * run track and drawn as debug markers. The two Tune overloads give keys recognisable values,
 * which then pass through a save and a load and are compared with the same literals, so a value
 * changed in one place must be changed in the other. Newer, older and miscounted files are made by
 * editing the saved text. The later tests work on live keys: they move them, register them in a
 * scene and look at what a recording drawer received. Each test starts the program registry before
 * it makes a key.
 */
#include "common/math/zRecordingDrawer.h"
#include "engine/components/zCinematicGo.h"
#include "engine/game/zGameScene.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackKeyGo.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "reflect/zProgramStartup.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhtrackkeys_test {

// Every saved row of the message set away from its default.
void Tune(zCVhTrackMessageScreenGo& message) {
  // The track position is set through the move: z becomes m_fTrackPos, which ExpectTuned expects
  // to be 12.5. The delay, timer, kind, tip position and picture are also spelled out by hand in
  // OlderMessage and must stay in step with it.
  message.SetPosition(zCVec3(1.0f, 0.0f, 12.5f));
  message.m_iMessageId = zCVhTrackMessageScreenGo::kTip;
  message.m_iMessagePlace = zCVhTrackMessageScreenGo::kPlaceWarmupReady;
  message.m_fMsgDelay = 1.5f;
  message.m_bImmediate = true;
  message.m_fMsgTimer = 7.0f;
  message.m_bSilent = true;
  message.m_rMessagePic.Set(">DYN"_zl, "portrait"_zl);
  message.m_lsSpeaker.m_sSentenceId = "Speaker_Id"_zl;
  message.m_lsMessage.m_sSentenceId = "Message_Id"_zl;
  message.m_oSpeechRef.Set(">DYN"_zl, "speech"_zl);
  message.m_bSpecificPos = true;
  message.m_i2TipPos = zCInt2(30, 40);
  message.m_bMoreButton = true;
  message.m_iHelpIndex = 4;
}

void Tune(zCVhTrackObjectiveGo& objective) {
  objective.SetPosition(zCVec3(0.0f, 0.0f, 80.0f));
  objective.m_lsObjTitle.m_sSentenceId = "Title"_zl;
  // Numbered names tell the slots apart, so a load that mixed up the order would show: index 2 has
  // to come back as "Tip2".
  for (int i = 0; i < 3; ++i) objective.m_alsObjToolTip[i].m_sSentenceId = zCString(zCFormattedText("Tip%d", i));
  objective.m_fObjectiveLoopLength = 30.0f;
  objective.m_iObjectiveId = zCVhTrackObjectiveGo::kDialog;
  objective.m_fHexNutObj = 25.0f;
  objective.m_fThrustObj = 2.0f;
  objective.m_uCanonObj = 5;
  objective.m_pDestroyObj.SetTargetName("Zone"_zl);
  objective.m_pDialogObj.SetTargetName("Talk"_zl);
  objective.m_pCinematicLoop.SetTargetName("Loop"_zl);
  objective.m_bDialogCineMode = true;
  objective.m_fCameraScrollDist = 8.0f;
  objective.m_iBuildTutoHexIndex = 4;
  // Pointers to the first element of the three arrays let one pair of loops name all twelve slots.
  // The list number counts from 0, one below the number in the member's name: lists[1][3] is
  // m_apObjState2Message[3] and gets "Msg1_3".
  zCTGoPtr<zCVhTrackMessageScreenGo>* lists[] = {objective.m_apObjState1Message, objective.m_apObjState2Message,
                                                  objective.m_apObjState3Message};
  for (int list = 0; list < 3; ++list)
    for (int i = 0; i < 4; ++i) lists[list][i].SetTargetName(zCString(zCFormattedText("Msg%d_%d", list, i)));
}

// Uses EXPECT throughout, so one run reports every field that differs. The floats can be compared
// exactly because 12.5, 1.5 and 7 have exact binary forms.
void ExpectTuned(const zCVhTrackMessageScreenGo& loaded) {
  EXPECT_EQ(loaded.m_fTrackPos, 12.5f);
  EXPECT_EQ(loaded.m_iMessageId, zCVhTrackMessageScreenGo::kTip);
  EXPECT_EQ(loaded.m_iMessagePlace, zCVhTrackMessageScreenGo::kPlaceWarmupReady);
  EXPECT_EQ(loaded.m_fMsgDelay, 1.5f);
  EXPECT_TRUE(loaded.m_bImmediate);
  EXPECT_EQ(loaded.m_fMsgTimer, 7.0f);
  EXPECT_TRUE(loaded.m_bSilent);
  EXPECT_STREQ(loaded.m_rMessagePic.m_sStream.GetText(), "portrait");
  EXPECT_STREQ(loaded.m_lsSpeaker.GetSentenceId().GetText(), "Speaker_Id");
  EXPECT_STREQ(loaded.m_lsMessage.GetSentenceId().GetText(), "Message_Id");
  EXPECT_STREQ(loaded.m_oSpeechRef.m_sStream.GetText(), "speech");
  EXPECT_TRUE(loaded.m_bSpecificPos);
  EXPECT_EQ(loaded.m_i2TipPos, zCInt2(30, 40));
  EXPECT_TRUE(loaded.m_bMoreButton);
  EXPECT_EQ(loaded.m_iHelpIndex, 4);
}

TEST(zVhTrackKeys, TheThreeKeyKindsRoundTripInBothFormats) {
  zStartProgramRegistry();
  zCVhTrackMessageScreenGo message;
  Tune(message);
  zCVhTrackObjectiveGo objective;
  Tune(objective);
  zCVhTrackCinematicGo cinematic;
  cinematic.SetPosition(zCVec3(0.0f, 0.0f, 3.0f));
  cinematic.m_pCinematic.SetTargetName("Intro"_zl);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhTrackMessageScreenGo loadedMessage;
    const std::string savedMessage = format.pfnSave(message);
    // A failed load ends the whole test here, since the field checks below would otherwise report
    // a key that was not filled.
    ASSERT_TRUE(format.pfnLoad(loadedMessage, savedMessage));
    ExpectTuned(loadedMessage);
    // Saving the loaded key again must give the same bytes. This alone would miss a row that
    // neither save nor load handles, which is why the fields are checked as well.
    EXPECT_EQ(format.pfnSave(loadedMessage), savedMessage);

    zCVhTrackObjectiveGo loadedObjective;
    const std::string savedObjective = format.pfnSave(objective);
    ASSERT_TRUE(format.pfnLoad(loadedObjective, savedObjective));
    EXPECT_EQ(loadedObjective.m_fTrackPos, 80.0f);
    EXPECT_STREQ(loadedObjective.m_lsObjTitle.GetSentenceId().GetText(), "Title");
    EXPECT_STREQ(loadedObjective.m_alsObjToolTip[2].GetSentenceId().GetText(), "Tip2");
    EXPECT_EQ(loadedObjective.m_fObjectiveLoopLength, 30.0f);
    EXPECT_EQ(loadedObjective.m_iObjectiveId, zCVhTrackObjectiveGo::kDialog);
    EXPECT_EQ(loadedObjective.m_fHexNutObj, 25.0f);
    EXPECT_EQ(loadedObjective.m_fThrustObj, 2.0f);
    EXPECT_EQ(loadedObjective.m_uCanonObj, 5u);
    EXPECT_STREQ(loadedObjective.m_pDestroyObj.GetTargetName().GetText(), "Zone");
    EXPECT_STREQ(loadedObjective.m_pDialogObj.GetTargetName().GetText(), "Talk");
    EXPECT_STREQ(loadedObjective.m_pCinematicLoop.GetTargetName().GetText(), "Loop");
    EXPECT_TRUE(loadedObjective.m_bDialogCineMode);
    EXPECT_EQ(loadedObjective.m_fCameraScrollDist, 8.0f);
    EXPECT_EQ(loadedObjective.m_iBuildTutoHexIndex, 4);
    EXPECT_STREQ(loadedObjective.m_apObjState1Message[0].GetTargetName().GetText(), "Msg0_0");
    EXPECT_STREQ(loadedObjective.m_apObjState2Message[3].GetTargetName().GetText(), "Msg1_3");
    EXPECT_STREQ(loadedObjective.m_apObjState3Message[2].GetTargetName().GetText(), "Msg2_2");
    // The owner has to be the key that was loaded into, not the one that was saved.
    EXPECT_EQ(loadedObjective.m_apObjState3Message[2].GetOwner(), &loadedObjective) << "the pointers resolve through the key";
    // Also covers what is not checked by name above, such as tooltips 0 and 1 and nine of the
    // twelve message pointers: a wrong value there would change the second save.
    EXPECT_EQ(format.pfnSave(loadedObjective), savedObjective);

    zCVhTrackCinematicGo loadedCinematic;
    ASSERT_TRUE(format.pfnLoad(loadedCinematic, format.pfnSave(cinematic)));
    EXPECT_EQ(loadedCinematic.m_fTrackPos, 3.0f);
    EXPECT_STREQ(loadedCinematic.m_pCinematic.GetTargetName().GetText(), "Intro");
  }
}

// What the object was made with and what it holds after a refused load: every cut and a newer
// version leave it as it was.
TEST(zVhTrackKeys, CutOrNewerFilesFailWithOneErrorLine) {
  zStartProgramRegistry();
  zCVhTrackMessageScreenGo message;
  Tune(message);
  zExpectEveryCutFailsWithOneErrorLine(message, 3);
  zCVhTrackObjectiveGo objective;
  Tune(objective);
  // The last pointer of the last array ends in the array's two comment lines.
  zExpectEveryCutFailsWithOneErrorLine(objective, 3);
  zCVhTrackCinematicGo cinematic;
  cinematic.m_pCinematic.SetTargetName("Intro"_zl);
  zExpectEveryCutFailsWithOneErrorLine(cinematic);

  for (zISerializable* source : {static_cast<zISerializable*>(&message), static_cast<zISerializable*>(&objective)}) {
    std::string text = zTestSaveText(*source);
    // Whichever of the two current versions the header carries is raised to 1.99. If a class moves
    // on to another minor, neither is found, the text stays loadable and the EXPECT_FALSE below
    // fails, a sign that this list needs the new number.
    for (const char* version : {"(1.10)", "(1.12)"}) {
      const size_t at = text.find(version);
      if (at != std::string::npos) text.replace(at, std::string(version).size(), "(1.99)");
    }
    zCVhTrackObjectiveGo loadedObjective;
    zCVhTrackMessageScreenGo loadedMessage;
    // The target must be of the same class as the source, which is told by comparing addresses.
    // The cast on the first arm gives both arms the common base type.
    zISerializable& loaded = source == &message ? static_cast<zISerializable&>(loadedMessage) : loadedObjective;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  }
}

// The fixed arrays' stored count comes from the file: a count of a billion is damaged data, read
// past nothing and refused at once.
TEST(zVhTrackKeys, AHugeFixedArrayCountFailsWithoutLooping) {
  zStartProgramRegistry();
  zCVhTrackObjectiveGo objective;
  std::string text = zTestSaveText(objective);
  // The search starts from this row so that the count edited is the first length of 4 after it,
  // not one that may stand earlier in the text. An untuned key will do, because fixed arrays are
  // stored with their full count.
  const size_t array = text.find("m_iBuildTutoHexIndex");
  ASSERT_NE(array, std::string::npos) << text;
  const size_t count = text.find("t_uLength=4", array);
  ASSERT_NE(count, std::string::npos) << text;
  // 11 is the length of "t_uLength=4"; the longer replacement simply shifts the rest of the text.
  text.replace(count, 11, "t_uLength=1000000000");
  zCVhTrackObjectiveGo loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  // Ends the capture begun above, as gtest allows one stderr capture at a time. The text is
  // dropped because the refusal is what counts here.
  testing::internal::GetCapturedStderr();
}

// The message as minor 4 or 2 stored it, on the tuned message's header: the rows of that version
// (1.4: an unnamed bool before the delay, the kind and the tip position; 1.2: neither), then the
// picture and the text that versions before 1.7 held in place of the two localized texts.
std::string OlderMessage(const std::string& saved, int minor) {
  // Keeps the saved text up to and including the track position row; the newline search starts at
  // that row and the + 1 takes the newline in. The saved text must hold this row and a "(1.10)"
  // header, or the replace at the end throws std::out_of_range.
  const size_t trackPos = saved.find("\tfloat|m_fTrackPos=");
  std::string text = saved.substr(0, saved.find('\n', trackPos) + 1);
  if (minor == 4)
    text += "\tbool|=1\n\tfloat|m_fMsgDelay=1.500000\n\tint|m_iMessageId=1\n\t\tint|m_iX=30\n\t\tint|m_iY=40\n";
  // From here on both versions hold the same rows. The closing brace ends the object in place of
  // the one cut off with the newer rows.
  text += "\tbool|m_bImmediate=1\n\tfloat|m_fMsgTimer=7.000000\n";
  text += "\t\ttxt|m_sArchive=>DYN\n\t\ttxt|m_sStream=portrait\n\t\ttxt|=\n\ttxt|=old text\n}\n";
  // Done last, on the header kept from the saved text: minor 4 turns "(1.10)" into "(1.4)", which
  // makes the loader expect the older rows.
  text.replace(text.find("(1.10)"), 6, "(1." + std::to_string(minor) + ")");
  return text;
}

TEST(zVhTrackKeys, OlderMessagesReadTheRowsTheirVersionHeld) {
  zStartProgramRegistry();
  zCVhTrackMessageScreenGo source;
  Tune(source);
  const std::string saved = zTestSaveText(source);
  {
    SCOPED_TRACE("1.4: an unnamed bool before the delay");
    const std::string text = OlderMessage(saved, 4);
    SCOPED_TRACE(text);
    zCVhTrackMessageScreenGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_fMsgDelay, 1.5f);
    EXPECT_EQ(loaded.m_iMessageId, zCVhTrackMessageScreenGo::kTip);
    EXPECT_EQ(loaded.m_iMessagePlace, zCVhTrackMessageScreenGo::kPlaceRunTrack) << "from 1.5 on";
    // The file does hold "old text" in its last row; it has to be read past without ending up in
    // the localized message.
    EXPECT_STREQ(loaded.m_lsMessage.GetSentenceId().GetText(), "") << "from 1.7 on";
    EXPECT_EQ(loaded.m_i2TipPos, zCInt2(30, 40));
    // The source key had this set to true, so false shows that a field without a row keeps the
    // fresh key's value.
    EXPECT_FALSE(loaded.m_bMoreButton);
  }
  {
    SCOPED_TRACE("1.2: no delay and no kind, but the cut flag and the duration");
    const std::string text = OlderMessage(saved, 2);
    SCOPED_TRACE(text);
    zCVhTrackMessageScreenGo loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_fMsgDelay, 0.0f);
    EXPECT_EQ(loaded.m_iMessageId, zCVhTrackMessageScreenGo::kCommunication);
    EXPECT_TRUE(loaded.m_bImmediate);
    EXPECT_EQ(loaded.m_fMsgTimer, 7.0f);
    EXPECT_STREQ(loaded.m_rMessagePic.m_sStream.GetText(), "portrait");
  }
}

TEST(zVhTrackKeys, AMovedKeyTakesZAsItsTrackPositionAndALoadedOneKeepsItsOwn) {
  zStartProgramRegistry();
  zCVhTrackMessageScreenGo key;
  key.SetPosition(zCVec3(3.0f, 4.0f, 42.5f));
  EXPECT_EQ(key.m_fTrackPos, 42.5f);
  // Sets the track position apart from z, 10 against 42.5. A loader that worked it out again from
  // the position would give 42.5 and be caught below.
  key.m_fTrackPos = 10.0f;  // as a file may hold it
  zCVhTrackMessageScreenGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(key)));
  EXPECT_EQ(loaded.m_fTrackPos, 10.0f) << "until the next move";
  EXPECT_EQ(loaded.GetPosition().m_fZ, 42.5f);
  loaded.SetPosition(zCVec3(0.0f, 0.0f, 11.0f));
  EXPECT_EQ(loaded.m_fTrackPos, 11.0f);
}

TEST(zVhTrackKeys, AKeyTakesTheTrackOfTheLastLevelSettingsAndDrawsItsMarkerOnlyWithOne) {
  zStartProgramRegistry();
  zCGameScene scene;
  zCVhTrackObjectiveGo key;
  scene.AddObject(&key);
  key.Register();
  EXPECT_EQ(key.m_pRunTrack, nullptr);
  // Records what the key draws without a track. The later count is taken relative to this one, so
  // the test does not depend on how many calls that is.
  zCRecordingDrawer alone;
  key.DrawDebug(alone);
  key.Unregister();

  zCVhLevelSettingsGo first, last;
  scene.AddObject(&first);
  scene.AddObject(&last);
  // The track is looked up during registration, so the key had to be unregistered and registered
  // again to notice the settings added meanwhile.
  key.Register();
  EXPECT_EQ(key.m_pRunTrack, &last.m_oRunTrack) << "the last one in the scene's order";
  zCRecordingDrawer withTrack;
  key.DrawDebug(withTrack);
  EXPECT_EQ(withTrack.calls.size(), alone.calls.size() + 3) << "the objective's three lines";
  key.Unregister();
  EXPECT_EQ(key.m_pRunTrack, &last.m_oRunTrack) << "unregistering keeps the link";
  // The objects are locals declared after the scene and are destroyed before it, so they are taken
  // out while they still exist.
  for (zCGameObject* object : {static_cast<zCGameObject*>(&key), static_cast<zCGameObject*>(&first), static_cast<zCGameObject*>(&last)})
    scene.DetachObject(object);
}

TEST(zVhTrackKeys, AMessageMarkerShowsTheWholeSecondsOfItsDelayInWhite) {
  zStartProgramRegistry();
  // The delay is cut to whole seconds, not rounded: 2.7 shows "2". A delay of 0.5 still shows "0"
  // because it is above zero, while zero and negative delays draw no text, marked here by nullptr.
  const struct {
    zFloat delay;
    const char* shown;
  } cases[] = {{2.7f, "2"}, {0.5f, "0"}, {0.0f, nullptr}, {-1.0f, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    zCVhTrackMessageScreenGo message;
    message.SetPosition(zCVec3(0.0f, 0.0f, 12.0f));
    message.m_fMsgDelay = c.delay;
    zCVhRunTrack track;
    zCRecordingDrawer drawer;
    // Called directly with a local track, so neither a scene nor registration is needed.
    message.DrawOnTrack(track, drawer);
    if (!c.shown) {
      EXPECT_TRUE(drawer.texts.empty());
      continue;
    }
    ASSERT_EQ(drawer.texts.size(), 1u);
    EXPECT_EQ(drawer.texts[0], c.shown);
    // Relies on the text being the last thing the marker draws; a call added after it would be the
    // one examined here.
    const zCRecordingDrawer::zSCall& call = drawer.calls.back();
    EXPECT_EQ(call.colour, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(call.points[0].m_fZ, 12.0f) << "beside the marker";
  }
}

}  // namespace zvhtrackkeys_test
