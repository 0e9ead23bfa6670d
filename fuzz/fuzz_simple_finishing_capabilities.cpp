// A device's capabilities document of any bytes (the finishings it offers and
// its installed finisher, punch, tri-fold and booklet units) integrated into
// a model together with the simple finishing page's manager and all its
// rules; then the current settings are attached, the page is set from the
// finishings list and the picture is clicked. Only exceptions of the family
// may leave the import, and the model still exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "../uicomponent/Misc/tests/SimpleFinishingTestModel.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "UIEventIds.h"

namespace {

// The device's document, read as the device interface reads it.
class FuzzDvcfSource : public DataSource {
 public:
  ByteBuffer m_oDocument;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    try {
      OdqUniquePtr<DvcfTranslator> apo = ro.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER);
      apo->ImportFromBuffer(m_oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                            AttributeTranslator::E_ACTION_REPLACE);
    } catch (const OrdanException&) {
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("simple-finishing", true);
  FuzzDvcfSource oDevice;
  oDevice.m_oDocument.assign(data, data + size);
  simplefinishingtest::SimpleFinishingSource oFinishing(&s_oEnvironment.oProductData);
  oFinishing.m_sFinisherDocument = simplefinishingtest::kSimpleFinisherDocument;
  try {
    DataModelManager oModel(DataModelIds::DM_MODE_DOC_AND_DEVICE, CXString(u"C:\\OrdanData"), s_oEnvironment.oLoader,
                            nullptr, false, false);
    std::vector<DataSource*> v{&oDevice, &oFinishing};
    oModel.PopulateFromSourceData(v, false);
    oFinishing.m_oInterfaces.m_fForward = false;
    oFinishing.m_oManager.updateFinishingUIFeatures(true);
    for (int i = 0; i < 3; ++i)
      oModel.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_INCREMENT_FINISHING_SELECTION)));
    modelfuzz::CheckExportsItsState(oModel);
  } catch (const OrdanException&) {
  }
  return 0;
}
