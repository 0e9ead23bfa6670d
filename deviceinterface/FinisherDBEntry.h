#pragma once
// What one output delivery unit (a value of
// "installable-output-delivery-unit-actual") can do: its "finishings" values
// in document order, duplicates kept, and the flags those values set. The
// flags start false and are only ever set; the multiple-staples flag is kept
// but has no accessor.
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API FinisherDBEntry {
 public:
  explicit FinisherDBEntry(DataModelIds::tagValueEnum eFinisher);
  virtual ~FinisherDBEntry();
  FinisherDBEntry(const FinisherDBEntry&) = default;
  FinisherDBEntry& operator=(const FinisherDBEntry&) = default;

  // Appends the value and sets the flags it stands for.
  void addFinishingValue(DataModelIds::tagValueEnum eValue);
  void setSupportForCustomFinishing() { m_bCustomFinishing = true; }

  DataModelIds::tagValueEnum getFinisher() const { return m_eFinisher; }
  const std::vector<DataModelIds::tagValueEnum>& getFinishingValues() const { return m_veFinishings; }

  bool doesSupportStaple() const { return m_bStaple; }
  bool doesSupport1Staple() const { return m_b1Staple; }
  bool doesSupport2Staple() const { return m_b2Staple; }
  bool doesSupport1StapleFreeStaple() const { return m_b1StapleFreeStaple; }
  bool doesSupport2StapleFreeStaple() const { return m_b2StapleFreeStaple; }
  bool doesSupport4Staple() const { return m_b4Staple; }
  bool doesSupportCenterStaple() const { return m_bCenterStaple; }
  bool doesSupportPunch() const { return m_bPunch; }
  bool doesSupportCoilPunch() const { return m_bCoilPunch; }
  bool doesSupportFold() const { return m_bFold; }
  bool doesSupportZFold() const { return m_bZFold; }
  bool doesSupportBooklet() const { return m_bBooklet; }
  bool doesSupportBookletMaker() const { return m_bBookletMaker; }
  bool doesSupportBind() const { return m_bBind; }
  bool doesSupportCustomFinishing() const { return m_bCustomFinishing; }
  bool doesSupportValue(DataModelIds::tagValueEnum eValue) const;

  // The stapling class: "20"-"23", "28"-"35", "40"-"47", "110", "2000" and
  // "259"-"266".
  static bool isStaplingValue(DataModelIds::tagValueEnum eValue);
  // Appends the unit's stapling values, in stored order.
  void getSupportedStaplingValues(std::vector<DataModelIds::tagValueEnum>& rveValues) const;
  // The binding-or-folding class: "1011", "1000", "1001" and "1003".
  static bool isBindFoldValue(DataModelIds::tagValueEnum eValue);
  // Appends the unit's binding and folding values, in stored order.
  void getSupportedBindFoldValues(std::vector<DataModelIds::tagValueEnum>& rveValues) const;

 private:
  std::vector<DataModelIds::tagValueEnum> m_veFinishings;
  DataModelIds::tagValueEnum m_eFinisher;
  bool m_bStaple = false;
  bool m_b1Staple = false;
  bool m_b2Staple = false;
  bool m_b1StapleFreeStaple = false;
  bool m_b2StapleFreeStaple = false;
  bool m_b4Staple = false;
  bool m_bCenterStaple = false;
  bool m_bMultipleStaple = false;
  bool m_bPunch = false;
  bool m_bCoilPunch = false;
  bool m_bFold = false;
  bool m_bBooklet = false;
  bool m_bBookletMaker = false;
  bool m_bBind = false;
  bool m_bZFold = false;
  bool m_bCustomFinishing = false;
};
