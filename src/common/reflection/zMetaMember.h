#pragma once
// The records that a meta class owns besides its attributes: fields and properties (linked in the
// class's member chain), methods with their parameters, aspects and access adapters. Static
// constructors declare them once at start-up (zMetaTypedMembers.h has the declaring functions);
// savers, loaders, the editor's property panels and the visual-scripting system read them.
//
// Members reach values through zCValueHolder (zValueHolder.h): a field hands out a borrowed view of
// the value inside an instance, a property an owned copy of its getter's result, and a method takes
// its arguments from holders and answers its result in one.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/reflection/zMetaItem.h"
#include "common/core/zPhysicalUnit.h"

class zCMetaClass;
class zCMetaType;
class zCMetaAspect;
class zCMetaAdapter;
class zCValueHolder;
class zCMemberCursor;

// The icon every member starts with.
inline constexpr zCStringView zMETA_DEFAULT_MEMBER_ICON = "@ui\\uiDefaultIcon.png"_zl;

// A record attached to a meta class.
class zCMetaAttachable : public zCMetaItem {
 public:
  virtual void SetOwner(zCMetaClass* owner) { m_pOwner = owner; }
  zCMetaClass* GetOwner() const { return m_pOwner; }
  zCMetaType* GetType() const { return m_pType; }
  void SetType(zCMetaType* type) { m_pType = type; }

  zCMetaClass* m_pOwner = nullptr;
  zCMetaType* m_pType = nullptr;  // the type of the member's value, or null
};

// An object a member owns and deletes with itself: the field constraints that value stores apply.
class zIMetaMemberHandler : public zCMetaHeapObject {
 public:
  virtual ~zIMetaMemberHandler() = default;
};

// Base of fields and properties: the value operations, the chain link, the group and the units.
class zCMetaMember : public zCMetaAttachable {
 public:
  // The default member icon; flags 0x08 and 0x20 clear.
  zCMetaMember();
  ~zCMetaMember() override;
  // The item's clear, then the handlers are deleted.
  void Clear() override;

  // -1 for a single value; the number of elements of an array member (the instance's, for members
  // whose count lives in the instance).
  virtual zInt GetElementCount(const void* instance) const { return -1; }
  // Empties the holder and fills it with the member's value in the instance (index -1 or 0: the
  // value itself or the first element; i: element i of an array member). False, with the holder
  // left empty, when the member cannot answer.
  virtual bool GetValue(void* instance, zCValueHolder& holder, zInt index) const;
  // Stores the holder's value into the instance. False, leaving the instance unchanged, when the
  // member cannot be written, the index is outside it or the holder's value is not of its type.
  virtual bool SetValue(void* instance, const zCValueHolder& holder, zInt index) const;
  virtual bool IsWritable() const { return false; }

  zCMetaMember* GetNextInChain() const { return m_pNextInChain; }
  zCMetaAspect* GetAspect() const { return m_pAspect; }
  const zCString& GetGroup() const { return m_sGroup; }

  // The storage unit becomes the unit; the display unit the family's preferred one when that
  // differs from it.
  void SetUnit(const zSPhysicalUnit* unit) { m_oUnits.Set(unit); }
  const zSPhysicalUnitPair& GetUnits() const { return m_oUnits; }
  bool HasUnit() const { return m_oUnits.HasUnit(); }

  // Keeps the adapter (and owns it) under the class id of the interface it implements, replacing
  // one kept under the same id; its aspect becomes the root aspect of the member's type.
  zCMetaAdapter* AddAdapter(zCMetaAdapter* adapter);
  // The adapter kept for the interface class id, or null.
  zCMetaAdapter* FindAdapter(zUInt32 interfaceClassId) const;

  zIMetaMemberHandler* AddHandler(zIMetaMemberHandler* handler) {
    m_aHandlers.Append(handler);
    return handler;
  }
  const zCTArray<zIMetaMemberHandler*>& GetHandlers() const { return m_aHandlers; }

  zCMetaMember* m_pNextInChain = nullptr;  // the member declared before this one in its class
  zCMetaAspect* m_pAspect = nullptr;       // the root aspect of its class
  zCString m_sGroup;                       // the pending group text when it was declared
  zSPhysicalUnitPair m_oUnits;
  zCTArray<zIMetaMemberHandler*> m_aHandlers;

 private:
  void DeleteHandlers();
};

// A value at a byte offset inside an instance of the owner class.
class zCMetaField : public zCMetaMember {
 public:
  zCMetaField() { SetFlags(zMETA_TYPE | zMETA_DEFAULTS, 0); }
  zInt GetKind() const override { return zMETA_KIND_FIELD; }

  // A borrowed view {type, address, not owned} of the value.
  bool GetValue(void* instance, zCValueHolder& holder, zInt index) const override;
  // Replaces the value in place by a copy of the holder's.
  bool SetValue(void* instance, const zCValueHolder& holder, zInt index) const override;
  bool IsWritable() const override { return true; }

  // The address of the value (index -1 or 0) or of element index; null when there is no instance,
  // no type, or the index is outside the field.
  void* GetAddress(void* instance, zInt index) const;
  zUInt32 GetOffset() const { return m_uOffset; }
  // Appends one new member cursor lending the field's value in the instance (index -1), or one per
  // element of a fixed-array field with its index (zValueCursor.cpp). The array owns them.
  void Visit(void* instance, zCTArray<zCMemberCursor*>& cursors) const;

  zUInt32 m_uOffset = 0;  // byte offset of the value inside an instance of the owner

 protected:
  // Puts a copy of value at address, where a value of the field's type lives: the base destroys it
  // in place through the type and copy-constructs the new one; typed fields assign.
  virtual bool AssignValue(void* address, const void* value) const;
  // The answer of a field whose value cannot be assigned (a component that owns links into its
  // object): one error naming the member and its class, and false; the value stays as it was.
  bool RefuseAssignment() const;
};

// A fixed array of count elements of the field's type, starting at the offset.
class zCMetaArrayField : public zCMetaField {
 public:
  zInt GetElementCount(const void* instance) const override { return zInt(m_uCount); }

  zUInt32 m_uCount = 0;
};

// A value reached through accessors; the typed properties (zTMetaProperty) hold them.
class zCMetaProperty : public zCMetaMember {
 public:
  zCMetaProperty() { SetFlags(zMETA_TYPE | zMETA_CALLABLE, 0); }
  zInt GetKind() const override { return zMETA_KIND_PROPERTY; }

  // A property is written only when it has a setter; the editor and the value access ask this
  // before they write.
  bool CanSet() const { return IsWritable(); }
  // Every property has a getter.
  virtual bool CanGet() const { return true; }
  // A getter paired with a setter, as opposed to a read-only getter.
  virtual bool IsAccessorPair() const { return false; }

  zCString m_sAccessor;  // the text the property's label is built in
};

// A parameter of a callable, or its "return" record. Its id comes from the member-id counter.
class zCMetaParameter : public zCMetaItem {
 public:
  zCMetaParameter();
  zInt GetKind() const override { return zMETA_KIND_PARAMETER; }
  zCMetaType* GetType() const { return m_pType; }
  void SetType(zCMetaType* type) { m_pType = type; }
  void SetUnit(const zSPhysicalUnit* unit) { m_oUnits.Set(unit); }

  zCMetaType* m_pType = nullptr;  // the value type; zCNullClass in the return record of a method returning nothing
  zSPhysicalUnitPair m_oUnits;
  const zCharA* m_pszMin = nullptr;  // editor limits, plain texts ("0", "255") or null
  const zCharA* m_pszMax = nullptr;
};

// Base of methods: the parameters, the "return" record and the display name.
class zCMetaCallable : public zCMetaAttachable {
 public:
  zCMetaCallable();
  ~zCMetaCallable() override;
  // The item's clear; the parameters and the display name go too.
  void Clear() override;
  // Also sets the display name: the name without its prefixes (zStripMemberPrefix).
  const zCString& SetName(const zCStringView& name) override;

  // The display name, "Sc_GetDistanceTo" shown as "GetDistanceTo".
  const zCString& GetStrippedName() const { return m_sStrippedName; }
  zUInt GetParameterCount() const { return m_aParameters.GetCount(); }
  zCMetaParameter* GetParameter(zUInt i) const { return m_aParameters[i]; }
  const zCTArray<zCMetaParameter*>& GetParameters() const { return m_aParameters; }
  zCMetaParameter& GetReturn() { return m_oReturn; }
  const zCMetaParameter& GetReturn() const { return m_oReturn; }
  // New parameter records up to the count, unnamed; surplus ones deleted.
  void SetParameterCount(zUInt count);
  // The naming step of a declaration: the id, the name, then the names of the first parameters
  // (null or empty texts name nothing).
  void SetNames(zUInt32 id, const zCStringView& name, const zCharA* p0 = nullptr, const zCharA* p1 = nullptr,
                const zCharA* p2 = nullptr, const zCharA* p3 = nullptr);

  zCTArray<zCMetaParameter*> m_aParameters;
  zCMetaParameter m_oReturn;
  zCString m_sStrippedName;

 private:
  void DeleteParameters();
};

// The holders a method's arguments come in, one per parameter in parameter order. Also the name of
// the value holder in the game-object framework.
using zCGoDelegateArgument = zCValueHolder;

// A script method: a member function invoked with its arguments in value holders.
class zCMetaMethod : public zCMetaCallable {
 public:
  zCMetaMethod() { SetFlags(zMETA_CALLABLE, 0); }
  zInt GetKind() const override { return zMETA_KIND_METHOD; }
  // True for a const member function.
  virtual bool IsConst() const = 0;
  // Calls the method on the target (an instance of the owner class or of a class derived from it)
  // with the arguments; when it returns a value and a result holder is given, the holder is emptied
  // and then owns a copy of the result (of the referee, for a method answering a reference; a
  // pointer or a text is copied as the pointer). A method returning nothing leaves the holder
  // alone. Answers false without calling when there is no target, fewer holders than parameters,
  // or a holder without a value of its parameter's type.
  virtual bool Invoke(void* target, const zCTArray<zCValueHolder>& arguments, zCValueHolder* result) const = 0;
};

// The one shared, always empty argument list of calls without arguments.
const zCTArray<zCValueHolder>& zEmptyArguments();
// Fills the array with one holder per parameter of the callable, in parameter order, each owning a
// default value of its parameter's type: 0, false, the empty text, a null pointer, a default-made
// object. What a caller that has no arguments to give hands a method that takes some, so that the
// method reads only values of its own types. False, with the array emptied, when a parameter's type
// cannot make a value.
bool zMakeDefaultArguments(const zCMetaCallable& callable, zCTArray<zCValueHolder>& arguments);

// A callable of kind 5; nothing makes one.
class zCMetaFunction : public zCMetaCallable {
 public:
  zInt GetKind() const override { return zMETA_KIND_FUNCTION; }
};

// A view of a class under which its adapters are grouped; each root class has a default one.
class zCMetaAspect : public zCMetaAttachable {
 public:
  zInt GetKind() const override { return zMETA_KIND_ASPECT; }
  bool IsDefault() const { return m_bDefault; }
  // A test of a value (true by default) and an action on it (nothing by default).
  virtual bool TestValue(void* value) const { return true; }
  virtual void ApplyToValue(void* value) const {}
  virtual bool Query() const { return false; }
  // How many elements of the aspect an instance offers the editor's pick and draw adapters: the
  // count callback's answer for the instance, else 1 (the object itself).
  virtual zInt GetElementCount(const void* instance) const {
    return m_pfnElementCount ? m_pfnElementCount(instance) : 1;
  }

  using zFnElementCount = zInt (*)(const void* instance);
  bool m_bDefault = false;
  zFnElementCount m_pfnElementCount = nullptr;
};

// An aspect whose test and action are functions.
class zCCallbackMetaAspect : public zCMetaAspect {
 public:
  using zFnTest = bool (*)(void* value);
  using zFnAction = void (*)(void* value);
  static bool AlwaysTrue(void*) { return true; }
  static void DoNothing(void*) {}

  bool TestValue(void* value) const override { return m_pfnTest(value); }
  void ApplyToValue(void* value) const override { m_pfnAction(value); }

  zFnTest m_pfnTest = &AlwaysTrue;
  zFnAction m_pfnAction = &DoNothing;
};

// Intrusive list {count, first, last} of a class's adapters; it never owns them by itself, the
// class deletes them.
struct zSMetaAdapterList {
  zUInt32 m_uCount = 0;
  zCMetaAdapter* m_pFirst = nullptr;
  zCMetaAdapter* m_pLast = nullptr;
};

// An access interface implemented for a class under an aspect.
class zCMetaAdapter : public zCMetaAttachable {
 public:
  zCMetaAdapter() { m_uFlags = zMETA_TYPE; }
  zInt GetKind() const override { return zMETA_KIND_ADAPTER; }
  // The embedded interface object.
  virtual void* GetInterface() = 0;
  // The meta class of the interface it implements; FindAdapter compares against it.
  virtual zCMetaClass* GetInterfaceMetaClass() const = 0;
  virtual zInt Query() const { return 0; }

  zCMetaAspect* GetAspect() const { return m_pAspect; }

  zCMetaAdapter* m_pPrevious = nullptr;
  zCMetaAdapter* m_pNext = nullptr;
  zSMetaAdapterList* m_pList = nullptr;
  zCMetaAspect* m_pAspect = nullptr;
};

// The attribute in which a member keeps an adapter; the key is the interface's class id.
class zCMetaAdapterAttribute : public zCMetaAttribute {
 public:
  zCMetaAdapterAttribute(zUInt32 key, zCMetaAdapter* adapter) : zCMetaAttribute(key), m_pAdapter(adapter) {}
  ~zCMetaAdapterAttribute() override;
  void SetAdapter(zCMetaAdapter* adapter);

  zCMetaAdapter* m_pAdapter;
};

// Member ids that the declaring code does not fix come from one counter: -1, -2, -3 ... in the
// order they are taken, across all classes. A new registry (zCMetaClassLister::ResetObject) starts
// the count again at -1.
zInt32 zTakeMetaMemberId();
void zResetMetaMemberIds();

// The group text that static constructors set before a run of member declarations; every member
// declared while it is not empty copies it. The registry empties it around each static constructor.
zCString& zCurrentMemberGroup();

// ---------------------------------------------------------------------------------------------------
// Labels

// Leading "_" skipped; then "Ui", "UI", "Sc", "SC" removed in turn, each when the text starts with
// it; then leading "_" skipped again: "Sc_GetDistanceTo" becomes "GetDistanceTo".
zCString zStripMemberPrefix(const zCStringView& text);
// The first character upper-cased; then every digit and every upper-case letter gets a space
// before it (the letter lowered), "_" becomes a space: "GetDistanceTo" gives "Get distance to",
// "Pos2D" gives "Pos 2 d".
zCString zMakeMemberLabel(const zCStringView& text);
// The label a member without one is given after start-up: methods from their display name, fields
// from their name's first upper-case letter on (none without one), properties from their setter's
// name (or their own) without prefixes and without a leading "Is", "Get" or "Set".
void zMakeMissingLabel(zCMetaAttachable& member);
// Init-term callback (priority 3800, start-up only): every member of every registered class that
// has no label gets one.
void zGenerateDummyLabels(bool start);

// The path of a member reached through enclosing members, for the editor's value views:
// "{" then each enclosing member's display name and ".", then the member's, then "}".
void zAppendMemberPath(zCString& out, const zCMetaItem* const* enclosing, zUInt count, const zCMetaItem& member);
void zAppendMemberPath(zCStringW& out, const zCMetaItem* const* enclosing, zUInt count, const zCMetaItem& member);
