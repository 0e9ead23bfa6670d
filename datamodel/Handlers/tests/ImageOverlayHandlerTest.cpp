// The image overlays: names offered once from the defaults' database, a
// picked name applied to its context from the current database, and a tray
// or media type chosen afterwards dropping the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FeatureChangeNotification.h"
#include "FeatureNumbers.h"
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
using ordantest::kInputTray;
using ordantest::kMediaType;
constexpr DM::tagFeatureEnum kImageOverlay = static_cast<DM::tagFeatureEnum>(446);
constexpr DM::tagFeatureEnum kSaveName = static_cast<DM::tagFeatureEnum>(448);
constexpr DM::tagFeatureEnum kSaveType = static_cast<DM::tagFeatureEnum>(449);
constexpr DM::tagFeatureEnum kMergeMethod = static_cast<DM::tagFeatureEnum>(450);
constexpr DM::tagFeatureEnum kDatabase = static_cast<DM::tagFeatureEnum>(451);
constexpr DM::tagFeatureEnum kUiName = static_cast<DM::tagFeatureEnum>(452);
using ordantest::kEffectiveCol;
constexpr DM::tagValueEnum kPublic = static_cast<DM::tagValueEnum>(8181);
constexpr DM::tagValueEnum kPrivate = static_cast<DM::tagValueEnum>(8182);
constexpr DM::tagValueEnum kAutomatic = static_cast<DM::tagValueEnum>(7165);
constexpr DM::tagValueEnum kTrayTwo = static_cast<DM::tagValueEnum>(7121);
constexpr DM::tagValueEnum kBlend = static_cast<DM::tagValueEnum>(8190);
constexpr DM::tagValueEnum kStationery = static_cast<DM::tagValueEnum>(6800);
using ordantest::kCoverFront;

ValueId Name(const char16_t* psz) { return ValueId::GetValueIdForStringValue(FeatureId(kSaveName), CXString(psz)); }

// Appends one entry (name, save type) to a database list.
void AddEntry(const ListOfValuesRef& kroDatabase, const ValueId& kroName, DM::tagValueEnum eType) {
  const ListOfFeaturesRef oEntry = kroDatabase.CreateListOfFeatures();
  oEntry.GetOptionFeatureFromContext(SettingIdentifier(kImageOverlay, kSaveName)).SetValue(kroName, true, false);
  oEntry.GetOptionFeatureFromContext(SettingIdentifier(kImageOverlay, kSaveType)).SetValue(ValueId(eType), true, false);
}

// Run-time values enter the dictionaries of the thread that makes them: each
// test builds this rig on a thread of its own, leaving the test thread's
// vocabulary fresh.
struct OverlayRig {
  void StartUp() {
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(), {kImageOverlay, kDatabase});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  DM::tagValueEnum Current(const SettingIdentifier& kroSetting) {
    return m_oModel.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
  }
  void SetCurrent(const SettingIdentifier& kroSetting, const ValueId& kroValue) {
    m_oModel.GetOptionFeature(kroSetting).SetValue(kroValue, true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  std::vector<int32_t> OfferedNames() {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(kUiName), vValues);
    std::vector<int32_t> v;
    for (const ValueId& kro : vValues) v.push_back(kro.GetValueEnum());
    std::sort(v.begin(), v.end());
    return v;
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  ImageOverlayHandler m_oHandler;
  const SettingIdentifier m_oUiName{kUiName};
  const SettingIdentifier m_oOverlay{kImageOverlay};
};

TEST(ImageOverlayHandlerTest, TheDefaultsDatabaseOffersItsNamesOnce) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(), {kUiName, kDatabase});
    r.m_oHandler.RegisterForIntegrateSourceDataChanges(r.m_oModel);
    r.m_oHandler.IntegrateSourceData(r.m_oIntegrator);
    const ListOfValuesRef oDatabase = r.m_oIntegrator.GetDefaultSettings().GetListOfValues(FeatureId(kDatabase));
    // As data sources integrate: the changes are held and delivered at once.
    r.m_oModel.BeginMassSet();
    AddEntry(oDatabase, Name(u"logo"), kPublic);
    AddEntry(oDatabase, Name(u"draft"), kPrivate);
    r.m_oModel.EndMassSet();
    std::vector<int32_t> vExpected{Name(u"logo").GetValueEnum(), Name(u"draft").GetValueEnum()};
    std::sort(vExpected.begin(), vExpected.end());
    EXPECT_EQ(r.OfferedNames(), vExpected);

    // A second change of the defaults' database is not read again.
    AddEntry(oDatabase, Name(u"late"), kPublic);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(r.OfferedNames(), vExpected);
  });
}

TEST(ImageOverlayHandlerTest, APickedNameFillsTheOverlayFromTheFirstMatchingEntry) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    const ListOfValuesRef oDatabase = r.m_oModel.GetListOfValues(SettingIdentifier(kDatabase));
    AddEntry(oDatabase, Name(u"logo"), kPrivate);
    AddEntry(oDatabase, Name(u"logo"), kPublic);
    r.SetCurrent(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)), ValueId(kTrayTwo));

    struct Case {
      const char* pszWhat;
      ValueId oName;
      DM::tagValueEnum eSaveType;
    } kaCases[] = {
        {"the first entry's type", Name(u"logo"), kPrivate},
        {"a name without an entry keeps the type", Name(u"unknown"), kPrivate},
    };
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      r.SetCurrent(r.m_oUiName, c.oName);
      EXPECT_TRUE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
      EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kSaveName)), c.oName.GetValueEnum());
      EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kMergeMethod)), kBlend);
      EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kSaveType)), c.eSaveType);
      EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray))), kAutomatic);
      EXPECT_EQ(r.Current(SettingIdentifier(F(kEffectiveCol), DM::FEAT_MEDIA_COL, F(kMediaType))),
                DM::VAL_UNSPECIFIED);
      EXPECT_EQ(r.Current(r.m_oUiName), c.oName.GetValueEnum()) << "the name stays picked";
    }
  });
}

TEST(ImageOverlayHandlerTest, ATrayChosenAfterwardsDropsTheOverlayAndAnUnspecifiedNameChangesNothing) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    r.SetCurrent(r.m_oUiName, Name(u"logo"));
    ASSERT_TRUE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());

    r.SetCurrent(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)), ValueId(kTrayTwo));
    EXPECT_EQ(r.Current(r.m_oUiName), DM::VAL_UNSPECIFIED);
    EXPECT_FALSE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray))), kTrayTwo);
  });
}

TEST(ImageOverlayHandlerTest, ADatabaseChangeOnceTheCurrentSettingsAreWatchedIsNotSeen) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    const ListOfValuesRef oDatabase = r.m_oIntegrator.GetDefaultSettings().GetListOfValues(FeatureId(kDatabase));
    AddEntry(oDatabase, Name(u"logo"), kPublic);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_TRUE(r.OfferedNames().empty());
  });
}

TEST(ImageOverlayHandlerTest, ANotificationOutsideABundleChangesNothing) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.m_oModel.GetOptionFeature(r.m_oUiName).SetValue(Name(u"logo"), true, false);
    r.StartUp();
    // Delivered by hand, as a single notification instead of the bundle the model would stage.
    r.m_oHandler.ProcessNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), r.m_oUiName,
                                                               FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)),
                                     DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    EXPECT_FALSE(r.m_oModel.GetListOfFeatures(r.m_oOverlay).IsSpecified());
    EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kSaveName)), DM::VAL_UNSPECIFIED);
  });
}

TEST(ImageOverlayHandlerTest, AnUnspecifiedNameLeavesEverythingElseAlone) {
  recordedreports::OnNewThread([] {
    OverlayRig r;
    r.StartUp();
    r.SetCurrent(r.m_oUiName, Name(u"logo"));
    r.m_oModel.GetOptionFeature(SettingIdentifier(kImageOverlay, kSaveType)).SetValue(ValueId(kPublic), true, false);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    // Without an overlay to keep, no tray or media type is written back.
    const DM::tagValueEnum eTray = r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)));
    r.SetCurrent(r.m_oUiName, ValueId(DM::VAL_UNSPECIFIED));
    EXPECT_EQ(r.Current(SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray))), eTray);
    EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kSaveType)), kPublic);
    EXPECT_EQ(r.Current(SettingIdentifier(kImageOverlay, kMergeMethod)), kBlend);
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
    bool fRootKept, fCoverKept;
  };
  const SettingIdentifier koCover(F(kCoverFront));
  const Case kaCases[] = {
      {"a tray of the job", SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)), kTrayTwo, true, false, true},
      {"a tray of the cover", SettingIdentifier(koCover, DM::FEAT_MEDIA_COL).PushFeature(F(kInputTray)), kTrayTwo,
       true, true, false},
      {"a media type of the job", SettingIdentifier(F(kEffectiveCol), DM::FEAT_MEDIA_COL, F(kMediaType)),
       kStationery, true, false, true},
      {"a media type of the cover",
       SettingIdentifier(koCover, F(kEffectiveCol)).PushFeature(DM::FEAT_MEDIA_COL).PushFeature(F(kMediaType)),
       kStationery, true, true, false},
      {"the automatic tray keeps it", SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)), kAutomatic, true, true,
       true},
      {"overlays unsupported", SettingIdentifier(DM::FEAT_MEDIA_COL, F(kInputTray)), kTrayTwo, false, true, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::OnNewThread([&c, &koCover] {
      OverlayRig r;
      // An overlay picked in both contexts before the handler watches them.
      for (const SettingIdentifier& kroContext : {SettingIdentifier(), koCover}) {
        r.m_oModel.GetOptionFeature(SettingIdentifier(kroContext, kUiName)).SetValue(Name(u"logo"), true, false);
        r.m_oModel.GetListOfFeatures(SettingIdentifier(kroContext, kImageOverlay)).SetIsSpecified(true, false);
      }
      r.m_oModel.m_oFeatureChanges.NotifyObservers();
      r.StartUp();
      if (!c.fOverlaySupported) capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(), {kDatabase});

      r.SetCurrent(c.oChanged, ValueId(c.eValue));
      EXPECT_EQ(r.Current(c.oChanged), c.eValue) << "the change itself stays";
      struct Context {
        const char* pszName;
        SettingIdentifier oContext;
        bool fKept;
      } kaContexts[] = {{"job", SettingIdentifier(), c.fRootKept}, {"cover", koCover, c.fCoverKept}};
      for (const Context& kroContext : kaContexts) {
        SCOPED_TRACE(kroContext.pszName);
        EXPECT_EQ(r.Current(SettingIdentifier(kroContext.oContext, kUiName)),
                  kroContext.fKept ? Name(u"logo").GetValueEnum() : DM::VAL_UNSPECIFIED);
        EXPECT_EQ(r.m_oModel.GetListOfFeatures(SettingIdentifier(kroContext.oContext, kImageOverlay)).IsSpecified(),
                  kroContext.fKept);
      }
    });
  }
}

}  // namespace
