/*
 * Tests the message loop of platform::gui::Application through the HeadlessApplication fixture,
 * whose window collects delivered messages in `received` and calls `onMessage`. Post queues a
 * message until ProcessMessages or Run handles it, while Send delivers it at once. Synchronize
 * runs a function on the GUI thread and returns false once Terminate has begun.
 */
#include "platform/gui/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/headless_application.h"
#include "support/wait_until_queued.h"

namespace kqvx::test {
namespace {

using platform::gui::Message;
using ::testing::ElementsAre;

// Keeps only the message numbers, so ElementsAre can check their order.
std::vector<std::uint32_t> Numbers(const std::vector<Message>& messages) {
  std::vector<std::uint32_t> numbers;
  for (const Message& message : messages) {
    numbers.push_back(message.msg);
  }
  return numbers;
}

using ApplicationTest = HeadlessApplication;

TEST_F(ApplicationTest, PostsOfEachThreadArriveInPostingOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  // Stops the loop once all 4 × 2000 posts have been received.
  onMessage = [this](const Message&) {
    if (received.size() == kThreads * kPerThread) {
      app.Terminate();
    }
  };
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // wParam carries the thread and lParam its counter, so order can be checked per thread
        // even though the threads interleave.
        app.Post(window, 1, t, i);
      }
    });
  }
  RunBounded();
  for (auto& producer : producers) {
    producer.join();
  }

  std::vector<std::vector<std::int64_t>> perThread(kThreads);
  for (const Message& message : received) {
    // at() throws on a thread number outside 0..3.
    perThread.at(message.wParam).push_back(message.lParam);
  }
  std::vector<std::int64_t> expected(kPerThread);
  std::iota(expected.begin(), expected.end(), 0);
  for (const auto& sequence : perThread) {
    EXPECT_EQ(sequence, expected);
  }
}

TEST_F(ApplicationTest, SendRunsAtOncePostWaitsForTheLoop) {
  app.Post(window, 1, 0, 0);
  // Send is handled before the earlier Post, which still waits in the queue.
  app.Send(window, 2, 0, 0);
  EXPECT_THAT(Numbers(received), ElementsAre(2));
  app.ProcessMessages();
  EXPECT_THAT(Numbers(received), ElementsAre(2, 1));
  EXPECT_EQ(received.back().target, window);
}

TEST_F(ApplicationTest, MessagesToNoWindowAreDropped) {
  const auto gone = app.RegisterWindow([](const Message&) { ADD_FAILURE() << "unregistered"; });
  app.UnregisterWindow(gone);
  EXPECT_NE(gone, 0u);
  EXPECT_NE(gone, window);

  // Posts to window 0, to a window just unregistered and to one never registered, and the Send to
  // 0, are all dropped; only the live window's post arrives and nothing stays queued.
  app.Post(0, 1, 0, 0);
  app.Post(gone, 2, 0, 0);
  app.Post(gone + 1000, 3, 0, 0);
  app.Post(window, 4, 0, 0);
  app.Send(0, 5, 0, 0);
  app.ProcessMessages();
  EXPECT_THAT(Numbers(received), ElementsAre(4));
  EXPECT_EQ(app.PendingCount(), 0u);
}

TEST_F(ApplicationTest, MessagesPostedBeforeRunArriveWhenItRuns) {
  app.Post(window, 1, 0, 0);
  app.Post(window, 2, 0, 0);
  EXPECT_TRUE(received.empty());
  onMessage = [this](const Message& message) {
    if (message.msg == 2) {
      app.Terminate();
    }
  };
  RunBounded();
  EXPECT_THAT(Numbers(received), ElementsAre(1, 2));
}

TEST_F(ApplicationTest, AHandlerThatThrowsDoesNotStopTheOthers) {
  onMessage = [](const Message& message) {
    if (message.msg == 1) {
      throw std::runtime_error("handler failed");
    }
  };
  app.Post(window, 1, 0, 0);
  app.Post(window, 2, 0, 0);
  // The thrown text goes to stderr, and message 2 is still handled.
  testing::internal::CaptureStderr();
  app.ProcessMessages();
  EXPECT_THAT(testing::internal::GetCapturedStderr(), ::testing::HasSubstr("handler failed"));
  EXPECT_THAT(Numbers(received), ElementsAre(1, 2));
}

TEST_F(ApplicationTest, SynchronizeOnTheGuiThreadRunsAtOnce) {
  bool ran = false;
  EXPECT_TRUE(app.Synchronize([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

TEST_F(ApplicationTest, SynchronizeAfterShutdownBeganRunsNothing) {
  // After Terminate, Synchronize returns false on the GUI thread and on a worker alike, and
  // nothing runs even when the queue is processed.
  app.Terminate();
  std::atomic<int> runs = 0;
  EXPECT_FALSE(app.Synchronize([&] { ++runs; }));
  bool workerResult = true;
  std::thread worker([&] { workerResult = app.Synchronize([&] { ++runs; }); });
  worker.join();
  app.ProcessMessages();
  EXPECT_FALSE(workerResult);
  EXPECT_EQ(runs, 0);
}

TEST_F(ApplicationTest, TerminateReleasesACallThatIsWaiting) {
  std::atomic<bool> ran = false;
  bool workerResult = true;
  std::thread worker([&] { workerResult = app.Synchronize([&] { ran = true; }); });
  // Waits until the worker's call is queued, so that Terminate finds it waiting.
  WaitUntilQueued(app, 1);
  EXPECT_EQ(app.PendingCount(), 1u);

  app.Terminate();
  worker.join();
  app.ProcessMessages();
  // Terminate released the worker with false, and the queued call did not run when the queue was
  // processed.
  EXPECT_FALSE(workerResult);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace kqvx::test
