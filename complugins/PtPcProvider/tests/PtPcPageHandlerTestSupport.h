#pragma once
// A bound provider for the feature handler tests: a printer of a chosen PDL,
// driver colour mode and base capabilities, with stored device-capability
// lists (trays, media types and colours, quality levels, resolutions,
// papers) and the product's own data (colour capability, controller family,
// product id) given to the provider's workflow. Documents are parsed from
// text and judged by xmllint.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "DeviceCapabilityListRecords.h"
#include "DeviceCapabilityRecords.h"
#include "FiltkitTestSupport.h"
#include "FormsInfoRec.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPtProviderTestSupport.h"
#include "PersistentAttributes.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintDriver.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "RecordedReports.h"

namespace handlertest {

// --- Stored device-capability lists, as the caches keep them.

using capsrecords::Bin;
using capsrecords::BinRecord;
using capsrecords::Named;
using capsrecords::NamedRecord;
using capsrecords::OptionRecord;
using capsrecords::Paper;
using capsrecords::PaperRecord;
using capsrecords::Resolution;
using capsrecords::ResolutionRecord;

// --- Documents.

inline std::string FeatureOption(const std::string& krsFeature, const std::string& krsQualifiedOption,
                                 const std::string& krsInside = std::string()) {
  return "<psf:Feature name=\"psk:" + krsFeature + "\"><psf:Option name=\"" + krsQualifiedOption + "\">" +
         krsInside + "</psf:Option></psf:Feature>";
}

inline size_t Occurrences(const std::string& krsText, const std::string& krsWhat) {
  size_t n = 0;
  for (size_t at = krsText.find(krsWhat); at != std::string::npos; at = krsText.find(krsWhat, at + 1)) ++n;
  return n;
}

// The "name" of the feature's first option in the mark-up, "" without one.
inline std::string OptionOf(const std::string& krsXml, const std::string& krsFeature) {
  const size_t kAt = krsXml.find("name=\"psk:" + krsFeature + "\"");
  if (kAt == std::string::npos) return std::string();
  const size_t kOption = krsXml.find("Option name=\"", kAt);
  if (kOption == std::string::npos) return std::string();
  const size_t kStart = kOption + 13;
  return krsXml.substr(kStart, krsXml.find('"', kStart) - kStart);
}

// What a bound provider's printer is.
struct PrinterSetup {
  const char16_t* pszPdl = u"xps";
  // "xColor" of the driver: "color", "monochrome" or none.
  const char16_t* pszDriverColor = nullptr;
  // "xBaseDriverCaps"; 0 leaves the driver's files to say.
  ULONGLONG ullBaseCaps = 0;
  // The product's map data ("COLORCAPABLE=color;CONTROLLERFAMILY=Q;...").
  std::u16string strProductMapData;
  std::vector<std::u16string> vExtraDriverFiles;
  // Stored capability values by name.
  std::vector<std::pair<LPCWSTR, ByteBuffer>> vCaches;
};

// In the spooler, which writes the printer's capability storage itself.
class PtPcHandlerTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    recordedreports::ClearReports();
  }
  void TearDown() override {
    ReleaseProvider();
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
    plat::SetProcessKind(plat::ProcessKind::Application);
    OrdanPtProviderTest::TearDown();
  }

  void ReleaseProvider() {
    if (m_poProvider != nullptr) m_poProvider->Release();
    m_poProvider = nullptr;
  }

  OrdanPtProvider& Provider(const PrinterSetup& kroSetup) {
    ReleaseProvider();
    m_hPrinter = AddProviderPrinter(kroSetup.pszPdl, true, kroSetup.vExtraDriverFiles);
    if (kroSetup.pszDriverColor != nullptr) {
      const std::u16string strColor = std::u16string(kroSetup.pszDriverColor) + u'\0';
      EXPECT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xColor", REG_SZ,
                                  (LPBYTE)strColor.data(), DWORD(strColor.size() * sizeof(char16_t))),
                0u);
    }
    if (kroSetup.ullBaseCaps != 0) {
      BYTE abCaps[8];
      for (int i = 0; i < 8; ++i) abCaps[i] = BYTE(kroSetup.ullBaseCaps >> (8 * i));
      EXPECT_EQ(
          SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abCaps, 8), 0u);
    }
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    {
      MSDeviceCapabilities oCaps;
      oCaps.Initialize(m_hPrinter, 2, false);
      for (const auto& [kpszName, kbufValue] : kroSetup.vCaches)
        EXPECT_TRUE(oCaps.SetCache(kpszName, &kbufValue));
    }
    m_poProvider = ptprovidertest::CreateAsClassFactory();
    BindResult r = Bind(m_poProvider, m_hPrinter);
    EXPECT_EQ(r.hr, S_OK);
    TakeNamespaces(r);
    auto& roProvider = *static_cast<OrdanPtProvider*>(m_poProvider);
    if (!kroSetup.strProductMapData.empty()) {
      ProductData::m_oProductMappings[CXString(u"Transient")].clear();
      ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
          CXString(u"Ordan Handler Test"), CXString(kroSetup.strProductMapData.c_str()));
      const ProductData koProduct(nullptr, CXString(u"Handler Test"), ProductData::MT_MODEL_NAME_ONLY,
                                  CXString());
      EXPECT_TRUE(const_cast<ProductData&>(koProduct).IsValidated());
      roProvider.GetProductData() = koProduct;
    }
    return roProvider;
  }

  // A DEVMODE of the driver whose item 1 holds the list.
  static CoreDriverDevmode DevmodeWithList(const AttributeBytesIndexedList& kroList) {
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), kroList);
    return oDm;
  }

  HANDLE m_hPrinter = nullptr;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
};

}  // namespace handlertest
