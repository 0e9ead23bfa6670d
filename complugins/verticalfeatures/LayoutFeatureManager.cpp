#include "LayoutFeatureManager.h"

#include <cmath>
#include <memory>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "BooleanFeatureRef.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DeviceCapabilityRecords.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSizeTableRows.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "XOemPdev.h"

namespace {

namespace DM = DataModelIds;

constexpr LONG kLfmPdevBookletItem = 8;

// The page-size type of the maker's envelope sizes.
constexpr int32_t kLfmEnvelopeSizeType = 25002;

// The families whose envelopes feed long edge first.
bool FeedsEnvelopesLongEdgeFirst(DM::tagValueEnum eFamily) {
  switch (static_cast<int32_t>(eFamily)) {
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      return true;
    default:
      return false;
  }
}

bool IsPostScriptDriver(ULONGLONG ullPdl) { return (ullPdl & DRVCAP_PDL_POSTSCRIPT) != 0; }
bool IsXpsDriver(ULONGLONG ullPdl) { return (ullPdl & DRVCAP_PDL_XPS) != 0; }
bool IsUnidrvBased(ULONGLONG ullBase) { return (ullBase & DRVCAP_BASE_UNIDRV) != 0; }

// An envelope of the page-size table within 1 mm (sizes in tenths of a
// millimetre).
bool LfmIsTableEnvelope(LONG lWidth, LONG lLength) {
  const PageSizeTableRow* kpRows = GetPageSizeTableRows();
  for (size_t i = 0; i < GetPageSizeTableRowCount(); ++i) {
    if (kpRows[i].nType != kLfmEnvelopeSizeType) continue;
    const double kdWidth = kpRows[i].nWidth / 100.0;
    const double kdLength = kpRows[i].nLength / 100.0;
    if (std::fabs(kdWidth - lWidth) <= 10.0 && std::fabs(kdLength - lLength) <= 10.0) return true;
  }
  return false;
}

// The effective media size of the settings, tenths of a millimetre.
bool GetEffectiveMediaSize(const AttributeBytesReader& kroSettings, double& rdWidth, double& rdLength) {
  AttributeBytesIndexedList oEffective;
  if (!kroSettings.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                                                   oEffective))
    return false;
  AttributeBytesIndexedList oMediaCol;
  if (!oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) return false;
  Dimension oWidth, oLength;
  bool fFound = false;
  oMediaCol.GetPaperSizeValues(AttributeBytesFeatureId(DM::FEAT_MEDIA_SIZE), oWidth, oLength, &fFound);
  if (!fFound) return false;
  rdWidth = oWidth.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS);
  rdLength = oLength.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS);
  return true;
}

// The DEVMODE extents of the printer's driver, as (x, y) pairs of signed
// 16-bit tenths of a millimetre; false when the device capabilities give
// none.
bool GetDeviceExtent(MSDeviceCapabilities& roCaps, HANDLE hPrinter, WORD wCapability, LONG& rlX, LONG& rlY) {
  constexpr DWORD kdwNoAnswer = 0xFFFFFFFF;
  DWORD dwResult = kdwNoAnswer;
  const HRESULT hr = roCaps.GetCachedDeviceCapabilities(nullptr, hPrinter, nullptr, wCapability, nullptr,
                                                        nullptr, nullptr, kdwNoAnswer, &dwResult);
  if (FAILED(hr) || dwResult == kdwNoAnswer) return false;
  rlX = static_cast<SHORT>(dwResult & 0xFFFF);
  rlY = static_cast<SHORT>(dwResult >> 16);
  return true;
}

}  // namespace

LONG LayoutFeatureManager::RoundToLong(double dValue) {
  const double kdRounded = std::round(dValue);
  if (kdRounded >= 2147483647.0) return 2147483647;
  if (kdRounded <= -2147483648.0) return static_cast<LONG>(-2147483647 - 1);
  return static_cast<LONG>(kdRounded);
}

LONG LayoutFeatureManager::ToUnit(double dValue, Dimension::UnitsEnum eFrom, Dimension::UnitsEnum eTo) {
  return RoundToLong(Dimension(dValue, eFrom).GetDoubleValue(eTo));
}

LayoutFeatureManager::LayoutFeatureManager()
    : m_poFeatureServices(nullptr),
      m_poApplicationFeatureServices(nullptr),
      m_ullPdlType(0),
      m_ullBaseDriverType(0),
      m_fInboxMode(false),
      m_fEmfBooklet(false),
      m_ePageLayout(DM::VAL_PAGE_LAYOUT_1_UP),
      m_fDriverBooklet(false),
      m_fAdvancedPrintingNeeded(false),
      m_eMargins(static_cast<DM::tagValueEnum>(0)),
      m_eCopiesSelection(static_cast<DM::tagValueEnum>(0)),
      m_lCopies(1),
      m_fInitializedForDataSource(false),
      m_fPostScriptConstraints(false) {}

LayoutFeatureManager::~LayoutFeatureManager() = default;

void LayoutFeatureManager::Initialize(HANDLE hPrinter, XDevmode& roXDevmode) {
  const bool kfBooklet = ReadLayoutSettings(hPrinter, roXDevmode);
  ProductData oProduct;
  oProduct.Initialize(hPrinter, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
  if (oProduct.IsModelRequireDriverCollation() && (!kfBooklet || !IsPostScriptDriver(m_ullPdlType)))
    m_fAdvancedPrintingNeeded = true;
}

bool LayoutFeatureManager::ReadLayoutSettings(HANDLE hPrinter, XDevmode& roXDevmode) {
  PrintDriver oDriver;
  CXString csDriverName;  // read once for the three requests
  m_ullPdlType = CallDriverCapability(oDriver, hPrinter, DRVCAP_PDL_MASK, csDriverName);
  m_ullBaseDriverType = CallDriverCapability(oDriver, hPrinter, DRVCAP_BASE_DRIVER_MASK, csDriverName);
  m_fInboxMode = (CallDriverCapability(oDriver, hPrinter, DRVCAP_INBOX_MODE_MASK, csDriverName) & DRVCAP_INBOX) != 0;

  if (roXDevmode.IsAttributeBytesListEmpty())
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"LayoutFeatureManager::Initialize(): Ordan Dm is EMPTY.");
  const bool kfBooklet =
      roXDevmode.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_BOOKLET));
  const LONG klPageLayout = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT), DM::VAL_UNSPECIFIED);
  const LONG klJobType = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_JOB_TYPE), DM::VAL_UNSPECIFIED);
  const LONG klFitForce = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_UNSPECIFIED);
  m_eMargins = static_cast<DM::tagValueEnum>(roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_MARGINS), DM::VAL_UNSPECIFIED));
  m_eCopiesSelection = static_cast<DM::tagValueEnum>(roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_COPIES_SELECTION), DM::VAL_UNSPECIFIED));
  bool fCopiesFound = false;
  const LONG klCopies =
      roXDevmode.GetIntegerValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_COPIES), &fCopiesFound);
  m_lCopies = fCopiesFound ? klCopies : 1;

  const LONG klHonor = roXDevmode.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_UNSPECIFIED);
  bool fOutputSize = false;
  AttributeBytesIndexedList oEffective, oMediaCol;
  if (roXDevmode.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                                                 oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) {
    bool fFound = false;
    // kvnd-media-size-option; Mixed_Sizes (6732) sets no output size.
    const LONG klSize = oMediaCol.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), &fFound);
    fOutputSize = fFound && klSize != DM::VAL_UNSPECIFIED && klSize != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  }
  const bool kfFitToOutputSize =
      klJobType != DM::VAL_JOB_TYPE_FAX &&
      (klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE || (klHonor == DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE && fOutputSize));

  m_fEmfBooklet = false;
  m_ePageLayout = DM::VAL_PAGE_LAYOUT_1_UP;
  m_fDriverBooklet = false;
  m_fAdvancedPrintingNeeded = false;
  m_fScaling = false;

  if (kfBooklet) {
    if (IsPostScriptDriver(m_ullPdlType) && !m_fInboxMode) {
      m_fDriverBooklet = true;
    } else if (!IsXpsDriver(m_ullPdlType)) {
      m_fEmfBooklet = true;
      m_fAdvancedPrintingNeeded = true;
    }
  }
  if (klPageLayout != DM::VAL_UNSPECIFIED && !kfBooklet) {
    m_ePageLayout = static_cast<DM::tagValueEnum>(klPageLayout);
    if (IsUnidrvBased(m_ullBaseDriverType) && m_ePageLayout != DM::VAL_PAGE_LAYOUT_1_UP) m_fAdvancedPrintingNeeded = true;
  }
  if (IsUnidrvBased(m_ullBaseDriverType) && klJobType != DM::VAL_JOB_TYPE_FAX &&
      (klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE || klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE)) {
    m_fScaling = true;
    m_fAdvancedPrintingNeeded = true;
  }
  m_fFitToOutputSize = kfFitToOutputSize;
  return kfBooklet;
}

void LayoutFeatureManager::InitializeForDataSource(HANDLE hPrinter, bool fForcePostScript,
                                                   ApplicationFeatureServices* pApplicationFeatureServices) {
  m_poApplicationFeatureServices = pApplicationFeatureServices;
  if (fForcePostScript) {
    m_fInitializedForDataSource = true;
    m_fPostScriptConstraints = true;
    return;
  }
  PrintDriver oDriver;
  CXString csDriverName;  // read once for both requests
  m_ullPdlType = CallDriverCapability(oDriver, hPrinter, DRVCAP_PDL_MASK, csDriverName);
  m_ullBaseDriverType = CallDriverCapability(oDriver, hPrinter, DRVCAP_BASE_DRIVER_MASK, csDriverName);
  if ((m_ullPdlType & (DRVCAP_PDL_XPS | DRVCAP_PDL_PDF)) != 0)
    m_fPostScriptConstraints = false;
  else
    m_fPostScriptConstraints = IsPostScriptDriver(m_ullPdlType);
  m_fInitializedForDataSource = true;
}

void LayoutFeatureManager::PrepareForStartDoc(HANDLE hPrinter, bool fAdvancedPrinting, ProductData& roProductData) {
  InitializeForDataSource(hPrinter, false, m_poApplicationFeatureServices);
  m_fInboxMode = (CallDriverCapability(hPrinter, DRVCAP_INBOX_MODE_MASK) & DRVCAP_INBOX) != 0;
  m_fAdvancedPrintingNeeded =
      fAdvancedPrinting || (roProductData.IsModelRequireDriverCollation() && !m_fDriverBooklet);
}

void LayoutFeatureManager::IntegrateSourceData(SourceDataIntegratorInterfaces&) {
  if (!m_fInitializedForDataSource) {
    X_ASSERT(false,
             u"LayoutFeatureManager::IntegrateSourceData(): ERROR:  You must call InitializeForDataSource() "
             u"before "
             u"adding this as a DataSource.");
    return;
  }
  // The layout constraints of PostScript drivers follow this flag; no
  // constraint of the layout is defined yet.
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"LayoutFeatureManager::IntegrateSourceData(): PostScript constraints %u",
              static_cast<DWORD>(m_fPostScriptConstraints));
}

void LayoutFeatureManager::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_poFeatureServices = &roFeatureServices;
}

void LayoutFeatureManager::GetJobPaperSize(const AttributeBytesReader& kroJob, MsFeatureManager& roDevmode,
                                           LONG& rlWidth, LONG& rlLength) {
  const LONG klJobType = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_JOB_TYPE), DM::VAL_UNSPECIFIED);
  const LONG klHonor = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_UNSPECIFIED);
  const LONG klFitForce = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_UNSPECIFIED);
  double dWidth = 0;
  double dLength = 0;
  if (klJobType != DM::VAL_JOB_TYPE_FAX &&
      (klHonor == DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE || klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE) &&
      GetEffectiveMediaSize(kroJob, dWidth, dLength)) {
    rlWidth = RoundToLong(dWidth);
    rlLength = RoundToLong(dLength);
    return;
  }
  rlWidth = roDevmode.GetMsIntegerFeatureCurrentValue(DM::FEAT_MS_INTERNAL_PAPER_WIDTH);
  rlLength = roDevmode.GetMsIntegerFeatureCurrentValue(DM::FEAT_MS_INTERNAL_PAPER_LENGTH);
}

bool LayoutFeatureManager::IsPostScriptFitToPageNeeded(HANDLE hPrinter, const AttributeBytesReader& kroJob,
                                                       const XOemPdev* pPdev) {
  const LONG klFitForce = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_FIT_FORCE_TO_PAGE), DM::VAL_UNSPECIFIED);
  bool fScalingFound = false;
  const LONG klScaling = kroJob.GetIntegerValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_SCALING_FIT_TO), &fScalingFound);
  const bool kfManualScaling = klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE && !(fScalingFound && klScaling == 100);
  // The output size the effective media names.
  bool fOutputSize = false;
  AttributeBytesIndexedList oEffective, oMediaCol;
  if (kroJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_EFFECTIVE_COL),
                                             oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DM::FEAT_MEDIA_COL), oMediaCol)) {
    bool fFound = false;
    const LONG klOption =
        oMediaCol.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_MEDIA_SIZE_OPTION), &fFound);
    fOutputSize = fFound && klOption != DM::VAL_UNSPECIFIED && klOption != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
  }
  const LONG klJobType = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_JOB_TYPE), DM::VAL_UNSPECIFIED);
  const LONG klHonor = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_HONOR_OUTPUT_SIZE), DM::VAL_UNSPECIFIED);
  const bool kfFitToOutput =
      klJobType != DM::VAL_JOB_TYPE_FAX &&
      (klFitForce == DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE || (klHonor == DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE && fOutputSize));
  if (!kfFitToOutput && !kfManualScaling) return false;

  PrintDriver oDriver;
  if (!IsPostScriptDriver(CallDriverCapability(oDriver, hPrinter, DRVCAP_PDL_MASK))) return false;
  LONG lBooklet = 0;
  if (pPdev != nullptr && pPdev->GetLongItem(kLfmPdevBookletItem, lBooklet) && lBooklet != 0) return false;
  const LONG klPageLayout = kroJob.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT), DM::VAL_UNSPECIFIED);
  return klPageLayout == DM::VAL_PAGE_LAYOUT_1_UP || klPageLayout == DM::VAL_UNSPECIFIED;
}

void LayoutFeatureManager::GetJobMediaSize(const AttributeBytesReader& kroPrivateDevmode,
                                           MsFeatureManager& roMsFeatureManager, LONG& rlWidth,
                                           LONG& rlHeight) {
  GetJobPaperSize(kroPrivateDevmode, roMsFeatureManager, rlWidth, rlHeight);
}

bool LayoutFeatureManager::IsShortEdgeFeedForJob(ProductData& roProductData, const AttributeBytesReader&,
                                                 LONG lWidth, LONG lHeight, HANDLE hPrinter,
                                                 MSDeviceCapabilities* poJobCapabilities) {
  if (roProductData.IsSEFOnlyProduct()) return true;

  if (FeedsEnvelopesLongEdgeFirst(roProductData.GetControllerFamily(false)) &&
      LfmIsTableEnvelope(lWidth, lHeight))
    return false;

  // Without device extents the sheet is fed long edge first up to 297 mm
  // across and from 140 mm on; the length in the feed direction is free.
  LONG lMinX = 0, lMinY = 1400, lMaxX = 2970, lMaxY = 0x7FFF;
  if (hPrinter != nullptr) {
    // The job's capabilities bind to the printer on their first query and
    // keep their records; ones bound to another handle are not rebound under
    // their owner.
    std::unique_ptr<MSDeviceCapabilities> apoFresh;
    MSDeviceCapabilities* poCaps = poJobCapabilities;
    const HANDLE khBound = poCaps != nullptr ? poCaps->GetPrinterHandle() : nullptr;
    if (poCaps == nullptr || (khBound != hPrinter && khBound != INVALID_HANDLE_VALUE && khBound != nullptr)) {
      apoFresh = std::make_unique<MSDeviceCapabilities>();
      poCaps = apoFresh.get();
    }
    MSDeviceCapabilities& oCaps = *poCaps;
    LONG lX = 0, lY = 0;
    // Both extents are answered from one record under one validity flag:
    // without a minimum there is no maximum, and the store is not asked again.
    if (GetDeviceExtent(oCaps, hPrinter, DC_MINEXTENT, lX, lY)) {
      lMinX = lX;
      lMinY = lY;
      if (GetDeviceExtent(oCaps, hPrinter, DC_MAXEXTENT, lX, lY)) {
        lMaxX = lX;
        lMaxY = lY;
      }
    }
  }
  LONG lLongest = lMaxY, lShortest = lMinY, lNarrowest = lMinX;
  if (lMaxY > lMaxX) {
    lLongest = lMaxX;
    lShortest = lMinX;
    lNarrowest = lMinY;
  }
  return lHeight > lLongest || lWidth < lShortest || lHeight < lNarrowest || lWidth < lNarrowest;
}

DM::tagValueEnum LayoutFeatureManager::GetAdjustedOrientation(const AttributeBytesReader& kroJob,
                                                              MsDevmodeValueMapper& roDevmode) {
  // kvnd-page-layout (215) and kvnd-booklet (216) of the job.
  const DM::tagValueEnum eOrientation =
      static_cast<DM::tagValueEnum>(roDevmode.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_ORIENTATION));
  const DM::tagValueEnum eLayout = static_cast<DM::tagValueEnum>(
      kroJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT)));
  return AdjustOrientationForLayout(eOrientation, eLayout,
                                    kroJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET)));
}

DM::tagValueEnum LayoutFeatureManager::AdjustOrientationForLayout(DM::tagValueEnum eOrientation,
                                                                  DM::tagValueEnum ePageLayout,
                                                                  bool fBooklet) {
  if (ePageLayout == DM::VAL_PAGE_LAYOUT_2_UP || ePageLayout == DM::VAL_PAGE_LAYOUT_6_UP || fBooklet)
    return eOrientation == DM::VAL_MS_ORIENTATION_PORTRAIT ? DM::VAL_MS_ORIENTATION_LANDSCAPE : DM::VAL_MS_ORIENTATION_PORTRAIT;
  return eOrientation;
}

DM::tagValueEnum LayoutFeatureManager::GetPostScriptOrientation(const DEVMODEW& kroPublicDevmode,
                                                                DataModelFeatureServices& roFeatureServices) {
  return GetPostScriptOrientation(
      kroPublicDevmode.dmOrientation == 1 ? DM::VAL_MS_ORIENTATION_PORTRAIT : DM::VAL_MS_ORIENTATION_LANDSCAPE, roFeatureServices);
}

DM::tagValueEnum LayoutFeatureManager::GetPostScriptOrientation(DM::tagValueEnum eOrientation,
                                                                DataModelFeatureServices& roFeatureServices) {
  ValueId oLayout;
  roFeatureServices.GetOptionFeature(SettingIdentifier(DM::FEAT_PAGE_LAYOUT))
      .GetValue(oLayout, DM::E_UNSUPPORTED_OK);
  bool fBooklet = false;
  roFeatureServices.GetBooleanFeature(SettingIdentifier(DM::FEAT_BOOKLET))
      .GetValue(fBooklet, DM::E_UNSUPPORTED_OK);
  return AdjustOrientationForLayout(eOrientation, oLayout.GetValueEnum(), fBooklet);
}
