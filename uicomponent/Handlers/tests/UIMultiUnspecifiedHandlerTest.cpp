/*
 * Checks how UIMultiUnspecifiedHandler carries values between interface entries and the first item
 * of job-save-disposition/save-info. The handler first copies from the job to the entries; once
 * registerForUiFeatures is called, the entries drive the job instead and later job changes no
 * longer show in them. SaveModel builds one of two devices, with a save location or only a mailbox
 * number, and each test picks the one it needs. Texts 1031 and 1946 come from the loaded resources
 * and act as choices rather than as typed names.
 */
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIMultiUnspecifiedHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The saved job's collection (with a location or only mailbox numbers) and
// the entries, whose values are texts.
void SaveFacts(SourceDataIntegratorInterfaces& ro, bool fLocation) {
  Supported(ro, u"", {u"job-save-disposition", u"kvnd-ui-save-name", u"kvnd-ui-save-location", u"kvnd-priv-ui-job-name",
                      u"kvnd-priv-mru-save-name", u"kvnd-job-type"});
  Supported(ro, u"job-save-disposition", {u"save-info"});
  if (fLocation)
    Supported(ro, u"job-save-disposition/save-info", {u"save-name", u"save-location"});
  else
    Supported(ro, u"job-save-disposition/save-info", {u"save-name", u"save-location-mailbox-number"});
  if (fLocation) {
    // With a location the feature takes free text; without one the mailbox number gets an integer
    // range instead, further down.
    FeatureIdList oLocation;
    oLocation.AddFeature(Feat(u"save-location"));
    ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(Path(u"job-save-disposition/save-info"),
                                                                                          oLocation, true);
  }
  // The entries take texts of the user's own in both variants, so the tests can set them to
  // strings outside a fixed option list.
  FeatureIdList oTexts;
  for (const char16_t* p : {u"kvnd-ui-save-name", u"kvnd-ui-save-location", u"kvnd-priv-ui-job-name", u"kvnd-priv-mru-save-name"})
    oTexts.AddFeature(Feat(p));
  ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(Path(u""), oTexts, true);
  if (!fLocation)
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"job-save-disposition/save-info/save-location-mailbox-number"),
                                                             0, 999);
  Options(ro, u"kvnd-job-type", {u"normal-print", u"save"});
}

class SaveModel {
 public:
  // The order matters: the model is built, then an item is added so that the save-info[0] paths
  // have something to name, and only then is the handler constructed on it. The model member is
  // declared before the handler pointer, so the handler, which was given a reference to it, is
  // destroyed first.
  explicit SaveModel(bool fLocation) {
    DataModelManager& ro = m_o.Build([fLocation](SourceDataIntegratorInterfaces& r) { SaveFacts(r, fLocation); });
    ro.GetListOfValues(Path(u"job-save-disposition/save-info")).CreateListOfFeatures();
    m_apoHandler = std::make_unique<UIMultiUnspecifiedHandler>(ro);
  }
  HandlerModel& M() { return m_o; }
  DataModelManager& R() { return m_o.Model(); }
  UIMultiUnspecifiedHandler& H() { return *m_apoHandler; }
  void SetEntry(const char16_t* pszEntry, const CXString& krcs) { R().GetOptionFeature(Path(pszEntry)).SetValue(krcs, true); }
  std::u16string Entry(const char16_t* pszEntry) {
    return std::u16string(R().GetOptionFeature(Path(pszEntry)).GetValue().GetDisplayString().GetLpcwstr());
  }
  std::u16string SaveName() {
    CXString cs;
    R().GetStringFeature(Path(u"job-save-disposition/save-info[0]/save-name")).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }

 private:
  HandlerModel m_o;
  std::unique_ptr<UIMultiUnspecifiedHandler> m_apoHandler;
};

std::u16string Text(ULONGLONG ull) { return std::u16string(TextResourceLoader::LoadStringW(ull).GetLpcwstr()); }

}  // namespace

TEST(UIMultiUnspecifiedHandler, TheSaveNameEntryDrivesTheJobsSaveName) {
  const struct {
    int iEntry;  // 0: a name, 1: text 1031, 2: unspecified
    bool fSpecified;
  } kaCases[] = {{0, true}, {1, false}, {2, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iEntry);
    SaveModel o(true);
    o.H().registerForUiFeatures();
    // Each case begins with a real name, so cases 1 and 2 must take back a specified value.
    o.SetEntry(u"kvnd-ui-save-name", CXString(u"Quarterly"));
    if (k.iEntry == 1) o.SetEntry(u"kvnd-ui-save-name", TextResourceLoader::LoadStringW(1031));
    if (k.iEntry == 2) o.R().GetOptionFeature(Path(u"kvnd-ui-save-name")).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    EXPECT_EQ(o.M().Specified(u"job-save-disposition/save-info[0]/save-name"), k.fSpecified);
    // Text 1031 is the odd one: the feature counts as unspecified yet still returns that text.
    EXPECT_EQ(o.SaveName(), k.iEntry == 0 ? u"Quarterly" : k.iEntry == 1 ? Text(1031) : u"");
  }
}

// The leading digits count: 12 gives 12, 7b gives 7, and box, with none, gives 0, which is still a
// specified mailbox number.
TEST(UIMultiUnspecifiedHandler, ALocationOfDigitsSetsTheMailboxNumber) {
  const struct {
    const char16_t* pszLocation;
    int iMailbox;
  } kaCases[] = {{u"12", 12}, {u"7b", 7}, {u"box", 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::u16string(k.pszLocation).size());
    SaveModel o(false);
    o.H().registerForUiFeatures();
    o.SetEntry(u"kvnd-ui-save-location", CXString(k.pszLocation));
    // -1 lies outside the range 0 to 999, so a value that was never filled in cannot pass for 0.
    int i = -1;
    o.R().GetIntegerFeature(Path(u"job-save-disposition/save-info[0]/save-location-mailbox-number")).GetValue(i, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(i, k.iMailbox);
    EXPECT_TRUE(o.M().Specified(u"job-save-disposition/save-info[0]/save-location-mailbox-number"));
    // The no-location text leaves the mailbox unspecified.
    o.SetEntry(u"kvnd-ui-save-location", TextResourceLoader::LoadStringW(1946));
    EXPECT_FALSE(o.M().Specified(u"job-save-disposition/save-info[0]/save-location-mailbox-number"));
  }
}

TEST(UIMultiUnspecifiedHandler, TheJobFeaturesReachTheEntriesOnlyUntilTheEntriesAreFollowed) {
  SaveModel o(false);
  o.R().GetStringFeature(Path(u"job-save-disposition/save-info[0]/save-name")).SetValue(CXString(u"Budget"));
  EXPECT_EQ(o.Entry(u"kvnd-ui-save-name"), u"Budget");
  o.R().GetIntegerFeature(Path(u"job-save-disposition/save-info[0]/save-location-mailbox-number")).SetValue(42);
  EXPECT_EQ(o.Entry(u"kvnd-ui-save-location"), u"42");
  o.H().registerForUiFeatures();
  // Registration has switched the direction, so the entry keeps Budget although the job's name
  // changes.
  o.R().GetStringFeature(Path(u"job-save-disposition/save-info[0]/save-name")).SetValue(CXString(u"Later"));
  EXPECT_EQ(o.Entry(u"kvnd-ui-save-name"), u"Budget");
}

// Needs no registration: the event alone replaces Mine with text 1031, and the recently used
// selection Old gives way to 5001.
TEST(UIMultiUnspecifiedHandler, UseJobNamePutsThePlaceholderInTheEntry) {
  SaveModel o(true);
  o.SetEntry(u"kvnd-priv-mru-save-name", CXString(u"Old"));
  o.SetEntry(u"kvnd-ui-save-name", CXString(u"Mine"));
  o.R().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_USE_JOB_NAME), Path(u"kvnd-ui-save-name"), nullptr));
  EXPECT_EQ(o.Entry(u"kvnd-ui-save-name"), Text(1031));
  EXPECT_EQ(o.M().Option(u"kvnd-priv-mru-save-name"), 5001);
}
