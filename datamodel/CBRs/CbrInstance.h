#pragma once
// One context-based restriction (CBR) of an imported document: its context
// (who, which application, when) and the restrictions it imposes. Only an
// active instance (its context applies) becomes constraints; each of its
// constraints carries it as the request from which the user's message is
// built, without owning it (the CBR list does).
#include <cstdint>
#include <ctime>
#include <memory>

#include "CXString.h"
#include "HubmodelExport.h"
#include "IConstraintMsgRequest.h"
#include "OdqSharedPtr.h"

class CbrConstraintServices;
class CbrContext;
class CbrRestrictionList;
class DataModelObserverInterfaces;
class FeatureId;
class SettingIdentifier;
class Settings;
class SourceDataIntegratorInterfaces;
class ValueId;

class HUBMODEL_API CbrInstance : public IConstraintMsgRequest {
 public:
  // The interfaces are not owned; active, no context, no restrictions.
  explicit CbrInstance(SourceDataIntegratorInterfaces* poSourceDataIntegratorInterfaces);
  // An own copy of the context; the restrictions, which never change once
  // read, are shared with the original.
  CbrInstance(const CbrInstance& kroOther);
  CbrInstance& operator=(const CbrInstance&) = delete;
  ~CbrInstance() override;

  // Equal only to itself; ordered by message type, then by address.
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override;
  bool LessThan(const IConstraintMsgRequest& kroOther) const override;
  void Dump() const override {}

  // Reads the instance's context and restrictions; false when either
  // cannot be used (the caller drops the instance). A context that does not
  // apply makes the instance inactive.
  bool PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings,
                            int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                            const struct tm& krtmCheckTime);

  // Null until populated.
  const CbrContext* GetCbrContext() const { return m_apoCbrContext.get(); }
  const CbrRestrictionList* GetCbrRestrictionList() const { return m_apoCbrRestrictionList.get(); }
  // The feature of the first restriction; FEAT_ANY (reported) without one.
  FeatureId GetTargetFeature() const;
  bool IsActive() const { return m_fActive; }
  // Replaces the restrictions by one forbidding the value (the saved-job
  // copies of the CBR list); the original's restrictions stay as they were.
  void ReplaceWithSingleRestriction(const FeatureId& kroFeatureId, const ValueId& kroValueId);

  // Adds the constraints of an active instance, one per pass of its
  // restrictions; nothing for an inactive one.
  void AddCbrConstraint(CbrConstraintServices& roCbrConstraintServices,
                        DataModelObserverInterfaces& roDataModelObserverInterfaces);

  // "Active: <context>; <restrictions>".
  CXString GetDumpDisplayString() const;

 private:
  SourceDataIntegratorInterfaces* m_poSourceDataIntegratorInterfaces;
  bool m_fActive;
  std::unique_ptr<CbrContext> m_apoCbrContext;
  OdqSharedPtr<CbrRestrictionList> m_apoCbrRestrictionList;
};
