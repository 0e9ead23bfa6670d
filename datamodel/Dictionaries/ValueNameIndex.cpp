#include "ValueNameIndex.h"

#include "ValueEnumIndex.h"
#include "ValueTableRows.h"

namespace {

// The "%.5d" of a feature number, backwards: the number of units written.
int FeatureDigitsReversed(DataModelIds::tagFeatureEnum eFeature, WCHAR (&rawch)[16]) {
  const bool fNegative = eFeature < 0;
  uint32_t u = fNegative ? 0u - static_cast<uint32_t>(eFeature) : static_cast<uint32_t>(eFeature);
  int cch = 0;
  do {
    rawch[cch++] = static_cast<WCHAR>(u'0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (cch < 5) rawch[cch++] = u'0';
  if (fNegative) rawch[cch++] = u'-';
  return cch;
}

// The length of that text, without writing it.
int FeatureDigitsLength(DataModelIds::tagFeatureEnum eFeature) {
  const bool fNegative = eFeature < 0;
  uint32_t u = fNegative ? 0u - static_cast<uint32_t>(eFeature) : static_cast<uint32_t>(eFeature);
  int cch = 5;
  for (uint32_t uLimit = 100000; cch < 10 && u >= uLimit; uLimit *= 10) ++cch;
  return cch + (fNegative ? 1 : 0);
}

// A key's text, read one unit at a time without writing it.
struct KeyText {
  WCHAR awchPrefix[16];
  int cchPrefix;
  const CXString& krcsKeyword;
  explicit KeyText(const ValueNameKey& kroKey)
      : cchPrefix(FeatureDigitsReversed(kroKey.eFeature, awchPrefix)), krcsKeyword(kroKey.csKeyword) {}
  int Length() const { return cchPrefix + krcsKeyword.GetLength(); }
  WCHAR At(int i) const { return i < cchPrefix ? awchPrefix[cchPrefix - 1 - i] : krcsKeyword[i - cchPrefix]; }
};

}  // namespace

size_t DictionaryKeyTraits<ValueNameKey>::Hash::operator()(const ValueNameKey& kroKey) const {
  WCHAR awchPrefix[16];
  int cch = FeatureDigitsReversed(kroKey.eFeature, awchPrefix);
  uint64_t ullHash = 0;
  while (cch > 0) ullHash = ullHash * 31 + static_cast<uint16_t>(awchPrefix[--cch]);
  for (LPCWSTR p = kroKey.csKeyword.GetLpcwstr(); *p != 0; ++p) ullHash = ullHash * 31 + static_cast<uint16_t>(*p);
  return static_cast<size_t>(ullHash);
}

bool DictionaryKeyTraits<ValueNameKey>::Equal::operator()(const ValueNameKey& a, const ValueNameKey& b) const noexcept {
  if (a.eFeature == b.eFeature)
    return a.csKeyword.GetLength() == b.csKeyword.GetLength() && a.csKeyword.Compare(b.csKeyword.GetLpcwstr()) == 0;
  // Two numbers' texts of one length differ, and so then do the keys.
  const int cchPrefixA = FeatureDigitsLength(a.eFeature), cchPrefixB = FeatureDigitsLength(b.eFeature);
  if (cchPrefixA == cchPrefixB) return false;
  if (cchPrefixA + a.csKeyword.GetLength() != cchPrefixB + b.csKeyword.GetLength()) return false;
  const KeyText kA(a), kB(b);
  const int cch = kA.Length();
  if (cch != kB.Length()) return false;
  for (int i = 0; i < cch; ++i)
    if (kA.At(i) != kB.At(i)) return false;
  return true;
}

CXString DictionaryKeyTraits<ValueNameKey>::ToString(const ValueNameKey& kroKey) {
  return ValueNameIndex::MakeNameKey(kroKey.eFeature, kroKey.csKeyword);
}

ValueNameKey ValueNameIndex::GetKeyFromEntry(const ValueDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                             bool& rfMoreKeys) const {
  const FeatureIdList& kroFeatures = kroEntry.GetFeatures();
  rfMoreKeys = uKeyNumber + 1 < kroFeatures.GetNumberOfFeatures();
  return {kroFeatures.GetFeature(uKeyNumber).GetFeatureEnum(), kroEntry.GetValueName()};
}

CXString ValueNameIndex::MakeNameKey(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsKeyword) {
  // "%.5d%s", written by hand.
  WCHAR awchPrefix[16];
  int cchPrefix = FeatureDigitsReversed(eFeature, awchPrefix);
  const int cchKeyword = krcsKeyword.GetLength();
  CXString csKey;
  WCHAR* pwch = csKey.GetBufferSetLength(cchPrefix + cchKeyword);
  int i = 0;
  while (cchPrefix > 0) pwch[i++] = awchPrefix[--cchPrefix];
  for (int k = 0; k < cchKeyword; ++k) pwch[i++] = krcsKeyword[k];
  csKey.ReleaseBuffer(i);
  return csKey;
}

ValueNameIndex::ValueNameIndex(ValueEnumIndex& roRows) : m_poRows(&roRows) {
  m_cRowsToFile = GetValueTableFeatureRowCount();
  m_vbRowsToFile.assign(m_cRowsToFile, 1);
}

void ValueNameIndex::BeforeKey(const ValueNameKey& kroKey) const {
  if (m_poRows == nullptr || m_cRowsToFile == 0) return;
  // The features whose "%.5d" begins the key's text: its first five digits
  // (after a '-'), and each longer run of digits that starts with no '0'.
  const KeyText kText(kroKey);
  const int cch = kText.Length();
  int i = 0;
  const bool fNegative = cch > 0 && kText.At(0) == u'-';
  if (fNegative) ++i;
  const int iFirstDigit = i;
  int64_t llNumber = 0;
  for (; i < cch && i - iFirstDigit < 10; ++i) {
    const WCHAR wch = kText.At(i);
    if (wch < u'0' || wch > u'9') break;
    llNumber = llNumber * 10 + (wch - u'0');
    const int cDigits = i - iFirstDigit + 1;
    if (cDigits < 5 || (cDigits > 5 && kText.At(iFirstDigit) == u'0')) continue;
    const int64_t llFeature = fNegative ? -llNumber : llNumber;
    if (llFeature >= 0 && llFeature <= INT32_MAX) FileRowNamed(static_cast<int32_t>(llFeature), kroKey, i + 1);
  }
}

void ValueNameIndex::FileRowNamed(int32_t nFeature, const ValueNameKey& kroKey, int iKeyword) const {
  size_t cRows = 0;
  const int32_t* pnRows = GetValueTableRowsOfFeature(nFeature, cRows);
  if (cRows == 0) return;
  const size_t kuiFirst = GetValueTableFirstFeatureRowOf(nFeature);
  const KeyText kText(kroKey);
  const int cch = kText.Length();
  uint32_t uHash = 2166136261u;
  for (int j = iKeyword; j < cch; ++j) uHash = (uHash ^ static_cast<uint32_t>(kText.At(j))) * 16777619u;
  const uint32_t* kpuHashes = GetValueTableKeywordHashes();
  for (size_t k = 0; k < cRows; ++k) {
    if (kpuHashes[pnRows[k]] != uHash || m_vbRowsToFile[kuiFirst + k] == 0) continue;
    const char16_t* pszKeyword = GetValueTableKeyword(static_cast<size_t>(pnRows[k]));
    int j = iKeyword;
    while (j < cch && *pszKeyword != 0 && *pszKeyword == kText.At(j)) ++j, ++pszKeyword;
    if (j != cch || *pszKeyword != 0) continue;
    // No feature has a keyword twice: this is the feature's row of the key.
    ValueDictionaryEntry& roEntry = m_poRows->GetNonConstEntryRef(
        static_cast<DataModelIds::tagValueEnum>(GetValueTableRow(static_cast<size_t>(pnRows[k])).nValue));
    FileKey(ValueNameKey{static_cast<DataModelIds::tagFeatureEnum>(nFeature), roEntry.GetValueName()}, &roEntry);
    m_vbRowsToFile[kuiFirst + k] = 0;
    --m_cRowsToFile;
    return;
  }
}
