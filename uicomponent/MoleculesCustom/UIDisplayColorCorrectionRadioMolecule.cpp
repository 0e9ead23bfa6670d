#include "UIDisplayColorCorrectionRadioMolecule.h"

#include "DataModelFeatureServices.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "UIDescriptors.h"
#include "UIOptionEntry.h"
#include "UIPickOneControlData.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

int CrValue(DataModelFeatureServices* p, DM::tagFeatureEnum eFeature) {
  const SettingIdentifier ko(eFeature);
  if (p == nullptr || !p->IsFeatureSupported(ko, true)) return DM::VAL_UNSPECIFIED;
  return static_cast<int>(p->GetOptionFeature(ko).GetValue().GetValueEnum());
}
}  // namespace

UIDisplayColorCorrectionRadioMolecule::UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& krInit)
    : UIRadioButtonMolecule(krInit) {
  // The radio group built itself in its constructor.
  removeNoneWhereNotHonoured();
}

void UIDisplayColorCorrectionRadioMolecule::doConstruction() {
  UIRadioButtonMolecule::doConstruction();
  removeNoneWhereNotHonoured();
}

void UIDisplayColorCorrectionRadioMolecule::removeNoneWhereNotHonoured() {
  const int kiPdl = CrValue(m_pFeatureServices, DM::FEAT_DRIVER_PDL);
  bool fRemove = kiPdl == DM::VAL_DRIVER_PDL_PS;
  if (kiPdl == DM::VAL_DRIVER_PDL_PCLXL || kiPdl == DM::VAL_DRIVER_PDL_PCL5)
    fRemove = CrValue(m_pFeatureServices, DM::FEAT_PRINTER_CONTROLLER_FAMILY) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
  if (!fRemove) return;
  for (auto it = m_optionEntries.begin(); it != m_optionEntries.end(); ++it) {
    if ((*it)->valueEnum != DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE) continue;
    const bool kfShown = (*it)->visible;
    delete *it;
    m_optionEntries.erase(it);
    if (kfShown && m_pRadioControlData != nullptr)
      m_size.cy -= m_pRadioControlData->kind().iButtonHeight + m_pRadioControlData->kind().iGap;
    return;
  }
}
