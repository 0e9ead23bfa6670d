/*
 * Checks that the colour access PIN is carried between the device's own feature and the interface
 * entry of the driver language in use, and that its digits stay out of the debug output. Each test
 * declares a small set of facts, gives the handler to Build, changes the model and reads the
 * result back as text. The handler object has to exist before Build, which takes its address; from
 * then on it reacts to what changes in the model.
 */
#include <gtest/gtest.h>

#include "../../../testsupport/RecordedReports.h"
#include "HandlerTestModel.h"
#include "StringFeatureRef.h"
#include "UIColorAccessPinHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Declares the three PIN features together, whichever language is chosen, so that only pszLanguage
// decides which interface entry is tied to the device's PIN.
void PinFacts(SourceDataIntegratorInterfaces& ro, const char16_t* pszLanguage) {
  Supported(ro, u"", {u"kvnd-color-access", u"kvnd-ui-color-access-ps", u"kvnd-ui-color-access-pcl", u"kvnd-driver-pdl"});
  Options(ro, u"kvnd-driver-pdl", {u"pdl-ps", u"pdl-pcl5"}, pszLanguage);
}
std::u16string PinText(DataModelManager& ro, const char16_t* psz) {
  CXString cs;
  ro.GetStringFeature(Path(psz)).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return std::u16string(static_cast<LPCWSTR>(cs));
}

}  // namespace

TEST(UIColorAccessPinHandler, TheEntryOfTheLanguageInUseFollowsThePin) {
  const struct {
    const char16_t* pszLanguage;
    const char16_t* pszSet;    // the feature written
    const char16_t* pszRead;   // the feature that must hold the PIN, or none
    const char16_t* pszUntouched;
  } kaCases[] = {
      {u"pdl-pcl5", u"kvnd-ui-color-access-pcl", u"kvnd-color-access", u"kvnd-ui-color-access-ps"},
      {u"pdl-ps", u"kvnd-ui-color-access-pcl", nullptr, u"kvnd-color-access"},
      {u"pdl-ps", u"kvnd-color-access", u"kvnd-ui-color-access-ps", u"kvnd-ui-color-access-pcl"},
      {u"pdl-pcl5", u"kvnd-color-access", u"kvnd-ui-color-access-pcl", u"kvnd-ui-color-access-ps"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(std::u16string(k.pszLanguage).size() * 100 + std::u16string(k.pszSet).size());
    HandlerModel o;
    UIColorAccessPinHandler oHandler;
    DataModelManager& ro = o.Build([&k](SourceDataIntegratorInterfaces& r) { PinFacts(r, k.pszLanguage); }, {&oHandler});
    ro.GetStringFeature(Path(k.pszSet)).SetValue(CXString(u"4711"));
    // The second row writes the pcl entry while pdl-ps is in use. Nothing may follow it, so that
    // row has no feature to read and only checks that the device's PIN stayed empty.
    if (k.pszRead != nullptr) {
      EXPECT_EQ(PinText(ro, k.pszRead), u"4711");
    }
    EXPECT_EQ(PinText(ro, k.pszUntouched), u"");
  }
}

TEST(UIColorAccessPinHandler, WithoutThePinFeatureNothingIsFollowed) {
  HandlerModel o;
  UIColorAccessPinHandler oHandler;
  DataModelManager& ro = o.Build(
      [](SourceDataIntegratorInterfaces& r) {
        Supported(r, u"", {u"kvnd-ui-color-access-ps", u"kvnd-driver-pdl"});
        Options(r, u"kvnd-driver-pdl", {u"pdl-ps"});
      },
      {&oHandler});
  // This model does not declare kvnd-color-access, so the change is handed to the handler
  // directly.
  oHandler.ProcessNotification(CurrentChanges({u"kvnd-color-access"}), 0);
  EXPECT_EQ(PinText(ro, u"kvnd-ui-color-access-ps"), u"");
}

// The PIN is copied between its features without ever being written to a
// debug line, also with every message category on.
TEST(UIColorAccessPinHandler, ThePinNeverReachesADebugLine) {
  recordedreports::ClearReports();
  for (const char16_t* pszLanguage : {u"pdl-ps", u"pdl-pcl5"}) {
    HandlerModel o;
    UIColorAccessPinHandler oHandler;
    DataModelManager& ro = o.Build([pszLanguage](SourceDataIntegratorInterfaces& r) { PinFacts(r, pszLanguage); }, {&oHandler});
    for (const char16_t* p : {u"kvnd-color-access", u"kvnd-ui-color-access-ps", u"kvnd-ui-color-access-pcl"})
      ro.GetStringFeature(Path(p)).SetValue(CXString(u"90417"));
    oHandler.Dump(true);
    EXPECT_EQ(PinText(ro, u"kvnd-color-access"), u"90417");
  }
  // With no recorded lines at all, a count of zero for the PIN would prove nothing.
  EXPECT_GT(GetDebugMessageManager().GetRecordedLines().size(), 0u);
  EXPECT_EQ(recordedreports::CountReports(u"90417"), 0u);
}
