/*
 * Hit testing for a window that paints nothing and is hit only through its children.
 */
#include "game/hud/zVhWindowLayer.h"

zCVhWindowLayer::zCVhWindowLayer() { SetMargins(0); }

bool zCVhWindowLayer::ContainsPoint(zInt32 iX, zInt32 iY) const {
  if (iX <= 0 || iY <= 0 || iX > GetWidth() || iY > GetHeight()) return false;
  for (const zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) {
    // Children expect coordinates relative to their own position.
    if (p->IsVisible() && p->ContainsPoint(iX - p->GetX(), iY - p->GetY())) return true;
  }
  return false;
}

void zCVhWindowLayer::Draw(zSUIRenderContext*) {}
