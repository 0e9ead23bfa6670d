/*
 * Stores a cross-feed and a feed density with a unit code, and gives them the common value
 * operations. Text input goes through ReadDecimal, and the text constructor replaces whatever that
 * refuses with a default after reporting it. The comparing and assigning methods test the other
 * value's type tag first, which is what makes the static_cast after it valid. Equality takes in
 * the specified flag and the units while order takes in neither, so two unequal values may each be
 * not less than the other.
 */
#include "ResolutionValue.h"

#include <cstdint>

#include "OrdanAssert.h"
#include "Resolution.h"

namespace {

// Leading blanks and a sign, then digits up to the first other character.
// False when the number does not fit 32 bits.
bool ReadDecimal(const CXString& krcsText, int32_t& riValue) {
  const WCHAR* p = krcsText.GetLpcwstr();
  while (*p == u' ' || *p == u'\t') ++p;
  bool fNegative = false;
  if (*p == u'+' || *p == u'-') fNegative = (*p++ == u'-');
  int64_t llValue = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    llValue = llValue * 10 + (*p - u'0');
    // Stopping here keeps the 64-bit sum from overflowing on long digit runs. The limit is one
    // above INT32_MAX so that the digits of -2147483648 can pass before the sign is applied.
    if (llValue > int64_t(INT32_MAX) + 1) return false;
  }
  if (fNegative) llValue = -llValue;
  // Catches 2147483648 without a minus, which the loop lets through. The output is written only
  // after this test, so it keeps its old content on failure.
  if (llValue > INT32_MAX || llValue < INT32_MIN) return false;
  riValue = static_cast<int32_t>(llValue);
  return true;
}

// Other codes give an empty name; they can occur because the constructor from three integers
// stores its units unchecked.
LPCWSTR UnitsName(int32_t iUnits) {
  if (iUnits == ResolutionValue::UNITS_DPI) return u"UNITS_DPI";
  if (iUnits == ResolutionValue::UNITS_DPCM) return u"UNITS_DPCM";
  return u"";
}

}  // namespace

// Unspecified, yet it still carries a payload: its text form is "0x0x3".
ResolutionValue::ResolutionValue() : AttributeValue(AVTE_RESOLUTION, false), m_iCrossFeed(0), m_iFeed(0), m_iUnits(UNITS_DPI) {}

ResolutionValue::ResolutionValue(int iCrossFeed, int iFeed, int iUnits)
    : AttributeValue(AVTE_RESOLUTION, true), m_iCrossFeed(iCrossFeed), m_iFeed(iFeed), m_iUnits(iUnits) {}

ResolutionValue::ResolutionValue(const Resolution& kroResolution)
    : ResolutionValue(kroResolution.GetCrossFeedValue(), kroResolution.GetFeedValue(), kroResolution.GetUnits()) {}

ResolutionValue::ResolutionValue(const CXString& krcsCrossFeed, const CXString& krcsFeed, const CXString& krcsUnits)
    : AttributeValue(AVTE_RESOLUTION, true), m_iCrossFeed(0), m_iFeed(0), m_iUnits(UNITS_DPI) {
  // The two arrays pair each text with its member, so both densities share one reading and
  // reporting path.
  const CXString* const kapcsTexts[2] = {&krcsCrossFeed, &krcsFeed};
  int32_t* const kapiValues[2] = {&m_iCrossFeed, &m_iFeed};
  for (int i = 0; i < 2; ++i) {
    if (!ReadDecimal(*kapcsTexts[i], *kapiValues[i])) {
      X_ASSERT((false), u"Illegal value %s for ResolutionValue", kapcsTexts[i]->GetLpcwstr());
      *kapiValues[i] = 0;
    }
  }
  int32_t iUnits = 0;
  const bool fRead = ReadDecimal(krcsUnits, iUnits);
  // A failed reading and a readable but unknown code such as 7 take the same fallback.
  if (fRead && (iUnits == UNITS_DPI || iUnits == UNITS_DPCM)) {
    m_iUnits = iUnits;
  } else {
    X_ASSERT((false), u"Illegal value %s for ResolutionValue units", krcsUnits.GetLpcwstr());
    m_iUnits = UNITS_DPI;
  }
}

ResolutionValue::ResolutionValue(const ResolutionValue& kroOther)
    : AttributeValue(kroOther), m_iCrossFeed(kroOther.m_iCrossFeed), m_iFeed(kroOther.m_iFeed), m_iUnits(kroOther.m_iUnits) {}

ResolutionValue::~ResolutionValue() = default;

CXString ResolutionValue::GetAsQtsyString() const {
  // Cross-feed comes first here, while the dump puts feed first: 600 by 300 in units 4 gives
  // "600x300x4" here and "(300, 600, UNITS_DPCM)" there.
  return CXString::FormatString(u"%ldx%ldx%ld", static_cast<LONG>(m_iCrossFeed), static_cast<LONG>(m_iFeed),
                                static_cast<LONG>(m_iUnits));
}

OdqUniquePtr<AttributeValue> ResolutionValue::Clone() const { return OdqUniquePtr<AttributeValue>(new ResolutionValue(*this)); }

bool ResolutionValue::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_RESOLUTION) return false;
  const ResolutionValue& ko = static_cast<const ResolutionValue&>(kroOther);
  return IsSpecified() == ko.IsSpecified() && m_iCrossFeed == ko.m_iCrossFeed && m_iFeed == ko.m_iFeed &&
         m_iUnits == ko.m_iUnits;
}

bool ResolutionValue::LessThan(const AttributeValue& kroOther) const {
  // Values of different types are ordered by their type tags, so a mixed set still has an order.
  if (kroOther.GetAttributeValueType() != AVTE_RESOLUTION) return GetAttributeValueType() < kroOther.GetAttributeValueType();
  const ResolutionValue& ko = static_cast<const ResolutionValue&>(kroOther);
  return m_iCrossFeed < ko.m_iCrossFeed || (m_iCrossFeed == ko.m_iCrossFeed && m_iFeed < ko.m_iFeed);
}

bool ResolutionValue::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_RESOLUTION) return false;
  // Self-assignment succeeds before the bracket is made, so no change is opened for it.
  if (&kroOther == this) return true;
  const ResolutionValue& ko = static_cast<const ResolutionValue&>(kroOther);
  // Lives until the return, so the flag and all three numbers change within one bracket.
  ChangeBracket oChange(*this);
  StoreSpecified(ko.IsSpecified());
  m_iCrossFeed = ko.m_iCrossFeed;
  m_iFeed = ko.m_iFeed;
  m_iUnits = ko.m_iUnits;
  return true;
}

CXString ResolutionValue::GetDumpDisplayString(bool) const {
  return CXString::FormatString(u"%s: (%ld, %ld, %s)", GetBaseDumpDisplayString().GetLpcwstr(), static_cast<LONG>(m_iFeed),
                                static_cast<LONG>(m_iCrossFeed), UnitsName(m_iUnits));
}
