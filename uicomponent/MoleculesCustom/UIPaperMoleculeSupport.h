#pragma once
// Small helpers the paper molecules share: paths of numbered features under
// a molecule's context or from the job's top, option values read without
// throwing (VAL_UNSPECIFIED when there is none), the model's media handler and a page
// size's display text.
#include <initializer_list>

#include "CXString.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class ListOfFeaturesRef;
class MediaHandler;

namespace UIPaperMolecules {

PANELKIT_API SettingIdentifier inContext(const ListOfFeaturesRef& kroContext, std::initializer_list<int> ilFeatures);
PANELKIT_API SettingIdentifier fromTop(std::initializer_list<int> ilFeatures);
// A feature of the numbered input tray (the trays feature, instance uiTray).
PANELKIT_API SettingIdentifier inTray(unsigned uiTray, std::initializer_list<int> ilFeatures);
// The option's value; VAL_UNSPECIFIED when unsupported or unreadable.
PANELKIT_API int optionValue(DataModelFeatureServices* pServices, const SettingIdentifier& kroSetting);
// The effective paper's size option and type, and the paper's colour, under
// a molecule's context; VAL_UNSPECIFIED like optionValue.
PANELKIT_API int effectiveSize(DataModelFeatureServices* pServices, const ListOfFeaturesRef& kroContext);
PANELKIT_API int effectiveType(DataModelFeatureServices* pServices, const ListOfFeaturesRef& kroContext);
PANELKIT_API int paperColour(DataModelFeatureServices* pServices, const ListOfFeaturesRef& kroContext);
// False when unsupported or unreadable.
PANELKIT_API bool booleanValue(DataModelFeatureServices* pServices, const SettingIdentifier& kroSetting);
// The model's media handler, as the model hands it to its data sources.
PANELKIT_API MediaHandler* mediaHandler(DataModelFeatureServices* pServices);
// The page size's display text; empty when there is none.
PANELKIT_API CXString pageSizeText(DataModelFeatureServices* pServices, int iPageSize);

}  // namespace UIPaperMolecules
