/*
 * Turns a tree of 2D element descriptions into UI windows, and draws the same tree as an editor
 * preview. Prepare binds fonts, pictures and texts, BuildWindows makes the windows from the root
 * down, and ApplyLayoutRecursive then sizes each from its parent window, so these steps run in
 * that order. Clicks come back through RouteClick to the handler stored on the description. A
 * description owns its children and its class instance, and refers to its window until
 * zDestroy2dElementWindows clears it. Walks through the tree stop at z2D_ELEMENT_MAX_DEPTH, except
 * deletion, which uses a list instead of recursion.
 */
#include "engine/ui/z2dElementDesc.h"

#include "common/core/zEditionSelection.h"
#include "common/core/zRoutines.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/render/zRenderModule.h"
#include "engine/ui/z2dElementClass.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

#include <climits>
#include <cmath>

namespace {

// A truncation to int that data cannot push out of range: sizes come from files as fractions.
zInt32 z2dDescTrunc(double value) { return zSaturateToInt32(value); }

// Indexed by the saved pivot value: the share of the element's own size that lies before its
// position. Index 1 centres the element on its position, index 2 puts it wholly before it.
constexpr zFloat kz2dDescPivots[3] = {0.0f, 0.5f, 1.0f};

// The one line of a failed load, whichever kind or level of the tree found the damage: the first
// report of an input is the one shown, so an owner whose child failed adds nothing.
constexpr zSz kz2dDescDamaged = "a 2D element description is damaged or cut short";

void z2dDescDeleteTrees(zCTArray<zC2dElementDesc*>&& pending);

// A load that fails leaves the children the description held.
bool z2dDescSerializeChildren(zISerializer& serializer, zC2dElementDesc& desc) {
  if (serializer.IsSaving()) return zSerializeOwnedLinks(serializer, desc.m_apChildren, &desc);
  zCTArray<zC2dElementDesc*> replaced;
  // The former children are handed over in a separate list and deleted only after the new ones
  // have loaded, which is what lets a failed load keep them.
  if (!zLoadOwnedLinksReplacing(serializer, desc.m_apChildren, replaced, &desc)) return false;
  z2dDescDeleteTrees(static_cast<zCTArray<zC2dElementDesc*>&&>(replaced));
  return true;
}

void z2dDescDeleteChildren(zC2dElementDesc& desc) {
  z2dDescDeleteTrees(static_cast<zCTArray<zC2dElementDesc*>&&>(desc.m_apChildren));
  // Clearing after the move leaves the array empty whatever state the move left it in, so no
  // pointer to a deleted child remains.
  desc.m_apChildren.Clear();
}

// Without recursion: a loaded tree may be as deep as its file is long.
void z2dDescDeleteTrees(zCTArray<zC2dElementDesc*>&& trees) {
  zCTArray<zC2dElementDesc*> pending = static_cast<zCTArray<zC2dElementDesc*>&&>(trees);
  while (!pending.IsEmpty()) {
    zC2dElementDesc* p = pending.GetLast();
    pending.RemoveLast();
    if (!p) continue;
    // The children join the pending list before their parent is deleted, and the parent's array is
    // emptied next. Its destructor then finds no children and cannot start a nested deletion;
    // without that the children would also be deleted twice.
    for (zC2dElementDesc* child : p->m_apChildren) pending.Append(child);
    p->m_apChildren.Clear();
    zDeleteInstance(*p->GetMetaClass(), p);
  }
}

// Null when there is no render module or its default font is not available, so callers have to
// test the result.
const zCFont* z2dDescDefaultFont() {
  zIRenderModule* module = zGetRenderModule();
  return module ? static_cast<const zCFont*>(module->m_hDefaultFont.Peek()) : nullptr;
}

// Label and button share the text rules.
zCString z2dDescDisplayText(const zCLocalSentence& text, const zCString& tempText) {
  // An index of -1 means that no sentence is chosen, and the plain temporary text stands in for
  // it.
  if (text.m_iSentenceIndex == -1) return tempText;
  return const_cast<zCLocalSentence&>(text).GetText();
}

// The description's own font wins, then the render module's default. The result can still be null.
const zCFont* z2dDescFontOrDefault(const zCTResourceRef<zCFont>& font) {
  if (const zCFont* own = font.Peek()) return own;
  return z2dDescDefaultFont();
}

// A null reference is left alone, so callers can pass optional fonts and pictures without testing
// them first.
void z2dDescAcquire(zCTResourceRef<zCFont>& ref) {
  if (!ref.IsNull()) ref.Bind();
}
void z2dDescAcquire(zCTResourceRef<zCTexture>& ref) {
  if (!ref.IsNull()) ref.Bind();
}

// Width over height: a texture of 256 by 128 gives 2.0. A missing texture or one of zero height
// counts as square, which also avoids a division by zero. Callers acquire the reference first.
zFloat z2dDescTextureAspect(zCTResourceRef<zCTexture>& ref) {
  const zCTexture* texture = ref.Peek();
  if (!texture || texture->GetHeight() == 0) return 1.0f;
  return zFloat(texture->GetWidth()) / zFloat(texture->GetHeight());
}

// The reload listener of a prepared label or button: the window shows the new display text.
template <class TDesc>
void z2dDescOnTextReloaded(void* user, const zSResourceEvent& event) {
  auto* desc = static_cast<TDesc*>(user);
  // Other resource events are ignored, and so is a reload while the description has no window: the
  // window takes the current text when it is created.
  if (event.m_uEvent != zRESOURCE_EVENT_AFTER_RELOAD || !desc->GetWindow()) return;
  const zCString text = desc->GetDisplayText();
  desc->GetWindow()->SetTitle(text);
}

// A non-null m_pTable also serves as the mark that the listener is registered, so a second Prepare
// does not add it twice. The table is remembered so that z2dDescUnlisten removes the listener from
// the very table it was added to.
template <class TDesc>
void z2dDescListen(TDesc& desc, zCLocalSentence& text, zS2dTextListener& listener) {
  text.Attach(zRESOURCE_DEFAULT_FLAGS);
  if (!text.m_oTable.IsBound() || listener.m_pTable) return;
  listener.m_pTable = text.m_oTable.Get();
  listener.m_pTable->AddListener(&z2dDescOnTextReloaded<TDesc>, &desc);
}

// The counterpart of z2dDescListen, reached from Release and again from the destructor. The null
// table makes the second call skip the removal. The listener comes off before the sentence is
// detached.
template <class TDesc>
void z2dDescUnlisten(TDesc& desc, zCLocalSentence& text, zS2dTextListener& listener) {
  if (listener.m_pTable) {
    listener.m_pTable->RemoveListener(&z2dDescOnTextReloaded<TDesc>, &desc);
    listener.m_pTable = nullptr;
  }
  text.Detach();
}

// The class name when the display name is empty.
void z2dDescClassLabel(const zISerializable& object, zCString& out) {
  const zCMetaClass* meta = object.GetMetaClass();
  out = meta->GetLabel().IsEmpty() ? meta->GetName() : meta->GetLabel();
}

// Width over height of the text measured at scale 1: a text of 120 by 20 gives 6.0. Without a font
// or a height the answer is 1.0.
zFloat z2dDescTextAspect(const zCStringView& text, const zCFont* font) {
  if (!font) return 1.0f;
  zCVec2 size;
  zCFont::GetTextSize(text, *font, size, 1.0f, -1);
  return size.m_fY == 0.0f ? 1.0f : size.m_fX / size.m_fY;
}

// The copy constructors of a tree count how deep they are: the limit of the walks holds for copies.
thread_local zUInt32 tz2dDescCopyDepth = 0;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Basic element

Z_MEMBER_LIST(zC2dElementDesc,
  Z_SAVED(m_fPosX),
  Z_SAVED(m_fPosY),
  Z_SAVED(m_fSizeX),
  Z_SAVED(m_fSizeY),
  // Files older than 1.1 kept two words after the sizes that nothing reads any more.
  zOnlyBefore(1, Z_DROPPED(zUInt32, "")),
  zOnlyBefore(1, Z_DROPPED(zUInt32, "")),
  Z_SAVED(m_eHPivot),
  Z_SAVED(m_eVPivot),
  Z_SAVED(m_sIdentifier),
  zSince(2, Z_SAVED(m_bInitiallyVisible)),
  zSince(3, Z_SAVED(m_fRotation)),
  zSince(4, Z_SAVED(m_uClassId)),
  Z_STEP(z2dDescSerializeChildren))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dElementDesc, kz2dDescDamaged)

void zC2dElementDesc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2D Basic Element"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  // The second number goes with the zSince marks in the member list, the highest of which is 4.
  // Another saved field needs a higher number here and a matching mark there, or older files would
  // be read with the wrong layout.
  meta->SetVersion(1, 4);
}

// Copies the saved fields and, through each child's copy constructor, the tree below. The parent,
// window, click handler and class instance are not taken over, so the copy starts outside any tree
// and without windows.
zC2dElementDesc::zC2dElementDesc(const zC2dElementDesc& other)
    : zISerializable(other),
      m_fRotation(other.m_fRotation),
      m_fPosX(other.m_fPosX),
      m_fPosY(other.m_fPosY),
      m_fSizeX(other.m_fSizeX),
      m_fSizeY(other.m_fSizeY),
      m_sIdentifier(other.m_sIdentifier),
      m_eHPivot(other.m_eHPivot),
      m_eVPivot(other.m_eVPivot),
      m_bInitiallyVisible(other.m_bInitiallyVisible),
      m_uClassId(other.m_uClassId) {
  // At the bound the copy simply gets no children. The test comes before the increment, so the
  // counter stays balanced on this path.
  if (tz2dDescCopyDepth >= z2D_ELEMENT_MAX_DEPTH) return;
  ++tz2dDescCopyDepth;
  for (const zC2dElementDesc* child : other.m_apChildren) {
    if (!child) continue;
    // The child's own metaclass makes the copy, so a label or button stays one instead of being
    // cut down to the base class.
    const zCMetaClass* meta = child->GetMetaClass();
    void* memory = meta->Alloc();
    auto* copy = static_cast<zC2dElementDesc*>(meta->CopyConstruct(memory, child));
    if (!copy) {
      // When no copy is made, the raw memory is given back and the child is left out; the
      // remaining children are still copied.
      meta->Free(memory);
      continue;
    }
    copy->m_pParent = this;
    m_apChildren.Append(copy);
  }
  --tz2dDescCopyDepth;
}

zC2dElementDesc::~zC2dElementDesc() {
  z2dDescDeleteChildren(*this);
  // The instance is deleted through its own metaclass, as it was made through one. The children
  // have gone by now, so the destructor of an element class must not reach for the parts it was
  // bound to.
  if (m_pClassInstance) zDeleteInstance(*m_pClassInstance->GetMetaClass(), m_pClassInstance);
  m_pClassInstance = nullptr;
}

// Parent pointers are not among the saved members, so they are set again from the child arrays
// after a load.
void zC2dElementDesc::OnLoaded(zISerializer*) {
  for (zC2dElementDesc* child : m_apChildren)
    if (child) child->m_pParent = this;
}

void zC2dElementDesc::GetDebugName(zCString& out) const {
  if (!m_sIdentifier.IsEmpty()) out = m_sIdentifier;
  else z2dDescClassLabel(*this, out);
}

// Takes ownership, as the destructor deletes the children. A child that another description still
// holds must be taken out there first, or both would delete it. Null is ignored, and no window is
// made for the new child.
void zC2dElementDesc::AddChild(zC2dElementDesc* pChild) {
  if (!pChild) return;
  pChild->m_pParent = this;
  m_apChildren.Append(pChild);
}

// The walks below pass the depth on and stop at the bound.
namespace {

// Visits a description before its children, which ApplyLayoutRecursive relies on. The root has
// depth 0, so a bound of 3 would visit depths 0, 1 and 2.
template <class F>
void z2dDescWalk(zC2dElementDesc* desc, zUInt32 depth, const F& visit) {
  visit(desc);
  if (depth + 1 >= z2D_ELEMENT_MAX_DEPTH) return;
  for (zC2dElementDesc* child : desc->m_apChildren)
    if (child) z2dDescWalk(child, depth + 1, visit);
}

}  // namespace

namespace {

// Prepare and Release are virtual and recurse through the tree: the depth they have reached is
// kept aside, as their signature has no room for it.
thread_local zUInt32 tz2dDescVirtualDepth = 0;

template <class F>
void z2dDescForChildren(zC2dElementDesc& desc, const F& call) {
  if (tz2dDescVirtualDepth + 1 >= z2D_ELEMENT_MAX_DEPTH) return;
  // The raised count is what the child's own Prepare or Release finds when it comes back here. It
  // has to be lowered again after the loop, or later calls on this thread would stop too early.
  ++tz2dDescVirtualDepth;
  for (zC2dElementDesc* child : desc.m_apChildren)
    if (child) call(*child);
  --tz2dDescVirtualDepth;
}

}  // namespace

// Only passes the call on, as the base holds no resources. Overrides must call it, or the
// descriptions below them stay unprepared.
void zC2dElementDesc::Prepare() {
  z2dDescForChildren(*this, [](zC2dElementDesc& child) { child.Prepare(); });
}

void zC2dElementDesc::Release() {
  z2dDescForChildren(*this, [](zC2dElementDesc& child) { child.Release(); });
}

zFloat zC2dElementDesc::GetAspect() { return 1.0f; }

// The pivot comes from a file and may hold any number; values from 3 upwards act like pivot 0
// instead of reading past the table.
zFloat zC2dElementDesc::GetPivotFraction(zUInt32 uPivot) { return uPivot < 3 ? kz2dDescPivots[uPivot] : 0.0f; }

zS2dElementRect zC2dElementDesc::ComputeRect(zInt32 iParentWidth, zInt32 iParentHeight, zFloat fAspect) const {
  // An aspect that is zero, negative or not finite counts as 1, so the division below has a usable
  // divisor.
  const double a = (std::isfinite(fAspect) && fAspect > 0.0f) ? double(fAspect) : 1.0;
  zS2dElementRect r;
  if (m_fSizeX != 0.0f) {
    r.m_iWidth = z2dDescTrunc(double(iParentWidth) * double(m_fSizeX));
    if (m_fSizeY == 0.0f) r.m_iHeight = z2dDescTrunc(double(r.m_iWidth) / a);
  }
  if (m_fSizeY != 0.0f) {
    r.m_iHeight = z2dDescTrunc(double(iParentHeight) * double(m_fSizeY));
    if (m_fSizeX == 0.0f) r.m_iWidth = z2dDescTrunc(double(r.m_iHeight) * a);
  }
  // Position and pivot offset are cut to whole pixels separately before the subtraction. With a
  // parent width of 100, position 0.5, width 25 and pivot 0.5 this gives 50 - 12 = 38, where
  // cutting only the difference would give 37.
  r.m_iX = z2dDescTrunc(double(z2dDescTrunc(double(iParentWidth) * double(m_fPosX))) -
                        double(z2dDescTrunc(double(r.m_iWidth) * double(GetPivotFraction(m_eHPivot)))));
  r.m_iY = z2dDescTrunc(double(z2dDescTrunc(double(iParentHeight) * double(m_fPosY))) -
                        double(z2dDescTrunc(double(r.m_iHeight) * double(GetPivotFraction(m_eVPivot)))));
  return r;
}

// Reads the size of the parent window, so the parent must have been laid out before. Does nothing
// for a description without a window or whose window has no parent.
void zC2dElementDesc::ApplyLayout() {
  if (!m_pWindow || !m_pWindow->m_pParent) return;
  const zCUIWindow& parent = *m_pWindow->m_pParent;
  const zS2dElementRect r = ComputeRect(parent.GetClientWidth(), parent.GetClientHeight(), GetAspect());
  m_pWindow->SetPosition(r.m_iX, r.m_iY);
  // Sized by the description alone: the window's own automatic sizing must not undo it.
  m_pWindow->m_bAutoWidth = m_pWindow->m_bAutoHeight = 0;
  m_pWindow->SetSize(r.m_iWidth, r.m_iHeight);
}

void zC2dElementDesc::ApplyLayoutRecursive() {
  // The parent-first order of the walk matters: each child takes its fractions from the size its
  // parent has just been given. The virtual call lets labels and buttons add their text scale.
  z2dDescWalk(this, 0, [](zC2dElementDesc* desc) { desc->ApplyLayout(); });
}

// Lays out the whole subtree, as a new size here changes what the fractions of the children mean.
void zC2dElementDesc::Refresh() {
  if (m_pWindow) ApplyLayoutRecursive();
}

// Both layouts are shared objects that the window merely points at; none is made per window.
zCUIWindow* zC2dElementDesc::CreateLayoutWindow(zCUIWindow* pParent, bool bFixedLayout) {
  zCUILayoutWindow* window = zNewUILayoutWindow();
  window->m_pLayout = bFixedLayout ? static_cast<zIUILayout*>(&zUIFixedLayout) : &zUIVerticalLayout;
  zCUIWindow::SetParent(window, pParent);
  return window;
}

void zC2dElementDesc::ApplyWindowLook(zCUIWindow* pWindow, bool bMayClip) const {
  pWindow->m_fRotation = m_fRotation;
  // Clipping needs the caller's consent and a rotation of exactly 0: any other angle, even a full
  // turn, switches it off.
  pWindow->m_bClipChildren = (bMayClip && m_fRotation == 0.0f) ? 1 : 0;
  // Clicks pass through to the windows behind; a clickable button takes them again.
  pWindow->m_bInteractive = 0;
}

// The plain element is an invisible container with the fixed layout. Overrides must return a
// window too, as BuildWindowsAt uses the result without a test.
zCUIWindow* zC2dElementDesc::CreateWindow(zCUIWindow* pParent) {
  zCUIWindow* window = CreateLayoutWindow(pParent, true);
  ApplyWindowLook(window, false);
  return window;
}

void zC2dElementDesc::BuildWindows(zCUIWindow* pParent) { BuildWindowsAt(pParent, 0); }

// Makes this window first because it is the parent handed to the children's windows. An earlier
// window is not deleted here; zDestroy2dElementWindows takes an old set down before a rebuild.
// Positions and sizes are not computed either, that is left to the layout pass.
void zC2dElementDesc::BuildWindowsAt(zCUIWindow* pParent, zUInt32 uDepth) {
  m_pWindow = CreateWindow(pParent);
  m_pWindow->SetSectionName(m_sIdentifier);
  m_pWindow->SetVisible(m_bInitiallyVisible, true);
  // Runs before the loop that makes the children's windows, so at this point Bind can look up
  // child descriptions but should not count on their windows.
  if (m_uClassId != 0) CreateClassInstance();
  if (uDepth + 1 >= z2D_ELEMENT_MAX_DEPTH) return;
  for (zC2dElementDesc* child : m_apChildren)
    if (child) child->BuildWindowsAt(m_pWindow, uDepth + 1);
}

void zC2dElementDesc::CreateClassInstance() {
  // A stored id must name an element class that can be made: any other class would be built from
  // data and then called as what it is not.
  const zCMetaClass* meta = zCMetaClassLister::Get().FindById(m_uClassId);
  // Rejects unknown ids, abstract classes, classes without a constructor function and those
  // outside the element class family. zI2dElementClass itself is declared abstract and fails,
  // while zC2dCheckboxClass is declared concrete and derives from it. A rejected id leaves the
  // element working without a class.
  if (!meta || meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct ||
      !meta->IsKindOf(zI2dElementClass::GetStaticMetaClass())) {
    return;
  }
  auto* instance = static_cast<zI2dElementClass*>(zNewInstance(*meta));
  if (!instance) return;
  // The former instance goes only once a new one exists, so a failed construction leaves it in
  // place. When windows are built again, the description thus ends with one instance, not two.
  if (m_pClassInstance) zDeleteInstance(*m_pClassInstance->GetMetaClass(), m_pClassInstance);
  m_pClassInstance = instance;
  // The instance is already stored while Bind runs. When Bind fails the pointer is cleared again,
  // so after this method a newly made instance is kept only if it found its parts.
  if (!instance->Bind(this)) {
    zDeleteInstance(*meta, instance);
    m_pClassInstance = nullptr;
  }
}

// Looks at direct children only; when several carry the name, the first in the array wins.
zC2dElementDesc* zC2dElementDesc::FindChild(const zCStringView& name) const {
  for (zC2dElementDesc* child : m_apChildren)
    if (child && child->m_sIdentifier.Equals(name)) return child;
  return nullptr;
}

namespace {

zC2dElementDesc* z2dDescFindDescendant(const zC2dElementDesc* desc, const zCStringView& name, zUInt32 depth) {
  // Direct children are tested before going deeper. If the root holds A and B, and A has a child
  // also named B, the root's own B is returned. The starting description itself is never a result.
  if (zC2dElementDesc* found = desc->FindChild(name)) return found;
  if (depth + 1 >= z2D_ELEMENT_MAX_DEPTH) return nullptr;
  for (const zC2dElementDesc* child : desc->m_apChildren) {
    if (!child) continue;
    if (zC2dElementDesc* found = z2dDescFindDescendant(child, name, depth + 1)) return found;
  }
  return nullptr;
}

// An empty name matches the description it is given. A non-recursive call stops at each match, a
// recursive one goes on below it, and descriptions that do not match are searched further down.
void z2dDescSetClickHandler(zC2dElementDesc* desc, const zC2dElementClickHandler& handler, const zCStringView& name,
                            bool recursive, zUInt32 depth) {
  const bool target = name.IsEmpty() || desc->m_sIdentifier.Equals(name);
  if (target) {
    // A handler that is already set stays, and the descent ends here, so nothing below is reached
    // through this description. Order therefore counts: set the handler of a single part before a
    // general one for the tree.
    if (desc->m_oClickHandler.IsSet()) return;
    desc->m_oClickHandler = handler;
    if (!recursive) return;
  }
  if (depth + 1 >= z2D_ELEMENT_MAX_DEPTH) return;
  // Below a match the name is dropped, so all descendants match in turn. With a name that fits
  // only a panel and a recursive call, the panel and the parts inside it get the handler.
  const zCStringView passed = target ? zCStringView() : name;
  for (zC2dElementDesc* child : desc->m_apChildren)
    if (child) z2dDescSetClickHandler(child, handler, passed, recursive, depth + 1);
}

void z2dDescDestroyWindows(zC2dElementDesc* desc, bool deferred, zUInt32 depth) {
  // The same bound as in BuildWindowsAt, so a call from the same root reaches the levels that were
  // built. Children come first, so they have let go of their windows before the parent's window
  // goes.
  if (depth + 1 < z2D_ELEMENT_MAX_DEPTH) {
    for (zC2dElementDesc* child : desc->m_apChildren)
      if (child) z2dDescDestroyWindows(child, deferred, depth + 1);
  }
  zCUIWindow* window = desc->m_pWindow;
  if (!window) return;
  // Cleared before the deletion, so the description does not point at a window that is queued or
  // gone.
  desc->m_pWindow = nullptr;
  zCUIManager* manager = zCUIManager::Get();
  // Without a manager there is no queue to use, and a deferred request deletes at once.
  if (deferred && manager) manager->QueueDelete(window);
  else delete window;
}

}  // namespace

zC2dElementDesc* zC2dElementDesc::FindDescendant(const zCStringView& name) const {
  return z2dDescFindDescendant(this, name, 0);
}

void zC2dElementDesc::SetClickHandler(const zC2dElementClickHandler& handler, const zCStringView& name, bool recursive) {
  z2dDescSetClickHandler(this, handler, name, recursive, 0);
}

// Reports a click only for a named description that has both a handler and a window. The pixel
// position becomes a fraction of the window: x = 50 in a width of 200 gives 0.25, and a side of
// zero length gives 0.
void zC2dElementDesc::RouteClick(zInt32 iX, zInt32 iY) {
  if (m_sIdentifier.IsEmpty() || !m_oClickHandler.IsSet() || !m_pWindow) return;
  const zInt32 w = m_pWindow->GetWidth(), h = m_pWindow->GetHeight();
  zS2dElementClick click;
  click.m_pDesc = this;
  click.m_fX = w != 0 ? zFloat(iX) / zFloat(w) : 0.0f;
  click.m_fY = h != 0 ? zFloat(iY) / zFloat(h) : 0.0f;
  // The click record lives on the stack, so a handler must copy whatever it wants to keep after
  // returning.
  m_oClickHandler.Invoke(&click);
}

void zDestroy2dElementWindows(zC2dElementDesc* pDesc, bool bDeferred) {
  if (pDesc) z2dDescDestroyWindows(pDesc, bDeferred, 0);
}

// ---------------------------------------------------------------------------------------------------
// Picture

Z_MEMBER_LIST(zC2dPictureDesc,
  Z_PROPERTY(Ui_GetPic, Ui_SetPic, 0x78c560d, nullptr),
  Z_SAVED(m_rPicture))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dPictureDesc, kz2dDescDamaged)

void zC2dPictureDesc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2D picture"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// Without an identifier the name is the picture's stream, a space and the class label, such as a
// stream name followed by "2D picture".
void zC2dPictureDesc::GetDebugName(zCString& out) const {
  if (!m_sIdentifier.IsEmpty()) {
    out = m_sIdentifier;
    return;
  }
  zCString label;
  z2dDescClassLabel(*this, label);
  out = m_rPicture.m_sStream;
  out.AppendChar(' ');
  out.Append(label);
}

void zC2dPictureDesc::Ui_SetPic(const zCTResourceRef<zCTexture>& picture) {
  m_rPicture.Release();
  m_rPicture = picture;
  // Bound before Refresh, because the layout may take a missing size from the new texture's
  // aspect.
  z2dDescAcquire(m_rPicture);
  Refresh();
}

zFloat zC2dPictureDesc::GetAspect() {
  // Acquiring here lets the aspect be asked for without an earlier Prepare, as the editor preview
  // may do.
  z2dDescAcquire(m_rPicture);
  return z2dDescTextureAspect(m_rPicture);
}

zCUIWindow* zC2dPictureDesc::CreateWindow(zCUIWindow* pParent) {
  // An element without a picture still gets a window, so its children have a parent to be built
  // in. That container uses the vertical layout, unlike the plain element's.
  if (m_rPicture.IsNull()) {
    zCUIWindow* window = CreateLayoutWindow(pParent, false);
    ApplyWindowLook(window, true);
    return window;
  }
  z2dDescAcquire(m_rPicture);
  zCUIPicture* picture = zNewUIPicture();
  picture->SetTexture(m_rPicture.GetHandle());
  zCUIWindow::SetParent(picture, pParent);
  // Only a starting size; ApplyLayout replaces it with the one computed from the description.
  picture->SizeToTexture();
  ApplyWindowLook(picture, true);
  return picture;
}

// ---------------------------------------------------------------------------------------------------
// Label

Z_MEMBER_LIST(zC2dLabelDesc,
  Z_PROPERTY(Ui_GetFont, Ui_SetFont, 0x78c5605, nullptr),
  Z_FIELD(m_oText, 0x78c5606, nullptr),
  Z_SAVED(m_rFont),
  Z_FIELD(m_sTempText, 0x78c5607, nullptr),
  Z_FIELD(m_oColor, 0x78c5609, nullptr),
  Z_FIELD(m_fLineHeight, 0x7ad00f5, nullptr),
  zSince(1, Z_SAVED(m_eHTextCenter)),
  zSince(1, Z_SAVED(m_eVTextCenter)),
  zSince(2, Z_FIELD(m_bJustify, 0x7e49580, nullptr)),
  Z_PROPERTY(GetHTextCenter, SetHTextCenter, 0x7c0e7f5, "Horizontal text centering"),
  Z_PROPERTY(GetVTextCenter, SetVTextCenter, 0x7c0e7f6, "Vertical text centering"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dLabelDesc, kz2dDescDamaged)

void zC2dLabelDesc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2D label"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

// Without this the text table would keep a pointer to the destroyed label and call it at the next
// reload.
zC2dLabelDesc::~zC2dLabelDesc() { z2dDescUnlisten(*this, m_oText, m_oListener); }

zCString zC2dLabelDesc::GetDisplayText() const { return z2dDescDisplayText(m_oText, m_sTempText); }

const zCFont* zC2dLabelDesc::GetFontOrDefault() const { return z2dDescFontOrDefault(m_rFont); }

void zC2dLabelDesc::GetDebugName(zCString& out) const {
  out = m_sIdentifier.IsEmpty() ? GetDisplayText() : m_sIdentifier;
}

void zC2dLabelDesc::Prepare() {
  zC2dElementDesc::Prepare();
  z2dDescAcquire(m_rFont);
  z2dDescListen(*this, m_oText, m_oListener);
}

void zC2dLabelDesc::Release() {
  m_rFont.Release();
  z2dDescUnlisten(*this, m_oText, m_oListener);
  zC2dElementDesc::Release();
}

zFloat zC2dLabelDesc::GetAspect() {
  // An existing window may have been given another title than the description's text, so the shown
  // title is what gets measured.
  const zCString text = m_pWindow ? m_pWindow->m_sTitle : GetDisplayText();
  return z2dDescTextAspect(text, GetFontOrDefault());
}

zCUIWindow* zC2dLabelDesc::CreateWindow(zCUIWindow* pParent) {
  zCUILabel* label = zNewUILabel();
  zCUIWindow::SetParent(label, pParent);
  // Leaves the label out of input, so clicks on its text reach what lies behind it.
  ApplyWindowLook(label, true);
  const zCString text = GetDisplayText();
  if (!text.IsEmpty()) label->SetTitle(text);
  label->m_bDrawFrame = 0;
  label->SetTextColor(m_oColor);
  // Without a font of its own the window takes the UI's default one, the render module's.
  if (m_rFont.IsBound()) label->SetFont(m_rFont);
  label->m_iHAlign = zInt32(m_eHTextCenter);
  label->m_iVAlign = zInt32(m_eVTextCenter);
  return label;
}

void zC2dLabelDesc::Refresh() {
  zC2dElementDesc::Refresh();
  z2dDescAcquire(m_rFont);
}

void zC2dLabelDesc::ApplyLayout() {
  // The base has to run first: the text scale is computed from the height it gives the window.
  zC2dElementDesc::ApplyLayout();
  if (!m_pWindow) return;
  // The cast holds because this class's CreateWindow makes a label window on every path.
  auto* label = static_cast<zCUILabel*>(m_pWindow);
  const double lineHeight = double(m_fLineHeight) * double(m_pWindow->GetHeight());
  // Written as a negation so that a value that is not a number is caught as well. In these cases
  // the scale and the wrapping stay as they are.
  if (!(lineHeight > 0.0)) return;
  const zCFont* font = GetFontOrDefault();
  if (font && font->m_oAttributes.m_uLineHeight != 0) {
    // The line height is a share of the window's height: 0.5 of 100 pixels is 50, and with a font
    // whose lines are 25 high the scale becomes 2.0.
    label->m_fTextScale = zFloat(lineHeight / double(font->m_oAttributes.m_uLineHeight));
    label->UpdateContentSize();
  }
  label->m_bRendererWraps = m_bJustify ? 1 : 0;
}

void zC2dLabelDesc::Ui_SetFont(const zCTResourceRef<zCFont>& font) {
  m_rFont.Release();
  m_rFont = font;
  Refresh();
}

void zC2dLabelDesc::SetHTextCenter(zUInt32 u) {
  m_eHTextCenter = u;
  Refresh();
}

void zC2dLabelDesc::SetVTextCenter(zUInt32 u) {
  m_eVTextCenter = u;
  Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Button

Z_MEMBER_LIST(zC2dButtonDesc,
  Z_FIELD(m_oText, 0x79c5060, nullptr),
  Z_SAVED(m_rFont),
  zSince(1, Z_FIELD(m_sTempText, 0x79c5061, nullptr)),
  zSince(1, Z_FIELD(m_oTextColor, 0x79c5062, nullptr)),
  zSince(1, Z_FIELD(m_oTextColorHover, 0x79c5063, nullptr)),
  zSince(2, Z_FIELD(m_fTextZoom, 0x79c5fcb, nullptr)),
  Z_PROPERTY(Ui_GetFont, Ui_SetFont, 0x79c5b0c, nullptr),
  Z_SAVED(m_rPicture),
  Z_PROPERTY(Ui_GetPic, Ui_SetPic, 0x7895405, nullptr),
  Z_SAVED(m_rPictureHover),
  Z_PROPERTY(Ui_GetPicHover, Ui_SetPicHover, 0x78969b9, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dButtonDesc, kz2dDescDamaged)

void zC2dButtonDesc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2D Button"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

// Takes the listener off the text table, which would otherwise go on calling a destroyed button.
zC2dButtonDesc::~zC2dButtonDesc() { z2dDescUnlisten(*this, m_oText, m_oListener); }

zCString zC2dButtonDesc::GetDisplayText() const { return z2dDescDisplayText(m_oText, m_sTempText); }

const zCFont* zC2dButtonDesc::GetFontOrDefault() const { return z2dDescFontOrDefault(m_rFont); }

void zC2dButtonDesc::GetDebugName(zCString& out) const {
  if (!m_sIdentifier.IsEmpty()) {
    out = m_sIdentifier;
    return;
  }
  zCString label;
  z2dDescClassLabel(*this, label);
  out = GetDisplayText();
  out.AppendChar(' ');
  out.Append(label);
}

void zC2dButtonDesc::AcquireResources() {
  z2dDescAcquire(m_rFont);
  z2dDescAcquire(m_rPicture);
  z2dDescAcquire(m_rPictureHover);
}

void zC2dButtonDesc::Prepare() {
  zC2dElementDesc::Prepare();
  AcquireResources();
  z2dDescListen(*this, m_oText, m_oListener);
}

void zC2dButtonDesc::Release() {
  m_rFont.Release();
  m_rPicture.Release();
  m_rPictureHover.Release();
  z2dDescUnlisten(*this, m_oText, m_oListener);
  zC2dElementDesc::Release();
}

// The picture alone sets the aspect; the text has no influence on a button's missing size.
zFloat zC2dButtonDesc::GetAspect() {
  z2dDescAcquire(m_rPicture);
  return z2dDescTextureAspect(m_rPicture);
}

// Tests for a bound picture and does not bind it here, unlike zC2dPictureDesc. Prepare should
// therefore run before the windows are built, or a button with a picture may come out as a
// container.
zCUIWindow* zC2dButtonDesc::CreateWindow(zCUIWindow* pParent) {
  // Without a picture the button is a bare container: no rotation, clipping or input of its own.
  if (!m_rPicture.IsBound()) return CreateLayoutWindow(pParent, false);
  zCUIPictureButton* button = zCreateUIPictureButton(m_rPicture.GetHandle(), pParent);
  button->m_hPictureHover = m_rPictureHover.GetHandle();
  ApplyWindowLook(button, true);
  button->SetTitle(GetDisplayText());
  if (m_rFont.IsBound()) button->SetFont(m_rFont);
  button->SetTextColor(m_oTextColor);
  button->m_cHighlightTextColor = m_oTextColorHover;
  button->m_iHAlign = button->m_iVAlign = 1;
  // Only a named button is an input target: the others let clicks through to the windows behind.
  const zUInt8 clickable = m_sIdentifier.IsEmpty() ? 0 : 1;
  // The window keeps a pointer to this description for its clicks, so the description has to live
  // as long as the window can receive input.
  if (clickable) button->m_oClickHandler.Bind(this, &zC2dButtonDesc::OnWindowClick);
  // Has to follow ApplyWindowLook, which has just switched input off.
  button->m_bInteractive = button->m_bHandCursor = button->m_bKeyFollowsMouse = button->m_bNavigable = clickable;
  return button;
}

void zC2dButtonDesc::OnWindowClick(zSUIEvent* pEvent) { RouteClick(pEvent->m_iX, pEvent->m_iY); }

void zC2dButtonDesc::ApplyLayout() {
  zC2dElementDesc::ApplyLayout();
  // A button without a picture has a plain layout window, for which the cast below would be wrong;
  // the class id tells them apart.
  if (!m_pWindow || m_pWindow->GetClassId() != zCUIPictureButton::kClassId) return;
  const zCFont* font = m_rFont.Peek();
  if (!font || font->m_oAttributes.m_uLineHeight == 0) return;
  static_cast<zCUIPictureButton*>(m_pWindow)->m_fTextScale =
      zFloat(double(m_fTextZoom) * double(m_pWindow->GetHeight()) / double(font->m_oAttributes.m_uLineHeight));
}

void zC2dButtonDesc::Refresh() {
  zC2dElementDesc::Refresh();
  AcquireResources();
}

// As in the two picture setters below, the old reference is let go, the new one stored, and
// Refresh binds it through AcquireResources even when there is no window.
void zC2dButtonDesc::Ui_SetFont(const zCTResourceRef<zCFont>& font) {
  m_rFont.Release();
  m_rFont = font;
  Refresh();
}

void zC2dButtonDesc::Ui_SetPic(const zCTResourceRef<zCTexture>& picture) {
  m_rPicture.Release();
  m_rPicture = picture;
  Refresh();
}

void zC2dButtonDesc::Ui_SetPicHover(const zCTResourceRef<zCTexture>& picture) {
  m_rPictureHover.Release();
  m_rPictureHover = picture;
  Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Editor preview

namespace {

// At this scale 50 pixels make one unit of the drawing space.
constexpr zFloat kz2dPreviewUnitsPerPixel = 0.02f;

zCVec3 z2dPreviewPoint(zFloat x, zFloat y) {
  // Pixel y grows downwards and the drawing space's y upwards, hence the sign: pixel (100, 50)
  // becomes (2, -1, 0).
  return zCVec3(x * kz2dPreviewUnitsPerPixel, -y * kz2dPreviewUnitsPerPixel, 0.0f);
}

// The rectangle's corners in the drawing space, turned about its centre: top left, top right,
// bottom right, bottom left.
void z2dPreviewCorners(const zS2dElementRect& r, zFloat rotation, zCVec3 (&out)[4]) {
  const zCVec3 centre = z2dPreviewPoint(zFloat(r.m_iX) + zFloat(r.m_iWidth) * 0.5f, zFloat(r.m_iY) + zFloat(r.m_iHeight) * 0.5f);
  // The half sizes stay positive, as only points go through the flip of y; the top corners are
  // therefore the ones with +hy.
  const zFloat hx = zFloat(r.m_iWidth) * 0.5f * kz2dPreviewUnitsPerPixel;
  const zFloat hy = zFloat(r.m_iHeight) * 0.5f * kz2dPreviewUnitsPerPixel;
  // The turn of the Euler angles (0, 0, -rotation) in a space whose y points up.
  const zFloat c = std::cos(-rotation), s = std::sin(-rotation);
  const zFloat local[4][2] = {{-hx, hy}, {hx, hy}, {hx, -hy}, {-hx, -hy}};
  for (int i = 0; i < 4; ++i) {
    // Turns each offset about the centre, then adds the centre. For a quarter turn c is 0 and s is
    // -1, so the top left offset (-hx, hy) becomes (hy, hx), at the upper right: positive
    // rotations run clockwise.
    out[i] = zCVec3(centre.m_fX + c * local[i][0] - s * local[i][1], centre.m_fY + s * local[i][0] + c * local[i][1],
                    centre.m_fZ);
  }
}

void z2dPreviewOutline(zIDebugDrawer& drawer, const zCVec3 (&corners)[4], const zCColor& colour) {
  const zSDrawParams params(colour);
  // The remainder joins the last corner to the first and closes the outline.
  for (int i = 0; i < 4; ++i) drawer.DrawLine(corners[i], corners[(i + 1) % 4], params);
}

void z2dPreviewTexture(zIDebugDrawer& drawer, zCTResourceRef<zCTexture>& picture, const zS2dElementRect& r,
                       zFloat rotation) {
  z2dDescAcquire(picture);
  if (!picture.IsBound()) return;
  zCVec3 corners[4];
  z2dPreviewCorners(r, rotation, corners);
  zSDrawParams params;
  // Points at the caller's reference and not at a copy, which is why the picture is passed by
  // non-const reference.
  params.m_pTexture = &picture;
  params.m_bWireframe = 0;
  params.m_bAlphaBlend = 1;
  drawer.DrawQuad(corners[0], corners[1], corners[2], corners[3], params);
}

// Text whose line is `lineShare` of the element's height.
void z2dPreviewText(zIDebugDrawer& drawer, const zCString& text, const zCFont* font, const zS2dElementRect& r,
                    zFloat lineShare, const zCColor& colour, zUInt32 hAlign, zUInt32 vAlign) {
  // Besides skipping text that cannot be drawn, this keeps a zero line height out of the division
  // below.
  if (!font || text.IsEmpty() || font->m_oAttributes.m_uLineHeight == 0) return;
  zSDebugTextEx record;
  record.m_sText = text;
  // Corner A is the bottom left and corner B the top right: after the flip of y, A holds the
  // smaller coordinates on both axes.
  record.m_v3CornerA = z2dPreviewPoint(zFloat(r.m_iX), zFloat(r.m_iY + r.m_iHeight));
  record.m_v3CornerB = z2dPreviewPoint(zFloat(r.m_iX + r.m_iWidth), zFloat(r.m_iY));
  record.m_fScale = lineShare * zFloat(r.m_iHeight) * kz2dPreviewUnitsPerPixel / zFloat(font->m_oAttributes.m_uLineHeight);
  record.m_cColor = colour;
  record.m_iHAlign = zInt32(hAlign);
  record.m_iVAlign = zInt32(vAlign);
  drawer.DrawTextEx(record, const_cast<zCFont&>(*font));
}

}  // namespace

// Follows the rules of the real layout but needs no windows: the parent's rectangle is passed down
// in place of the parent window's size.
void zC2dElementDesc::DrawPreview(const zS2dElementRect& parent, zInt32 iDepth, zIDebugDrawer& drawer,
                                  const zCColor& selection) {
  zS2dElementRect r = ComputeRect(parent.m_iWidth, parent.m_iHeight, GetAspect());
  // ComputeRect answers relative to the parent, while drawing needs positions from the root, so
  // the parent's origin is added at each level.
  r.m_iX = z2dDescTrunc(double(r.m_iX) + double(parent.m_iX));
  r.m_iY = z2dDescTrunc(double(r.m_iY) + double(parent.m_iY));
  // An element that starts hidden shows as a grey outline, and nothing below it is drawn.
  if (!m_bInitiallyVisible) {
    zCVec3 corners[4];
    z2dPreviewCorners(r, m_fRotation, corners);
    z2dPreviewOutline(drawer, corners, zCColor(0.5f, 0.5f, 0.5f, 1.0f));
    return;
  }
  // The element is drawn before its children, so they come later in drawing order.
  DrawOwnPreview(r, drawer, selection);
  if (zUInt32(iDepth) + 1 >= z2D_ELEMENT_MAX_DEPTH) return;
  for (zC2dElementDesc* child : m_apChildren)
    if (child) child->DrawPreview(r, iDepth + 1, drawer, selection);
}

// Draws nothing unless the edition service exists and reports this element as selected. Overrides
// call it first and then add their own content, which is drawn whether selected or not.
void zC2dElementDesc::DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) {
  const zIEditionSelection* service = zGetEditionSelection();
  if (!service || !service->IsSelected(this)) return;
  zCVec3 corners[4];
  z2dPreviewCorners(rect, m_fRotation, corners);
  z2dPreviewOutline(drawer, corners, selection);
  const zCVec3 pivot = z2dPreviewPoint(zFloat(rect.m_iX) + zFloat(rect.m_iWidth) * GetPivotFraction(m_eHPivot),
                                       zFloat(rect.m_iY) + zFloat(rect.m_iHeight) * GetPivotFraction(m_eVPivot));
  // A square of 0.2 units, or 10 pixels at the preview scale, marks the pivot. Its size does not
  // depend on the element's.
  const zCVec3 square[4] = {pivot + zCVec3(-0.1f, 0.1f, 0.0f), pivot + zCVec3(0.1f, 0.1f, 0.0f),
                            pivot + zCVec3(0.1f, -0.1f, 0.0f), pivot + zCVec3(-0.1f, -0.1f, 0.0f)};
  for (int i = 0; i < 4; ++i) drawer.DrawLine(square[i], square[(i + 1) % 4], zSDrawParams::zSDrawParamsDefault);
}

void zC2dPictureDesc::DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) {
  zC2dElementDesc::DrawOwnPreview(rect, drawer, selection);
  z2dPreviewTexture(drawer, m_rPicture, rect, m_fRotation);
}

void zC2dLabelDesc::DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) {
  zC2dElementDesc::DrawOwnPreview(rect, drawer, selection);
  z2dPreviewText(drawer, GetDisplayText(), GetFontOrDefault(), rect, m_fLineHeight, m_oColor, m_eHTextCenter,
                 m_eVTextCenter);
}

void zC2dButtonDesc::DrawOwnPreview(const zS2dElementRect& rect, zIDebugDrawer& drawer, const zCColor& selection) {
  zC2dElementDesc::DrawOwnPreview(rect, drawer, selection);
  z2dPreviewTexture(drawer, m_rPicture, rect, m_fRotation);
  // Uses the text zoom as the line's share of the height, as ApplyLayout does, and alignment 1 on
  // both axes, as CreateWindow sets it.
  z2dPreviewText(drawer, GetDisplayText(), GetFontOrDefault(), rect, m_fTextZoom, m_oTextColor, 1, 1);
}
