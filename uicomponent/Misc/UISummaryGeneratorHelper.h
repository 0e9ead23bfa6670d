#pragma once
// The summary texts that take more than one setting: coating with its coated
// sides, an image-shift distance in the units chosen, gloss and white ink by
// scope, level or mode, and the fifth colorant. Made on the stack for one
// call from the calling generator's control data, model and string
// generator (none owned) and a context (its own copy).
#include "CXString.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"

class DataModelFeatureServices;
class SettingIdentifier;
class UIDataDrivenStringGenerator;
class UISummaryControlData;

class PANELKIT_API UISummaryGeneratorHelper {
 public:
  UISummaryGeneratorHelper(const UISummaryControlData* pControlData, DataModelFeatureServices* pFeatureServices,
                           UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroContext)
      : m_pControlData(pControlData),
        m_pFeatureServices(pFeatureServices),
        m_pStringGenerator(pStringGenerator),
        m_context(kroContext) {}

  // "uncoated" alone, else label, value and the coated sides; unspecified
  // sides give "".
  CXString generateCoatingString(const ListOfFeaturesRef& kroItem);
  // In millimetres with 1 decimal or inches with 2, after the context's
  // image-shift units.
  CXString generateImageShiftString(const SettingIdentifier& kroDistance);
  // The list's image shift: side 1, and side 2 when the list's sides (the
  // job's when the list leaves them open) are two-sided; "" when
  // kroShiftOption is unspecified.
  CXString generateImageShiftText(const ListOfFeaturesRef& kroList, const SettingIdentifier& kroShiftOption);
  CXString generateGlossString(const ListOfFeaturesRef& kroItem, const SettingIdentifier& kroSetting);
  CXString generateWhiteString(const ListOfFeaturesRef& kroItem, const SettingIdentifier& kroSetting);
  // Text 5 for a set of four colorants (or fewer) and for the normal set;
  // else the use and name of the fifth.
  CXString generateColorantString(const ListOfFeaturesRef& kroItem, const SettingIdentifier& kroSetting);

 private:
  struct InkFamily;
  CXString generateInkString(const InkFamily& krFamily, const ListOfFeaturesRef& kroItem,
                             const SettingIdentifier& kroSetting);

  const UISummaryControlData* m_pControlData;
  DataModelFeatureServices* m_pFeatureServices;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  ListOfFeaturesRef m_context;
};
