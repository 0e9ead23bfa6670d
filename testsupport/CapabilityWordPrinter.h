#pragma once
// A printer of the spooler stand-in whose driver answers a given capability
// word (base driver, PDL and colour bits) through its printer data. The
// capability cache lives for the process and is keyed by driver name: each
// word gets a driver name of its own, so one word always answers the same.
#include <string>

#include "PrintDriver.h"
#include "Registry.h"
#include "Spooler.h"

namespace msdevmodetest {

constexpr ULONGLONG kPsColor = DRVCAP_BASE_PSCRIPT | DRVCAP_PDL_POSTSCRIPT | DRVCAP_COLOR;
constexpr ULONGLONG kPsMono = DRVCAP_BASE_PSCRIPT | DRVCAP_PDL_POSTSCRIPT | DRVCAP_MONOCHROME;
constexpr ULONGLONG kPclXlColor = DRVCAP_BASE_UNIDRV | DRVCAP_PDL_PCLXL | DRVCAP_COLOR;
constexpr ULONGLONG kPclXlMono = DRVCAP_BASE_UNIDRV | DRVCAP_PDL_PCLXL | DRVCAP_MONOCHROME;
constexpr ULONGLONG kHpgl2Color = DRVCAP_BASE_UNIDRV | DRVCAP_PDL_HPGL2 | DRVCAP_COLOR;
constexpr ULONGLONG kHpgl2Mono = DRVCAP_BASE_UNIDRV | DRVCAP_PDL_HPGL2 | DRVCAP_MONOCHROME;
constexpr ULONGLONG kRasterColor = DRVCAP_BASE_UNIDRV | DRVCAP_PDL_RASTER | DRVCAP_COLOR;
constexpr ULONGLONG kXpsGpdUiColor = DRVCAP_BASE_XPS_UNIDRV_UI | DRVCAP_PDL_XPS | DRVCAP_COLOR;
constexpr ULONGLONG kXpsPsUiColor = DRVCAP_BASE_XPS_PSCRIPT_UI | DRVCAP_PDL_XPS | DRVCAP_COLOR;

inline std::u16string CapsText(ULONGLONG ullCaps) {
  static const char kHex[] = "0123456789abcdef";
  std::u16string text;
  for (int shift = 20; shift >= 0; shift -= 4) text.push_back(char16_t(kHex[(ullCaps >> shift) & 0xF]));
  return text;
}

// The printer's driver data answers the word (the process's cache of the
// driver's word aside: a printer of a shared driver name clears it).
inline void GivePrinterCapabilities(HANDLE h, ULONGLONG ullCaps) {
  BYTE abBase[8] = {};
  for (int i = 0; i < 8; ++i) abBase[i] = BYTE((ullCaps & DRVCAP_BASE_DRIVER_MASK) >> (8 * i));
  SetPrinterDataExW(h, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
  const struct {
    ULONGLONG ullBit;
    const char16_t* pszText;
  } kPdls[] = {{DRVCAP_PDL_POSTSCRIPT, u"postscript"}, {DRVCAP_PDL_HPGL2, u"hpgl2"}, {DRVCAP_PDL_PCLXL, u"pclxl"},
               {DRVCAP_PDL_RASTER, u"xraster"},        {DRVCAP_PDL_XPS, u"xps"},     {DRVCAP_PDL_PDF, u"pdf"}};
  for (const auto& krPdl : kPdls) {
    if ((ullCaps & krPdl.ullBit) == 0) continue;
    const std::u16string text = std::u16string(krPdl.pszText) + u'\0';
    SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)text.data(), DWORD(text.size() * 2));
    break;
  }
  const std::u16string color = (ullCaps & DRVCAP_COLOR) ? std::u16string(u"color", 6) : std::u16string(u"monochrome", 11);
  SetPrinterDataExW(h, u"PrinterDriverData", u"xColor", REG_SZ, (LPBYTE)color.data(), DWORD(color.size() * 2));
}

// The printer's driver answers the word; null when the spooler refuses.
inline HANDLE AddPrinterWithCapabilities(ULONGLONG ullCaps) {
  std::u16string driver = u"Capability Word " + CapsText(ullCaps), path = u"C:\\D\\core.dll",
                 name = u"Printer " + CapsText(ullCaps), port = u"LPT1:";
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = driver.data();
  info.pDriverPath = path.data();
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) return nullptr;
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = name.data();
  printer.pDriverName = driver.data();
  printer.pPortName = port.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printer));
  if (h == nullptr) return nullptr;
  GivePrinterCapabilities(h, ullCaps);
  return h;
}

}  // namespace msdevmodetest
