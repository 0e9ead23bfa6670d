#include "UIFNAccountingEditableListMolecule.h"

#include "SettingIdentifier.h"
#include "UIAccountingMoleculeSupport.h"

namespace acs = accountingsupport;

UIFNAccountingEditableListMolecule::UIFNAccountingEditableListMolecule(const _UIMoleculeInitStruct& krInit)
    : UIEditableListMolecule(krInit) {}

UIFNAccountingEditableListMolecule::~UIFNAccountingEditableListMolecule() = default;

bool UIFNAccountingEditableListMolecule::validateData() {
  if (acs::Option(m_pFeatureServices, acs::At(getContext(), acs::kPromptOption)) == acs::kValNever)
    return UIEditableListMolecule::validateData();
  return true;
}
