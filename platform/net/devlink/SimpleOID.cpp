#include "SimpleOID.h"

#include <algorithm>

SimpleOID::SimpleOID() { Clear(); }

void SimpleOID::Clear() {
  szOID[0] = 0;
  iExpected = ANSWER_ANY;
  ClearAnswer();
}

void SimpleOID::ClearAnswer() {
  std::fill(std::begin(szValue), std::end(szValue), WCHAR(0));
  iType = 0;
  iValue = 0;
  iLength = 0;
}

void SimpleOID::SetOID(LPCWSTR pszOID, AnswerKind eExpected) {
  int i = 0;
  if (pszOID != nullptr)
    for (; i < kcchOID - 1 && pszOID[i] != 0; ++i) szOID[i] = pszOID[i];
  szOID[i] = 0;
  iExpected = eExpected;
}

bool SimpleOID::IsOfKind(int iAsnType, int iKind) {
  switch (iKind) {
    case ANSWER_NUMBER:  // INTEGER, Counter32, Gauge32, TimeTicks, Counter64, UInteger32
      return iAsnType == 0x02 || iAsnType == 0x41 || iAsnType == 0x42 || iAsnType == 0x43 || iAsnType == 0x46 ||
             iAsnType == 0x47;
    case ANSWER_TEXT:  // OCTET STRING, Opaque
      return iAsnType == 0x04 || iAsnType == 0x44;
    case ANSWER_IDENTIFIER:
      return iAsnType == 0x06;
    default:
      return true;
  }
}

CSimpleOIDList::CSimpleOIDList(int) {}

CSimpleOIDList::~CSimpleOIDList() = default;

SimpleOID* CSimpleOIDList::AddOID(LPCWSTR pszOID, SimpleOID::AnswerKind eExpected) {
  m_dqRecords.emplace_back();
  m_dqRecords.back().SetOID(pszOID, eExpected);
  return &m_dqRecords.back();
}

void CSimpleOIDList::AddItem(const SimpleOID& kroRecord) { m_dqRecords.push_back(kroRecord); }

SimpleOID& CSimpleOIDList::operator[](int iIndex) { return m_dqRecords.at(static_cast<size_t>(iIndex)); }

const SimpleOID& CSimpleOIDList::operator[](int iIndex) const { return m_dqRecords.at(static_cast<size_t>(iIndex)); }
