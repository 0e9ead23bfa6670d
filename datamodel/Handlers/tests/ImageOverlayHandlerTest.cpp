// The image overlays: names offered once from the defaults' database, a
// picked name applied to its context from the current database, and a tray
// or media type chosen afterwards dropping the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DataModelVocabulary.h"
#include "FeatureChangeNotification.h"
#include "ImageOverlayHandler.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

using ordantest::F;

// Turns a string into the value id for a saved name. The tests call it again for the same text and
// compare the ids, so within one thread the same string must give the same id.
ValueId Name(const char16_t* psz) {
  return ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_OVERLAY_SAVE_NAME), CXString(psz));
}

// Appends one entry (name, save type) to a database list.
void AddEntry(const ListOfValuesRef& kroDatabase, const ValueId& kroName, DM::tagValueEnum eType) {
  // Creates the entry first and then fills it through paths relative to that entry. The changes
  // are not delivered here: a caller that needs the handler to see them uses a mass set or
  // NotifyObservers.
  const ListOfFeaturesRef oEntry = kroDatabase.CreateListOfFeatures();
  oEntry.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME))
      .SetValue(kroName, true, false);
  oEntry.GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_TYPE))
      .SetValue(ValueId(eType), true, false);
}

// Run-time values enter the dictionaries of the thread that makes them: each
// test builds this rig on a thread of its own, leaving the test thread's
// vocabulary fresh.
struct OverlayRig {
  // Goes on to watching the current settings. From then on the handler no longer takes names from
  // the defaults' database, so the test of the offered names does its own shorter start-up.
  void StartUp() {
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_IMAGE_OVERLAY, DM::FEAT_IMAGE_OVERLAY_DATABASE});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  DM::tagValueEnum Current(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  }
  // The write is followed by a delivery, so the handler has reacted by the time this returns and a
  // test can check the result on its next line.
  void SetCurrent(const SettingIdentifier& kroSetting, const ValueId& kroValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(kroValue, true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Sorted because the ids are made at run time and their order says nothing about the order of
  // the entries; the expected lists are sorted the same way.
  std::vector<int32_t> OfferedNames() {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_UI_IMAGE_OVERLAY_NAME),
                                                vValues);
    std::vector<int32_t> v;
    for (const ValueId& kro : vValues) v.push_back(kro.GetValueEnum());
    std::sort(v.begin(), v.end());
    return v;
  }

  // The integrator is built from the model, and the handler is registered with it, so the model is
  // declared first and destroyed last.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ImageOverlayHandler m_oHandler;
  const SettingIdentifier m_oUiName{DM::FEAT_UI_IMAGE_OVERLAY_NAME};
  const SettingIdentifier m_oOverlay{DM::FEAT_IMAGE_OVERLAY};
};

TEST(ImageOverlayHandlerTest, TheDefaultsDatabaseOffersItsNamesOnce) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                               {DM::FEAT_UI_IMAGE_OVERLAY_NAME, DM::FEAT_IMAGE_OVERLAY_DATABASE});
    r.m_oHandler.RegisterForIntegrateSourceDataChanges(r.m_oModel);
    r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
    // This is the list in the default settings, not the current one: names to offer come from
    // here, while a picked name is looked up in the current settings' list.
    const ListOfValuesRef oDatabase =
        r.m_oIntegrator.GetDefaultSettings().GetListOfValues(FeatureId(DM::FEAT_IMAGE_OVERLAY_DATABASE));
    // As data sources integrate: the changes are held and delivered at once.
    r.m_oModel.BeginMassSet();
    // The handler reads the names once, so both entries have to arrive in the same delivery; if
    // "logo" were delivered alone, "draft" could come too late.
    AddEntry(oDatabase, Name(u"logo"), DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC);
    AddEntry(oDatabase, Name(u"draft"), DM::VAL_OVERLAY_SAVE_TYPE_PRIVATE);
    r.m_oModel.EndMassSet();
    std::vector<int32_t> vExpected{Name(u"logo").GetValueEnum(), Name(u"draft").GetValueEnum()};
    std::sort(vExpected.begin(), vExpected.end());
    EXPECT_EQ(r.OfferedNames(), vExpected);

    // A second change of the defaults' database is not read again.
    AddEntry(oDatabase, Name(u"late"), DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC);
    // Delivers the third entry for certain, so an unchanged list means that the handler did not
    // read again and not that the change was still waiting.
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(r.OfferedNames(), vExpected);
  });
}

TEST(ImageOverlayHandlerTest, APickedNameFillsTheOverlayFromTheFirstMatchingEntry) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    const ListOfValuesRef oDatabase =
        r.m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY_DATABASE));
    // Two entries share a name and differ in type. The private one was added first, so picking
    // "logo" must give private; a search that went on to the last match would give public.
    AddEntry(oDatabase, Name(u"logo"), DM::VAL_OVERLAY_SAVE_TYPE_PRIVATE);
    AddEntry(oDatabase, Name(u"logo"), DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC);
    // Moves the tray away from automatic before the pick, so that the return to automatic checked
    // below is a visible effect.
    r.SetCurrent(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), ValueId(DM::VAL_MEDIA_2));

    struct Case {
      const char* pszWhat;
      ValueId oName;
      DM::tagValueEnum eSaveType;
    } kaCases[] = {
        {"the first entry's type", Name(u"logo"), DM::VAL_OVERLAY_SAVE_TYPE_PRIVATE},
        {"a name without an entry keeps the type", Name(u"unknown"), DM::VAL_OVERLAY_SAVE_TYPE_PRIVATE},
    };
    // The cases share one rig. The second picks a name that has no entry, so the private type it
    // expects is the one left by the first; the name and the merge method are still written.
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      r.SetCurrent(r.m_oUiName, c.oName);
      EXPECT_TRUE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
      EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME)),
                c.oName.GetValueEnum());
      EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_MERGE_METHOD)),
                DM::VAL_OVERLAY_MERGE_METHOD_BLEND);
      EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_TYPE)),
                c.eSaveType);
      EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)),
                DM::VAL_MEDIA_AUTOMATIC);
      EXPECT_EQ(
          r.Current(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE)),
          DM::VAL_UNSPECIFIED);
      // Picking a name itself writes the tray and the media type, which are settings the handler
      // watches. Automatic and unspecified do not drop an overlay, so the pick does not undo
      // itself.
      EXPECT_EQ(r.Current(r.m_oUiName), c.oName.GetValueEnum()) << "the name stays picked";
    }
  });
}

TEST(ImageOverlayHandlerTest, ATrayChosenAfterwardsDropsTheOverlayAndAnUnspecifiedNameChangesNothing) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    r.SetCurrent(r.m_oUiName, Name(u"logo"));
    // Without an overlay in place, the checks below would pass with nothing having been dropped,
    // so the test stops here if the pick did not work.
    ASSERT_TRUE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());

    r.SetCurrent(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), ValueId(DM::VAL_MEDIA_2));
    EXPECT_EQ(r.Current(r.m_oUiName), DM::VAL_UNSPECIFIED);
    EXPECT_FALSE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
    // Dropping leaves the tray as chosen: a pick sets it to automatic, but clearing the name must
    // not do the same.
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)), DM::VAL_MEDIA_2);
  });
}

TEST(ImageOverlayHandlerTest, ADatabaseChangeOnceTheCurrentSettingsAreWatchedIsNotSeen) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    const ListOfValuesRef oDatabase =
        r.m_oIntegrator.GetDefaultSettings().GetListOfValues(FeatureId(DM::FEAT_IMAGE_OVERLAY_DATABASE));
    AddEntry(oDatabase, Name(u"logo"), DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC);
    // Forces the delivery, so an empty list cannot be put down to a change that is still held
    // back.
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_TRUE(r.OfferedNames().empty());
  });
}

TEST(ImageOverlayHandlerTest, ANotificationOutsideABundleChangesNothing) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    // Picked before StartUp registers the handler, so the notification delivered by hand further
    // down is the one being tested.
    r.m_oModel.GetOptionFeature(r.m_oUiName).SetValue(Name(u"logo"), true, false);
    r.StartUp();
    // Delivered by hand, as a single notification instead of the bundle the model would stage.
    r.m_oHandler.ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), r.m_oUiName,
                                                               FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                                     DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // The name setting already holds "logo", so a handler that acted on the single notification
    // would have had a name to apply and would have specified the overlay.
    EXPECT_FALSE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME)),
              DM::VAL_UNSPECIFIED);
  });
}

TEST(ImageOverlayHandlerTest, AnUnspecifiedNameLeavesEverythingElseAlone) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    r.SetCurrent(r.m_oUiName, Name(u"logo"));
    // Sets a type that the pick did not give, as a marker: if the handler touched the overlay when
    // the name is cleared, public would be lost.
    r.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_TYPE))
        .SetValue(ValueId(DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC), true, false);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    // Without an overlay to keep, no tray or media type is written back.
    const DM::tagValueEnum eTray = r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY));
    // Clearing the name by hand is not the same as dropping the overlay through a tray: the save
    // type and merge method must keep their values, blend being the one the earlier pick wrote.
    r.SetCurrent(r.m_oUiName, ValueId(DM::VAL_UNSPECIFIED));
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY)), eTray);
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_TYPE)),
              DM::VAL_OVERLAY_SAVE_TYPE_PUBLIC);
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_MERGE_METHOD)),
              DM::VAL_OVERLAY_MERGE_METHOD_BLEND);
  });
}

// The tray and effective media type of a context are those of its
// "media-col" and of its "kvnd-effective-col"'s; a change that leaves them
// other than "automatic" and unspecified drops that context's overlay alone.
TEST(ImageOverlayHandlerTest, ATrayOrMediaTypeOfAContextDropsThatContextsOverlay) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oChanged;
    DM::tagValueEnum eValue;
    bool fOverlaySupported;
    // Whether the job and the cover still have both their picked name and their overlay after the
    // change; the two are expected to stay or go together.
    bool fRootKept, fCoverKept;
  };
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  const Case kaCases[] = {
      {"a tray of the job", SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_2, true,
       false, true},
      {"a tray of the cover", SettingIdentifier(koCover, DM::FEAT_MEDIA_COL).PushFeature(DM::FEAT_INPUT_TRAY),
       DM::VAL_MEDIA_2, true, true, false},
      {"a media type of the job",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
       DM::VAL_MEDIA_TYPE_STATIONERY, true, false, true},
      {"a media type of the cover",
       SettingIdentifier(koCover, DM::FEAT_EFFECTIVE_COL)
           .PushFeature(DM::FEAT_MEDIA_COL)
           .PushFeature(DM::FEAT_MEDIA_TYPE),
       DM::VAL_MEDIA_TYPE_STATIONERY, true, true, false},
      {"the automatic tray keeps it", SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
       DM::VAL_MEDIA_AUTOMATIC, true, true, true},
      {"overlays unsupported", SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_2,
       false, true, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Each case gets its own thread and rig, so names and overlays from one case cannot carry over
    // into the next.
    recordedreports::OnNewThread([&c, &koCover] {
      OverlayRig r;
      // An overlay picked in both contexts before the handler watches them.
      for (const SettingIdentifier& kroContext : {SettingIdentifier(), koCover}) {
        // The handler is not running yet and would not fill anything in, so the name and the
        // specified state of the overlay are both written by hand, for the job and for the cover.
        r.m_oModel.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_UI_IMAGE_OVERLAY_NAME))
            .SetValue(Name(u"logo"), true, false);
        r.m_oModel.GetListOfFeatures(SettingIdentifier(kroContext, DM::FEAT_IMAGE_OVERLAY))
            .SetIsSpecified(true, false);
      }
      // Delivers the preparation before StartUp registers the handler, so these writes do not
      // reach it later as fresh changes.
      r.m_oModel.m_oFeatureChanges.NotifyObservers();
      r.StartUp();
      // Repeats the support list without FEAT_IMAGE_OVERLAY once the handler is running. The tray
      // change that drops the job's overlay in the first case must then leave both contexts alone.
      if (!c.fOverlaySupported)
        capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                                   {DM::FEAT_IMAGE_OVERLAY_DATABASE});

      // For the tray of the cover, the value lands below FEAT_COVER_FRONT: the cover's name
      // becomes unspecified and its overlay goes, while the job keeps "logo".
      r.SetCurrent(c.oChanged, ValueId(c.eValue));
      EXPECT_EQ(r.Current(c.oChanged), c.eValue) << "the change itself stays";
      struct Context {
        const char* pszName;
        SettingIdentifier oContext;
        bool fKept;
      } kaContexts[] = {{"job", SettingIdentifier(), c.fRootKept}, {"cover", koCover, c.fCoverKept}};
      // Both contexts are checked in every case, so dropping too much fails just as dropping
      // nothing does.
      for (const Context& kroContext : kaContexts) {
        SCOPED_TRACE(kroContext.pszName);
        EXPECT_EQ(r.Current(SettingIdentifier(kroContext.oContext, DM::FEAT_UI_IMAGE_OVERLAY_NAME)),
                  kroContext.fKept ? Name(u"logo").GetValueEnum() : DM::VAL_UNSPECIFIED);
        EXPECT_EQ(r.m_oModel.GetListOfFeatures(SettingIdentifier(kroContext.oContext, DM::FEAT_IMAGE_OVERLAY))
                      .IsSpecified(),
                  kroContext.fKept);
      }
    });
  }
}

}  // namespace
