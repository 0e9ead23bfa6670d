#pragma once
// A printer resolution across and along the paper path, with IPP unit codes
// (3 dots per inch, 4 dots per centimetre). Any units are kept as given; the
// resolution attribute value checks them.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API Resolution {
 public:
  Resolution();
  Resolution(int iCrossFeed, int iFeed, int iUnits);
  Resolution(const Resolution& kroOther);
  Resolution& operator=(const Resolution& kroOther);

  int GetCrossFeedValue() const { return m_iCrossFeed; }
  int GetFeedValue() const { return m_iFeed; }
  int GetUnits() const { return m_iUnits; }
  bool operator==(const Resolution& kroOther) const;
  // Cross feed, then feed, then units.
  bool operator<(const Resolution& kroOther) const;

  CXString GetDumpDisplayString(bool fDetailed) const;
  void Dump(bool fDetailed) const;

 private:
  int32_t m_iCrossFeed;
  int32_t m_iFeed;
  int32_t m_iUnits;
};
