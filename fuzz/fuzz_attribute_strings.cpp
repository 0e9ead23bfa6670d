// Attribute strings from untrusted text, as constraint files, feature tables
// and callers of the settings programming interface hand them in. The first
// byte picks the reading: each byte one character (so keywords, "/" and
// digits are easy to reach) or UTF-16LE. Nothing may throw. Invariants: a
// refused string leaves an empty feature identifier; an accepted one holds
// one step per keyword segment (the job level adds none), each a feature of
// the dictionary with no index or an index an identifier can hold.
#include <cstdint>
#include <string>

#include "AttributeStringConverter.h"
#include "CXString.h"
#include "FeatureId.h"
#include "FuzzSupport.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

CXString TextOf(const uint8_t* data, size_t size) {
  if (size == 0) return CXString();
  if (data[0] & 1) return fuzzsupport::Utf16Text(data + 1, size - 1);
  std::u16string s(data + 1, data + size);
  return CXString(s.c_str(), static_cast<int>(s.size()));
}

// Segments naming a feature other than the job level.
size_t CountFeatureSegments(const CXString& krcs) {
  size_t cFeatures = 0;
  int iStart = 0;
  for (;;) {
    int iEnd = krcs.Find(u'/', iStart);
    if (iEnd < 0) iEnd = krcs.GetLength();
    const CXString csSegment = krcs.Mid(iStart, iEnd - iStart);
    if (FeatureId::DoesFeatureIdExist(csSegment) && FeatureId(csSegment).GetFeatureEnum() != DM::FEAT_JOB) ++cFeatures;
    if (iEnd == krcs.GetLength()) return cFeatures;
    iStart = iEnd + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CXString csText = TextOf(data, size);
  SettingIdentifier oResult(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_VALUES);
  const bool fAccepted = AttributeStringConverter().CreateFeatureIdWithContextFromAttributeString(csText, oResult);
  CHECK(oResult.IsFeatureIdentifier());
  if (!fAccepted) {
    CHECK(oResult.GetNumberOfComponents() == 0);
    return 0;
  }
  CHECK(oResult.GetNumberOfComponents() == CountFeatureSegments(csText));
  for (const auto& krPair : oResult.GetFeatIndexPairs()) {
    CHECK(FeatureId::DoesFeatureIdExist(krPair.first));
    CHECK(krPair.second >= SettingIdentifier::kNoItemIndex);
  }
  return 0;
}
