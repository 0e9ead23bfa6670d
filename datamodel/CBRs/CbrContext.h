#pragma once
// Who, with which application and when one context-based restriction (CBR)
// applies: the user it names, the applications it is for ("applications")
// or not for ("applications-all-but") and its job-creation times. Evaluated
// once, when it is read, against the printing application and the check
// time; the outcome (applies, application matched, time restricted now)
// is fixed from then on. The named user is not compared: the device sends
// the CBRs of the model's user only.
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "ValueId.h"

class Condition;
class JobCreationTimes;
class SettingIdentifier;
class Settings;

class HUBMODEL_API CbrContext {
 public:
  // Applies, "unknown-application", everything else empty or false, an
  // empty job-creation-times list.
  CbrContext();
  // Copies every field; the job-creation-times list is an own copy that
  // shares its entries.
  CbrContext(const CbrContext& kroOther);
  CbrContext& operator=(const CbrContext&) = delete;
  ~CbrContext();

  // Reads the "context" of the CBR item and evaluates it; false (reported)
  // when the CBR names no user, no applications and no times, so that the
  // caller drops it. Inconsistent documents are reported and read as they
  // are.
  bool PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings,
                            int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                            const struct tm& krtmCheckTime);
  // Adds the context's half of a constraint's IF condition (user,
  // applications, time); nothing when the context does not apply.
  void PopulateConstraintCondition(OdqSharedPtr<Condition>& rshpIfCondition) const;

  // Flags, strings and application equal; application lists equal as sets
  // where present; times equal entry by entry after each side is merged.
  bool operator==(const CbrContext& kroOther) const;
  bool operator!=(const CbrContext& kroOther) const { return !(*this == kroOther); }

  bool DoesContextApply() const { return m_fContextApplies; }
  bool IsUserRestricted() const { return m_fUserNameRestricted; }
  const CXString& GetUserName() const { return m_csUserName; }
  const CXString& GetUserDomain() const { return m_csUserDomain; }
  const ValueId& GetCurrentApplication() const { return m_oCurrentApplication; }
  bool DoesApplicationMatch() const { return m_fApplicationMatched; }
  bool AreThereRestrictedApplications() const { return m_fRestrictedApplicationsPresent; }
  const std::vector<ValueId>& GetRestrictedApplications() const { return m_vRestrictedApplications; }
  bool AreThereUnrestrictedApplications() const { return m_fUnrestrictedApplicationsPresent; }
  const std::vector<ValueId>& GetUnrestrictedApplications() const { return m_vUnrestrictedApplications; }
  bool ContainsTimeRestriction() const { return m_fContainsTimeRestriction; }
  bool IsTimeRestrictedNow() const { return m_fTimeRestrictedNow; }
  // Never null after construction.
  const JobCreationTimes* GetJobCreationTimes() const { return m_apoJobCreationTimes.get(); }

  // "If User = ...; If App is one of ...; If Time matches ... [Current time does]".
  CXString GetDumpDisplayString() const;

 private:
  bool m_fContextApplies;
  bool m_fUserNameRestricted;
  CXString m_csUserName;
  CXString m_csUserDomain;
  ValueId m_oCurrentApplication;
  bool m_fApplicationMatched;
  bool m_fRestrictedApplicationsPresent;
  std::vector<ValueId> m_vRestrictedApplications;
  bool m_fUnrestrictedApplicationsPresent;
  std::vector<ValueId> m_vUnrestrictedApplications;
  bool m_fContainsTimeRestriction;
  bool m_fTimeRestrictedNow;
  std::unique_ptr<JobCreationTimes> m_apoJobCreationTimes;
};
