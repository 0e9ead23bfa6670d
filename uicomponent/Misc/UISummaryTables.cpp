/*
 * Turns a flat list of compiled-in rows into linked tables of sections, items and paths, and hands
 * out raw pointers into them by table name. Building happens once, on the first request: sections
 * are allocated for all tables, then filled, and spliced sections are copied last. The pointers
 * stay valid because the storage is not changed after that and lives until the program ends.
 */
#include "UISummaryTables.h"

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

struct SummaryTableRow {
  const char* pszTable;
  int32_t iSection;
  int32_t iHeading;
  std::vector<int32_t> viPath;
  int32_t iType;
  int32_t iAlways;
  const char* pszRef;
};

// The path arrives in its own parentheses, which keep its commas from splitting the row's macro
// arguments. Placed before them, this macro turns (a, b) into { a, b }.
#define ORDAN_SUMMARY_PATH(...) \
  { __VA_ARGS__ }
#define SUMMARY_TABLE_ROW(table, section, heading, path, type, always, ref) \
  SummaryTableRow{table, section, heading, std::vector<int32_t> ORDAN_SUMMARY_PATH path, type, always, ref},
const SummaryTableRow kaSummaryTableRows[] = {
#include "UISummaryTables.inc"
};
#undef SUMMARY_TABLE_ROW
#undef ORDAN_SUMMARY_PATH

// Every table, built once from the rows: storage that never moves.
class SummaryTables {
 public:
  SummaryTables() {
    // The tables and their sections in the order of the rows.
    std::map<std::string, std::vector<int32_t>> mapSectionNumbers;
    std::vector<std::string> vNames;
    for (const SummaryTableRow& kr : kaSummaryTableRows) {
      auto& rv = mapSectionNumbers[kr.pszTable];
      if (rv.empty()) vNames.push_back(kr.pszTable);
      // Compares with the last number alone, so the rows of a section must stand together within
      // their table: 1, 1, 2 gives two sections, but 1, 2, 1 would give three.
      if (rv.empty() || rv.back() != kr.iSection) rv.push_back(kr.iSection);
    }
    for (const std::string& krs : vNames) {
      // Each vector gets its final size here and a deque does not move elements when it grows at
      // the end, so an item can point at a table that is filled later.
      m_dvSections.emplace_back(mapSectionNumbers[krs].size());
      m_mapTables[krs] = &m_dvSections.back();
    }
    // The items of each section; a spliced section copies its table's one
    // section once that is made.
    std::vector<std::pair<SummarySection*, std::string>> vSplices;
    for (const std::string& krs : vNames) {
      const std::vector<int32_t>& krvNumbers = mapSectionNumbers[krs];
      for (size_t iSection = 0; iSection < krvNumbers.size(); ++iSection) {
        SummarySection& rSection = (*m_mapTables[krs])[iSection];
        m_dvItems.emplace_back();
        std::vector<SummaryItem>& rvItems = m_dvItems.back();
        for (const SummaryTableRow& kr : kaSummaryTableRows) {
          if (krs != kr.pszTable || kr.iSection != krvNumbers[iSection]) continue;
          rSection.iHeading = kr.iHeading;
          if (kr.iType == -1) {
            vSplices.emplace_back(&rSection, kr.pszRef);
            continue;
          }
          m_dvPaths.emplace_back();
          for (int32_t i : kr.viPath) m_dvPaths.back().push_back(static_cast<DataModelIds::tagFeatureEnum>(i));
          SummaryItem o{m_dvPaths.back().empty() ? nullptr : m_dvPaths.back().data(),
                        static_cast<int32_t>(kr.viPath.size()), static_cast<SummaryItemType>(kr.iType), kr.iAlways != 0,
                        nullptr};
          if (std::strcmp(kr.pszRef, "none") != 0) {
            const std::vector<SummarySection>& krvRef = *m_mapTables.at(kr.pszRef);
            o.pSections = krvRef.data();
            // For a nested item the length counts sections and replaces the path length set above.
            o.iPathLength = static_cast<int32_t>(krvRef.size());
          }
          rvItems.push_back(o);
        }
        // Taken after the last push_back, since growth would move the items.
        rSection.pItems = rvItems.empty() ? nullptr : rvItems.data();
        rSection.iItemCount = static_cast<int32_t>(rvItems.size());
      }
    }
    // Copies heading, item pointer and count, so both sections share one item array. This must
    // wait until the items are in place; a source that is itself spliced has to come earlier in
    // vSplices.
    for (const auto& [kpSection, krsRef] : vSplices) *kpSection = m_mapTables.at(krsRef)->front();
  }

  SummaryTable Get(const char* psz) const {
    auto it = m_mapTables.find(psz);
    if (it == m_mapTables.end()) return SummaryTable{nullptr, 0};
    return SummaryTable{it->second->data(), static_cast<int32_t>(it->second->size())};
  }

 private:
  std::deque<std::vector<SummarySection>> m_dvSections;
  std::deque<std::vector<SummaryItem>> m_dvItems;
  std::deque<std::vector<DataModelIds::tagFeatureEnum>> m_dvPaths;
  std::map<std::string, std::vector<SummarySection>*> m_mapTables;
};

}  // namespace

SummaryTable getSummaryTable(const char* pszName) {
  // Get builds a std::string from the name, which a null pointer would break.
  static const SummaryTables s_oTables;
  return s_oTables.Get(pszName != nullptr ? pszName : "");
}
