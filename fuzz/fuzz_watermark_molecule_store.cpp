// Any bytes as the user's watermark store read by the watermark page: the
// section an input byte chooses is restored as a complete watermark and
// written back. Beyond "no crash": what was read keeps its ranges (density
// 1..100, scale 1..1000, a time-stamp code 0..7, names and texts of at most
// 255 characters, a terminated face name), and a save that is allowed leaves
// a section the page reads again.
//
// Input: one byte chooses the id (1..8, or 65537), the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DataModelManager.h"
#include "DataSource.h"
#include "FuzzSupport.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIServices.h"
#include "UIWatermarkMolecule.h"

namespace {

namespace DM = DataModelIds;

class WmStoreSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces&) override {}
  void UpdateCurrentSettings(FeatureServices&) override {}
};

struct WmStoreRig {
  WmStoreRig() {
    fuzzsupport::MakePlatformRoot("watermark-molecule-store", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), oLoader, nullptr,
                                                  false, false);
    std::vector<DataSource*> v{&oSource};
    apoModel->PopulateFromSourceData(v, false);
    oData = std::make_unique<UIMoleculeData>(&oRecord);
  }
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
  WmStoreSource oSource;
  std::unique_ptr<DataModelManager> apoModel;
  UIMoleculeRecord oRecord{91, 0, 0, 2, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
  std::unique_ptr<UIMoleculeData> oData;
  UIControlIdGenerator oIds;
  UIServices oServices;
};

WmStoreRig& Rig() {
  static WmStoreRig* s_p = new WmStoreRig;
  return *s_p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  WmStoreRig& r = Rig();
  UIWatermarkMolecule o(_UIMoleculeInitStruct{r.oData.get(), &r.oIds, nullptr, &r.oServices, nullptr, r.apoModel.get(), nullptr,
                                              &r.oProduct, r.apoModel->GetFeatures(), nullptr});
  const CXString kcsPath = o.getWatermarkIniPath();
  const std::string kstrHost = plat::ToHostPath(kcsPath.GetLpcwstr());
  std::filesystem::create_directories(std::filesystem::path(kstrHost).parent_path());
  SetFileAttributesW(kcsPath, FILE_ATTRIBUTE_NORMAL);
  std::ofstream(kstrHost, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const int kiId = data[0] % 9 == 0 ? UIWatermarkMolecule::kiNewWatermarkId : data[0] % 9;
  o.setCurrentId(kiId);
  if (o.restoreWatermark() != 1) std::abort();
  const UIWatermarkMolecule::Values& kr = o.values();
  if (kr.iDensity < 1 || kr.iDensity > 100 || kr.iScale < 1 || kr.iScale > 1000 || kr.byTimeStampFormat > 7) std::abort();
  if (kr.csText.GetLength() > 255 || kr.csTextName.GetLength() > 255) std::abort();
  bool fTerminated = false;
  for (WCHAR ch : kr.lf.lfFaceName) fTerminated = fTerminated || ch == 0;
  if (!fTerminated) std::abort();
  o.setStored(true);
  if (o.saveWatermark() != 1) std::abort();
  // The section is there to be read again.
  if (o.RestoreInt(u"Version") != 4) std::abort();
  return 0;
}
