#pragma once
// The main of the benchmark programs whose cases need the process in a given
// state.
//
// Fixed heap: glibc moves its mmap threshold and returns memory to the kernel
// as a program runs, so a case that builds or frees large blocks would pay
// page faults or not depending on what the cases before it freed. With a
// fixed threshold and no trimming every case meets the heap in the same state.
//
// Second thread: every process of the system has several threads, and the
// standard library changes shared counts without atomic instructions while a
// process has only one; a parked thread lives through every case.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <future>
#include <thread>

namespace bench {

struct ProcessState {
  bool fFixedHeap = false;
  bool fSecondThread = false;
};

inline int RunBenchmarks(int argc, char** argv, ProcessState oState) {
  if (oState.fFixedHeap) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 16 << 20);
  }
  std::promise<void> stop;
  std::thread parked;
  if (oState.fSecondThread) parked = std::thread([done = stop.get_future()]() mutable { done.wait(); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (parked.joinable()) {
    stop.set_value();
    parked.join();
  }
  return 0;
}

}  // namespace bench
