#pragma once
// The filler of the value dictionary: 35 builders, each adding its run of the
// generated value rows to the store it is bound to, in table order. A builder
// catches nothing: a failure leaves it with the rows before the failing one
// added and the failing row's entry freed; no row is ever skipped. While the
// store has only its number index, the rows are offered to that index, which
// makes each entry at the first look-up of its number.
#include <cstddef>
#include <memory>

#include "Dictionary.h"
#include "HubmodelExport.h"
#include "ValueDictionaryEntry.h"

class HUBMODEL_API ValDictionary {
 public:
  static constexpr int kcBuilders = 35;

  explicit ValDictionary(Dictionary<ValueDictionaryEntry>& roDictionary) : m_poDictionary(&roDictionary) {}
  virtual ~ValDictionary() = default;

  void AddEntries01() { AddBuilderRows(1); }
  void AddEntries02() { AddBuilderRows(2); }
  void AddEntries03() { AddBuilderRows(3); }
  void AddEntries04() { AddBuilderRows(4); }
  void AddEntries05() { AddBuilderRows(5); }
  void AddEntries06() { AddBuilderRows(6); }
  void AddEntries07() { AddBuilderRows(7); }
  void AddEntries08() { AddBuilderRows(8); }
  void AddEntries09() { AddBuilderRows(9); }
  void AddEntries10() { AddBuilderRows(10); }
  void AddEntries11() { AddBuilderRows(11); }
  void AddEntries12() { AddBuilderRows(12); }
  void AddEntries13() { AddBuilderRows(13); }
  void AddEntries14() { AddBuilderRows(14); }
  void AddEntries15() { AddBuilderRows(15); }
  void AddEntries16() { AddBuilderRows(16); }
  void AddEntries17() { AddBuilderRows(17); }
  void AddEntries18() { AddBuilderRows(18); }
  void AddEntries19() { AddBuilderRows(19); }
  void AddEntries20() { AddBuilderRows(20); }
  void AddEntries21() { AddBuilderRows(21); }
  void AddEntries22() { AddBuilderRows(22); }
  void AddEntries23() { AddBuilderRows(23); }
  void AddEntries24() { AddBuilderRows(24); }
  void AddEntries25() { AddBuilderRows(25); }
  void AddEntries26() { AddBuilderRows(26); }
  void AddEntries27() { AddBuilderRows(27); }
  void AddEntries28() { AddBuilderRows(28); }
  void AddEntries29() { AddBuilderRows(29); }
  void AddEntries30() { AddBuilderRows(30); }
  void AddEntries31() { AddBuilderRows(31); }
  void AddEntries32() { AddBuilderRows(32); }
  void AddEntries33() { AddBuilderRows(33); }
  void AddEntries34() { AddBuilderRows(34); }
  void AddEntries35() { AddBuilderRows(35); }
  // Builders 1 to 35, in order.
  void AddAllEntries() {
    for (int n = 1; n <= kcBuilders; ++n) AddBuilderRows(n);
  }
  // The entry of row iRow (a number into GetValueTableRows).
  static std::unique_ptr<ValueDictionaryEntry> MakeRowEntry(size_t iRow);

 private:
  void AddBuilderRows(int nBuilder);

  Dictionary<ValueDictionaryEntry>* m_poDictionary;
};
