#include "CbrContext.h"

#include <algorithm>
#include <set>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "JobCreationTimes.h"
#include "ListOfValuesSettingsReference.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "Settings.h"

namespace DM = DataModelIds;

namespace cbrcontext {

// Reads a list of applications; present when specified and not empty.
bool ReadApplications(Settings& roSettings, const SettingIdentifier& kroId, std::vector<ValueId>& rvApplications) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  rvApplications.clear();
  roSettings.GetListOfOptions(kroId, eState).GetVectorOfValues(rvApplications);
  return eState == Settings::SSET_SPECIFIED && !rvApplications.empty();
}

bool SameValueSets(const std::vector<ValueId>& krvA, const std::vector<ValueId>& krvB) {
  return std::set<ValueId>(krvA.begin(), krvA.end()) == std::set<ValueId>(krvB.begin(), krvB.end());
}

// The list gathered per weekday, as the messages show it.
JobCreationTimes Normalised(const JobCreationTimes& kroTimes) {
  JobCreationTimes oCopy(kroTimes);
  oCopy.MergeFrom(kroTimes);
  return oCopy;
}

CXString JoinValueDumps(const std::vector<ValueId>& krvValues) {
  CXString csText;
  for (size_t i = 0; i < krvValues.size(); ++i) {
    if (i != 0) csText += u", ";
    csText += krvValues[i].GetDumpDisplayString(false);
  }
  return csText;
}

void AppendPart(CXString& rcsText, const CXString& krcsPart) {
  if (!rcsText.IsEmpty()) rcsText += u"; ";
  rcsText += krcsPart;
}

}  // namespace cbrcontext

CbrContext::CbrContext()
    : m_fContextApplies(true),
      m_fUserNameRestricted(false),
      m_oCurrentApplication(DM::VAL_APPLICATIONS_UNKNOWN_APPLICATION),
      m_fApplicationMatched(false),
      m_fRestrictedApplicationsPresent(false),
      m_fUnrestrictedApplicationsPresent(false),
      m_fContainsTimeRestriction(false),
      m_fTimeRestrictedNow(false),
      m_apoJobCreationTimes(std::make_unique<JobCreationTimes>()) {}

CbrContext::CbrContext(const CbrContext& kroOther)
    : m_fContextApplies(kroOther.m_fContextApplies),
      m_fUserNameRestricted(kroOther.m_fUserNameRestricted),
      m_csUserName(kroOther.m_csUserName),
      m_csUserDomain(kroOther.m_csUserDomain),
      m_oCurrentApplication(kroOther.m_oCurrentApplication),
      m_fApplicationMatched(kroOther.m_fApplicationMatched),
      m_fRestrictedApplicationsPresent(kroOther.m_fRestrictedApplicationsPresent),
      m_vRestrictedApplications(kroOther.m_vRestrictedApplications),
      m_fUnrestrictedApplicationsPresent(kroOther.m_fUnrestrictedApplicationsPresent),
      m_vUnrestrictedApplications(kroOther.m_vUnrestrictedApplications),
      m_fContainsTimeRestriction(kroOther.m_fContainsTimeRestriction),
      m_fTimeRestrictedNow(kroOther.m_fTimeRestrictedNow),
      m_apoJobCreationTimes(kroOther.m_apoJobCreationTimes
                                ? std::make_unique<JobCreationTimes>(*kroOther.m_apoJobCreationTimes)
                                : std::make_unique<JobCreationTimes>()) {}

CbrContext::~CbrContext() = default;

bool CbrContext::PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings,
                                      int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                                      const struct tm& krtmCheckTime) {
  using namespace cbrcontext;
  const SettingIdentifier oContextId =
      roCbrSettings.GetUpdatedContextForAttribute(kroCbrInstanceId, FeatureId(DM::FEAT_CONTEXT), false);
  const SettingIdentifier oUserNameId =
      roCbrSettings.GetUpdatedContextForAttribute(oContextId, FeatureId(DM::FEAT_USER_NAME), false);
  const SettingIdentifier oUserDomainId =
      roCbrSettings.GetUpdatedContextForAttribute(oContextId, FeatureId(DM::FEAT_USER_DOMAIN), false);
  const SettingIdentifier oApplicationsId =
      roCbrSettings.GetUpdatedContextForAttribute(oContextId, FeatureId(DM::FEAT_APPLICATIONS), false);
  const SettingIdentifier oAllButId = roCbrSettings.GetUpdatedContextForAttribute(
      oContextId, FeatureId(DM::FEAT_APPLICATIONS_ALL_BUT), false);

  m_fUserNameRestricted = roCbrSettings.GetStringValue(oUserNameId, m_csUserName) == Settings::SSET_SPECIFIED;
  const Settings::SettingsStateEnum eUserDomainState = roCbrSettings.GetStringValue(oUserDomainId, m_csUserDomain);
  X_ASSERT(((Settings::SSET_SPECIFIED != eUserDomainState) || m_fUserNameRestricted),
           u"Not expecting user-domain to be specified (%s) when user-name is not. The driver will continue "
           u"to work, "
           u"but this is probably a bug in the device response. Tell Selvo if you see this message.",
           m_csUserDomain.GetLpcwstr());

  m_oCurrentApplication = kroCurrentApplication;
  m_fRestrictedApplicationsPresent = ReadApplications(roCbrSettings, oApplicationsId, m_vRestrictedApplications);
  m_fUnrestrictedApplicationsPresent = ReadApplications(roCbrSettings, oAllButId, m_vUnrestrictedApplications);
  X_ASSERT((!AreThereRestrictedApplications() || !AreThereUnrestrictedApplications()),
           u"Encountered a CBR definition containing both applications and applications-all-but. The QTSY "
           u"Set Spec 62 "
           u"says that only 1 may appear in a particular CBR. Only applications will be used when generating "
           u"constraints. %s",
           kroCbrInstanceId.GetDumpDisplayString(true, true).GetLpcwstr());

  m_fApplicationMatched = false;
  if (m_fUnrestrictedApplicationsPresent)
    m_fApplicationMatched = std::find(m_vUnrestrictedApplications.begin(), m_vUnrestrictedApplications.end(),
                                      m_oCurrentApplication) == m_vUnrestrictedApplications.end();
  if (!m_fApplicationMatched && m_fRestrictedApplicationsPresent)
    m_fApplicationMatched = std::find(m_vRestrictedApplications.begin(), m_vRestrictedApplications.end(),
                                      m_oCurrentApplication) != m_vRestrictedApplications.end();
  if ((m_fRestrictedApplicationsPresent || m_fUnrestrictedApplicationsPresent) && !m_fApplicationMatched)
    m_fContextApplies = false;

  // A missing delta is the device's clock read as ours.
  int32_t iDelta = piRoundedDeviceTimeDelta != nullptr ? *piRoundedDeviceTimeDelta : 0;
  auto apoTimes = std::make_unique<JobCreationTimes>();
  if (apoTimes->PopulateFromSettings(oContextId, roCbrSettings, iDelta)) {
    m_apoJobCreationTimes = std::move(apoTimes);
    m_fContainsTimeRestriction = true;
    m_fTimeRestrictedNow = false;
    for (const OdqSharedPtr<JobCreationTimeEntry>& kshpoEntry : m_apoJobCreationTimes->GetJobCreationTimeList()) {
      if (kshpoEntry && kshpoEntry->IsDayAndTimeRestricted(krtmCheckTime)) {
        m_fTimeRestrictedNow = true;
        break;
      }
    }
    if (!m_fTimeRestrictedNow) m_fContextApplies = false;
  } else {
    m_fContainsTimeRestriction = false;
    m_fTimeRestrictedNow = false;
    m_apoJobCreationTimes = std::make_unique<JobCreationTimes>();
  }

  const bool fHasContext = IsUserRestricted() || AreThereRestrictedApplications() ||
                           AreThereUnrestrictedApplications() || ContainsTimeRestriction();
  X_VERIFY((IsUserRestricted() || AreThereRestrictedApplications() || AreThereUnrestrictedApplications() ||
            ContainsTimeRestriction()),
           u"Encountered a CBR definition without any context information expecting to find at least one of "
           u"user-name, applications, applications-all-but, or job-creation-times. This CBR will be ignored: %s",
           oContextId.GetDumpDisplayString(true, true).GetLpcwstr());
  return fHasContext;
}

bool CbrContext::operator==(const CbrContext& kroOther) const {
  using namespace cbrcontext;
  if (m_fContextApplies != kroOther.m_fContextApplies || m_fUserNameRestricted != kroOther.m_fUserNameRestricted ||
      m_fApplicationMatched != kroOther.m_fApplicationMatched ||
      m_fRestrictedApplicationsPresent != kroOther.m_fRestrictedApplicationsPresent ||
      m_fUnrestrictedApplicationsPresent != kroOther.m_fUnrestrictedApplicationsPresent ||
      m_fContainsTimeRestriction != kroOther.m_fContainsTimeRestriction ||
      m_fTimeRestrictedNow != kroOther.m_fTimeRestrictedNow)
    return false;
  if (m_csUserName.Compare(kroOther.m_csUserName.GetLpcwstr()) != 0 ||
      m_csUserDomain.Compare(kroOther.m_csUserDomain.GetLpcwstr()) != 0 ||
      m_oCurrentApplication != kroOther.m_oCurrentApplication)
    return false;
  if (m_fRestrictedApplicationsPresent && !SameValueSets(m_vRestrictedApplications, kroOther.m_vRestrictedApplications))
    return false;
  if (m_fUnrestrictedApplicationsPresent &&
      !SameValueSets(m_vUnrestrictedApplications, kroOther.m_vUnrestrictedApplications))
    return false;
  if (m_fContainsTimeRestriction) {
    if (!m_apoJobCreationTimes || !kroOther.m_apoJobCreationTimes)
      return !m_apoJobCreationTimes == !kroOther.m_apoJobCreationTimes;
    const JobCreationTimes koThis = Normalised(*m_apoJobCreationTimes);
    const JobCreationTimes koOther = Normalised(*kroOther.m_apoJobCreationTimes);
    const JobCreationTimes::EntryVectorType& krvThis = koThis.GetJobCreationTimeList();
    const JobCreationTimes::EntryVectorType& krvOther = koOther.GetJobCreationTimeList();
    if (krvThis.size() != krvOther.size()) return false;
    for (size_t i = 0; i < krvThis.size(); ++i) {
      if (!krvThis[i] || !krvOther[i]) {
        if (!krvThis[i] != !krvOther[i]) return false;
        continue;
      }
      if (!krvThis[i]->HasSameDaysAndPeriods(*krvOther[i])) return false;
    }
  }
  return true;
}

CXString CbrContext::GetDumpDisplayString() const {
  using namespace cbrcontext;
  CXString csText;
  if (m_fUserNameRestricted) {
    CXString csUser(u"If User = ");
    csUser += m_csUserName;
    if (!m_csUserDomain.IsEmpty()) {
      csUser += u" @ ";
      csUser += m_csUserDomain;
    }
    AppendPart(csText, csUser);
  }
  if (m_fRestrictedApplicationsPresent)
    AppendPart(csText, CXString(u"If App is one of ") + JoinValueDumps(m_vRestrictedApplications));
  if (m_fUnrestrictedApplicationsPresent)
    AppendPart(csText, CXString(u"If App is NOT one of ") + JoinValueDumps(m_vUnrestrictedApplications));
  if (m_fContainsTimeRestriction) {
    X_ASSERT(0 != m_apoJobCreationTimes.get());
    CXString csTime(u"If Time matches ");
    if (m_apoJobCreationTimes) {
      const JobCreationTimes::EntryVectorType& krvEntries = m_apoJobCreationTimes->GetJobCreationTimeList();
      for (size_t i = 0; i < krvEntries.size(); ++i) {
        if (i != 0) csTime += u"; ";
        if (krvEntries[i]) csTime += krvEntries[i]->GetDumpDisplayString();
      }
    }
    csTime += u" [Current time does";
    csTime += m_fTimeRestrictedNow ? u"]" : u" NOT]";
    AppendPart(csText, csTime);
  }
  return csText;
}
