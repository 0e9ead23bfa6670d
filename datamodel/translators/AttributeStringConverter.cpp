#include "AttributeStringConverter.h"

#include "CXString.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureDictionary.h"
#include "FeatureDictionaryEntry.h"
#include "FeatureNameIndex.h"
#include "Number.h"
#include "SettingIdentifier.h"

namespace {

constexpr WCHAR kSeparator = u'/';
constexpr unsigned int kLargestItemIndex = SettingIdentifier::kLargestItemIndex;

// A non-empty run of the digits 0 to 9 whose value an item index can hold.
bool IsItemNumber(const WCHAR* kpch, int cch) {
  if (cch == 0) return false;
  unsigned int uiValue = 0;
  for (int i = 0; i < cch; ++i) {
    if (kpch[i] < u'0' || kpch[i] > u'9') return false;
    uiValue = uiValue * 10 + static_cast<unsigned int>(kpch[i] - u'0');
    if (uiValue > kLargestItemIndex) return false;  // stops before any overflow
  }
  return true;
}

}  // namespace

bool AttributeStringConverter::IsHelperAttribute(const CXString& krcsName) const {
  const int iDot = krcsName.ReverseFind(u'.');
  if (iDot <= 0) return false;
  const CXString csSuffix = krcsName.Mid(iDot + 1, krcsName.GetLength() - iDot - 1);
  return csSuffix.Compare(u"helper") == 0 || csSuffix.Compare(u"alias") == 0;
}

CXString AttributeStringConverter::ExpandAliases(const CXString&) const { return CXString(u"sides"); }

bool AttributeStringConverter::CreateFeatureIdWithContextFromAttributeString(
    const CXString& krcsAttribute, SettingIdentifier& roSettingIdWithContext) const {
  roSettingIdWithContext.ClearFullContext();
  FeatureNameIndex* poNames =
      CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary()->GetFeatureNameIndex();
  const WCHAR* kpchText = krcsAttribute.GetLpcwstr();
  const int cchText = krcsAttribute.GetLength();
  int iStart = 0;
  for (;;) {
    int iEnd = iStart;
    while (iEnd < cchText && kpchText[iEnd] != kSeparator) ++iEnd;
    const CXString csSegment = krcsAttribute.Mid(iStart, iEnd - iStart);
    if (const FeatureDictionaryEntry* kpoEntry = poNames->FindEntry(csSegment)) {
      roSettingIdWithContext.PushFeature(kpoEntry->GetFeatureEnum());
    } else if (IsItemNumber(kpchText + iStart, iEnd - iStart)) {
      roSettingIdWithContext.PushListOfValuesItemId(
          static_cast<unsigned int>(Number(csSegment, false).GetIntValue(0.499999)));
    } else {
      roSettingIdWithContext.ClearFullContext();
      return false;
    }
    if (iEnd == cchText) return true;
    iStart = iEnd + 1;
  }
}
