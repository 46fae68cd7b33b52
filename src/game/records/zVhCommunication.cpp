/*
 * Saves, loads and copies communications and their dialog lines, and ties their resources to
 * registration in a scene. A communication owns its lines: it reads them as owned items, passes
 * Register and Unregister on to each, and destroys them with itself. Speech goes its own way: it
 * is bound only when a line is played, but let go with the line's other resources.
 */
#include "game/records/zVhCommunication.h"

#include "game/records/zVhSoundOwner.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/audio/zAudioModule.h"
#include "engine/scene/zStateStore.h"
#include "game/records/zVhGameCategory.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhSoundOwner.h"

namespace {

bool SerializeLines(zISerializer& serializer, zCVhCommunicationGo& communication) {
  return zSerializeOwnedItems(serializer, communication.m_apDialogLines, &communication);
}

void ReportDamagedLine(zISerializer& loader, zCVhDialogLine&) { zReportDamagedInput(loader, "a dialog line is damaged or cut short"); }

}  // namespace

// A file of minor version 2 holds the side flag, the picture and the two texts, but neither the
// clear flag (from 3) nor the speech (from 4).
Z_MEMBER_LIST(zCVhDialogLine,
  zSince(1, Z_FIELD(m_bSpeakerOnTheRight, 0, "Speaker on the right")),
  zSince(3, Z_FIELD(m_bClearOtherSpeaker, 0, "Clear other speaker")),
  Z_FIELD(m_rSpeakerTexture, 0, "Speaker picture"),
  Z_FIELD(m_lsSpeaker, 0, "Speaker"),
  Z_FIELD(m_lsMessage, 0, "Message"),
  zSince(4, Z_FIELD(m_oSpeechRef, 0, "Speech")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhDialogLine, &ReportDamagedLine)

void zCVhDialogLine::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Dialog Line"_zl);
  meta->SetIcon("@ui\\animatic.png"_zl);
  meta->SetVersion(1, 4);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhDialogLine::zCVhDialogLine(const zCVhDialogLine& other)
    : zISerializable(other),
      m_bSpeakerOnTheRight(other.m_bSpeakerOnTheRight),
      m_bClearOtherSpeaker(other.m_bClearOtherSpeaker),
      m_lsSpeaker(other.m_lsSpeaker),
      m_lsMessage(other.m_lsMessage) {
  // Assigned, not copy-made: a reference's assignment takes the path and lets the resource go.
  m_rSpeakerTexture = other.m_rSpeakerTexture;
  m_oSpeechRef = other.m_oSpeechRef;
}

// The speech is left out here, since PlaySpeech binds it when it is first needed.
void zCVhDialogLine::LoadResources() {
  zVhBindUnlessBound(m_rSpeakerTexture);
  zVhAttachText(m_lsSpeaker);
  zVhAttachText(m_lsMessage);
}

void zCVhDialogLine::ReleaseResources() {
  m_rSpeakerTexture.Release();
  m_lsSpeaker.Detach();
  m_lsMessage.Detach();
  m_oSpeechRef.Release();
}

void zCVhDialogLine::PlaySpeech(zIVhSpeechGroup& group, zCVhSoundOwner* pOwner) {
  if (m_oSpeechRef.IsNull()) return;
  zVhBindUnlessBound(m_oSpeechRef);
  zSSoundHandle handle(m_oSpeechRef.Peek());
  group.AddSoundToSpeechGroup(handle);
  if (!pOwner) return;
  // The owner's earlier handle is freed before it is replaced, so an owner holds one at a time.
  // The new one is copied after the group has taken the handle by reference, and so carries what
  // the group may have set in it.
  delete pOwner->m_pHandle;
  pOwner->m_pHandle = new zSSoundHandle(handle);
}

Z_MEMBER_LIST(zCVhCommunicationGo,
  zSince(1, zShownAs("Communication", nullptr, nullptr, Z_FIELD(m_rBkgTexture, 0, "Bkg texture"))),
  zSince(1, zShownAs("Communication", nullptr, nullptr, Z_FIELD(m_lsTitle, 0, "Title"))),
  zSince(2, zShownAs("Communication", nullptr, nullptr, Z_FIELD(m_bOpenLogbook, 0, "Open Logbook"))),
  Z_STEP(SerializeLines))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhCommunicationGo, "a communication is damaged or cut short")

void zCVhCommunicationGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Communication"_zl);
  meta->SetIcon("@ui\\16-character.png"_zl);
  meta->SetVersion(1, 2);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

// Copying a communication is deleted in the class, so no two of them can destroy the same lines.
zCVhCommunicationGo::~zCVhCommunicationGo() { zDestroyOwnedItems(m_apDialogLines); }

void zCVhCommunicationGo::Register() {
  zCGameObject::Register();
  zVhBindUnlessBound(m_rBkgTexture);
  zVhAttachText(m_lsTitle);
  for (zCVhDialogLine* line : m_apDialogLines)
    if (line) line->LoadResources();
}

// The reverse of Register: the base goes last, so the resources are held only while the base is
// registered. Null entries in the list are skipped both ways.
void zCVhCommunicationGo::Unregister() {
  for (zCVhDialogLine* line : m_apDialogLines)
    if (line) line->ReleaseResources();
  m_lsTitle.Detach();
  m_rBkgTexture.Release();
  zCGameObject::Unregister();
}
