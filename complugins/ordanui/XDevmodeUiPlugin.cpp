// What the UI plug-in's build adds to XDevmode: the repair of the public
// DEVMODE's resolution. Compiled into dlgplug only.
#include "ApplicationFeatureServicesBase.h"
#include "DataModelIds.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "Devmode.h"
#include "OrdanAssert.h"
#include "Resolution.h"
#include "ResolutionValue.h"
#include "XDevmode.h"

bool XDevmode::MakeResolutionValid(ApplicationFeatureServicesBase* poApplicationFeatureServicesBase) {
  constexpr SHORT ksFaxDpi = 200;
  if (poApplicationFeatureServicesBase == nullptr) {
    X_ASSERT(poApplicationFeatureServicesBase);
    return true;
  }
  DEVMODEW* pDm = GetPPublicDevmode();
  if (pDm == nullptr) return true;
  bool fReplace = false;
  if (pDm->dmPrintQuality == ksFaxDpi || pDm->dmYResolution == ksFaxDpi) {
    // 200 dpi is a fax resolution: any other job gets the default.
    bool fFound = false;
    const LONG klJobType = GetAttributeBytesIndexedListRef().GetOptionValue(
        AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), &fFound);
    fReplace = !fFound || klJobType != DataModelIds::VAL_JOB_TYPE_FAX;
  }
  const Resolution koCurrent(pDm->dmPrintQuality, pDm->dmYResolution, ResolutionValue::UNITS_DPI);
  if (fReplace || !poApplicationFeatureServicesBase->IsResolutionSupported(koCurrent)) {
    const Resolution koDefault = poApplicationFeatureServicesBase->GetDefaultResolution();
    pDm->dmPrintQuality = SHORT(koDefault.GetCrossFeedValue());
    pDm->dmYResolution = SHORT(koDefault.GetFeedValue());
  }
  return true;
}
