#pragma once
// Blocs that show a texture as a UI picture for their duration. The plain kind shows it at the
// texture's own size; the two fades stretch it over the desktop and change its opacity, which is
// how a cinematic fades from or to black or an image.
//
// The picture window lives from Prepare to Release, hidden outside the bloc's window on the
// timeline, under the desktop the owner cinematic plays on.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zDurationCineBloc.h"
#include "engine/render/zTexture.h"

class zCUIPicture;

class zIPictureDurationCineBloc : public zIDurationCineBloc {
  Z_REFLECT_OBJECT(zIPictureDurationCineBloc, zIDurationCineBloc, 0x1391cfe, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label, icon, version 1.0, the picture property.
  static void StaticConstructor(zCMetaClass* meta);

  zIPictureDurationCineBloc() = default;
  // The picture and its texture are shared; the window stays with the source.
  zIPictureDurationCineBloc(const zIPictureDurationCineBloc& other)
      : zIDurationCineBloc(other), m_rPicture(other.m_rPicture), m_uTextureOptions(other.m_uTextureOptions) {}
  ~zIPictureDurationCineBloc() override;

  // The duration, then the picture's path.
  bool Serialize(zISerializer& serializer) override;
  // Loads the texture and makes its window, hidden; a picture that does not load gives none.
  void Prepare() override;
  void Release() override;
  void Begin(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;

  // Takes the names of the reference (it stays a texture reference). A prepared bloc loads the new
  // texture at once and hands it to its window, which keeps its visibility; an unprepared one
  // only stores the names.
  virtual void SetPicture(const zCResourceRef& picture);

  // The editor's "Picture".
  const zCResourceRef& Ui_GetTexture() const { return m_rPicture; }
  void Ui_SetTexture(const zCResourceRef& picture) { SetPicture(picture); }

  zCUIPicture* GetWindow() const { return m_pWindow; }

  zCTResourceRef<zCTexture> m_rPicture;
  // Handed to the texture manager with the picture: the word UI pictures are loaded with.
  zUInt32 m_uTextureOptions = zTEXTURE_UI_FLAGS;

 protected:
  // Stretches the window shown by Begin over its parent, at the opacity.
  void ShowStretched(zFloat opacity);
  void StretchWindow();
  void SetWindowOpacity(zFloat opacity);

 private:
  // The window for the held texture under the scene's desktop, hidden.
  void CreateWindow();

  zCUIPicture* m_pWindow = nullptr;
};

// "Picture fade in": the picture covers the desktop and vanishes over the bloc.
class zCPictureCineBlocFadeIn : public zIPictureDurationCineBloc {
  Z_REFLECT_OBJECT(zCPictureCineBlocFadeIn, zIPictureDurationCineBloc, 0x6a2ca1e, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCPictureCineBlocFadeIn() { m_fDuration = 1.0f; }
  zCPictureCineBlocFadeIn(const zCPictureCineBlocFadeIn&) = default;

  // Rising from 0 to 1: what lies behind the picture comes into view.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;
  void Begin(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;
  void SetPicture(const zCResourceRef& picture) override;

  // 1 - t / d clamped to 0..1; a bloc of no duration stands at its end (0).
  zFloat GetOpacity(zFloat localTime) const;
};

// "Picture fade out": the picture appears over the desktop during the bloc.
class zCPictureCineBlocFadeOut : public zIPictureDurationCineBloc {
  Z_REFLECT_OBJECT(zCPictureCineBlocFadeOut, zIPictureDurationCineBloc, 0x6a2ca1f, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCPictureCineBlocFadeOut() { m_fDuration = 1.0f; }
  zCPictureCineBlocFadeOut(const zCPictureCineBlocFadeOut&) = default;

  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;
  void Begin(const zSTimePair& time) override;
  void Update(const zSTimePair& time) override;
  void SetPicture(const zCResourceRef& picture) override;

  // t / d clamped to 0..1; a bloc of no duration stands at its end (1).
  zFloat GetOpacity(zFloat localTime) const;
};
