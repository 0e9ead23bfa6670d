#pragma once
// The handler tests' bound provider: a flowplug printer in the spooler, its
// device option lists seeded into the capability storage before the bind,
// the call's data-model list built from a DEVMODE with chosen settings, and
// the product's controller family chosen by code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListOfValuesItemId.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "DeviceCapabilityListRecords.h"
#include "DeviceCapabilityRecords.h"
#include "FiltkitTestSupport.h"
#include "MSDeviceCapabilities.h"
#include "OrdanPtProviderTestSupport.h"
#include "PersistentAttributes.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintDriver.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "RecordedReports.h"

namespace ptpchandlertest {

// One entry of a device option list: value and name.
using capsrecords::OptionEntry;

// The stored form of a quality or finishing option list.
inline ByteBuffer OptionListRecord(const std::vector<OptionEntry>& kvEntries) {
  return capsrecords::OptionRecord(kvEntries);
}

// A list of values (the form of "finishings").
inline AttributeBytesListValue ListOfValues(const std::vector<LONG>& kvValues) {
  AttributeBytesIndexedList oItems;
  for (size_t n = 0; n < kvValues.size(); ++n)
    oItems.SetAttributeBytes(AttributeBytesListOfValuesItemId(LONG(n)),
                             AttributeBytesOptionValue(AttributeBytesValueId(kvValues[n])));
  AttributeBytesRawList oRaw;
  oRaw.ImportFromIndexedList(oItems);
  return AttributeBytesListValue(BYTE(0), std::move(oRaw));
}

inline std::vector<LONG> ValuesOf(const AttributeBytesIndexedList& kroList, LONG lFeature) {
  AttributeBytesIndexedList oItems;
  std::vector<LONG> v;
  if (!kroList.GetCollection(AttributeBytesFeatureId(lFeature), oItems)) return v;
  for (const auto& kroItem : oItems.GetListOfValues()) v.push_back(kroItem.first);
  return v;
}

inline std::string CountOf(const std::string& krsText, const std::string& krsWhat) {
  size_t n = 0;
  for (size_t at = krsText.find(krsWhat); at != std::string::npos; at = krsText.find(krsWhat, at + 1)) ++n;
  return std::to_string(n);
}

class PtPcHandlerTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    plat::SetProcessKind(plat::ProcessKind::Spooler);
  }
  void TearDown() override {
    Release();
    ProductData::m_oProductMappings.clear();
    plat::SetProcessKind(plat::ProcessKind::Application);
    OrdanPtProviderTest::TearDown();
  }
  void Release() {
    if (m_poProvider == nullptr) return;
    static_cast<OrdanPtProvider*>(m_poProvider)->FreeDataModelAttributeBytesIndexedList();
    m_poProvider->Release();
    m_poProvider = nullptr;
  }

  // A bound provider over a new printer of that PDL whose capability
  // storage holds the given option lists (value name, list).
  OrdanPtProvider& Provider(const char16_t* pszPdl,
                            const std::vector<std::pair<LPCWSTR, std::vector<OptionEntry>>>& kvLists = {}) {
    Release();
    m_hPrinter = AddProviderPrinter(pszPdl);
    PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_COMPLETED);
    if (!kvLists.empty()) {
      MSDeviceCapabilities oCaps;
      oCaps.Initialize(m_hPrinter, 2, false);
      for (const auto& kroList : kvLists) {
        const ByteBuffer koRecord = OptionListRecord(kroList.second);
        EXPECT_TRUE(oCaps.SetCache(kroList.first, &koRecord));
      }
    }
    m_poProvider = ptprovidertest::CreateAsClassFactory();
    BindResult r = Bind(m_poProvider, m_hPrinter);
    EXPECT_EQ(r.hr, S_OK);
    TakeNamespaces(r);
    return *static_cast<OrdanPtProvider*>(m_poProvider);
  }

  // The workflow's product reports this controller family ("Q", "F", ...).
  void UseControllerFamily(OrdanPtProvider& roProvider, const char16_t* pszFamily) {
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\HandlerProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Handler Test"), CXString(u"CONTROLLERFAMILY=") + pszFamily + u";");
    ProductData oProduct(nullptr, CXString(u"Handler Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    roProvider.GetProductData() = oProduct;
  }

  // A DEVMODE whose item 1 holds these settings.
  static CoreDriverDevmode DevmodeWith(const AttributeBytesIndexedList& kroSettings) {
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), kroSettings);
    return oDm;
  }

  // The call's list built from such a DEVMODE, as a conversion builds it.
  AttributeBytesIndexedList& BeginCall(OrdanPtProvider& roProvider, CoreDriverDevmode& roDm) {
    roProvider.FreeDataModelAttributeBytesIndexedList();
    EXPECT_EQ(roProvider.CreateDataModelAttributeBytesIndexedList(roDm.Get()), S_OK);
    return *roProvider.GetAttributeBytesIndexedListPtr();
  }

  HANDLE m_hPrinter = nullptr;
  IPrintOemPrintTicketProvider* m_poProvider = nullptr;
};

}  // namespace ptpchandlertest
