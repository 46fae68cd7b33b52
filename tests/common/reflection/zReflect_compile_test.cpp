// Classes that the reflection glue must refuse to compile, one per ZTEST_GLUE_CASE; CTest builds
// each case and looks for the glue's own message (CMakeLists.txt beside this file). Without a case
// the file holds the same classes written correctly, which must compile with the same flags, so a
// refusal can only come from the check under test.

#include "common/reflection/zReflect.h"

namespace {

class zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueRoot, zCNullClass, 0x7E5710A0, abstract)

 public:
  virtual ~zCGlueRoot() = default;
};

// Polymorphic, but not reflected: a class may derive from it and still name zCGlueRoot.
class zCGlueUnrelated {
 public:
  virtual ~zCGlueUnrelated() = default;
};

#if !defined(ZTEST_GLUE_CASE)

class zCGlueChild : public zCGlueUnrelated, public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueChild, zCGlueRoot, 0x7E5710A1, concrete)
};

struct zCGlueValue {
  Z_REFLECT(zCGlueValue, zCNullClass, 0x7E5710A2, concrete)
  float m_fX = 0;
};

class zCGlueInterface : public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueInterface, zCGlueRoot, 0x7E5710A3, abstract)

 public:
  virtual void Run() = 0;
};

class zCGlueDescriptor : public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueDescriptor, zCGlueRoot, 0x7E5710A4, descriptor)
};

#elif ZTEST_GLUE_CASE == 1  // the reflected parent is no C++ base

class zCGlueChild : public zCGlueUnrelated {
  Z_REFLECT_OBJECT(zCGlueChild, zCGlueRoot, 0x7E5710A1, concrete)
};

#elif ZTEST_GLUE_CASE == 2  // the class names itself as its parent

class zCGlueChild : public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueChild, zCGlueChild, 0x7E5710A1, concrete)
};

#elif ZTEST_GLUE_CASE == 3  // Z_REFLECT_OBJECT would put a vtable pointer into a value class

struct zCGlueValue {
  Z_REFLECT_OBJECT(zCGlueValue, zCNullClass, 0x7E5710A2, concrete)
  float m_fX = 0;
};

#elif ZTEST_GLUE_CASE == 4  // concrete, yet it has a pure virtual function

class zCGlueInterface : public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueInterface, zCGlueRoot, 0x7E5710A3, concrete)

 public:
  virtual void Run() = 0;
};

#elif ZTEST_GLUE_CASE == 5  // a descriptor's own static constructor would never run

class zCGlueDescriptor : public zCGlueRoot {
  Z_REFLECT_OBJECT(zCGlueDescriptor, zCGlueRoot, 0x7E5710A4, descriptor)

 public:
  static void StaticConstructor(zCMetaClass* meta) {}
};

#endif

}  // namespace
