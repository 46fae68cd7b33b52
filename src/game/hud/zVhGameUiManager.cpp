/*
 * Builds and tears down the HUD around one root window and serves fonts, texts and per-frame
 * elements from it. CreateLayers comes first, since Load and the element makers use its scale and
 * layers. Load keeps the run, picks fonts, takes the workbooks, then makes the labels and the hex
 * menu. Update opens a frame by clearing the debug text and moving the pointer flag on. Unload
 * drops labels, menu, elements and static resources but leaves the layers and cursor, which
 * DestroyLayers frees. The registries own the elements, so pointers handed out die with them.
 */
#include "game/hud/zVhGameUiManager.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zCursorFile.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhOffscreenIcon.h"

#include <cstddef>
#include <utility>

namespace {

// Indexed by the layer enum, so the order here must stay that of kBackLayer to kLoadingLayer:
// CreateLayers titles by it and GetLayer searches by it.
constexpr zCStringView kLayerNames[] = {"BackLayer"_zl, "MidLayer"_zl, "FrontLayer"_zl, "LoadingLayer"_zl};

// Below 600 pixels the smallest class serves, and fonts 0, 5 and 9 would be unreadable in it: their
// slots take the next font up (9 keeps its own).
constexpr zUInt32 kSmallScreenFonts[] = {1, 2, 3, 4, 4, 6, 7, 8, 9, 9};

// -1 marks a key not looked up yet, the value Text tests for. Taking the array by reference lets N
// follow each table's size.
template <std::size_t N>
void Unresolve(zInt32 (&aiCache)[N]) {
  for (zInt32& i : aiCache) i = -1;
}

// The column within a font's four entries in the font table: a height of 1080 gives 2, 1440 gives
// 3, 720 gives 0.
zUInt32 ResolutionClass(zInt32 iHeight) {
  if (iHeight >= 1280) return 3;
  if (iHeight >= 960) return 2;
  if (iHeight >= 800) return 1;
  return 0;
}

}  // namespace

void zCVhGameUiManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("GameUi Manager"_zl); }

// The cache arrays have no initialisers of their own, and Text would take a stray 0 or positive
// number for a sentence already found.
zCVhGameUiManager::zCVhGameUiManager() {
  Unresolve(m_aiNameKeys);
  Unresolve(m_aiMenuKeys);
  Unresolve(m_aiCardDescKeys);
  Unresolve(m_aiAbilityKeys);
  Unresolve(m_aiAchievementNameKeys);
  Unresolve(m_aiAchievementDescKeys);
}

zCVhGameUiManager::~zCVhGameUiManager() {
  // The cursor goes first: the window's listeners hold this manager's address, and DestroyLayers
  // frees the shape the window was given. The labels hang from the root, not from a layer, so they
  // need their own deletion.
  RemoveCursor();
  DeleteLabels();
  DestroyLayers();
}

void zCVhGameUiManager::CreateLayers(zCUIWindow* pRoot) {
  // Runs even for a null root, so that call amounts to a teardown: no layers, no cursor, and the
  // scale keeps its former value.
  DestroyLayers();
  m_pRoot = pRoot;
  if (!pRoot) return;
  // A root 1080 high gives 0.75, one 720 high gives 0.5. Width plays no part.
  m_fUIScale = zFloat(zDouble(pRoot->GetHeight()) / zDouble(kReferenceHeight));
  if (m_bReadsCursorFile) {
    zCString cursorPath;
    zVhCursorFile().m_oRef.GetFilePath(cursorPath);
    m_hCursor = zLoadCursorFromFile(cursorPath.GetText());
  }
  for (zInt32 i = 0; i < kLayerCount; ++i) {
    zCVhWindowLayer* pLayer = zNewChild<zCVhWindowLayer>(pRoot);
    pLayer->FitToParent();
    pLayer->SetTitle(kLayerNames[i]);
    // A titled window takes a caption's margins; a layer keeps none.
    pLayer->SetMargins(0);
    m_apLayers[i] = pLayer;
  }
}

void zCVhGameUiManager::ShowLayers() {
  for (zUInt32 i : {kBackLayer, kMidLayer, kFrontLayer})
    if (m_apLayers[i]) m_apLayers[i]->SetVisible(true, false);
}

void zCVhGameUiManager::HideLayers() {
  for (zUInt32 i : {kBackLayer, kFrontLayer})
    if (m_apLayers[i]) m_apLayers[i]->SetVisible(false, false);
}

void zCVhGameUiManager::DestroyLayers() {
  // The registered elements are children of the back layer: they go with their registries first,
  // so that no registry keeps a window the layer freed.
  DeleteElements();
  // The menu's buttons take their tool tips, siblings of the menu in the front layer, with them.
  DeleteHexMenu();
  // The loading layer first: the reverse of the making.
  for (zInt32 i = kLayerCount - 1; i >= 0; --i) {
    delete m_apLayers[i];
    m_apLayers[i] = nullptr;
  }
  // The pointer never shows a freed shape: the arrow comes back first when this one is shown.
  if (m_hCursor) zDestroyCustomCursor(m_hCursor);
  m_hCursor = nullptr;
}

// Hands over m_hCursor as it stands, so it belongs after CreateLayers; a cursor loaded later
// reaches the window only through another call. The leading RemoveCursor keeps a repeated call
// from hooking the listeners twice and lets a former window go.
void zCVhGameUiManager::InstallCursor(zCGlWindow& window) {
  RemoveCursor();
  m_pWindow = &window;
  window.AddActivationListener(&OnWindowRegained, this);
  window.AddDeactivationListener(&OnWindowLeft, this);
  window.SetWindowCursor(m_hCursor);
  window.ClipCursor(true);
}

void zCVhGameUiManager::RemoveCursor() {
  // m_pWindow doubles as the installed mark: without it there is nothing to undo, which makes a
  // second call harmless.
  if (!m_pWindow) return;
  m_pWindow->ClipCursor(false);
  m_pWindow->RemoveActivationListener(&OnWindowRegained, this);
  m_pWindow->RemoveDeactivationListener(&OnWindowLeft, this);
  m_pWindow->SetWindowCursor(nullptr);
  m_pWindow = nullptr;
}

void zCVhGameUiManager::OnWindowRegained(void*, zCGlWindow& window) { window.ClipCursor(true); }

void zCVhGameUiManager::OnWindowLeft(void* pManager, zCGlWindow& window) {
  window.ClipCursor(false);
  // Walks from the run to its scene, its game and the state on top; a null at any step ends in no
  // pause, though the pointer has already been let go.
  const zIVhHudRun* pRun = static_cast<zCVhGameUiManager*>(pManager)->m_pRunManager;
  zCGameScene* pScene = pRun ? pRun->GetHudScene() : nullptr;
  zIGame* pGame = pScene ? pScene->m_pGame : nullptr;
  // The cast yields null for a top state that does not offer OnPause, so leaving the window then
  // queues nothing.
  auto* pState = pGame ? dynamic_cast<zIVhPausableState*>(pGame->GetTopState()) : nullptr;
  // Deferred: the push must not change the stack while the window's handlers run inside a frame.
  if (pState) pScene->m_oDeferredCalls.PushBack(zCDeferredCall::Make<zIVhPausableState, &zIVhPausableState::OnPause>(pState, nullptr));
}

zCUIWindow* zCVhGameUiManager::GetLayer(const zCStringView& name) const {
  for (zInt32 i = 0; i < kLayerCount; ++i) {
    if (kLayerNames[i].Equals(name)) return m_apLayers[i];
  }
  return nullptr;
}

zInt32 zCVhGameUiManager::ScaleRounded(zFloat fValue) const {
  // At scale 0.75, 13 gives 9.75 and becomes 10, while 10 gives 7.5 and stays 7. A negative value
  // is only truncated: -13 gives -9.75 and becomes -9, as the dropped part is never above one
  // half.
  const zFloat fScaled = zFloat(zDouble(fValue) * zDouble(m_fUIScale));
  const zInt32 iWhole = zSaturateToInt32(fScaled);
  return fScaled - zFloat(iWhole) > 0.5f ? iWhole + 1 : iWhole;
}

zCInt2 zCVhGameUiManager::ScaleSizeTruncated(const zCInt2& size) const {
  // Unlike ScaleRounded no fraction rounds up: at 0.75 a side of 57 gives 42.75 and becomes 42,
  // not 43.
  return zCInt2(zSaturateToInt32(zFloat(size.m_iX) * m_fUIScale), zSaturateToInt32(zFloat(size.m_iY) * m_fUIScale));
}

zCInt2 zCVhGameUiManager::GetScaledTextureSize(zCTResourceRef<zCTexture>& texture) const {
  const zCTexture* pTexture = texture.Peek();
  if (!pTexture || !pTexture->IsLoaded()) {
    // The caller still gets a usable size: an element made from a missing picture is registered
    // all the same, with no extent.
    texture.FailUnresolved();
    return zCInt2(0, 0);
  }
  return ScaleSizeTruncated(zCInt2(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight())));
}

// The order matters: the run is kept before BuildHexMenu asks it about the scene, and the fonts
// are chosen before the labels take theirs. Without a root it stops after the workbooks, with
// neither labels nor menu.
void zCVhGameUiManager::Load(zIVhHudRun* pRun, const zCTResourceRef<zCFont>* pFontTable) {
  m_pRunManager = pRun;
  if (pFontTable) ChooseFonts(pFontTable);
  // The references exist before the sweep looks for them.
  for (zUInt32 i = 0; i < zVH_WORKBOOK_COUNT; ++i) zVhTextWorkbook(zEVhWorkbook(i));
  zLoadStaticResources();
  TakeWorkbooks();

  DeleteLabels();
  if (!m_pRoot) return;
  m_pDebugLabel = zCreateUILabel(m_pRoot, zCStringView(), false);
  // At scale 0.75 this is (7, 16): 7.5 and 16.5 are exact halves and go down.
  m_pDebugLabel->SetPosition(ScaleRounded(10.0f), ScaleRounded(22.0f));
  m_pDebugLabel->SetTextColor(zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  m_pDebugLabel->SetFont(m_arFonts[3]);
  m_pDebugLabel->UpdateContentSize();
  m_pDebugLabel->SetHAlign(0);
  m_pDebugLabel->SetVAlign(1);
  m_pDebugLabel->SetVisible(false, false);

  m_pCornerLabel = zCreateUILabel(m_pRoot, zCStringView(), false);
  m_pCornerLabel->SetTextColor(zCColor(0.0f, 1.0f, 1.0f, 1.0f));
  m_pCornerLabel->SetFont(m_arFonts[0]);
  m_pCornerLabel->SetHAlign(1);
  m_pCornerLabel->SetVAlign(0);
  m_pCornerLabel->SetAutoWidth(true);
  m_pCornerLabel->AlignRight();
  m_pCornerLabel->AlignBottom();
  m_pCornerLabel->SetVisible(false, false);

  BuildHexMenu();
}

void zCVhGameUiManager::BuildHexMenu() {
  DeleteHexMenu();
  // No run at all still gets a menu; only a run that reports its scene as without run is refused.
  // The old menu is gone by then in either case.
  if (m_pRunManager && m_pRunManager->IsSceneWithoutRun()) return;
  zCUIWindow* pFront = m_apLayers[kFrontLayer];
  if (!pFront) return;
  m_pHexMenu = zCVhHexMenu::New();
  zCUIWindow::SetParent(m_pHexMenu, pFront);
  m_pHexMenu->m_pHudManager = this;
  m_pHexMenu->m_rEmptySlot = zCTResourceRef<zCTexture>("White"_zl, "UI\\Buttons\\UI_HexMenuButton_5Empty.png"_zl);
  m_pHexMenu->m_rEmptySlot.Bind(zTEXTURE_UI_FLAGS);
  m_pHexMenu->BuildButtons();
  m_pHexMenu->SetVisible(false, true);
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pCapture == m_pHexMenu) pManager->ReleaseCapture();
}

void zCVhGameUiManager::DeleteHexMenu() {
  delete m_pHexMenu;
  // Nulled because Unload and DestroyLayers both come here, and the second call must find nothing
  // to delete.
  m_pHexMenu = nullptr;
}

// The key caches are not reset here, so indices found earlier are applied to the newly taken
// workbooks: a workbook's sentence order must not differ between loads.
void zCVhGameUiManager::TakeWorkbooks() {
  for (zUInt32 i = 0; i < zVH_WORKBOOK_COUNT; ++i) zGetSentenceSet(zVhTextWorkbook(zEVhWorkbook(i)), m_ahWorkbooks[i]);
}

// The windows go before the static resources are released. Root and layers stay, so another Load
// can follow without a new CreateLayers.
void zCVhGameUiManager::Unload() {
  DeleteHexMenu();
  DeleteLabels();
  DeleteElements();
  zReleaseStaticResources();
}

namespace {

// Deletes each element and empties the registry with its storage.
template <class T>
void DeleteAll(zCTArray<T*>& registry) {
  // Taken out first: a destructor that reached the manager must not find a freed element.
  zCTArray<T*> elements = std::move(registry);
  registry.FreeStorage();
  for (T* p : elements) delete p;
}

// Unregistered before the delete, because the per-frame loops walk the registries and would reach
// a freed element. For the same reason it must not run from inside one of those loops.
template <class T>
void DeleteOne(zCTArray<T*>& registry, T* pElement) {
  registry.RemoveValue(pElement);
  delete pElement;
}

// The UI's energy pictures: the lit one sizes the indicator.
constexpr zCStringView kEnergyPicture = "UI\\PictosActions56x56\\energy.png"_zl;
constexpr zCStringView kEnergyOffPicture = "UI\\PictosActions56x56\\energy_off.png"_zl;
// A slot of m_arFonts, not a library font number, though slot 4 holds font 4 on small screens too.
constexpr zUInt32 kEnergyFont = 4;

}  // namespace

void zCVhGameUiManager::DeleteElements() {
  DeleteAll(m_apOffscreenIndicators);
  DeleteAll(m_apEnergyIndicators);
  DeleteAll(m_ap2dHandles);
}

void zCVhGameUiManager::AddElement(zCUIWindow* pElement, const zCInt2& size) {
  // Without a back layer the element stays parentless, but its registry still owns it. The size is
  // already scaled by the caller.
  if (m_apLayers[kBackLayer]) zCUIWindow::SetParent(pElement, m_apLayers[kBackLayer]);
  pElement->SetSizeRaw(size.m_iX, size.m_iY);
  zVhHideAndRelease(pElement);
}

void zVhHideAndRelease(zCUIWindow* pWindow) {
  pWindow->HideNow();
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pCapture == pWindow) pManager->ReleaseCapture();
}

zCVhEnergyIndicator* zCVhGameUiManager::CreateEnergyIndicator() {
  zCVhEnergyIndicator* pIndicator = zCVhEnergyIndicator::New();
  pIndicator->m_pHudManager = this;
  for (auto [pPicture, stream] : {std::pair{&pIndicator->m_rLitPicture, kEnergyPicture},
                                  std::pair{&pIndicator->m_rUnlitPicture, kEnergyOffPicture}}) {
    static_cast<zCResourceRef&>(*pPicture) = zCResourceRef("White"_zl, stream, zCTexture::GetStaticMetaClass());
    pPicture->Bind();
  }
  // Measured after the Bind above, since the size comes from the loaded texture; Setup then gets
  // the same scaled size as the window.
  const zCInt2 size = GetScaledTextureSize(pIndicator->m_rLitPicture);
  AddElement(pIndicator, size);
  pIndicator->Setup(m_arFonts[kEnergyFont], size.m_iX, size.m_iY);
  m_apEnergyIndicators.Append(pIndicator);
  return pIndicator;
}

zCVhOffscreenIndicator* zCVhGameUiManager::CreateOffscreenIndicator(const zCTResourceRef<zCTexture>& icon,
                                                                    const zCTResourceRef<zCTexture>& full,
                                                                    const zCTResourceRef<zCTexture>* pEmpty) {
  zCVhOffscreenIndicator* pIndicator = zCVhOffscreenIndicator::New();
  pIndicator->m_pHudManager = this;
  zVhTakePicture(pIndicator->m_rIconPicture, icon);
  zVhTakePicture(pIndicator->m_rFullPicture, full);
  if (pEmpty) zVhTakePicture(pIndicator->m_rEmptyPicture, *pEmpty);
  AddElement(pIndicator, GetScaledTextureSize(pIndicator->m_rIconPicture));
  m_apOffscreenIndicators.Append(pIndicator);
  return pIndicator;
}

zCVh2dHandle* zCVhGameUiManager::Create2dHandle(const zCTResourceRef<zCTexture>& normal,
                                                const zCTResourceRef<zCTexture>& disabled,
                                                const zCTResourceRef<zCTexture>& hovered) {
  zCVh2dHandle* pHandle = zCVh2dHandle::New();
  pHandle->m_pHudManager = this;
  zVhTakePicture(pHandle->m_arPictures[zCVh2dHandle::Normal], normal);
  zVhTakePicture(pHandle->m_arPictures[zCVh2dHandle::DisabledPicture], disabled);
  zVhTakePicture(pHandle->m_arPictures[zCVh2dHandle::Hovered], hovered);
  AddElement(pHandle, GetScaledTextureSize(pHandle->m_arPictures[zCVh2dHandle::Normal]));
  m_ap2dHandles.Append(pHandle);
  return pHandle;
}

// For these three, a pointer whose element Unload or DestroyLayers already deleted must not be
// passed: the delete happens whether or not the registry knows it.
void zCVhGameUiManager::DeleteEnergyIndicator(zCVhEnergyIndicator* p) { DeleteOne(m_apEnergyIndicators, p); }
void zCVhGameUiManager::DeleteOffscreenIndicator(zCVhOffscreenIndicator* p) { DeleteOne(m_apOffscreenIndicators, p); }
void zCVhGameUiManager::Delete2dHandle(zCVh2dHandle* p) { DeleteOne(m_ap2dHandles, p); }

void zCVhGameUiManager::PollHandles() {
  // Update calls this after clearing the flag, so a drag counts towards the value the next Update
  // publishes.
  for (const zCVh2dHandle* pHandle : m_ap2dHandles)
    if (pHandle->m_bDragging) m_bCursorSeenOverWindow = true;
}

void zCVhGameUiManager::UpdateIndicators(const zSTimePair& time) {
  for (zCVhOffscreenIndicator* pIndicator : m_apOffscreenIndicators) pIndicator->Update(time);
}

void zCVhGameUiManager::ChooseFonts(const zCTResourceRef<zCFont>* pFontTable) {
  // Without a root the height is 0, which selects the small-screen fonts of class 0.
  const zInt32 iHeight = m_pRoot ? m_pRoot->GetHeight() : 0;
  const zUInt32 uClass = ResolutionClass(iHeight);
  for (zUInt32 uSlot = 0; uSlot < kFontSlots; ++uSlot) {
    const zUInt32 uFont = iHeight < 600 ? kSmallScreenFonts[uSlot] : uSlot;
    // At height 1080 slot 3 reads entry 4 * 3 + 2 = 14; at height 560 slot 0 is sent to font 1 and
    // reads entry 4. The highest entry reached is 39.
    const zCTResourceRef<zCFont>& font = pFontTable[4 * uFont + uClass];
    // The names, letting the slot's former font go; then a counted use of the library's.
    m_arFonts[uSlot] = font;
    m_arFonts[uSlot].GetHandle() = static_cast<zIResource*>(font.Peek());
  }
}

const zCString& zCVhGameUiManager::Text(zEVhKeyTable table, zEVhWorkbook workbook, zInt32* pCache, zUInt32 index) {
  static const zCString s_sEmpty;
  // The index must be below the table's entry in kVhKeyTableSizes, as the cache is read before the
  // view's count is looked at.
  if (pCache[index] == -1) {
    const zCLocalText* pSet = static_cast<const zCLocalText*>(m_ahWorkbooks[workbook].Peek());
    if (!pSet || !pSet->IsLoaded()) {
      // The cache entry stays -1, so the same key is tried again once the workbook is there.
      zVhTextWorkbook(workbook).m_oRef.FailUnresolved();
      return s_sEmpty;
    }
    const zSVhKeyTableView& keys = zVhKeyTableView(table);
    // An index beyond the view's count leaves -1 in place and ends in the empty string below.
    if (index < keys.m_uCount) pCache[index] = pSet->FindSentenceIndex(keys.m_pKeys[index]);
  }
  if (pCache[index] < 0) return s_sEmpty;
  return static_cast<const zCLocalText*>(m_ahWorkbooks[workbook].Peek())->GetSentence(zUInt32(pCache[index]));
}

void zCVhGameUiManager::ClearDebugText() {
  m_sDebugText.Clear();
  // Lines still queued are dropped with the text; otherwise they would turn up in the new frame's
  // text.
  m_uPendingDebugLines = 0;
  if (m_pDebugLabel) m_pDebugLabel->SetTitle(zCStringView());
}

void zCVhGameUiManager::AppendDebugLine(zSz pszPattern, zFloat fValue) {
  QueueDebugLine(zSDebugLine{pszPattern, fValue, 0, false});
}

void zCVhGameUiManager::AppendDebugLine(zSz pszPattern, zInt32 iValue) {
  QueueDebugLine(zSDebugLine{pszPattern, 0.0f, iValue, true});
}

void zCVhGameUiManager::QueueDebugLine(const zSDebugLine& line) {
  // A full queue is written out first, so nothing is lost and the order holds: the ninth line
  // sends the first eight to the text and takes place 0.
  if (m_uPendingDebugLines == kPendingDebugLines) WritePendingDebugLines();
  m_aoPendingDebugLines[m_uPendingDebugLines++] = line;
  // A shown label draws this frame's lines: they are written now.
  if (m_pDebugLabel && m_pDebugLabel->IsVisibleInTree()) {
    WritePendingDebugLines();
    m_pDebugLabel->SetTitle(m_sDebugText);
  }
}

// Const, working on mutable members, so that GetDebugText can finish the text when it is read.
// Resetting the count keeps a second read from adding the same lines again.
void zCVhGameUiManager::WritePendingDebugLines() const {
  for (zUInt32 i = 0; i < m_uPendingDebugLines; ++i) {
    const zSDebugLine& line = m_aoPendingDebugLines[i];
    if (line.m_bInteger)
      zFormatBraces(line.m_pszPattern, m_sDebugText, line.m_iValue);
    else
      zFormatBraces(line.m_pszPattern, m_sDebugText, line.m_fValue);
  }
  m_uPendingDebugLines = 0;
}

const zCString& zCVhGameUiManager::GetDebugText() const {
  WritePendingDebugLines();
  return m_sDebugText;
}

void zCVhGameUiManager::Update(const zSTimePair& time) {
  ClearDebugText();
  // The flag moves on before PollHandles may set it afresh. A widget that marks it once during a
  // frame makes m_bCursorOverWindow true at the next Update and false again at the one after.
  m_bCursorOverWindow = m_bCursorSeenOverWindow;
  m_bCursorSeenOverWindow = false;
  PollHandles();
  UpdateIndicators(time);
}

void zCVhGameUiManager::DeleteLabels() {
  delete m_pDebugLabel;
  // Nulled because Load, Unload and the destructor all come here, and ClearDebugText and
  // QueueDebugLine test the debug label before using it.
  m_pDebugLabel = nullptr;
  delete m_pCornerLabel;
  m_pCornerLabel = nullptr;
}
