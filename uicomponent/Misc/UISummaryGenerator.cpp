#include "UISummaryGenerator.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "UIDataDrivenStringGenerator.h"
#include "ValueId.h"

UISummaryGenerator::UISummaryGenerator(const UIControlData* pDefinition, DataModelFeatureServices* pFeatureServices,
                                       UIDataDrivenStringGenerator* pStringGenerator,
                                       const ListOfFeaturesRef& kroContext, int iKind)
    : m_pDefinition(pDefinition),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_context(kroContext),
      m_iKind(iKind) {}

UISummaryGenerator::~UISummaryGenerator() = default;

CXString UISummaryGenerator::displayString(const SettingIdentifier& kroFeature, bool& rfSpecified) {
  rfSpecified = false;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(kroFeature, true)) return CXString();
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroFeature);
  if (!apo) return CXString();
  switch (apo->GetFeatureRefType()) {
    case FEATURE_REF_OPTION_FEATURE: {
      ValueId oValue;
      rfSpecified = m_pFeatureServices->GetOptionFeature(kroFeature).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK) &&
                    oValue.GetValueEnum() != DataModelIds::VAL_UNSPECIFIED;
      return rfSpecified ? oValue.GetDisplayString() : CXString();
    }
    case FEATURE_REF_INTEGER_FEATURE: {
      int i = 0;
      rfSpecified = m_pFeatureServices->GetIntegerFeature(kroFeature).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
      return rfSpecified ? Number(i).GetStringValue(0, 0.5, false, true, false) : CXString();
    }
    case FEATURE_REF_STRING_FEATURE: {
      CXString cs;
      rfSpecified = m_pFeatureServices->GetStringFeature(kroFeature).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
      return cs;
    }
    case FEATURE_REF_BOOLEAN_FEATURE: {
      bool f = false;
      rfSpecified = m_pFeatureServices->GetBooleanFeature(kroFeature).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
      return rfSpecified ? CXString(f ? u"On" : u"Off") : CXString();
    }
    default:
      rfSpecified = apo->IsSpecified();
      return CXString();
  }
}

CXString UISummaryGenerator::generateSummary() {
  CXString csText;
  for (const SettingIdentifier& kro : m_vFeatures) {
    bool fSpecified = false;
    CXString cs = displayString(kro, fSpecified);
    if (!fSpecified) {
      if (!m_fShowUnspecified) continue;
      if (m_pStringGenerator != nullptr) cs = m_pStringGenerator->generateUnspecifiedString(m_context, false, nullptr);
    }
    if (!csText.IsEmpty()) csText += CXString(u"\r\n");
    csText += cs;
  }
  return csText;
}
