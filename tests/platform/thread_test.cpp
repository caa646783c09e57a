#include "platform/thread.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "support/headless_application.h"
#include "support/unprivileged_child.h"

namespace kqvx::test {
namespace {

using platform::Thread;
constexpr int kBoundMs = 10'000;

// A thread whose body the test gives; its destructor reports that it was freed.
class ProbeThread : public Thread {
public:
  explicit ProbeThread(std::function<void(ProbeThread&)> body, std::promise<void>* freed = nullptr)
      : body_(std::move(body)), freed_(freed) {}
  ~ProbeThread() override {
    if (freed_ != nullptr) {
      freed_->set_value();
    }
  }
  using Thread::Synchronize;

protected:
  void Execute() override { body_(*this); }

private:
  std::function<void(ProbeThread&)> body_;
  std::promise<void>* freed_;
};

using ThreadTest = HeadlessApplication;

// Sets the stack size of threads made without one of their own, for one test.
class DefaultStackSize {
public:
  explicit DefaultStackSize(std::size_t size) {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t attr;
    pthread_getattr_default_np(&attr);
    pthread_attr_setstacksize(&attr, size);
    pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
  }
  DefaultStackSize(const DefaultStackSize&) = delete;
  DefaultStackSize& operator=(const DefaultStackSize&) = delete;
  ~DefaultStackSize() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

private:
  pthread_attr_t saved_;
};

// A new thread may get the cached stack of one that ended, up to four times the
// size it asked for, so only a lower bound says what it asked for; with a small
// default, a thread that asks for nothing falls short of it.
TEST_F(ThreadTest, RunsWithAFourMebibyteStack) {
  const DefaultStackSize smallDefault(Thread::kStackSize / 8);
  std::size_t stackSize = 0;
  const auto thread = Thread::Create<ProbeThread>([&](ProbeThread&) {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stackSize);
    pthread_attr_destroy(&attr);
  });
  ASSERT_TRUE(thread->WaitFor(kBoundMs));
  EXPECT_GE(stackSize, Thread::kStackSize);
}

TEST_F(ThreadTest, TheBodySeesTheTerminateFlag) {
  std::promise<void> started;
  const auto thread = Thread::Create<ProbeThread>([&](ProbeThread& self) {
    started.set_value();
    while (!self.Terminated()) {
      std::this_thread::yield();
    }
  });
  started.get_future().wait();
  EXPECT_FALSE(thread->Finished());
  thread->Terminate();
  EXPECT_TRUE(thread->WaitFor(kBoundMs));
  EXPECT_TRUE(thread->Finished());
}

TEST_F(ThreadTest, StartsOnceAndFreesItselfWhenNobodyHoldsIt) {
  std::promise<void> freed;
  std::promise<void> gate;
  std::atomic<int> runs = 0;
  auto thread = Thread::Create<ProbeThread>(
      [&, open = gate.get_future().share()](ProbeThread&) {
        ++runs;
        open.wait();
      },
      &freed);
  EXPECT_TRUE(thread->Start());  // already running: nothing more happens
  const std::weak_ptr<ProbeThread> weak = thread;
  thread.reset();
  EXPECT_FALSE(weak.expired());  // the running thread holds itself

  gate.set_value();
  ASSERT_EQ(freed.get_future().wait_for(std::chrono::milliseconds(kBoundMs)),
            std::future_status::ready);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(runs, 1);
}

TEST_F(ThreadTest, AFinishedThreadCanStillBeAskedToEnd) {
  const auto thread = Thread::Create<ProbeThread>([](ProbeThread&) {});
  ASSERT_TRUE(thread->WaitFor(kBoundMs));
  thread->Terminate();
  EXPECT_TRUE(thread->Terminated());
  EXPECT_TRUE(thread->Finished());
  EXPECT_TRUE(thread->Start());  // ran already: nothing happens
}

// With no thread to be had, Create says so instead of handing out one that
// never runs (and that whoever waits for would wait for in vain).
TEST_F(ThreadTest, CreateReportsAThreadThatCouldNotBeMade) {
  const auto errorOfCreate = [] {
    const rlimit noMoreThreads{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &noMoreThreads) != 0) {
      return -1;
    }
    try {
      Thread::Create<ProbeThread>([](ProbeThread&) {});
    } catch (const std::system_error& error) {
      return error.code().value();
    }
    return 0;
  };
  EXPECT_EQ(RunUnprivileged(errorOfCreate, kBoundMs), EAGAIN);
}

TEST_F(ThreadTest, AnExceptionEndsTheBodyNotTheProcess) {
  testing::internal::CaptureStderr();
  const auto thread =
      Thread::Create<ProbeThread>([](ProbeThread&) { throw std::runtime_error("body failed"); });
  ASSERT_TRUE(thread->WaitFor(kBoundMs));
  EXPECT_THAT(testing::internal::GetCapturedStderr(), ::testing::HasSubstr("body failed"));
}

TEST_F(ThreadTest, SynchronizeRunsOnTheGuiThreadAndReturns) {
  const auto guiThread = std::this_thread::get_id();
  std::thread::id ranOn;
  bool firstResult = false;
  const auto thread = Thread::Create<ProbeThread>([&](ProbeThread& self) {
    firstResult = self.Synchronize([&] { ranOn = std::this_thread::get_id(); });
    self.Synchronize([&] { app.Terminate(); });
  });
  RunBounded();
  ASSERT_TRUE(thread->WaitFor(kBoundMs));
  EXPECT_TRUE(firstResult);
  EXPECT_EQ(ranOn, guiThread);
}

}  // namespace
}  // namespace kqvx::test
