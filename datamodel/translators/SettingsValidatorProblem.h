#pragma once
// The record of one attribute the settings validator found invalid: the list
// that holds it, its shared id and address, and whether it was in effect.
// An address of a capability is reported and kept all the same.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class AttributeId;

class HUBMODEL_API SettingsValidatorProblem {
 public:
  enum ProblemKindEnum : int32_t {
    SVPK_UNSPECIFIED_ATTRIBUTE = 1,  // the value, or a list above it, was unspecified
    SVPK_SPECIFIED_ATTRIBUTE = 2,    // specified under specified lists
  };

  SettingsValidatorProblem(const SettingIdentifier& kroParentIdWithContext,
                           const OdqSharedPtr<AttributeId>& krshpoProblemAttributeId,
                           const SettingIdentifier& kroProblemAttributeIdWithContext, ProblemKindEnum eProblemKind);
  virtual ~SettingsValidatorProblem();
  virtual CXString GetDumpDisplayString(bool fVerbose) = 0;
  virtual void Dump(bool fVerbose) const = 0;

  SettingIdentifier m_ParentIdWithContext;
  OdqSharedPtr<AttributeId> m_shpoProblemAttributeId;
  SettingIdentifier m_ProblemAttributeIdWithContext;
  ProblemKindEnum m_eProblemKind;
};
