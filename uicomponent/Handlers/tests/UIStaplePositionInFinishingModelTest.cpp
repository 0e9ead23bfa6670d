// The staple-position handler as the simple finishing manager creates it:
// made when a positioned single staple is offered, attached with the current
// settings, and keeping the staple position in step with the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../Misc/tests/SimpleFinishingTestModel.h"
#include "BooleanFeatureRef.h"
#include "DataModelIds.h"
#include "RecordedReports.h"
#include "UIStaplePositionHandler.h"

namespace DM = DataModelIds;

namespace staplepositionmodeltest {

// The job's layout, booklet and effective paper the position is computed from.
inline void StapleLayoutFacts(SourceDataIntegratorInterfaces& ro) {
  using handlertest::Options;
  using handlertest::Supported;
  Supported(ro, u"", {u"kvnd-ms-orientation", u"kvnd-page-layout", u"kvnd-booklet", u"kvnd-effective-col"});
  Options(ro, u"kvnd-ms-orientation", {u"ms-portrait", u"ms-landscape"});
  Options(ro, u"kvnd-page-layout", {u"1-up", u"2-up", u"4-up", u"6-up"});
  Supported(ro, u"kvnd-effective-col", {u"media-col"});
  Supported(ro, u"kvnd-effective-col/media-col", {u"kvnd-media-size-option"});
  Options(ro, u"kvnd-effective-col/media-col/kvnd-media-size-option", {u"iso-a4", u"na-letter", u"na-legal"});
  ro.GetDefaultSettings().GetBooleanFeature(handlertest::Feat(u"kvnd-booklet")).SetValue(false);
}

// A model whose second data source is the simple finishing manager.
struct StaplePositionFinishingModel {
  std::unique_ptr<handlertest::HandlerModel> apoModel;
  std::unique_ptr<simplefinishingtest::SimpleFinishingSource> apoSource;

  StaplePositionFinishingModel(std::vector<const char16_t*> vFinishings, bool fStaplePosition) {
    apoModel = std::make_unique<handlertest::HandlerModel>(u"CONTROLLERFAMILY=T");
    apoSource = std::make_unique<simplefinishingtest::SimpleFinishingSource>(&apoModel->Product());
    // A stapling finisher installed, so that the page's rules keep the staple.
    apoSource->m_sFinisherDocument = simplefinishingtest::kSimpleFinisherDocument;
    simplefinishingtest::SfmFacts oFacts;
    oFacts.vFinishings = std::move(vFinishings);
    oFacts.fStaplePosition = fStaplePosition;
    oFacts.vOutputUnits = {u"hvf", u"not-installed"};
    oFacts.fnMore = StapleLayoutFacts;
    apoModel->Build([oFacts](SourceDataIntegratorInterfaces& ro) { simplefinishingtest::AddFacts(ro, oFacts); },
                    {apoSource.get()});
  }
  UIStaplePositionHandler* Handler() const { return apoSource->m_oManager.getStaplePositionHandler(); }
};

}  // namespace staplepositionmodeltest

TEST(UIStaplePositionInFinishingModel, TheManagerCreatesTheHandlerOnlyForAPositionedSingleStaple) {
  const struct {
    std::vector<const char16_t*> vFinishings;
    bool fStaplePosition, fCreated;
  } kaCases[] = {
      {{u"20"}, true, true},
      {{u"20", u"28"}, true, true},
      {{u"20"}, false, false},  // no staple position: the simple choice alone
      {{u"28"}, true, false},   // no single staple
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.vFinishings.size() * 10 + (k.fStaplePosition ? 1 : 0));
    staplepositionmodeltest::StaplePositionFinishingModel o(k.vFinishings, k.fStaplePosition);
    EXPECT_EQ(o.Handler() != nullptr, k.fCreated);
  }
}

TEST(UIStaplePositionInFinishingModel, TheCreatedHandlerKeepsThePositionInStepWithTheJob) {
  const struct {
    const char16_t* pszOrientation;
    const char16_t* pszLayout;
    const char16_t* pszSize;
    int iPosition;  // 9500 front, 9501 rear
  } kaCases[] = {
      {u"ms-portrait", u"2-up", u"iso-a4", 9501},
      {u"ms-portrait", u"4-up", u"iso-a4", 9500},
      {u"ms-landscape", u"1-up", u"na-letter", 9501},
      {u"ms-portrait", u"1-up", u"na-legal", 9501},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszLayout) + " " + recordedreports::Narrow(k.pszSize));
    staplepositionmodeltest::StaplePositionFinishingModel o({u"20"}, true);
    ASSERT_NE(o.Handler(), nullptr);
    handlertest::HandlerModel& roModel = *o.apoModel;
    // The manager attached the handler with the current settings.
    roModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-20");
    roModel.SetOption(u"kvnd-ms-orientation", k.pszOrientation);
    roModel.SetOption(u"kvnd-page-layout", k.pszLayout);
    roModel.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", k.pszSize);
    EXPECT_EQ(roModel.Option(u"kvnd-staple-position"), k.iPosition);
    EXPECT_EQ(static_cast<int>(o.Handler()->getSimpleStapleInitialValue()), 8061);
    const std::vector<std::u16string> kvList = simplefinishingtest::FinishingsList(roModel.Model());
    EXPECT_NE(std::find(kvList.begin(), kvList.end(), u"20"), kvList.end());
    // A position of the user's own: the simple choice starts at "as set".
    roModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-2002");
    roModel.SetOptionNum(u"kvnd-staple-position", k.iPosition == DM::VAL_STAPLE_POSITION_FRONT
                                                      ? DM::VAL_STAPLE_POSITION_REAR
                                                      : DM::VAL_STAPLE_POSITION_FRONT);
    EXPECT_EQ(static_cast<int>(o.Handler()->getSimpleStapleInitialValue()), 8066);
  }
}

TEST(UIStaplePositionInFinishingModel, TheManagerStartsTheSimpleStapleFromTheHandlersAnswer) {
  const struct {
    bool fOwnPosition;  // the user moved the staple away from the computed position
    int iSimpleStaple;  // 8061 follows the computed position, 8066 keeps the position set
  } kaCases[] = {{false, 8061}, {true, 8066}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fOwnPosition);
    staplepositionmodeltest::StaplePositionFinishingModel o({u"20"}, true);
    ASSERT_NE(o.Handler(), nullptr);
    handlertest::HandlerModel& roModel = *o.apoModel;
    roModel.SetOption(u"kvnd-ms-orientation", u"ms-portrait");
    roModel.SetOption(u"kvnd-page-layout", u"1-up");
    roModel.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"iso-a4");
    roModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-20");
    ASSERT_EQ(roModel.Option(u"kvnd-staple-position"), 9500);
    if (k.fOwnPosition) {
      roModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-2002");
      roModel.SetOptionNum(u"kvnd-staple-position", DM::VAL_STAPLE_POSITION_REAR);
    }
    // The page is set again (not cleared first) from the finishings list,
    // which holds "20".
    o.apoSource->m_oManager.updateFinishingUIFeatures(false);
    EXPECT_EQ(roModel.Option(u"kvnd-ui-finshing-simple-staple"), k.iSimpleStaple);
  }
}

TEST(UIStaplePositionInFinishingModel, SettingThePageAgainAfterAnImportKeepsTheImportedStaple) {
  // Clearing the page first must not take the staple out of the imported
  // finishings list through the page's own rules.
  const struct {
    bool fStaplePosition;
  } kaCases[] = {{true}, {false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fStaplePosition);
    staplepositionmodeltest::StaplePositionFinishingModel o({u"20", u"28"}, k.fStaplePosition);
    handlertest::HandlerModel& roModel = *o.apoModel;
    roModel.SetOption(u"kvnd-ms-orientation", u"ms-portrait");
    roModel.SetOption(u"kvnd-page-layout", u"1-up");
    roModel.SetOption(u"kvnd-effective-col/media-col/kvnd-media-size-option", u"iso-a4");
    roModel.SetOption(u"kvnd-ui-finshing-simple-staple", u"kvnd-20");
    const int kiStaple = roModel.Option(u"kvnd-ui-finshing-simple-staple");
    ASSERT_NE(kiStaple, static_cast<int>(DM::VAL_UNSPECIFIED));
    const std::vector<std::u16string> kvBefore = simplefinishingtest::FinishingsList(roModel.Model());
    ASSERT_NE(std::find(kvBefore.begin(), kvBefore.end(), u"20"), kvBefore.end());
    const int kiPosition = k.fStaplePosition ? roModel.Option(u"kvnd-staple-position") : 0;

    o.apoSource->m_oManager.updateFinishingUIFeatures(true);

    const std::vector<std::u16string> kvAfter = simplefinishingtest::FinishingsList(roModel.Model());
    EXPECT_EQ(kvAfter, kvBefore);
    EXPECT_EQ(roModel.Option(u"kvnd-ui-finshing-simple-staple"), kiStaple);
    EXPECT_NE(roModel.Option(u"kvnd-ui-finshing-simple"), static_cast<int>(DM::VAL_UNSPECIFIED));
    if (k.fStaplePosition) {
      EXPECT_EQ(roModel.Option(u"kvnd-staple-position"), kiPosition);
    }
  }
}
