#include "MediaDataEntries.h"

#include <vector>

#include "Application.h"
#include "Crc32.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "PrivateOptionName.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

// A media colour the Print Schema names. A null option takes the value's
// keyword.
struct MediaColorMappingRow {
  int32_t iValue;
  LPCWSTR pszOption;
  bool fMsKeyword;
  LPCWSTR pszRgb;
};

const MediaColorMappingRow kaMediaColorMappings[] = {
    {5001, u"media-color-unspecified", false, u""},
    {6750, u"NoColor", true, u""},
    {6751, u"White", true, u"#FFFFFFFF"},
    {6752, u"Pink", true, u"#FFFFC0CB"},
    {6753, u"Yellow", true, u"#FFFFFF00"},
    {6754, u"Blue", true, u"#FF0000FF"},
    {6755, u"Green", true, u"#FF008000"},
    {6756, nullptr, false, u"#FFFEE0C6"},
    {6757, u"GoldenRod", true, u"#FFDAA520"},
    {6758, u"Red", true, u"#FFFF0000"},
    {6759, u"Gray", true, u"#FF808080"},
    {6760, u"Ivory", true, u"#FFFFFFF0"},
    {6761, u"Orange", true, u"#FFFFA500"},
};

// A media type the Print Schema names, with the option's scored properties
// (empty: not written). A null option takes the value's keyword. A row
// marked fUniversalPrintOnly is the keyword option only inside the Universal
// Print connector; elsewhere it is the value's own keyword, private.
struct MediaTypeMappingRow {
  int32_t iValue;
  LPCWSTR pszOption;
  bool fMsKeyword;
  bool fUniversalPrintOnly;
  LPCWSTR pszBackCoating;
  LPCWSTR pszFrontCoating;
  LPCWSTR pszMaterial;
  LPCWSTR pszPrePrinted;
  LPCWSTR pszPrePunched;
  LPCWSTR pszRecycled;
};

const MediaTypeMappingRow kaMediaTypeMappings[] = {
    {5001, u"AutoSelect", true, false, u"", u"", u"", u"", u"", u""},
    {6800, u"Plain", true, false, u"None", u"None", u"Paper", u"None", u"None", u"None"},
    {6801, u"Transparency", true, false, u"", u"", u"Transparency", u"", u"", u""},
    {6803, u"TabStockPreCut", true, false, u"", u"", u"", u"", u"", u""},
    {6804, u"TabStockFull", true, false, u"", u"", u"", u"", u"", u""},
    {6805, u"Label", true, false, u"", u"", u"", u"", u"", u""},
    {6806, u"EnvelopePlain", true, false, u"", u"", u"", u"", u"", u""},
    {6808, u"Bond", true, false, u"", u"", u"Paper", u"", u"", u""},
    {6822, u"CardStock", true, false, u"", u"", u"Paper", u"", u"", u""},
    {6825, u"Photographic", true, false, u"", u"", u"", u"", u"", u""},
    {9228, u"Archive", true, false, u"", u"", u"", u"", u"", u""},
    {6807, u"HeavyweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {6832, u"LightweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {6830, u"Colored", true, true, u"", u"", u"", u"", u"", u""},
    {6821, u"Letterhead", true, true, u"", u"", u"Paper", u"Letterhead", u"", u""},
    {6833, nullptr, false, false, u"", u"", u"Paper", u"", u"PrePunched", u""},
    {6834, nullptr, false, false, u"", u"", u"Paper", u"PrePrinted", u"", u""},
    {6839, nullptr, false, false, u"", u"", u"Paper", u"", u"", u"Standard"},
};

}  // namespace

CXString GetRunTimeMediaOptionName(LPCWSTR pszStem, const CXString& krcsDisplayName) {
  const int nLength = krcsDisplayName.GetLength();
  LPCWSTR pszName = krcsDisplayName;
  std::vector<BYTE> vBytes;
  vBytes.reserve(static_cast<size_t>(nLength) * 2);
  for (int i = 0; i < nLength; ++i) {
    vBytes.push_back(static_cast<BYTE>(pszName[i] & 0xFF));
    vBytes.push_back(static_cast<BYTE>(pszName[i] >> 8));
  }
  const DWORD dwCrc = Crc32::GetCrc(vBytes.data(), static_cast<DWORD>(vBytes.size()));
  return CXString::FormatString(u"%s%u", pszStem, dwCrc);
}

MediaColorDataEntry::MediaColorDataEntry()
    : m_eValue(DM::VAL_UNSPECIFIED), m_bIsMsKeyword(false), m_pszRgbColor(u"") {}

MediaColorDataEntry::MediaColorDataEntry(const MediaColorDataEntry& kroOther) = default;
MediaColorDataEntry& MediaColorDataEntry::operator=(const MediaColorDataEntry& kroOther) = default;
MediaColorDataEntry::~MediaColorDataEntry() = default;

MediaColorDataEntry MediaColorDataEntry::GetMediaColorAndPrintSchemaMappings(const DM::tagValueEnum* kpeValue) const {
  if (kpeValue == nullptr) X_THROW_COM(E_POINTER);
  const ValueId oValue(*kpeValue);
  MediaColorDataEntry oEntry;
  oEntry.m_eValue = *kpeValue;
  oEntry.m_strDisplayName = oValue.GetDisplayString();
  if (*kpeValue >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    oEntry.m_strMsOptionName = GetRunTimeMediaOptionName(u"CustomColor_", oEntry.m_strDisplayName);
    return oEntry;
  }
  for (const MediaColorMappingRow& krRow : kaMediaColorMappings) {
    if (krRow.iValue != *kpeValue) continue;
    oEntry.m_strMsOptionName = krRow.pszOption != nullptr ? CXString(krRow.pszOption)
                                                          : MakePrivateOptionName(oValue.GetAsQtsyString());
    oEntry.m_bIsMsKeyword = krRow.fMsKeyword;
    oEntry.m_pszRgbColor = krRow.pszRgb;
    return oEntry;
  }
  oEntry.m_strMsOptionName = MakePrivateOptionName(oValue.GetAsQtsyString());
  return oEntry;
}

MediaTypeDataEntry::MediaTypeDataEntry()
    : m_eValue(DM::VAL_UNSPECIFIED),
      m_bIsMsKeyword(false),
      m_pszBackCoating(u""),
      m_pszFrontCoating(u""),
      m_pszMaterial(u""),
      m_pszPrePrinted(u""),
      m_pszPrePunched(u""),
      m_pszRecycled(u""),
      m_iIntegerProperty(-1) {}

MediaTypeDataEntry::MediaTypeDataEntry(const MediaTypeDataEntry& kroOther) = default;
MediaTypeDataEntry& MediaTypeDataEntry::operator=(const MediaTypeDataEntry& kroOther) = default;
MediaTypeDataEntry::~MediaTypeDataEntry() = default;

MediaTypeDataEntry MediaTypeDataEntry::GetMediaTypeAndPrintSchemaMappings(const DM::tagValueEnum* kpeValue,
                                                                          const CXString& krcsDisplayName) const {
  if (kpeValue == nullptr) X_THROW_COM(E_POINTER);
  const ValueId oValue(*kpeValue);
  MediaTypeDataEntry oEntry;
  oEntry.m_eValue = *kpeValue;
  oEntry.m_strDisplayName = krcsDisplayName.IsEmpty() ? oValue.GetDisplayString() : krcsDisplayName;
  if (*kpeValue >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    oEntry.m_strMsOptionName = GetRunTimeMediaOptionName(u"CustomType_", oEntry.m_strDisplayName);
    return oEntry;
  }
  for (const MediaTypeMappingRow& krRow : kaMediaTypeMappings) {
    if (krRow.iValue != *kpeValue) continue;
    if (krRow.fUniversalPrintOnly && !Application::IsCallingApplicationUniveralPrintAPP()) {
      oEntry.m_strMsOptionName = MakePrivateOptionName(oValue.GetAsQtsyString());
      oEntry.m_bIsMsKeyword = false;
    } else {
      oEntry.m_strMsOptionName = krRow.pszOption != nullptr ? CXString(krRow.pszOption)
                                                            : MakePrivateOptionName(oValue.GetAsQtsyString());
      oEntry.m_bIsMsKeyword = krRow.fMsKeyword;
    }
    oEntry.SetScoredProperties(krRow.pszBackCoating, krRow.pszFrontCoating, krRow.pszMaterial, krRow.pszPrePrinted,
                               krRow.pszPrePunched, krRow.pszRecycled, -1);
    return oEntry;
  }
  oEntry.m_strMsOptionName = MakePrivateOptionName(oValue.GetAsQtsyString());
  return oEntry;
}

void MediaTypeDataEntry::SetScoredProperties(LPCWSTR pszBackCoating, LPCWSTR pszFrontCoating, LPCWSTR pszMaterial,
                                             LPCWSTR pszPrePrinted, LPCWSTR pszPrePunched, LPCWSTR pszRecycled,
                                             int32_t iIntegerProperty) {
  m_pszBackCoating = pszBackCoating;
  m_pszFrontCoating = pszFrontCoating;
  m_pszMaterial = pszMaterial;
  m_pszPrePrinted = pszPrePrinted;
  m_pszPrePunched = pszPrePunched;
  m_pszRecycled = pszRecycled;
  m_iIntegerProperty = iIntegerProperty;
}
