#pragma once
// A printer for a print ticket provider outside the GoogleTest fixtures (the
// benchmarks and fuzz targets): a flowplug driver of the tests' workflow
// library, the printer's PDL, driver colour and base capabilities, device
// option lists in its capability storage, and a provider bound to it with
// the product's data given to its workflow. The device lists are those that
// let every feature handler convert a ticket past its look-ups.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CoreDriverDevmode.h"
#include "DeviceCapabilityListRecords.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPtProvider.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "PrivatePartDevmode.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "WorkflowDllTestSeam.h"
#include "XDevmode.h"

namespace ticketprinter {

struct PrinterSetup {
  std::u16string strPrinter = u"Ticket Printer";
  std::u16string strDriver = u"Ticket Driver";
  const char16_t* pszPdl = u"xps";
  // "xColor" of the driver ("color", "monochrome"), none when null.
  const char16_t* pszDriverColor = nullptr;
  // "xProdUID", the product's unique id as the installation writes it.
  std::u16string strProductUid = u"TK01";
  // "xBaseDriverCaps"; 0 leaves the driver's files to say.
  ULONGLONG ullBaseCaps = 0;
  // The product's map data ("COLORCAPABLE=color;CONTROLLERFAMILY=Q;"), none
  // when empty.
  std::u16string strProductMapData;
  // Stored capability values by name.
  std::vector<std::pair<LPCWSTR, ByteBuffer>> vCaches;
};

// The model values of the device lists below.
constexpr DWORD kdwAutomaticTray = 7165, kdwTray1 = 7153, kdwManualTray = 9163;
constexpr WORD kwManualBin = 4;
constexpr LONG klStandardQuality = 5471, klHighQuality = 5479;
constexpr LONG klNoFinishing = 6250, klStapleTopLeft = 6254, klStapleBottomLeft = 6255, klStapleTopRight = 6256;
constexpr LONG klTwoHoles = 6270, klHolesLeft = 6266, klHolesTop = 6267;
constexpr LONG klLetterFold = 6279, klHalfFold = 6281;

// Trays, media types and colours, quality levels, resolutions, papers and
// the three finishing lists of a well-equipped colour device.
inline std::vector<std::pair<LPCWSTR, ByteBuffer>> DeviceLists() {
  using namespace DevCapsRecords;
  return {
      {kszBinCaps, capsrecords::BinRecord({{15, kdwAutomaticTray, u"Automatically Select"},
                                           {257, kdwTray1, u"Tray 1"},
                                           {kwManualBin, kdwManualTray, u"Bypass Tray"}})},
      {kszMediaCaps, capsrecords::NamedRecord({{5001, u"Auto"}, {1, u"Plain Paper"}, {6821, u"Letterhead"},
                                               {6803, u"Tab Stock"}})},
      {kszMediaColor,
       capsrecords::NamedRecord({{6751, u"White"}, {6752, u"Pink"}, {6753, u"Yellow"}, {6754, u"Blue"}})},
      {kszPrintQualityLevel,
       capsrecords::OptionRecord({{klStandardQuality, u"Standard Quality"}, {klHighQuality, u"Best Quality"}})},
      {kszResolutions, capsrecords::ResolutionRecord({{600, 600, u"600 dpi"}, {1200, 1200, u"1200 dpi"}})},
      {kszPaperCaps, capsrecords::PaperRecord({{1, 2159, 2794, 25001, u"Letter"},
                                               {9, 2100, 2970, 25001, u"A4"},
                                               {20, 1050, 2410, 25002, u"Envelope #10"},
                                               {520, 1100, 1500, 25005, u"My Form"},
                                               {256, 0, 0, 25008, u"Custom size"}})},
      {kszStaplingOptions, capsrecords::OptionRecord({{klStapleTopLeft, u"Top left"},
                                                      {klStapleBottomLeft, u"Bottom left"},
                                                      {klStapleTopRight, u"Top right"},
                                                      {klNoFinishing, u"No staple"}})},
      {kszHolePunchOptions,
       capsrecords::OptionRecord({{klTwoHoles, u"2 holes"}, {klHolesLeft, u"Left"}, {klHolesTop, u"Top"}})},
      {kszBindFoldOptions, capsrecords::OptionRecord({{klLetterFold, u"Letter fold"}, {klHalfFold, u"Half fold"}})},
  };
}

inline void SetDriverData(HANDLE hPrinter, LPCWSTR pszValue, DWORD dwType, const void* pvData, DWORD cbData) {
  SetPrinterDataExW(hPrinter, u"PrinterDriverData", pszValue, dwType,
                    static_cast<LPBYTE>(const_cast<void*>(pvData)), cbData);
}

// Copies the workflow library into the platform root's "C:\flow\" (which
// the driver's files name) and adds the printer; null when the spooler
// refuses it.
inline HANDLE AddPrinter(const std::string& krsRootFolder, const char* pszWorkflowModule,
                         const PrinterSetup& kroSetup) {
  std::error_code ec;
  std::filesystem::create_directories(krsRootFolder + "/drive_c/flow", ec);
  std::filesystem::copy_file(pszWorkflowModule, krsRootFolder + "/drive_c/flow/flowplug.dll",
                             std::filesystem::copy_options::overwrite_existing, ec);
  SetWorkflowDllFolderForTesting(CXString(u"C:\\flow\\"));
  ordantest::AddTestPrinterDriver(kroSetup.strDriver, u"C:\\D\\unidrv.dll",
                                  std::u16string(u"C:\\D\\unidrv.dll\0C:\\D\\FLOWPLUG.DLL\0\0", 34), u"C:\\D\\unidrvui.dll");
  HANDLE h = ordantest::AddTestPrinter(kroSetup.strPrinter.c_str(), u"LPT1:", kroSetup.strDriver.c_str());
  if (h == nullptr) return nullptr;
  const std::u16string kstrPdl = std::u16string(kroSetup.pszPdl) + u'\0';
  SetDriverData(h, u"xPDL", REG_SZ, kstrPdl.data(), DWORD(kstrPdl.size() * sizeof(char16_t)));
  if (!kroSetup.strProductUid.empty()) {
    const std::u16string kstrUid = kroSetup.strProductUid + u'\0';
    SetDriverData(h, u"xProdUID", REG_SZ, kstrUid.data(), DWORD(kstrUid.size() * sizeof(char16_t)));
  }
  if (kroSetup.pszDriverColor != nullptr) {
    const std::u16string kstrColor = std::u16string(kroSetup.pszDriverColor) + u'\0';
    SetDriverData(h, u"xColor", REG_SZ, kstrColor.data(), DWORD(kstrColor.size() * sizeof(char16_t)));
  }
  if (kroSetup.ullBaseCaps != 0) {
    BYTE abCaps[8];
    for (int i = 0; i < 8; ++i) abCaps[i] = BYTE(kroSetup.ullBaseCaps >> (8 * i));
    SetDriverData(h, u"xBaseDriverCaps", REG_BINARY, abCaps, 8);
  }
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  if (!kroSetup.vCaches.empty()) {
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(h, 2, false);
    for (const auto& [kpszName, kbufValue] : kroSetup.vCaches) oCaps.SetCache(kpszName, &kbufValue);
  }
  return h;
}

// The product's map data ("COLORCAPABLE=color;CONTROLLERFAMILY=Q;") becomes
// the bound provider's product data, as an installed product's would.
inline void GiveProductData(IPrintOemPrintTicketProvider* poProvider, LPCWSTR pszProductMapData) {
  ProductData::m_oProductMappings[CXString(u"Transient")].clear();
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Ticket Printer"),
                                                                        CXString(pszProductMapData));
  ProductData oProduct(nullptr, CXString(u"Ticket Printer"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  oProduct.IsValidated();
  static_cast<OrdanPtProvider*>(poProvider)->GetProductData() = oProduct;
}

// A provider made as the class factory makes one and bound to the printer;
// the caller holds its only reference. The product's map data, when given,
// becomes the workflow's product data.
inline IPrintOemPrintTicketProvider* BindProvider(HANDLE hPrinter, const PrinterSetup& kroSetup, HRESULT& rhrBind) {
  auto* poProvider = new OrdanPtProvider();
  void* pv = nullptr;
  rhrBind = poProvider->QueryInterface(IID_IPrintOemPrintTicketProvider, &pv);
  poProvider->Release();
  if (rhrBind != S_OK) return nullptr;
  auto* poInterface = static_cast<IPrintOemPrintTicketProvider*>(pv);
  OEMPTOPTS eOptions = OEMPT_NOSNAPSHOT;
  INT cNamespaces = 0;
  BSTR* pNamespaces = nullptr;
  rhrBind = poInterface->BindPrinter(hPrinter, 1, &eOptions, &cNamespaces, &pNamespaces);
  for (INT n = 0; n < cNamespaces; ++n) SysFreeString(pNamespaces[n]);
  CoTaskMemFree(pNamespaces);
  if (rhrBind == S_OK && !kroSetup.strProductMapData.empty())
    GiveProductData(poInterface, kroSetup.strProductMapData.c_str());
  return poInterface;
}

}  // namespace ticketprinter
