#pragma once
// Condition options whose preferred alternate value is worked out when the
// constraint engine asks, from the current finishing settings, by the
// multiple-finishing helper: the position or fold that fits the kinds
// already chosen. The engine keeps clones for as long as it keeps the
// rules, which can outlive the helper (support for "finishings" removed
// while the model keeps its rules), so a clone reaches the helper only
// through a weak reference and answers "unspecified" once it is gone.
#include <memory>

#include "ConditionOptions.h"
#include "DataModelIds.h"
#include "PanelkitExport.h"

class UIMultiFinishingHelper;

class PANELKIT_API FinishingConditionOptions : public ConditionOptions {
 public:
  // The helper's life token: it holds the helper while the helper lives and
  // is cleared by the helper's destructor.
  typedef std::shared_ptr<UIMultiFinishingHelper*> HelperToken;

  FinishingConditionOptions(const HelperToken& krshpHelper, DataModelIds::tagFeatureEnum eFeature);
  FinishingConditionOptions(const FinishingConditionOptions& kroOther);
  ~FinishingConditionOptions() override;
  FinishingConditionOptions& operator=(const FinishingConditionOptions&) = delete;

  OdqSharedPtr<const AttributeValue> GetPreferredAlternateValue() const override;
  OdqUniquePtr<ConditionOptions> Clone() const override;

  DataModelIds::tagFeatureEnum GetFeature() const { return m_eFeature; }

 private:
  std::weak_ptr<UIMultiFinishingHelper*> m_wpHelper;
  DataModelIds::tagFeatureEnum m_eFeature;
};
