#include "SettingsValidatorProblem.h"

#include "AttributeId.h"
#include "OrdanAssert.h"

SettingsValidatorProblem::SettingsValidatorProblem(const SettingIdentifier& kroParentIdWithContext,
                                                   const OdqSharedPtr<AttributeId>& krshpoProblemAttributeId,
                                                   const SettingIdentifier& kroProblemAttributeIdWithContext,
                                                   ProblemKindEnum eProblemKind)
    : m_ParentIdWithContext(kroParentIdWithContext),
      m_shpoProblemAttributeId(krshpoProblemAttributeId),
      m_ProblemAttributeIdWithContext(kroProblemAttributeIdWithContext),
      m_eProblemKind(eProblemKind) {
  X_ASSERT((m_ProblemAttributeIdWithContext.IsFeatureIdentifier()),
           u"Only expecting a FeatureIdWithContext to be passed in to identify the problem attribute, but this isn't. "
           u"We'll probably crash later during reporting! %s",
           m_ProblemAttributeIdWithContext.GetDumpDisplayString());
}

SettingsValidatorProblem::~SettingsValidatorProblem() = default;
