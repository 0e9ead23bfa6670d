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

namespace recordedreports {

inline std::u16string Str(const CXString& s) { return std::u16string(s.GetLpcwstr(), s.GetLength()); }

inline std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Recorded debug lines holding the text.
inline size_t CountReports(const char16_t* needle) {
  size_t count = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (Str(line.csLine).find(needle) != std::u16string::npos) ++count;
  return count;
}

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
