/*
 * Carries stored option values into a live model in two passes. The first reads the printer's
 * settings into a plain list of feature and value pairs; the second compares each pair with the
 * model and sets those that differ. Each pair has its own try block, so one that throws does not
 * stop those after it.
 */
#include "StoredInstalledOptions.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListIterator.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace DM = DataModelIds;

void StoredInstalledOptions::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  auto* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr || m_hPrinter == nullptr) return;
  // The members of the collection, then the device's stapling, which
  // follows its finisher.
  std::vector<std::pair<DM::tagFeatureEnum, LONG>> vStored;
  {
    // These objects live only in this block, so they are gone before the model is first changed.
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager oSettings(oPrinter);
    AttributeBytesIndexedList oInstalled;
    // When the collection cannot be read, the stored stapling is not applied either.
    if (!oSettings.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                                   oInstalled))
      return;
    // The loop has no step of its own: GetNextAttributeBytes moves the iterator, so the continue
    // below still advances.
    for (std::unique_ptr<AttributeBytesListIterator> apo = oInstalled.GetIterator(); oInstalled.IsValid(*apo);) {
      const AttributeBytes koRecord = oInstalled.GetNextAttributeBytes(*apo);
      const AttributeBytesId& kroId = koRecord.GetAttributeBytesId();
      // The kind must be checked before the static_cast below, which is valid only for a feature
      // id.
      if (kroId.GetAttributeBytesIdType() != AttributeBytesId::ABIDE_FEATURE) continue;
      const LONG klFeature = static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId();
      bool fOption = false;
      const LONG klValue = oInstalled.GetOptionValue(AttributeBytesFeatureId(klFeature), &fOption);
      // A member without an option value, or stored as unspecified, is dropped and so cannot
      // displace the model's value.
      if (fOption && klValue != DM::VAL_UNSPECIFIED) vStored.emplace_back(DM::tagFeatureEnum(klFeature), klValue);
    }
    bool fStaple = false;
    const LONG klStaple =
        oSettings.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_DEVICE_STAPLE), &fStaple);
    if (fStaple && klStaple != DM::VAL_UNSPECIFIED) vStored.emplace_back(DM::FEAT_DEVICE_STAPLE, klStaple);
  }
  // Stapling was appended last, so a stored finisher is handled before it.
  for (const auto& [keMember, klValue] : vStored) {
    try {
      // Stapling is addressed on its own; the others need the collection's id as well as their
      // own.
      const SettingIdentifier koSetting =
          keMember == DM::FEAT_DEVICE_STAPLE ? SettingIdentifier(keMember)
                                             : SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, keMember);
      if (!poServices->IsFeatureSupported(koSetting, true)) continue;
      OptionFeatureRef oOption = poServices->GetOptionFeature(koSetting);
      ValueId oNow(DM::VAL_UNSPECIFIED);
      oOption.GetValue(oNow, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
      if (oNow.GetValueEnum() == DM::tagValueEnum(klValue)) continue;
      oOption.SetValue(ValueId(DM::tagValueEnum(klValue)), true, false);
    } catch (const std::exception& kroException) {
      // A member or value this model does not offer keeps the model's own.
      X_DEBUG_MSG(DebugMessageCategories::errors, u"A stored installed option was not taken: %s",
                  OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    }
  }
}
