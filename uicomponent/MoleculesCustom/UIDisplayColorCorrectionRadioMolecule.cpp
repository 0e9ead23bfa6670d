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
constexpr int kiCrNone = 6017, kiCrDriverPdl = 231, kiCrPs = 7363, kiCrPclXl = 7360, kiCrPcl5 = 7361,
              kiCrFamily = 285, kiCrTarvos = 8430;

int CrValue(DataModelFeatureServices* p, int iFeature) {
  const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature));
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
  const int kiPdl = CrValue(m_pFeatureServices, kiCrDriverPdl);
  bool fRemove = kiPdl == kiCrPs;
  if (kiPdl == kiCrPclXl || kiPdl == kiCrPcl5) fRemove = CrValue(m_pFeatureServices, kiCrFamily) == kiCrTarvos;
  if (!fRemove) return;
  for (auto it = m_optionEntries.begin(); it != m_optionEntries.end(); ++it) {
    if ((*it)->valueEnum != kiCrNone) continue;
    const bool kfShown = (*it)->visible;
    delete *it;
    m_optionEntries.erase(it);
    if (kfShown && m_pRadioControlData != nullptr)
      m_size.cy -= m_pRadioControlData->kind().iButtonHeight + m_pRadioControlData->kind().iGap;
    return;
  }
}
