#pragma once
// What one hole-punch unit (a value of "installable-hole-punch-unit-actual")
// can do: its "finishings" values in document order, duplicates kept.
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API FinisherDBPunchEntry {
 public:
  explicit FinisherDBPunchEntry(DataModelIds::tagValueEnum ePuncher);
  virtual ~FinisherDBPunchEntry();
  FinisherDBPunchEntry(const FinisherDBPunchEntry&) = default;
  FinisherDBPunchEntry& operator=(const FinisherDBPunchEntry&) = default;

  void addFinishingValue(DataModelIds::tagValueEnum eValue) { m_veFinishings.push_back(eValue); }

  DataModelIds::tagValueEnum getPuncher() const { return m_ePuncher; }
  const std::vector<DataModelIds::tagValueEnum>& getFinishingValues() const { return m_veFinishings; }

  // Whether the unit has any value at all.
  bool doesSupportPunch() const { return !m_veFinishings.empty(); }
  // Whether plain punching ("5") is among the values.
  bool doesSupportPunchOn() const;
  bool doesSupportValue(DataModelIds::tagValueEnum eValue) const;

  // The hole-punch class: "90"-"96" and "5".
  static bool isHolePunchValue(DataModelIds::tagValueEnum eValue);
  // Appends the unit's hole-punch values in stored order; each "90", "91"
  // or "92" is followed by "93", "94", "96", "95", so those can repeat.
  void getSupportedHolePunchValues(std::vector<DataModelIds::tagValueEnum>& rveValues) const;

 private:
  DataModelIds::tagValueEnum m_ePuncher;
  std::vector<DataModelIds::tagValueEnum> m_veFinishings;
};
