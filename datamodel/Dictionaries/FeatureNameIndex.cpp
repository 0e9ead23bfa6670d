/*
 * Files feature names as keys, leaving the names of rows that have no entry yet to wait until one
 * is asked for. The constructor files the entries already made and counts the rest; BeforeKey
 * matches a key to a waiting row, and FileRow gets that row's entry from the number index and
 * files its names. m_vfRowsToFile and m_cNamesToFile describe the same waiting names, so they have
 * to change together.
 */
#include "FeatureNameIndex.h"

#include <string_view>

#include "FeatureEnumIndex.h"
#include "FeatureTableRows.h"

namespace {

constexpr std::u16string_view kszDefaultSuffix = u"-default";

bool HasNameForDefaults(size_t iRow) {
  return GetFeatureTableRowPolicy(iRow, FeatureTableRow::POLICY_XXX_DEFAULT) != DataModelIds::E_DOES_NOT_HAVE_XXX_DEFAULT;
}

}  // namespace

CXString FeatureNameIndex::GetKeyFromEntry(const FeatureDictionaryEntry& kroEntry, unsigned uKeyNumber,
                                           bool& rfMoreKeys) const {
  const bool fHasDefaultName = kroEntry.GetXxxDefaultFlagEnum() != DataModelIds::E_DOES_NOT_HAVE_XXX_DEFAULT;
  // Key 0 is the unique name and key 1 the name for defaults; more is announced at key 0 alone, so
  // a loop over the keys ends after one or two.
  rfMoreKeys = uKeyNumber == 0 && fHasDefaultName;
  return uKeyNumber == 0 ? kroEntry.GetUniqueFeatureName() : kroEntry.GetUniqueFeatureNameForDefaults();
}

FeatureNameIndex::FeatureNameIndex(FeatureEnumIndex& roNumbers) : m_poNumbers(&roNumbers) {
  // The offered rows first, so that an entry's name meets the row it shares.
  std::vector<FeatureDictionaryEntry*> vpMade;
  m_vfRowsToFile.assign(GetFeatureTableRowCount(), false);
  roNumbers.VisitKeys([&](FeatureDictionaryEntry* pEntry, size_t iRow) {
    if (pEntry != nullptr) {
      vpMade.push_back(pEntry);
    } else {
      m_vfRowsToFile[iRow] = true;
      // Counted in names, not rows: three waiting rows, one of them with a name for defaults, make
      // 4.
      m_cNamesToFile += HasNameForDefaults(iRow) ? 2 : 1;
    }
  });
  for (FeatureDictionaryEntry* pEntry : vpMade) {
    bool fMore = false;
    unsigned uKey = 0;
    do {
      fMore = false;
      AddIndexEntry(pEntry, uKey++, fMore);
    } while (fMore);
  }
}

void FeatureNameIndex::BeforeKey(const CXString& krcsKey) const {
  // An index made by the default constructor stops here too, before its empty row vector is
  // indexed.
  if (m_cNamesToFile == 0) return;
  const std::u16string_view kName(krcsKey.GetLpcwstr(), static_cast<size_t>(krcsKey.GetLength()));
  int32_t iRow = GetFeatureTableRowOfKeyword(kName.data(), kName.size());
  if (iRow >= 0 && m_vfRowsToFile[static_cast<size_t>(iRow)]) FileRow(static_cast<size_t>(iRow));
  if (kName.size() <= kszDefaultSuffix.size() || !kName.ends_with(kszDefaultSuffix)) return;
  iRow = GetFeatureTableRowOfKeyword(kName.data(), kName.size() - kszDefaultSuffix.size());
  // A stem whose row has no name for defaults does not own this key, so its row goes on waiting.
  if (iRow >= 0 && m_vfRowsToFile[static_cast<size_t>(iRow)] && HasNameForDefaults(static_cast<size_t>(iRow)))
    FileRow(static_cast<size_t>(iRow));
}

bool FeatureNameIndex::FindFeatureNumber(const CXString& krcsName, DataModelIds::tagFeatureEnum& reFeature) const {
  if (m_cNamesToFile != 0) {
    // Its entry is the row's, made from the row when its number is first used.
    const int32_t iRow = GetFeatureTableRowOfKeyword(krcsName.GetLpcwstr(), static_cast<size_t>(krcsName.GetLength()));
    if (iRow >= 0 && m_vfRowsToFile[static_cast<size_t>(iRow)]) {
      reFeature = static_cast<DataModelIds::tagFeatureEnum>(GetFeatureTableRowNumber(static_cast<size_t>(iRow)));
      return true;
    }
  }
  const FeatureDictionaryEntry* kpoEntry = FindEntry(krcsName);
  if (kpoEntry == nullptr) return false;
  reFeature = kpoEntry->GetFeatureEnum();
  return true;
}

void FeatureNameIndex::FileRow(size_t iRow) const {
  const auto eFeature = static_cast<DataModelIds::tagFeatureEnum>(GetFeatureTableRowNumber(iRow));
  FeatureDictionaryEntry& roEntry = m_poNumbers->GetNonConstEntryRef(eFeature);
  bool fMore = false;
  unsigned uKey = 0;
  try {
    do {
      fMore = false;
      FileKey(GetKeyFromEntry(roEntry, uKey, fMore), &roEntry);
      // Raised only once the name is filed, so the handler takes back just the filed ones: if the
      // second name fails, uKey is 1 and only key 0 is unfiled.
      ++uKey;
    } while (fMore);
  } catch (...) {
    // Left as it was: the row's names still to be filed.
    while (uKey-- > 0) {
      bool fIgnored = false;
      UnfileKey(GetKeyFromEntry(roEntry, uKey, fIgnored), &roEntry);
    }
    throw;
  }
  m_vfRowsToFile[iRow] = false;
  m_cNamesToFile -= HasNameForDefaults(iRow) ? 2 : 1;
}
