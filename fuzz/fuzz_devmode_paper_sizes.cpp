// Any DEVMODE bytes through the paper-size normalisation. The first input
// byte chooses: bit 0 application feature services (real page-size
// dictionaries), bit 1 the printer (whose device settings turn the
// spreadsheet form-id fallback on, with a printer form at id 119), bit 2 a
// metric locale, bit 3 (with bit 0) the real application feature services
// over the printer, its forms and its paper cache, instead of the sample
// printer's. The rest is the DEVMODE, grown to dmSize + dmDriverExtra.
// Beyond "no crash": nothing outside dmPaperSize, dmPaperLength,
// dmPaperWidth, dmFields' four paper bits and dmFormName changes but the two
// name ends; the form name stays terminated within its 32 units whenever it
// was written; with services the fields are always rewritten (true); without
// them only the form-id fallback, Tabloid and the swap apply (false).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "../complugins/devmode/tests/DevmodePaperFields.h"
#include "../datamodel/Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "ApplicationFeatureServices.h"
#include "DevmodeFuzzInput.h"
#include "Devmode.h"
#include "Forms.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "OrdanException.h"
#include "PlatformVersion.h"
#include "XDevmode.h"

namespace {

using devmodepaper::kPaperBits;

HANDLE g_hPrinter = nullptr;
std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> g_apoServices;
std::unique_ptr<ApplicationFeatureServices> g_apoRealServices;
unsigned g_uInputs = 0;

void SetUp() {
  fuzzsupport::MakePlatformRoot("devmode-paper-sizes", true);
  g_hPrinter = fuzzsupport::AddPrinterWithDriver(u"Fuzz", u"Fuzz Driver", u"C:\\D\\PABCD1234.gpd",
                                                 std::u16string(u"C:\\D\\a.dll\0\0", 12), std::u16string());
  // Forms 11 to 118 are the user's, 119 the printer's.
  for (int i = 11; i <= 119; ++i) {
    std::u16string strName = u"Fuzz form ";
    strName += char16_t(u'0' + i / 100);
    strName += char16_t(u'0' + i / 10 % 10);
    strName += char16_t(u'0' + i % 10);
    FORM_INFO_1W oForm{i == 119 ? FORM_PRINTER : FORM_USER, strName.data(), {100000, 200000}, {0, 0, 100000, 200000}};
    CHECK(AddFormW(g_hPrinter, 1, reinterpret_cast<LPBYTE>(&oForm)));
  }
  devmodepaper::SaveSpreadsheetFormIdFallback(g_hPrinter, true);
  g_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>(nullptr);
  g_apoRealServices = std::make_unique<ApplicationFeatureServices>(nullptr, nullptr, nullptr, g_hPrinter, nullptr);
}

bool NameTerminated(const DEVMODEW* kpDm) {
  return std::find(kpDm->dmFormName, kpDm->dmFormName + CCHFORMNAME, u'\0') != kpDm->dmFormName + CCHFORMNAME;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size == 0) return 0;
  const uint8_t bFlags = data[0];
  std::vector<uint8_t> bytes = fuzzsupport::DevmodeBytes(data + 1, size - 1);
  DEVMODEW* pDm = reinterpret_cast<DEVMODEW*>(bytes.data());
  const DEVMODEW koBefore = *pDm;
  const std::vector<uint8_t> vBefore = bytes;

  // Sizes made for unmatched sides accumulate: start again now and then.
  if (++g_uInputs % 512 == 0) {
    g_apoServices->ReloadPageSizes();
    g_apoRealServices->ReloadPageSizes();
  }
  g_apoServices->ClearCalls();
  plat::SetLocaleInfoForTesting(LOCALE_IMEASURE, (bFlags & 4) != 0 ? u"0" : u"1");
  ApplicationFeatureServicesBase* pServices = nullptr;
  if ((bFlags & 1) != 0)
    pServices = (bFlags & 8) != 0 ? static_cast<ApplicationFeatureServicesBase*>(g_apoRealServices.get())
                                  : g_apoServices.get();
  HANDLE hPrinter = (bFlags & 2) != 0 ? g_hPrinter : nullptr;

  XDevmode oDevmode;
  bool fResult = false;
  try {
    fResult = oDevmode.NormalizeAndMakeDevmodePaperSizeSettingsValid(hPrinter, pDm, pServices);
  } catch (const OrdanException&) {
    // A refused run-time value or a damaged private part: reported through the family.
    return 0;
  }

  // Outside the paper fields only the two name ends may change.
  std::vector<uint8_t> vMasked = bytes;
  std::vector<uint8_t> vMaskedBefore = vBefore;
  const auto Mask = [](std::vector<uint8_t>& rv) {
    DEVMODEW* p = reinterpret_cast<DEVMODEW*>(rv.data());
    p->dmPaperSize = p->dmPaperLength = p->dmPaperWidth = 0;
    p->dmFields &= ~kPaperBits;
    std::memset(p->dmFormName, 0, sizeof(p->dmFormName));
    p->dmDeviceName[CCHDEVICENAME - 1] = 0;
  };
  Mask(vMasked);
  Mask(vMaskedBefore);
  CHECK(vMasked == vMaskedBefore);

  if (pServices != nullptr) {
    CHECK(fResult);
    CHECK(NameTerminated(pDm));
    return 0;
  }
  CHECK(!fResult);
  CHECK(pDm->dmFields == koBefore.dmFields);
  CHECK(std::equal(pDm->dmFormName, pDm->dmFormName + CCHFORMNAME - 1, koBefore.dmFormName));
  const SHORT sLesser = std::min(koBefore.dmPaperWidth, koBefore.dmPaperLength);
  const SHORT sGreater = std::max(koBefore.dmPaperWidth, koBefore.dmPaperLength);
  CHECK(pDm->dmPaperWidth == sLesser && pDm->dmPaperLength == sGreater);
  const SHORT sSize = pDm->dmPaperSize;
  if (koBefore.dmPaperSize == 3)
    CHECK(sSize == 17);
  else if (koBefore.dmPaperSize > 118 && hPrinter != nullptr)
    CHECK(sSize == koBefore.dmPaperSize || sSize == 1 || sSize == 9);
  else
    CHECK(sSize == koBefore.dmPaperSize);
  return 0;
}
