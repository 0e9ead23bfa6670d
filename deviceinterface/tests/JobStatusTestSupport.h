/*
 * Lets a job-status test seed an object with jobs, pass them to a model and compare the outcome as
 * plain text. Records built by Active and Completed go into the lists of an OpenJobStatus,
 * AfterDownload has the object write them to a model, and ModelJobs turns that model's list into
 * structs of text and numbers. The model must be populated from JobModelSource before
 * AfterDownload, because that source declares the features of the job list.
 */
#pragma once
// Shared pieces of the job-status tests: the object opened up for the tests,
// a model with the job list, and readers of what the model shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BidiTestSupport.h"
#include "DateTimeFeatureRef.h"
#include "FeatureIdList.h"
#include "IntegerFeatureRef.h"
#include "JobStatus.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "UtcTime.h"

namespace jobstatustest {

namespace DM = DataModelIds;

inline FeatureId JtF(const char16_t* psz) { return FeatureId(CXString(psz)); }
inline DM::tagValueEnum JtV(const char16_t* pszFeature, const char16_t* pszValue) {
  return ValueId(JtF(pszFeature), CXString(pszValue)).GetValueEnum();
}
// Narrows by a cast, one code unit to one char, so text beyond ASCII does not come out as UTF-8:
// U+00E4 becomes the single byte E4. The loop ends at the first zero character.
inline std::string JtText(const CXString& krcs) {
  std::string str;
  for (const WCHAR* p = krcs.GetLpcwstr(); *p != 0; ++p) str.push_back(static_cast<char>(*p));
  return str;
}
// The keyword of a value, "" for unspecified.
inline std::string JtKeyword(DM::tagValueEnum e) {
  return e == DM::VAL_UNSPECIFIED ? std::string() : JtText(ValueId(e).GetValueName());
}

// The accessors return references to the object's own lists or set its fields directly, without a
// lock here, so a test changes what the object itself works on. Prepare is the set-up that goes
// with them, since it asks for no updates.
class OpenJobStatus : public JobStatus {
 public:
  OpenJobStatus(const char16_t* pszRead = u"public", const char16_t* pszWrite = u"private")
      : JobStatus(CXString(pszRead), CXString(pszWrite)) {
    // Assigned in the body because a base class member cannot stand in this class's initializer
    // list.
    m_dwCancelSettleMs = 10;
  }
  // The threads call into this object: they end before its own part goes.
  ~OpenJobStatus() override { ShutDownThreads(); }
  // The product and printer as Initialize takes them, without starting anything.
  void Prepare(ProductData* pProduct, const char16_t* pszPort) {
    Initialize(UPDATE_NEVER, CXString(pszPort), pProduct, false);
  }
  using JobStatus::DownloadJobs;
  using JobStatus::GetFennickJobStatus;
  using JobStatus::GetPellorJobStatus;
  using JobStatus::GetQlnkJobStatus;
  using JobStatus::GetTarvosJobStatus;
  std::list<_ActiveJob>& Active() { return m_lActiveJobs; }
  std::list<_CompletedJob>& Completed() { return m_lCompletedJobs; }
  bool Changed() const { return m_bJobDataChanged; }
  void SetChanged(bool f) { m_bJobDataChanged = f; }
  bool StopsLooping() const { return m_bStopLooping; }
  void SetPort(const char16_t* psz) { m_sPort = CXString(psz); }
  std::string Answer() const { return biditest::Text(m_oQlnkJobsAnswer); }
  void SetAnswer(const std::string& krstr) { m_oQlnkJobsAnswer.assign(krstr.begin(), krstr.end()); }
  std::string PrinterUri() const { return JtText(m_sPrinterUri); }
  void SetPrinterUri(const char16_t* psz) { m_sPrinterUri = CXString(psz); }
  void SetLanguage(const char16_t* psz) { m_sNaturalLanguage = CXString(psz); }
  // The model thread's turn after a download.
  bool AfterDownload(FeatureServices& ro) {
    // The pointer stays set after the return, so the model behind these services has to live as
    // long as the object may still use it.
    m_pFeatureServices = &ro;
    return UpdateDataModelWithBidiInfo();
  }
};

// Builds one record, while OpenJobStatus::Active() returns the whole list, so a test writes
// o.Active().push_back(Active(...)). The fixed owners, alice here and bob in Completed, tell the
// two kinds of record apart.
inline JobStatus::_ActiveJob Active(const char16_t* pszName, DM::tagValueEnum eReason, int iCopies,
                                    const char16_t* pszSubmitted, const char16_t* pszKey,
                                    const char16_t* pszClient = u"") {
  JobStatus::_ActiveJob o;
  o.ClientJobId = CXString(pszClient);
  o.JobName = CXString(pszName);
  o.JobOwner = CXString(u"alice");
  o.JobStateReason = eReason;
  o.Copies = iCopies;
  o.JobSubmitTime = CXString(pszSubmitted);
  o.DeviceJobId = CXString(pszKey);
  return o;
}
inline JobStatus::_CompletedJob Completed(const char16_t* pszName, DM::tagValueEnum eReason, const char16_t* pszClient,
                                          const char16_t* pszEnded) {
  JobStatus::_CompletedJob o;
  o.ClientJobId = CXString(pszClient);
  o.JobName = CXString(pszName);
  o.JobOwner = CXString(u"bob");
  o.JobStateReason = eReason;
  o.JobCompleteTime = CXString(pszEnded);
  return o;
}

// A printer model with the job list the object writes.
class JobModelSource : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oTop;
    oTop.AddFeature(JtF(u"job-object-attributes"));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    FeatureIdList oMembers;
    for (const char16_t* psz : {u"job-name", u"job-originating-user-name", u"job-copies", u"job-id", u"job-state",
                                u"job-id-from-client", u"date-time-at-creation", u"date-time-at-completed"})
      oMembers.AddFeature(JtF(psz));
    SettingIdentifier oList(DM::CAPTYPE_NO_MORE_ENUMS);
    oList.PushFeature(JtF(u"job-object-attributes"));
    roCaps.AddListOfFeaturesSupportedCapability(oList, oMembers, true);
    // Works on a copy: pushing job-state gives the path job-object-attributes/job-state and leaves
    // oList one level up, ready for the two integer features below.
    SettingIdentifier oState = oList;
    oState.PushFeature(JtF(u"job-state"));
    std::vector<ValueId> vStates;
    for (const char16_t* psz : {u"3", u"4", u"5", u"6", u"7", u"8", u"9"}) vStates.push_back(ValueId(JtF(u"job-state"), CXString(psz)));
    roCaps.AddOptionsCapability(oState, vStates, true);
    for (const char16_t* psz : {u"job-copies", u"job-id"}) {
      SettingIdentifier o = oList;
      o.PushFeature(JtF(psz));
      // The start value -1 in ModelJob lies outside this range, so it cannot be mistaken for a
      // declared id or copy count.
      roCaps.AddIntegerRangeCapability(o, 0, 100000);
    }
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// One item of the model's job list, as text.
struct ModelJob {
  int iJobId = -1;
  std::string strName, strOwner, strState, strClient, strTime;
  int iCopies = -1;
};
inline std::vector<ModelJob> ModelJobs(DataModelFeatureServices& ro) {
  std::vector<ModelJob> v;
  ListOfValuesRef oJobs = ro.GetListOfValues(SettingIdentifier(JtF(u"job-object-attributes")));
  for (unsigned int i = 0; i < oJobs.GetNumItems(); ++i) {
    ListOfFeaturesRef oItem = oJobs.GetListOfFeatures(i);
    ModelJob o;
    oItem.GetIntegerFeature(JtF(u"job-id")).GetValue(o.iJobId, DM::E_UNSUPPORTED_OK);
    oItem.GetIntegerFeature(JtF(u"job-copies")).GetValue(o.iCopies, DM::E_UNSUPPORTED_OK);
    CXString cs;
    if (oItem.GetStringFeature(JtF(u"job-name")).GetValue(cs, DM::E_UNSUPPORTED_OK)) o.strName = JtText(cs);
    // One string serves the text reads in turn; emptying it keeps the text of one member from
    // standing there when the next is read.
    cs.Empty();
    if (oItem.GetStringFeature(JtF(u"job-originating-user-name")).GetValue(cs, DM::E_UNSUPPORTED_OK))
      o.strOwner = JtText(cs);
    cs.Empty();
    if (oItem.GetStringFeature(JtF(u"job-id-from-client")).GetValue(cs, DM::E_UNSUPPORTED_OK)) o.strClient = JtText(cs);
    ValueId oState(DM::VAL_UNSPECIFIED);
    oItem.GetOptionFeature(JtF(u"job-state")).GetValue(oState, DM::E_UNSUPPORTED_OK);
    o.strState = JtKeyword(oState.GetValueEnum());
    // Both dates land in strTime, and the completion is read second, so it wins when an item has
    // both: created at 10:00 and completed at 10:05 gives 10:05. The text is in the time's
    // original zone, without naming that zone, so the zone of the test machine does not enter.
    for (const char16_t* psz : {u"date-time-at-creation", u"date-time-at-completed"}) {
      UtcTime oTime;
      if (oItem.GetDateTimeFeature(JtF(psz)).GetValue(oTime, DM::E_UNSUPPORTED_OK))
        o.strTime = JtText(oTime.FormatTimeInOriginalTimeZone(CXString(u"%Y-%m-%dT%H:%M:%S")));
    }
    v.push_back(o);
  }
  return v;
}

}  // namespace jobstatustest
