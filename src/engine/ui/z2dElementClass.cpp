/*
 * Turns a tree of named UI elements into a working check box, slider or multiple choice. Bind
 * looks the parts up by name and attaches click handlers only once the parts it needs are found;
 * otherwise it returns false. A click updates the control's state and its display first and then
 * invokes m_oOnChanged, so a listener reads the new state. The public setters change state and
 * display without invoking it, so calling them from a listener starts no loop.
 */
#include "engine/ui/z2dElementClass.h"

#include "common/reflection/zMetaClass.h"
#include "engine/ui/zUIWindow.h"

namespace {

// Every click handler of a part covers its whole subtree.
template <auto Method, class TClass>
void z2dClassOnClicks(zC2dElementDesc* part, TClass* target) {
  part->SetClickHandler(zC2dElementClickHandler::Bind<Method>(target), zCStringView(), true);
}

void z2dClassShow(zC2dElementDesc* part, bool visible) {
  if (part && part->GetWindow()) part->GetWindow()->SetVisible(visible, false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Check box

void zC2dCheckboxClass::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("UiClass Checkbox"_zl);
  meta->SetVersion(1, 0);
}

bool zC2dCheckboxClass::Bind(zC2dElementDesc* pRoot) {
  m_pOn = pRoot->FindChild("CHECKBOX_ON"_zl);
  m_pOff = pRoot->FindChild("CHECKBOX_OFF"_zl);
  if (!m_pOn || !m_pOff) return false;
  z2dClassOnClicks<&zC2dCheckboxClass::OnClickOn>(m_pOn, this);
  z2dClassOnClicks<&zC2dCheckboxClass::OnClickOff>(m_pOff, this);
  return true;
}

// Hiding one part and showing the other moves the click target too, so the next click reaches the
// opposite handler.
void zC2dCheckboxClass::OnClickOn(zS2dElementClick*) {
  z2dClassShow(m_pOn, false);
  z2dClassShow(m_pOff, true);
  m_oOnChanged.InvokeIfSet(this);
}

void zC2dCheckboxClass::OnClickOff(zS2dElementClick*) {
  z2dClassShow(m_pOff, false);
  z2dClassShow(m_pOn, true);
  m_oOnChanged.InvokeIfSet(this);
}

// The visibility of the "on" window is the only record of the state. While that window does not
// exist this returns false, even after SetChecked(true).
bool zC2dCheckboxClass::IsChecked() const {
  return m_pOn && m_pOn->GetWindow() && m_pOn->GetWindow()->m_bVisible != 0;
}

void zC2dCheckboxClass::SetChecked(bool bChecked) {
  z2dClassShow(m_pOn, bChecked);
  z2dClassShow(m_pOff, !bChecked);
}

// ---------------------------------------------------------------------------------------------------
// Slider

void zC2dSliderClass::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("UiClass Slider"_zl);
  meta->SetVersion(1, 0);
}

bool zC2dSliderClass::Bind(zC2dElementDesc* pRoot) {
  m_pBack = pRoot->FindChild("SL_BACK"_zl);
  m_pCursorBack = pRoot->FindChild("SL_CURSORBG"_zl);
  if (!m_pBack || !m_pCursorBack) return false;
  // Searched under the cursor background, not the root, so a cursor placed elsewhere in the tree
  // makes Bind fail.
  m_pCursor = m_pCursorBack->FindChild("SL_CURSOR"_zl);
  if (!m_pCursor) return false;
  m_pCursor->m_fPosX = 0.0f;
  m_pCursor->Refresh();
  z2dClassOnClicks<&zC2dSliderClass::OnClickBack>(m_pBack, this);
  return true;
}

void zC2dSliderClass::OnClickBack(zS2dElementClick* pClick) {
  // The click's offset into the cursor background as a fraction of its width: a click at 0.6 on a
  // background at 0.2 with width 0.5 gives 0.8.
  const double v = (double(pClick->m_fX) - double(m_pCursorBack->m_fPosX)) / double(m_pCursorBack->m_fSizeX);
  zFloat value = zFloat(v);
  // Also a cursor background of no width, which gives no number, leaves the value in range.
  if (!(value > 0.0f)) value = 0.0f;
  else if (value >= 1.0f) value = 1.0f;
  m_fValue = value;
  m_pCursor->m_fPosX = value;
  m_pCursor->Refresh();
  m_oOnChanged.InvokeIfSet(this);
}

// The value is stored unclamped, unlike one from a click. Before Bind only the number is kept, and
// Bind then puts the cursor at 0, so call this after it.
void zC2dSliderClass::SetValue(zFloat fValue) {
  m_fValue = fValue;
  if (!m_pCursor) return;
  m_pCursor->m_fPosX = fValue;
  m_pCursor->Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Multiple choice

void zC2dMultiChoiceClass::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("UiClass Multi Choice"_zl);
  meta->SetVersion(1, 0);
}

bool zC2dMultiChoiceClass::Bind(zC2dElementDesc* pRoot) {
  m_pPrev = pRoot->FindChild("ENUM_PREV"_zl);
  m_pNext = pRoot->FindChild("ENUM_NEXT"_zl);
  m_pValue = pRoot->FindChild("VALUE"_zl);
  if (!m_pPrev || !m_pNext || !m_pValue) return false;
  z2dClassOnClicks<&zC2dMultiChoiceClass::OnClickPrev>(m_pPrev, this);
  z2dClassOnClicks<&zC2dMultiChoiceClass::OnClickNext>(m_pNext, this);
  return true;
}

void zC2dMultiChoiceClass::ShowCurrent() {
  if (!m_pValue || !m_pValue->GetWindow()) return;
  m_pValue->GetWindow()->SetTitle(GetCurrentText());
}

bool zC2dMultiChoiceClass::Step(zInt32 iDelta) {
  const zInt32 count = zInt32(m_asChoices.GetCount());
  // An index of -1 means nothing is selected, and stepping does not leave that state; SetCurrent
  // must choose an entry first.
  if (m_iCurrent == -1 || count == 0) return false;
  zInt32 index = m_iCurrent + iDelta;
  // Wraps at both ends: with three choices, 2 + 1 becomes 0 and 0 - 1 becomes 2.
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  m_iCurrent = index;
  ShowCurrent();
  m_oOnChanged.InvokeIfSet(this);
  return true;
}

void zC2dMultiChoiceClass::OnClickPrev(zS2dElementClick*) { Step(+1); }

void zC2dMultiChoiceClass::OnClickNext(zS2dElementClick*) { Step(-1); }

void zC2dMultiChoiceClass::AddChoice(const zCStringView& text) { m_asChoices.Append(zCString(text)); }

void zC2dMultiChoiceClass::SetChoiceText(zInt32 iIndex, const zCStringView& text) {
  if (iIndex < 0 || zUInt32(iIndex) >= m_asChoices.GetCount()) return;
  m_asChoices[zUInt32(iIndex)] = text;
  if (iIndex == m_iCurrent) ShowCurrent();
}

// Any index is accepted; one outside the list shows an empty title.
void zC2dMultiChoiceClass::SetCurrent(zInt32 iIndex) {
  m_iCurrent = iIndex;
  ShowCurrent();
}

zCString zC2dMultiChoiceClass::GetCurrentText() const {
  if (m_iCurrent < 0 || zUInt32(m_iCurrent) >= m_asChoices.GetCount()) return zCString();
  return m_asChoices[zUInt32(m_iCurrent)];
}

// Returns the first match among duplicates. The -1 for no match can go straight to SetCurrent,
// which then clears the selection.
zInt32 zC2dMultiChoiceClass::FindChoice(const zCStringView& text) const {
  for (zUInt32 i = 0; i < m_asChoices.GetCount(); ++i)
    if (m_asChoices[i].Equals(text)) return zInt32(i);
  return -1;
}
