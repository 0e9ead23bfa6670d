// Any DEVMODE bytes through the paper-size normalisation and then through a
// platform feature manager of a model built once per process, for each
// strategy: Reinitialize on the bytes, the DEVMODE read into the current
// settings, and both write-backs (the model's settings, and the private
// part of the bytes as a saved-settings list). Byte 0: bit 0 the core
// driver's helper strategy, bit 1 services for the normalisation, bits 2-3
// the write-back mode, bit 4 the read's mode 1, bit 5 the real application
// feature services (the printer's forms, sizes made for unmatched sides, the
// re-pointing at each DEVMODE) instead of the sample printer's; the rest is
// the DEVMODE, grown to dmSize + dmDriverExtra. Only exceptions of the family
// may leave; the sanitizers judge that nothing is touched outside the
// DEVMODE, and no step may change the DEVMODE's sizes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../datamodel/Handlers/tests/ApplicationFeatureServicesDouble.h"
#include "ApplicationFeatureServices.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverHelper.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DevmodeFuzzInput.h"
#include "DevmodeFuzzSource.h"
#include "FuzzSupport.h"
#include "MsFeatureManager.h"
#include "OrdanException.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "XDevmode.h"

namespace {

namespace DM = DataModelIds;

// One strategy's manager over a DEVMODE of its own, in a model of its own,
// with the sample printer's services or real ones of its own (the model
// binds them).
struct Rig {
  CoreDriverDevmode oDm{CoreDriverKind::PostScript, 724};
  XDevmode oXDevmode;
  std::unique_ptr<ApplicationFeatureServices> apoRealServices;
  ApplicationFeatureServicesBase* pServices = nullptr;
  std::unique_ptr<MsFeatureManager> apoManager;
  std::unique_ptr<DataModelManager> apoModel;
};

HANDLE g_hPrinter = nullptr;
CoreDriverHelper* g_pHelper = nullptr;
std::unique_ptr<portiontests::ApplicationFeatureServicesDouble> g_apoServices;
ProductData* g_pProductData = nullptr;
ProductStringLoader* g_pLoader = nullptr;
// Copies, sides and the trays beside the platform features.
fuzzsupport::DevmodeFuzzSource g_oSource{
    {DM::FEAT_COPIES, DM::FEAT_SIDES, DM::FEAT_MEDIA_COL, DM::FEAT_BOOKLET},
    {DM::VAL_MEDIA_AUTOMATIC, DM::VAL_MEDIA_TRAY_3}};
// Index: bit 0 the helper strategy, bit 1 the real services.
Rig g_aRigs[4];
unsigned g_uInputs = 0;

void SetUp() {
  fuzzsupport::MakePlatformRoot("devmode-feature-manager", true);
  g_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
  CHECK(g_hPrinter != nullptr);
  g_apoServices = std::make_unique<portiontests::ApplicationFeatureServicesDouble>(nullptr);
  g_apoServices->SetPrinterHandle(g_hPrinter);
  g_apoServices->AddTray(15, DM::VAL_MEDIA_AUTOMATIC, CXString(u"Automatic"));
  g_apoServices->AddTray(260, DM::VAL_MEDIA_TRAY_3, CXString(u"Tray 3"));
  g_pProductData = new ProductData();
  g_pLoader = new ProductStringLoader(*g_pProductData);
  g_pHelper = new CoreDriverHelper(u"Printer fuzz");
  g_pHelper->AddFeature("%Orientation", {"Portrait", "Landscape", "RotatedLandscape"});
  g_pHelper->AddFeature("Resolution", {"600x600dpi", "1200x1200dpi"});
  g_pHelper->AddFeature("Duplex", {"None", "DuplexNoTumble", "DuplexTumble"});
  for (int i = 0; i < 4; ++i) {
    Rig& r = g_aRigs[i];
    const bool kfHelper = (i & 1) != 0;
    r.oXDevmode.Initialize(r.oDm.Get());
    if (kfHelper) g_pHelper->SetCurrentDevmode(r.oDm.Get());
    r.pServices = g_apoServices.get();
    if ((i & 2) != 0) {
      r.apoRealServices =
          std::make_unique<ApplicationFeatureServices>(g_pProductData, g_pLoader, r.oDm.Get(), g_hPrinter, nullptr);
      r.pServices = r.apoRealServices.get();
    }
    r.apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        g_hPrinter, r.oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, kfHelper ? g_pHelper : nullptr,
        r.pServices);
    r.apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), *g_pLoader,
                                                    r.pServices, false, false);
    std::vector<DataSource*> v{&g_oSource, r.apoManager.get()};
    r.apoModel->PopulateFromSourceData(v, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool kfReady = (SetUp(), true);
  (void)kfReady;
  if (size == 0) return 0;
  const uint8_t bFlags = data[0];
  std::vector<uint8_t> bytes = fuzzsupport::DevmodeBytes(data + 1, size - 1);
  DEVMODEW* pDm = reinterpret_cast<DEVMODEW*>(bytes.data());
  const WORD wSize = pDm->dmSize;
  const WORD wDriverExtra = pDm->dmDriverExtra;

  // Sizes made for unmatched sides accumulate: start again now and then.
  if (++g_uInputs % 512 == 0)
    for (Rig& ro : g_aRigs) ro.pServices->ReloadPageSizes();
  Rig& r = g_aRigs[(bFlags & 1) | ((bFlags >> 4) & 2)];
  MsFeatureManager& roManager = *r.apoManager;
  auto& roServices = static_cast<DataModelFeatureServices&>(r.apoModel->GetFeatureServices());
  const int iMode = (bFlags >> 2) & 3;
  try {
    XDevmode oTemporary;
    oTemporary.NormalizeAndMakeDevmodePaperSizeSettingsValid(g_hPrinter, pDm,
                                                             (bFlags & 2) != 0 ? r.pServices : nullptr);
    if ((bFlags & 1) != 0) g_pHelper->SetCurrentDevmode(pDm);
    roManager.Reinitialize(pDm);
    roManager.SetCurrentMsPublicAndPrivateDmSettingsInDataModel(roServices, (bFlags & 16) != 0 ? 1 : 0);
  } catch (const OrdanException&) {
  }
  try {
    roManager.GetCurrentSettingsAndWriteToMsDevmode(roServices, iMode, true);
  } catch (const OrdanException&) {
  }
  try {
    roManager.GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(r.oXDevmode, iMode);
  } catch (const OrdanException&) {
  }
  CHECK(pDm->dmSize == wSize && pDm->dmDriverExtra == wDriverExtra);
  // Back to the rig's own DEVMODE: the input's bytes go now.
  if ((bFlags & 1) != 0) g_pHelper->SetCurrentDevmode(r.oDm.Get());
  roManager.Reinitialize(r.oDm.Get());
  return 0;
}
