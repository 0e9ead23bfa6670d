#pragma once
// Helpers shared by the attribute-bytes tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "TestText.h"

namespace abtest {

inline ByteBuffer Bytes(std::initializer_list<int> bytes) {
  ByteBuffer buf;
  for (int b : bytes) buf.push_back(static_cast<BYTE>(b));
  return buf;
}

inline ByteBuffer Concat(std::initializer_list<ByteBuffer> parts) {
  ByteBuffer buf;
  for (const ByteBuffer& part : parts) buf.append(part);
  return buf;
}

inline std::vector<BYTE> Vec(const ByteBuffer& buf) { return std::vector<BYTE>(buf.begin(), buf.end()); }

using ordantest::Str;

// Runs the call and answers the message of the exception it raised, or
// fails the test when it raised none or another class.
template <class E, class F>
std::u16string ThrownMessage(F&& call) {
  try {
    call();
  } catch (const E& e) {
    return Str(e.GetExceptionMesage());
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected exception " << e.what();
    return std::u16string();
  }
  ADD_FAILURE() << "no exception";
  return std::u16string();
}

// Counts the failed-check reports written while recording.
class FailedCheckRecorder {
 public:
  FailedCheckRecorder() {
    GetDebugMessageManager().StartRecordingForTesting();
    GetDebugMessageManager().ClearRecordedLines();
  }
  int Count() const {
    int iCount = 0;
    for (const auto& line : GetDebugMessageManager().GetRecordedLines())
      if (Str(line.csLine).find(u"Failure!") != std::u16string::npos) ++iCount;
    return iCount;
  }
  bool Contains(const std::u16string& needle) const {
    for (const auto& line : GetDebugMessageManager().GetRecordedLines())
      if (Str(line.csLine).find(needle) != std::u16string::npos) return true;
    return false;
  }
};

}  // namespace abtest
