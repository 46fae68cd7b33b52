#include "common/reflection/zMetaTypedMembers.h"

#include "common/reflection/zReflectTestClasses.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace {

struct Point {
  Z_REFLECT(Point, zCNullClass, 0x7E575301, concrete)
 public:
  float m_fX = 0.0f;
  float m_fY = 0.0f;
};

class Robot : public zISerializable {
  Z_REFLECT_OBJECT(Robot, zISerializable, 0x7E575302, concrete)
 public:
  bool Sc_CanReach(zInt iSteps, float fStride) const {
    ++m_iCalls;
    return float(iSteps) * fStride >= m_fDistance;
  }
  void Sc_Reset() { ++m_iCalls; }
  void Sc_MoveTo(const Point& target) { m_oPos = target; }
  const Point& Sc_GetPos() const { return m_oPos; }
  Counted Sc_MakeCounted() const { return Counted(); }
  Robot* Sc_GetSelf() { return this; }
  zSz Sc_GetName() const { return m_pszName; }

  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }

  mutable int m_iCalls = 0;
  float m_fDistance = 10.0f;
  Point m_oPos;
  float m_fRadius = 1.0f;
  zSz m_pszName = "R2";
};

zCMetaMethod* Declare(zUInt32 id) {
  zCMetaClass* meta = Robot::GetStaticMetaClass();
  if (zCMetaMethod* method = meta->FindMethodById(id, false)) return method;
  switch (id) {
    case 1: return Z_META_METHOD(meta, Robot, Sc_CanReach, 1, "Steps", "Stride");
    case 2: return Z_META_METHOD(meta, Robot, Sc_Reset, 2);
    case 3: return Z_META_METHOD(meta, Robot, Sc_MoveTo, 3, "Target");
    case 4: return Z_META_METHOD(meta, Robot, Sc_GetPos, 4);
    case 5: return Z_META_METHOD(meta, Robot, Sc_MakeCounted, 5);
    case 6: return Z_META_METHOD(meta, Robot, Sc_GetSelf, 6);
    default: return Z_META_METHOD(meta, Robot, Sc_GetName, 7);
  }
}

zCTArray<zCValueHolder> Arguments(std::initializer_list<zCValueHolder> holders) {
  zCTArray<zCValueHolder> arguments;
  for (const zCValueHolder& holder : holders) arguments.Append(holder);
  return arguments;
}

}  // namespace

TEST(zTMetaMethod, InvokeReadsTheArgumentsFromHoldersAndReturnsAnOwnedResult) {
  zCMetaMethod* canReach = Declare(1);
  ASSERT_EQ(canReach->GetParameterCount(), 2u);
  EXPECT_EQ(canReach->GetParameter(0)->GetType(), zGetBasicMetaClass<zEBasicTypeId::zInt>());
  EXPECT_EQ(canReach->GetParameter(1)->GetType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());
  EXPECT_TRUE(canReach->GetParameter(1)->GetName().Equals("Stride"_zl));
  EXPECT_EQ(canReach->GetReturn().GetType(), zGetBasicMetaClass<zEBasicTypeId::zBool>());
  EXPECT_TRUE(canReach->GetReturn().GetName().Equals("return"_zl));
  EXPECT_TRUE(canReach->IsConst());
  EXPECT_EQ(Robot::GetStaticMetaClass()->FindMethodById(1, false), canReach);

  Robot robot;
  zInt steps = 4;
  float stride = 3.0f;
  const zCTArray<zCValueHolder> arguments = Arguments({zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &steps, false),
                                                      zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &stride, false)});
  zCValueHolder result;
  ASSERT_TRUE(canReach->Invoke(&robot, arguments, &result));
  EXPECT_EQ(result.GetType(), zGetBasicMetaClass<zEBasicTypeId::zBool>());
  EXPECT_TRUE(result.IsOwned());
  EXPECT_TRUE(*static_cast<bool*>(result.GetInstance()));

  stride = 2.0f;
  ASSERT_TRUE(canReach->Invoke(&robot, arguments, &result));
  EXPECT_FALSE(*static_cast<bool*>(result.GetInstance())) << "the holders are read at each call";
  EXPECT_TRUE(canReach->Invoke(&robot, arguments, nullptr)) << "without a result holder the value is dropped";
  EXPECT_EQ(robot.m_iCalls, 3);
}

TEST(zTMetaMethod, ArgumentListsThatDoNotFitTheParametersAreRefusedWithoutACall) {
  zCMetaMethod* canReach = Declare(1);
  Robot robot;
  zInt steps = 4;
  float stride = 3.0f;
  zCValueHolder anInt(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &steps, false);
  zCValueHolder aFloat(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &stride, false);
  zCValueHolder result;

  EXPECT_FALSE(canReach->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({anInt}), &result));
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({aFloat, anInt}), &result)) << "holders of the wrong types";
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({anInt, zCValueHolder()}), &result)) << "an empty holder";
  EXPECT_FALSE(canReach->Invoke(nullptr, Arguments({anInt, aFloat}), &result));
  EXPECT_EQ(robot.m_iCalls, 0);
  EXPECT_EQ(result.GetInstance(), nullptr);
}

TEST(zTMetaMethod, AMethodReturningNothingLeavesTheResultHolderAlone) {
  zCMetaMethod* reset = Declare(2);
  EXPECT_EQ(reset->GetReturn().GetType(), zCNullClass::GetStaticMetaClass());
  EXPECT_FALSE(reset->IsConst());
  Robot robot;
  float kept = 5.0f;
  zCValueHolder result(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &kept, false);
  ASSERT_TRUE(reset->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(robot.m_iCalls, 1);
  EXPECT_EQ(result.GetInstance(), &kept);
  EXPECT_EQ(result.GetType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());
}

TEST(zTMetaMethod, AResultHolderIsEmptiedBeforeItTakesTheNewResult) {
  zCMetaMethod* make = Declare(5);
  zCMetaClass* counted = Counted::GetStaticMetaClass();
  Robot robot;
  {
    zCValueHolder result;
    ASSERT_TRUE(make->Invoke(&robot, zEmptyArguments(), &result));
    EXPECT_EQ(result.GetType(), counted);
    EXPECT_EQ(g_iLiveCounted, 1) << "the result is an owned copy; the returned temporary is gone";
    ASSERT_TRUE(make->Invoke(&robot, zEmptyArguments(), &result));
    EXPECT_EQ(g_iLiveCounted, 1) << "the previous result was destroyed first";
    zCValueHolder copy(result);
    EXPECT_EQ(g_iLiveCounted, 2) << "copying an owned holder makes a second instance";
  }
  EXPECT_EQ(g_iLiveCounted, 0);
}

TEST(zTMetaMethod, ReferencesPointersAndTextsTravelAsAddresses) {
  Robot robot;
  zCValueHolder result;

  // An argument by reference: a holder of the reference type owning a cell with the address.
  zCMetaMethod* moveTo = Declare(3);
  zCMetaType* pointRef = moveTo->GetParameter(0)->GetType();
  ASSERT_EQ(pointRef->GetKind(), zMETA_KIND_REFERENCE);
  Point target{};
  target.m_fX = 3.0f;
  const Point* address = &target;
  zCValueHolder byReference;
  ASSERT_TRUE(byReference.SetCopy(pointRef, &address));
  ASSERT_TRUE(moveTo->Invoke(&robot, Arguments({byReference}), nullptr));
  EXPECT_EQ(robot.m_oPos.m_fX, 3.0f);
  target.m_fX = 4.0f;
  EXPECT_TRUE(moveTo->Invoke(&robot, Arguments({zCValueHolder(Point::GetStaticMetaClass(), &target, false)}), nullptr))
      << "a holder of the referee itself is taken too";
  EXPECT_EQ(robot.m_oPos.m_fX, 4.0f);

  ASSERT_TRUE(Declare(4)->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(result.GetType(), pointRef);
  EXPECT_EQ(*static_cast<Point**>(result.GetInstance()), &robot.m_oPos) << "a reference result holds the referee's address";
  EXPECT_EQ(zHolderValueAddress(result), &robot.m_oPos);

  ASSERT_TRUE(Declare(6)->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(result.GetType()->GetKind(), zMETA_KIND_POINTER);
  EXPECT_EQ(*static_cast<Robot**>(result.GetInstance()), &robot);

  ASSERT_TRUE(Declare(7)->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(result.GetType(), zGetBasicMetaClass<zEBasicTypeId::zSz>());
  EXPECT_EQ(*static_cast<zSz*>(result.GetInstance()), robot.m_pszName) << "a text result points at the object's own text";
}

TEST(zTMetaProperty, GettersAnswerOwnedCopiesAndSettersTakeHoldersOfTheValueType) {
  zCMetaClass* meta = Robot::GetStaticMetaClass();
  zCMetaProperty* radius = Z_META_PROPERTY(meta, Robot, GetRadius, SetRadius, 0x10);
  zCMetaProperty* readOnly = Z_META_READ_ONLY_PROPERTY(meta, Robot, GetRadius, 0x11);
  EXPECT_TRUE(radius->GetName().Equals("GetRadius/SetRadius"_zl));
  EXPECT_TRUE(readOnly->GetName().Equals("GetRadius"_zl));
  EXPECT_EQ(radius->GetType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());
  EXPECT_TRUE(radius->IsWritable());
  EXPECT_FALSE(readOnly->IsWritable());

  Robot robot;
  zCValueHolder holder;
  ASSERT_TRUE(radius->GetValue(&robot, holder, -1));
  EXPECT_TRUE(holder.IsOwned());
  EXPECT_NE(holder.GetInstance(), &robot.m_fRadius);
  EXPECT_EQ(*static_cast<float*>(holder.GetInstance()), 1.0f);

  float wide = 6.0f;
  zCValueHolder value(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &wide, false);
  EXPECT_TRUE(radius->SetValue(&robot, value, -1));
  EXPECT_EQ(robot.m_fRadius, 6.0f);
  EXPECT_FALSE(readOnly->SetValue(&robot, value, -1));
  zInt notAFloat = 2;
  EXPECT_FALSE(radius->SetValue(&robot, zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &notAFloat, false), -1));
  EXPECT_EQ(robot.m_fRadius, 6.0f);
}
