#include "FinisherDBEntry.h"

#include <algorithm>
#include <iterator>

namespace DM = DataModelIds;

FinisherDBEntry::FinisherDBEntry(DM::tagValueEnum eFinisher) : m_eFinisher(eFinisher) {}

FinisherDBEntry::~FinisherDBEntry() = default;

void FinisherDBEntry::addFinishingValue(DM::tagValueEnum eValue) {
  m_veFinishings.push_back(eValue);
  switch (eValue) {
    case DM::VAL_13:
      m_bBookletMaker = true;
      break;
    case DM::VAL_20_6254:
    case DM::VAL_21_6255:
    case DM::VAL_22_6256:
    case DM::VAL_23_6257:
      m_bStaple = m_b1Staple = true;
      break;
    case DM::VAL_28_6258:
    case DM::VAL_29_6259:
    case DM::VAL_30_6260:
    case DM::VAL_31_6261:
      m_bStaple = m_b2Staple = true;
      break;
    case DM::VAL_32_6262:
    case DM::VAL_33_6263:
    case DM::VAL_34_6264:
    case DM::VAL_35_6265:
      m_bCenterStaple = true;
      break;
    case DM::VAL_40_6291:
    case DM::VAL_41:
    case DM::VAL_42:
    case DM::VAL_43:
      m_bStaple = m_b4Staple = true;
      break;
    case DM::VAL_44:
    case DM::VAL_45:
    case DM::VAL_46:
    case DM::VAL_47:
      m_bStaple = m_bMultipleStaple = true;
      break;
    case DM::VAL_2000:
      m_bStaple = true;
      break;
    case DM::VAL_259:
    case DM::VAL_260:
    case DM::VAL_261:
    case DM::VAL_262:
      m_bStaple = m_b1StapleFreeStaple = true;
      break;
    case DM::VAL_263:
    case DM::VAL_264:
    case DM::VAL_266:
      m_bStaple = m_b2StapleFreeStaple = true;
      break;
    case DM::VAL_90:
    case DM::VAL_91:
    case DM::VAL_92:
    case DM::VAL_5_6299:
      m_bPunch = true;
      break;
    case DM::VAL_254_6289:
    case DM::VAL_255:
    case DM::VAL_256_6290:
    case DM::VAL_257:
      m_bCoilPunch = true;
      break;
    case DM::VAL_1000_6279:
    case DM::VAL_1001_6280:
    case DM::VAL_1003_6281:
    case DM::VAL_1004_6282:
    case DM::VAL_1005_6283:
    case DM::VAL_1012_6284:
      m_bFold = true;
      break;
    case DM::VAL_1008:
    case DM::VAL_1011:
      m_bZFold = true;
      break;
    case DM::VAL_50:
    case DM::VAL_52:
      m_bBind = true;
      break;
    case DM::VAL_110:
    case DM::VAL_111:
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
    case DM::VAL_20_6254:
    case DM::VAL_21_6255:
    case DM::VAL_22_6256:
    case DM::VAL_23_6257:
    case DM::VAL_28_6258:
    case DM::VAL_29_6259:
    case DM::VAL_30_6260:
    case DM::VAL_31_6261:
    case DM::VAL_32_6262:
    case DM::VAL_33_6263:
    case DM::VAL_34_6264:
    case DM::VAL_35_6265:
    case DM::VAL_40_6291:
    case DM::VAL_41:
    case DM::VAL_42:
    case DM::VAL_43:
    case DM::VAL_44:
    case DM::VAL_45:
    case DM::VAL_46:
    case DM::VAL_47:
    case DM::VAL_110:
    case DM::VAL_2000:
    case DM::VAL_259:
    case DM::VAL_260:
    case DM::VAL_261:
    case DM::VAL_262:
    case DM::VAL_263:
    case DM::VAL_264:
    case DM::VAL_265:
    case DM::VAL_266:
      return true;
    default:
      return false;
  }
}

void FinisherDBEntry::getSupportedStaplingValues(std::vector<DM::tagValueEnum>& rveValues) const {
  std::copy_if(m_veFinishings.begin(), m_veFinishings.end(), std::back_inserter(rveValues), isStaplingValue);
}

bool FinisherDBEntry::isBindFoldValue(DM::tagValueEnum eValue) {
  return eValue == DM::VAL_1011 || eValue == DM::VAL_1000_6279 || eValue == DM::VAL_1001_6280 ||
         eValue == DM::VAL_1003_6281;
}

void FinisherDBEntry::getSupportedBindFoldValues(std::vector<DM::tagValueEnum>& rveValues) const {
  std::copy_if(m_veFinishings.begin(), m_veFinishings.end(), std::back_inserter(rveValues), isBindFoldValue);
}
