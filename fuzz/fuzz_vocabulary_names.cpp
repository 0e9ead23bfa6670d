// Names from outside text (job tickets, capabilities documents, constraint
// files) in the vocabulary: the existence checks of features, values and
// capabilities, capabilities by feature name and type word, and values made
// at run time from keywords. Input: lines of "feature<TAB>word"; each run
// makes at most a few values, so the process-wide counter lasts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CXString.h"
#include "CapabilityId.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ValueId.h"

namespace {

CXString Widen(const uint8_t* p, size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>(p[i] == 0 ? u'?' : p[i]));
  return CXString(s.c_str(), static_cast<int>(s.size()));
}

int gnValuesMade = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  size_t start = 0;
  int nLines = 0;
  while (start < size && nLines++ < 16) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    size_t tab = start;
    while (tab < end && data[tab] != '\t') ++tab;
    const CXString csFeature = Widen(data + start, tab - start);
    const CXString csWord = tab < end ? Widen(data + tab + 1, end - tab - 1) : CXString();
    start = end + 1;

    FeatureId::DoesFeatureIdExist(csFeature);
    CapabilityId::DoesCapabilityIdExist(csFeature);
    try {
      CapabilityId oCapability(csFeature, csWord);
      if (CapabilityId::DoesCapabilityIdExist(oCapability.GetFeatureId(), oCapability.GetCapabilityTypeEnum()))
        oCapability.GetUniqueName();
    } catch (const ExceptionUnknownKeyRequest&) {
    }
    if (!FeatureId::DoesFeatureIdExist(csFeature)) continue;
    const FeatureId oFeature(csFeature);
    if (ValueId::DoesValueIdExist(oFeature, csWord)) {
      ValueId(oFeature, csWord).GetDumpDisplayString(true);
      continue;
    }
    // Run-time values only for features that take them, and only a few per
    // process: the counter's range is the cap.
    if (!oFeature.AreDynamicallyGeneratedValuesAllowed() || gnValuesMade >= 4000) continue;
    try {
      const ValueId oValue = ValueId::GetValueIdForStringValue(oFeature, csWord);
      ++gnValuesMade;
      if (!ValueId(oFeature, csWord).IsEqual(oValue)) __builtin_trap();
      if (oValue.GetValueName().Compare(csWord) != 0) __builtin_trap();
    } catch (const ExceptionDuplicateDictionaryIndexEntry&) {
      // A keyword another feature of the group holds under another number.
    }
  }
  return 0;
}
