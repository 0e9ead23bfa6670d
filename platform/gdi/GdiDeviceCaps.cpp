#include "GdiDeviceCaps.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "Devmode.h"
#include "GdiObjectTable.h"
#include "GdiSurface.h"

namespace {

struct PaperOfSize {
  SHORT sPaper;
  int iWidth;  // 1/10 mm
  int iLength;
};

// The papers a printer context is asked for most; others read as Letter.
const PaperOfSize kaPapers[] = {{1, 2159, 2794},  {3, 2794, 4318},  {5, 2159, 3556}, {7, 1842, 2667},
                                {8, 2970, 4200},  {9, 2100, 2970},  {11, 1480, 2100}, {13, 1820, 2570},
                                {12, 2500, 3530}, {20, 1048, 2413}, {27, 1100, 2200}};

}  // namespace

GdiDeviceCapsValues GdiPrinterCapsFromDevmode(const void* pdm) {
  GdiDeviceCapsValues caps;
  int iResX = 600, iResY = 600;
  int iWidth = 2159, iLength = 2794;
  bool fLandscape = false;
  if (pdm != nullptr) {
    DEVMODEW dm{};
    std::memcpy(&dm, pdm, sizeof dm);
    if ((dm.dmFields & DM_PRINTQUALITY) && dm.dmPrintQuality > 0) iResX = iResY = dm.dmPrintQuality;
    if ((dm.dmFields & DM_YRESOLUTION) && dm.dmYResolution > 0) iResY = dm.dmYResolution;
    if (dm.dmFields & DM_PAPERSIZE)
      for (const PaperOfSize& krPaper : kaPapers)
        if (krPaper.sPaper == dm.dmPaperSize) {
          iWidth = krPaper.iWidth;
          iLength = krPaper.iLength;
        }
    if ((dm.dmFields & DM_PAPERWIDTH) && dm.dmPaperWidth > 0) iWidth = dm.dmPaperWidth;
    if ((dm.dmFields & DM_PAPERLENGTH) && dm.dmPaperLength > 0) iLength = dm.dmPaperLength;
    fLandscape = (dm.dmFields & DM_ORIENTATION) && dm.dmOrientation == 2;
  }
  if (fLandscape) std::swap(iWidth, iLength);
  caps.iLogPixelsX = iResX;
  caps.iLogPixelsY = iResY;
  caps.iPhysicalWidth = static_cast<int>(static_cast<long long>(iWidth) * iResX / 254);
  caps.iPhysicalHeight = static_cast<int>(static_cast<long long>(iLength) * iResY / 254);
  caps.iPhysicalOffsetX = iResX / 6;
  caps.iPhysicalOffsetY = iResY / 6;
  caps.iHorzRes = caps.iPhysicalWidth - 2 * caps.iPhysicalOffsetX;
  caps.iVertRes = caps.iPhysicalHeight - 2 * caps.iPhysicalOffsetY;
  caps.iHorzSizeMm = caps.iHorzRes * 254 / iResX / 10;
  caps.iVertSizeMm = caps.iVertRes * 254 / iResY / 10;
  caps.iBitsPixel = 24;
  return caps;
}

int GetDeviceCaps(HDC hdc, int index) {
  GdiObjectTable& rTable = GdiObjectTable::Get();
  std::lock_guard<std::mutex> lock(rTable.Mutex());
  const GdiObjectTable::DeviceContext* pContext = rTable.FindDeviceContext(hdc);
  if (pContext == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const GdiDeviceCapsValues& krCaps = pContext->caps;
  const bool fPrinter = pContext->fPrinter;
  const int iWidth = fPrinter ? krCaps.iHorzRes : pContext->spSurface->Width();
  const int iHeight = fPrinter ? krCaps.iVertRes : pContext->spSurface->Height();
  switch (index) {
    case TECHNOLOGY: return fPrinter ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE: return fPrinter ? krCaps.iHorzSizeMm : iWidth * 254 / krCaps.iLogPixelsX / 10;
    case VERTSIZE: return fPrinter ? krCaps.iVertSizeMm : iHeight * 254 / krCaps.iLogPixelsY / 10;
    case HORZRES:
    case DESKTOPHORZRES: return iWidth;
    case VERTRES:
    case DESKTOPVERTRES: return iHeight;
    case BITSPIXEL: return krCaps.iBitsPixel;
    case PLANES: return 1;
    case LOGPIXELSX: return krCaps.iLogPixelsX;
    case LOGPIXELSY: return krCaps.iLogPixelsY;
    case PHYSICALWIDTH: return fPrinter ? krCaps.iPhysicalWidth : 0;
    case PHYSICALHEIGHT: return fPrinter ? krCaps.iPhysicalHeight : 0;
    case PHYSICALOFFSETX: return fPrinter ? krCaps.iPhysicalOffsetX : 0;
    case PHYSICALOFFSETY: return fPrinter ? krCaps.iPhysicalOffsetY : 0;
    default: return 0;
  }
}
