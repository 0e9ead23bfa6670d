#include "FinisherDBPunchEntry.h"

#include <algorithm>

namespace DM = DataModelIds;

FinisherDBPunchEntry::FinisherDBPunchEntry(DM::tagValueEnum ePuncher) : m_ePuncher(ePuncher) {}

FinisherDBPunchEntry::~FinisherDBPunchEntry() = default;

bool FinisherDBPunchEntry::doesSupportPunchOn() const { return doesSupportValue(DM::VAL_FINISHINGS_5); }

bool FinisherDBPunchEntry::doesSupportValue(DM::tagValueEnum eValue) const {
  return std::find(m_veFinishings.begin(), m_veFinishings.end(), eValue) != m_veFinishings.end();
}

bool FinisherDBPunchEntry::isHolePunchValue(DM::tagValueEnum eValue) {
  switch (eValue) {
    case DM::VAL_FINISHINGS_90:
    case DM::VAL_FINISHINGS_91:
    case DM::VAL_FINISHINGS_92:
    case DM::VAL_FINISHINGS_93:
    case DM::VAL_FINISHINGS_94:
    case DM::VAL_FINISHINGS_95:
    case DM::VAL_FINISHINGS_96:
    case DM::VAL_FINISHINGS_5:
      return true;
    default:
      return false;
  }
}

void FinisherDBPunchEntry::getSupportedHolePunchValues(std::vector<DM::tagValueEnum>& rveValues) const {
  for (DM::tagValueEnum eValue : m_veFinishings) {
    if (isHolePunchValue(eValue)) rveValues.push_back(eValue);
    if (eValue == DM::VAL_FINISHINGS_90 || eValue == DM::VAL_FINISHINGS_91 || eValue == DM::VAL_FINISHINGS_92)
      rveValues.insert(rveValues.end(),
                       {DM::VAL_FINISHINGS_93, DM::VAL_FINISHINGS_94, DM::VAL_FINISHINGS_96, DM::VAL_FINISHINGS_95});
  }
}
