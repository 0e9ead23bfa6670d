#include "Resolution.h"

#include <tuple>

#include "OrdanUtilities.h"

Resolution::Resolution() : m_iCrossFeed(0), m_iFeed(0), m_iUnits(3) {}

Resolution::Resolution(int iCrossFeed, int iFeed, int iUnits) : m_iCrossFeed(iCrossFeed), m_iFeed(iFeed), m_iUnits(iUnits) {}

Resolution::Resolution(const Resolution& kroOther) = default;

Resolution& Resolution::operator=(const Resolution& kroOther) {
  if (this != &kroOther) {
    m_iCrossFeed = kroOther.m_iCrossFeed;
    m_iFeed = kroOther.m_iFeed;
    m_iUnits = kroOther.m_iUnits;
  }
  return *this;
}

bool Resolution::operator==(const Resolution& kroOther) const {
  return m_iCrossFeed == kroOther.m_iCrossFeed && m_iFeed == kroOther.m_iFeed && m_iUnits == kroOther.m_iUnits;
}

bool Resolution::operator<(const Resolution& kroOther) const {
  return std::tie(m_iCrossFeed, m_iFeed, m_iUnits) < std::tie(kroOther.m_iCrossFeed, kroOther.m_iFeed, kroOther.m_iUnits);
}

CXString Resolution::GetDumpDisplayString(bool /*fDetailed*/) const {
  const char16_t* pszUnits = m_iUnits == 3 ? u"UNITS_DPI" : m_iUnits == 4 ? u"UNITS_DPCM" : u"";
  return OrdanUtilities::formatString(u"Resolution Values: Cross Feed=%ld, Feed Direction=%ld, units=%s", m_iCrossFeed,
                                      m_iFeed, pszUnits);
}

void Resolution::Dump(bool /*fDetailed*/) const {}
