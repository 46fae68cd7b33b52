#pragma once
// Blocs that put a text or a picture on the screen while they are active: a UI window under the
// current desktop, placed by a reference point of its parent and a pivot point of its own, sized
// by fractions of the parent, kept inside it and faded in and out at the bloc's ends. The window
// exists only from Begin to End.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/zCineBloc.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"

class zCUIWindow;
class zCUILabel;

class zICineBloc2dElement : public zICineBloc {
  Z_REFLECT_OBJECT(zICineBloc2dElement, zICineBloc, 0x2509193, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Placement values: the left or top of a side, its centre, or (any other value) its right or
  // bottom.
  static constexpr zUInt32 kPlaceStart = 0;
  static constexpr zUInt32 kPlaceCentre = 1;
  static constexpr zUInt32 kPlaceEnd = 2;

  // Label "2d cinematic bloc", version 1.2; no editor members.
  static void StaticConstructor(zCMetaClass* meta);

  zICineBloc2dElement() = default;
  // The window stays with the source.
  zICineBloc2dElement(const zICineBloc2dElement& other);
  ~zICineBloc2dElement() override;

  // Files of version 1.0 held positions from the parent's centre: they load centred (see the .cpp).
  bool Serialize(zISerializer& serializer) override;
  // Also the name of the class before it was split: "zCCineBloc2dElement" at 1.0.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  bool HasDuration() const override { return true; }
  void SetDuration(zFloat duration) override { m_fDuration = duration; }
  zFloat GetDuration() const override { return m_fDuration; }
  // None without a fade; else up over the fade, flat, down over the fade.
  void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const override;

  // Creates the window under the current desktop, opaque, and lays it out.
  void Begin(const zSTimePair& time) override;
  // The fade at the local time, then the layout.
  void Update(const zSTimePair& time) override;
  void End(const zSTimePair& time) override;

  // The kind's window as the last child of the parent; null when the kind has nothing to show.
  virtual zCUIWindow* CreateWindow(zCUIWindow* parent) = 0;
  // Narrows the window's content to the width in pixels, for an element that must fit its parent.
  virtual void FitToWidth(zInt32 width) {}

  // The opacity at the local time: rising over the fade at the start, falling over the fade at the
  // end (the end wins where they overlap), 1 between and throughout without a fade.
  zFloat GetOpacity(zFloat localTime) const;
  // Sizes and places the window in its parent (see the .cpp); nothing without a window.
  void Layout();
  // A new window in place of the one there, at the same opacity; nothing without a window.
  void RebuildWindow();

  // The editor's setters: placement lays the window out again, size rebuilds it.
  void SetPosX(zFloat x);
  void SetPosY(zFloat y);
  void SetHReference(zUInt32 place);
  void SetVReference(zUInt32 place);
  void SetHPivot(zUInt32 place);
  void SetVPivot(zUInt32 place);
  void SetMustFitParent(bool mustFit);
  void SetSizeX(zFloat x);
  void SetSizeY(zFloat y);

  zCUIWindow* GetWindow() const { return m_pWindow; }

  zFloat m_fPosX = 0.5f;
  zFloat m_fPosY = 0.5f;
  zFloat m_fSizeX = 0.0f;
  zFloat m_fSizeY = 0.0f;
  zFloat m_fDuration = 2.0f;
  zFloat m_fFadeDuration = 0.5f;
  zUInt32 m_eHReference = kPlaceStart;
  zUInt32 m_eVReference = kPlaceStart;
  zUInt32 m_eHPivot = kPlaceStart;
  zUInt32 m_eVPivot = kPlaceStart;
  bool m_bMustFitParent = true;

 protected:
  zCUIWindow* m_pWindow = nullptr;
};

// "2d text cinematic bloc": a literal text or a localized sentence, in a font, colour and zoom.
class zCCineBloc2dText : public zICineBloc2dElement {
  Z_REFLECT_OBJECT(zCCineBloc2dText, zICineBloc2dElement, 0x25091a6, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label, icon, version 1.2; no editor members.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBloc2dText() = default;
  zCCineBloc2dText(const zCCineBloc2dText&) = default;

  // The text, zoom and colour; the sentence set and index from 1.1; the font from 1.2.
  bool Serialize(zISerializer& serializer) override;
  // Loads the sentence set and the font; one that does not load is reported once.
  void Prepare() override;
  // The text as it is now: a text changed later shows from the next Begin or rebuild.
  zCUIWindow* CreateWindow(zCUIWindow* parent) override;
  void FitToWidth(zInt32 width) override;
  // The localized sentence when a set is named and loaded, else the literal text.
  void GetDebugName(zCString& out) const override;

  // The sentence of the named set (its placeholder beyond the set's end), else the literal text;
  // false when a set is named but not loaded: there is nothing to show.
  bool GetShownText(zCString& out) const;

  zFloat m_fTextZoom = 1.0f;
  zCString m_sText;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCTResourceRef<zCFont> m_rFont;
  zCTResourceRef<zCLocalText> m_rSentences;
  zUInt32 m_uLocalSentenceIndex = 0;
};

// "2d text Cinematic picture" (the name as files and the editor know it): a texture with a zoom.
class zCCineBloc2dPicture : public zICineBloc2dElement {
  Z_REFLECT_OBJECT(zCCineBloc2dPicture, zICineBloc2dElement, 0x2509471, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label, icon, version 1.0, the texture and zoom properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCCineBloc2dPicture() = default;
  zCCineBloc2dPicture(const zCCineBloc2dPicture&) = default;

  // The texture's path, then the zoom.
  bool Serialize(zISerializer& serializer) override;
  // Loads the texture; one that does not load is reported once and shows no window.
  void Prepare() override;
  // A picture of the texture's size times the zoom; null without a loaded texture.
  zCUIWindow* CreateWindow(zCUIWindow* parent) override;
  // The texture's stream name.
  void GetDebugName(zCString& out) const override;

  const zCTResourceRef<zCTexture>& GetTexRef() const { return m_rTexture; }
  // Takes the names of the reference, lets the loaded texture go and rebuilds the window; the
  // next Prepare loads the new one.
  void SetTexRef(const zCTResourceRef<zCTexture>& texture);
  zFloat GetZoom() const { return m_fZoom; }
  void SetZoom(zFloat zoom);

  zCTResourceRef<zCTexture> m_rTexture;
  zFloat m_fZoom = 1.0f;
  // The options the texture is loaded with: those of UI pictures.
  zUInt32 m_uTextureOptions = zTEXTURE_UI_FLAGS;
};
