#pragma once
// Test helpers for code that reports failed checks and raises exceptions of
// the family: the debug lines recorded since the fixture began, and the
// message of what a call raises.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanException.h"
#include "TestText.h"

namespace recordedreports {

using ordantest::Str;

using ordantest::Narrow;

// Recorded debug lines holding the text.
inline size_t CountReports(const char16_t* needle) { return ordantest::CountRecordedLinesContaining(needle); }

inline void ClearReports() {
  GetDebugMessageManager().StartRecordingForTesting();
  GetDebugMessageManager().ClearRecordedLines();
}

// The message of the family exception the call raises, or a marker.
template <class F>
std::u16string MessageOf(F f) {
  try {
    f();
  } catch (const OrdanException& e) {
    return Str(e.GetExceptionMesage());
  }
  return u"<no exception>";
}

// Runs the body on a thread of its own (one that builds its own per-thread
// state) and waits for it.
template <class Body>
void OnNewThread(Body body) {
  std::thread t(body);
  t.join();
}

// A test that starts with an empty debug record.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearReports(); }
};

}  // namespace recordedreports
