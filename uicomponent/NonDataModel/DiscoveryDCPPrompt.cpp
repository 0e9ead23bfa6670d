// The per-model answers of the compatibility-pack prompt, kept per user.
#include "DeviceDiscoveryUIMolecule.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "User.h"

namespace {

const char16_t kszShowDialog[] = u"ShowDCPUpdateDialog";
const char16_t kszNeverCheck[] = u"NeverCheckForDCPUpdate";

}  // namespace

CXString DeviceDiscoveryUIMolecule::GetDCPPromptPath(const CXString& krcsModel) {
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsModel, nullptr);
}

bool DeviceDiscoveryUIMolecule::ShowDCPPromptDialog(const CXString& krcsModel) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    return oUser.GetUserDataBooleanFromRegistry(GetDCPPromptPath(krcsModel), CXString(kszShowDialog), true, true);
  } catch (const OrdanException&) {
    return true;
  }
}

bool DeviceDiscoveryUIMolecule::NeverCheckForDCPUpdate(const CXString& krcsModel) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    return oUser.GetUserDataBooleanFromRegistry(GetDCPPromptPath(krcsModel), CXString(kszNeverCheck), false, true);
  } catch (const OrdanException&) {
    return false;
  }
}

void DeviceDiscoveryUIMolecule::SaveShowDCPPromptDialogSetting(const CXString& krcsModel, bool bValue) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataBooleanInRegistry(GetDCPPromptPath(krcsModel), CXString(kszShowDialog), false, bValue, true);
  } catch (const OrdanException&) {
    // The prompt comes again next time; nothing else depends on the answer.
  }
}

void DeviceDiscoveryUIMolecule::SaveNeverCheckForDCPUpdateSetting(const CXString& krcsModel, bool bValue) {
  try {
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataBooleanInRegistry(GetDCPPromptPath(krcsModel), CXString(kszNeverCheck), false, bValue, true);
  } catch (const OrdanException&) {
    // As above: an answer that cannot be kept is asked for again.
  }
}
