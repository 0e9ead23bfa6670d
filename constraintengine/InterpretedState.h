#pragma once
// How constraints present one feature or option: disabled, cleared or
// hidden, the information-button and restriction-button texts, and the
// highest priority among the constraining features (10000000 when no
// constraint applies).
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API InterpretedState {
 public:
  static constexpr int32_t kiNoConstrainingPriority = 10000000;

  InterpretedState(const InterpretedState& kroOther) = default;
  InterpretedState(bool fDisabled, bool fCleared, bool fHidden, const CXString& krcsInfoBtnMsg,
                   const CXString& krcsCbrBtnMsg, int32_t iMaxConstrainingFeatPriority);
  // Neither cleared nor hidden, priority 10000000.
  InterpretedState(bool fDisabled, const CXString& krcsInfoBtnMsg, const CXString& krcsCbrBtnMsg);
  InterpretedState& operator=(const InterpretedState& kroOther) = default;

  bool IsDisabled() const { return m_fDisabled; }
  bool IsCleared() const { return m_fCleared; }
  bool IsHidden() const { return m_fHidden; }
  CXString GetInfoBtnMsg() const { return m_csInfoBtnMsg; }
  CXString GetCbrBtnMsg() const { return m_csCbrBtnMsg; }
  bool HasInfoBtnMsg() const { return m_csInfoBtnMsg.GetLength() > 0; }
  bool HasCbrBtnMsg() const { return m_csCbrBtnMsg.GetLength() > 0; }
  int32_t GetMaxConstrainingFeatPriority() const { return m_iMaxConstrainingFeatPriority; }
  void Dump() const {}

 private:
  // Enabled, no messages, priority 10000000.
  InterpretedState();

  bool m_fDisabled;
  bool m_fCleared;
  bool m_fHidden;
  CXString m_csInfoBtnMsg;
  CXString m_csCbrBtnMsg;
  int32_t m_iMaxConstrainingFeatPriority;
};
