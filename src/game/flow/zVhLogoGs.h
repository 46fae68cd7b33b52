#pragma once
// The logo state: shows the logo for a while before the menus load; Escape or a click cuts it short.

#include "engine/app/zGameState.h"
#include "engine/audio/zAudioModule.h"

class zCUIWindow;

class zCVhLogoGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhLogoGs, zIGameState, 0x7f8e, concrete)
  static constexpr const char* kReflectLabel = "Vh Logo Gs";

 public:
  static constexpr zFloat kDisplaySeconds = 3.0f;

  ~zCVhLogoGs() override;

  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  void Update(const zSTimePair* pTime) override;

  zCUIWindow* m_pWindow = nullptr;  // owned; none when not shown
  zSSoundHandle m_oSound;
  zFloat m_fTimeLeft = 0.0f;

 private:
  void DestroyWindow();
};
