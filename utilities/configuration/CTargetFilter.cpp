#include "CTargetFilter.h"

#include <cstring>

CTargetFilter::CTargetFilter() : m_dwPriority(0xFFFFFFFFu), m_fTransient(true) {
  std::memset(&m_clsidFilter, 0, sizeof(m_clsidFilter));
}

CTargetFilter::CTargetFilter(DWORD dwPriority, const CLSID& krclsidFilter, CXString csFilterName, bool fTransient)
    : m_dwPriority(dwPriority), m_clsidFilter(krclsidFilter), m_csFilterName(csFilterName), m_fTransient(fTransient) {}

CTargetFilter::CTargetFilter(const CTargetFilter& kroOther) = default;
CTargetFilter& CTargetFilter::operator=(const CTargetFilter& kroOther) = default;

bool CTargetFilter::operator<(CTargetFilter oOther) const { return m_dwPriority < oOther.m_dwPriority; }
