// Settings saved by some driver, from untrusted bytes read as an indexed
// attribute-bytes list, imported into the current settings and then into the
// active defaults of a model built with every built-in data source over a
// printer that carries the older drivers' features, the job-type fields and
// required members: the upgrade of imported data, the job-type handler's
// hold times, the required-feature walk and the resolution handler act on
// what lands. The first byte picks the source (bit 0: current-version or
// outside data) and the action (replace, add, merge). Only exceptions of the
// family may leave; after an import that did not throw, the record of the
// imported data's writer is gone; and the model exports its state.
#include <cstdint>
#include <memory>
#include <vector>

#include "../datamodel/Handlers/tests/UpgradePrinterSource.h"
#include "AttributeBytesIndexedList.h"
#include "ModelFuzzRig.h"
#include "OrdanException.h"
#include "UpgradeServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static modelfuzz::Environment s_oEnvironment("upgrade-import", false);
  static upgradeprinter::UpgradePrinterSource s_oSource;
  if (size == 0) return 0;
  const auto keSource = (data[0] & 1) != 0 ? AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION
                                           : AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION;
  const auto keAction = static_cast<AttributeTranslator::ImportListOfValuesActionEnum>(1 + (data[0] >> 1) % 3);
  AttributeBytesIndexedList oList;
  try {
    oList = AttributeBytesIndexedList(ByteBuffer(data + 1, static_cast<DWORD>(size - 1)));
  } catch (const OrdanException&) {
    return 0;
  }
  std::unique_ptr<DataModelManager> apoManager = s_oEnvironment.PopulatedModel(s_oSource, true);
  for (DataModelIds::SettingsEnum eInstance : {DataModelIds::SETTINGS_CURRENT, DataModelIds::SETTINGS_DEFAULT}) {
    try {
      apoManager->ImportAttributeBytesList(oList, keSource, keAction, eInstance,
                                           DefaultSettings::DEFAULT_SETTINGS_ACTIVE, DataModelIds::FPE_ALL_FEATURES,
                                           DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
      CHECK(!apoManager->GetUpgradeServices().GetImportedDriverVersionAttributes());
    } catch (const OrdanException&) {
    }
  }
  apoManager->NotifyObservers();
  modelfuzz::CheckExportsItsState(*apoManager);
  return 0;
}
