// Product-data answers that depend on the printer: its driver's languages and
// whether it is a connection to another machine.
#include <gtest/gtest.h>

#include <string>

#include "../../utilities/configuration/tests/ConfigurationTestSupport.h"
#include "../../utilities/textresources/tests/TextResourceTestSupport.h"
#include "ExceptionClasses.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"

using texttest::Str;

namespace {

const CXString kcsQueue(u"Media Queue");

void ResetProductCaches() {
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
}

void SetString(HANDLE hPrinter, const char16_t* pszName, const std::u16string& value) {
  const std::u16string units = value + u'\0';
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataExW(hPrinter, u"PrinterDriverData", pszName, REG_SZ,
                                             reinterpret_cast<BYTE*>(const_cast<char16_t*>(units.data())),
                                             static_cast<DWORD>(units.size() * sizeof(char16_t))));
}

class ProductDataDriverTest : public configtest::FreshPlatformRoot {
 protected:
  void SetUp() override {
    FreshPlatformRoot::SetUp();
    ResetProductCaches();
    PrintDriver::m_CapabilityCaches.ClearCache();
    m_hPrinter = configtest::AddTestPrinter(Str(kcsQueue), u"IP_10.0.0.7");
    ASSERT_NE(nullptr, m_hPrinter);
    SetString(m_hPrinter, u"xProdUID", u"M5K0");
  }
  void TearDown() override {
    if (m_hPrinter) ClosePrinter(m_hPrinter);
    ResetProductCaches();
    PrintDriver::m_CapabilityCaches.ClearCache();
    FreshPlatformRoot::TearDown();
  }
  HANDLE m_hPrinter = nullptr;
};

}  // namespace

TEST_F(ProductDataDriverTest, MediaTypesInTraysByModelAndDriverLanguage) {
  struct Case {
    const char16_t* pszMapData;
    const char16_t* pszDriverPdl;  // the driver's personality, "xPDL"
    bool fAllowed;
  } kaCases[] = {
      {u"", u"postscript", false},
      {u"ALLOWMEDIATYPEINTRAYS=;", u"postscript", false},
      {u"VTKQ_SUPPORT=x;ALLOWMEDIATYPEINTRAYS=no;", u"postscript", true},
      {u"ALLOWMEDIATYPEINTRAYS=Yes;", u"pclxl", true},
      {u"ALLOWMEDIATYPEINTRAYS=NO;", u"pclxl", false},
      {u"ALLOWMEDIATYPEINTRAYS=none;", u"pclxl", false},
      // A list names the driver's language; "ps" is found inside "xps".
      {u"ALLOWMEDIATYPEINTRAYS=XPS;", u"postscript", true},
      {u"ALLOWMEDIATYPEINTRAYS=pcl6 pdf;", u"postscript", false},
      {u"ALLOWMEDIATYPEINTRAYS=PCL5;", u"hpgl2", true},
      {u"ALLOWMEDIATYPEINTRAYS=pcl5;", u"pclxl", false},
      {u"ALLOWMEDIATYPEINTRAYS=pcl6;", u"pclxl", true},
      {u"ALLOWMEDIATYPEINTRAYS=pdf;", u"xps", false},
      {u"ALLOWMEDIATYPEINTRAYS=pdf;", u"pdf", true},
      // A driver with none of the five languages takes any list.
      {u"ALLOWMEDIATYPEINTRAYS=pcl6;", u"xraster", true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(texttest::Narrow(CXString(c.pszMapData)) + " on " +
                 texttest::Narrow(CXString(c.pszDriverPdl)));
    ResetProductCaches();
    PrintDriver::m_CapabilityCaches.ClearCache();
    ProductData::m_oProductMappings[kcsQueue].emplace_back(CXString(u"Ordan Media 1"),
                                                           CXString(u"FAMPATH=M1;") + CXString(c.pszMapData));
    SetString(m_hPrinter, u"xPDL", c.pszDriverPdl);
    ProductData oProduct(m_hPrinter, CXString(u"Media 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(oProduct.IsValidated());
    EXPECT_EQ(oProduct.IsMediaTypeInTraysAllowed(), c.fAllowed);
  }

  // Without a printer the driver cannot be asked about a list.
  ResetProductCaches();
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
      CXString(u"Ordan Media 1"), CXString(u"ALLOWMEDIATYPEINTRAYS=ps;"));
  ProductData oTransient(nullptr, CXString(u"Media 1"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  ASSERT_TRUE(oTransient.IsValidated());
  EXPECT_THROW(oTransient.IsMediaTypeInTraysAllowed(), ExceptionPrintDriverFailure);
}

TEST_F(ProductDataDriverTest, ARemotePrinterKeepsItsProductDataInTheUsersApplicationData) {
  ASSERT_TRUE(AddPrinterConnectionW(const_cast<LPWSTR>(u"\\\\print-1\\Floor 3")));
  Printer oConnection(u"\\\\print-1\\Floor 3", true);  // all access, to set its data
  ASSERT_TRUE(oConnection.IsValidHandle());
  const HANDLE hConnection = oConnection.GetPrinterHandle(false);
  SetString(hConnection, u"xProdUID", u"R7K");

  ProductData oRemote(hConnection, CXString(), ProductData::MT_NONE, CXString());
  ASSERT_FALSE(oRemote.GetIsPrinterLocal());
  const std::u16string appData = Str(oRemote.GetOrdanAppDataFolderPath());
  const std::u16string kSuffix = u"\\AppData\\Roaming\\Ordan\\jqxR7K06Z";
  ASSERT_GT(appData.size(), kSuffix.size());
  EXPECT_EQ(appData.substr(appData.size() - kSuffix.size()), kSuffix);
  EXPECT_EQ(appData.substr(0, 3), u"C:\\");
  EXPECT_EQ(Str(oRemote.GetProductDataFolderWithoutVersion(false)), appData);
  // The driver folder is asked for explicitly.
  EXPECT_NE(Str(oRemote.GetProductDataFolderWithoutVersion(true)).find(u"\\Ordan\\Product Data\\jqxR7K06Z"),
            std::u16string::npos);

  // A local printer's folder lies in the driver data, never in the user's.
  ProductData oLocal(m_hPrinter, CXString(), ProductData::MT_NONE, CXString());
  ASSERT_TRUE(oLocal.GetIsPrinterLocal());
  const std::u16string local = Str(oLocal.GetProductDataFolderWithoutVersion(false));
  EXPECT_NE(local.find(u"\\Ordan\\Product Data\\jqxM5K006Z"), std::u16string::npos);
  EXPECT_EQ(local.find(u"AppData"), std::u16string::npos);
}
