// Turns debug message category names into bits of a 64-bit mask and back, through two maps that
// are built together on first use and only read afterwards. The name map is filled first and the
// mask map is derived from it. Lists of names are looked up item by item and joined by OR, and the
// bracketed text for a message line walks the name map in its sort order.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::errinfra

#include "DebugMessageCategoryHelper.h"

#include <map>
#include <string_view>

#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "StringCch.h"

namespace {

// Names order code unit by code unit, case-sensitive.
struct CodeUnitLess {
  bool operator()(const CXString& a, const CXString& b) const {
    return std::u16string_view(a.GetLpcwstr(), a.GetLength()) <
           std::u16string_view(b.GetLpcwstr(), b.GetLength());
  }
};

struct CategoryMaps {
  std::map<CXString, ULONGLONG, CodeUnitLess> m_smapCategoryNamesToBitMask;
  // Points at the keys of the name map instead of copying them. std::map does not move its nodes,
  // so the pointers hold as long as no entry is erased.
  std::map<ULONGLONG, const CXString*> m_smapCategoryBitMaskToNamesPtr;
  CXString m_scsEmptyString;
};

CategoryMaps* InitializeCategoryMappings() {
  CategoryMaps* pMaps = new CategoryMaps;
  // A name already present keeps its first mask.
  pMaps->m_smapCategoryNamesToBitMask.emplace(CXString(DebugMessageCategories::GetNameOfAll()),
                                              DebugMessageCategories::kAllMask);
  // The shifted constant has to be 64 bits wide: bit 3 gives 8, but bit 32 would not fit an int.
  // The count must not exceed 64.
  for (int iBit = 0; iBit < DebugMessageCategories::kCategoryCount; ++iBit)
    pMaps->m_smapCategoryNamesToBitMask.emplace(CXString(DebugMessageCategories::GetNameOfBit(iBit)),
                                                1ULL << iBit);
  // A mask already present keeps its first name.
  for (const auto& entry : pMaps->m_smapCategoryNamesToBitMask)
    pMaps->m_smapCategoryBitMaskToNamesPtr.emplace(entry.second, &entry.first);
  return pMaps;
}

// Filled once per process on first use and kept until the library unloads:
// messages written from static destructors at unload still name their
// categories, so the maps are never destroyed.
const CategoryMaps& GetMaps() {
  static const CategoryMaps* const spMaps = InitializeCategoryMappings();
  return *spMaps;
}

}  // namespace

void DebugMessageCategoryHelper::EnsureMappingsAreInitialized() { GetMaps(); }

const CXString& DebugMessageCategoryHelper::GetCategoryString(ULONGLONG ui64Mask) {
  const CategoryMaps& maps = GetMaps();
  const auto& m_smapCategoryBitMaskToNamesPtr = maps.m_smapCategoryBitMaskToNamesPtr;
  // The whole mask is the key: 3, made of bits 1 and 2, is not found merely because 1 and 2 each
  // have a name.
  const auto posMatchingEntry = m_smapCategoryBitMaskToNamesPtr.find(ui64Mask);
  if (posMatchingEntry != m_smapCategoryBitMaskToNamesPtr.end()) return *posMatchingEntry->second;
  X_VERIFY((posMatchingEntry != m_smapCategoryBitMaskToNamesPtr.end()),
           u"Invalid category mask: 0x%I64x. Does it represent more than one category?", ui64Mask);
  return maps.m_scsEmptyString;
}

// Zero for an unknown name lets ParseCategoryList OR in each result without testing it.
ULONGLONG DebugMessageCategoryHelper::GetCategoryFromString(const CXString& krcsName) {
  const CategoryMaps& maps = GetMaps();
  const auto pos = maps.m_smapCategoryNamesToBitMask.find(krcsName);
  return pos == maps.m_smapCategoryNamesToBitMask.end() ? 0 : pos->second;
}

void DebugMessageCategoryHelper::AddCategoryStringsToBuffer(const DebugMessageCategories& kroCategories,
                                                            LPWSTR pszBuffer, size_t cchBuffer) {
  const CategoryMaps& maps = GetMaps();
  const ULONGLONG ui64Mask = kroCategories.GetMask();
  StringCchCatW(pszBuffer, cchBuffer, u"[");
  for (const auto& entry : maps.m_smapCategoryNamesToBitMask) {
    // The entry for all bits overlaps every non-empty set, so it is skipped by its exact mask.
    // With no bits set the appended text is "[ ] ".
    if ((entry.second & ui64Mask) == 0 || entry.second == DebugMessageCategories::kAllMask) continue;
    StringCchCatW(pszBuffer, cchBuffer, u" ");
    StringCchCatW(pszBuffer, cchBuffer, entry.first.GetLpcwstr());
  }
  StringCchCatW(pszBuffer, cchBuffer, u" ] ");
}

DebugMessageCategories DebugMessageCategoryHelper::ParseCategoryList(const CXString& krcsList) {
  std::vector<CXString> vItems;
  OrdanUtilities::parseCharacterSeparatedStrings(vItems, krcsList, u',', true, true);
  ULONGLONG ui64Mask = 0;
  for (const CXString& item : vItems) ui64Mask |= GetCategoryFromString(item);
  return DebugMessageCategories(ui64Mask);
}

DebugMessageCategories DebugMessageCategoryHelper::GetAllowedCategories(const CXString& krcsIncluded,
                                                                        const CXString& krcsExcluded) {
  // Exclusion wins: included bits 7 with excluded bits 2 leave 5. An empty exclusion list gives
  // ~0, which removes nothing.
  return DebugMessageCategories(ParseCategoryList(krcsIncluded).GetMask() &
                                ~ParseCategoryList(krcsExcluded).GetMask());
}

#undef ORDAN_FILE_CATEGORIES
