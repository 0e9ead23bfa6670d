#pragma once
// devlink's SNMP records. A record names one object and carries its answer:
// texts and octet strings one octet per unit (ANSI), object identifiers as
// dotted text, and three numbers: the answer's ASN.1 type code (2 for an
// INTEGER), its integer value, and a third that holds a text answer's
// length in units or an integer answer's value again. To set an INTEGER the
// caller puts 2, the value and 4. A record without answer keeps an empty
// value text and zero numbers.
#include <deque>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

struct PLATNET_API SimpleOID {
  static constexpr int kcchOID = 512;
  static constexpr int kcchValue = 256;
  WCHAR szOID[kcchOID];
  WCHAR szValue[kcchValue];
  int iType;
  int iValue;
  int iLength;

  SimpleOID();
  // Empties every field.
  void Clear();
  // Empties the answer fields, leaving the identifier.
  void ClearAnswer();
  // The identifier, cut to 511 units.
  void SetOID(LPCWSTR pszOID);
};

// Records in insertion order; a record handed out stays where it is as long
// as the list lives.
class PLATNET_API CSimpleOIDList {
 public:
  explicit CSimpleOIDList(int iUnused = 1);
  ~CSimpleOIDList();
  // Appends a record for the identifier and returns it.
  SimpleOID* AddOID(LPCWSTR pszOID);
  // Appends a copy of the caller's record.
  void AddItem(const SimpleOID& kroRecord);
  SimpleOID& operator[](int iIndex);
  const SimpleOID& operator[](int iIndex) const;
  int GetSize() const { return static_cast<int>(m_dqRecords.size()); }

 private:
  std::deque<SimpleOID> m_dqRecords;
};
