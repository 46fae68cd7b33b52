#pragma once
// Field constraints: rules a reflected member applies to a value whenever one is stored into it
// through a value holder (the editor's value setting among others), such as a minimum or a range.
// A member owns its constraints in its handlers array, in the order they were added, and deletes
// them with itself. Loading a saved object does not apply them.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"

#include <type_traits>

class zIFieldConstraint : public zIMetaMemberHandler {
 public:
  ~zIFieldConstraint() override = default;
  // Nothing in any constraint.
  virtual void Notify() {}
  // True in every constraint.
  virtual bool IsActive() const = 0;
  // Adjusts the value the holder points to, in place; true.
  virtual bool Apply(const zCValueHolder& value) const = 0;
  // Appends a description of the constraint.
  virtual void Describe(zCString& out) const = 0;
};

namespace zConstraintDetail {

template <class T>
concept Bound = std::is_same_v<T, zFloat> || std::is_same_v<T, zUInt>;

// The value a holder points to, when it holds one of the constraint's type; null otherwise.
template <Bound T>
T* ValueOf(const zCValueHolder& holder) {
  if (!zHolderHoldsValueOf(holder, zTMetaTypeOf<T>())) return nullptr;
  return static_cast<T*>(const_cast<void*>(zHolderValueAddress(holder)));
}

// Numbers as the braces formatter prints them by default: floats "%g", unsigned values "%lu".
template <Bound T>
void AppendNumber(zCString& out, T value) {
  if constexpr (std::is_same_v<T, zFloat>) out.AppendFormat("%g", double(value));
  else out.AppendFormat("%lu", static_cast<unsigned long>(value));
}

// Floats are compared in double precision.
template <Bound T>
auto Wide(T value) {
  if constexpr (std::is_same_v<T, zFloat>) return double(value);
  else return value;
}

}  // namespace zConstraintDetail

template <zConstraintDetail::Bound T>
class zCValueMinimum final : public zIFieldConstraint {
 public:
  explicit zCValueMinimum(T minimum) : m_tMinimum(minimum) {}
  bool IsActive() const override { return true; }
  bool Apply(const zCValueHolder& value) const override {
    if (T* v = zConstraintDetail::ValueOf<T>(value)) {
      if (zConstraintDetail::Wide(m_tMinimum) > zConstraintDetail::Wide(*v)) *v = m_tMinimum;
    }
    return true;
  }
  void Describe(zCString& out) const override {
    out.Append("minimum "_zl);
    zConstraintDetail::AppendNumber(out, m_tMinimum);
  }
  T m_tMinimum;
};

template <zConstraintDetail::Bound T>
class zCValueMaximum final : public zIFieldConstraint {
 public:
  explicit zCValueMaximum(T maximum) : m_tMaximum(maximum) {}
  bool IsActive() const override { return true; }
  bool Apply(const zCValueHolder& value) const override {
    if (T* v = zConstraintDetail::ValueOf<T>(value)) {
      if (zConstraintDetail::Wide(*v) > zConstraintDetail::Wide(m_tMaximum)) *v = m_tMaximum;
    }
    return true;
  }
  void Describe(zCString& out) const override {
    out.Append("maximum "_zl);
    zConstraintDetail::AppendNumber(out, m_tMaximum);
  }
  T m_tMaximum;
};

// Clamps to [minimum, maximum]; the bounds themselves map to themselves.
template <zConstraintDetail::Bound T>
class zCValueRange final : public zIFieldConstraint {
 public:
  zCValueRange(T minimum, T maximum) : m_tMinimum(minimum), m_tMaximum(maximum) {}
  bool IsActive() const override { return true; }
  bool Apply(const zCValueHolder& value) const override {
    if (T* v = zConstraintDetail::ValueOf<T>(value)) {
      const auto x = zConstraintDetail::Wide(*v);
      if (x <= zConstraintDetail::Wide(m_tMinimum)) *v = m_tMinimum;
      else if (x >= zConstraintDetail::Wide(m_tMaximum)) *v = m_tMaximum;
    }
    return true;
  }
  void Describe(zCString& out) const override {
    out.Append("clamp to range ["_zl);
    zConstraintDetail::AppendNumber(out, m_tMinimum);
    out.Append(".."_zl);
    zConstraintDetail::AppendNumber(out, m_tMaximum);
    out.AppendChar(']');
  }
  T m_tMinimum;
  T m_tMaximum;
};

// Constraints from the engine heap, for a member's AddHandler. Floats unless the type is named.
template <zConstraintDetail::Bound T = zFloat>
zCValueMinimum<T>* zNewValueMinimum(std::type_identity_t<T> minimum) {
  return new zCValueMinimum<T>(minimum);
}

template <zConstraintDetail::Bound T = zFloat>
zCValueMaximum<T>* zNewValueMaximum(std::type_identity_t<T> maximum) {
  return new zCValueMaximum<T>(maximum);
}

template <zConstraintDetail::Bound T = zFloat>
zCValueRange<T>* zNewValueRange(std::type_identity_t<T> minimum, std::type_identity_t<T> maximum) {
  return new zCValueRange<T>(minimum, maximum);
}

// Stores the holder's value into the member of the instance (element index of an array member).
// Without constraints the holder goes to the member as it is; otherwise an owned copy of its value
// is made, the constraints are applied to the copy in order (up to the first that does not answer
// true) and the copy is stored. The caller's holder and value are never changed.
bool zSetMemberValue(const zCMetaMember& member, void* instance, const zCValueHolder& holder, zInt index);
