#pragma once
// The energy a powered hex has over what it needs, floating over the hex during a run, and the
// record a module description card is built into.

#include "common/files/zResource.h"
#include "common/math/zVec.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCCamera;
class zCUILabel;
class zCVhBlinkPicture;
class zCVhGameUiManager;
class zCVhWindowLayer;
class zIVhHudRun;

class zCVhEnergyIndicator : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhEnergyIndicator, zCUIWindow, 0x4dfee7f, concrete)

 public:
  // The label's box in units: at (8, 36), 40 x 16, under the 56-unit picture.
  static constexpr zInt32 kLabelX = 8, kLabelY = 36, kLabelWidth = 40, kLabelHeight = 16;

  // Margins 0.
  zCVhEnergyIndicator();
  ~zCVhEnergyIndicator() override;
  static zCVhEnergyIndicator* New() { return new zCVhEnergyIndicator(); }

  // The indicator's size, and its label centred in the box under the picture in that font.
  void Setup(const zCTResourceRef<zCFont>& font, zInt32 iWidth, zInt32 iHeight);
  // "c/r" while something is required (r compared unsigned, so -1 still shows), else "c".
  void SetEnergy(zInt32 iCurrent, zInt32 iRequired);
  // The indicator's centre on the point's projection.
  void PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera);
  // The lit picture when the hex has what it needs (signed), else the unlit one.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zInt32 m_iCurrentEnergy = 0;
  zInt32 m_iRequiredEnergy = 0;
  zCUILabel* m_pLabel = nullptr;
  zCTResourceRef<zCTexture> m_rLitPicture;
  zCTResourceRef<zCTexture> m_rUnlitPicture;
};

// What a module description panel is built into; made on the builder's stack.
class zCVhCardDesc {
  // A plain reflected class: the builders make it, nothing saves it.
  Z_REFLECT(zCVhCardDesc, zCNullClass, 0x2e22844, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhCardDesc() = default;
  zCVhCardDesc(const zCVhCardDesc&) = default;
  zCVhCardDesc& operator=(const zCVhCardDesc&) = default;
  virtual ~zCVhCardDesc() = default;

  // The run the card is built for, as the HUD reads it.
  zIVhHudRun* m_pRunManager = nullptr;
  zCVhWindowLayer* m_pPanel = nullptr;
  // Set by the base builder.
  zCVhBlinkPicture* m_pBlinkPicture = nullptr;
  zUInt32 m_uFirstLineCount = 0;
  zUInt32 m_uSecondLineCount = 0;
};
