#include "CustomMediaTypesHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "OptionFeatureRef.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "SettingIdentifier.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr char16_t kszCustomNamesCount[] = u"count";

CXString CustomNameEntry(LONG lPosition) {
  CXString cs;
  cs.Format(u"Custom%d", lPosition);
  return cs;
}

}  // namespace

CustomMediaTypesHandler::CustomMediaTypesHandler() = default;

CustomMediaTypesHandler::~CustomMediaTypesHandler() = default;

void CustomMediaTypesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void CustomMediaTypesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, EventId(DM::EVENT_CUSTOM_MEDIA_TYPE_UPDATE), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void CustomMediaTypesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void CustomMediaTypesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const EventWithFeatureNotification* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kpoEvent == nullptr || kpoEvent->GetEventId().GetEventEnum() != DM::EVENT_CUSTOM_MEDIA_TYPE_UPDATE ||
      m_pFeatureServices == nullptr)
    return;
  UpdateCustomMediaType(kpoEvent->GetFeatureIdWithContext());
}

void CustomMediaTypesHandler::UpdateCustomMediaType(const SettingIdentifier& kroSetting) {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  if (!roServices.IsFeatureSupported(kroSetting, true)) return;
  ValueId oValue;
  roServices.GetOptionFeature(kroSetting).GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  if (!oValue.IsDynamicallyGeneratedAttributeId()) return;
  AddCustomMediaTypeName(kroSetting, oValue.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : oValue.GetDisplayString());
}

void CustomMediaTypesHandler::AddCustomMediaTypeName(const SettingIdentifier&, const CXString& krcsName) {
  const CXString csPrinter = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
                                 .GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME))
                                 .GetValue()
                                 .GetDisplayString();
  CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinter, nullptr);
  csKey += u"\\CustomMediaType";
  User oUser(CXString(u"PrinterDriver"));
  const LONG lCount = oUser.GetUserDataLongFromRegistry(csKey, kszCustomNamesCount, 0, true);
  for (LONG l = 1; l <= lCount; ++l) {
    CXString csRecorded;
    try {
      csRecorded = oUser.GetUserDataStringFromRegistry(csKey, CustomNameEntry(l), CXString(), true);
    } catch (const OrdanException&) {
      // An entry that cannot be read counts as empty; running out of memory
      // still reaches the caller.
    }
    if (csRecorded.Compare(krcsName.GetLpcwstr()) == 0) return;
  }
  oUser.StoreUserDataStringInRegistry(csKey, CustomNameEntry(lCount + 1), false, krcsName, true);
  oUser.StoreUserDataLongInRegistry(csKey, kszCustomNamesCount, false, lCount + 1, true);
}
