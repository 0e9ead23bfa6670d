#include "FinisherDBPunchEntry.h"

#include <algorithm>

namespace DM = DataModelIds;

FinisherDBPunchEntry::FinisherDBPunchEntry(DM::tagValueEnum ePuncher) : m_ePuncher(ePuncher) {}

FinisherDBPunchEntry::~FinisherDBPunchEntry() = default;

bool FinisherDBPunchEntry::doesSupportPunchOn() const { return doesSupportValue(DM::VAL_5_6299); }

bool FinisherDBPunchEntry::doesSupportValue(DM::tagValueEnum eValue) const {
  return std::find(m_veFinishings.begin(), m_veFinishings.end(), eValue) != m_veFinishings.end();
}

bool FinisherDBPunchEntry::isHolePunchValue(DM::tagValueEnum eValue) {
  switch (eValue) {
    case DM::VAL_90:
    case DM::VAL_91:
    case DM::VAL_92:
    case DM::VAL_93:
    case DM::VAL_94:
    case DM::VAL_95:
    case DM::VAL_96_6268:
    case DM::VAL_5_6299:
      return true;
    default:
      return false;
  }
}

void FinisherDBPunchEntry::getSupportedHolePunchValues(std::vector<DM::tagValueEnum>& rveValues) const {
  for (DM::tagValueEnum eValue : m_veFinishings) {
    if (isHolePunchValue(eValue)) rveValues.push_back(eValue);
    if (eValue == DM::VAL_90 || eValue == DM::VAL_91 || eValue == DM::VAL_92)
      rveValues.insert(rveValues.end(),
                       {DM::VAL_93, DM::VAL_94, DM::VAL_96_6268, DM::VAL_95});
  }
}
