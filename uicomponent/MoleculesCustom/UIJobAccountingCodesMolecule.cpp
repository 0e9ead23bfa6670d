#include "UIJobAccountingCodesMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

namespace {
constexpr int32_t kInstallableOptionsActualCol = 926, kAccountingSystem = 239, kControllerFamily = 285;
constexpr int32_t kStandard = 7621, kNetwork = 7622, kFirstOther = 7623, kLastOther = 7631;
// The families that take the standard dialog whatever the device offers.
constexpr int32_t kaStandardFamilies[] = {8431, 8434, 11159, 11298, 11322};

DataModelIds::tagFeatureEnum Feat(int32_t i) { return static_cast<DataModelIds::tagFeatureEnum>(i); }
}  // namespace

int32_t UIJobAccountingCodesMolecule::calculateDialogIdFromCapabilities(DataModelFeatureServices* pFeatureServices) {
  if (pFeatureServices == nullptr) return 0;
  SettingIdentifier oSystem(FeatureId(Feat(kInstallableOptionsActualCol)));
  oSystem.PushFeature(FeatureId(Feat(kAccountingSystem)));
  if (!pFeatureServices->IsFeatureSupported(oSystem, true)) return 0;
  bool fStandard = false, fNetwork = false, fOther = false;
  const OdqUniquePtr<const OptionCapability> kapo = pFeatureServices->GetOptionFeature(oSystem).GetOptionCapabilities();
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
    const int32_t iValue = static_cast<int32_t>(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum());
    fStandard = fStandard || iValue == kStandard;
    fNetwork = fNetwork || iValue == kNetwork;
    fOther = fOther || (iValue >= kFirstOther && iValue <= kLastOther);
  }
  if (fOther) return 160;
  int32_t iFamily = 0;
  const SettingIdentifier oFamily(FeatureId(Feat(kControllerFamily)));
  ValueId oValue;
  if (pFeatureServices->IsFeatureSupported(oFamily, true) &&
      pFeatureServices->GetOptionFeature(oFamily).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK))
    iFamily = static_cast<int32_t>(oValue.GetValueEnum());
  bool fStandardFamily = false;
  for (int32_t i : kaStandardFamilies) fStandardFamily = fStandardFamily || i == iFamily;
  if (fStandard || fStandardFamily) return 158;
  if (fNetwork) return 159;
  X_ASSERT((false), u"Device supports accounting, but doesn't support any accounting types that the "
                    u"UIJobAccountingCodesMolecule recognizes.  Returning NULL.");
  return 0;
}
