// The feature cloning handler: media size options supported anywhere but at
// the job's own media collection and inside the fax collection take over the
// job's page sizes and size ranges.
#include <gtest/gtest.h>

#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "FeatureCloningHandler.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::Support;

// A handler started on a model that supports nothing yet. Clones therefore come into being through
// the paths a test adds, and the checks ask the model's capabilities, not the handler.
struct CloningRig {
  CloningRig() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // Supports each collection of the path in its parent, and the option last.
  void SupportPath(const SettingIdentifier& kroOption) {
    // Walks down from the job: for the front cover's option it adds the cover to the job, then the
    // media collection to the cover, then the option to that collection. One notification covers
    // the whole path.
    SettingIdentifier oParent;
    for (const auto& krPair : kroOption.GetFeatIndexPairs()) {
      m_oModel.m_oCapabilities.AddSupportedFeatureCapability(oParent, FeatureId(krPair.first), true);
      // The parent is extended after its member is added, so the next pass adds one level deeper.
      // The index goes along, which keeps the 0 of an insert in the path.
      oParent.PushFeature(krPair.first, static_cast<unsigned int>(krPair.second));
    }
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Being a clone is not enough: the master found must be the expected one, so an option tied to
  // the wrong setting fails too.
  bool IsCloneOf(const SettingIdentifier& kroClone, const SettingIdentifier& kroMaster) {
    SettingIdentifier oMaster;
    return m_oModel.m_oCapabilities.IsFeatureClone(kroClone, oMaster) && oMaster == kroMaster;
  }
  // Ignores which master is found; this serves the checks that expect no clone at all.
  bool IsClone(const SettingIdentifier& kroClone) {
    SettingIdentifier oMaster;
    return m_oModel.m_oCapabilities.IsFeatureClone(kroClone, oMaster);
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  FeatureCloningHandler m_oHandler;
};

// The option's width and height under "media-size".
SettingIdentifier SideOf(const SettingIdentifier& kroOption, DM::tagFeatureEnum eSide) {
  // Works on a copy and swaps the last feature before going deeper: cover, media collection, size
  // option becomes cover, media collection, media size, width or height.
  SettingIdentifier o(kroOption);
  o.SetFeatureId(DM::FEAT_MEDIA_SIZE).PushFeature(eSide);
  return o;
}

// Each case checks three settings, the option and the width and height beside it, because they
// must be cloned together or not at all. Each side has the job's matching side as its master.
TEST(FeatureCloningHandlerTest, MediaSizeOptionsBecomeClonesOfTheJobsOwnButTheMasterAndFaxOnes) {
  const SettingIdentifier koMaster(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  struct Case {
    const char* pszWhat;
    SettingIdentifier oOption;
    // False covers two different reasons: the master can't be a clone of itself, and options under
    // the fax collection keep their own sizes however deep they lie.
    bool fClone;
  } kaCases[] = {
      {"the front cover's",
       SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), true},
      {"an insert's",
       SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
       true},
      {"the effective collection's",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
       true},
      {"the master", koMaster, false},
      {"the fax collection's",
       SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION), false},
      {"deep inside the fax collection",
       SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL,
                         DM::FEAT_MEDIA_SIZE_OPTION),
       false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    CloningRig r;
    // The master is supported before the option that is to follow it. In the master's own case the
    // same path is simply added a second time.
    r.SupportPath(koMaster);
    r.SupportPath(c.oOption);
    // An unsupported option is not cloned either, so without this check the cases that expect no
    // clone could pass for the wrong reason.
    ASSERT_TRUE(r.m_oModel.m_oCapabilities.IsSupported(c.oOption, true, true));
    EXPECT_EQ(r.IsCloneOf(c.oOption, koMaster), c.fClone);
    // The sides themselves were never made supported here, so their cloning must follow from the
    // option alone.
    EXPECT_EQ(r.IsCloneOf(SideOf(c.oOption, DM::FEAT_X_DIMENSION),
                          SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION)),
              c.fClone);
    EXPECT_EQ(r.IsCloneOf(SideOf(c.oOption, DM::FEAT_Y_DIMENSION),
                          SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION)),
              c.fClone);
    // Becoming the master of another setting must not turn the job's option into a clone.
    EXPECT_FALSE(r.IsClone(koMaster));
    // Settings that are left out must be passed over quietly, not by way of a failed attempt.
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  }
}

// Sizes and ranges are written at the job's settings after the clones exist and are then read at
// the front cover, where nothing is written. The answer there can come only through the clone.
TEST(FeatureCloningHandlerTest, AClonesSizesAndRangesFollowTheMasters) {
  CloningRig r;
  const SettingIdentifier koMaster(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  r.SupportPath(koMaster);
  // The width is supported in both places here, since a range is set on one and read from the
  // other.
  r.SupportPath(SideOf(koMaster, DM::FEAT_X_DIMENSION));
  r.SupportPath(koCover);
  r.SupportPath(SideOf(koCover, DM::FEAT_X_DIMENSION));
  r.m_oModel.m_oCapabilities.AddOptionsCapability(koMaster, capabilitiestests::Values({7001, 7002}), false);
  // In thousandths of a millimetre: the range runs from 100 mm to 300 mm.
  const Dimension koLeast(100000, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  const Dimension koGreatest(300000, Dimension::UNITS_THOUSANDTHS_OF_MMS);
  r.m_oModel.m_oCapabilities.AddDimensionRangeCapability(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION), koLeast, koGreatest);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();

  std::vector<ValueId> vSizes;
  r.m_oModel.m_oCapabilities.GetSupportedValues(koCover, vSizes);
  EXPECT_EQ(vSizes, capabilitiestests::Values({7001, 7002}));
  Dimension oLeast;
  Dimension oGreatest;
  // The limits are compared below, so the test must stop here if no range was found to fill them.
  ASSERT_TRUE(r.m_oModel.m_oCapabilities.GetDimensionRange(SideOf(koCover, DM::FEAT_X_DIMENSION), oLeast,
                                                           oGreatest, true));
  EXPECT_EQ(oLeast, koLeast);
  EXPECT_EQ(oGreatest, koGreatest);
}

// Uses a second handler, because the rig's own has already cloned the cover's option and would not
// do so again. The late one still has that first cloning ahead of it.
TEST(FeatureCloningHandlerTest, ASettingIsClonedOnceAndOnlyWhileSupported) {
  CloningRig r;
  const SettingIdentifier koMaster(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  r.SupportPath(koMaster);
  // Reported while not supported: not cloned.
  r.SupportPath(koCover);
  // Undoes the clone made by the rig's handler, so that a clone found later must be a new one.
  r.m_oModel.m_oCapabilities.EndFeatureClone(koCover);
  FeatureCloningHandler oLate;
  oLate.RegisterForIntegrateSourceDataChanges(r.m_oModel);
  oLate.IntegrateSourceData(r.m_oIntegrator);
  // Removing the capability is itself a change, so the late handler is notified of the option at a
  // moment when it is not supported.
  r.m_oModel.m_oCapabilities.RemoveFeatureCapability(koCover);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_FALSE(r.IsClone(koCover));

  // Supported again: cloned now.
  r.SupportPath(koCover);
  // The refusal above must not count as the one cloning: the late handler may still clone the
  // option once it is supported.
  EXPECT_TRUE(r.IsCloneOf(koCover, koMaster));

  // A later notification for a setting already cloned changes nothing.
  r.m_oModel.m_oCapabilities.EndFeatureClone(koCover);
  r.m_oModel.m_oCapabilities.RemoveFeatureCapability(koCover);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  r.SupportPath(koCover);
  EXPECT_FALSE(r.IsClone(koCover));
}

// The path tests are called on the class and need neither model nor handler. The support test is
// the exception, as it has to ask the capabilities.
TEST(FeatureCloningHandlerTest, TheSettingTestsReadThePath) {
  // Never given an integrator, which is the state the last check of this test needs.
  FeatureCloningHandler oHandler;
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  EXPECT_TRUE(FeatureCloningHandler::IsNotifiedFeatureMediaSizeOption(koCover));
  // The path must end in the size option; the collection that would hold it does not count.
  EXPECT_FALSE(FeatureCloningHandler::IsNotifiedFeatureMediaSizeOption(
      SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL)));
  // The master is the option directly in the job's media collection. The cover's path ends in the
  // same two features but has a place in front of them, so it must not match.
  EXPECT_TRUE(FeatureCloningHandler::IsMasterFeature(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION)));
  EXPECT_FALSE(FeatureCloningHandler::IsMasterFeature(koCover));
  // The fax collection is recognised at the head of the path, even with a cover between it and the
  // option.
  EXPECT_TRUE(FeatureCloningHandler::IsFaxFeature(SettingIdentifier(
      DM::FEAT_FAX_OUT_COL, DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION)));
  EXPECT_FALSE(FeatureCloningHandler::IsFaxFeature(koCover));
  // Without the model's capabilities nothing counts as supported.
  recordedreports::ClearReports();
  // Without capabilities to ask, the answer must be false, and the missing pointer must be
  // reported exactly once instead of being used.
  EXPECT_FALSE(oHandler.IsMediaSizeSupported(koCover));
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_pCapabilitiesIntegrator"), 1u);
}

}  // namespace
