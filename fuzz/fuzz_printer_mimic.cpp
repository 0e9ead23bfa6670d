// The printer mimic over any bytes as the product's PMM file: the three
// picture queries and the device-list pair on the small printer's model.
// A picture name never names anything outside the product's folder.
#include <cstdint>
#include <memory>
#include <vector>

#include "ModelFuzzRig.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "UIPrinterMimic.h"

namespace {

void CheckPlainName(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i) CHECK(krcs[i] != u'\\' && krcs[i] != u'/' && krcs[i] != u':');
  CHECK(krcs.Compare(u"..") != 0 && krcs.Compare(u".") != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("printer-mimic", false);
  static std::unique_ptr<DataModelManager> s_apoModel = s_oEnvironment.PopulatedModel();
  auto& roServices = static_cast<DataModelFeatureServices&>(s_apoModel->GetFeatureServices());
  ByteBuffer oFile;
  for (size_t i = 0; i < size; ++i) oFile.push_back(data[i]);
  UIPrinterMimic oMimic(oFile);
  const CXString kcsBase = oMimic.getImage(roServices);
  if (!kcsBase.IsEmpty()) CheckPlainName(kcsBase);
  const CXString kcsTray = oMimic.getTrayOverlay(roServices);
  if (!kcsTray.IsEmpty()) CheckPlainName(kcsTray);
  const CXString kcsOutput = oMimic.getOutputOverlay(roServices);
  if (!kcsOutput.IsEmpty()) CheckPlainName(kcsOutput);
  std::vector<CXString> v;
  oMimic.getMEDMimics(&roServices, &v);
  for (const CXString& krcs : v) CheckPlainName(krcs);
  return 0;
}
