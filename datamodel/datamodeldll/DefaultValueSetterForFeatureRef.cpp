/*
 * Handles one identifier per call: screens it with the filter, makes sure it names a feature, then
 * has a feature reference restore the default, so one setting that is skipped does not stop a walk
 * over many.
 */
#include "DefaultValueSetterForFeatureRef.h"

#include "AttributeFilter.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

DefaultValueSetterForFeatureRef::DefaultValueSetterForFeatureRef(DataModelFeatureServices& roFeatureServices,
                                                                 const AttributeFilter* kpoFilter)
    : m_roFeatureServices(roFeatureServices), m_kpoFilter(kpoFilter) {}

DefaultValueSetterForFeatureRef::~DefaultValueSetterForFeatureRef() = default;

void DefaultValueSetterForFeatureRef::operator()(const SettingIdentifier& kroSettingIdWithContext) const {
  if (kroSettingIdWithContext == SettingIdentifier(DataModelIds::FEAT_ANY)) {
    X_ASSERT(false,
             u"FeatureIdWithContext(FEAT_ANY) has been passed in as the SettingIdWithContext to set to a default value. "
             u"This is invalid. If you suppress the exception here this SettingIdWithContext will be skipped. Ensure "
             u"that FEAT_ANY is not added to the SetOfSettingIds that gets passed to SetToDefaultValues() to avoid "
             u"this message in the future.");
    return;
  }
  // The filter is asked before the kind of identifier is checked, so an identifier that it keeps
  // out raises no report even when it is not a feature.
  if (m_kpoFilter != nullptr && !m_kpoFilter->MayParticipateInImport(kroSettingIdWithContext, true)) return;
  if (!kroSettingIdWithContext.IsFeatureIdentifier()) {
    X_ASSERT(false,
             u"This class expects to receive only FeatureIdWithContext classes, but something else has been passed "
             u"in: %s",
             kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  // The feature services may return no reference for an identifier; such a setting is passed over
  // without a report.
  const OdqUniquePtr<FeatureRef> kapoRef = m_roFeatureServices.GetFeature(kroSettingIdWithContext);
  if (kapoRef) kapoRef->SetToDefaultValue();
}
