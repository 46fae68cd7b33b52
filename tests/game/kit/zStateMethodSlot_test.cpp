/*
 * Drives a state slot that holds one handler method of its owner and calls it with an enter,
 * update or leave phase. The owner logs the calls, and the tests compare the log after each step.
 * Set and Replace differ in whether the old handler is told to leave, and a last test covers
 * handlers from a second base class.
 */
#include "game/kit/zStateMethodSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Its int comes first in Owner, so Base2 does not start at the owner's address.
struct First {
  int iFirst = 1;
};
struct Base2 {
  int iSecond = 2;
  void Shared(zEStatePhase ePhase, const zSTimePair* pTime);
};

// The owner records every call of its handlers: which handler, which phase, which time pair.
struct Owner : First, Base2 {
  struct Call {
    std::string handler;
    zEStatePhase ePhase;
    const zSTimePair* pTime;
    // Time pairs are compared by address, so the slot must hand on the very pair it was given, not
    // a copy.
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  zCTStateMethodSlot<Owner> m_oState;

  void H1(zEStatePhase ePhase, const zSTimePair* pTime) { calls.push_back({"h1", ePhase, pTime}); }
  void H2(zEStatePhase ePhase, const zSTimePair* pTime) { calls.push_back({"h2", ePhase, pTime}); }
};

// Defined after Owner because the cast down needs the complete type. It also needs a correct Base2
// address: with the owner's own address, the log would be looked for in the wrong place.
void Base2::Shared(zEStatePhase ePhase, const zSTimePair* pTime) {
  static_cast<Owner*>(this)->calls.push_back({"shared", ePhase, pTime});
}

using Call = Owner::Call;

}  // namespace

TEST(zStateMethodSlot, HandlersGetEnterLeaveAndUpdateInTheirOrder) {
  Owner o;
  const zSTimePair t1{0.5f, 1.0f}, t2{0.25f, 2.0f}, t3{0.0f, 0.0f};
  EXPECT_TRUE(o.m_oState.IsEmpty());

  o.m_oState.Set(o, &Owner::H1, &t1);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h1", zSTATE_PHASE_ENTER, &t1}}));

  o.calls.clear();
  o.m_oState.Replace(o, &Owner::H1, &t2);
  EXPECT_TRUE(o.calls.empty()) << "the current handler again changes nothing";

  o.m_oState.Replace(o, &Owner::H2, &t2);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h1", zSTATE_PHASE_LEAVE, &t2}, {"h2", zSTATE_PHASE_ENTER, &t2}}));
  EXPECT_EQ(o.m_oState.Get(), &Owner::H2);

  o.calls.clear();
  o.m_oState.Update(o, &t3);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h2", zSTATE_PHASE_UPDATE, &t3}}));

  o.calls.clear();
  o.m_oState.Clear(o, &t1);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h2", zSTATE_PHASE_LEAVE, &t1}}));
  EXPECT_TRUE(o.m_oState.IsEmpty());
}

// Set tells the new handler to enter but not the old one to leave. Replace and
// zVhStateMachineSetState send the leave first, then the enter.
TEST(zStateMethodSlot, SetLeavesNothingAndAnEmptySlotCallsNothing) {
  Owner o;
  const zSTimePair t{0.1f, 3.0f};
  o.m_oState.Update(o, &t);
  o.m_oState.Clear(o, &t);
  EXPECT_TRUE(o.calls.empty()) << "update and clear of an empty slot";

  o.m_oState.Replace(o, &Owner::H1, &t);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h1", zSTATE_PHASE_ENTER, &t}})) << "from empty only the enter is sent";

  o.calls.clear();
  o.m_oState.Set(o, &Owner::H2, &t);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h2", zSTATE_PHASE_ENTER, &t}})) << "no leave for the handler Set replaced";

  o.calls.clear();
  zVhStateMachineSetState(o.m_oState, o, &Owner::H1, &t);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"h2", zSTATE_PHASE_LEAVE, &t}, {"h1", zSTATE_PHASE_ENTER, &t}}));
}

TEST(zStateMethodSlot, AMethodOfABaseThatDoesNotStartTheOwnerIsCalledOnThatBase) {
  Owner o;
  const zSTimePair t{0.1f, 3.0f};
  o.m_oState.Set(o, &Base2::Shared, &t);
  // The same base method compares equal to the stored one, so no second enter is logged.
  o.m_oState.Replace(o, &Base2::Shared, &t);
  EXPECT_EQ(o.calls, (std::vector<Call>{{"shared", zSTATE_PHASE_ENTER, &t}}));

  using Bound = zSBoundMethod<Owner, void(zEStatePhase, const zSTimePair*)>;
  const Bound bound{&o, &Owner::H2};
  EXPECT_EQ(bound, (Bound{&o, &Owner::H2}));
  EXPECT_FALSE(bound == (Bound{&o, &Owner::H1}));
  bound.Invoke(zSTATE_PHASE_UPDATE, &t);
  EXPECT_EQ(o.calls.back(), (Call{"h2", zSTATE_PHASE_UPDATE, &t}));
}
