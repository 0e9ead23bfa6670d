#include "PageImageablePCHandler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "Devmode.h"
#include "FilterHResult.h"
#include "Forms.h"
#include "OrdanAssert.h"
#include "SetThreadTokenWrapper.h"
#include "Spooler.h"
#include "XpsFilterPrintTicket.h"

namespace {

// The driver's private imageable-area capability: one RECTL of margins.
constexpr WORD kwImageableMarginsCapability = 0xFFEE;
// Marks a DEVMODE built for an internal query.
constexpr DWORD kdwInternalQueryMarker = 0xbaadf00d;

SHORT PiTenths(int32_t iMicrons) {
  return static_cast<SHORT>(std::clamp<int32_t>(iMicrons / 100, -32768, 32767));
}

}  // namespace

CPageImageablePCHandler::CPageImageablePCHandler(XpsFilterPrintTicket* pPrintTicket) : m_pPrintTicket(pPrintTicket) {}
CPageImageablePCHandler::CPageImageablePCHandler(const CPageImageablePCHandler& kroOther) = default;
CPageImageablePCHandler& CPageImageablePCHandler::operator=(const CPageImageablePCHandler& kroOther) = default;
CPageImageablePCHandler::~CPageImageablePCHandler() = default;

HRESULT CPageImageablePCHandler::GetData(LPCWSTR pszPrinterName, HANDLE hUserToken,
                                         const PrintSchema::PageMediaSize::PageMediaSizeData* pPageMediaSize,
                                         PrintSchema::PageImageableSize::PageImageableData* pPageImageableData) {
  if (pPageMediaSize == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  return GetDataForSize(pszPrinterName, hUserToken, pPageMediaSize->MediaSizeWidth, pPageMediaSize->MediaSizeHeight,
                        pPageImageableData);
}

HRESULT CPageImageablePCHandler::GetData(LPCWSTR pszPrinterName, HANDLE hUserToken,
                                         const PrintSchema::OutputPaperSize::OutputPaperSizeData* pOutputPaperSize,
                                         PrintSchema::PageImageableSize::PageImageableData* pPageImageableData) {
  if (pOutputPaperSize == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  return GetDataForSize(pszPrinterName, hUserToken, pOutputPaperSize->MediaSizeWidth,
                        pOutputPaperSize->MediaSizeHeight, pPageImageableData);
}

HRESULT CPageImageablePCHandler::GetDataForSize(LPCWSTR pszPrinterName, HANDLE hUserToken, int32_t iWidth,
                                                int32_t iLength,
                                                PrintSchema::PageImageableSize::PageImageableData* pOut) {
  if (pOut == nullptr || m_pPrintTicket == nullptr) return FILTKIT_REPORT_HR(E_POINTER);
  XpsFilterPrintTicket& roTicket = *m_pPrintTicket;
  bool fFound = false;
  const PrintSchema::PageOrientation::EOrientationOption keOrientation = roTicket.GetOrientation(&fFound);
  X_ASSERT(fFound, u"PageOrientation unexpectedly missing from MS PT. Will use default and continue.");

  RECTL margins{0, 0, 0, 0};
  HRESULT hr = S_OK;
  // Reading a setting brings the ticket's DEVMODE up to date as well.
  const LONG klMargins =
      roTicket.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MARGINS));
  const LONG klBookletMargins = roTicket.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET_MARGINS));
  const bool kfBooklet =
      roTicket.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  if ((kfBooklet ? klBookletMargins : klMargins) != DataModelIds::VAL_MARGINS_NONE) {
    // The driver is given a copy: the marker must not reach the job's DEVMODE.
    std::vector<BYTE> vDevmode;
    const DEVMODEW* kpTicketDevmode = roTicket.GetPublicDevmodePtr();
    if (kpTicketDevmode != nullptr) {
      const size_t kcbHeld = size_t(kpTicketDevmode->dmSize) + kpTicketDevmode->dmDriverExtra;
      vDevmode.assign(std::max(kcbHeld, sizeof(DEVMODEW)), 0);
      std::memcpy(vDevmode.data(), kpTicketDevmode, kcbHeld);
    } else {
      X_ASSERT_AS(kpTicketDevmode != nullptr, "pDm",
               u"Binary devmode not found in PrintTicket, falling back to a temporary copy for call to "
               u"DeviceCapabilities()");
      vDevmode.assign(sizeof(DEVMODEW), 0);
      DEVMODEW* pTemporary = reinterpret_cast<DEVMODEW*>(vDevmode.data());
      pTemporary->dmSize = sizeof(DEVMODEW);
      pTemporary->dmPaperWidth = PiTenths(iWidth);
      pTemporary->dmPaperLength = PiTenths(iLength);
      pTemporary->dmFields = DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    pDevmode->dmMediaType = kdwInternalQueryMarker;
    // The margins asked for are the page's: the driver looks them up by the
    // paper's size, which a DEVMODE of a standard paper need not carry.
    pDevmode->dmPaperWidth = PiTenths(iWidth);
    pDevmode->dmPaperLength = PiTenths(iLength);
    pDevmode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    SetThreadTokenWrapper oAsUser(hUserToken);
    const int kiSize = plat::DeviceCapabilitiesWithRoom(pszPrinterName, nullptr, kwImageableMarginsCapability,
                                                        reinterpret_cast<LPWSTR>(&margins), sizeof(RECTL), pDevmode);
    const DWORD dwSize = static_cast<DWORD>(kiSize);
    if (dwSize != sizeof(RECTL)) {
      X_ASSERT(dwSize == sizeof(RECTL));
      hr = E_FAIL;
    }
  }

  // In 64 bits: a driver's margins must not overflow the subtraction.
  const int64_t W = iWidth, H = iLength;
  const int64_t L = margins.left, T = margins.top, R = margins.right, B = margins.bottom;
  auto narrow = [](int64_t i) { return static_cast<int32_t>(std::clamp<int64_t>(i, INT32_MIN, INT32_MAX)); };
  switch (keOrientation) {
    case PrintSchema::PageOrientation::Landscape:
    case PrintSchema::PageOrientation::ReverseLandscape:
      pOut->ImageableSizeWidth = narrow(H);
      pOut->ImageableSizeHeight = narrow(W);
      pOut->ExtentWidth = narrow(H - T - B);
      pOut->ExtentHeight = narrow(W - L - R);
      pOut->OriginWidth = narrow(keOrientation == PrintSchema::PageOrientation::Landscape ? B : T);
      pOut->OriginHeight = narrow(keOrientation == PrintSchema::PageOrientation::Landscape ? L : R);
      break;
    default:
      pOut->ImageableSizeWidth = narrow(W);
      pOut->ImageableSizeHeight = narrow(H);
      pOut->ExtentWidth = narrow(W - L - R);
      pOut->ExtentHeight = narrow(H - T - B);
      pOut->OriginWidth = narrow(keOrientation == PrintSchema::PageOrientation::ReversePortrait ? R : L);
      pOut->OriginHeight = narrow(keOrientation == PrintSchema::PageOrientation::ReversePortrait ? B : T);
      break;
  }
  return FILTKIT_REPORT_HR(hr);
}
