#include "FinisherDBEntry.h"

#include <algorithm>
#include <iterator>

namespace DM = DataModelIds;

FinisherDBEntry::FinisherDBEntry(DM::tagValueEnum eFinisher) : m_eFinisher(eFinisher) {}

FinisherDBEntry::~FinisherDBEntry() = default;

void FinisherDBEntry::addFinishingValue(DM::tagValueEnum eValue) {
  m_veFinishings.push_back(eValue);
  switch (eValue) {
    case DM::VAL_FIN_BOOKLET_MAKER:
      m_bBookletMaker = true;
      break;
    case DM::VAL_FIN_1_STAPLE_TL:
    case DM::VAL_FIN_1_STAPLE_BL:
    case DM::VAL_FIN_1_STAPLE_TR:
    case DM::VAL_FIN_1_STAPLE_BR:
      m_bStaple = m_b1Staple = true;
      break;
    case DM::VAL_FIN_2_STAPLE_L:
    case DM::VAL_FIN_2_STAPLE_T:
    case DM::VAL_FIN_2_STAPLE_R:
    case DM::VAL_FIN_2_STAPLE_B:
      m_bStaple = m_b2Staple = true;
      break;
    case DM::VAL_FIN_CENTER_STAPLE_L:
    case DM::VAL_FIN_CENTER_STAPLE_T:
    case DM::VAL_FIN_CENTER_STAPLE_R:
    case DM::VAL_FIN_CENTER_STAPLE_B:
      m_bCenterStaple = true;
      break;
    case DM::VAL_FIN_4_STAPLE_L:
    case DM::VAL_FIN_4_STAPLE_T:
    case DM::VAL_FIN_4_STAPLE_R:
    case DM::VAL_FIN_4_STAPLE_B:
      m_bStaple = m_b4Staple = true;
      break;
    case DM::VAL_FIN_MULTIPLE_STAPLE:
    case DM::VAL_FINISHINGS_45:
    case DM::VAL_FINISHINGS_46:
    case DM::VAL_FINISHINGS_47:
      m_bStaple = m_bMultipleStaple = true;
      break;
    case DM::VAL_FIN_4_STAPLE:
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
    case DM::VAL_FIN_HOLEPUNCH_2HOLE:
    case DM::VAL_FIN_HOLEPUNCH_3HOLE:
    case DM::VAL_FIN_HOLEPUNCH_4HOLE:
    case DM::VAL_FIN_HOLEPUNCH_ON:
      m_bPunch = true;
      break;
    case DM::VAL_FIN_COIL_PUNCH_PLLT:
    case DM::VAL_FINISHINGS_255:
    case DM::VAL_FIN_COIL_PUNCH_PRLB:
    case DM::VAL_FINISHINGS_257:
      m_bCoilPunch = true;
      break;
    case DM::VAL_FIN_CFOLD:
    case DM::VAL_FIN_ZFOLD:
    case DM::VAL_FIN_BIFOLD_PI:
    case DM::VAL_FIN_BIFOLD_PO:
    case DM::VAL_FIN_CFOLD_PO:
    case DM::VAL_FIN_ZFOLD_PO:
      m_bFold = true;
      break;
    case DM::VAL_FIN_ZFOLD_HALFSHEET_RB:
    case DM::VAL_FIN_ZFOLD_HALFSHEET_LB:
      m_bZFold = true;
      break;
    case DM::VAL_FIN_BOUND_LEFT:
    case DM::VAL_FIN_BOUND_RIGHT:
      m_bBind = true;
      break;
    case DM::VAL_FIN_BOOKLET_FOLD_STAPLE:
    case DM::VAL_FIN_BOOKLET_FOLD:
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
    case DM::VAL_FIN_1_STAPLE_TL:
    case DM::VAL_FIN_1_STAPLE_BL:
    case DM::VAL_FIN_1_STAPLE_TR:
    case DM::VAL_FIN_1_STAPLE_BR:
    case DM::VAL_FIN_2_STAPLE_L:
    case DM::VAL_FIN_2_STAPLE_T:
    case DM::VAL_FIN_2_STAPLE_R:
    case DM::VAL_FIN_2_STAPLE_B:
    case DM::VAL_FIN_CENTER_STAPLE_L:
    case DM::VAL_FIN_CENTER_STAPLE_T:
    case DM::VAL_FIN_CENTER_STAPLE_R:
    case DM::VAL_FIN_CENTER_STAPLE_B:
    case DM::VAL_FIN_4_STAPLE_L:
    case DM::VAL_FIN_4_STAPLE_T:
    case DM::VAL_FIN_4_STAPLE_R:
    case DM::VAL_FIN_4_STAPLE_B:
    case DM::VAL_FIN_MULTIPLE_STAPLE:
    case DM::VAL_FINISHINGS_45:
    case DM::VAL_FINISHINGS_46:
    case DM::VAL_FINISHINGS_47:
    case DM::VAL_FIN_BOOKLET_FOLD_STAPLE:
    case DM::VAL_FIN_4_STAPLE:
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
  return eValue == DM::VAL_FIN_ZFOLD_HALFSHEET_LB || eValue == DM::VAL_FIN_CFOLD || eValue == DM::VAL_FIN_ZFOLD ||
         eValue == DM::VAL_FIN_BIFOLD_PI;
}

void FinisherDBEntry::getSupportedBindFoldValues(std::vector<DM::tagValueEnum>& rveValues) const {
  std::copy_if(m_veFinishings.begin(), m_veFinishings.end(), std::back_inserter(rveValues), isBindFoldValue);
}
