/*
 * Turns a table of keyword rows, fixed at build time, into setting identifiers in priority order.
 * The rows are packed into one flat run of texts, from which the builder unpacks up to four
 * keywords per row and counts them. The count picks the overload that looks the keywords up in the
 * feature dictionary and appends one entry. A failed lookup appends nothing, so a position in the
 * result can be lower than the row number. The two row functions at the end expose the same table
 * without any dictionary lookup.
 */
#include "BuildGlobalFeaturePriorityList.h"

#include "CXString.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "PackedTexts.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

struct FeaturePriorityRow {
  int iPosition;
  const char16_t* kapszKeywords[4];  // unused ones empty
};

// Read at build time only: the library keeps the keywords packed, keyword c
// of row r being text 4r + c.
#define ORDAN_FEATURE_PRIORITY_ROW(position, k1, k2, k3, k4) {position, {k1, k2, k3, k4}},
constexpr FeaturePriorityRow kaoPrioritySourceRows[] = {
#include "GlobalFeaturePriorityList.inc"
};
#undef ORDAN_FEATURE_PRIORITY_ROW

constexpr size_t kcPriorityRows = std::size(kaoPrioritySourceRows);
// Maps a flat index back to its row and column: index 9 gives row 9 / 4 = 2 and column 9 % 4 = 1,
// the second keyword of the third row.
constexpr auto kPriorityKeywordOf = [](size_t i) { return kaoPrioritySourceRows[i / 4].kapszKeywords[i % 4]; };
constexpr auto kPriorityKeywords =
    PackTexts<PackedUnitsOf(4 * kcPriorityRows, kPriorityKeywordOf), 4 * kcPriorityRows>(kPriorityKeywordOf);

const char16_t* Keyword(size_t iRow, size_t c) { return kPriorityKeywords[4 * iRow + c]; }

// Counts up to the first empty text, so the used keywords of a row must stand first; one placed
// after an empty column would be ignored.
size_t KeywordCount(size_t iRow) {
  size_t c = 0;
  while (c < 4 && Keyword(iRow, c)[0] != u'\0') ++c;
  return c;
}

// The feature of each keyword, each looked up once, in order; false at the
// first keyword the dictionary does not know (the rest not looked up). By
// number: most of the list's features are never used by a job, and their
// dictionary entries are not made for it.
bool FindAll(std::initializer_list<std::pair<const CXString*, FeatureId*>> kKeywords) {
  for (const auto& [kpcsKeyword, poFeature] : kKeywords)
    if (!FeatureId::FindFeatureNumber(*kpcsKeyword, *poFeature)) return false;
  return true;
}

}  // namespace

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsLeaf) {
  FeatureId oLeaf;
  if (!FindAll({{&krcsLeaf, &oLeaf}})) return;
  // The lookup gives a feature number, and this overload also asks whether that feature exists
  // before it appends the entry.
  if (!FeatureId::DoesFeatureIdExist(oLeaf.GetFeatureEnum())) return;
  rvList.emplace_back(oLeaf);
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsContext,
                             const CXString& krcsLeaf) {
  FeatureId oContext, oLeaf;
  if (!FindAll({{&krcsContext, &oContext}, {&krcsLeaf, &oLeaf}})) return;
  SettingIdentifier oEntry;
  // The job feature adds no path element, so a row of the job and a leaf gives the same
  // one-element path as a row holding the leaf alone.
  if (oContext.GetFeatureEnum() != DM::FEAT_JOB) oEntry.PushFeature(oContext);
  oEntry.PushFeature(oLeaf);
  rvList.push_back(std::move(oEntry));
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                             const CXString& krcsSecond, const CXString& krcsLeaf) {
  FeatureId oFirst, oSecond, oLeaf;
  if (!FindAll({{&krcsFirst, &oFirst}, {&krcsSecond, &oSecond}, {&krcsLeaf, &oLeaf}})) return;
  rvList.emplace_back(oFirst, oSecond, oLeaf);
}

void AddFeaturePriorityEntry(std::vector<SettingIdentifier>& rvList, const CXString& krcsFirst,
                             const CXString& krcsSecond, const CXString& krcsThird, const CXString& krcsLeaf) {
  FeatureId oFirst, oSecond, oThird, oLeaf;
  if (!FindAll({{&krcsFirst, &oFirst}, {&krcsSecond, &oSecond}, {&krcsThird, &oThird}, {&krcsLeaf, &oLeaf}})) return;
  // The identifier is made from the three contexts first and the leaf is pushed last, because the
  // order of the pushes is the order of the path.
  SettingIdentifier oEntry{oFirst, oSecond, oThird};
  oEntry.PushFeature(oLeaf);
  rvList.push_back(std::move(oEntry));
}

void BuildGlobalFeaturePriorityList(std::vector<SettingIdentifier>& rvList) {
  // Room for one entry per row is an upper bound, since a row appends at most one. Entries already
  // in the list are kept and the new ones follow them.
  rvList.reserve(rvList.size() + kcPriorityRows);
  for (size_t iRow = 0; iRow < kcPriorityRows; ++iRow) {
    const CXString acs[4] = {CXString(Keyword(iRow, 0)), CXString(Keyword(iRow, 1)), CXString(Keyword(iRow, 2)),
                             CXString(Keyword(iRow, 3))};
    switch (KeywordCount(iRow)) {
      case 1:
        AddFeaturePriorityEntry(rvList, acs[0]);
        break;
      case 2:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1]);
        break;
      case 3:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1], acs[2]);
        break;
      default:
        AddFeaturePriorityEntry(rvList, acs[0], acs[1], acs[2], acs[3]);
        break;
    }
  }
}

size_t GetFeaturePriorityRowCount() { return kcPriorityRows; }

void GetFeaturePriorityRowKeywords(size_t cRow, std::vector<CXString>& rvKeywords) {
  rvKeywords.clear();
  // A row number past the end leaves the list empty, as it was cleared just before.
  if (cRow >= kcPriorityRows) return;
  for (size_t c = 0; c < KeywordCount(cRow); ++c) rvKeywords.emplace_back(Keyword(cRow, c));
}
