/*
 * Checks how elapsed time is measured, from the choice of a counter through the conversion of its
 * ticks to the timer built on both. A source picks either the performance counter or the
 * millisecond tick count when it is constructed and keeps that choice. The tests therefore install
 * a fake clock first and create the source afterwards. The conversions are also checked at the
 * ends of the 64-bit range, where multiplying before dividing would overflow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "OrdanPerformanceTimer.h"
#include "PlatformTime.h"
#include "TimingCounter.h"
#include "TimingCounterSource.h"

// Either sign of a missing frequency is enough: the query fails although a number is set, or it
// succeeds with 0.
TEST(TimingCounterTest, FallsBackToTheTickCountWithoutAFrequency) {
  struct Case {
    LONGLONG frequency;
    bool available;
  } cases[] = {{10000000, false}, {0, true}};
  for (const auto& c : cases) {
    plat::FakeClock clock;
    clock.SetPerformanceFrequency(c.frequency, c.available);
    // The two clocks get different readings, so the value returned shows which one was asked: 777
    // or 123456.
    clock.SetPerformanceCounter(777);
    clock.SetTickCount64(123456);
    plat::ScopedClockForTesting scoped(clock);

    TimingCounterSource source;
    EXPECT_TRUE(source.IsTickCountSource());
    // The tick count runs in milliseconds, so its frequency is 1000 per second and 1500 ticks are
    // 1500 ms.
    EXPECT_EQ(source.QueryFrequency(), 1000);
    LONGLONG counter = -1;
    source.QueryCounter(&counter);
    EXPECT_EQ(counter, 123456);

    // Chosen once: a frequency appearing later changes nothing.
    clock.SetPerformanceFrequency(10000000, true);
    clock.SetTickCount64(123460);
    source.QueryCounter(&counter);
    EXPECT_EQ(counter, 123460);
    EXPECT_EQ(source.QueryFrequency(), 1000);
    EXPECT_DOUBLE_EQ(source.TicksToMilliseconds(1500), 1500.0);
  }
}

TEST(TimingCounterTest, UsesThePerformanceCounterWhenItsFrequencyIsKnown) {
  plat::FakeClock clock;
  clock.SetPerformanceFrequency(2000000);
  clock.SetPerformanceCounter(5000000);
  plat::ScopedClockForTesting scoped(clock);

  TimingCounterSource source;
  EXPECT_FALSE(source.IsTickCountSource());
  EXPECT_EQ(source.QueryFrequency(), 2000000);
  LONGLONG counter = 0;
  source.QueryCounter(&counter);
  EXPECT_EQ(counter, 5000000);
  // Withdrawing the frequency after construction must not matter, because the source keeps the
  // 2,000,000 it read. Three ticks at that rate are 1.5 microseconds.
  clock.SetPerformanceFrequency(0, false);
  EXPECT_EQ(source.QueryFrequency(), 2000000);
  EXPECT_DOUBLE_EQ(source.TicksToMicroseconds(3), 1.5);
}

TEST(TimingCounterTest, TickCountIsZeroExtended) {
  plat::FakeClock clock;
  // This value needs 33 bits. Only the lower 32 are kept, and they must come out as 4294967295;
  // extending the sign would give -1.
  clock.SetTickCount64(0x1FFFFFFFFull);
  plat::ScopedClockForTesting scoped(clock);
  LONGLONG counter = 0;
  ReadTickCountAsCounter(&counter);
  EXPECT_EQ(counter, 0xFFFFFFFFll);
}

TEST(TimingCounterTest, TickConversions) {
  struct Case {
    LONGLONG ticks;
    LONGLONG frequency;
    double microseconds;
    double milliseconds;
  } cases[] = {
      {1500, 1000, 1500000.0, 1500.0},
      {0, 1000, 0.0, 0.0},
      {1, 10000000, 0.1, 0.0001},
      {-1500, 1000, -1500000.0, -1500.0},
      // Either side of the multiply-first limit of the microsecond form.
      {9223372036853ll, 1000, 9223372036853000.0, 9223372036853.0},
      {9223372036854ll, 1000, 9223372036854000.0, 9223372036854.0},
      // Either side of the limit of the millisecond form.
      {9223372036854774ll, 1000, 9223372036854774000.0, 9223372036854774.0},
      {9223372036854775ll, 1000, 9223372036854775000.0, 9223372036854775.0},
  };
  // Divide-first results may differ from the exact value in the last bits.
  const auto near = [](double got, double want) {
    // The allowed error grows with the expected value. The small constant added keeps the limit
    // above zero when the expected value is 0.
    return std::fabs(got - want) <= 1e-12 * std::fabs(want) + 1e-12;
  };
  for (const auto& c : cases) {
    EXPECT_PRED2(near, TicksToMicroseconds(c.ticks, c.frequency), c.microseconds) << c.ticks;
    EXPECT_PRED2(near, TicksToMilliseconds(c.ticks, c.frequency), c.milliseconds) << c.ticks;
  }
  // The extremes stay finite and keep their sign (no overflow on the way).
  for (const LONGLONG ticks :
       std::initializer_list<LONGLONG>{INT64_MAX, INT64_MIN, -9223372036854ll, -9223372036855ll}) {
    // INT64_MIN times 1,000,000 does not fit in 64 bits, nor does -9223372036855, while
    // -9223372036854 still does.
    for (const LONGLONG frequency : std::initializer_list<LONGLONG>{1, 1000, 10000000}) {
      const double us = TicksToMicroseconds(ticks, frequency);
      const double ms = TicksToMilliseconds(ticks, frequency);
      EXPECT_TRUE(std::isfinite(us) && std::isfinite(ms)) << ticks;
      EXPECT_EQ(us < 0, ticks < 0) << ticks;
      // One millisecond is 1000 microseconds at any frequency, so the two forms must agree even if
      // they take different paths. No tick value here is 0, so the division is defined.
      EXPECT_NEAR(us / ms, 1000.0, 1e-6) << ticks;
    }
  }
}

TEST(TimingCounterTest, PerformanceTimerMeasuresTheCounter) {
  // Created before the fake clock is installed: the counts stay 0 until Start, whatever the
  // machine's clock shows.
  OrdanPerformanceTimer timer;
  EXPECT_EQ(timer.GetStartCount(), 0);
  EXPECT_EQ(timer.GetEndCount(), 0);

  plat::FakeClock clock;
  plat::ScopedClockForTesting scoped(clock);
  timer.Start();
  clock.AdvanceMilliseconds(5);
  timer.Stop();
  // Counter and tick count move together, so either source gives 5 ms.
  EXPECT_DOUBLE_EQ(timer.GetElapsedMilliseconds(), 5.0);
  EXPECT_DOUBLE_EQ(timer.GetElapsedMicroseconds(), 5000.0);

  // The frequency is asked for instead of assumed, so the checks hold for either source. Three
  // times the frequency is three seconds, or 3000 ms.
  const LONGLONG frequency = QueryTimingCounterFrequency();
  timer.SetStartCount(100);
  timer.SetEndCount(100 + 3 * frequency);
  EXPECT_DOUBLE_EQ(timer.GetElapsedMilliseconds(), 3000.0);
  // Without a frequency argument the conversion must use the same one as the query above, so half
  // of it is 500 ms.
  EXPECT_DOUBLE_EQ(TicksToMilliseconds(frequency / 2), 500.0);
}
