#include "common/reflection/zValueHolder.h"

zCValueHolder& zCValueHolder::operator=(const zCValueHolder& other) {
  if (this == &other) return *this;
  Clear();
  m_pType = other.m_pType;
  if (other.m_bOwned && other.m_pInstance && other.m_pType) {
    void* memory = m_pType->Alloc();
    m_pInstance = m_pType->CopyConstruct(memory, other.m_pInstance);
    if (!m_pInstance) {
      // A type without a copy callback cannot be owned twice: the copy stays empty.
      m_pType->Free(memory);
      m_bOwned = false;
      return *this;
    }
    m_bOwned = true;
  } else {
    m_pInstance = other.m_pInstance;
    m_bOwned = false;
  }
  return *this;
}

void zCValueHolder::Clear() {
  if (m_bOwned && m_pInstance && m_pType) {
    m_pType->Destroy(m_pInstance);
    m_pType->Free(m_pInstance);
  }
  m_pType = nullptr;
  m_pInstance = nullptr;
  m_bOwned = false;
}

zCMetaElementRef::zCMetaElementRef(const zCValueHolder& value, zCMetaAspect* aspect, zInt32 index)
    : m_oValue(value), m_pAspect(aspect), m_iIndex(index) {
  if (!m_pAspect && m_oValue.m_pType) m_pAspect = m_oValue.m_pType->GetRootAspect();
}

zCMetaElementRef::~zCMetaElementRef() { m_oValue.Clear(); }
