// The layout of a job at CreateDC and ResetDC, and the job attributes the
// spooler asks for.
#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "ByteBuffer.h"
#include "CoreDriverJobAttributes.h"
#include "Application.h"
#include "DeviceCapabilityRecords.h"
#include "Devmode.h"
#include "DriverLoadedContext.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "Printer.h"
#include "Spooler.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

// Bit tested in m_ullPdlType for PostScript. It picks the portability output format for an inbox
// EMF booklet and makes the spooler see one page per side.
constexpr ULONGLONG kullLjPs = 0x200;
// Either of the two bits is enough: the test is for a non-zero result, not for both.
constexpr ULONGLONG kullLjXpsOrPdf = 0x400 | 0x80000;
constexpr WORD kwLjPhotoWizardItem = 25;
// Counted in bytes from the start of the OEMDEV block, so the block must reach at least 17 bytes
// for this one to exist.
constexpr DWORD kcbLjSavedDuplexOffset = 16;
constexpr short kshLjSimplex = 1;

// A layout outside the cases, an unspecified one included, counts as one page per side.
DWORD LjPagesPerSide(DM::tagValueEnum eLayout) {
  switch (static_cast<LONG>(eLayout)) {
    case DM::VAL_PAGE_LAYOUT_2_UP: return 2;
    case DM::VAL_PAGE_LAYOUT_4_UP: return 4;
    case DM::VAL_PAGE_LAYOUT_6_UP: return 6;
    case DM::VAL_PAGE_LAYOUT_9_UP: return 9;
    case DM::VAL_PAGE_LAYOUT_16_UP: return 16;
    default: return 1;
  }
}

// Sets a platform feature the strategy can set; one it cannot (or a value it
// does not map) is skipped and logged: the job then degrades silently.
void LjSet(MsFeatureManager& roManager, DM::tagFeatureEnum eFeature, LONG lValue) {
  if (!roManager.IsMsFeatureAvailable(eFeature)) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE: feature %d cannot be set...skipping.",
                static_cast<int>(eFeature));
    return;
  }
  // A refused value is caught here so that the features set after this one still get their turn;
  // the caller is not told.
  try {
    roManager.SetMsOptionFeatureValue(eFeature, lValue);
  } catch (const OrdanException& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE: feature %d takes no value %d: %s",
                static_cast<int>(eFeature), static_cast<int>(lValue), kroException.GetExceptionMesage().GetLpcwstr());
  }
}

// A page order the strategy cannot read is not known to be normal.
bool LjIsNormalPageOrder(MsFeatureManager& roManager) {
  // False makes the caller leave the raw DEVMODE's duplex as it is, so an unknown order has the
  // same effect as a reversed one.
  if (!roManager.IsMsFeatureAvailable(DM::FEAT_MS_PAGE_ORDER)) return false;
  try {
    return roManager.GetMsOptionFeatureCurrentValue(DM::FEAT_MS_PAGE_ORDER) == DM::VAL_MS_PAGE_ORDER_NORMAL;
  } catch (const OrdanException&) {
    return false;
  }
}

}  // namespace

bool LayoutFeatureManager::DoesDeviceCollate(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  const auto* kpInfo = static_cast<const PRINTER_INFO_5W*>(oPrinter.GetPrinterInfo(hPrinter, 5));
  // A failed printer query is answered like a device that cannot collate, which leaves the copies
  // to the platform.
  if (kpInfo == nullptr || kpInfo->pPrinterName == nullptr) return false;
  // The platform call returns -1 on failure, so the result is compared with 1 and not merely
  // tested for non-zero.
  return DeviceCapabilitiesW(kpInfo->pPrinterName, kpInfo->pPortName, ODQ_DC_DEVICECOLLATE, nullptr, nullptr) == 1;
}

// Works in three stages: the public copy fields of the manager's DEVMODE, then the core driver's
// features, then the duplex byte in the raw DEVMODE. An early return in a later stage leaves the
// earlier ones in effect.
void LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE(HANDLE hPrinter, HANDLE /*hDc*/, DEVMODEW* pDmRawIn,
                                                         MsFeatureManager& roManager,
                                                         MSDeviceCapabilities* /*poDeviceCapabilities*/,
                                                         void* /*pCoreHelper*/) {
  XDevmode& roXDevmode = roManager.GetXDevmode();
  DEVMODEW* pDevmode = roXDevmode.GetPPublicDevmode();
  // Must come before everything below: the copies selection, page layout, booklet flags and PDL
  // word are read from the members it fills.
  Initialize(hPrinter, roXDevmode);
  const bool kfApplication = DriverLoadedContext().IsApplicationOrSplWow64Context();
  // The public fields the validated DEVMODE's model has just written: the
  // platform makes the copies from them, and this step shapes them for it.
  if (pDevmode != nullptr) {
    // What a collating device would change, by the copies selection; the
    // device is asked (a round trip through the platform and a second
    // plug-in) only when that is anything.
    bool fCollate = false, fOneCopy = false, fForced = false, fUnknown = false;
    switch (static_cast<LONG>(m_eCopiesSelection)) {
      case DM::VAL_UNSPECIFIED:
      case DM::VAL_COPIES_SELECTION_USE_APPLICATION_COPIES:
        // One uncollated copy gets collation switched on; with dmCopies 3 and dmCollate 0 the
        // application's choice stands.
        fCollate = pDevmode->dmCopies == 1 && pDevmode->dmCollate == 0;
        break;
      case DM::VAL_COPIES_SELECTION_OVERRIDE_APPLICATION_COPIES:
        // The driver's own count decides here, not dmCopies. With m_lCopies 1, dmCopies 5 and
        // dmCollate 0 outside an application, a collating device ends with dmCollate 1 and
        // dmCopies 1.
        fCollate = fForced = m_lCopies == 1 && pDevmode->dmCollate == 0;
        // Inside an application or its 64-bit print host the public count stays untouched,
        // whatever the device can do.
        fOneCopy = !kfApplication && pDevmode->dmCopies != 1;
        break;
      case DM::VAL_COPIES_SELECTION_PRINTER_DEFAULT_COPIES:
        fOneCopy = !kfApplication && pDevmode->dmCopies != 1;
        break;
      default:
        // The device is still asked for an unknown selection, but only to report it; neither
        // public field changes.
        fUnknown = true;
        break;
    }
    if ((fCollate || fOneCopy || fUnknown) && DoesDeviceCollate(hPrinter)) {
      if (fCollate) pDevmode->dmCollate = 1;
      if (fForced) {
        X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                    u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE(): Forcing Collate on for a Single Copy "
                    u"Job.");
      }
      if (fOneCopy) pDevmode->dmCopies = 1;
      if (fUnknown) {
        X_UNREACHABLE(u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE(): Switch statement needs to be updated - "
                      u"unrecognized new value for FEAT_COPIES_SELECTION: %u (as an int.)",
                      static_cast<unsigned>(m_eCopiesSelection));
      }
    }
  }
  // XPS and PDF jobs end here, so they skip the raw DEVMODE's duplex handling at the bottom as
  // well as the core features.
  if ((m_ullPdlType & kullLjXpsOrPdf) != 0) return;

  if (roManager.IsMsFeatureAvailable(DM::FEAT_MS_INTERNAL_NUP))
    LjSet(roManager, DM::FEAT_MS_INTERNAL_NUP, m_ePageLayout);
  else
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE: FEAT_MS_INTERNAL_NUP cannot be set...skipping. "
                u"Job will silently degrade. (Requires EMF.)");
  if (roManager.IsMsFeatureAvailable(DM::FEAT_MS_INTERNAL_BOOKLET)) {
    // Off is written explicitly, also when the PostScript driver makes the booklet itself, so the
    // core driver does not impose the pages a second time.
    if (!m_fEmfBooklet) {
      LjSet(roManager, DM::FEAT_MS_INTERNAL_BOOKLET, DM::VAL_MS_INTERNAL_BOOKLET_OFF);
    } else {
      LjSet(roManager, DM::FEAT_MS_INTERNAL_SIDES_IMAGED, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
      LjSet(roManager, DM::FEAT_MS_INTERNAL_BOOKLET, DM::VAL_MS_INTERNAL_BOOKLET_ON);
      LjSet(roManager, DM::FEAT_MS_COLLATION, DM::VAL_MS_COLLATION_COLLATED);
    }
  } else {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE: FEAT_MS_INTERNAL_BOOKLET cannot be "
                u"set...skipping. Job will silently degrade. (Requires EMF.)");
  }
  const bool kfPs = (m_ullPdlType & kullLjPs) != 0;
  // A driver booklet gets its collation and short-edge duplex only here. For an inbox PostScript
  // EMF booklet those two calls repeat the values set above, and only the output format is new.
  if (m_fDriverBooklet || (m_fEmfBooklet && kfPs && m_fInboxMode)) {
    LjSet(roManager, DM::FEAT_MS_PS_OUTPUT_FORMAT, DM::VAL_MS_PS_OUTPUT_FORMAT_PORTABILITY);
    LjSet(roManager, DM::FEAT_MS_COLLATION, DM::VAL_MS_COLLATION_COLLATED);
    LjSet(roManager, DM::FEAT_MS_INTERNAL_SIDES_IMAGED, DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE);
  }
  if (roManager.IsMsFeatureAvailable(DM::FEAT_MS_ADV_PRINTING_FEATURES)) {
    bool fPhotoWizard = false;
    if (pDmRawIn != nullptr && Application::IsCallingApplicationUsingPhotoWizDll()) {
      XDevmode oRaw(pDmRawIn);
      const ByteBuffer* kpItem = oRaw.FindItem(kwLjPhotoWizardItem);
      // The item counts only as exactly four bytes holding a little-endian 1; any other length or
      // value leaves the flag false.
      fPhotoWizard = kpItem != nullptr && kpItem->size() == 4 && (*kpItem)[0] == 1 && (*kpItem)[1] == 0 &&
                     (*kpItem)[2] == 0 && (*kpItem)[3] == 0;
    }
    // The feature is only ever switched on here. When neither reason applies, its current value is
    // kept and not set to off.
    if (m_fAdvancedPrintingNeeded || fPhotoWizard)
      LjSet(roManager, DM::FEAT_MS_ADV_PRINTING_FEATURES, DM::VAL_MS_ADV_PRINTING_FEAT_ON);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE: FEAT_MS_ADV_PRINTING_FEATURES cannot be "
                u"set...skipping. Job will silently degrade. (Requires EMF.)");
  }
  // From here on the changes go into the caller's raw DEVMODE, no longer through the manager's.
  if (pDmRawIn == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"LayoutFeatureManager::Handle_CREATEDCPRE_RESETDCPRE(): pDmRawIn is NULL. Cannot apply Accounting "
                u"Duplex-Extra-Page-Count Fix for Pre-Vista OSes for this job.");
    return;
  }
  if (pDmRawIn->dmSize < 220) return;
  OEMDEV* pOem = XDevmode::GetOemDevmodeFromDevmode(pDmRawIn);
  if (pOem == nullptr || pDmRawIn->dmDriverExtra <= kcbLjSavedDuplexOffset) return;
  // A reference into the raw DEVMODE's private part: assigning to it changes the caller's
  // structure.
  BYTE& rbSavedDuplex = reinterpret_cast<BYTE*>(pOem)[kcbLjSavedDuplexOffset];
  // Before platform 6 the print processor pads a duplex job with blank pages
  // for every copy it makes; a device that collates makes the copies itself,
  // so the duplex is hidden from the print processor in the saved byte.
  if (OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0) || !Printer(hPrinter).IsUsingWinPrintPrintProcessor(hPrinter)) {
    // Zero is no valid dmDuplex value (those start at 1 for simplex), so it says that no duplex
    // was hidden and clears a value left by an earlier pass.
    rbSavedDuplex = 0;
    return;
  }
  if (!DriverLoadedContext().IsSpoolerContext() || !DoesDeviceCollate(hPrinter) || pDmRawIn->dmDuplex == kshLjSimplex)
    return;
  if (LjIsNormalPageOrder(roManager) && !m_fEmfBooklet) {
    // The real duplex has to be saved before dmDuplex is overwritten below. With long-edge duplex,
    // 2, the byte becomes 2 and the public field 1.
    rbSavedDuplex = static_cast<BYTE>(pDmRawIn->dmDuplex);
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"ACCOUNTING: Pre-Vista Accounting extra duplex page fix: Printer can collate, so hide duplex from "
                u"print processor to avoid unwanted padding pages.");
    pDmRawIn->dmDuplex = kshLjSimplex;
  } else {
    // An EMF booklet or an unreadable page order also ends here, with dmDuplex and the saved byte
    // unchanged.
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"ACCOUNTING: Pre-Vista Accounting extra duplex page fix: Printer can collate, but padding pages NOT "
                u"disabled because reverse page order is specified.");
  }
}

HRESULT LayoutFeatureManager::Handle_QueryJobAttributes(HANDLE hPrinter, DWORD dwLevel, BYTE* pAttributeInfo,
                                                        XDevmode& roXDevmode,
                                                        MSDeviceCapabilities* /*poDeviceCapabilities*/,
                                                        void* /*pCoreHelper*/) {
  // Reporting does not stop the call: a level of 5 goes on and passes the level 4 test at the end.
  if (dwLevel > 4)
    X_ASSERT_AS(
        dwLevel <= 4, "dwLevel<=4",
        u"QueryJobAttributes() was called with dwLevel=%u. Only levels 1-4 were known when this driver "
        u"was built, "
        u"so just to be sage, please confirm that this function is still compatible with the new level "
        u"provided "
        u"by this OS.",
        static_cast<unsigned>(dwLevel));
  if (pAttributeInfo == nullptr || dwLevel == 0) return E_FAIL;
  // The settings are read afresh from the DEVMODE passed in, so the answer does not depend on an
  // earlier DC step on this object.
  Initialize(hPrinter, roXDevmode);
  // Levels share their leading fields; the duplex flags start at level 4.
  auto* pInfo = reinterpret_cast<ATTRIBUTE_INFO_4*>(pAttributeInfo);
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"dwJobNumberOfCopies=%u, dwDrvNumberOfCopies=%u",
              static_cast<unsigned>(pInfo->dwJobNumberOfCopies), static_cast<unsigned>(pInfo->dwDrvNumberOfCopies));
  const bool kfPs = (m_ullPdlType & kullLjPs) != 0;
  // The booklet takes precedence over the page layout, even on PostScript. Otherwise 4-up reports
  // 4, but 1 on PostScript, where the driver places the pages itself and the spooler must not do
  // it again.
  if (m_fEmfBooklet)
    pInfo->dwJobNumberOfPagesPerSide = 2;
  else
    pInfo->dwJobNumberOfPagesPerSide = kfPs ? 1 : LjPagesPerSide(m_ePageLayout);
  pInfo->dwDrvNumberOfPagesPerSide = 1;
  if (m_fEmfBooklet || m_ePageLayout != DM::VAL_PAGE_LAYOUT_1_UP) {
    // Borders matter only when several pages share a side, so the outline setting is not read for
    // a plain 1-up job. A value other than on means no border.
    const LONG klOutlines = roXDevmode.GetOptionValueFromAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_PAGE_LAYOUT_OUTLINES));
    pInfo->dwNupBorderFlags = klOutlines == DM::VAL_PAGE_LAYOUT_OUTLINES_ON ? BORDER_PRINT : NO_BORDER_PRINT;
  } else {
    pInfo->dwNupBorderFlags = NO_BORDER_PRINT;
  }
  pInfo->dwJobPageOrderFlags = m_fEmfBooklet ? BOOKLET_PRINT : NORMAL_PRINT;
  pInfo->dwDrvPageOrderFlags = 0;
  // Kept in a variable because both the copies and the duplex flag depend on it, and each query
  // opens the printer again.
  const bool kfCollates = DoesDeviceCollate(hPrinter);
  if (kfCollates) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"COLLATION: Printer supports collation, Print Processor will not be used for multiple copies.");
    // The driver takes over the full count: for three copies both fields hold 3, leaving none for
    // the print processor to repeat.
    pInfo->dwDrvNumberOfCopies = pInfo->dwJobNumberOfCopies;
  } else {
    // The print processor collates by the spooled DEVMODE's public field,
    // which the step before the DC shaped after the model wrote it (a
    // booklet's collation); item 1 does not say what the processor does.
    const DEVMODEW* kpDevmode = roXDevmode.GetPPublicDevmode();
    // dmCollate counts only when dmFields marks it as set; without that bit the job is treated as
    // uncollated.
    if (kpDevmode != nullptr && (kpDevmode->dmFields & DM_COLLATE) != 0 && kpDevmode->dmCollate == 1) {
      // For three collated copies the driver makes one per pass and the print processor plays the
      // whole job three times, which keeps each set in order.
      pInfo->dwDrvNumberOfCopies = 1;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"COLLATION: Printer does not support collation, Print Processor is needed for multiple collated "
                  u"copies, RAW jobs can only print 1.");
    } else {
      // Uncollated copies need no replay, so the driver can repeat each page itself: three
      // requested, three made.
      pInfo->dwDrvNumberOfCopies = pInfo->dwJobNumberOfCopies;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"COLLATION: Printer does not support collation, but job is uncollated so it does not matter.");
    }
  }
  // The level test guards the caller's buffer, since a record below level 4 ends before this
  // field. The flag is added with OR so that bits the core driver set remain.
  if (dwLevel >= 4 && kfCollates) pInfo->dwDuplexFlags |= DONT_SEND_EXTRA_PAGES_FOR_DUPLEX;
  return S_OK;
}
