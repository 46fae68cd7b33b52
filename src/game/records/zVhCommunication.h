#pragma once
// Communications: a level object holding a titled list of dialog lines, which the campaign and the
// run show as an incoming message; a dialog line is one speaker's line with a picture, a name, a
// message and an optional speech. Both load their resources while registered in a scene.

#include "common/core/zArray.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResource.h"
#include "engine/audio/zSound.h"
#include "engine/game/zGameObject.h"
#include "engine/render/zTexture.h"

class zIVhSpeechGroup;
class zCVhSoundOwner;

// A text follows its table's language once attached; attaching again would only rebind it.
inline void zVhAttachText(zCLocalSentence& text) {
  if (!text.m_oTable.IsBound()) text.Attach(zRESOURCE_DEFAULT_FLAGS);
}

template <class T>
void zVhBindUnlessBound(zCTResourceRef<T>& ref) {
  if (!ref.IsBound()) ref.Bind();
}

class zCVhDialogLine : public zISerializable {
  Z_REFLECT_OBJECT(zCVhDialogLine, zISerializable, 0x12e664, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Dialog Line", its icon, version 1.4 and the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhDialogLine() = default;
  // The copy names the same picture and speech but holds neither: it loads its own.
  zCVhDialogLine(const zCVhDialogLine& other);
  zCVhDialogLine& operator=(const zCVhDialogLine&) = default;

  // Read whole or not at all; a damaged line is told in one line.
  bool Serialize(zISerializer& serializer) override;

  // The picture and the two texts' tables unless bound; the texts follow language changes.
  virtual void LoadResources();
  virtual void ReleaseResources();
  // The speech, when the line has one, in the game's speech group; the owner, when given, keeps its
  // handle.
  void PlaySpeech(zIVhSpeechGroup& group, zCVhSoundOwner* pOwner = nullptr);

  bool m_bSpeakerOnTheRight = false;
  bool m_bClearOtherSpeaker = false;
  zCTResourceRef<zCTexture> m_rSpeakerTexture;
  zCLocalSentence m_lsSpeaker;
  zCLocalSentence m_lsMessage;
  zCTResourceRef<zCSound> m_oSpeechRef;
};

class zCVhCommunicationGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhCommunicationGo, zCGameObject, 0x293ab45, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Communication", its icon, version 1.2 and the members.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhCommunicationGo() = default;
  zCVhCommunicationGo(const zCVhCommunicationGo&) = delete;
  zCVhCommunicationGo& operator=(const zCVhCommunicationGo&) = delete;
  // The lines are the communication's own.
  ~zCVhCommunicationGo() override;

  // The texture and title from 1.1, the logbook flag from 1.2, the lines always; a damaged file is
  // told in one line.
  bool Serialize(zISerializer& serializer) override;
  // The base, then the texture, the title and every line's resources, each unless already loaded.
  void Register() override;
  // Every line's resources, the title and the texture let go; then the base.
  void Unregister() override;

  zCTResourceRef<zCTexture> m_rBkgTexture;
  bool m_bOpenLogbook = false;
  zCLocalSentence m_lsTitle;
  zCTArray<zCVhDialogLine*> m_apDialogLines;
};
