// dlgplug as the core UI driver meets it: loaded by full path, its factory
// reached through DllGetClassObject, the UI plug-in object driven through
// the stand-in, the print ticket provider of ticketsvc beside it, and the
// janitor that releases an object the host left when the module unloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "CoreDriverUi.h"
#include "FreshPlatformRoot.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PrintTicketProvider.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "TestProcess.h"
#include "UiPluginTestSetup.h"

namespace {

constexpr const char16_t* kszDriverFolder = u"C:\\drivers\\ordan\\";
constexpr const char16_t* kszDlgplug = u"C:\\drivers\\ordan\\dlgplug.dll";

class OrdanUiModuleTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordanui", u"ui-tester", true));
    m_strFolder = m_oRoot.Root() + "/drive_c/drivers/ordan";
    std::filesystem::create_directories(m_strFolder);
    Install("dlgplug.dll");
    // The module unloads with the host's last reference: no manager thread
    // keeps it for a while.
    ASSERT_TRUE(uiplugintest::DisableOwnerThread());
  }
  void TearDown() override { m_oRoot.Leave(); }
  void Install(const char* pszModule) {
    std::filesystem::copy_file(ordantest::TestProgramFolder() + "/" + pszModule, m_strFolder + "/" + pszModule);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strFolder;
};

TEST_F(OrdanUiModuleTest, TheCoreDriverDrivesThePlugInThroughItsFactory) {
  {
    CoreDriverUi oBare;
    EXPECT_FALSE(oBare.LoadPlugin(u"dlgplug.dll")) << "nothing is searched for";
  }
  CoreDriverUi oCore;
  ASSERT_TRUE(oCore.LoadPlugin(kszDlgplug));
  EXPECT_EQ(oCore.CanUnloadNow(), S_OK);
  void* pvUntouched = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(oCore.GetClassObject(IID_IPrintOemUI, IID_IClassFactory, &pvUntouched), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(pvUntouched, reinterpret_cast<void*>(0x1234));

  ASSERT_EQ(oCore.CreatePlugin(), S_OK);
  EXPECT_EQ(oCore.CanUnloadNow(), S_FALSE) << "an object is alive";
  EXPECT_EQ(oCore.Publish(kCoreDriverOffersBoth), S_OK);
  EXPECT_EQ(oCore.LastHelperObject()->CoreHelperReferencesHeldByOthers(), 1u);
  EXPECT_EQ(oCore.LastHelperObject()->DriverUIQueries(), 0u);
  EXPECT_EQ(oCore.Plugin()->HideStandardUI(OEMCUIP_DOCPROP), S_OK);

  BYTE abSignature[4] = {};
  DWORD cbNeeded = 0;
  EXPECT_EQ(oCore.GetInfo(OEMGI_GETSIGNATURE, abSignature, sizeof(abSignature), &cbNeeded), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(abSignature), 4), "1MDO") << "'ODM1', little-endian";
  EXPECT_EQ(cbNeeded, 4u);

  // The private part's size through the DevMode call; a bad printer is
  // answered S_OK and changes nothing.
  OEMDMPARAM oDevModeParam{};
  EXPECT_EQ(oCore.DevMode(OEMDM_SIZE, oDevModeParam), S_OK);
  EXPECT_EQ(oDevModeParam.cbBufSize, 0u);
  oDevModeParam.hPrinter = reinterpret_cast<HANDLE>(1);
  EXPECT_EQ(oCore.DevMode(OEMDM_SIZE, oDevModeParam), S_OK);
  EXPECT_EQ(oDevModeParam.cbBufSize, 5956u);
  EXPECT_EQ(oDevModeParam.cbSize, sizeof(OEMDMPARAM));

  std::vector<OPTITEM> vecItems(12, OPTITEM{});
  for (size_t i = 0; i < vecItems.size(); ++i) vecItems[i].DMPubID = static_cast<BYTE>(i);
  const CoreDriverUi::CommonUIPropResult koResult =
      oCore.CommonUIPropPair(OEMCUIP_DOCPROP, reinterpret_cast<HANDLE>(1), vecItems, nullptr);
  EXPECT_EQ(koResult.hrFirst, S_OK);
  EXPECT_EQ(koResult.hrSecond, S_OK);
  EXPECT_EQ(koResult.cPluginItems, 0u);
  for (const OPTITEM& kroItem : vecItems)
    EXPECT_EQ((kroItem.Flags & OPTIF_HIDE) == 0, kroItem.DMPubID == DMPUB_FORMNAME) << int(kroItem.DMPubID);

  EXPECT_EQ(oCore.ReleasePlugin(), 0u);
  EXPECT_EQ(oCore.LastHelperObject()->CoreHelperReferencesHeldByOthers(), 0u);
  EXPECT_EQ(oCore.CanUnloadNow(), S_OK);
}

TEST_F(OrdanUiModuleTest, TheJanitorReleasesAnObjectTheHostLeftOnce) {
  CoreDriverUi oCore;
  ASSERT_TRUE(oCore.LoadPlugin(kszDlgplug));
  ASSERT_EQ(oCore.CreatePlugin(), S_OK);
  ASSERT_EQ(oCore.Publish(kCoreDriverOffersCoreHelper), S_OK);
  CoreDriverUiHelperObject* poHelper = oCore.LastHelperObject();
  EXPECT_EQ(poHelper->CoreHelperReferencesHeldByOthers(), 1u);
  oCore.Unload();
  EXPECT_FALSE(ordantest::IsFileMapped("dlgplug.dll")) << "the first copy of the module in the process unloads too";
  EXPECT_EQ(GetModuleHandleW(kszDlgplug), nullptr);
  EXPECT_EQ(poHelper->CoreHelperReferencesHeldByOthers(), 0u) << "the object left went with the module";
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_cRef"), 0u);
}

TEST_F(OrdanUiModuleTest, ThePrintTicketProviderComesFromTicketsvcBesideThePlugIn) {
  for (bool fTicketsvcInstalled : {false, true}) {
    SCOPED_TRACE(fTicketsvcInstalled ? "ticketsvc installed" : "no ticketsvc");
    if (fTicketsvcInstalled) Install("ticketsvc.dll");
    recordedreports::ClearReports();
    CoreDriverUi oCore;
    ASSERT_TRUE(oCore.LoadPlugin(kszDlgplug));
    void* pv = nullptr;
    ASSERT_EQ(oCore.GetClassObject(CLSID_OEMPTPROVIDER, IID_IClassFactory, &pv), S_OK);
    auto* poFactory = static_cast<IClassFactory*>(pv);
    pv = reinterpret_cast<void*>(0x1234);
    const HRESULT hr = poFactory->CreateInstance(nullptr, IID_IPrintOemPrintTicketProvider, &pv);
    poFactory->Release();
    if (!fTicketsvcInstalled) {
      EXPECT_EQ(hr, E_NOINTERFACE);
      EXPECT_EQ(pv, nullptr);
      EXPECT_EQ(recordedreports::CountReports(u"The print ticket provider of ticketsvc.dll cannot be had."), 1u);
      EXPECT_EQ(oCore.CanUnloadNow(), S_OK) << "no UI plug-in object stayed";
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    auto* poProvider = static_cast<IPrintOemPrintTicketProvider*>(pv);
    INT* pVersions = nullptr;
    INT cVersions = 0;
    EXPECT_EQ(poProvider->GetSupportedVersions(reinterpret_cast<HANDLE>(1), &pVersions, &cVersions), S_OK);
    EXPECT_EQ(cVersions, 1);
    CoTaskMemFree(pVersions);
    EXPECT_EQ(poProvider->Release(), 0u);
    EXPECT_EQ(oCore.CanUnloadNow(), S_OK);
  }
}

}  // namespace
