/*
 * Runs UIMRUHandler inside a small data model and checks the recently used lists it keeps for
 * interface entries. MruRig builds the model with the handler attached; a test then names a
 * printer, types texts into an entry and reads the list back as the supported values of a
 * kvnd-priv-mru feature. Naming the printer loads what is stored for it, so it comes before
 * typing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/RecordedReports.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "MRUReaderWriter.h"
#include "PrintExecutionData.h"
#include "StringFeatureRef.h"
#include "UIMRUHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

void MruFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"job-name", u"kvnd-priv-ui-job-name", u"kvnd-printer-name", u"kvnd-media-size-custom-name",
                      u"job-accounting-required"});
  NumOptions(ro, u"job-accounting-required", {DM::VAL_JOB_ACCOUNTING_REQUIRED_NONE, DM::VAL_JOB_ACCOUNTING_REQUIRED_ALL_JOBS, DM::VAL_JOB_ACCOUNTING_REQUIRED_COLOR_JOBS}, 0);
  // Capabilities of the watched entries change while the model integrates.
  for (const char16_t* p : {u"job-name", u"kvnd-media-size-custom-name"})
    ro.GetCapabilitiesIntegrator().AddSupportedCharactersCapability(Path(p), CXString(u"abcdefghijklmnopqrstuvwxyz"));
}

// Holds the model and the handler together. Both members are constructed before the constructor
// body runs, so Build can be handed the handler's address, and the handler, declared last, is
// destroyed before the model.
class MruRig {
 public:
  MruRig() { m_oModel.Build(MruFacts, {&m_oHandler}); }
  HandlerModel m_oModel;
  UIMRUHandler m_oHandler;
  DataModelManager& Model() { return m_oModel.Model(); }
  void NamePrinter(const char16_t* psz) {
    Model().GetOptionFeature(Path(u"kvnd-printer-name"))
        .SetValue(ValueId::GetValueIdForStringValue(Feat(u"kvnd-printer-name"), CXString(psz)), true, false);
  }
  void Event(DM::EventEnum e, const char16_t* pszSetting) {
    Model().ProcessEvent(EventWithFeatureNotification(EventId(e), Path(pszSetting), nullptr));
  }
  // Sets the value first and raises the event second, so the entry already holds the new text when
  // the update is processed.
  void TypeJobName(const char16_t* psz) {
    const ValueId ko = ValueId::GetValueIdForStringValue(Feat(u"kvnd-priv-ui-job-name"), CXString(psz));
    Model().GetOptionFeature(Path(u"kvnd-priv-ui-job-name")).SetValue(ko, true, false);
    Event(DM::EVENT_DRIVER_UI_UPDATE_MRU, u"kvnd-priv-ui-job-name");
  }
  // Keeps the order in which the capabilities list the values, since the tests read recency from
  // it.
  std::vector<std::u16string> Offered(const char16_t* pszMru) {
    std::vector<ValueId> v;
    Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(pszMru), v);
    std::vector<std::u16string> vs;
    for (const ValueId& kro : v) vs.push_back(recordedreports::Str(kro.GetDisplayString()));
    return vs;
  }
};

}  // namespace

TEST(UIMRUHandler, RowsComeIntoUseOnlyWhereTheirEntryIsSupported) {
  MruRig o;
  EXPECT_TRUE(o.m_oHandler.isRowInUse(5)) << "job name";
  EXPECT_TRUE(o.m_oHandler.isRowInUse(4)) << "custom size name";
  EXPECT_FALSE(o.m_oHandler.isRowInUse(0)) << "media description";
  EXPECT_TRUE(o.m_oModel.Supports(u"kvnd-priv-mru-job-name"));
  EXPECT_FALSE(o.m_oModel.Supports(u"kvnd-priv-mru-media-description"));
}

// Typing Report, Budget, Report offers two texts, not three: the second Report takes the front and
// its older copy goes. Text 1031 leaves the list as it was.
TEST(UIMRUHandler, RecordedTextsAreOfferedNewestFirstAndExcludedOnesAreNot) {
  struct Case {
    const char* pszName;
    std::vector<const char16_t*> vpszTyped;
    std::vector<std::u16string> vOffered;
  } const kaCases[] = {
      {"newest first", {u"Report", u"Budget"}, {u"Budget", u"Report"}},
      {"a reused text moves to the front", {u"Report", u"Budget", u"Report"}, {u"Report", u"Budget"}},
      {"text 1031 is never recorded", {u"Report", u"<Use Document Name>"}, {u"Report"}},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    MruRig o;
    o.NamePrinter(u"MRU Printer");
    for (const char16_t* p : k.vpszTyped) o.TypeJobName(p);
    EXPECT_EQ(o.Offered(u"kvnd-priv-mru-job-name"), k.vOffered);
  }
}

TEST(UIMRUHandler, AListSettingRecordsEachKeywordInOrder) {
  MruRig o;
  o.NamePrinter(u"MRU Printer");
  ListOfValuesRef oList = o.Model().GetListOfValues(Path(u"job-accounting-required"));
  // 10328 goes in before 10327, so the names must come back as ALL_JOBS and then NONE.
  for (int i : {10328, 10327}) oList.CreateOptionFeature().SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
  const std::vector<CXString> kv = o.m_oHandler.getListValueNames(Path(u"job-accounting-required"));
  ASSERT_EQ(kv.size(), 2u);
  EXPECT_EQ(kv[0].Compare(ValueId(DM::VAL_JOB_ACCOUNTING_REQUIRED_ALL_JOBS).GetValueName()), 0);
  EXPECT_EQ(kv[1].Compare(ValueId(DM::VAL_JOB_ACCOUNTING_REQUIRED_NONE).GetValueName()), 0);
  // Recording in list order leaves the last name newest, so the offered list is kv[1], then kv[0].
  // The texts are recorded under the entry's path but read from the list feature's.
  for (const CXString& krcs : kv) o.m_oHandler.recordMRUValue(Path(u"kvnd-media-size-custom-name"), krcs);
  EXPECT_EQ(o.Offered(u"kvnd-priv-mru-custom-size"),
            (std::vector<std::u16string>{recordedreports::Str(kv[1]), recordedreports::Str(kv[0])}));
}

TEST(UIMRUHandler, RemoveAllEmptiesTheListAndAFeatureOutsideTheTableIsReported) {
  MruRig o;
  o.NamePrinter(u"MRU Printer");
  o.TypeJobName(u"Report");
  ASSERT_EQ(o.Offered(u"kvnd-priv-mru-job-name").size(), 1u);
  o.Event(DM::EVENT_DRIVER_UI_REMOVE_ALL, u"kvnd-priv-mru-job-name");
  EXPECT_TRUE(o.Offered(u"kvnd-priv-mru-job-name").empty());
  recordedreports::ClearReports();
  // job-name is an entry, not one of the list features this event addresses, so the request ends
  // in one report.
  o.Event(DM::EVENT_DRIVER_UI_REMOVE_ALL, u"job-name");
  EXPECT_EQ(recordedreports::CountReports(u"Unhandled request for MRU Data"), 1u);
}

TEST(UIMRUHandler, ThePrinterNameLoadsTheStoredListsOutsideTheSpoolerOnly) {
  for (bool fSpooler : {false, true}) {
    SCOPED_TRACE(fSpooler);
    MruRig o;
    MRUReaderWriter oStore;
    // The store is filled under the name the rig gives later; naming the printer is what makes the
    // handler load it, and nothing is typed in this test.
    oStore.Initialize(CXString(u"MRU Printer"), nullptr);
    oStore.UpdateMostRecentlyUsedValues(DM::FEAT_PRIV_UI_JOB_NAME, CXString(u"Stored"));
    if (fSpooler) plat::SetPrintExecutionDataForTesting(1, 0);
    recordedreports::ClearReports();
    o.NamePrinter(u"MRU Printer");
    // Reset before the next pass, since the execution data is set outside the rig and would
    // outlast it.
    plat::ResetPrintExecutionDataForTesting();
    EXPECT_EQ(o.Offered(u"kvnd-priv-mru-job-name"), fSpooler ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"Stored"});
  }
}
