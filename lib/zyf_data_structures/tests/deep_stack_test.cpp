#include "zyf_data_structures/deep_stack.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zyf {
namespace {

// A recursion that takes about a kilobyte of stack a level.
[[gnu::noinline]] std::size_t descend(std::size_t levels) {
  volatile char frame[1000];
  frame[0] = static_cast<char>(levels);
  if (levels == 0) return frame[0];
  return descend(levels - 1) + 1 + frame[0] * 0;
}

// Runs `job` on a new thread with a stack of `size` bytes.
template <class Job>
void on_thread(std::size_t size, Job job) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size);
  pthread_t thread;
  auto entry = [](void* arg) -> void* {
    (*static_cast<Job*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, entry, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(DeepStack, AThreadOfAQuarterMebibyteRecursesFiftyMebibytesDeep) {
  // In a child: without the deep stack this overflows the thread's stack.
  EXPECT_EXIT(
      {
        std::size_t reached = 0;
        on_thread(256 * 1024, [&] { reached = with_deep_stack([] { return descend(50'000); }); });
        std::exit(reached == 50'000 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DeepStack, ACallOnTheDeepStackRunsInPlaceAndResultsComeBack) {
  EXPECT_FALSE(on_deep_stack());
  const std::string outer = with_deep_stack([] {
    EXPECT_TRUE(on_deep_stack());
    const int inner = with_deep_stack([] { return on_deep_stack() ? 7 : 0; });
    return std::string(static_cast<std::size_t>(inner), 'x');
  });
  EXPECT_EQ(outer, "xxxxxxx");
  EXPECT_FALSE(on_deep_stack());
  bool ran = false;
  with_deep_stack([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(DeepStack, AnExceptionIsRethrownOnTheCallersStack) {
  EXPECT_THROW(with_deep_stack([]() -> int { throw std::runtime_error("inside"); }),
               std::runtime_error);
  EXPECT_FALSE(on_deep_stack());
  // The stack serves again after a throw and after a deep call.
  EXPECT_EQ(with_deep_stack([] { return descend(20'000); }), 20'000u);
  EXPECT_EQ(with_deep_stack([] { return descend(10); }), 10u);
}

// A clock that stands still unless a test moves it.
DeepPagesPolicy::Clock::time_point fake_now{};
DeepPagesPolicy::Clock::time_point read_fake_now() { return fake_now; }

TEST(DeepPagesPolicy, KeepsThePagesWhileDeepCallsKeepComing) {
  DeepPagesPolicy policy;
  EXPECT_FALSE(policy.offer_after(false, read_fake_now)) << "nothing held yet";
  for (int round = 0; round < 1000; ++round) {
    EXPECT_FALSE(policy.offer_after(true, read_fake_now));
    // A walk or two of the tree between two deep parses.
    EXPECT_FALSE(policy.offer_after(false, read_fake_now));
    EXPECT_FALSE(policy.offer_after(false, read_fake_now));
    fake_now += std::chrono::milliseconds(10);
  }
}

TEST(DeepPagesPolicy, OffersThemAfterARunOfShallowCalls) {
  DeepPagesPolicy policy;
  EXPECT_FALSE(policy.offer_after(true, read_fake_now));
  for (unsigned i = 1; i < DeepPagesPolicy::SHALLOW_CALLS; ++i) {
    EXPECT_FALSE(policy.offer_after(false, read_fake_now)) << i;
  }
  EXPECT_TRUE(policy.offer_after(false, read_fake_now));
  // Once.
  EXPECT_FALSE(policy.offer_after(false, read_fake_now));
  // A deep call starts the count again.
  EXPECT_FALSE(policy.offer_after(true, read_fake_now));
  EXPECT_FALSE(policy.offer_after(false, read_fake_now));
}

TEST(DeepPagesPolicy, OffersThemAtTheFirstShallowCallAfterAPause) {
  DeepPagesPolicy policy;
  EXPECT_FALSE(policy.offer_after(true, read_fake_now));
  fake_now += DeepPagesPolicy::SHALLOW_TIME - std::chrono::milliseconds(1);
  EXPECT_FALSE(policy.offer_after(false, read_fake_now));
  fake_now += std::chrono::milliseconds(1);
  EXPECT_TRUE(policy.offer_after(false, read_fake_now));
}

}  // namespace
}  // namespace zyf
