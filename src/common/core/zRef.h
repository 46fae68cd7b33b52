#pragma once
// Counted handles. A handle keeps its target's use count raised while it points there; it never
// frees the target. Whether a target whose count has fallen to zero goes away is its owner's
// decision (a resource's manager purges it), so every counting operation here is a plain
// increment or decrement and nothing compares the count with anything. Main thread only.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"

#include <cassert>
#include <type_traits>

// Base of every counted target (resources first of all): the number of handles pointing at it.
class zCRefCounted {
 public:
  zUInt GetUseCount() const { return m_uUseCount; }
  void AddUse() { ++m_uUseCount; }
  void DropUse() {
    assert(m_uUseCount != 0 && "use count dropped below zero");
    --m_uUseCount;
  }

  zUInt m_uUseCount = 0;

 protected:
  zCRefCounted() = default;
  // A copied target starts unshared: the handles belong to the original.
  zCRefCounted(const zCRefCounted&) {}
  zCRefCounted& operator=(const zCRefCounted&) { return *this; }
  ~zCRefCounted() = default;
};

namespace zRefDetail {
template <class T>
inline zCRefCounted* Counted(T* target) {
  static_assert(std::is_base_of_v<zCRefCounted, T>, "a counted handle needs a target derived from zCRefCounted");
  return static_cast<zCRefCounted*>(target);
}
}  // namespace zRefDetail

// The one-word form: a counted pointer. Resource references keep their loaded resource this way.
template <class T>
class zCTRefPtr {
 public:
  zCTRefPtr() = default;
  explicit zCTRefPtr(T* target) { *this = target; }
  zCTRefPtr(const zCTRefPtr& other) : m_pTarget(other.m_pTarget) {
    if (m_pTarget) zRefDetail::Counted(m_pTarget)->AddUse();
  }
  ~zCTRefPtr() { Release(); }

  // Decrement of the old target first, then increment of the new one: assigning a handle its own
  // target leaves the count unchanged.
  zCTRefPtr& operator=(T* target) {
    if (m_pTarget) zRefDetail::Counted(m_pTarget)->DropUse();
    m_pTarget = target;
    if (m_pTarget) zRefDetail::Counted(m_pTarget)->AddUse();
    return *this;
  }
  zCTRefPtr& operator=(const zCTRefPtr& other) { return *this = other.m_pTarget; }

  void Release() {
    if (!m_pTarget) return;
    zRefDetail::Counted(m_pTarget)->DropUse();
    m_pTarget = nullptr;
  }

  // For holders that manage the pointer themselves; only on a handle that holds a target.
  void AddRef() const {
    assert(m_pTarget && "AddRef on an empty handle");
    if (m_pTarget) zRefDetail::Counted(m_pTarget)->AddUse();
  }
  void DropRef() const {
    assert(m_pTarget && "DropRef on an empty handle");
    if (m_pTarget) zRefDetail::Counted(m_pTarget)->DropUse();
  }

  bool HasTarget() const { return m_pTarget != nullptr; }
  bool IsEmpty() const { return m_pTarget == nullptr; }
  T* Get() const { return m_pTarget; }
  T* operator->() const { return m_pTarget; }
  T& operator*() const { return *m_pTarget; }

  bool operator==(const zCTRefPtr& other) const { return m_pTarget == other.m_pTarget; }

 private:
  T* m_pTarget = nullptr;
};

// The handle {target, companion word}. The word travels with the handle for its holder; the
// counting operations never read or change it.
template <class T>
class zCTRef {
 public:
  zCTRef() = default;
  explicit zCTRef(zUInt word) : m_uWord(word) {}
  explicit zCTRef(T* target, zUInt word = 0) : m_uWord(word) { m_pTarget = target; }
  // A copy shares the target and takes the word it is given, not the source's.
  zCTRef(const zCTRef& other, zUInt word = 0) : m_pTarget(other.m_pTarget), m_uWord(word) {}

  zCTRef& operator=(T* target) {
    m_pTarget = target;
    return *this;
  }
  zCTRef& operator=(const zCTRef& other) {
    m_pTarget = other.m_pTarget.Get();
    return *this;
  }

  void Release() { m_pTarget.Release(); }
  void AddRef() const { m_pTarget.AddRef(); }
  void DropRef() const { m_pTarget.DropRef(); }

  bool HasTarget() const { return m_pTarget.HasTarget(); }
  bool IsEmpty() const { return m_pTarget.IsEmpty(); }
  T* Get() const { return m_pTarget.Get(); }
  T* operator->() const { return m_pTarget.Get(); }
  T& operator*() const { return *m_pTarget.Get(); }

  zUInt GetWord() const { return m_uWord; }

  bool operator==(const zCTRef& other) const { return Get() == other.Get(); }

 private:
  zCTRefPtr<T> m_pTarget;
  zUInt m_uWord = 0;
};

template <class T>
struct zTIsRelocatable<zCTRefPtr<T>> : std::true_type {};
template <class T>
struct zTIsRelocatable<zCTRef<T>> : std::true_type {};
