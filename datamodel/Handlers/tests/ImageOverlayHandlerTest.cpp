// The image overlays: names offered once from the defaults' database, a
// picked name applied to its context from the current database, and a tray
// or media type chosen afterwards dropping the overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

}  // namespace
