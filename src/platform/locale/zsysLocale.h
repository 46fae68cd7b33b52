#pragma once
// Numbers in data files are written and read with '.' as the decimal point whatever locale a
// library may have set for the process: this scope switches the calling thread to the "C" locale
// for formatting and scanning, and back when it ends.

namespace zsys {

class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* m_pPrevious;
};

}  // namespace zsys
