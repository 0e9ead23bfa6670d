#include "FinisherDBEntry.h"

#include <algorithm>
#include <iterator>

namespace DM = DataModelIds;

FinisherDBEntry::FinisherDBEntry(DM::tagValueEnum eFinisher) : m_eFinisher(eFinisher) {}

FinisherDBEntry::~FinisherDBEntry() = default;

void FinisherDBEntry::addFinishingValue(DM::tagValueEnum eValue) {
  m_veFinishings.push_back(eValue);
  switch (eValue) {
    case DM::VAL_FINISHINGS_13:
      m_bBookletMaker = true;
      break;
    case DM::VAL_FINISHINGS_20:
    case DM::VAL_FINISHINGS_21:
    case DM::VAL_FINISHINGS_22:
    case DM::VAL_FINISHINGS_23:
      m_bStaple = m_b1Staple = true;
      break;
    case DM::VAL_FINISHINGS_28:
    case DM::VAL_FINISHINGS_29:
    case DM::VAL_FINISHINGS_30:
    case DM::VAL_FINISHINGS_31:
      m_bStaple = m_b2Staple = true;
      break;
    case DM::VAL_FINISHINGS_32:
    case DM::VAL_FINISHINGS_33:
    case DM::VAL_FINISHINGS_34:
    case DM::VAL_FINISHINGS_35:
      m_bCenterStaple = true;
      break;
    case DM::VAL_FINISHINGS_40:
    case DM::VAL_FINISHINGS_41:
    case DM::VAL_FINISHINGS_42:
    case DM::VAL_FINISHINGS_43:
      m_bStaple = m_b4Staple = true;
      break;
    case DM::VAL_FINISHINGS_44:
    case DM::VAL_FINISHINGS_45:
    case DM::VAL_FINISHINGS_46:
    case DM::VAL_FINISHINGS_47:
      m_bStaple = m_bMultipleStaple = true;
      break;
    case DM::VAL_FINISHINGS_2000:
      m_bStaple = true;
      break;
    case DM::VAL_FINISHINGS_259:
    case DM::VAL_FINISHINGS_260:
    case DM::VAL_FINISHINGS_261:
    case DM::VAL_FINISHINGS_262:
      m_bStaple = m_b1StapleFreeStaple = true;
      break;
    case DM::VAL_FINISHINGS_263:
    case DM::VAL_FINISHINGS_264:
    case DM::VAL_FINISHINGS_266:
      m_bStaple = m_b2StapleFreeStaple = true;
      break;
    case DM::VAL_FINISHINGS_90:
    case DM::VAL_FINISHINGS_91:
    case DM::VAL_FINISHINGS_92:
    case DM::VAL_FINISHINGS_5:
      m_bPunch = true;
      break;
    case DM::VAL_FINISHINGS_254:
    case DM::VAL_FINISHINGS_255:
    case DM::VAL_FINISHINGS_256:
    case DM::VAL_FINISHINGS_257:
      m_bCoilPunch = true;
      break;
    case DM::VAL_FINISHINGS_1000:
    case DM::VAL_FINISHINGS_1001:
    case DM::VAL_FINISHINGS_1003:
    case DM::VAL_FINISHINGS_1004:
    case DM::VAL_FINISHINGS_1005:
    case DM::VAL_FINISHINGS_1012:
      m_bFold = true;
      break;
    case DM::VAL_FINISHINGS_1008:
    case DM::VAL_FINISHINGS_1011:
      m_bZFold = true;
      break;
    case DM::VAL_FINISHINGS_50:
    case DM::VAL_FINISHINGS_52:
      m_bBind = true;
      break;
    case DM::VAL_FINISHINGS_110:
    case DM::VAL_FINISHINGS_111:
      m_bBooklet = true;
      break;
    default:
      break;
  }
}

bool FinisherDBEntry::doesSupportValue(DM::tagValueEnum eValue) const {
  return std::find(m_veFinishings.begin(), m_veFinishings.end(), eValue) != m_veFinishings.end();
}

bool FinisherDBEntry::isStaplingValue(DM::tagValueEnum eValue) {
  switch (eValue) {
    case DM::VAL_FINISHINGS_20:
    case DM::VAL_FINISHINGS_21:
    case DM::VAL_FINISHINGS_22:
    case DM::VAL_FINISHINGS_23:
    case DM::VAL_FINISHINGS_28:
    case DM::VAL_FINISHINGS_29:
    case DM::VAL_FINISHINGS_30:
    case DM::VAL_FINISHINGS_31:
    case DM::VAL_FINISHINGS_32:
    case DM::VAL_FINISHINGS_33:
    case DM::VAL_FINISHINGS_34:
    case DM::VAL_FINISHINGS_35:
    case DM::VAL_FINISHINGS_40:
    case DM::VAL_FINISHINGS_41:
    case DM::VAL_FINISHINGS_42:
    case DM::VAL_FINISHINGS_43:
    case DM::VAL_FINISHINGS_44:
    case DM::VAL_FINISHINGS_45:
    case DM::VAL_FINISHINGS_46:
    case DM::VAL_FINISHINGS_47:
    case DM::VAL_FINISHINGS_110:
    case DM::VAL_FINISHINGS_2000:
    case DM::VAL_FINISHINGS_259:
    case DM::VAL_FINISHINGS_260:
    case DM::VAL_FINISHINGS_261:
    case DM::VAL_FINISHINGS_262:
    case DM::VAL_FINISHINGS_263:
    case DM::VAL_FINISHINGS_264:
    case DM::VAL_FINISHINGS_265:
    case DM::VAL_FINISHINGS_266:
      return true;
    default:
      return false;
  }
}

void FinisherDBEntry::getSupportedStaplingValues(std::vector<DM::tagValueEnum>& rveValues) const {
  std::copy_if(m_veFinishings.begin(), m_veFinishings.end(), std::back_inserter(rveValues), isStaplingValue);
}

bool FinisherDBEntry::isBindFoldValue(DM::tagValueEnum eValue) {
  return eValue == DM::VAL_FINISHINGS_1011 || eValue == DM::VAL_FINISHINGS_1000 || eValue == DM::VAL_FINISHINGS_1001 ||
         eValue == DM::VAL_FINISHINGS_1003;
}

void FinisherDBEntry::getSupportedBindFoldValues(std::vector<DM::tagValueEnum>& rveValues) const {
  std::copy_if(m_veFinishings.begin(), m_veFinishings.end(), std::back_inserter(rveValues), isBindFoldValue);
}
