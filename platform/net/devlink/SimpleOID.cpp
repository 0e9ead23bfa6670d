#include "SimpleOID.h"

#include <algorithm>

SimpleOID::SimpleOID() { Clear(); }

void SimpleOID::Clear() {
  szOID[0] = 0;
  ClearAnswer();
}

void SimpleOID::ClearAnswer() {
  std::fill(std::begin(szValue), std::end(szValue), WCHAR(0));
  iType = 0;
  iValue = 0;
  iLength = 0;
}

void SimpleOID::SetOID(LPCWSTR pszOID) {
  int i = 0;
  if (pszOID != nullptr)
    for (; i < kcchOID - 1 && pszOID[i] != 0; ++i) szOID[i] = pszOID[i];
  szOID[i] = 0;
}

CSimpleOIDList::CSimpleOIDList(int) {}

CSimpleOIDList::~CSimpleOIDList() = default;

SimpleOID* CSimpleOIDList::AddOID(LPCWSTR pszOID) {
  m_dqRecords.emplace_back();
  m_dqRecords.back().SetOID(pszOID);
  return &m_dqRecords.back();
}

void CSimpleOIDList::AddItem(const SimpleOID& kroRecord) { m_dqRecords.push_back(kroRecord); }

SimpleOID& CSimpleOIDList::operator[](int iIndex) { return m_dqRecords.at(static_cast<size_t>(iIndex)); }

const SimpleOID& CSimpleOIDList::operator[](int iIndex) const { return m_dqRecords.at(static_cast<size_t>(iIndex)); }
