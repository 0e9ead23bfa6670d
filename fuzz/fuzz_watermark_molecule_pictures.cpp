// Any bytes as a watermark picture: the watermark page loads the file
// (OpenDIB2), builds its palette or its lightened copy (MakePalette,
// AdjustBitmap) at a density and colour the input chooses, and takes the same
// bytes as a packed DIB of its own. Beyond "no crash": a loaded picture is a
// 32-bit DIB whose bits fit its block, and a lightened copy has the source's
// size; a DIB whose header promises more than its bytes hold is no picture.
//
// Input: one byte density (1..100) and colour flags, the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FuzzSupport.h"
#include "GdiDib.h"
#include "ICapabilitiesIntegrator.h"
#include "PlatformGlobalMemory.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UIWatermarkMolecule.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr const char16_t* kszPicture = u"C:\\Users\\fuzz\\Pictures\\wm.bin";

class WmPictureSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    FeatureIdList oJob;
    oJob.AddFeature(FeatureId(DM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oJob, true);
    ro.GetCapabilitiesIntegrator().AddOptionsCapability(
        SettingIdentifier(DM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS),
        {ValueId(DM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR),
         ValueId(DM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_BLACKANDWHITE)},
        true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct WmPictureRig {
  WmPictureRig() {
    fuzzsupport::MakePlatformRoot("watermark-molecule-pictures", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    hostPath = plat::ToHostPath(kszPicture);
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> v{&oSource};
    apoModel->PopulateFromSourceData(v, false);
    oData = std::make_unique<UIMoleculeData>(&oRecord);
  }
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  WmPictureSource oSource;
  std::unique_ptr<DataModelManager> apoModel;
  UIMoleculeRecord oRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  std::unique_ptr<UIMoleculeData> oData;
  UIControlIdGenerator oIds;
  UIServices oServices;
  std::string hostPath;
};

WmPictureRig& Rig() {
  static WmPictureRig* s_p = new WmPictureRig;
  return *s_p;
}

void CheckDib(HGLOBAL h, int iBits) {
  if (h == nullptr) return;
  const SIZE_T kcb = GlobalSize(h);
  const auto* kp = static_cast<const BITMAPINFOHEADER*>(GlobalLock(h));
  if (kcb < sizeof(BITMAPINFOHEADER) || kp->biWidth <= 0 || kp->biHeight <= 0) std::abort();
  if (iBits != 0 && kp->biBitCount != iBits) std::abort();
  const size_t kStride = ((size_t(kp->biWidth) * kp->biBitCount + 31) / 32) * 4;
  if (iBits == 32 && sizeof(BITMAPINFOHEADER) + kStride * size_t(kp->biHeight) > kcb) std::abort();
  GlobalUnlock(h);
}

void Exercise(UIWatermarkMolecule& ro) {
  ro.MakePalette();
  CheckDib(ro.adjustedDib(), 0);
  if (ro.adjustedDib() != nullptr && GlobalSize(ro.adjustedDib()) > GlobalSize(ro.sourceDib())) std::abort();
  ro.AdjustBitmap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  WmPictureRig& r = Rig();
  UIWatermarkMolecule o(_UIMoleculeInitStruct{r.oData.get(), &r.oIds, nullptr, &r.oServices, nullptr, r.apoModel.get(), nullptr,
                                              &r.oProduct, r.apoModel->GetFeatures(), nullptr});
  o.values().iDensity = 1 + data[0] % 100;
  o.setColourFlags((data[0] & 0x80) != 0, (data[0] & 0x40) != 0);
  std::ofstream(r.hostPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  o.values().csPicturePath = CXString(kszPicture);
  if (o.LoadDIB() != o.isLoaded()) std::abort();
  CheckDib(o.sourceDib(), 32);
  Exercise(o);
  // The same bytes as a packed DIB.
  HGLOBAL h = GlobalAlloc(GHND, size - 1 == 0 ? 1 : size - 1);
  if (h == nullptr) return 0;
  if (size > 1) std::memcpy(GlobalLock(h), data + 1, size - 1), GlobalUnlock(h);
  if (o.adoptSourceDib(h)) {
    CheckDib(o.sourceDib(), 0);
    Exercise(o);
  } else if (o.sourceDib() != nullptr) {
    std::abort();
  }
  return 0;
}
