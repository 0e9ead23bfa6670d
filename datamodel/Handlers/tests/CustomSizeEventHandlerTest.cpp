// The custom-size dialog's events: the dialog filled on opening, and saves
// and deletes kept in step across the size's value, its dictionary entry,
// the supported sizes, the settings that select it and the user's registry
// record with its platform form id. A save under a name that cannot be a
// registry key's, and an edit or delete of a size the user did not make, is
// refused and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CustomSizeEventHandler.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "MediaSizeTestRig.h"
#include "PageSizeDictionary.h"
#include "RecordedReports.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "User.h"

namespace DM = DataModelIds;

namespace customsizeeventtests {

using namespace mediasizetests;

// The numbers count up from the first, so kEditInit is 21030 and kDelete 21033. Inserting or
// reordering a name shifts the ones after it, and Fire would then send a different event.
enum CustomSizeEvent : int32_t { kAddInit = 21029, kEditInit, kSaveNew, kSaveModified, kDelete };

const SettingIdentifier kName(DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_NAME);
const SettingIdentifier kFitToNewSize(DataModelIds::FEAT_FIT_TO_NEW_SIZE);

// A paper and the dialog's settings of its place.
struct Place {
  // The paper's own settings lie in the media collection below the context, the dialog's directly
  // below oDialog. For the job that is the media collection itself; for the front cover it is the
  // cover feature, with no media collection between.
  explicit Place(const SettingIdentifier& kroContext)
      : oOption(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), DM::FEAT_MEDIA_SIZE_OPTION),
        oUnits(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), DataModelIds::FEAT_MEDIA_SIZE_UNITS),
        oX(SettingIdentifier(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), DataModelIds::FEAT_MEDIA_SIZE), DataModelIds::FEAT_X_DIMENSION),
        oY(SettingIdentifier(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL), DataModelIds::FEAT_MEDIA_SIZE), DataModelIds::FEAT_Y_DIMENSION),
        // The dialog of a paper lies below its outermost feature.
        oDialog(kroContext.IsFeatJob() ? SettingIdentifier(DM::FEAT_MEDIA_COL) : kroContext),
        oWidth(oDialog, DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_WIDTH),
        oLength(oDialog, DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_LENGTH),
        oCustomUnits(oDialog, DataModelIds::FEAT_MEDIA_SIZE_CUSTOM_UNITS) {}
  // Members are initialised in this order whatever the constructor's list says, so oDialog must
  // stay ahead of the three identifiers built from it.
  SettingIdentifier oOption, oUnits, oX, oY, oDialog, oWidth, oLength, oCustomUnits;
};

const Place kJob{SettingIdentifier()};
const Place kCover{SettingIdentifier(DM::FEAT_COVER_FRONT)};

// Reads the user's stored data through a new User each time, independent of the model and the
// dictionary. A missing value comes back as -1, which the tests take as proof that a record does
// not exist.
LONG Registry(const CXString& krcsKey, const CXString& krcsValue) {
  return User(CXString(u"PrinterDriver")).GetUserDataLongFromRegistry(krcsKey, krcsValue, -1, false);
}
// Each size has a key of its own, named after it, below one common key. A backslash separates key
// levels in the registry, so a name such as A\B would address a key B inside A instead of one
// size.
CXString SizeKey(const CXString& krcsName) { return CXString(u"Ordan Custom Paper Sizes\\") + krcsName; }
// All form ids are values of a single key, one per size name. The counter Next Custom Form Id is a
// value of the same key, so a size of that name would collide with it.
LONG FormId(const CXString& krcsName) { return Registry(CXString(u"Generated Custom Form Ids"), krcsName); }
LONG SavedWidth(const CXString& krcsName) {
  return Registry(SizeKey(krcsName), CXString(u"WidthInThousandthsOfAMillimeter"));
}

// Counts the bundles that reach an observer of the job's size.
class BundleCounter : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    // The count goes up per change visited, not per bundle, so one delivery may add more than one.
    // The tests compare it before and after a step and do not expect an exact number.
    FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification&) {
      ++cChanges;
      return true;
    });
  }
  int cChanges = 0;
};

// A model with both papers supported and the handler fully connected: it has integrated its source
// data and knows the current settings before a test fires its first event. The handler shares
// m_oServices with the tests, so Dictionary() shows the entries it works on.
struct CustomSizeRig : MediaSizeRig {
  CustomSizeRig() {
    for (const Place* kp : {&kJob, &kCover})
      for (const SettingIdentifier* ks : {&kp->oOption, &kp->oUnits, &kp->oX, &kp->oY, &kp->oWidth, &kp->oLength,
                                          &kp->oCustomUnits})
        SupportPath(*ks);
    SupportPath(kName);
    SupportPath(kFitToNewSize);
    // Only the job's paper is given a list of sizes, and Offered looks at that list alone. The
    // generic custom size is not in it, which the refusal test has to allow for.
    m_oModel.m_oCapabilities.AddOptionsCapability(
        kJob.oOption, {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)}, false);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Fire(CustomSizeEvent eEvent, const Place& kroPlace) {
    // The identifier sent along is the place's size option; it is what tells the job's paper from
    // the cover's, since the event number is the same for both.
    m_oModel.ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(eEvent)), kroPlace.oOption,
                                                       nullptr));
  }
  // The dialog filled in and saved; the size's value.
  DM::tagValueEnum Save(CustomSizeEvent eEvent, const CXString& krcsName, int iWidth, int iLength,
                        DM::tagValueEnum eUnits, const Place& kroPlace = kJob) {
    // The name is one setting shared by all places, while the sides and units go into the dialog
    // of the place given. With kSaveModified the size being edited is the one selected at that
    // place when the event fires, so a test must select it first.
    m_oModel.GetStringFeature(kName).SetValue(krcsName);
    SetLength(kroPlace.oWidth, iWidth);
    SetLength(kroPlace.oLength, iLength);
    m_oModel.GetOptionFeature(kroPlace.oCustomUnits).SetValue(ValueId(eUnits), true, false);
    Fire(eEvent, kroPlace);
    return Option(kroPlace.oOption);
  }
  CXString Name() {
    CXString cs;
    m_oModel.GetStringFeature(kName).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return cs;
  }
  CXString Numbered(int n) {
    CXString cs;
    // Builds the default name from the same string resource that the expected names rest on,
    // followed by a space and the number, so the tests hold for whatever text the loader returns.
    cs.Format((m_oLoader.LoadStringW(713) + u" %d").GetLpcwstr(), n);
    return cs;
  }
  PageSizeDictionary& Dictionary() { return *m_oServices.GetPageSizeDictionary(true); }
  bool Offered(DM::tagValueEnum eValue) {
    std::vector<ValueId> v;
    m_oModel.m_oCapabilities.GetSupportedValues(kJob.oOption, v);
    return std::find(v.begin(), v.end(), ValueId(eValue)) != v.end();
  }

  CustomSizeEventHandler m_oHandler{m_oLoader, &m_oServices};
};

class CustomSizeEventHandlerTest : public recordedreports::RecordingTest {};

TEST_F(CustomSizeEventHandlerTest, AddingOffersTheFirstFreeDefaultNameAndTheGenericSize) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    // Leaves a gap: with 1, 2 and 4 taken the first free number is 3, not 5. Each width carries
    // its number, as in 100002 for size 2, so a later check can tell which size was loaded.
    for (int n : {1, 2, 4})
      r.Save(kSaveNew, r.Numbered(n), 100000 + n, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    // Switches the generic size to inches, so the dialog must show Letter's 215900 by 279400 and
    // not the sides of the last size saved.
    r.m_oServices.GetPageSizeDictionary(true)->DefaultCustomSizeUnitsChanged(
        ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES));

    r.Fire(kAddInit, kJob);
    EXPECT_EQ(ordantest::Str(r.Name()), ordantest::Str(r.Numbered(3)));
    EXPECT_EQ(r.Length(kJob.oWidth), 215900);
    EXPECT_EQ(r.Length(kJob.oLength), 279400);
    EXPECT_EQ(r.Option(kJob.oCustomUnits), DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);

    // Opening the editor on a standard size offers the generic size too.
    r.SetOption(kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    r.Fire(kEditInit, kJob);
    EXPECT_EQ(ordantest::Str(r.Name()), ordantest::Str(r.Numbered(3)));

    // A deleted size frees its name; the editor on a saved size shows it.
    r.SetOption(kJob.oOption, ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                                               PageSizeDictionary::CreateCustomSizeValueString(
                                                                   r.Numbered(1)))
                                      .GetValueEnum());
    r.Fire(kDelete, kJob);
    // Sizes 2 and 4 remain, so the search now stops at 1, before it reaches the gap at 3.
    r.Fire(kAddInit, kJob);
    EXPECT_EQ(ordantest::Str(r.Name()), ordantest::Str(r.Numbered(1)));
    r.SetOption(kJob.oOption,
                ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_SIZE_OPTION),
                                                  PageSizeDictionary::CreateCustomSizeValueString(r.Numbered(2)))
                    .GetValueEnum());
    r.Fire(kEditInit, kJob);
    EXPECT_EQ(ordantest::Str(r.Name()), ordantest::Str(r.Numbered(2)));
    // The width 100002 shows that the sides were loaded from size 2 itself and not left over from
    // the generic size offered just before.
    EXPECT_EQ(r.Length(kJob.oWidth), 100002);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  });
}

TEST_F(CustomSizeEventHandlerTest, ASaveRecordsTheSizeEverywhere) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    const CXString csName(u"Flyer");
    // Half a thousandth above a whole number is stored rounded up.
    r.SetLength(kJob.oWidth, 0);
    // Save takes whole thousandths only, so this test fills in the dialog by hand to get the half:
    // 120000.5 must end up as 120001 in the record.
    r.m_oModel.GetDimensionFeature(kJob.oWidth).SetValue(Dimension(120000.5, Dimension::UNITS_THOUSANDTHS_OF_MMS));
    r.m_oModel.GetStringFeature(kName).SetValue(csName);
    r.SetLength(kJob.oLength, 180000);
    r.m_oModel.GetOptionFeature(kJob.oCustomUnits)
        .SetValue(ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
    r.Fire(kSaveNew, kJob);

    // The save has to select the new size at the job, and its value is named after the size in a
    // fixed pattern that the later lookups by name depend on.
    const DM::tagValueEnum keValue = r.Option(kJob.oOption);
    EXPECT_EQ(ordantest::Str(ValueId(keValue).GetValueName()), u"custom_size[Flyer]");
    EXPECT_TRUE(r.Offered(keValue));
    EXPECT_EQ(r.Option(kFitToNewSize), keValue);
    const PageSizeDictionaryEntry& kroEntry = r.Dictionary().GetPageSizeEntryRef(ValueId(keValue));
    EXPECT_EQ(kroEntry.GetType(), DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
    EXPECT_EQ(ordantest::Str(kroEntry.GetOverrideDisplayString()), u"Flyer");
    // Form ids for custom sizes start at 10000. The dictionary entry and the registry must hold
    // the same id, or the size and its platform form would drift apart.
    EXPECT_GE(kroEntry.GetMsId(), 10000);
    EXPECT_EQ(FormId(csName), kroEntry.GetMsId());
    EXPECT_EQ(SavedWidth(csName), 120001);
    EXPECT_EQ(Registry(SizeKey(csName), CXString(u"LengthInThousandthsOfAMillimeter")), 180000);
    // The fallback passed is false, so true can only come from the record. The check after the
    // second save passes true and expects false for the same reason.
    EXPECT_TRUE(User(CXString(u"PrinterDriver"))
                    .GetUserDataBooleanFromRegistry(SizeKey(csName), CXString(u"IsMetricUnits"), false, false));

    // Saved again under the same name: the value and its entry are reused,
    // and a fresh form id taken.
    const LONG klFirstId = FormId(csName);
    // Moves the selection away first, so that the value returned below shows the save selecting
    // the size again and not a selection that was still there.
    r.SetOption(kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    EXPECT_EQ(r.Save(kSaveNew, csName, 130000, 180000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), keValue);
    EXPECT_GT(FormId(csName), klFirstId);
    EXPECT_EQ(SavedWidth(csName), 130000);
    EXPECT_FALSE(User(CXString(u"PrinterDriver"))
                     .GetUserDataBooleanFromRegistry(SizeKey(csName), CXString(u"IsMetricUnits"), true, false));

    // A fresh dictionary reads the record back.
    PageSizeDictionary oFresh(nullptr, false);
    // This dictionary shares no entries with the rig's, so finding the size here proves that the
    // registry record alone is enough to rebuild it. The width is that of the second save, 130000.
    ASSERT_TRUE(oFresh.Exists(ValueId(keValue)));
    EXPECT_EQ(InThousandths(oFresh.GetPageSizeEntryRef(ValueId(keValue)).GetWidth()), 130000);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  });
}

TEST_F(CustomSizeEventHandlerTest, ARenameMovesEverySettingThatHeldTheSize) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    const CXString csOld(u"Old"), csNew(u"New");
    const DM::tagValueEnum keOld = r.Save(kSaveNew, csOld, 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    // Puts the same size on the cover directly, without an event. The rename below is fired from
    // the job only, so the handler must find this second use itself.
    r.m_oModel.GetOptionFeature(kCover.oOption).SetValue(ValueId(keOld), true, false);
    const LONG klOldId = FormId(csOld);

    // Old is still selected at the job from the save before, which makes it the size that this
    // event renames.
    const DM::tagValueEnum keNew = r.Save(kSaveModified, csNew, 110000, 160000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
    EXPECT_NE(keNew, keOld);
    EXPECT_EQ(FormId(csOld), -1) << "the old id is gone";
    EXPECT_EQ(SavedWidth(csOld), -1) << "the old record is gone";
    EXPECT_GE(FormId(csNew), 10000);
    // A rename takes a new form id and does not carry the old one over, so code that kept the old
    // id would point to a form that is gone.
    EXPECT_NE(FormId(csNew), klOldId);
    EXPECT_EQ(SavedWidth(csNew), 110000);
    EXPECT_FALSE(r.Offered(keOld));
    EXPECT_TRUE(r.Offered(keNew));
    for (const Place* kp : {&kJob, &kCover}) {
      SCOPED_TRACE(kp == &kJob ? "job" : "cover");
      // Units and both sides must follow along with the selected value. The test never set them
      // for the cover, so 110000 and 160000 can only have come from the rename.
      EXPECT_EQ(r.Option(kp->oOption), keNew);
      EXPECT_EQ(r.Option(kp->oUnits), DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
      EXPECT_EQ(r.Length(kp->oX), 110000);
      EXPECT_EQ(r.Length(kp->oY), 160000);
    }
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  });
}

TEST_F(CustomSizeEventHandlerTest, ASizeRenamedInOtherLetterCaseKeepsOneRecordUnderTheNewName) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    r.Save(kSaveNew, CXString(u"poster"), 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    // The registry treats poster and Poster as the same key. Removing the old name after writing
    // the new one would delete the fresh record, and writing into the existing key would keep the
    // old spelling; one key named Poster rules out both.
    const DM::tagValueEnum keRenamed =
        r.Save(kSaveModified, CXString(u"Poster"), 110000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    std::vector<CXString> vNames;
    User(CXString(u"PrinterDriver")).EnumUserKeyNames(CXString(u"Ordan Custom Paper Sizes"), vNames, false);
    ASSERT_EQ(vNames.size(), 1u);
    EXPECT_EQ(ordantest::Str(vNames[0]), u"Poster");
    PageSizeDictionary oFresh(nullptr, false);
    ASSERT_TRUE(oFresh.Exists(ValueId(keRenamed)));
    // The new width shows that the surviving record holds the edited sides, not the 100000 saved
    // first.
    EXPECT_EQ(InThousandths(oFresh.GetPageSizeEntryRef(ValueId(keRenamed)).GetWidth()), 110000);
  });
}

TEST_F(CustomSizeEventHandlerTest, ASaveFromACoverLeavesFitToNewSizeAlone) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    // Starts from a known value that is not the new size, so a save that wrote this setting would
    // show. A save from the job does write it.
    r.SetOption(kFitToNewSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    const DM::tagValueEnum keValue =
        r.Save(kSaveNew, CXString(u"Cover stock"), 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, kCover);
    EXPECT_EQ(r.Option(kCover.oOption), keValue);
    EXPECT_EQ(r.Option(kFitToNewSize), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  });
}

TEST_F(CustomSizeEventHandlerTest, DeletingASizeResetsTheSettingsThatSelectedItAndItsRecord) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    const CXString csName(u"Gone");
    const DM::tagValueEnum keValue = r.Save(kSaveNew, csName, 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    // The cover uses the size too, though the delete is fired from the job. Both papers must let
    // go of it, as must the fit-to-new-size setting that the job's save had filled.
    r.m_oModel.GetOptionFeature(kCover.oOption).SetValue(ValueId(keValue), true, false);
    r.Fire(kDelete, kJob);
    EXPECT_NE(r.Option(kJob.oOption), keValue);
    EXPECT_NE(r.Option(kCover.oOption), keValue);
    EXPECT_FALSE(r.Offered(keValue));
    EXPECT_NE(r.Option(kFitToNewSize), keValue);
    // The entry stays in the running dictionary and is only flagged, so its value can still be
    // looked up. The registry record is really removed, which is why the fresh dictionary below
    // does not know the size.
    EXPECT_TRUE(r.Dictionary().GetPageSizeEntryRef(ValueId(keValue)).IsFlaggedForDeletion());
    EXPECT_EQ(SavedWidth(csName), -1);
    EXPECT_EQ(FormId(csName), -1);
    PageSizeDictionary oFresh(nullptr, false);
    EXPECT_FALSE(oFresh.Exists(ValueId(keValue)));
  });
}

// Refused events write nothing and leave the model's deliveries running.
TEST_F(CustomSizeEventHandlerTest, RefusedEventsWriteNothing) {
  recordedreports::OnNewThread([] {
    CustomSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    // Two saved sizes are needed: Kept is the target of most cases, and Other is the one that
    // tries to take over its name.
    const DM::tagValueEnum keKept =
        r.Save(kSaveNew, CXString(u"Kept"), 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    const DM::tagValueEnum keOther =
        r.Save(kSaveNew, CXString(u"Other"), 100000, 150000, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
    // A size the dictionary knows but the user did not save. It is also added to the offered
    // sizes, so it can be selected like the others and only its type stands in the way of deleting
    // it.
    const PageSize koTransient = r.m_oServices.AddCustomPageSize(Thousandths(123000), Thousandths(234000),
                                                                 CXString(u"Passing"), 0, DM::PAGE_SIZE_TYPE_TRANSIENT,
                                                                 false);
    r.m_oModel.m_oCapabilities.AddOptionsCapability(kJob.oOption, {koTransient.GetValueId()}, true);
    BundleCounter oCounter;
    r.m_oModel.RegisterObserver(oCounter, SettingsInstanceId(DM::SETTINGS_CURRENT), kJob.oOption,
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    struct Case {
      const char* pszWhat;
      DM::tagValueEnum eSelected;
      CustomSizeEvent eEvent;
      std::u16string sName;
      std::u16string sMessage;  // a part of it
      // The default differs from the 100000 both sizes were saved with, so a refused save that
      // still wrote would be noticed. It is a double because one case needs 0.4, which rounds to 0
      // and falls below the smallest side of 1; 32766001 lies one above the largest.
      double dWidth = 99000;    // thousandths of a millimetre
    } kaCases[] = {
        {"deleting a transient size", koTransient.GetValueId().GetValueEnum(), kDelete, u"",
         u"An attempt was made to delete something other than a Ordan custom size. Only Ordan custom sizes can be "
         u"deleted"},
        {"deleting the generic size", DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM, kDelete, u"", u"Only Ordan custom sizes can be deleted"},
        {"a name with a backslash", keKept, kSaveModified, u"A\\B", u"cannot be saved"},
        {"an empty name", keKept, kSaveModified, u"", u"cannot be saved"},
        {"a name of 32 units", keKept, kSaveNew, u"12345678901234567890123456789012", u"cannot be saved"},
        {"the counter's name", keKept, kSaveModified, u"Next Custom Form Id", u"cannot be saved"},
        // The record keeps whole thousandths of 1 to 32766000.
        {"a side of zero", keKept, kSaveModified, u"Kept", u"cannot be saved", 0},
        {"a side rounding to zero", keKept, kSaveNew, u"Thin", u"cannot be saved", 0.4},
        {"a negative side", keKept, kSaveModified, u"Kept", u"cannot be saved", -1000},
        {"a side beyond 32766 mm", keKept, kSaveNew, u"Long", u"cannot be saved", 32766001},
        // Registry key names are compared without regard to letter case.
        {"another size's name in other letter case", keKept, kSaveNew, u"KEPT", u"cannot be saved"},
        {"renaming another size to it", keOther, kSaveModified, u"kept", u"cannot be saved"},
    };
    // Read once before all cases and compared after each: a refused save must not use up a form
    // id, so the check on the name and sides has to come before an id is taken.
    const LONG klCounter = Registry(CXString(u"Generated Custom Form Ids"), CXString(u"Next Custom Form Id"));
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      r.SetOption(kJob.oOption, c.eSelected);
      r.m_oModel.GetStringFeature(kName).SetValue(CXString(c.sName.c_str(), static_cast<int>(c.sName.size())));
      // Only the width varies; the loop never sets the length, so a side case is refused because
      // of the width it names.
      r.m_oModel.GetDimensionFeature(kJob.oWidth).SetValue(Dimension(c.dWidth, Dimension::UNITS_THOUSANDTHS_OF_MMS));
      // Drops the reports of earlier cases and of the setup above, so the count of one below
      // belongs to this event alone.
      recordedreports::ClearReports();
      // The refusal leaves ProcessEvent as an exception, whose text is compared in part only. An
      // event wrongly accepted would give no such text, and the search would fail.
      const std::u16string sMessage = recordedreports::MessageOf([&] { r.Fire(c.eEvent, kJob); });
      EXPECT_NE(sMessage.find(c.sMessage), std::u16string::npos) << ordantest::Narrow(sMessage);
      EXPECT_EQ(recordedreports::CountReports(u"*Throwing* Exception"), 1u);
      EXPECT_EQ(r.Option(kJob.oOption), c.eSelected);
      // The size must still be on offer after the refusal. The generic size is exempt because the
      // job's list never contained it.
      EXPECT_TRUE(r.Offered(c.eSelected) || c.eSelected == DM::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM);
      EXPECT_EQ(SavedWidth(CXString(u"Kept")), 100000);
      EXPECT_EQ(SavedWidth(CXString(u"Other")), 100000);
      // Thin and Long were new names, so here the proof is that no record came into being at all.
      EXPECT_EQ(SavedWidth(CXString(u"Thin")), -1);
      EXPECT_EQ(SavedWidth(CXString(u"Long")), -1);
      EXPECT_EQ(Registry(CXString(u"Generated Custom Form Ids"), CXString(u"Next Custom Form Id")), klCounter);
      EXPECT_EQ(r.Dictionary().GetPageSizeEntryRef(ValueId(keKept)).GetType(), DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
      EXPECT_FALSE(r.Dictionary().GetPageSizeEntryRef(ValueId(keKept)).IsFlaggedForDeletion());
      EXPECT_FALSE(r.Dictionary().GetPageSizeEntryRef(koTransient.GetValueId()).IsFlaggedForDeletion());
      // The mass set the refused event opened has ended: changes arrive.
      const int kcBefore = oCounter.cChanges;
      // No case selects A4, so this is a real change each time and must reach the observer. The
      // next case then selects its own size again.
      r.SetOption(kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
      EXPECT_GT(oCounter.cChanges, kcBefore);
    }
  });
}

}  // namespace customsizeeventtests
