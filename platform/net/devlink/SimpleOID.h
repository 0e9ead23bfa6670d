#pragma once
// devlink's SNMP records. A record names one object and carries its answer:
// texts and octet strings one octet per unit (ANSI), object identifiers as
// dotted text, and three numbers: the answer's ASN.1 type code (2 for an
// INTEGER), its integer value, and a third that holds a text answer's
// length in units or an integer answer's value again. To set an INTEGER the
// caller puts 2, the value and 4. A record without answer keeps an empty
// value text and zero numbers. A record may name the kind of answer its
// reader takes (a number, a text, an identifier): an answer of another
// type is dropped as if the device had not answered, and reported.
#include <deque>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

struct PLATNET_API SimpleOID {
  static constexpr int kcchOID = 512;
  static constexpr int kcchValue = 256;
  // The answers a reader takes: any type; INTEGER, Counter, Gauge,
  // TimeTicks, Unsigned or Counter64; OCTET STRING or Opaque; OBJECT
  // IDENTIFIER.
  enum AnswerKind : int { ANSWER_ANY = 0, ANSWER_NUMBER = 1, ANSWER_TEXT = 2, ANSWER_IDENTIFIER = 3 };
  WCHAR szOID[kcchOID];
  WCHAR szValue[kcchValue];
  int iType;
  int iValue;
  int iLength;
  int iExpected = ANSWER_ANY;

  SimpleOID();
  // Empties every field.
  void Clear();
  // Empties the answer fields, leaving the identifier and the expectation.
  void ClearAnswer();
  // The identifier, cut to 511 units, and the kind of answer taken.
  void SetOID(LPCWSTR pszOID, AnswerKind eExpected = ANSWER_ANY);
  // Whether an answer of the ASN.1 type is of the kind.
  static bool IsOfKind(int iAsnType, int iKind);
};

// Records in insertion order; a record handed out stays where it is as long
// as the list lives.
class PLATNET_API CSimpleOIDList {
 public:
  explicit CSimpleOIDList(int iUnused = 1);
  ~CSimpleOIDList();
  // Appends a record for the identifier (taking answers of the kind) and
  // returns it.
  SimpleOID* AddOID(LPCWSTR pszOID, SimpleOID::AnswerKind eExpected = SimpleOID::ANSWER_ANY);
  // Appends a copy of the caller's record.
  void AddItem(const SimpleOID& kroRecord);
  SimpleOID& operator[](int iIndex);
  const SimpleOID& operator[](int iIndex) const;
  int GetSize() const { return static_cast<int>(m_dqRecords.size()); }

 private:
  std::deque<SimpleOID> m_dqRecords;
};
