#pragma once
// The filler of the capability dictionary: seventeen builders, each adding
// its run of the generated capability rows to the store it is bound to, in
// table order. A builder catches nothing. While the store has only its key
// index, the rows are offered to that index, which makes each entry at the
// first use of its key.
#include <cstddef>
#include <memory>

#include "CapabilityDictionaryEntry.h"
#include "Dictionary.h"
#include "HubmodelExport.h"

class HUBMODEL_API CapDictionary {
 public:
  explicit CapDictionary(Dictionary<CapabilityDictionaryEntry>& roDictionary) : m_poDictionary(&roDictionary) {}
  virtual ~CapDictionary() = default;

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
  // Builders 01 to 17, in order.
  void AddAllEntries() {
    for (int n = 1; n <= 17; ++n) AddBuilderRows(n);
  }
  // The entry of row iRow (a number into GetCapabilityTableRows).
  static std::unique_ptr<CapabilityDictionaryEntry> MakeRowEntry(size_t iRow);

 private:
  void AddBuilderRows(int nBuilder);

  Dictionary<CapabilityDictionaryEntry>* m_poDictionary;
};
