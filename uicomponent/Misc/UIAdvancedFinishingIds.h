#pragma once
// The events of the advanced and multiple finishing interface, and the
// look-up of a value by its keyword under one feature: the same keyword names
// a different value under each feature.
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "UIEventIds.h"

class DataModelFeatureServices;
class FeatureServices;

namespace UIAdvancedFinishingIds {

// The finishing controls' events.
inline constexpr DataModelIds::EventEnum kEventMultiFinishing = DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING;
inline constexpr DataModelIds::EventEnum kEventSingleFinishing = DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING;
inline constexpr DataModelIds::EventEnum kEventFinishingNone = DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE;
inline constexpr DataModelIds::EventEnum kEventFinishingDefault = DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT;

// The value of the keyword under the feature; a keyword the dictionary lacks
// is reported and answered "unspecified".
DataModelIds::tagValueEnum Value(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword);

// The value of the keyword under the feature as ValueId(feature, keyword)
// gives it: a keyword the dictionary lacks raises its exception. The
// dictionary's own values are kept per thread, values made at run time are
// looked up every time.
PANELKIT_API DataModelIds::tagValueEnum KeywordValue(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword);

// The model's feature services behind the clients' view of them; null for
// none.
DataModelFeatureServices* Services(FeatureServices* pServices);

}  // namespace UIAdvancedFinishingIds
