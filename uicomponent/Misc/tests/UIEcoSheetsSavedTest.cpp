// The eco feature's sheets-saved counter: the per-user store, the local
// counter file (section by the printer's key name) and, for a shared
// printer only, the print server's file (section by its short name).
#include <gtest/gtest.h>

#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformProfile.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "Spooler.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "UIDataDrivenStringGenerator.h"
#include "User.h"

namespace {

using namespace handlertest;

void EcoSetString(HANDLE hPrinter, const char16_t* pszName, const std::u16string& krstrValue) {
  const std::u16string kstrUnits = krstrValue + u'\0';
  SetPrinterDataExW(hPrinter, u"PrinterDriverData", pszName, REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<char16_t*>(kstrUnits.data())),
                    static_cast<DWORD>(kstrUnits.size() * sizeof(char16_t)));
}

// The counter file in a driver data folder, its folders made as needed.
void EcoCounter(const CXString& krcsServer, const CXString& krcsSection, int iCount) {
  const std::u16string kstrFolder = recordedreports::Str(PrintDriver::GetOrdanDriverDataFilePath(krcsServer)) + u"\\Ecotide";
  for (size_t n = kstrFolder.find(u'\\', 3); ; n = kstrFolder.find(u'\\', n + 1)) {
    CreateDirectoryW(kstrFolder.substr(0, n).c_str(), nullptr);
    if (n == std::u16string::npos) break;
  }
  const std::u16string kstrFile = kstrFolder + u"\\OdqEcotide.ini";
  const CXString kcsCount = CXString::FormatString(u"%d", iCount);
  ASSERT_TRUE(WritePrivateProfileStringW(krcsSection, u"jane", kcsCount, kstrFile.c_str()));
}

TEST(UIEcoSheetsSavedTest, TheCountAddsTheUsersStoreTheLocalFileAndTheServersFileOfASharedPrinter) {
  for (bool fShared : {false, true}) {
    SCOPED_TRACE(fShared);
    HandlerModel o;
    o.Build([](SourceDataIntegratorInterfaces& ro) { Supported(ro, u"", {u"kvnd-login-name"}); });
    o.Model().GetStringFeature(Path(u"kvnd-login-name")).SetValue(CXString(u"jane"));
    // An administrator installs the printers and sets their data.
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
    HANDLE hPrinter = nullptr;
    std::unique_ptr<Printer> apoConnection;
    if (fShared) {
      ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 3")));
      apoConnection = std::make_unique<Printer>(u"\\\\print-1\\Floor 3", true);
      hPrinter = apoConnection->GetPrinterHandle(false);
    } else {
      ordantest::AddTestPrinterDriver(u"Ordan Driver", u"C:\\D\\unidrv.dll", u"C:\\D\\unidrv.dll");
      hPrinter = ordantest::AddTestPrinter(u"Eco Printer", u"LPT1:");
    }
    ASSERT_NE(hPrinter, nullptr);
    EcoSetString(hPrinter, u"xProdUID", u"E5K0");
    ProductData oProduct(hPrinter, CXString(), ProductData::MT_NONE, CXString());
    ASSERT_EQ(oProduct.GetIsPrinterLocal(), !fShared);
    const CXString kcsPrinter = oProduct.GetPrinterName();
    const CXString kcsKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(kcsPrinter, oProduct.GetAssociatedPrinterHandle());
    User(CXString(u"PrinterDriver")).StoreUserDataLongInRegistry(CXString(u"Ecotide\\") + kcsKey, CXString(u"SheetsSaved"),
                                                                 false, 5, true);
    EcoCounter(CXString(), kcsKey, 7);
    // The server's file under the short name; a local printer never reads it.
    EcoCounter(fShared ? oProduct.GetServerName() : CXString(u"\\\\print-1"), CXString(u"Floor 3"), 11);
    const UIDataDrivenStringGenerator koGenerator(&o.Model(), nullptr, &oProduct);
    CXString csExpected;
    csExpected.Format(static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(3675)), fShared ? 23 : 12);
    EXPECT_EQ(recordedreports::Str(koGenerator.generateString(o.Model().GetFeatures(), CXString(), 83, 1)),
              recordedreports::Str(csExpected));
    if (!fShared) ClosePrinter(hPrinter);
    plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
  }
}

}  // namespace
