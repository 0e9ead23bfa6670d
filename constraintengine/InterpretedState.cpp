/*
 * Fills every field of a small value object at construction; the class has no setters, so a state
 * changes afterwards only by whole assignment.
 */
#include "InterpretedState.h"

InterpretedState::InterpretedState()
    : m_fDisabled(false), m_fCleared(false), m_fHidden(false), m_iMaxConstrainingFeatPriority(kiNoConstrainingPriority) {}

InterpretedState::InterpretedState(bool fDisabled, bool fCleared, bool fHidden, const CXString& krcsInfoBtnMsg,
                                   const CXString& krcsCbrBtnMsg, int32_t iMaxConstrainingFeatPriority)
    : m_fDisabled(fDisabled),
      m_fCleared(fCleared),
      m_fHidden(fHidden),
      m_csInfoBtnMsg(krcsInfoBtnMsg),
      m_csCbrBtnMsg(krcsCbrBtnMsg),
      m_iMaxConstrainingFeatPriority(iMaxConstrainingFeatPriority) {}

// Delegates to the six-argument constructor, so the priority stays at the no-constraint value even
// when fDisabled is true.
InterpretedState::InterpretedState(bool fDisabled, const CXString& krcsInfoBtnMsg, const CXString& krcsCbrBtnMsg)
    : InterpretedState(fDisabled, false, false, krcsInfoBtnMsg, krcsCbrBtnMsg, kiNoConstrainingPriority) {}
