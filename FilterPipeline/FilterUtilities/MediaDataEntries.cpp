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
    {DM::VAL_MEDIA_COLOR_NO_COLOR, u"NoColor", true, u""},
    {DM::VAL_MEDIA_COLOR_WHITE, u"White", true, u"#FFFFFFFF"},
    {DM::VAL_MEDIA_COLOR_PINK, u"Pink", true, u"#FFFFC0CB"},
    {DM::VAL_MEDIA_COLOR_YELLOW, u"Yellow", true, u"#FFFFFF00"},
    {DM::VAL_MEDIA_COLOR_BLUE, u"Blue", true, u"#FF0000FF"},
    {DM::VAL_MEDIA_COLOR_GREEN, u"Green", true, u"#FF008000"},
    {DM::VAL_MEDIA_COLOR_BUFF, nullptr, false, u"#FFFEE0C6"},
    {DM::VAL_MEDIA_COLOR_GOLDENROD, u"GoldenRod", true, u"#FFDAA520"},
    {DM::VAL_MEDIA_COLOR_RED, u"Red", true, u"#FFFF0000"},
    {DM::VAL_MEDIA_COLOR_GRAY, u"Gray", true, u"#FF808080"},
    {DM::VAL_MEDIA_COLOR_IVORY, u"Ivory", true, u"#FFFFFFF0"},
    {DM::VAL_MEDIA_COLOR_ORANGE, u"Orange", true, u"#FFFFA500"},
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
    {DM::VAL_MEDIA_TYPE_STATIONERY, u"Plain", true, false, u"None", u"None", u"Paper", u"None", u"None", u"None"},
    {DM::VAL_MEDIA_TYPE_TRANSPARENCY, u"Transparency", true, false, u"", u"", u"Transparency", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, u"TabStockPreCut", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_FULL_CUT_TABS, u"TabStockFull", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_LABELS, u"Label", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_ENVELOPE, u"EnvelopePlain", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_BOND, u"Bond", true, false, u"", u"", u"Paper", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_CARDSTOCK, u"CardStock", true, false, u"", u"", u"Paper", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_PHOTOGRAPHIC, u"Photographic", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_ARCHIVAL, u"Archive", true, false, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"HeavyweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT, u"LightweightPaper", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_COLORED, u"Colored", true, true, u"", u"", u"", u"", u"", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead", true, true, u"", u"", u"Paper", u"Letterhead", u"",
     u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, nullptr, false, false, u"", u"", u"Paper", u"", u"PrePunched", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, nullptr, false, false, u"", u"", u"Paper", u"PrePrinted", u"", u""},
    {DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, nullptr, false, false, u"", u"", u"Paper", u"", u"", u"Standard"},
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
