/*
 * Pins down how an Event keeps its list of callbacks and walks it when published: the order of
 * calls, the log lines, duplicates, empty entries, exceptions and changes made during the walk.
 * Listeners are components in the fixture's scene that write their calls into one shared list, so
 * a test can compare the exact sequence. Where log lines are compared, the log is cleared or
 * replaced after the setup, which writes lines of its own when it subscribes.
 */
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Event.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// A subscriber whose handlers note their calls and can misbehave on request.
class Listener : public Component {
 public:
  // Both pointers are borrowed from the fixture and set by MakeListener; the handlers use them
  // without a check.
  std::vector<std::string>* calls = nullptr;
  Event* event = nullptr;
  bool fail = false;
  bool resubscribe = false;

  // The call is noted before anything can go wrong, so a handler that throws still shows up in the
  // list. With resubscribe set it adds to the very list that Publish is walking.
  void First() {
    calls->push_back(Object().Name() + ".First");
    if (fail) throw std::runtime_error("handler failed");
    if (resubscribe) event->Subscribe(ROLLWAY_CALLBACK(Second));
  }
  void Second() { calls->push_back(Object().Name() + ".Second"); }
};

class EventTest : public testing::SceneFixture {
 protected:
  Listener& MakeListener(const std::string& name) {
    Listener& listener = GetScene().CreateObject(name).AddComponent<Listener>();
    listener.calls = &calls_;
    listener.event = &event_;
    return listener;
  }

  Event event_;
  std::vector<std::string> calls_;
};

TEST_F(EventTest, PublishCallsInOrderAndLogsAfterEachHandler) {
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Subscribe(Callback(&b, &Listener::Second, "Second"));
  ClearLog();

  // This sink is in place just for the publication, so it holds the lines of Publish and no
  // others.
  auto sink = std::make_shared<MemoryLogSink>();
  {
    ScopedLogSink scope(sink);
    event_.Publish();
  }
  EXPECT_EQ(calls_, (std::vector<std::string>{"A.First", "B.Second"}));
  EXPECT_EQ(sink->Texts(), (std::vector<std::string>{
                               "Event published. Callback: A (Listener) => First",
                               "Event published. Callback: B (Listener) => Second",
                           }));
}

TEST_F(EventTest, SubscribeAndUnsubscribeLogTheirLines) {
  Listener& a = MakeListener("A");
  ClearLog();
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Unsubscribe(Callback(&a, &Listener::First, "First"));
  // An absent callback leaves the list as it is but is still reported.
  event_.Unsubscribe(Callback(&a, &Listener::Second, "Second"));
  EXPECT_TRUE(event_.callbacks.empty());
  // A line names the object, the component's type in brackets and the method, the last taken from
  // the text given to the Callback.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "Subscribed: A (Listener) => First",
                            "Unsubscribed: A (Listener) => First",
                            "Unsubscribed: A (Listener) => Second",
                        }));
}

TEST_F(EventTest, CallbackSubscribedTwiceRunsTwiceAndUnsubscribeRemovesTheFirstOnly) {
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Subscribe(Callback(&b, &Listener::Second, "Second"));
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Publish();
  EXPECT_EQ(calls_, (std::vector<std::string>{"A.First", "B.Second", "A.First"}));

  event_.Unsubscribe(Callback(&a, &Listener::First, "First"));
  // From A.First, B.Second, A.First the first match is taken out, so B.Second moves to the front
  // and the later A.First stays.
  ASSERT_EQ(event_.callbacks.size(), 2u);
  EXPECT_EQ(event_.callbacks[0], Callback(&b, &Listener::Second, "Second"));
  EXPECT_EQ(event_.callbacks[1], Callback(&a, &Listener::First, "First"));
}

TEST_F(EventTest, CallbacksMatchOnTargetAndMethodOnly) {
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  const Callback subscribed(&a, &Listener::First, "First");
  EXPECT_EQ(subscribed, Callback(&a, &Listener::First, "First"));
  // The same method on another object, or another method on the same object, makes a different
  // callback.
  EXPECT_NE(subscribed, Callback(&b, &Listener::First, "First"));
  EXPECT_NE(subscribed, Callback(&a, &Listener::Second, "Second"));

  event_.Subscribe(subscribed);
  event_.Unsubscribe(Callback(&b, &Listener::First, "First"));
  // B never subscribed, so asking to remove its First must not take away A's entry for the same
  // method.
  EXPECT_EQ(event_.callbacks.size(), 1u);
}

TEST_F(EventTest, PublishingWithoutSubscribersWritesNothing) {
  ClearLog();
  event_.Publish();
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(EventTest, EmptyEntriesArePassedOver) {
  Listener& a = MakeListener("A");
  // A default Callback has no target. It is put into the list directly and ahead of A, so the walk
  // has to get past it to reach a handler.
  event_.callbacks.push_back(Callback());
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  ClearLog();
  event_.Publish();
  EXPECT_EQ(calls_, std::vector<std::string>{"A.First"});
  // The empty entry leaves no log line either.
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"Event published. Callback: A (Listener) => First"});
}

TEST_F(EventTest, FailingHandlerStopsTheWalkAndReachesThePublisher) {
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  a.fail = true;
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Subscribe(Callback(&b, &Listener::Second, "Second"));
  ClearLog();

  // The handler's own exception comes out of Publish unchanged. The log line is written after a
  // handler returns, so the throw leaves none for A, and B is not reached.
  EXPECT_THROW(event_.Publish(), std::runtime_error);
  EXPECT_EQ(calls_, std::vector<std::string>{"A.First"});
  EXPECT_TRUE(LogLines().empty()) << "no line for the failing callback";
  // A failed publication does not drop subscribers: both are still in the list.
  EXPECT_EQ(event_.callbacks.size(), 2u);
}

TEST_F(EventTest, ChangingTheListDuringItsOwnPublicationFails) {
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  a.resubscribe = true;
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Subscribe(Callback(&b, &Listener::Second, "Second"));

  // While A's handler runs, the list grows from two entries to three. The walk notices this before
  // it goes on to B and throws.
  EXPECT_THROW(event_.Publish(), InvalidOperationError);
  EXPECT_EQ(calls_, std::vector<std::string>{"A.First"}) << "later callbacks are not called";
  EXPECT_EQ(event_.callbacks.size(), 3u) << "the change itself stands";
}

TEST_F(EventTest, ChangingTheLastEntryStillFailsTheWalk) {
  Listener& a = MakeListener("A");
  a.resubscribe = true;
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  // The change comes from the only entry, with no further original callback to call. It must still
  // be noticed, so the check cannot depend on another handler being due.
  EXPECT_THROW(event_.Publish(), InvalidOperationError);
}

TEST_F(EventTest, AHandlerMayPublishAnotherEvent) {
  Event inner;
  Listener& a = MakeListener("A");
  Listener& b = MakeListener("B");
  inner.Subscribe(Callback(&b, &Listener::Second, "Second"));
  // Passes one event on to another, so that a publication runs inside a handler of the first.
  struct Forwarder : Component {
    Event* target = nullptr;
    void Forward() { target->Publish(); }
  };
  auto& forwarder = GetScene().CreateObject("F").AddComponent<Forwarder>();
  forwarder.target = &inner;
  event_.Subscribe(Callback(&forwarder, &Forwarder::Forward, "Forward"));
  event_.Subscribe(Callback(&a, &Listener::First, "First"));
  event_.Publish();
  // The inner event is done in full before the outer walk goes on, so B's call comes before A's.
  // Publishing another event does not count as a change to the outer list.
  EXPECT_EQ(calls_, (std::vector<std::string>{"B.Second", "A.First"}));
}

}  // namespace
}  // namespace rollway
