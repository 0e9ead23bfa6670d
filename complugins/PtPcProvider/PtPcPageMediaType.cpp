#include "PtPcPageMediaType.h"

#include <memory>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ComBstr.h"
#include "ComPtr.h"
#include "DataModelIds.h"
#include "IXMLDOMElement.h"
#include "MSDeviceCapabilities.h"
#include "MediaDataEntries.h"
#include "MsCachedDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "OrdanUtilities.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "PtPcPageMediaSize.h"
#include "User.h"

namespace DM = DataModelIds;

namespace {

constexpr HRESULT khrMediaTypeNotFound = static_cast<HRESULT>(0x80070490);

// An entry's non-empty scored properties, in the order capabilities and
// tickets carry them.
class MediaTypeProperties final : public PtPcSchema::OptionPropertyWriter {
 public:
  explicit MediaTypeProperties(const std::vector<MediaTypeDataEntry>& krvEntries)
      : m_krvEntries(krvEntries) {}
  void AppendProperties(PrintSchemaXmlDocument& roDocument, IXMLDOMElement* pOption,
                        size_t nRow) const override {
    const MediaTypeDataEntry& kroEntry = m_krvEntries[nRow];
    const std::pair<LPCWSTR, LPCWSTR> kaProperties[] = {
        {u"BackCoating", kroEntry.m_pszBackCoating}, {u"FrontCoating", kroEntry.m_pszFrontCoating},
        {u"Material", kroEntry.m_pszMaterial},       {u"PrePrinted", kroEntry.m_pszPrePrinted},
        {u"PrePunched", kroEntry.m_pszPrePunched},   {u"Recycled", kroEntry.m_pszRecycled}};
    for (const auto& [kpszName, kpszValue] : kaProperties)
      if (kpszValue != nullptr && kpszValue[0] != 0)
        roDocument.AppendChildQNameScoredProperty(pOption, kpszName, kpszValue);
  }

 private:
  const std::vector<MediaTypeDataEntry>& m_krvEntries;
};

DM::tagValueEnum MediaTypeValueOfPlatformId(WORD wId) {
  switch (wId) {
    case 1:  // DMMEDIA_STANDARD
      return DM::VAL_MEDIA_TYPE_STATIONERY;
    case 2:  // DMMEDIA_TRANSPARENCY
      return DM::VAL_MEDIA_TYPE_TRANSPARENCY;
    case 3:  // DMMEDIA_GLOSSY
      return DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY;
    default:
      return static_cast<DM::tagValueEnum>(wId);
  }
}

void SetMediaTypeOption(AttributeBytesIndexedList* poList, LONG lFeature, LONG lValue) {
  if (poList != nullptr)
    poList->SetAttributeBytes(AttributeBytesFeatureId(lFeature),
                              AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
}

void DeleteMediaTypeFeature(AttributeBytesIndexedList* poList, LONG lFeature) {
  if (poList != nullptr) poList->DeleteAttributesBytes(AttributeBytesFeatureId(lFeature));
}

// The quillon controllers keep tab, ordered, letterhead, pre-printed and
// recycled stock in features of their own.
void ApplyQuillonMediaRules(AttributeBytesIndexedList* poJobMediaCol, LONG lEntryValue) {
  if (poJobMediaCol == nullptr) return;
  switch (lEntryValue) {
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS:           // "pre-cut-tabs"
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED:  // "pre-cut-tabs-textured"
    case DM::VAL_MEDIA_TYPE_ORDERED_STOCK:     // "kvnd-ordered-stock"
    case DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED:       // "ordered-textured"
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_PRE_PRINTED);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_RECYCLED);
      poJobMediaCol->SetAttributeBytes(
          AttributeBytesFeatureId(DM::FEAT_MEDIA_ORDER_COUNT),
          AttributeBytesIntegerValue(lEntryValue == DM::VAL_MEDIA_TYPE_PRE_CUT_TABS ||
                                             lEntryValue == DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED
                                         ? 3
                                         : 5));
      return;
    case DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD:   // "stationery-letterhead"
    case DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED:  // "stationery-pre-printed"
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_TYPE);
      SetMediaTypeOption(
          poJobMediaCol, DM::FEAT_MEDIA_PRE_PRINTED,
          lEntryValue == DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD ? DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD : DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_RECYCLED);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_ORDER_COUNT);
      return;
    case DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED:  // "stationery-recycled"
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_TYPE);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_PRE_PRINTED);
      SetMediaTypeOption(poJobMediaCol, DM::FEAT_MEDIA_RECYCLED, DM::VAL_MEDIA_RECYCLED_STANDARD);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_ORDER_COUNT);
      return;
    default:
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_PRE_PRINTED);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_RECYCLED);
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_ORDER_COUNT);
      return;
  }
}

}  // namespace

PtPcPageMediaType::PtPcPageMediaType(OrdanPtProvider* poProvider) : PtPcFeature(poProvider) {}

PtPcPageMediaType::~PtPcPageMediaType() = default;

std::vector<CXString> PtPcPageMediaType::GetCustomMediaTypeNames() {
  std::vector<CXString> vNames;
  OrdanPtProvider& roProvider = *GetProvider();
  User oUser(CXString(u"PrinterDriver"));
  const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(roProvider.GetPrinterName(),
                                                                          roProvider.GetPrinterHandle()) +
                          u"\\CustomMediaType";
  LONG lCount = 0;
  try {
    lCount = oUser.GetUserDataLongFromRegistry(kcsKey, CXString(u"count"), 0, true);
  } catch (const OrdanException&) {
    lCount = 0;
  }
  // The count is the user's own data: a damaged one must not hold the
  // provider in a loop of registry reads.
  if (lCount > klMaxCustomMediaTypes) lCount = klMaxCustomMediaTypes;
  for (LONG n = 1; n <= lCount; ++n) {
    try {
      const CXString csName = oUser.GetUserDataStringFromRegistry(
          kcsKey, CXString::FormatString(u"Custom%d", int(n)), CXString(), true);
      if (!csName.IsEmpty()) vNames.push_back(csName);
    } catch (const OrdanException&) {
      // A name that cannot be read is left out.
    }
  }
  return vNames;
}

void PtPcPageMediaType::GetMediaTypeCapabilitiesAndPrintSchemaMappings(
    std::vector<MediaTypeDataEntry>& rvMediaTypeData) {
  rvMediaTypeData.clear();
  OrdanPtProvider& roProvider = *GetProvider();
  std::vector<_tag_MediaIdName> vDevice;
  if (MSDeviceCapabilities* poCaps = roProvider.GetMSDeviceCapabilities())
    poCaps->GetMediaTypeCachedDeviceCapabilitiesVector(roProvider.GetPrinterHandle(), vDevice);
  const MediaTypeDataEntry koMapper;
  for (const _tag_MediaIdName& kroType : vDevice) {
    const DM::tagValueEnum keValue = MediaTypeValueOfPlatformId(kroType.wId);
    rvMediaTypeData.push_back(koMapper.GetMediaTypeAndPrintSchemaMappings(&keValue, kroType.csName));
  }
  const DM::tagValueEnum keCustom = DM::VAL_FIRST_DYNAMIC_ENUM_VALUE;
  for (const CXString& krcsName : GetCustomMediaTypeNames())
    rvMediaTypeData.push_back(koMapper.GetMediaTypeAndPrintSchemaMappings(&keCustom, krcsName));
}

HRESULT PtPcPageMediaType::UpdatePrintCapabilities(PrintCapabilitiesXmlDocument& roCapabilities,
                                                   PrintTicketXmlDocument& /*roPrintTicket*/,
                                                   DEVMODEW* /*pDevmode*/) {
  try {
    std::vector<MediaTypeDataEntry> vMediaTypeData;
    GetMediaTypeCapabilitiesAndPrintSchemaMappings(vMediaTypeData);
    if (vMediaTypeData.size() == 0) {
      X_ASSERT(vMediaTypeData.size() != 0,
               u"OrdanPtProvider::AddOrReplacePageMediaTypeCapabilities(): Call to get cached capabilites "
               u"returned 0 "
               u"media types.  Failed!");
      return E_FAIL;
    }
    const MediaTypeProperties koProperties(vMediaTypeData);
    PtPcSchema::PublishPickOneFeature(roCapabilities, u"PageMediaType",
                                      PtPcSchema::LoadProductString(*GetProvider(), 816),
                                      PtPcSchema::MediaEntryRows(vMediaTypeData), &koProperties);
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

HRESULT PtPcPageMediaType::ConvertPrintTicketToDevmode(PrintTicketXmlDocument& roPrintTicket,
                                                       DEVMODEW* pDevmode) {
  try {
    OrdanPtProvider& roProvider = *GetProvider();
    CComBSTR bstrFeature = PtPcSchema::AllocateString(u"PageMediaType");
    CComBSTR bstrOption, bstrPrefix;
    if (roPrintTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix) == khrMediaTypeNotFound)
      return S_OK;
    std::vector<MediaTypeDataEntry> vMediaTypeData;
    GetMediaTypeCapabilitiesAndPrintSchemaMappings(vMediaTypeData);
    if (vMediaTypeData.size() == 0) {
      X_ASSERT(vMediaTypeData.size() != 0,
               u"OrdanPtProvider::ConvertPageMediaTypeToDevmode(): Call to get cached capabilites returned 0 "
               u"media "
               u"types.  Failed!");
      return S_OK;
    }
    const PrintSchemaOptionMappingTable kvRows = PtPcSchema::MediaEntryRows(vMediaTypeData);
    const PrintSchemaOptionMapping* kpoRow =
        PtPcSchema::MatchRow(roPrintTicket, bstrOption, bstrPrefix, kvRows);
    const MediaTypeDataEntry* kpEntry =
        kpoRow != nullptr ? &vMediaTypeData[size_t(kpoRow - kvRows.data())] : nullptr;
    const bool fMatched = kpEntry != nullptr;
    if (!fMatched) {
      X_DEBUG_MSG(
          DebugMessageCategories::ptpcdll,
          u"PageMediaType value, %s%s, from the PrintTicket does not match any media type known to the "
          u"PrintTicketProvider. Feature cannot be written to devmode. Reveting to plain paper.",
          bstrPrefix.Length() != 0 ? static_cast<LPCWSTR>(bstrPrefix) : u"",
          bstrOption.Length() != 0 ? static_cast<LPCWSTR>(bstrOption) : u"");
      kpEntry = &vMediaTypeData.front();
    }
    const DM::tagValueEnum keFamily = roProvider.GetProductData().GetControllerFamily(true);
    // An unknown type is plain paper, whatever the list's first entry is
    // (automatic selection or a custom type would not be what was asked).
    LONG lValue = fMatched ? LONG(kpEntry->m_eValue) : DM::VAL_MEDIA_TYPE_STATIONERY;
    if (pDevmode != nullptr && keFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) {
      std::unique_ptr<MsCachedDeviceCapabilities> apoCached =
          PtPcPageMediaSize::MakeCallDeviceCapabilitiesView(roProvider);
      for (const _tag_FormsInfoRec& kroPaper : apoCached->GetCachedPaperInfo(roProvider.GetPrinterHandle())) {
        if (kroPaper.MsId == static_cast<WORD>(pDevmode->dmPaperSize) &&
            kroPaper.eType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE)
          lValue = DM::VAL_MEDIA_TYPE_ENVELOPE;
      }
    }
    AttributeBytesIndexedList* poJobMediaCol = roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr();
    AttributeBytesIndexedList* poEffectiveMediaCol =
        roProvider.GetEffectiveMediaColAttributeBytesIndexedListPtr();
    if (lValue == DM::VAL_UNSPECIFIED) {
      DeleteMediaTypeFeature(poJobMediaCol, DM::FEAT_MEDIA_TYPE);
      DeleteMediaTypeFeature(poEffectiveMediaCol, DM::FEAT_MEDIA_TYPE);
    } else if (lValue < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
      if (!fMatched) lValue = DM::VAL_MEDIA_TYPE_STATIONERY;
      SetMediaTypeOption(poJobMediaCol, DM::FEAT_MEDIA_TYPE, lValue);
      SetMediaTypeOption(poEffectiveMediaCol, DM::FEAT_MEDIA_TYPE, lValue);
      SetMediaTypeOption(roProvider.GetAttributeBytesIndexedListPtr(), DM::FEAT_PREV_MEDIA_TYPE, lValue);
    } else {
      const AttributeBytesOptionValue koCustom{AttributeBytesNewValueId(kpEntry->m_strDisplayName)};
      for (AttributeBytesIndexedList* poList : {poJobMediaCol, poEffectiveMediaCol})
        if (poList != nullptr)
          poList->SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE), koCustom);
    }
    if (keFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON)
      ApplyQuillonMediaRules(poJobMediaCol, fMatched ? LONG(kpEntry->m_eValue) : DM::VAL_MEDIA_TYPE_STATIONERY);
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}

HRESULT PtPcPageMediaType::ConvertDevmodeToPrintTicket(PrintTicketXmlDocument& roPrintTicket,
                                                       XDevmode& /*roXDevmode*/) {
  try {
    OrdanPtProvider& roProvider = *GetProvider();
    AttributeBytesIndexedList* poMediaCol =
        roProvider.GetProductData().GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON
            ? roProvider.GetEffectiveMediaColAttributeBytesIndexedListPtr()
            : roProvider.GetJobLevelMediaColAttributeBytesIndexedListPtr();
    CXString csNewValue;
    LONG lValue = DM::VAL_UNSPECIFIED;
    if (poMediaCol != nullptr)
      lValue = poMediaCol->GetOptionValueOrNewId(AttributeBytesFeatureId(DM::FEAT_MEDIA_TYPE), csNewValue);
    const CXString kcsCustomOption =
        csNewValue.IsEmpty() ? CXString() : GetRunTimeMediaOptionName(u"CustomType_", csNewValue);

    std::vector<MediaTypeDataEntry> vMediaTypeData;
    GetMediaTypeCapabilitiesAndPrintSchemaMappings(vMediaTypeData);
    if (vMediaTypeData.size() == 0) {
      X_ASSERT(vMediaTypeData.size() != 0,
               u"OrdanPtProvider::ConvertDevmodeToPageMediaType(): Call to get cached capabilites returned 0 "
               u"media "
               u"types.  Failed!");
      return E_FAIL;
    }
    const PrintSchemaOptionMappingTable kvRows = PtPcSchema::MediaEntryRows(vMediaTypeData);
    const PrintSchemaOptionMapping* kpoRow = PtPcSchema::FindModelRow(kvRows, lValue, kcsCustomOption);
    if (kpoRow == nullptr) {
      X_DEBUG_MSG(
          DebugMessageCategories::ptpcdll,
          u"FEAT_MEDIA_TYPE value, %u, from devmode does not match any media type any value supported by "
          u"this printer. Feature will set to auto-select in the PrintTicket. (Note: This can be caused by a "
          u"known app issue with Photo Gallery if the type is a Glinter custom type, and you changed the "
          u"type "
          u"name at the device since you last used Photo Gallery. Photo Gallery caches capabilities data and "
          u"will show the old until it chooses to query the driver again.)",
          static_cast<unsigned>(lValue));
      kpoRow = &kvRows.front();
    }
    const size_t knRow = size_t(kpoRow - kvRows.data());
    const MediaTypeProperties koProperties(vMediaTypeData);
    PtPcSchema::WriteTicketOption(roPrintTicket, u"PageMediaType", *kpoRow, &koProperties, knRow);
    return S_OK;
  } catch (const OrdanComException& e) {
    return PtPcSchema::ReportComException(e);
  }
}
