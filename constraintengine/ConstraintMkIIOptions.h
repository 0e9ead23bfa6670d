#pragma once
// How one constraint behaves. Every option is either specified or absent;
// a getter answers the effective value (some defaults depend on the type),
// while operator|, operator== and the dump texts tell absent from present.
// Joining two different specified values reports the conflict and takes the
// right side's. Objects live in the calling thread's pool of the model
// library.
#include <cstddef>
#include <optional>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IConstraintMsgRequest.h"
#include "OdqSharedPtr.h"

class IConstraintMsgRequest;

class HUBMODEL_API ConstraintMkIIOptions {
 public:
  typedef DataModelIds::ConstraintType ConstraintType;
  typedef DataModelIds::DisableBehaviorEnum DisableBehaviorEnum;
  typedef DataModelIds::AllowOrPreventCapabilityRemovalEnum AllowOrPreventCapabilityRemovalEnum;
  typedef DataModelIds::DisableBasedOnFeaturePriorityEnum DisableBasedOnFeaturePriorityEnum;
  typedef DataModelIds::AllowOrPreventRollbackEnum AllowOrPreventRollbackEnum;
  typedef DataModelIds::IsCBRConstraintEnum IsCBRConstraintEnum;
  typedef DataModelIds::ConstraintDebugEnum ConstraintDebugEnum;
  typedef OdqSharedPtr<IConstraintMsgRequest, SharedPtrCompare<IConstraintMsgRequest>> MsgRequestPtr;

  ConstraintMkIIOptions();
  // Synchronization also specifies DBE_DISABLE_NOTHING and RB_PREVENT_ROLLBACK.
  ConstraintMkIIOptions(ConstraintType eType);  // NOLINT: each option converts
  ConstraintMkIIOptions(DisableBehaviorEnum e);  // NOLINT
  ConstraintMkIIOptions(AllowOrPreventCapabilityRemovalEnum e);  // NOLINT
  ConstraintMkIIOptions(DisableBasedOnFeaturePriorityEnum e);  // NOLINT
  ConstraintMkIIOptions(AllowOrPreventRollbackEnum e);  // NOLINT
  ConstraintMkIIOptions(IsCBRConstraintEnum e);  // NOLINT
  ConstraintMkIIOptions(ConstraintDebugEnum e);  // NOLINT
  ConstraintMkIIOptions(unsigned int uiInfoBtnMsgResId);  // NOLINT
  ConstraintMkIIOptions(const MsgRequestPtr& kroRequest);  // NOLINT
  ConstraintMkIIOptions(DataModelIds::ObserverPriorityEnum ePriority);  // NOLINT
  ConstraintMkIIOptions(const ConstraintMkIIOptions& kroOther);
  ConstraintMkIIOptions& operator=(const ConstraintMkIIOptions& kroOther);
  ~ConstraintMkIIOptions();
  OdqSharedPtr<ConstraintMkIIOptions> Clone() const;

  ConstraintType GetConstraintType() const;
  DisableBehaviorEnum GetDisableBehaviorEnum() const;
  AllowOrPreventCapabilityRemovalEnum GetAllowOrPreventCapabilityRemovalEnum() const;
  DisableBasedOnFeaturePriorityEnum GetDisableBasedOnFeaturePriorityEnum() const;
  AllowOrPreventRollbackEnum GetAllowOrPreventRollbackEnum() const;
  ConstraintDebugEnum GetConstraintDebugEnum() const;
  unsigned int GetInfoBtnMsgId() const;
  DataModelIds::ObserverPriorityEnum GetPriority() const;
  MsgRequestPtr GetConstraintMsgRequest() const { return m_shpoConstraintMsgRequest; }
  bool IsCbr() const { return m_apeIsCbrConstraint == DataModelIds::CBR_TRUE; }
  bool IsDisableBehaviorSpecified() const { return m_apeDisableBehavior.has_value(); }

  void SetConstraintType(ConstraintType e) { m_apeConstraintType = e; }
  void SetDisableBehaviorEnum(DisableBehaviorEnum e) { m_apeDisableBehavior = e; }
  void SetAllowOrPreventCapabilityRemovalEnum(AllowOrPreventCapabilityRemovalEnum e) { m_apeAllowOrPreventCapabilityRemoval = e; }
  void SetDisableBasedOnFeaturePriorityEnum(DisableBasedOnFeaturePriorityEnum e) { m_apeDisableBasedOnFeaturePriority = e; }
  void SetAllowOrPreventRollbackEnum(AllowOrPreventRollbackEnum e) { m_apeAllowOrPreventRollback = e; }
  void SetIsCbr(bool fIsCbr) { m_apeIsCbrConstraint = fIsCbr ? DataModelIds::CBR_TRUE : DataModelIds::CBR_FALSE; }
  void SetConstraintDebugEnum(ConstraintDebugEnum e) { m_apeConstraintDebug = e; }
  void SetInfoBtnMsgId(unsigned int ui) { m_apuiConstrInfoBtnMsgResId = ui; }
  void SetConstraintMsgRequest(const MsgRequestPtr& kro) { m_shpoConstraintMsgRequest = kro; }
  void SetPriority(DataModelIds::ObserverPriorityEnum e) { m_apePriority = e; }

  ConstraintMkIIOptions operator|(const ConstraintMkIIOptions& kroRightHandSide) const;
  bool operator==(const ConstraintMkIIOptions& kroOther) const;
  // Each option the left side specifies must be specified and greater on the
  // right; not a strict weak order.
  bool operator<(const ConstraintMkIIOptions& kroOther) const;

  // The name when specified; empty, or "*<default>" when defaults are asked.
  CXString GetConstraintTypeDumpDisplayString(bool fShowDefaults) const;
  CXString GetDisableBehaviorDumpDisplayString(bool fShowDefaults) const;
  CXString GetAllowOrPreventCapabilityRemovalDumpDisplayString(bool fShowDefaults) const;
  CXString GetDisableBasedOnFeaturePriorityDumpDisplayString(bool fShowDefaults) const;
  CXString GetAllowOrPreventRollbackDumpDisplayString(bool fShowDefaults) const;
  CXString GetIsCbrConstraintDumpDisplayString(bool fShowDefaults) const;
  CXString GetConstraintDebugDumpDisplayString(bool fShowDefaults) const;
  CXString GetConstrInfoBtnMsgResIdDumpDisplayString(bool fShowDefaults) const;
  CXString GetPriorityDumpDisplayString(bool fShowDefaults) const;
  // Each specified option's text followed by ", ".
  CXString GetDumpDisplayString(bool fVerbose) const;
  void Dump(bool, ULONGLONG) const {}

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  std::optional<ConstraintType> m_apeConstraintType;
  std::optional<DisableBehaviorEnum> m_apeDisableBehavior;
  std::optional<AllowOrPreventCapabilityRemovalEnum> m_apeAllowOrPreventCapabilityRemoval;
  std::optional<DisableBasedOnFeaturePriorityEnum> m_apeDisableBasedOnFeaturePriority;
  std::optional<AllowOrPreventRollbackEnum> m_apeAllowOrPreventRollback;
  std::optional<IsCBRConstraintEnum> m_apeIsCbrConstraint;
  std::optional<ConstraintDebugEnum> m_apeConstraintDebug;
  std::optional<unsigned int> m_apuiConstrInfoBtnMsgResId;
  MsgRequestPtr m_shpoConstraintMsgRequest;
  std::optional<DataModelIds::ObserverPriorityEnum> m_apePriority;
};
