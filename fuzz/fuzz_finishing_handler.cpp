// A printer's capabilities document and a DEVMODE's private part both come
// from outside: the first is integrated into a model that has the finishing
// handler attached (which picks and feeds a finishing manager from whatever
// "finishings" values the document offers, with every rule of the managers),
// then the second, an attribute-bytes list, is imported as the job's DEVMODE
// part. Input: one byte for the import action, two for the document's
// length, the document, then the list. Only exceptions of the family may
// leave, and the model still exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "UIFinishingHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("finishing-handler", true);
  modelfuzz::DocumentAndList oInput;
  if (!modelfuzz::SplitDocumentAndList(data, size, oInput)) return 0;
  try {
    modelfuzz::PrinterDocumentSource oDevice(oInput.oDocument);
    UIFinishingHandler oHandler(s_oEnvironment.oProductData);
    std::vector<DataSource*> v{&s_oEnvironment.oSource, &oDevice, &oHandler};
    DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader, nullptr, false,
                            false);
    oModel.PopulateFromSourceData(v, false);
    modelfuzz::ImportDevmodeList(oModel, oInput.oList, oInput.eAction);
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
