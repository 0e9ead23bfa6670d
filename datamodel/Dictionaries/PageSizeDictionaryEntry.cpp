#include "PageSizeDictionaryEntry.h"

#include <utility>

#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "TextResourceLoader.h"

namespace {

const double kdThreshold = 0.499999;
const UINT kuiInchFormatId = 1838;
const UINT kuiMillimetreFormatId = 1859;

// A side shown in inches is snapped to tenths when it lies within 19
// thousandths of one; the entry keeps its own value.
Dimension SnapToTenthsOfAnInch(const Dimension& kroSide) {
  const int iThousandths = kroSide.GetValue(Dimension::UNITS_THOUSANDTHS_OF_INCHES).GetIntValue(kdThreshold);
  const int iTenths = kroSide.GetValue(Dimension::UNITS_TENTHS_OF_INCHES).GetIntValue(kdThreshold);
  const long long llDifference = static_cast<long long>(iThousandths) - 100LL * iTenths;
  if (llDifference >= -19 && llDifference <= 19) return Dimension(static_cast<double>(iTenths), Dimension::UNITS_TENTHS_OF_INCHES);
  return kroSide;
}

}  // namespace

PageSizeDictionaryEntry::PageSizeDictionaryEntry(
    const ValueId& kroValue, const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroDisplayUnits,
    const CXString& krcsOverrideDisplayString, int iMsId, const CXString& krcsMsFormName, const Dimension& kroMargin1,
    const Dimension& kroMargin2, const Dimension& kroMargin3, const Dimension& kroMargin4,
    DataModelIds::PageSizeTypeEnum eType, const CXString& krcsAdobeName, const CXString& krcsMsPageMediaSizeOptionName,
    bool fPredefinedMsOptionName, bool fLocalized)
    : m_oWidth(kroWidth),
      m_oLength(kroLength),
      m_oValueId(kroValue),
      m_oDisplayUnits(kroDisplayUnits),
      m_csDefaultDisplayString(GetPageSizeStringFromDimensions(kroWidth, kroLength, kroDisplayUnits, fLocalized)),
      m_csOverrideDisplayString(krcsOverrideDisplayString),
      m_iMsId(iMsId),
      m_csMsFormName(krcsMsFormName),
      m_aoMargins{kroMargin1, kroMargin2, kroMargin3, kroMargin4},
      m_eType(eType),
      m_fFlaggedForDeletion(false),
      m_csAdobeName(krcsAdobeName),
      m_csMsPageMediaSizeOptionName(krcsMsPageMediaSizeOptionName),
      m_fPredefinedMsOptionName(fPredefinedMsOptionName) {
  X_ASSERT(m_eType != DataModelIds::PAGE_SIZE_TYPE_ANY_CUSTOM,
           u"Programming Error: An attempt was made to create a PageSizeDictionaryEntry instance using a page size "
           u"type of PAGE_SIZE_TYPE_ANY_CUSTOM, which is a wildcard.\n");
  if (m_oLength < m_oWidth) std::swap(m_oWidth, m_oLength);
}

PageSizeDictionaryEntry::PageSizeDictionaryEntry(const PageSizeDictionaryEntry& kroOther) = default;

PageSizeDictionaryEntry::~PageSizeDictionaryEntry() = default;

PageSizeDictionaryEntry& PageSizeDictionaryEntry::operator=(const PageSizeDictionaryEntry& kroOther) {
  if (this == &kroOther) return *this;
  m_oWidth = kroOther.m_oWidth;
  m_oLength = kroOther.m_oLength;
  m_oValueId = kroOther.m_oValueId;
  m_oDisplayUnits = kroOther.m_oDisplayUnits;
  m_csDefaultDisplayString = kroOther.m_csDefaultDisplayString;
  m_csOverrideDisplayString = kroOther.m_csOverrideDisplayString;
  m_iMsId = kroOther.m_iMsId;
  m_csMsFormName = kroOther.m_csMsFormName;
  for (int i = 0; i < 4; ++i) m_aoMargins[i] = kroOther.m_aoMargins[i];
  m_eType = kroOther.m_eType;
  m_fFlaggedForDeletion = kroOther.m_fFlaggedForDeletion;
  return *this;
}

bool PageSizeDictionaryEntry::operator==(const PageSizeDictionaryEntry& kroOther) const {
  auto fnSame = [](const Dimension& a, const Dimension& b) {
    return Dimension::IsEquivalent(a, b, Dimension::UNITS_MMS, 0, kdThreshold);
  };
  for (int i = 0; i < 4; ++i)
    if (!fnSame(m_aoMargins[i], kroOther.m_aoMargins[i])) return false;
  return m_oValueId.GetValueEnum() == kroOther.m_oValueId.GetValueEnum() &&
         m_oDisplayUnits.GetValueEnum() == kroOther.m_oDisplayUnits.GetValueEnum() &&
         m_csDefaultDisplayString.Compare(kroOther.m_csDefaultDisplayString) == 0 &&
         m_csOverrideDisplayString.Compare(kroOther.m_csOverrideDisplayString) == 0 && m_iMsId == kroOther.m_iMsId &&
         m_csMsFormName.Compare(kroOther.m_csMsFormName) == 0 && m_eType == kroOther.m_eType &&
         m_fFlaggedForDeletion == kroOther.m_fFlaggedForDeletion && fnSame(m_oWidth, kroOther.m_oWidth) &&
         fnSame(m_oLength, kroOther.m_oLength);
}

void PageSizeDictionaryEntry::GetMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const {
  ro1 = m_aoMargins[0];
  ro2 = m_aoMargins[1];
  ro3 = m_aoMargins[2];
  ro4 = m_aoMargins[3];
}

void PageSizeDictionaryEntry::SetDimensions(const Dimension& kroWidth, const Dimension& kroLength) {
  m_oWidth = kroWidth;
  m_oLength = kroLength;
  if (m_oLength < m_oWidth) std::swap(m_oWidth, m_oLength);
}

void PageSizeDictionaryEntry::SetMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                                         const Dimension& kro4) {
  m_aoMargins[0] = kro1;
  m_aoMargins[1] = kro2;
  m_aoMargins[2] = kro3;
  m_aoMargins[3] = kro4;
}

CXString PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(const Dimension& kroWidth, const Dimension& kroLength,
                                                                  const ValueId& kroUnits, bool fLocalized) {
  const Dimension& kroShort = kroLength < kroWidth ? kroLength : kroWidth;
  const Dimension& kroLong = kroLength < kroWidth ? kroWidth : kroLength;
  DataModelIds::tagValueEnum eUnits = kroUnits.GetValueEnum();
  if (eUnits != DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS && eUnits != DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)
    eUnits = OperatingSystem().UseEnglishPaperSizes() ? DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                                      : DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  if (eUnits == DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS) {
    const CXString csShort = kroShort.GetStringValue(Dimension::UNITS_MMS, 0, kdThreshold, false, fLocalized);
    const CXString csLong = kroLong.GetStringValue(Dimension::UNITS_MMS, 0, kdThreshold, false, fLocalized);
    if (fLocalized)
      return CXString::FormatString(TextResourceLoader::LoadStringW(kuiMillimetreFormatId).GetLpcwstr(),
                                    csShort.GetLpcwstr(), csLong.GetLpcwstr());
    return CXString::FormatString(u"%s x %s mm", csShort.GetLpcwstr(), csLong.GetLpcwstr());
  }
  const CXString csShort =
      SnapToTenthsOfAnInch(kroShort).GetStringValue(Dimension::UNITS_INCHES, 2, kdThreshold, true, fLocalized);
  const CXString csLong =
      SnapToTenthsOfAnInch(kroLong).GetStringValue(Dimension::UNITS_INCHES, 2, kdThreshold, true, fLocalized);
  if (fLocalized)
    return CXString::FormatString(TextResourceLoader::LoadStringW(kuiInchFormatId).GetLpcwstr(), csShort.GetLpcwstr(),
                                  csLong.GetLpcwstr());
  return CXString::FormatString(u"%s x %s", csShort.GetLpcwstr(), csLong.GetLpcwstr());
}
