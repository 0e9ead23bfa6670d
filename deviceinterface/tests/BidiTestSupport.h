#pragma once
// Shared pieces of the download-object tests: a printer of the spooler
// stand-in with product data, a populated model to hand the objects, and a
// message pump for the model's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "../../datamodel/datamodeldll/tests/ManagerImportTestSupport.h"
#include "ByteBuffer.h"
#include "DataCache.h"
#include "DevlinkPeers.h"
#include "Identity.h"
#include "LowRightsStorage.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "Registry.h"
#include "ProductData.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "UiTypes.h"
#include "UiWindows.h"
#include "WaitForWork.h"

namespace biditest {

// The cache the download objects write (hive selector 20, compressed).
inline ByteBuffer CachedBytes(HANDLE hPrinter, const char16_t* pszPort, const char16_t* pszValue, DWORD dwSeed) {
  DataCache oCache(hPrinter, static_cast<_HKEYREGISTRY_>(20), CXString(pszPort), true, dwSeed, true);
  ByteBuffer buf;
  FILETIME ft{};
  oCache.GetCachedBytesValue(pszValue, buf, &ft, false);
  return buf;
}
inline void StoreCachedBytes(HANDLE hPrinter, const char16_t* pszPort, const char16_t* pszValue, DWORD dwSeed,
                             const std::string& krstrBytes) {
  DataCache oCache(hPrinter, static_cast<_HKEYREGISTRY_>(20), CXString(pszPort), true, dwSeed, true);
  ByteBuffer buf;
  buf.assign(krstrBytes.begin(), krstrBytes.end());
  ASSERT_TRUE(oCache.SetCachedValue(pszValue, buf, false));
}
inline std::string Text(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

// Dispatches the thread's messages every few milliseconds until the
// condition holds or the tests' bound for another thread's work has passed;
// answers the condition.
inline bool PumpUntil(const std::function<bool()>& krfnDone) {
  return ordantest::WaitForWork([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return krfnDone();
  });
}

// The process runs as the spooler's administrator account, as the driver's
// download threads do there (they write the printer's low-rights storage).
class BidiTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-bidi", u"spooler-admin", true));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    {
      m_hPrinter = ordantest::AddTestPrinter(u"Bidi Printer", u"LPT1:");
      ASSERT_NE(nullptr, m_hPrinter);
      // A finished installation: the printer's low-rights storage takes writes.
      const std::u16string kstrDone = u"yes";
      ASSERT_EQ(0u, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ,
                                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrDone.c_str())),
                                      DWORD((kstrDone.size() + 1) * 2)));
    }
    ResetStorageStatuses();
    // The driver as the spooler loads it: printer caches are writable there.
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(), ProductData::MT_NONE, CXString());
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    ResetStorageStatuses();
    DevlinkPeers::ClearMappings();
    m_apoProduct.reset();
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_apoModel.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The printer's product: its id in the printer data, one model
  // "Ordan Bidi Test" whose map data are given, files below "TST".
  void MakeProduct(const std::u16string& krstrProductId, const std::u16string& krstrMapData) {
    const std::u16string strId = krstrProductId;
    ASSERT_EQ(0u, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strId.c_str())),
                                    DWORD((strId.size() + 1) * 2)));
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_oProductMappings[CXString(u"Bidi Printer")].emplace_back(
        CXString(u"Ordan Bidi Test"), CXString((u"FAMPATH=TST;" + krstrMapData).c_str()));
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Bidi Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    ASSERT_TRUE(m_apoProduct->IsValidated());
  }
  // Writes a product file where the product data look for it.
  void WriteProductFile(ProductData::InfoType eType, const std::string& krstrBytes) {
    CXString csPath;
    ASSERT_TRUE(m_apoProduct->GetPath(eType, csPath));
    const std::filesystem::path oPath(plat::ToHostPath(csPath.GetLpcwstr()));
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << krstrBytes;
  }
  static void ResetStorageStatuses() {
    LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
    LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
    LowRightsStorage::m_fPhase1Competed.Reset();
  }
  // A model of a small printer, made on first use.
  DataModelManager& Model() {
    if (!m_apoModel) {
      m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"),
                                                      m_oLoader, nullptr, false, false);
      std::vector<DataSource*> vpoSources{&m_oSource};
      m_apoModel->PopulateFromSourceData(vpoSources, false);
    }
    return *m_apoModel;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  smallprinter::SmallPrinterSource m_oSource{1};
  std::unique_ptr<DataModelManager> m_apoModel;
};

}  // namespace biditest
