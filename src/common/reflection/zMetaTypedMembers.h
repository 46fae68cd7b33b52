#pragma once
// The declaring side of meta members: typed fields, properties and script methods, one record class
// per value type or member-function signature, and the functions and macros with which a class's
// static constructor declares them:
//
//   void zCShip::StaticConstructor(zCMetaClass* meta) {
//     zCurrentMemberGroup() = "Settings"_zl;
//     Z_META_FIELD(meta, zCShip, m_fSpeed, 0x1234)->SetUnit(&zUnitMeterPerSecond);
//     Z_META_PROPERTY(meta, zCShip, GetRadius, SetRadius, 0x1235);
//     Z_META_METHOD(meta, zCShip, Sc_GetDistanceTo, 0x1236, "Target");
//   }
//
// Ids are the declaring code's fixed constants; 0 takes the next automatic one.

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"

#include <bit>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

// The byte offset of a data member. On this ABI a pointer to data member is the member's offset in
// the class as a ptrdiff_t, for any class (offsetof is only valid on standard-layout classes).
template <class C, class M>
zUInt32 zMemberOffset(M C::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "pointers to data members hold the offset");
  return zUInt32(std::bit_cast<std::ptrdiff_t>(member));
}

// ---------------------------------------------------------------------------------------------------
// Fields

// A field of type T: stores by assignment, or by the type's AssignFrom where it has one: values
// that own parts or hold links into their holder (delegates, probes, signals) copy those their own
// way and have no copy assignment.
template <class T>
class zTMetaField final : public zCMetaField {
 protected:
  bool AssignValue(void* address, const void* value) const override {
    if constexpr (requires(T& a, const T& b) { { a.AssignFrom(b) } -> std::convertible_to<bool>; }) {
      return static_cast<T*>(address)->AssignFrom(*static_cast<const T*>(value));
    } else if constexpr (requires(T& a, const T& b) { a.AssignFrom(b); }) {
      static_cast<T*>(address)->AssignFrom(*static_cast<const T*>(value));
      return true;
    } else if constexpr (std::is_copy_assignable_v<T>) {
      *static_cast<T*>(address) = *static_cast<const T*>(value);
      return true;
    } else if constexpr (!std::is_copy_constructible_v<T>) {
      return RefuseAssignment();
    } else {
      return zCMetaField::AssignValue(address, value);
    }
  }
};

// A fixed array of T: elements are written one at a time, as the single field writes its value.
template <class T>
class zTMetaArrayField final : public zCMetaArrayField {
 protected:
  bool AssignValue(void* address, const void* value) const override {
    if constexpr (std::is_copy_assignable_v<T>) {
      *static_cast<T*>(address) = *static_cast<const T*>(value);
      return true;
    } else if constexpr (!std::is_copy_constructible_v<T>) {
      return RefuseAssignment();
    } else {
      return zCMetaArrayField::AssignValue(address, value);
    }
  }
};

// Gives a new field its id, name, the pending group and its offset, attaches it to the class and
// sets its type (after attaching, as the class's attach expects).
inline zCMetaField* zAttachMetaField(zCMetaClass* meta, zCMetaField* field, zUInt32 id, const zCStringView& name, zUInt32 offset,
                                     zCMetaType* type) {
  field->SetId(id);
  field->SetName(name);
  if (!zCurrentMemberGroup().IsEmpty()) field->m_sGroup = zCurrentMemberGroup();
  field->m_uOffset = offset;
  meta->AddField(field);
  field->SetType(type);
  return field;
}

// Declares a field of type T (an array field for T = E[N]) at the byte offset: id, name, the
// pending group, the offset; attaches it to the class; its type is T's (E's) meta type.
template <class T>
zCMetaField* zNewMetaField(zCMetaClass* meta, zUInt32 id, const zCStringView& name, zUInt32 offset) {
  zCMetaField* field;
  zCMetaType* type;
  if constexpr (std::is_bounded_array_v<T>) {
    using E = std::remove_cv_t<std::remove_extent_t<T>>;
    auto* arrayField = new zTMetaArrayField<E>();
    arrayField->m_uCount = zUInt32(std::extent_v<T>);
    field = arrayField;
    type = zTMetaTypeOf<E>();
  } else {
    field = new zTMetaField<std::remove_cv_t<T>>();
    type = zTMetaTypeOf<T>();
  }
  return zAttachMetaField(meta, field, id, name, offset, type);
}

// The same from a pointer to data member, taken as a member of C (of a base of C, too).
template <class C, class M, class B>
zCMetaField* zDeclareMetaField(zCMetaClass* meta, zUInt32 id, const zCStringView& name, M B::*member) {
  M C::*own = member;
  return zNewMetaField<M>(meta, id, name, zMemberOffset(own));
}

#define Z_META_FIELD(META, CLASS, MEMBER, ID) zDeclareMetaField<CLASS>(META, ID, zLiteral(#MEMBER), &CLASS::MEMBER)

// ---------------------------------------------------------------------------------------------------
// Member functions

template <class C, bool Const, class R, class... A>
class zTMetaMethod;

// What a pointer to member function is: its result, its class, constness, and the same function
// seen as a member of a class C derived from its own.
template <class F>
struct zTMemberFunction;

#define Z_MEMBER_FUNCTION_TRAITS(CONST_QUALIFIER, IS_CONST, NOEXCEPT_QUALIFIER)        \
  template <class R, class B, class... A>                                             \
  struct zTMemberFunction<R (B::*)(A...) CONST_QUALIFIER NOEXCEPT_QUALIFIER> {         \
    using Return = R;                                                                 \
    static constexpr bool kConst = IS_CONST;                                          \
    template <class C>                                                                \
    using Rebind = R (C::*)(A...) CONST_QUALIFIER;                                    \
    template <class C>                                                                \
    using Method = zTMetaMethod<C, IS_CONST, R, A...>;                                \
  };
Z_MEMBER_FUNCTION_TRAITS(, false, )
Z_MEMBER_FUNCTION_TRAITS(const, true, )
Z_MEMBER_FUNCTION_TRAITS(, false, noexcept)
Z_MEMBER_FUNCTION_TRAITS(const, true, noexcept)
#undef Z_MEMBER_FUNCTION_TRAITS

// The value a holder carries, as an lvalue of the parameter's value type; the holder has been
// checked against the parameter's type.
template <class P>
std::remove_cvref_t<P>& zArgumentOf(const zCValueHolder& holder) {
  static_assert(!std::is_rvalue_reference_v<P>, "script parameters are values or lvalue references");
  using V = std::remove_cvref_t<P>;
  return *static_cast<V*>(const_cast<void*>(zHolderValueAddress(holder)));
}

// A method of C with the signature R (A...), const or not.
template <class C, bool Const, class R, class... A>
class zTMetaMethod final : public zCMetaMethod {
 public:
  using Fn = std::conditional_t<Const, R (C::*)(A...) const, R (C::*)(A...)>;

  // Parameters take A's meta types, the return record R's (zCNullClass for void).
  explicit zTMetaMethod(Fn fn) : m_pfn(fn) {
    SetParameterCount(sizeof...(A));
    zUInt i = 0;
    ((m_aParameters[i++]->SetType(zTMetaTypeOf<A>())), ...);
    if constexpr (std::is_void_v<R>) m_oReturn.SetType(zCNullClass::GetStaticMetaClass());
    else m_oReturn.SetType(zTMetaTypeOf<R>());
  }

  bool IsConst() const override { return Const; }

  bool Invoke(void* target, const zCTArray<zCValueHolder>& arguments, zCValueHolder* result) const override {
    if (!target || arguments.GetCount() < sizeof...(A)) return false;
    for (zUInt i = 0; i < sizeof...(A); ++i) {
      if (!zHolderHoldsValueOf(arguments[i], m_aParameters[i]->GetType())) return false;
    }
    Call(static_cast<C*>(target), arguments, result, std::index_sequence_for<A...>());
    return true;
  }

 private:
  template <zSize... I>
  void Call(C* object, const zCTArray<zCValueHolder>& arguments, zCValueHolder* result, std::index_sequence<I...>) const {
    if constexpr (std::is_void_v<R>) {
      (object->*m_pfn)(zArgumentOf<A>(arguments[I])...);
    } else if constexpr (std::is_reference_v<R>) {
      // A copy of the referee, held as a value of its own type: methods answer references to
      // static values that their next call overwrites, so a kept address would change under the
      // holder.
      const std::remove_reference_t<R>& value = (object->*m_pfn)(zArgumentOf<A>(arguments[I])...);
      if (result) result->SetOwnedCopy(&value, false);
    } else {
      const R value = (object->*m_pfn)(zArgumentOf<A>(arguments[I])...);
      if (result) result->SetOwnedCopy(&value, false);
    }
  }

  Fn m_pfn;
};

// A typed method for the member function, taken as a member of C.
template <class C, class F>
zCMetaMethod* zNewMetaMethod(F function) {
  using Traits = zTMemberFunction<F>;
  typename Traits::template Rebind<C> own = function;
  return new typename Traits::template Method<C>(own);
}

// Declares a script method: the typed method, its fixed id, its name, the names of its first
// parameters; attached to the class.
template <class C, class F>
zCMetaMethod* zDeclareMetaMethod(zCMetaClass* meta, zUInt32 id, const zCStringView& name, F function, const zCharA* p0 = nullptr,
                                 const zCharA* p1 = nullptr, const zCharA* p2 = nullptr, const zCharA* p3 = nullptr) {
  zCMetaMethod* method = zNewMetaMethod<C>(function);
  method->SetNames(id, name, p0, p1, p2, p3);
  meta->AddMethod(method);
  return method;
}

#define Z_META_METHOD(META, CLASS, METHOD, ID, ...) \
  zDeclareMetaMethod<CLASS>(META, ID, zLiteral(#METHOD), &CLASS::METHOD __VA_OPT__(, ) __VA_ARGS__)

// The editor's texts of a declared method: help text, label and the result's label; a null text
// sets nothing.
inline zCMetaMethod* zDescribeMetaMethod(zCMetaMethod* method, zSz help, zSz label = nullptr, zSz resultLabel = nullptr) {
  if (help) method->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz(help));
  if (label) method->SetLabel(zCStringView::FromSz(label));
  if (resultLabel) method->GetReturn().SetLabel(zCStringView::FromSz(resultLabel));
  return method;
}

// The editor's view of parameter i of a declared method: its label, value unit and minimum text;
// a null one sets nothing. The minimum text is kept, not copied.
inline zCMetaMethod* zDescribeMetaParameter(zCMetaMethod* method, zUInt i, zSz label, const zSPhysicalUnit* unit = nullptr,
                                            zSz minimum = nullptr) {
  zCMetaParameter* parameter = method->GetParameter(i);
  if (label) parameter->SetLabel(zCStringView::FromSz(label));
  if (unit) parameter->SetUnit(unit);
  if (minimum) parameter->m_pszMin = minimum;
  return method;
}

// ---------------------------------------------------------------------------------------------------
// Properties

// A value of C reached through a getter and, unless S is std::nullptr_t, a setter.
template <class C, class G, class S>
class zTMetaProperty final : public zCMetaProperty {
 public:
  using Value = std::remove_cvref_t<typename zTMemberFunction<G>::Return>;
  using Getter = typename zTMemberFunction<G>::template Rebind<C>;
  static constexpr bool kHasSetter = !std::is_null_pointer_v<S>;
  using Setter = std::conditional_t<kHasSetter, S, std::nullptr_t>;

  zTMetaProperty(Getter getter, Setter setter) : m_pfnGetter(getter), m_pfnSetter(setter) { m_pType = zTMetaTypeOf<Value>(); }

  // An owned copy of the getter's result. A reference names a live object, which may be of a class
  // derived from the value type: the copy is of that class. A returned value is of its type exactly.
  bool GetValue(void* instance, zCValueHolder& holder, zInt index) const override {
    holder.Clear();
    if (!instance || !m_pfnGetter) return false;
    C* object = static_cast<C*>(instance);
    if constexpr (std::is_reference_v<typename zTMemberFunction<G>::Return>) {
      const Value& value = (object->*m_pfnGetter)();
      return holder.SetOwnedCopy(&value, true) != nullptr;
    } else {
      const Value value = (object->*m_pfnGetter)();
      return holder.SetOwnedCopy(&value, false) != nullptr;
    }
  }

  bool SetValue(void* instance, const zCValueHolder& holder, zInt index) const override {
    if constexpr (kHasSetter) {
      if (!instance || !m_pfnSetter || !zHolderHoldsValueOf(holder, m_pType)) return false;
      (static_cast<C*>(instance)->*m_pfnSetter)(*static_cast<Value*>(const_cast<void*>(zHolderValueAddress(holder))));
      return true;
    } else {
      return false;
    }
  }

  bool IsWritable() const override {
    if constexpr (kHasSetter) return m_pfnSetter != nullptr;
    else return false;
  }
  bool CanGet() const override { return m_pfnGetter != nullptr; }
  bool IsAccessorPair() const override { return kHasSetter; }

 private:
  Getter m_pfnGetter;
  Setter m_pfnSetter;
};

// Declares a property: named "getter/setter" (the getter's name alone without a setter), with its
// fixed id and the pending group; attached to the class.
template <class C, class G, class S>
zCMetaProperty* zNewMetaProperty(zCMetaClass* meta, zUInt32 id, const zCStringView& getterName, G getter,
                                 const zCStringView& setterName, S setter) {
  using Setter = std::conditional_t<std::is_null_pointer_v<S>, std::nullptr_t,
                                    typename zTMemberFunction<std::conditional_t<std::is_null_pointer_v<S>, G, S>>::template Rebind<C>>;
  auto* property = new zTMetaProperty<C, G, Setter>(getter, setter);
  property->SetId(id);
  zCString name(getterName);
  if (!setterName.IsEmpty()) {
    name.AppendChar('/');
    name.Append(setterName);
  }
  property->SetName(name);
  if (!zCurrentMemberGroup().IsEmpty()) property->m_sGroup = zCurrentMemberGroup();
  meta->AddProperty(property);
  return property;
}

#define Z_META_PROPERTY(META, CLASS, GETTER, SETTER, ID) \
  zNewMetaProperty<CLASS>(META, ID, zLiteral(#GETTER), &CLASS::GETTER, zLiteral(#SETTER), &CLASS::SETTER)
#define Z_META_READ_ONLY_PROPERTY(META, CLASS, GETTER, ID) \
  zNewMetaProperty<CLASS>(META, ID, zLiteral(#GETTER), &CLASS::GETTER, zEmptyViewA, nullptr)
