/*
 * Exercises deferred member calls: a receiver and a value are posted to a scene's queue, and the
 * receiver runs only when the scene flushes. The listener's methods take the value as an untyped
 * pointer and record what they saw, so a test can compare order and content afterwards. Listener,
 * receivers and posted object live on the test's stack and must outlast the flush.
 */
#include "engine/game/zMemberCallback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct zSListener {
  // std::to_string prints six decimals, so a posted -2.5f is logged as "float -2.500000".
  void OnFloat(const void* value) { log.push_back("float " + std::to_string(*static_cast<const zFloat*>(value))); }
  void OnBool(const void* value) { log.push_back(*static_cast<const bool*>(value) ? "true" : "false"); }
  // The argument points at the posted pointer, not at the object, hence the cast to a pointer to
  // void* and one dereference.
  void OnObject(const void* value) { objects.push_back(*static_cast<void* const*>(value)); }
  std::vector<std::string> log;
  std::vector<void*> objects;
};

}  // namespace

TEST(zMemberCallback, PostedValuesArriveAsTheyWerePostedAtTheFlush) {
  zCGameScene scene;
  zSListener listener;
  auto onFloat = zCMemberCallback::Make<zSListener, &zSListener::OnFloat>(&listener);
  auto onBool = zCMemberCallback::Make<zSListener, &zSListener::OnBool>(&listener);
  auto onObject = zCMemberCallback::Make<zSListener, &zSListener::OnObject>(&listener);
  int object = 0;
  zPostMemberCall(scene.m_oDeferredCalls, onFloat, -2.5f);
  zPostMemberCall(scene.m_oDeferredCalls, onBool, true);
  zPostMemberCall(scene.m_oDeferredCalls, onObject, static_cast<void*>(&object));
  EXPECT_TRUE(listener.log.empty()) << "nothing runs before the flush";
  scene.FlushDeferredCalls();
  EXPECT_EQ(listener.log, (std::vector<std::string>{"float -2.500000", "true"}));
  EXPECT_EQ(listener.objects, (std::vector<void*>{&object}));
}

TEST(zMemberCallback, ADroppedReceiversCallsNeverRunAndAnEmptyReceiverDoesNothing) {
  zCGameScene scene;
  zSListener listener;
  auto dropped = zCMemberCallback::Make<zSListener, &zSListener::OnBool>(&listener);
  auto kept = zCMemberCallback::Make<zSListener, &zSListener::OnFloat>(&listener);
  zCMemberCallback empty;
  zPostMemberCall(scene.m_oDeferredCalls, dropped, true);
  zPostMemberCall(scene.m_oDeferredCalls, kept, 1.0f);
  zPostMemberCall(scene.m_oDeferredCalls, dropped, false);
  zPostMemberCall(scene.m_oDeferredCalls, empty, 3.0f);
  // Takes out both posts of this receiver, the one before and the one after the kept call, which
  // must survive between them.
  zDropMemberCalls(scene.m_oDeferredCalls, dropped);
  scene.FlushDeferredCalls();
  EXPECT_EQ(listener.log, (std::vector<std::string>{"float 1.000000"}));
  EXPECT_FALSE(empty.IsSet());
}
