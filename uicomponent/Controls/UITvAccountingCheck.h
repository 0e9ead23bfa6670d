#pragma once
// The advanced page's accounting check: whether the codes the chosen
// accounting system needs are missing, and the warning shown then.
#include "PanelkitExport.h"

class DataModelFeatureServices;

// By the accounting system inside installable-options-actual-col: the user
// id, the account (account id or configured account) or the billing id the
// system needs is empty. Any other system: false.
PANELKIT_API bool UITvAccountingCodesMissing(DataModelFeatureServices& roServices);
// The warning box (texts 4476 and 3540) on the foreground window.
PANELKIT_API void UITvShowAccountingWarning();
