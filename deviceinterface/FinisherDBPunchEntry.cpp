#include "FinisherDBPunchEntry.h"

#include <algorithm>

namespace DM = DataModelIds;

FinisherDBPunchEntry::FinisherDBPunchEntry(DM::tagValueEnum ePuncher) : m_ePuncher(ePuncher) {}

FinisherDBPunchEntry::~FinisherDBPunchEntry() = default;

bool FinisherDBPunchEntry::doesSupportPunchOn() const { return doesSupportValue(DM::VAL_FIN_HOLEPUNCH_ON); }

bool FinisherDBPunchEntry::doesSupportValue(DM::tagValueEnum eValue) const {
  return std::find(m_veFinishings.begin(), m_veFinishings.end(), eValue) != m_veFinishings.end();
}

bool FinisherDBPunchEntry::isHolePunchValue(DM::tagValueEnum eValue) {
  switch (eValue) {
    case DM::VAL_FIN_HOLEPUNCH_2HOLE:
    case DM::VAL_FIN_HOLEPUNCH_3HOLE:
    case DM::VAL_FIN_HOLEPUNCH_4HOLE:
    case DM::VAL_FINISHINGS_93:
    case DM::VAL_FINISHINGS_94:
    case DM::VAL_FINISHINGS_95:
    case DM::VAL_FINISHINGS_96:
    case DM::VAL_FIN_HOLEPUNCH_ON:
      return true;
    default:
      return false;
  }
}

void FinisherDBPunchEntry::getSupportedHolePunchValues(std::vector<DM::tagValueEnum>& rveValues) const {
  for (DM::tagValueEnum eValue : m_veFinishings) {
    if (isHolePunchValue(eValue)) rveValues.push_back(eValue);
    if (eValue == DM::VAL_FIN_HOLEPUNCH_2HOLE || eValue == DM::VAL_FIN_HOLEPUNCH_3HOLE || eValue == DM::VAL_FIN_HOLEPUNCH_4HOLE)
      rveValues.insert(rveValues.end(),
                       {DM::VAL_FINISHINGS_93, DM::VAL_FINISHINGS_94, DM::VAL_FINISHINGS_96, DM::VAL_FINISHINGS_95});
  }
}
