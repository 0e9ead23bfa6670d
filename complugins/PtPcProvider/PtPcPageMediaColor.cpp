#include "PtPcPageMediaColor.h"

#include <algorithm>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "IXMLDOMElement.h"
#include "MSDeviceCapabilities.h"
#include "MediaDataEntries.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "OrdanUtilities.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr HRESULT khrMediaColorNotFound = static_cast<HRESULT>(0x80070490);
constexpr DWORD kdwMostRecentColors = 10;

// An entry's RGB value as its option's "MediaColorsRGB", when it has one.
class MediaColorProperties final : public PtPcSchema::OptionPropertyWriter {
 public:
  explicit MediaColorProperties(const std::vector<MediaColorDataEntry>& krvEntries)
      : m_krvEntries(krvEntries) {}
  void AppendProperties(PrintSchemaXmlDocument& roDocument, IXMLDOMElement* pOption,
                        size_t nRow) const override {
    const LPCWSTR kpszRgb = m_krvEntries[nRow].m_pszRgbColor;
    if (kpszRgb != nullptr && kpszRgb[0] != 0)
      roDocument.AppendChildStringScoredProperty(pOption, u"MediaColorsRGB", kpszRgb);
  }

 private:
  const std::vector<MediaColorDataEntry>& m_krvEntries;
};

}  // namespace

PtPcPageMediaColor::PtPcPageMediaColor(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageMediaColor::~PtPcPageMediaColor() = default;

std::vector<CXString> PtPcPageMediaColor::GetCustomMediaColorNames() {
  std::vector<CXString> vNames;
  OrdanPtProvider& roProvider = *GetProvider();
  User oUser(CXString(u"PrinterDriver"));
  // The list the most-recently-used writer keeps, below the versioned key.
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(roProvider.GetPrinterName(),
                                                                          roProvider.GetPrinterHandle()) +
                          u"\\MediaColor";
  // One look at the key tells which of the ten values exist: a user with
  // few or no recent colours costs no read per missing value.
  std::vector<CXString> vPresent;
  bool fListed = true;
  try {
    oUser.EnumUserValueNames(kcsKey, vPresent, true);
  } catch (const OrdanException&) {
    fListed = false;
  }
  for (DWORD n = 0; n < kdwMostRecentColors; ++n) {
    const CXString kcsValue = CXString::FormatString(u"MRU%u", unsigned(n));
    if (fListed && std::none_of(vPresent.begin(), vPresent.end(), [&](const CXString& krcsName) {
          return krcsName.CompareNoCase(kcsValue.GetLpcwstr()) == 0;
        }))
      continue;
    try {
      const CXString csName = oUser.GetUserDataStringFromRegistry(kcsKey, kcsValue, CXString(), true);
      if (!csName.IsEmpty()) vNames.push_back(csName);
    } catch (const OrdanException&) {
      // A colour that cannot be read is left out.
    }
  }
  return vNames;
}

void PtPcPageMediaColor::GetMediaColorCapabilitiesAndPrintSchemaMappings(
    std::vector<MediaColorDataEntry>& rvMediaColorData) {
  rvMediaColorData.clear();
  OrdanPtProvider& roProvider = *GetProvider();
  std::vector<_tag_MediaIdName> vDevice;
  if (MSDeviceCapabilities* poCaps = roProvider.GetMSDeviceCapabilities())
    poCaps->GetMediaColorCachedDeviceCapabilitiesVector(roProvider.GetPrinterHandle(), vDevice);
  const MediaColorDataEntry koMapper;
  for (const _tag_MediaIdName& kroColor : vDevice) {
    const DM::tagValueEnum keValue = static_cast<DM::tagValueEnum>(kroColor.wId);
    // A colour this model never defined has no name to publish.
    if (!ValueId::DoesValueIdExist(keValue)) {
      X_UNREACHABLE(u"The device capabilities list the media color %ld, which the model does not define; it is "
                    u"left out.",
                    static_cast<long>(keValue));
      continue;
    }
    MediaColorDataEntry oEntry = koMapper.GetMediaColorAndPrintSchemaMappings(&keValue);
    oEntry.m_strDisplayName = kroColor.csName;
    rvMediaColorData.push_back(oEntry);
  }
  for (const CXString& krcsName : GetCustomMediaColorNames()) {
    MediaColorDataEntry oEntry;
    oEntry.m_strDisplayName = krcsName;
    oEntry.m_eValue = DM::VAL_FIRST_DYNAMIC_ENUM_VALUE;
    oEntry.m_strMsOptionName = GetRunTimeMediaOptionName(u"CustomColor_", krcsName);
    oEntry.m_bIsMsKeyword = false;
    rvMediaColorData.push_back(oEntry);
  }
}

HRESULT PtPcPageMediaColor::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                    PrintTicketXmlDocument& /*roPrintTicket*/,
                                                    DEVMODEW* /*pDevmode*/) {
  std::vector<MediaColorDataEntry> vMediaColorData;
  GetMediaColorCapabilitiesAndPrintSchemaMappings(vMediaColorData);
  if (vMediaColorData.size() == 0) {
    X_ASSERT(vMediaColorData.size() != 0,
             u"OrdanPtProvider::AddOrReplacePageMediaColorCapabilities(): Call to get cached capabilites "
             u"returned 0 "
             u"media color.  Failed!");
    return E_FAIL;
  }
  const MediaColorProperties koProperties(vMediaColorData);
  PtPcSchema::PublishPickOneFeature(roCapabilities, u"PageMediaColor",
                                    PtPcSchema::LoadProductString(*GetProvider(), 816),
                                    PtPcSchema::MediaEntryRows(vMediaColorData), &koProperties);
  return S_OK;
}

HRESULT PtPcPageMediaColor::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                        DEVMODEW* /*pDevmode*/) {
  OrdanPtProvider& roProvider = *GetProvider();
  CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageMediaColor");
  CComBSTR bstrOption, bstrPrefix;
  if (roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix) == khrMediaColorNotFound)
    return S_OK;
  std::vector<MediaColorDataEntry> vMediaColorData;
  GetMediaColorCapabilitiesAndPrintSchemaMappings(vMediaColorData);
  if (vMediaColorData.size() == 0) {
    X_ASSERT(
        vMediaColorData.size() != 0,
        u"OrdanPtProvider::ConvertPageMediaColorToDevmode(): Call to get cached capabilites returned 0 media "
        u"Colors.  Failed!");
    return S_OK;
  }
  const PrintSchemaOptionMappingTable kvRows = PtPcSchema::MediaEntryRows(vMediaColorData);
  const PrintSchemaOptionMapping* kpoRow =
      PtPcSchema::MatchRow(roPrintTicket, bstrOption, bstrPrefix, kvRows);
  const MediaColorDataEntry* kpEntry =
      kpoRow != nullptr ? &vMediaColorData[size_t(kpoRow - kvRows.data())] : nullptr;
  const bool fMatched = kpEntry != nullptr;
  if (!fMatched) {
    X_DEBUG_MSG(
        DebugMessageCategories::ptpcdll,
        u"PageMediaColor value, %s%s, from the PrintTicket does not match any media color known to the "
        u"PrintTicketProvider. Feature cannot be written to devmode.",
        bstrPrefix.Length() != 0 ? static_cast<LPCWSTR>(bstrPrefix) : u"",
        bstrOption.Length() != 0 ? static_cast<LPCWSTR>(bstrOption) : u"");
  }
  AttributeBytesIndexedList* poJobMediaCol = roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr();
  if (poJobMediaCol == nullptr) return S_OK;
  const AttributeBytesFeatureId koFeature(DM::FEAT_MEDIA_COLOR);
  // An unknown colour is white, whatever the list's first entry is (the
  // wildcard or a user's named colour would not be what was asked).
  if (!fMatched) {
    poJobMediaCol->SetAttributeBytes(koFeature,
                                     AttributeBytesOptionValue(AttributeBytesValueId(DM::VAL_MEDIA_COLOR_WHITE)));
  } else if (kpEntry->m_eValue == DM::VAL_UNSPECIFIED) {
    poJobMediaCol->DeleteAttributesBytes(koFeature);
  } else if (kpEntry->m_eValue >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    poJobMediaCol->SetAttributeBytes(
        koFeature, AttributeBytesOptionValue(AttributeBytesNewValueId(kpEntry->m_strDisplayName)));
  } else {
    poJobMediaCol->SetAttributeBytes(koFeature,
                                     AttributeBytesOptionValue(AttributeBytesValueId(kpEntry->m_eValue)));
  }
  return S_OK;
}

HRESULT PtPcPageMediaColor::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                        XDevmode& /*roXDevmode*/) {
  OrdanPtProvider& roProvider = *GetProvider();
  CXString csNewValue;
  LONG lValue = DM::VAL_UNSPECIFIED;
  if (AttributeBytesIndexedList* poJobMediaCol = roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr())
    lValue = poJobMediaCol->GetOptionValueOrNewId(AttributeBytesFeatureId(DM::FEAT_MEDIA_COLOR), csNewValue);
  const CXString kcsCustomOption =
      csNewValue.IsEmpty() ? CXString() : GetRunTimeMediaOptionName(u"CustomColor_", csNewValue);
  std::vector<MediaColorDataEntry> vMediaColorData;
  GetMediaColorCapabilitiesAndPrintSchemaMappings(vMediaColorData);
  if (vMediaColorData.size() == 0) {
    X_ASSERT(
        vMediaColorData.size() != 0,
        u"OrdanPtProvider::ConvertDevmodeToPageMediaColor(): Call to get cached capabilites returned 0 media "
        u"Color.  Failed!");
    return E_FAIL;
  }
  const PrintSchemaOptionMappingTable kvRows = PtPcSchema::MediaEntryRows(vMediaColorData);
  const PrintSchemaOptionMapping* kpoRow = PtPcSchema::FindModelRow(kvRows, lValue, kcsCustomOption);
  const bool fFound = kpoRow != nullptr;
  X_ASSERT(
      fFound,
      u"FEAT_MEDIA_COLOR value, %u, from devmode does not match any media color any value supported by this "
      u"printer. Feature will set to auto-select in the PrintTicket.",
      static_cast<unsigned>(lValue));
  const size_t knRow = fFound ? size_t(kpoRow - kvRows.data()) : 0;
  const MediaColorProperties koProperties(vMediaColorData);
  PtPcSchema::WriteTicketOption(roPrintTicket, u"PageMediaColor", kvRows[knRow], &koProperties, knRow);
  return S_OK;
}
