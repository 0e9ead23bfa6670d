#include "ValueNameIndex.h"

CXString ValueNameIndex::GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                         bool& rfMoreKeys) const {
  const FeatureIdList& kroFeatures = kroEntry.GetFeatures();
  rfMoreKeys = uKeyNumber + 1 < kroFeatures.GetNumberOfFeatures();
  return MakeNameKey(kroFeatures.GetFeature(uKeyNumber).GetFeatureEnum(), kroEntry.GetValueName());
}

CXString ValueNameIndex::MakeNameKey(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsKeyword) {
  // "%.5d%s", written by hand: every keyword look-up makes one.
  WCHAR awchDigits[16];
  int cchDigits = 0;
  const bool fNegative = eFeature < 0;
  uint32_t u = fNegative ? 0u - static_cast<uint32_t>(eFeature) : static_cast<uint32_t>(eFeature);
  do {
    awchDigits[cchDigits++] = static_cast<WCHAR>(u'0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (cchDigits < 5) awchDigits[cchDigits++] = u'0';
  const int cchPrefix = cchDigits + (fNegative ? 1 : 0);
  const int cchKeyword = krcsKeyword.GetLength();
  CXString csKey;
  WCHAR* pwch = csKey.GetBufferSetLength(cchPrefix + cchKeyword);
  int i = 0;
  if (fNegative) pwch[i++] = u'-';
  while (cchDigits > 0) pwch[i++] = awchDigits[--cchDigits];
  for (int k = 0; k < cchKeyword; ++k) pwch[i++] = krcsKeyword[k];
  csKey.ReleaseBuffer(cchPrefix + cchKeyword);
  return csKey;
}
