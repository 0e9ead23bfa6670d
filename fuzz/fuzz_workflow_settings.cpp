// Outside bytes into the universal workflow, over a model built once per
// process from a provider of two sources (the printer's capabilities and a
// platform feature manager): byte 0 bit 0 clear, the rest is the printer's
// "AdminDocDefaults" read by LoadSettingsInitializeDataModelAndWriteDevmode
// (which writes the DEVMODE too); set, the rest is the cached info nuggets,
// asked by the three readers for the item in byte 1. Only the answer's
// kind is judged: no exception leaves, nothing is touched outside the
// buffers, and a reader that finds nothing answers its empty value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "DataSourceProvider.h"
#include "DevmodeFuzzSource.h"
#include "FuzzSupport.h"
#include "MsFeatureManager.h"
#include "UniversalWorkflow.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

// Gives the two sources, and the input's bytes as the info nuggets.
class FuzzProvider : public DataSourceProvider {
 public:
  // Copies, sides and a job password beside the platform features.
  fuzzsupport::DevmodeFuzzSource m_oSource{{DM::FEAT_COPIES, DM::FEAT_SIDES, DM::FEAT_JOB_PASSWORD}, {}};
  MsFeatureManager* m_pManager = nullptr;
  ByteBuffer m_bufNuggets;
  void ProvideDataSources(DataSourceVector& rv) override {
    rv.emplace_back(DSK_DEVICE_CAPABILITIES, &m_oSource);
    rv.emplace_back(DSK_MS_FEATURE_MANAGER, m_pManager);
  }
  void GetDataModelInfoNuggetsCache(HANDLE, ByteBuffer& rbuf) override { rbuf = m_bufNuggets; }
};

HANDLE g_hPrinter = nullptr;
CoreDriverDevmode* g_pDm = nullptr;
XDevmode* g_pXDevmode = nullptr;
FuzzProvider* g_pProvider = nullptr;
UniversalWorkflow* g_pWorkflow = nullptr;
std::unique_ptr<MsFeatureManager> g_apoManager;

void SetUp() {
  fuzzsupport::MakePlatformRoot("workflow-settings", true);
  g_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
  CHECK(g_hPrinter != nullptr);
  g_pDm = new CoreDriverDevmode(CoreDriverKind::PostScript, 724);
  g_pXDevmode = new XDevmode();
  g_pXDevmode->Initialize(g_pDm->Get());
  g_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      g_hPrinter, *g_pXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
  g_pProvider = new FuzzProvider();
  g_pProvider->m_pManager = g_apoManager.get();
  g_pWorkflow = new UniversalWorkflow();
  g_pWorkflow->SetPrinterHandle(g_hPrinter);
  g_pWorkflow->m_pDataSourceProvider = g_pProvider;
  g_pWorkflow->m_pMsFeatureManager = g_apoManager.get();
  CHECK(g_pWorkflow->InstantiateDatamodel(DM::DM_MODE_DOCUMENT, WF_DM_FULLBLOWN));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size == 0) return 0;
  const bool kfNuggets = (data[0] & 1) != 0;
  if (!kfNuggets) {
    std::vector<BYTE> vBytes(data + 1, data + size);
    if (vBytes.empty()) {
      DeletePrinterDataExW(g_hPrinter, u"PrinterDriverData", u"AdminDocDefaults");
    } else {
      CHECK(SetPrinterDataExW(g_hPrinter, u"PrinterDriverData", u"AdminDocDefaults", REG_BINARY, vBytes.data(),
                              static_cast<DWORD>(vBytes.size())) == ERROR_SUCCESS);
    }
    const WORD wSize = g_pDm->Get()->dmSize;
    const WORD wDriverExtra = g_pDm->Get()->dmDriverExtra;
    // The model is reused: the defaults fall on the settings earlier inputs left.
    g_pWorkflow->LoadSettingsInitializeDataModelAndWriteDevmode(g_apoManager.get(), WF_DM_FULLBLOWN,
                                                                DM::DM_MODE_DOCUMENT, true, true);
    CHECK(g_pDm->Get()->dmSize == wSize && g_pDm->Get()->dmDriverExtra == wDriverExtra);
    return 0;
  }
  const LONG lItem = size > 1 ? LONG(data[1]) : 0;
  g_pProvider->m_bufNuggets.setWithLpbyte(data + (size > 1 ? 2 : 1),
                                          static_cast<DWORD>(size > 1 ? size - 2 : 0));
  bool fFound = true;
  CXString csOption;
  g_pWorkflow->GetOptionFromCachedDataModelInfoNuggets(g_hPrinter, lItem, csOption, fFound);
  CHECK(fFound || csOption.Compare(u"unspecified") == 0);
  fFound = true;
  const bool kfValue = g_pWorkflow->GetBooleanFromCachedDataModelInfoNuggets(g_hPrinter, lItem, fFound);
  CHECK(fFound || !kfValue);
  fFound = true;
  const LONG klValue = g_pWorkflow->GetIntegerFromCachedDataModelInfoNuggets(g_hPrinter, lItem, fFound);
  CHECK(fFound || klValue == 0);
  return 0;
}
