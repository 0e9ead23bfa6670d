#include "UniversalWorkflow.h"

#include <set>
#include <vector>

#include "CXString.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

void UniversalWorkflow::UpdateUniversalDriverModels(SourceDataIntegratorInterfaces* poIntegrator,
                                                    bool fSetCurrentValue) {
  if (poIntegrator == nullptr) return;
  ProductData* poProduct = GetProductDataObj();
  if (poProduct == nullptr) return;
  std::set<CXString, CXStringCodeUnitLess> setModels;
  poProduct->EnumerateInstalledDriverModels(setModels,
                                            PrintDriver().GetDriverCapability(m_hPrinter, DRVCAP_PDL_MASK));
  const FeatureId koFeature(CXString(u"kvnd-universal-driver-models"));
  // Family keywords are the dictionary's values; a model name becomes a
  // value of its own that shows the name.
  std::vector<ValueId> vFamilies;
  std::vector<ValueId> vModels;
  for (const CXString& krcsModel : setModels) {
    ValueId oValue;
    if (ValueId::FindValueId(koFeature, krcsModel, oValue))
      vFamilies.push_back(oValue);
    else
      vModels.push_back(ValueId::GetValueIdForStringValue(koFeature, krcsModel, krcsModel));
  }
  vFamilies.insert(vFamilies.end(), vModels.begin(), vModels.end());
  const SettingIdentifier koSetting(koFeature);
  poIntegrator->GetCapabilitiesIntegrator().AddOptionsCapability(koSetting, vFamilies, false);
  if (!fSetCurrentValue || !poProduct->IsValidated()) return;
  auto* poModel = dynamic_cast<DataModelManager*>(poIntegrator);
  const CXString kcsModel = poProduct->GetModelName();
  if (poModel == nullptr || setModels.count(kcsModel) == 0) return;
  poModel->GetOptionFeature(koSetting).SetValue(ValueId::GetValueIdForStringValue(koFeature, kcsModel, kcsModel),
                                                true, false);
}
