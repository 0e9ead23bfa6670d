#include "AttributeTransformer.h"

#include "OrdanAssert.h"
#include "Settings.h"
#include "SingleSettingsImportState.h"

AttributeTransformer::~AttributeTransformer() = default;

void AttributeTransformer::ReportImportChanges(ImportState& roImportState) {
  SingleSettingsImportState* pSingleSettingsImportState =
      dynamic_cast<SingleSettingsImportState*>(&roImportState);
  X_ASSERT(
      (0 != pSingleSettingsImportState),
      u"Expecting a SingleSettingsImportState object to be passed to this method. Instead, we received %s.",
      roImportState.GetClassName().GetLpcwstr());
}

ListValue& AttributeTransformer::GetListOfAttributesFromSettings(Settings& roSettings) {
  return roSettings.GetRootList();
}

const ListValue& AttributeTransformer::GetListOfAttributesFromSettings(const Settings& kroSettings) {
  return kroSettings.GetRootList();
}
