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
    {DM::VAL_UNSPECIFIED, u"media-color-unspecified", false, u""},
    {DM::VAL_NO_COLOR, u"NoColor", true, u""},
    {DM::VAL_WHITE_6751, u"White", true, u"#FFFFFFFF"},
    {DM::VAL_PINK, u"Pink", true, u"#FFFFC0CB"},
    {DM::VAL_YELLOW_6753, u"Yellow", true, u"#FFFFFF00"},
    {DM::VAL_BLUE_6754, u"Blue", true, u"#FF0000FF"},
    {DM::VAL_GREEN_6755, u"Green", true, u"#FF008000"},
    {DM::VAL_BUFF, nullptr, false, u"#FFFEE0C6"},
    {DM::VAL_GOLDENROD, u"GoldenRod", true, u"#FFDAA520"},
    {DM::VAL_RED_6758, u"Red", true, u"#FFFF0000"},
    {DM::VAL_GRAY, u"Gray", true, u"#FF808080"},
    {DM::VAL_IVORY, u"Ivory", true, u"#FFFFFFF0"},
    {DM::VAL_ORANGE_6761, u"Orange", true, u"#FFFFA500"},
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
    {DM::VAL_UNSPECIFIED, u"AutoSelect", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_STATIONERY_6800, u"Plain", true, false, u"None", u"None", u"Paper", u"None", u"None", u"None"},
    {DM::VAL_TRANSPARENCY_6801, u"Transparency", true, false, u"", u"", u"Transparency", u"", u"", u""},
    {DM::VAL_PRE_CUT_TABS_6803, u"TabStockPreCut", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_FULL_CUT_TABS_6804, u"TabStockFull", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_LABELS_6805, u"Label", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_ENVELOPE_6806, u"EnvelopePlain", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_BOND_6808, u"Bond", true, false, u"", u"", u"Paper", u"", u"", u""},
    {DM::VAL_CARDSTOCK_6822, u"CardStock", true, false, u"", u"", u"Paper", u"", u"", u""},
    {DM::VAL_PHOTOGRAPHIC_6825, u"Photographic", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_ARCHIVAL_9228, u"Archive", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_STATIONERY_HEAVYWEIGHT_6807, u"HeavyweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_STATIONERY_LIGHTWEIGHT_6832, u"LightweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_STATIONERY_COLORED_6830, u"Colored", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_STATIONERY_LETTERHEAD_6821, u"Letterhead", true, true, u"", u"", u"Paper", u"Letterhead", u"",
     u""},
    {DM::VAL_STATIONERY_PRE_PUNCHED_6833, nullptr, false, false, u"", u"", u"Paper", u"", u"PrePunched", u""},
    {DM::VAL_STATIONERY_PRE_PRINTED_6834, nullptr, false, false, u"", u"", u"Paper", u"PrePrinted", u"", u""},
    {DM::VAL_STATIONERY_RECYCLED_6839, nullptr, false, false, u"", u"", u"Paper", u"", u"", u"Standard"},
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
