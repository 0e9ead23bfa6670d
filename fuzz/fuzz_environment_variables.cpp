// %NAME% resolution over arbitrary text, against a model written from the
// rules: scan for "%", look the reference up without regard to case, keep an
// unknown reference but let its closing "%" open the next one. Some variables
// of the fuzzer's own, with "%" in names' neighbourhood and values, are set
// before the first resolution.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "OrdanUtilities.h"
#include "PlatformEnvironmentBlock.h"
#include "PlatformHandles.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::unordered_map<std::u16string, std::u16string>* gpmapModel = nullptr;

std::u16string Upper(const std::u16string& s) {
  CXString cs(s.c_str(), static_cast<int>(s.size()));
  cs.MakeUpper();
  return std::u16string(cs.GetLpcwstr(), static_cast<size_t>(cs.GetLength()));
}

void BuildModel() {
  gpmapModel = new std::unordered_map<std::u16string, std::u16string>;
  LPWSTR pszBlock = GetEnvironmentStringsW();
  for (LPCWSTR p = pszBlock; p != nullptr && *p != 0;) {
    const std::u16string entry(p);
    p += entry.size() + 1;
    const size_t iEqual = entry.find(u'=');
    const std::u16string name = entry.substr(0, iEqual);
    std::u16string value;
    if (iEqual != std::u16string::npos) {
      const size_t iNext = entry.find(u'=', iEqual + 1);
      value = entry.substr(iEqual + 1, iNext == std::u16string::npos ? std::u16string::npos : iNext - iEqual - 1);
    }
    (*gpmapModel)[Upper(u"%" + name + u"%")] = value;
  }
  FreeEnvironmentStringsW(pszBlock);
}

std::u16string Model(const std::u16string& text) {
  if (text.size() < 2 || text.find(u'%') == std::u16string::npos || gpmapModel->empty()) return text;
  size_t g = text.find(u'%');
  std::u16string result = text.substr(0, g);
  for (;;) {
    const size_t i = text.find(u'%', g + 1);
    if (i == std::u16string::npos) {
      result += text.substr(g);
      return result;
    }
    const auto it = gpmapModel->find(Upper(text.substr(g, i - g + 1)));
    if (it == gpmapModel->end()) {
      result += text.substr(g, i - g);
      g = i;
      continue;
    }
    result += it->second;
    const size_t next = text.find(u'%', i + 1);
    if (next == std::u16string::npos) {
      result += text.substr(i + 1);
      return result;
    }
    result += text.substr(i + 1, next - i - 1);
    g = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetEnvironmentVariableW(u"FUZZA", u"alpha");
  SetEnvironmentVariableW(u"FUZZ_PCT", u"%FUZZA%");
  SetEnvironmentVariableW(u"fuzzmixed", u"Mixed Case");
  SetEnvironmentVariableW(u"FUZZEMPTY", u"");
  SetEnvironmentVariableW(u"FUZZEQ", u"a=b=c");
  SetEnvironmentVariableW(u"\u00e9t\u00e9", u"summer");
  BuildModel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GetDebugMessageManager().ClearRecordedLines();
  if (size > 8192) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) break;  // the resolver sees the string's characters up to its length only
    text += c;
  }
  const CXString csResult = OrdanUtilities::ResolveEnvironmentVariables(CXString(text.c_str()));
  const std::u16string result(csResult.GetLpcwstr(), static_cast<size_t>(csResult.GetLength()));
  Check(result == Model(text));
  return 0;
}
