// The installable options handler: installed hardware reported in the
// current settings takes the coating, media naming and named-paper features
// out of the capabilities, caps the job's media width for a single engine
// and moves media off a post-fuser inserter that is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "Dimension.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "InstallableOptionsCapabilityHandler.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"

namespace installableoptionstests {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using portiontests::SupportedFeatures;

// These seven members are the starting point for the media collection of both contexts. Expected
// results are derived from this list by taking ids away, so a member added here shows up in each
// comparison without another edit.
const std::vector<int32_t> kvIoMediaColMembers = {
    DM::FEAT_MEDIA_KEY,           DM::FEAT_MEDIA_SIZE,         DM::FEAT_MEDIA_DESCRIPTION,
    DM::FEAT_MEDIA_FRONT_COATING, DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_SIDES_COATED,
    DM::FEAT_MEDIA_COATING};
// The job and the front cover both hold these five features. The job gets its further members in
// the rig's constructor, which is why expectations go through Members() instead of using this list
// directly.
const std::vector<int32_t> kvIoContextMembers = {
    DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_USE_MEDIA_BY_NAME,
    DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN};

// Takes its argument by value, so the shared constant lists keep their order. Vector equality
// depends on order, hence both sides of a comparison have to be brought into ascending order
// first.
std::vector<int32_t> Sorted(std::vector<int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Gives krv without the ids in krvGone, in ascending order: {3, 1, 2} without {2} becomes {1, 3}.
// An id in krvGone that krv lacks is ignored, and an empty krvGone gives the sorted input back.
// The rig therefore need not support each id that a test lists as gone.
std::vector<int32_t> Without(const std::vector<int32_t>& krv, const std::vector<int32_t>& krvGone) {
  std::vector<int32_t> v;
  for (int32_t i : krv)
    if (std::find(krvGone.begin(), krvGone.end(), i) == krvGone.end()) v.push_back(i);
  return Sorted(v);
}

// The lists are kept as plain integers so that they can be sorted, searched and compared; the cast
// back to the enumeration happens only here, where the capability calls need a FeatureIdList.
FeatureIdList IoList(const std::vector<int32_t>& krv) {
  FeatureIdList o;
  for (int32_t i : krv) o.AddFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// A model whose job and front cover each hold media, a media collection and
// the naming features, with the installed options collection; the handler is
// started on it as the model starts its data sources.
class InstallableOptionsRig {
 public:
  // The defaults describe the common case: pack offered, no paper catalog, width range present.
  // Each test switches just the flag it is about. The arguments are positional, so leaving out the
  // width range means spelling out the first two as well.
  explicit InstallableOptionsRig(bool fProductivityPackSupported = true, bool fPaperCatalog = false,
                                 bool fWidthRange = true) {
    // Reports are recorded outside the rig, so they are cleared before anything is built; the
    // count in the destructor then covers only what happened during this rig's life.
    recordedreports::ClearReports();
    ICapabilitiesIntegrator& ro = Capabilities();
    std::vector<int32_t> vJob = kvIoContextMembers;
    // The job must also support the front cover, the installed options collection and the page
    // inserts, because the lists added further down hang below these features.
    vJob.insert(vJob.end(),
                {DM::FEAT_COVER_FRONT, DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_PAGE_INSERT});
    if (fPaperCatalog) vJob.push_back(DM::FEAT_PRIV_UI_PAPER_CATALOG);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), IoList(vJob), true);
    // Kept for Members(), since the job's list depends on fPaperCatalog and cannot be recovered
    // from the constants.
    m_vJobMembers = vJob;
    std::vector<int32_t> vOptions = {
        DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
        DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, DM::FEAT_INSTALLABLE_HARD_DRIVE_ACTUAL};
    // Left out, the pack is an unsupported option, which is a different state from a supported
    // pack that reports not installed. The coating test depends on that difference.
    if (fProductivityPackSupported) vOptions.push_back(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL),
                                            IoList(vOptions), true);
    // The job already received its own, longer list above, so only the front cover gets the plain
    // context list here. Adding it for the job too would put the shorter list in place of the one
    // that names the cover and the options.
    for (const SettingIdentifier& kroContext : Contexts()) {
      if (!kroContext.IsFeatJob())
        ro.AddListOfFeaturesSupportedCapability(kroContext, IoList(kvIoContextMembers), true);
      ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL),
                                              IoList(kvIoMediaColMembers), true);
    }
    // Only the job's media size gets dimensions and ranges; the front cover has none, so the width
    // cap can be observed on the job alone.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
                                            IoList({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}), true);
    if (fWidthRange)
      ro.AddDimensionRangeCapability(Width(), Dimension(100.0, Dimension::UNITS_MMS),
                                     Dimension(660.0, Dimension::UNITS_MMS));
    ro.AddDimensionRangeCapability(Height(), Dimension(140.0, Dimension::UNITS_MMS),
                                   Dimension(1300.0, Dimension::UNITS_MMS));
    // The inserts support media here but have no list of media values yet. The test that needs
    // such values adds them after construction.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                            IoList({DM::FEAT_MEDIA}), true);
    // Releases the changes made while building the capabilities before the handler registers, so
    // that it starts from a settled model and later reacts only to what a test reports.
    m_oModel.m_oFeatureChanges.NotifyObservers();

    // The order matters: the handler is given its source data first, then listens for changes,
    // then evaluates the current settings once. No installed option has a value at that moment,
    // and the tests expect this first evaluation to leave the capabilities whole.
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }

  // Makes each test that uses the rig also check that no failure was reported. A test that
  // provokes one on purpose has to count it and clear the reports before the rig goes out of
  // scope.
  ~InstallableOptionsRig() { EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u); }
  // The integrator is built on this rig's own model and the handler is registered with it, so a
  // memberwise copy would stay tied to the first rig.
  InstallableOptionsRig(const InstallableOptionsRig&) = delete;
  InstallableOptionsRig& operator=(const InstallableOptionsRig&) = delete;

  ICapabilitiesIntegrator& Capabilities() { return m_oModel.m_oCapabilities; }
  // An identifier without features stands for the job, which is what IsFeatJob() tells apart in
  // the loops; the second entry is the front cover.
  static std::vector<SettingIdentifier> Contexts() {
    return {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)};
  }
  static SettingIdentifier Width() {
    return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION);
  }
  static SettingIdentifier Height() {
    return SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION);
  }
  // The path under which an installed option is both reported and watched: the options collection
  // followed by the member.
  static SettingIdentifier Option(DM::tagFeatureEnum eMember) {
    return SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eMember);
  }

  // The device reports an installed option; the model releases the change.
  void Report(DM::tagFeatureEnum eMember, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(Option(eMember)).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // What the rig makes the context support.
  std::vector<int32_t> Members(const SettingIdentifier& kroContext) const {
    // Computed from the lists the rig was built with and not read from the model, so it stays the
    // untouched expectation after the handler has removed features.
    return Sorted(kroContext.IsFeatJob() ? m_vJobMembers : kvIoContextMembers);
  }
  // Compared directly with sorted lists, so this relies on SupportedFeatures giving the ids in
  // ascending order.
  std::vector<int32_t> Supported(const SettingIdentifier& kroContext) {
    return SupportedFeatures(m_oModel, kroContext);
  }
  // Appends the media collection to the context: for the job the path is the collection alone, for
  // the cover it is the cover followed by the collection.
  std::vector<int32_t> SupportedInMediaCol(const SettingIdentifier& kroContext) {
    return Supported(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL));
  }

  // The declaration order is needed. The integrator's initializer uses the model, so the model
  // must be constructed first, and in the reverse order of destruction the handler goes before the
  // model it is registered with.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  InstallableOptionsCapabilityHandler m_oHandler;
  std::vector<int32_t> m_vJobMembers;
};

TEST(InstallableOptionsCapabilityHandlerTest,
     AProfessionalMailboxRemovesTheCoatingsOnlyWhileTheProductivityPackIsOffered) {
  // Two units take the coatings away while the pack is supported. The third row repeats the first
  // unit and changes only the pack, the fourth keeps the pack and changes only the unit, so each
  // condition is shown to be necessary by itself.
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eUnit;
    bool fPackSupported;
    bool fRemoved;
  } kaCases[] = {
      {"professional-mff", DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF, true, true},
      {"professional-plus-mff", DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_PLUS_MFF, true, true},
      {"professional-mff without the pack", DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_MFF, false, false},
      {"another unit", DM::VAL_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL_PROFESSIONAL_FINISHER, true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A fresh rig per row, because a feature removed by one row would otherwise still be missing
    // in the next.
    InstallableOptionsRig r(c.fPackSupported);
    // Only the delivery unit is reported. The pack has no value here, so what counts for the
    // coatings is that it is supported, not that it is installed.
    r.Report(DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, c.eUnit);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      // Of the seven members the four coating features go, leaving the media key, the size and the
      // description.
      EXPECT_EQ(r.SupportedInMediaCol(kroContext),
                c.fRemoved ? Without(kvIoMediaColMembers,
                                     {DM::FEAT_MEDIA_SIDES_COATED, DM::FEAT_MEDIA_FRONT_COATING,
                                      DM::FEAT_MEDIA_BACK_COATING, DM::FEAT_MEDIA_COATING})
                           : Sorted(kvIoMediaColMembers));
      // The removal must stay inside the media collection; the features directly under the job and
      // the cover are unchanged in each row.
      EXPECT_EQ(r.Supported(kroContext), r.Members(kroContext));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest,
     AProductivityPackNotInstalledRemovesTheMediaNamingFromEveryContextOfMedia) {
  // The third row reports the change to no value at all, which must have the same effect as not
  // installed: only an explicit installed value keeps the naming features.
  const struct Case {
    const char* pszName;
    DM::tagValueEnum ePack;
    bool fRemoved;
  } kaCases[] = {
      {"installed", DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_INSTALLED, false},
      {"not-installed", DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED, true},
      {"no value", DM::VAL_UNSPECIFIED, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    r.Report(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, c.ePack);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      // For the job four of eight members go, leaving the media collection, the front cover, the
      // installed options and the page inserts. For the cover four of five go, leaving the media
      // collection alone.
      EXPECT_EQ(r.Supported(kroContext),
                c.fRemoved ? Without(r.Members(kroContext), {DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME,
                                                             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                                                             DM::FEAT_NAMED_PAPER_LIST_ORIGIN})
                           : r.Members(kroContext));
      // Inside the collection only the key and the description name a medium. Size and the four
      // coating features remain, five of seven.
      EXPECT_EQ(r.SupportedInMediaCol(kroContext),
                c.fRemoved ? Without(kvIoMediaColMembers, {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_DESCRIPTION})
                           : Sorted(kvIoMediaColMembers));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest, ASingleEngineCapsTheJobWidthAt491MillimetresKeepingTheMinimum) {
  // The expected maximum is the smaller of the offered one and 491 mm for a single engine: 660
  // becomes 491, while 330 stays 330. A dual engine leaves 660 as it is.
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eEngine;
    double dMaximumBeforeMm;
    double dMaximumAfterMm;
  } kaCases[] = {
      {"single", DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_SINGLE, 660.0, 491.0},
      {"dual", DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_DUAL, 660.0, 660.0},
      // Never widened past what the model offers.
      {"single on narrower media", DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_SINGLE, 330.0, 330.0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    // Replaces the rig's range with the row's maximum before the engine is reported, because the
    // handler is expected to read the range that is current when the report arrives.
    r.Capabilities().AddDimensionRangeCapability(InstallableOptionsRig::Width(),
                                                 Dimension(100.0, Dimension::UNITS_MMS),
                                                 Dimension(c.dMaximumBeforeMm, Dimension::UNITS_MMS));
    r.Report(DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, c.eEngine);
    // Both variables are reused for width and height. The reads are asserted, not merely expected,
    // so that values left over from an earlier read are not compared after a failed one.
    Dimension oLeast, oGreatest;
    ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Width(), oLeast, oGreatest, true));
    // The cap rewrites the whole range, so the minimum of 100 mm has to be carried over from the
    // range that was read.
    EXPECT_EQ(oLeast, Dimension(100.0, Dimension::UNITS_MMS));
    EXPECT_EQ(oGreatest, Dimension(c.dMaximumAfterMm, Dimension::UNITS_MMS));
    // The height range is a control: the engine limits only the width.
    ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Height(), oLeast, oGreatest, true));
    EXPECT_EQ(oLeast, Dimension(140.0, Dimension::UNITS_MMS));
    EXPECT_EQ(oGreatest, Dimension(1300.0, Dimension::UNITS_MMS));
  }
}

// Without a width range to read, the failed read is reported and the
// engine's limit is written above a zero minimum.
TEST(InstallableOptionsCapabilityHandlerTest, ASingleEngineWithoutAWidthRangeWritesTheEngineLimit) {
  // The third argument leaves the job's width without a range, although the dimension itself is
  // still supported.
  InstallableOptionsRig r(true, false, false);
  r.Report(DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, DM::VAL_INSTALLABLE_PRINT_ENGINE_ACTUAL_SINGLE);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 1u);
  // This must happen before the rig is destroyed, since its destructor expects no failure reports
  // and would count the one provoked here.
  recordedreports::ClearReports();
  Dimension oLeast, oGreatest;
  ASSERT_TRUE(r.Capabilities().GetDimensionRange(InstallableOptionsRig::Width(), oLeast, oGreatest, true));
  // With no range to read there is no minimum to carry over, so the lower bound is a
  // default-constructed dimension and not the 100 mm of the other tests.
  EXPECT_EQ(oLeast, Dimension());
  EXPECT_EQ(oGreatest, Dimension(491.0, Dimension::UNITS_MMS));
}

TEST(InstallableOptionsCapabilityHandlerTest,
     WithThePaperCatalogAnInserterNotInstalledMovesOnlyPostFuserMediaToTheirCollection) {
  // The two rows differ only in the reported value, so whatever moves is due to the inserter being
  // absent.
  const struct Case {
    const char* pszName;
    DM::tagValueEnum eInserter;
    bool fMoved;  // the job's post-fuser media
  } kaCases[] = {
      {"not-installed", DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED, true},
      {"installed", DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The second argument adds the paper catalog to the job's features, which selects the
    // behaviour tested here: settings are moved and no feature is taken out.
    InstallableOptionsRig r(true, true);
    const SettingIdentifier koJobMedia(DM::FEAT_MEDIA);
    const SettingIdentifier koCoverMedia(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA);
    // The job draws from the post-fuser inserter and the cover from an ordinary source. Both have
    // a media value, so the cover shows that the value decides and not merely the presence of one.
    r.m_oModel.GetOptionFeature(koJobMedia).SetValue(ValueId(DM::VAL_MEDIA_POST_FUSER_INSERTER), true, false);
    r.m_oModel.GetOptionFeature(koCoverMedia).SetValue(ValueId(DM::VAL_MEDIA_1), true, false);
    // Released separately, so that the media values are in place before the inserter's change
    // arrives.
    r.m_oModel.m_oFeatureChanges.NotifyObservers();

    r.Report(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, c.eInserter);
    // A move shows on both sides: the job's media collection becomes specified and its media
    // option loses its value. When nothing moves, the two stay the other way round.
    EXPECT_EQ(r.m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_MEDIA_COL)).IsSpecified(), c.fMoved);
    EXPECT_EQ(r.m_oModel.GetOptionFeature(koJobMedia).IsSpecified(), !c.fMoved);
    // The cover gives the same result in both rows, its collection unspecified and its media value
    // kept.
    EXPECT_FALSE(r.m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL))
                     .IsSpecified());
    EXPECT_TRUE(r.m_oModel.GetOptionFeature(koCoverMedia).IsSpecified());
    // The capabilities stay as they were.
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      EXPECT_EQ(r.Supported(kroContext), r.Members(kroContext));
      EXPECT_EQ(r.SupportedInMediaCol(kroContext), Sorted(kvIoMediaColMembers));
    }
  }
}

// Without the paper catalog, inserts that offer the post-fuser inserter take
// the named-paper features away; "media" goes too until the inserter has
// been seen installed, and from then on stays.
TEST(InstallableOptionsCapabilityHandlerTest,
     WithoutThePaperCatalogTheInserterTakesTheNamedPaperFeaturesAway) {
  // vReports is played in order, so a row can describe a history. Installed followed by not
  // installed keeps "media", whereas not installed on its own loses it: the same last value gives
  // different results depending on what the handler saw before.
  const struct Case {
    const char* pszName;
    std::vector<int32_t> vInsertMedia;
    std::vector<DM::tagValueEnum> vReports;
    std::vector<int32_t> vGone;  // from the job and the front cover
  } kaCases[] = {
      {"not installed",
       {DM::VAL_MEDIA_1, DM::VAL_MEDIA_POST_FUSER_INSERTER},
       {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED},
       {DM::FEAT_MEDIA, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}},
      {"installed",
       {DM::VAL_MEDIA_POST_FUSER_INSERTER},
       {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED},
       {DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}},
      {"installed, then not installed",
       {DM::VAL_MEDIA_POST_FUSER_INSERTER},
       {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED, DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED},
       {DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME}},
      // The second run finds "media" gone and takes by-name away too.
      {"not installed twice",
       {DM::VAL_MEDIA_POST_FUSER_INSERTER},
       {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED, DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_INSTALLED},
       {DM::FEAT_MEDIA, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_USE_MEDIA_BY_NAME}},
      {"inserts without the post-fuser inserter", {DM::VAL_MEDIA_1}, {DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED}, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    InstallableOptionsRig r;
    std::vector<ValueId> vInsertMedia;
    // The row holds the values as integers; the capability call takes ValueId objects, so each one
    // is converted here.
    for (int32_t i : c.vInsertMedia) vInsertMedia.emplace_back(static_cast<DM::tagValueEnum>(i));
    // Added after the handler has already evaluated its settings once, so the media of the inserts
    // must be looked up when a report arrives and not remembered from the start.
    r.Capabilities().AddOptionsCapability(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA),
                                          vInsertMedia, false);
    // Each call releases its own change, so two reports give two separate runs of the handler,
    // which the rows with a history depend on.
    for (DM::tagValueEnum eReport : c.vReports) r.Report(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, eReport);
    for (const SettingIdentifier& kroContext : InstallableOptionsRig::Contexts()) {
      SCOPED_TRACE(kroContext.IsFeatJob() ? "job" : "front cover");
      // An empty vGone demands the full list, which is the row where the inserts do not offer the
      // post-fuser inserter.
      EXPECT_EQ(r.Supported(kroContext), Without(r.Members(kroContext), c.vGone));
      EXPECT_EQ(r.SupportedInMediaCol(kroContext), Sorted(kvIoMediaColMembers));
    }
  }
}

TEST(InstallableOptionsCapabilityHandlerTest, OnlyTheFourWatchedMembersAreDeliveredAndActedOn) {
  InstallableOptionsRig r;
  // Taken from the model after start-up; the later comparisons are against this snapshot, so they
  // show change or the lack of it.
  const std::vector<int32_t> kvJob = r.Supported(SettingIdentifier());

  // Another member is never delivered; delivered by hand, it does nothing,
  // and neither does an event in the bundle.
  r.Report(DM::FEAT_INSTALLABLE_HARD_DRIVE_ACTUAL, DM::VAL_INSTALLABLE_HARD_DRIVE_ACTUAL_NOT_INSTALLED);
  NotificationBundle oBundle;
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_USER_CHANGED_DATA_MODEL)));
  oBundle.AddNotification(
      FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                InstallableOptionsRig::Option(DM::FEAT_INSTALLABLE_HARD_DRIVE_ACTUAL),
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // Called directly with the priority that three of the watched members use, which bypasses
  // registration. The handler therefore has to look at each notification itself and ignore both an
  // event and an unwatched setting.
  r.m_oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  EXPECT_EQ(r.Supported(SettingIdentifier()), kvJob);

  // Unregistered, the handler hears nothing more.
  r.m_oHandler.UnregisterForCurrentSettingsChanges(r.m_oModel);
  // With the rig's defaults this report would remove the naming features, so an unchanged list
  // shows that the handler was not reached.
  r.Report(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, DM::VAL_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL_NOT_INSTALLED);
  EXPECT_EQ(r.Supported(SettingIdentifier()), kvJob);

  // Registered again, it does.
  r.m_oHandler.RegisterForCurrentSettingsChanges(r.m_oModel);
  // The pack already holds not installed from the report made while unregistered, so a different
  // value is used to produce a change. No value counts as not installed, hence the same four
  // features go.
  r.Report(DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, DM::VAL_UNSPECIFIED);
  EXPECT_EQ(r.Supported(SettingIdentifier()),
            Without(kvJob, {DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME,
                            DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}));
}

// A model that notes the current-settings observations made on it.
class ObservationRecordingModel : public CapabilitiesTestModel {
 public:
  // The defaulted comparison covers all four fields, so a wrong settings instance or priority
  // fails the test just as a wrong path does.
  struct Observation {
    bool fRegister;
    DM::SettingsEnum eInstance;
    std::vector<int32_t> vPath;
    unsigned int uiPriority;
    bool operator==(const Observation&) const = default;
  };
  using CapabilitiesTestModel::RegisterObserver;
  using CapabilitiesTestModel::UnregisterObserver;
  // The note is taken before the call is forwarded, because forwarding moves the setting away and
  // its path could not be relied on afterwards. The using-declarations above keep the base class's
  // other overloads visible, which these overrides would otherwise hide.
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance,
                        SettingIdentifier&& rroSetting, unsigned int uiPriority) override {
    Note(true, kroInstance, rroSetting, uiPriority);
    CapabilitiesTestModel::RegisterObserver(roObserver, kroInstance, std::move(rroSetting), uiPriority);
  }
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroInstance,
                          SettingIdentifier&& rroSetting, unsigned int uiPriority) override {
    // The priority is noted here too, so the test can demand that an observation is withdrawn with
    // the same one it was made with.
    Note(false, kroInstance, rroSetting, uiPriority);
    CapabilitiesTestModel::UnregisterObserver(roObserver, kroInstance, std::move(rroSetting), uiPriority);
  }
  std::vector<Observation> m_vObservations;

 private:
  void Note(bool fRegister, const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
            unsigned int uiPriority) {
    std::vector<int32_t> vPath;
    // Only the feature of each pair is kept and the index is dropped, so paths can be written as
    // plain lists of ids.
    for (const auto& krPair : kroSetting.GetFeatIndexPairs()) vPath.push_back(krPair.first);
    m_vObservations.push_back({fRegister, kroInstance.GetSettingsEnum(), vPath, uiPriority});
  }
};

// The inserter is synchronised after the capability changes of the other
// three, which share one earlier priority; unregistering names the same.
TEST(InstallableOptionsCapabilityHandlerTest,
     TheFourMembersAreWatchedInTheCurrentSettingsTheInserterAtALaterPriority) {
  ObservationRecordingModel oModel;
  InstallableOptionsCapabilityHandler oHandler;
  // Nothing is integrated and no value is set; the two calls alone produce the observations to
  // compare.
  oHandler.RegisterForCurrentSettingsChanges(oModel);
  oHandler.UnregisterForCurrentSettingsChanges(oModel);
  std::vector<ObservationRecordingModel::Observation> vExpected;
  // The outer loop gives four registrations followed by four withdrawals, eight entries in all,
  // with the members in the same order both times.
  for (bool fRegister : {true, false}) {
    for (const auto& krMember : std::vector<std::pair<int32_t, unsigned int>>{
             {DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL, DM::OBSERVER_PRIORITY_FEATURE_SYNC},
             {DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL,
              DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
             {DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC},
             {DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC}})
      vExpected.push_back({fRegister,
                           DM::SETTINGS_CURRENT,
                           {DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, krMember.first},
                           krMember.second});
  }
  // Vectors are compared element by element, so the order of the calls is part of what is checked;
  // reordering the registrations in the handler would fail here.
  EXPECT_EQ(oModel.m_vObservations, vExpected);
}

}  // namespace installableoptionstests
