/*
 * Exercises the typed method, property and field records that the Z_META macros create. Small
 * reflected classes serve as subjects, and their counters and kept values show whether a call or
 * store really took place. Arguments travel in as a list of zCValueHolder, each pairing a type
 * with an address, and results come back in a holder that owns its copy; field reads instead lend
 * an address inside the object. Metaclasses are shared by the process, so Declare and HolderField
 * look a record up before attaching it.
 */
#include "common/reflection/zMetaTypedMembers.h"

#include "common/math/zVec.h"
#include "common/reflection/zReflectTestClasses.h"
#include "common/core/zLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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
    // With the distance of 10, 4 steps of 3 reach 12 and answer true, while 4 steps of 2 reach 8
    // and answer false.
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

  // Mutable, so that the const Sc_CanReach can count its calls too.
  mutable int m_iCalls = 0;
  float m_fDistance = 10.0f;
  Point m_oPos;
  float m_fRadius = 1.0f;
  zSz m_pszName = "R2";
};

// Finds the record by id first, so a method is attached at most once however many tests ask for
// it. Any id outside 1 to 6 reaches the default, which registers under 7, so 7 is the one other id
// that may be passed.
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

// A base and a derived class whose methods are looked up by id, and a method that answers a vector
// it keeps in one static slot, as the "Game" functions do.
class zCMethodTestVehicle {
  Z_REFLECT(zCMethodTestVehicle, zCNullClass, 0x7E575303, concrete)
 public:
  virtual ~zCMethodTestVehicle() = default;
  void Sc_Honk() { ++m_iHonks; }
  int m_iHonks = 0;
};

class zCMethodTestTruck : public zCMethodTestVehicle {
  Z_REFLECT(zCMethodTestTruck, zCMethodTestVehicle, 0x7E575304, concrete)
 public:
  // Sc_Load and Sc_Unload stay empty: the tests look at the ids and owner of their records and do
  // not invoke them.
  void Sc_Load() {}
  void Sc_Unload() {}
  void Sc_SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
  const zCVec3& Sc_GetHeading() {
    // One vector for all trucks, rewritten by each call. The count makes successive answers of one
    // truck differ: x is 1 after the first call and 2 after the second.
    static zCVec3 s_heading;
    s_heading.Set(float(++m_iHeadings), 0.0f, 0.0f);
    return s_heading;
  }
  float m_fSpeed = 0.0f;
  int m_iHeadings = 0;
};

// A yard keeps a square and shows it as a polygon, by reference and by value.
class Yard {
  Z_REFLECT(Yard, zCNullClass, 0x7E575306, concrete)
 public:
  const Polygon& GetHull() const { return m_oSquare; }
  // Keeps the address and makes no copy, so a test can tell which object was handed over; the
  // pointer is good only while that object lives.
  void SetHull(const Polygon& hull) { m_pLastSet = &hull; }
  // Returning the square as a Polygon by value slices it: just the Polygon part is copied.
  Polygon GetSlice() const { return m_oSquare; }
  Square m_oSquare;
  const Polygon* m_pLastSet = nullptr;
};

// Copies the holders into a list. A copy of a borrowing holder still points at the caller's
// variable, so that variable must outlive the list; a copy of an owning holder has an instance of
// its own.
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

  // The list was built before this change, but its holder borrows stride, so the call sees 2
  // without a new list.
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
  // This holder and the next fit when given in this order, so the refusals below come from a
  // missing, swapped or empty argument or from the null object.
  zCValueHolder anInt(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &steps, false);
  zCValueHolder aFloat(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &stride, false);
  zCValueHolder result;

  EXPECT_FALSE(canReach->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({anInt}), &result));
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({aFloat, anInt}), &result)) << "holders of the wrong types";
  EXPECT_FALSE(canReach->Invoke(&robot, Arguments({anInt, zCValueHolder()}), &result)) << "an empty holder";
  EXPECT_FALSE(canReach->Invoke(nullptr, Arguments({anInt, aFloat}), &result));
  // Sc_CanReach counts each run, so 0 proves that the checks come before the call.
  EXPECT_EQ(robot.m_iCalls, 0);
  EXPECT_EQ(result.GetInstance(), nullptr);
}

TEST(zTMetaMethod, AMethodReturningNothingLeavesTheResultHolderAlone) {
  zCMetaMethod* reset = Declare(2);
  // A method without a return value is recorded with the type zCNullClass, so GetType gives a
  // usable type here too.
  EXPECT_EQ(reset->GetReturn().GetType(), zCNullClass::GetStaticMetaClass());
  EXPECT_FALSE(reset->IsConst());
  Robot robot;
  float kept = 5.0f;
  // Filled beforehand, so any clearing or writing by Invoke would show in its address or type.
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
    // The holder already owns a Counted. Had the old instance been left behind, the count would be
    // 2.
    ASSERT_TRUE(make->Invoke(&robot, zEmptyArguments(), &result));
    EXPECT_EQ(g_iLiveCounted, 1) << "the previous result was destroyed first";
    // Lives to the end of this block, as result does; both instances go there, which the 0 below
    // confirms.
    zCValueHolder copy(result);
    EXPECT_EQ(g_iLiveCounted, 2) << "copying an owned holder makes a second instance";
  }
  EXPECT_EQ(g_iLiveCounted, 0);
  ASSERT_TRUE(make->Invoke(&robot, zEmptyArguments(), nullptr));
  EXPECT_EQ(g_iLiveCounted, 0) << "without a result holder the value is dropped";
}

TEST(zTMetaMethod, ReferenceArgumentsPointersAndTextsTravelAsAddresses) {
  Robot robot;
  zCValueHolder result;

  // An argument by reference: a holder of the reference type owning a cell with the address.
  zCMetaMethod* moveTo = Declare(3);
  // The parameter is a Point by const reference, so its type is a separate reference type and not
  // Point's own metaclass.
  zCMetaType* pointRef = moveTo->GetParameter(0)->GetType();
  ASSERT_EQ(pointRef->GetKind(), zMETA_KIND_REFERENCE);
  Point target{};
  target.m_fX = 3.0f;
  const Point* address = &target;
  zCValueHolder byReference;
  // A value of a reference type is a cell with an address, so what SetCopy copies is the pointer,
  // not the point; hence the address of address. The target must outlive the holder.
  ASSERT_TRUE(byReference.SetCopy(pointRef, &address));
  ASSERT_TRUE(moveTo->Invoke(&robot, Arguments({byReference}), nullptr));
  EXPECT_EQ(robot.m_oPos.m_fX, 3.0f);
  target.m_fX = 4.0f;
  EXPECT_TRUE(moveTo->Invoke(&robot, Arguments({zCValueHolder(Point::GetStaticMetaClass(), &target, false)}), nullptr))
      << "a holder of the referee itself is taken too";
  EXPECT_EQ(robot.m_oPos.m_fX, 4.0f);

  ASSERT_TRUE(Declare(4)->Invoke(&robot, zEmptyArguments(), &result));
  // Both records name one and the same type for a const Point reference, although one describes a
  // parameter and the other a return.
  EXPECT_EQ(Declare(4)->GetReturn().GetType(), pointRef) << "the return record keeps the reference type";
  EXPECT_EQ(result.GetType(), Point::GetStaticMetaClass()) << "the holder keeps a copy of the referee";
  EXPECT_TRUE(result.IsOwned());
  EXPECT_NE(result.GetInstance(), &robot.m_oPos);
  EXPECT_EQ(static_cast<Point*>(result.GetInstance())->m_fX, 4.0f);

  ASSERT_TRUE(Declare(6)->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(result.GetType()->GetKind(), zMETA_KIND_POINTER);
  // The instance is a cell holding the pointer, so it is read as Robot** and dereferenced once to
  // get the robot's address.
  EXPECT_EQ(*static_cast<Robot**>(result.GetInstance()), &robot);

  ASSERT_TRUE(Declare(7)->Invoke(&robot, zEmptyArguments(), &result));
  EXPECT_EQ(result.GetType(), zGetBasicMetaClass<zEBasicTypeId::zSz>());
  // Compares addresses, not letters: the holder copied the pointer, so the text must live on for
  // the result to stay readable.
  EXPECT_EQ(*static_cast<zSz*>(result.GetInstance()), robot.m_pszName) << "a text result points at the object's own text";
}

TEST(zTMetaProperty, GettersAnswerOwnedCopiesAndSettersTakeHoldersOfTheValueType) {
  zCMetaClass* meta = Robot::GetStaticMetaClass();
  // Two records may share one getter as their ids differ; leaving out the setter is what makes the
  // second read-only.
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
  // C++ would convert 2 to a float, but the store compares types and refuses it, leaving 6 in
  // place.
  zInt notAFloat = 2;
  EXPECT_FALSE(radius->SetValue(&robot, zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &notAFloat, false), -1));
  EXPECT_EQ(robot.m_fRadius, 6.0f);
}

TEST(zTMetaMethod, MethodsWithoutAnIdTakeTheNextNegativeOneAndLookupsClimbToBasesOnlyWhenAsked) {
  zCMetaClass* vehicle = zCMethodTestVehicle::GetStaticMetaClass();
  zCMetaClass* truck = zCMethodTestTruck::GetStaticMetaClass();
  zCMetaMethod* honk = Z_META_METHOD(vehicle, zCMethodTestVehicle, Sc_Honk, 0x51);
  // Id 0 asks for an automatic one. Both come out negative when read as signed and differ from
  // each other, so they cannot meet a fixed id such as 0x51.
  zCMetaMethod* load = Z_META_METHOD(truck, zCMethodTestTruck, Sc_Load, 0);
  zCMetaMethod* unload = Z_META_METHOD(truck, zCMethodTestTruck, Sc_Unload, 0);

  EXPECT_LT(zInt32(load->GetId()), 0);
  EXPECT_LT(zInt32(unload->GetId()), 0);
  EXPECT_NE(load->GetId(), unload->GetId());
  EXPECT_EQ(truck->FindMethodById(load->GetId(), false), load);
  EXPECT_EQ(truck->FindMethodById(unload->GetId(), false), unload);
  EXPECT_EQ(load->GetOwner(), truck);

  // The second argument opens the search to base classes: Sc_Honk belongs to the vehicle, so the
  // truck finds it only with true.
  EXPECT_EQ(truck->FindMethodById(0x51, true), honk);
  EXPECT_EQ(truck->FindMethodById(0x51, false), nullptr);
  EXPECT_EQ(truck->FindMethodById(0x52, true), nullptr);

  zCMethodTestTruck object;
  EXPECT_TRUE(truck->FindMethodById(0x51, true)->Invoke(&object, zEmptyArguments(), nullptr));
  EXPECT_EQ(object.m_iHonks, 1) << "a base's method runs on the derived object";
}

TEST(zTMetaMethod, AVectorAnsweredByReferenceIsHeldAsItWasWhenTheMethodAnswered) {
  zCMetaMethod* heading = Z_META_METHOD(zCMethodTestTruck::GetStaticMetaClass(), zCMethodTestTruck, Sc_GetHeading, 0x53);
  EXPECT_EQ(heading->GetReturn().GetType()->GetKind(), zMETA_KIND_REFERENCE);
  zCMethodTestTruck truck;
  zCValueHolder first;
  zCValueHolder second;
  ASSERT_TRUE(heading->Invoke(&truck, zEmptyArguments(), &first));
  // Both calls return the same static vector. A holder that kept its address would now read 2 in
  // first as well.
  ASSERT_TRUE(heading->Invoke(&truck, zEmptyArguments(), &second));
  ASSERT_TRUE(zHolderHoldsValueOf(first, zCVec3::GetStaticMetaClass()));
  EXPECT_EQ(static_cast<const zCVec3*>(zHolderValueAddress(first))->m_fX, 1.0f) << "the next call overwrote the static vector";
  EXPECT_EQ(static_cast<const zCVec3*>(zHolderValueAddress(second))->m_fX, 2.0f);
}

TEST(zTMetaMethod, AFloatMethodHandedTheEmptyListIsNotCalled) {
  zCMetaMethod* setSpeed = Z_META_METHOD(zCMethodTestTruck::GetStaticMetaClass(), zCMethodTestTruck, Sc_SetSpeed, 0x55, "Speed");
  zCMethodTestTruck truck;
  // Not the default 0, so a call with a made-up zero would be noticed.
  truck.m_fSpeed = 7.0f;
  EXPECT_FALSE(setSpeed->Invoke(&truck, zEmptyArguments(), nullptr));
  EXPECT_EQ(truck.m_fSpeed, 7.0f);
  float speed = 3.0f;
  EXPECT_TRUE(setSpeed->Invoke(&truck, Arguments({zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &speed, false)}), nullptr));
  EXPECT_EQ(truck.m_fSpeed, 3.0f);
}

TEST(zTMetaProperty, AReferenceGetterGivesACopyOfTheRealClassAValueGetterOfTheValueType) {
  zCMetaClass* meta = Yard::GetStaticMetaClass();
  zCMetaProperty* hull = Z_META_PROPERTY(meta, Yard, GetHull, SetHull, 0x20);
  zCMetaProperty* slice = Z_META_READ_ONLY_PROPERTY(meta, Yard, GetSlice, 0x21);
  EXPECT_EQ(hull->GetType(), Polygon::GetStaticMetaClass());
  // Shapes may be alive already, so the final check compares with this count instead of 0.
  const int liveBefore = g_iLiveShapes;
  {
    Yard yard;
    yard.m_oSquare.m_dSide = 5.0;
    zCValueHolder holder;
    ASSERT_TRUE(hull->GetValue(&yard, holder, -1));
    EXPECT_TRUE(holder.IsOwned());
    // GetHull is declared to return a Polygon, but the object behind the reference is a Square;
    // its actual class decides the copy, so m_dSide survives.
    EXPECT_EQ(holder.GetType(), Square::GetStaticMetaClass());
    ASSERT_NE(holder.GetInstance(), &yard.m_oSquare);
    EXPECT_EQ(static_cast<Square*>(holder.GetInstance())->m_dSide, 5.0);

    // A by-reference setter is handed the held object itself.
    EXPECT_TRUE(hull->SetValue(&yard, holder, -1));
    EXPECT_EQ(yard.m_pLastSet, holder.GetInstance());

    // Reuses the holder, which drops the Square copy that m_pLastSet points to, so that pointer
    // must not be read after this call.
    ASSERT_TRUE(slice->GetValue(&yard, holder, -1));
    EXPECT_EQ(holder.GetType(), Polygon::GetStaticMetaClass());
    EXPECT_EQ(static_cast<Polygon*>(holder.GetInstance())->m_iCorners, 4);
  }
  EXPECT_EQ(g_iLiveShapes, liveBefore) << "every copy was destroyed";
}

// ---------------------------------------------------------------------------------------------------
// Fields by value kind: a value that cannot be assigned (a component that owns links into its object)
// and fixed arrays addressed element by element.

namespace {

// Its deleted copy operations leave a store no way to assign it, so SetValue has to refuse even a
// value of the right type.
class zCFieldTestPart {
  Z_REFLECT(zCFieldTestPart, zCNullClass, 0x7E575305, concrete)
 public:
  zCFieldTestPart() = default;
  zCFieldTestPart(const zCFieldTestPart&) = delete;
  zCFieldTestPart& operator=(const zCFieldTestPart&) = delete;
  // A mark to tell targets from source: the targets hold 1 and the source 7.
  int m_iLinks = 0;
};

class zCFieldTestHolder {
  Z_REFLECT(zCFieldTestHolder, zCNullClass, 0x7E575306, descriptor)
 public:
  zCFieldTestPart m_oSoundCpnt;
  zCFieldTestPart m_aoMusicCpts[2];
  float m_afRatio[3] = {0.5f, 1.5f, 2.5f};
  Counted m_aoRefs[40];
};

enum : zUInt32 { kSoundCpnt = 0x7E5753A1, kMusicCpts, kRatio, kRefs };

// Follows the same find-before-attach rule as Declare. The default attaches under kRefs, so an id
// outside the enum must not be passed.
zCMetaField* HolderField(zUInt32 id) {
  zCMetaClass* meta = zCFieldTestHolder::GetStaticMetaClass();
  if (zCMetaField* field = meta->FindFieldById(id, false)) return field;
  switch (id) {
    case kSoundCpnt: return Z_META_FIELD(meta, zCFieldTestHolder, m_oSoundCpnt, kSoundCpnt);
    case kMusicCpts: return Z_META_FIELD(meta, zCFieldTestHolder, m_aoMusicCpts, kMusicCpts);
    case kRatio: return Z_META_FIELD(meta, zCFieldTestHolder, m_afRatio, kRatio);
    default: return Z_META_FIELD(meta, zCFieldTestHolder, m_aoRefs, kRefs);
  }
}

// The bytes of an object, to tell that a refused write left every one of them.
template <class T>
std::vector<zUInt8> Bytes(const T& object) {
  // Padding bytes are included, so compare two snapshots of one object, not of two equal objects.
  const auto* at = reinterpret_cast<const zUInt8*>(&object);
  return std::vector<zUInt8>(at, at + sizeof(T));
}

}  // namespace

TEST(zTMetaField, AValueThatCannotBeAssignedIsRefusedWithOneErrorNamingTheMember) {
  const struct {
    zUInt32 id;
    const char* name;
    zInt index;
  } cases[] = {{kSoundCpnt, "m_oSoundCpnt", -1}, {kMusicCpts, "m_aoMusicCpts", 1}};
  for (const auto& [id, name, index] : cases) {
    SCOPED_TRACE(name);
    // Fetched before the capture starts, so the log holds just what comes after the setup.
    zCMetaField* field = HolderField(id);
    zCFieldTestHolder holder;
    holder.m_oSoundCpnt.m_iLinks = 1;
    holder.m_aoMusicCpts[1].m_iLinks = 1;
    zCFieldTestPart source;
    source.m_iLinks = 7;
    zCLogCapture log;
    EXPECT_FALSE(field->SetValue(&holder, zCValueHolder(zCFieldTestPart::GetStaticMetaClass(), &source, false), index));
    const std::string written = log.Written();
    // One line end means one message; rfind with position 0 then checks that the text starts with
    // Error.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    EXPECT_EQ(written.rfind("Error", 0), 0u) << written;
    EXPECT_NE(written.find(std::string("\"") + name + "\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"zCFieldTestHolder\""), std::string::npos) << written;
    EXPECT_EQ(holder.m_oSoundCpnt.m_iLinks, 1);
    EXPECT_EQ(holder.m_aoMusicCpts[1].m_iLinks, 1);
  }
}

TEST(zTMetaArrayField, ElementsAreAddressedByIndexAndAnIndexPastTheCountWritesNothing) {
  zCMetaField* ratios = HolderField(kRatio);
  zCMetaField* refs = HolderField(kRefs);
  zCFieldTestHolder holder;
  EXPECT_EQ(refs->GetElementCount(&holder), 40);
  EXPECT_EQ(ratios->GetElementCount(&holder), 3);

  zCValueHolder value;
  ASSERT_TRUE(ratios->GetValue(&holder, value, 2));
  // Two elements of 4 bytes lie before index 2, hence 8.
  EXPECT_EQ(value.m_pInstance, reinterpret_cast<zUInt8*>(&holder) + ratios->GetOffset() + 8);
  EXPECT_FALSE(value.m_bOwned);
  // Leaving the element open with -1 addresses the first one, as 0 does.
  for (zInt index : {-1, 0}) {
    ASSERT_TRUE(ratios->GetValue(&holder, value, index));
    EXPECT_EQ(value.m_pInstance, &holder.m_afRatio[0]);
  }

  float written = 9.0f;
  const zCValueHolder source(zTMetaTypeOf<float>(), &written, false);
  EXPECT_TRUE(ratios->SetValue(&holder, source, 2));
  EXPECT_EQ(holder.m_afRatio[2], 9.0f);
  // 3 is the first index past the three ratios, 4 lies further out and -2 is below the one
  // negative index allowed.
  for (zInt index : {3, 4, -2}) {
    SCOPED_TRACE(index);
    // Takes the whole object: a store at index 3 would land beyond m_afRatio, where looking at the
    // ratios alone would miss it.
    const std::vector<zUInt8> before = Bytes(holder);
    EXPECT_FALSE(ratios->SetValue(&holder, source, index));
    EXPECT_EQ(Bytes(holder), before);
  }
}

// ---------------------------------------------------------------------------------------------------
// Editor methods: no parameters, answering nothing or bool; the editor calls them without a holder.

namespace {

class zCEditorMethodProbe {
  Z_REFLECT(zCEditorMethodProbe, zCNullClass, 0x7E575307, concrete)
 public:
  bool Ui_Do() {
    ++m_iCalls;
    return true;
  }
  int m_iCalls = 0;
};

}  // namespace

TEST(zTMetaMethod, AnEditorMethodAnsweringBoolIsCalledOnceWithoutAHolderAndKeepsNothing) {
  zCMetaClass* meta = zCEditorMethodProbe::GetStaticMetaClass();
  // Looked up before it is declared, so running the test again does not attach a second record.
  zCMetaMethod* run = meta->FindMethodById(0x7E5753C1, false);
  if (!run) run = Z_META_METHOD(meta, zCEditorMethodProbe, Ui_Do, 0x7E5753C1);
  EXPECT_EQ(run->GetParameterCount(), 0u);
  EXPECT_EQ(run->GetReturn().GetType(), zTMetaTypeOf<bool>());
  zCEditorMethodProbe probe;
  EXPECT_TRUE(run->Invoke(&probe, zEmptyArguments(), nullptr));
  EXPECT_EQ(probe.m_iCalls, 1);

  zCValueHolder result;
  EXPECT_TRUE(run->Invoke(&probe, zEmptyArguments(), &result));
  EXPECT_EQ(probe.m_iCalls, 2);
  ASSERT_TRUE(result.IsOwned());
  EXPECT_TRUE(*static_cast<bool*>(result.GetInstance()));
}
