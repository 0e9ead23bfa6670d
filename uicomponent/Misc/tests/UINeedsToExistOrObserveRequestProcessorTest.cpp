// Whether a molecule is to exist for its feature, or a summary line to be
// written, by the request number of its definition.
#include <gtest/gtest.h>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "DataModelVocabulary.h"
#include "RecordedReports.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"

namespace {

using namespace handlertest;

struct NeedsDevice {
  int iColor;  // -1: "color-supported" not supported, else its value
  bool fUserId, fOffsetSubset;
};

void NeedsFacts(SourceDataIntegratorInterfaces& ro, const NeedsDevice& krDevice) {
  Supported(ro, u"", {u"adjust-lightness", u"job-password", u"kvnd-ui-offset", u"kvnd-ui-subset", u"job-offset",
                      u"installable-options-actual-col"});
  if (krDevice.iColor >= 0) {
    Supported(ro, u"", {u"color-supported"});
    ro.GetDefaultSettings().GetBooleanFeature(Feat(u"color-supported")).SetValue(krDevice.iColor != 0);
  }
  Supported(ro, u"installable-options-actual-col", {u"installable-hold-for-authentication-actual"});
  NumOptions(ro, u"installable-options-actual-col/installable-hold-for-authentication-actual",
             {DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN, DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID},
             krDevice.fUserId ? DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID : DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN);
  std::vector<int> vi{6362};
  if (krDevice.fOffsetSubset) vi.push_back(6363);
  NumOptions(ro, u"job-offset", vi, 0);
}

TEST(UINeedsToExistOrObserveRequestProcessorTest, FeatureRulesAndTheOffsetSubsetRequests) {
  const struct {
    NeedsDevice oDevice;
    const char16_t* pszFeature;
    int iRequest;
    bool fMolecule;  // else a summary line
    bool fExpected;
    size_t nReports;
  } kaCases[] = {
      {{0, false, false}, u"adjust-lightness", 5, true, true, 0},
      {{1, false, false}, u"adjust-lightness", 5, true, false, 0},
      {{-1, false, false}, u"adjust-lightness", 5, true, false, 0},
      {{0, false, false}, u"adjust-lightness", 6, true, false, 0},
      {{1, true, false}, u"job-password", 10, true, false, 0},
      {{1, false, false}, u"job-password", 10, true, true, 0},
      {{1, true, false}, u"job-password", 3, true, true, 0},
      {{1, false, true}, u"kvnd-ui-offset", 3, true, true, 0},
      {{1, false, true}, u"kvnd-ui-offset", 4, true, false, 0},
      {{1, false, false}, u"kvnd-ui-offset", 4, true, true, 0},
      {{1, false, true}, u"job-offset", 1, false, true, 0},
      {{1, false, false}, u"job-offset", 1, false, false, 0},
      {{1, false, true}, u"kvnd-ui-subset", 8, true, true, 1},
      {{1, false, true}, u"adjust-contrast", 3, true, false, 0},
      {{1, false, true}, u"copies", 3, true, true, 1},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(k.pszFeature)) + " " + std::to_string(k.iRequest));
    HandlerModel o;
    o.Build([&](SourceDataIntegratorInterfaces& ro) { NeedsFacts(ro, k.oDevice); });
    recordedreports::ClearReports();
    UINeedsToExistOrObserveRequestProcessor oProcessor(&o.Model());
    const bool kf = k.fMolecule ? oProcessor.processRequest(Path(k.pszFeature), k.iRequest)
                                : oProcessor.processSummaryRequest(Path(k.pszFeature), k.iRequest);
    EXPECT_EQ(kf, k.fExpected);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), k.nReports);
  }
}

TEST(UINeedsToExistOrObserveRequestProcessorTest, MisuseIsReportedAndAnsweredTrue) {
  HandlerModel o;
  o.Build([](SourceDataIntegratorInterfaces& ro) { NeedsFacts(ro, NeedsDevice{1, false, false}); });
  UINeedsToExistOrObserveRequestProcessor oProcessor(&o.Model());
  recordedreports::ClearReports();
  EXPECT_TRUE(oProcessor.processRequest(Path(u"kvnd-ui-subset"), 8));
  EXPECT_EQ(recordedreports::CountReports(u"NEEDS_TO_OBSERVE_OR_EXIST_NO_REQUEST is passed to \"needsToObserveOrExist\""), 1u);
  EXPECT_TRUE(oProcessor.needsToObserveOrExist(Path(u"kvnd-ui-subset"), 7));
  EXPECT_EQ(recordedreports::CountReports(u"Unsupported NeedsToObserveOrExistRequest - 7"), 1u);
  EXPECT_TRUE(oProcessor.needsToObserveOrExist(Path(u"copies"), 0));
  EXPECT_EQ(recordedreports::CountReports(
                u"((eSourceFeatureEnum == FEAT_JOB_OFFSET) || (eSourceFeatureEnum == FEAT_UI_OFFSET) || (eSourceFeatureEnum == FEAT_UI_SUBSET))"),
            1u);
  EXPECT_EQ(recordedreports::CountReports(u"time to upgrade - "), 1u);
}

}  // namespace
