/*
 * Turns the rows of FeatureTable.inc into constant data while compiling and answers look-ups by
 * row, keyword and number from it. Rows with real pointers are linked first; from them come
 * pointer-free rows, packed keywords, same-values offsets and keyword slots, and
 * GetFeatureTableRow joins the parts into a full row again. A table that breaks one of the checked
 * rules, such as two rows with one keyword, stops the build.
 */
#include "FeatureTableRows.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "PackedTexts.h"
#include "RowsByNumber.h"

// FeatureTable.inc holds one ORDAN_FEATURE_ROW(builder, row, feature, keyword,
// form, syntax, qtsy, mode, (policies), (same values)) per row of
// FeatureTable.tsv. For a form-L row the keyword column keeps the unique name,
// the parent keyword; the entry's own name "value" is supplied here.

namespace {

// AttributeValue::AttributeValueEnum and QtsySyntax::QtsySyntaxEnum by the
// names the table uses.
enum : int32_t {
  // Only the first number is written and the others follow by position, up to 14 for
  // AVTE_DATETIME, so a name put in the middle would renumber those after it.
  AVTE_UNSPECIFIED = 1,
  AVTE_OPTION,
  AVTE_INTEGER,
  AVTE_DIMENSION,
  AVTE_STRING,
  AVTE_BOOLEAN,
  AVTE_RANGEOFINTEGER,
  AVTE_RANGEOFDIMENSION,
  AVTE_PAGESIZE,
  AVTE_RESOLUTION,
  AVTE_LISTOFVALUES,
  AVTE_LISTOFATTRIBUTES,
  AVTE_BYTES,
  AVTE_DATETIME,
};

enum : int32_t {
  EQTSY_INTEGER = 401,
  EQTSY_BOOLEAN,
  EQTSY_KEYWORD,
  EQTSY_ENUM,
  EQTSY_TEXT,
  EQTSY_NAME,
  EQTSY_URI,
  EQTSY_RANGE,
  EQTSY_MIMEMEDIA,
  EQTSY_RESOLUTION,
  EQTSY_OCTETSTRING,
  EQTSY_DATETIME,
  EQTSY_DIMENSION,
  EQTSY_RANGEOFDIMENSION,
  EQTSY_KEYWORD_OR_NAME,
  EQTSY_COLLECTION,
  // The list forms lie at no fixed distance from the single ones: EQTSY_INTEGER 401 goes to 418,
  // but EQTSY_KEYWORD 403 to 419. One cannot be computed from the other.
  EQTSY_1SETOF,
  EQTSY_1SETOF_INTEGER,
  EQTSY_1SETOF_KEYWORD,
  EQTSY_1SETOF_ENUM,
  EQTSY_1SETOF_NAME,
  EQTSY_1SETOF_URI,
  EQTSY_1SETOF_TEXT,
  EQTSY_1SETOF_RANGE,
  EQTSY_1SETOF_MIMEMEDIA,
  EQTSY_1SETOF_RESOLUTION,
  EQTSY_1SETOF_OCTETSTRING,
  EQTSY_1SETOF_DATETIME,
  EQTSY_1SETOF_DIMENSION,
  EQTSY_1SETOF_RANGEOFDIMENSION,
  EQTSY_1SETOF_KEYWORD_OR_NAME,
  EQTSY_1SETOF_COLLECTION,
};

template <typename... Items>
constexpr int32_t CountOf(Items...) {
  // The table's last column is a list in parentheses, so "CountOf same" turns into a call: (5, 9)
  // counts 2 and () counts 0.
  return static_cast<int32_t>(sizeof...(Items));
}

// The closing comma appears only when there are items; an empty list must leave nothing at all in
// the array.
#define ORDAN_FEATURE_ITEMS(...) __VA_OPT__(__VA_ARGS__, )
#define ORDAN_FEATURE_BRACES(...) {__VA_ARGS__}
#define ORDAN_FEATURE_LIST_OF_VALUES_F false
#define ORDAN_FEATURE_LIST_OF_VALUES_L true
#define ORDAN_FEATURE_NAME_F(keyword) keyword
#define ORDAN_FEATURE_NAME_L(keyword) u"value"

// Every row's same-values members, one row after the other.
constexpr int32_t kanSameValues[] = {
#define ORDAN_FEATURE_ROW(builder, row, feature, keyword, form, syntax, qtsy, mode, policies, same) \
  ORDAN_FEATURE_ITEMS same
#include "FeatureTable.inc"
#undef ORDAN_FEATURE_ROW
    0,  // keeps the array from being empty; belongs to no row
};

constexpr FeatureTableRow kaoUnlinkedRows[] = {
#define ORDAN_FEATURE_ROW(builder, row, feature, keyword, form, syntax, qtsy, mode, policies, same)                  \
  {builder, row, feature, keyword, ORDAN_FEATURE_NAME_##form(keyword), ORDAN_FEATURE_LIST_OF_VALUES_##form, syntax, \
   qtsy, mode, ORDAN_FEATURE_BRACES policies, nullptr, CountOf same},
#include "FeatureTable.inc"
#undef ORDAN_FEATURE_ROW
};

constexpr size_t kRowCount = std::size(kaoUnlinkedRows);

// Points each row at its run of kanSameValues, so that the whole table stays
// constant data.
constexpr std::array<FeatureTableRow, kRowCount> LinkSameValues() {
  std::array<FeatureTableRow, kRowCount> aoRows{};
  // Running sum of the counts so far. Rows with 2, 0 and 3 members get offsets 0, 2 and 2, so a
  // row without members points at a later row's run and must be read by its nSameValues.
  size_t nOffset = 0;
  for (size_t i = 0; i < kRowCount; ++i) {
    aoRows[i] = kaoUnlinkedRows[i];
    aoRows[i].pnSameValues = kanSameValues + nOffset;
    nOffset += static_cast<size_t>(aoRows[i].nSameValues);
  }
  return aoRows;
}

constexpr std::array<FeatureTableRow, kRowCount> kaoRows = LinkSameValues();

constexpr bool SameValuesAllUsed() {
  size_t nTotal = 0;
  for (const FeatureTableRow& kroRow : kaoRows) {
    nTotal += static_cast<size_t>(kroRow.nSameValues);
  }
  // The 1 is the closing 0 of kanSameValues, which belongs to no row.
  return nTotal + 1 == std::size(kanSameValues);
}
static_assert(SameValuesAllUsed(), "every same-values member belongs to exactly one row");

// The rows as the library holds them: their pointers null (so that nothing is
// fixed up at load), the same-values runs by offset into kanSameValues.
constexpr std::array<FeatureTableRow, kRowCount> kaoBareFeatureRows = [] {
  std::array<FeatureTableRow, kRowCount> aoRows = kaoRows;
  for (FeatureTableRow& r : aoRows) r.pszKeyword = r.pszName = nullptr, r.pnSameValues = nullptr;
  return aoRows;
}();
constexpr std::array<uint32_t, kRowCount> kauSameValuesAt = [] {
  std::array<uint32_t, kRowCount> au{};
  for (size_t i = 0; i < kRowCount; ++i) au[i] = static_cast<uint32_t>(kaoRows[i].pnSameValues - kanSameValues);
  return au;
}();

constexpr auto kFeatureKeywordOf = [](size_t i) { return kaoRows[i].pszKeyword; };
// The same getter first measures the block and then fills it, so the block has exactly the units
// the keywords and their ends need.
constexpr auto kFeatureKeywords = PackTexts<PackedUnitsOf(kRowCount, kFeatureKeywordOf), kRowCount>(kFeatureKeywordOf);

// The keywords hashed into open-addressing slots (row + 1; 0 empty), so that
// a name finds its row without an index built at run time.
constexpr size_t kcNameSlots = 4096;
// With at least half of the slots empty, a search for an absent name is sure to meet an empty slot
// and end. The limit of 2048 rows also keeps row + 1 within the int16_t of a slot.
static_assert(kcNameSlots >= 2 * kRowCount, "FeatureTable.tsv: more rows than the keyword slots hold well");
constexpr char16_t kszNameForDefaultsEnding[] = u"-default";

// FNV-1a over the name's units.
constexpr uint32_t NameHash(const char16_t* psz, size_t cch, uint32_t uHash = 2166136261u) {
  for (size_t i = 0; i < cch; ++i) uHash = (uHash ^ psz[i]) * 16777619u;
  return uHash;
}

// Whether the keyword is the stem followed by the suffix.
constexpr bool KeywordIs(const char16_t* pszKeyword, const char16_t* pszStem, size_t cchStem, const char16_t* pszSuffix,
                         size_t cchSuffix) {
  for (size_t i = 0; i < cchStem; ++i)
    if (pszKeyword[i] != pszStem[i]) return false;
  for (size_t i = 0; i < cchSuffix; ++i)
    if (pszKeyword[cchStem + i] != pszSuffix[i]) return false;
  // Without this test a name would also match a longer keyword that merely begins with it.
  return pszKeyword[cchStem + cchSuffix] == 0;
}

// The slots are a parameter so that the code filling kaNameSlots can search the half-filled array
// for duplicates with the same function.
template <class Slots>
constexpr int32_t FindKeyword(const Slots& kaSlots, const char16_t* pszStem, size_t cchStem, const char16_t* pszSuffix,
                              size_t cchSuffix) {
  // The suffix is hashed on from the stem's hash, which gives the hash of the joined name without
  // joining the two. The mask stands for a remainder and needs a slot count that is a power of
  // two.
  size_t s = NameHash(pszSuffix, cchSuffix, NameHash(pszStem, cchStem)) & (kcNameSlots - 1);
  // A taken slot sends the search to the next one, from 4095 round to 0, just as the filling loop
  // places rows.
  for (; kaSlots[s] != 0; s = (s + 1) & (kcNameSlots - 1)) {
    const int32_t iRow = kaSlots[s] - 1;
    if (KeywordIs(kFeatureKeywords[static_cast<size_t>(iRow)], pszStem, cchStem, pszSuffix, cchSuffix)) return iRow;
  }
  return -1;
}

constexpr std::array<int16_t, kcNameSlots> kaNameSlots = [] {
  std::array<int16_t, kcNameSlots> aSlots{};
  for (size_t i = 0; i < kRowCount; ++i) {
    const char16_t* const kpsz = kaoRows[i].pszKeyword;
    const size_t kcch = PackedTextUnits(kpsz);
    // A suffix length of 0 searches for the keyword alone. Reaching the throw in a constant
    // expression is a compile error, so it never happens at run time.
    if (FindKeyword(aSlots, kpsz, kcch, kszNameForDefaultsEnding, 0) >= 0) throw "FeatureTable.tsv: two rows share a keyword";
    size_t s = NameHash(kpsz, kcch) & (kcNameSlots - 1);
    while (aSlots[s] != 0) s = (s + 1) & (kcNameSlots - 1);
    aSlots[s] = static_cast<int16_t>(i + 1);
  }
  return aSlots;
}();

constexpr bool NoKeywordIsANameForDefaults() {
  for (const FeatureTableRow& kroRow : kaoRows) {
    // 221: E_DOES_NOT_HAVE_XXX_DEFAULT.
    if (kroRow.anPolicies[FeatureTableRow::POLICY_XXX_DEFAULT] == 221) continue;
    // The array's size counts its ending 0, hence the 1 taken off: 8 units of suffix are searched,
    // not 9.
    if (FindKeyword(kaNameSlots, kroRow.pszKeyword, PackedTextUnits(kroRow.pszKeyword), kszNameForDefaultsEnding,
                    std::size(kszNameForDefaultsEnding) - 1) >= 0)
      return false;
  }
  return true;
}
static_assert(NoKeywordIsANameForDefaults(), "FeatureTable.tsv: a keyword is another feature's name for defaults");

using FeatureRowsByNumber = RowsByNumber<kaoRows, &FeatureTableRow::nFeature>;
static_assert(FeatureRowsByNumber::kfFits, "FeatureTable.tsv: the feature numbers no longer fit the row-by-number table");
static_assert(FeatureRowsByNumber::kfOneRowANumber, "FeatureTable.tsv: two rows have one feature number");

}  // namespace

// The row is a copy, but its pointers lead to constant data and stay valid after the copy is gone.
// iRow is not checked and must be below GetFeatureTableRowCount().
FeatureTableRow GetFeatureTableRow(size_t iRow) {
  FeatureTableRow r = kaoBareFeatureRows[iRow];
  r.pszKeyword = kFeatureKeywords[iRow];
  r.pszName = r.fListOfValues ? u"value" : r.pszKeyword;
  r.pnSameValues = kanSameValues + kauSameValuesAt[iRow];
  return r;
}

// AllTableRows keeps one vector per row type, so a second table of the same row type could not use
// it: it would get these rows.
const FeatureTableRow* GetFeatureTableRows() { return AllTableRows(kRowCount, GetFeatureTableRow); }

int32_t GetFeatureTableRowNumber(size_t iRow) { return kaoBareFeatureRows[iRow].nFeature; }

int32_t GetFeatureTableRowBuilder(size_t iRow) { return kaoBareFeatureRows[iRow].nBuilder; }

int32_t GetFeatureTableRowPolicy(size_t iRow, FeatureTableRow::PolicySlot eSlot) {
  return kaoBareFeatureRows[iRow].anPolicies[eSlot];
}

size_t GetFeatureTableRowCount() { return kRowCount; }

int32_t GetFeatureTableRowOfKeyword(const char16_t* pszName, size_t cch) {
  return FindKeyword(kaNameSlots, pszName, cch, kszNameForDefaultsEnding, 0);
}

int32_t GetFeatureTableRowOfNumber(int32_t nFeature) { return FeatureRowsByNumber::RowOf(nFeature); }
