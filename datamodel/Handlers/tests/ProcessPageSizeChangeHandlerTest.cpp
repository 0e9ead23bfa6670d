// A paper's name and dimensions in step: the name brings the dimensions,
// the dimensions bring the best matching name, no match clears both (or
// names Mixed_Sizes where a name is required), a size the option does not
// offer joins it as a transient size, and an effective paper the user
// interface just selected goes over to its context's own paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PageSizeChangeTestRig.h"
#include "PageSizeDictionary.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

namespace pagesizechangetests {

class ProcessPageSizeChangeHandlerTest : public recordedreports::RecordingTest {};

// Each case writes a paper's state before StartUp, changes the name, the sides or both inside one
// Change, and then reads all three values back. Lengths are in thousandths of a millimetre: Letter
// is 215900 by 279400. The landscape case writes 297000 by 210000 and expects 210000 by 297000, so
// the sides are turned as well as the name found.
TEST_F(ProcessPageSizeChangeHandlerTest, TheNameOrTheDimensionsChangedBringTheOtherIntoStep) {
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eOptionBefore;   // unspecified: not set
    int iXBefore, iYBefore;           // -1: not set
    DM::tagValueEnum eMediaType;      // unspecified: not set
    DM::tagValueEnum eOptionChanged;  // unspecified: not changed
    int iXChanged, iYChanged;         // -1: not changed
    DM::tagValueEnum eOptionAfter;
    int iXAfter, iYAfter;             // -1: media-size unspecified
  } kaCases[] = {
      {"Letter chosen brings its sides", DM::VAL_UNSPECIFIED, -1, -1, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, -1, -1, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400},
      {"A4's sides under Letter bring A4", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400, DM::VAL_UNSPECIFIED,
       DM::VAL_UNSPECIFIED, 210000, 297000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 210000, 297000},
      {"sides given landscape bring the size portrait", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400,
       DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, 297000, 210000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 210000, 297000},
      {"sides of several sizes keep the one chosen", DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5, 176000, 250000,
       DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, 250000, 176000, DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5, 176000, 250000},
      {"sides of several sizes: the envelope for an envelope", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400,
       DM::VAL_MEDIA_TYPE_ENVELOPE, DM::VAL_UNSPECIFIED, 176000, 250000, DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5, 176000,
       250000},
      {"sides of several sizes: the standard size otherwise", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400,
       DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, 176000, 250000, DM::VAL_MEDIA_SIZE_OPTION_ISO_B5, 176000, 250000},
      {"Mixed_Sizes chosen clears the sides", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, -1, -1, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, -1, -1},
      {"a width of zero is no size", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400, DM::VAL_UNSPECIFIED,
       DM::VAL_UNSPECIFIED, 0, 279400, DM::VAL_UNSPECIFIED, -1, -1},
      {"name and sides changed together: the sides win", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 210000, 297000, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 210000, 297000},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A new rig for each case, so no paper or media type is carried over from the case before.
    PageSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    if (c.eOptionBefore != DM::VAL_UNSPECIFIED) r.SetOption(kJob.oOption, c.eOptionBefore);
    // Just the X side is tested against -1, so a case must give both sides or neither.
    if (c.iXBefore >= 0) r.SetSides(kJob, c.iXBefore, c.iYBefore);
    if (c.eMediaType != DM::VAL_UNSPECIFIED) r.SetOption(kJob.oMediaType, c.eMediaType);
    r.StartUp();
    // Both writes go into one Change, so the case that changes name and sides together presents
    // them as a single change; there the A4 sides win over the Letter name.
    r.Change([&] {
      if (c.eOptionChanged != DM::VAL_UNSPECIFIED)
        r.m_oModel.GetOptionFeature(kJob.oOption).SetValue(ValueId(c.eOptionChanged), true, false);
      // Zero counts as a change here, since just -1 means "not changed". The zero width is
      // therefore really written, and the paper must end with neither name nor size.
      if (c.iXChanged >= 0) r.SetSides(kJob, c.iXChanged, c.iYChanged);
    });
    EXPECT_EQ(r.Option(kJob.oOption), c.eOptionAfter);
    // An expected X of -1 turns this into a check that the size is unspecified, and the lengths
    // are then not compared.
    EXPECT_EQ(r.SizeSpecified(kJob), c.iXAfter >= 0);
    if (c.iXAfter >= 0) {
      EXPECT_EQ(r.Length(kJob.oX), c.iXAfter);
      EXPECT_EQ(r.Length(kJob.oY), c.iYAfter);
    }
  }
  // Stands after the loop and nothing clears the reports between cases, so it covers all the cases
  // together.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// The sides 123456 by 234567 must match no size in both runs, so the requirement on the name is
// the one thing that differs between them.
TEST_F(ProcessPageSizeChangeHandlerTest, SidesOfNoSizeGiveMixedSizesWhereANameIsRequiredAndNoNameElsewhere) {
  for (const bool kfRequired : {true, false}) {
    SCOPED_TRACE(kfRequired ? "required" : "not required");
    // Declared before the rig that gets its address, so it is destroyed after the rig.
    FindingNothingServices oServices;
    PageSizeRig r(&oServices);
    ASSERT_TRUE(r.RootEntered());
    // Must come before StartUp and the change, as it decides what the name falls back to:
    // Mixed_Sizes when the media collection requires a size option, unspecified when it does not.
    if (kfRequired)
      capabilitiestests::ListFor(r.m_oModel.Capabilities(), kJob.oMediaCol, DM::CAPTYPE_REQUIRED_FEATURES,
                                 {DM::FEAT_MEDIA_SIZE_OPTION});
    r.SetOption(kJob.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    r.SetSides(kJob, 215900, 279400);
    r.StartUp();
    r.Change([&] { r.SetSides(kJob, 123456, 234567); });
    EXPECT_EQ(r.Option(kJob.oOption), kfRequired ? DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES : DM::VAL_UNSPECIFIED);
    // The sides are cleared in both runs; the requirement affects the name alone.
    EXPECT_FALSE(r.SizeSpecified(kJob));
  }
}

// Legal starts out not offered and Letter offered; after the choice both must be among the
// supported sizes, but just Legal has become transient.
TEST_F(ProcessPageSizeChangeHandlerTest, ASizeTheOptionDoesNotOfferJoinsItAsATransientSize) {
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eChosen;
    DM::PageSizeTypeEnum eTypeAfter;
    bool fNewFormId;
  } kaCases[] = {
      {"a maker's standard size not offered", DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, DM::PAGE_SIZE_TYPE_TRANSIENT, true},
      {"an offered one keeps its type", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::PAGE_SIZE_TYPE_ODQ_STANDARD, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    PageSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    r.StartUp();
    r.SetOption(kJob.oOption, c.eChosen);
    // Looked up after the choice, so it shows the type and the form id that the choice left
    // behind.
    const PageSize koChosen = r.m_oServices.GetPageSize(ValueId(c.eChosen));
    EXPECT_EQ(koChosen.GetType(), c.eTypeAfter);
    // A size that joined gets a form id of 10000 or more, while an offered one must keep an id
    // below that.
    EXPECT_EQ(koChosen.GetMsId() >= 10000, c.fNewFormId);
    const std::vector<DM::tagValueEnum> kvSupported = r.SupportedSizes();
    EXPECT_NE(std::find(kvSupported.begin(), kvSupported.end(), c.eChosen), kvSupported.end());
    EXPECT_EQ(r.Length(kJob.oY), InThousandths(koChosen.GetLength()));
  }
}

// The effective paper gets its sides in both runs. The flag decides whether its name goes over
// too: with it the cover's own Letter becomes A4, without it Letter stays.
TEST_F(ProcessPageSizeChangeHandlerTest, AnEffectivePaperJustSelectedGoesOverToItsContextsOwnPaper) {
  for (const bool kfSelected : {true, false}) {
    SCOPED_TRACE(kfSelected ? "selected" : "not selected");
    PageSizeRig r;
    ASSERT_TRUE(r.RootEntered());
    r.SetOption(kCover.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    r.m_oModel
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_MEDIA_SELECTED))
        .SetValue(kfSelected);
    r.StartUp();
    r.SetOption(kCoverEffective.oOption, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
    EXPECT_EQ(r.Length(kCoverEffective.oX), 210000);
    EXPECT_EQ(r.Option(kCover.oOption), kfSelected ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A4 : DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
    // Starts as true, so the check below passes just when the read really delivers false. In the
    // selected run this shows that the flag was used up by the change.
    bool fFlag = true;
    r.m_oModel
        .GetBooleanFeature(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_PRIV_UI_MEDIA_SELECTED))
        .GetValue(fFlag, DM::E_UNSUPPORTED_OK);
    EXPECT_FALSE(fFlag);
  }
}

// The same choice of Letter that brings the sides of a job's paper must leave an entry of the
// media database without any.
TEST_F(ProcessPageSizeChangeHandlerTest, APaperOfTheMediaDatabaseIsLeftAlone) {
  PageSizeRig r;
  ASSERT_TRUE(r.RootEntered());
  // Index 0 names the first entry of the database list.
  const Paper koStock{SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0u)};
  r.StartUp();
  r.SetOption(koStock.oOption, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_FALSE(r.SizeSpecified(koStock));
  // Length gives -1 for a side that is not set.
  EXPECT_EQ(r.Length(koStock.oX), -1);
}

// Runs each question twice: on a handler built without services, which must report the missing
// pointer and the member asked, and on the rig's handler, where the recorded call shows which
// arguments were passed on.
TEST_F(ProcessPageSizeChangeHandlerTest, ItsPageSizeQuestionsGoToTheApplicationServices) {
  PageSizeRig r;
  ASSERT_TRUE(r.RootEntered());
  ProcessPageSizeChangeHandler oWithout(nullptr);
  const Dimension koWidth = Thousandths(176000), koLength = Thousandths(250000);
  // The lambdas below capture this vector and the two lengths by reference, so all three must stay
  // alive until the loop has ended.
  ProcessPageSizeChangeHandler::PageSizeVector vCandidates{
      r.m_oServices.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5)),
      r.m_oServices.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5))};
  struct Case {
    const char16_t* pszMember;
    std::function<void(ProcessPageSizeChangeHandler&)> fnCall;
    // The first call the services must record, as text with its arguments. It can hold more than
    // the case passes: GetPageSizes is asked with two lengths and recorded with two further
    // values, both true.
    std::string sForwarded;
  } kaCases[] = {
      {u"ProcessPageSizeChangeHandler::Exists",
       [](ProcessPageSizeChangeHandler& ro) { ro.Exists(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)); }, "Exists(6436)"},
      {u"ProcessPageSizeChangeHandler::GetPageSize",
       [](ProcessPageSizeChangeHandler& ro) { ro.GetPageSize(ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)); },
       "GetPageSize(6436)"},
      {u"ProcessPageSizeChangeHandler::GetPageSizes",
       [&](ProcessPageSizeChangeHandler& ro) { ro.GetPageSizes(koWidth, koLength); },
       "GetPageSizes(176000, 250000, true, true)"},
      {u"ProcessPageSizeChangeHandler::GetBestMatchPageSize",
       [&](ProcessPageSizeChangeHandler& ro) {
         ro.GetBestMatchPageSize(koWidth, koLength, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), &vCandidates);
       },
       "GetBestMatchPageSize(176000, 250000, 6806, false, 2)"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(std::u16string(c.pszMember)));
    // Clears the reports of earlier cases, as the counts of exactly one below are meant for this
    // call alone.
    recordedreports::ClearReports();
    c.fnCall(oWithout);
    EXPECT_EQ(recordedreports::CountReports(u"m_pApplicationFeatureServicesBase"), 1u);
    EXPECT_EQ(recordedreports::CountReports(c.pszMember), 1u);

    // Drops the calls recorded so far, among them the GetPageSize calls that filled vCandidates;
    // otherwise front() would show an old one.
    r.m_oServices.ClearCalls();
    c.fnCall(r.m_oHandler);
    // Must be fatal, since front() on an empty list is undefined.
    ASSERT_FALSE(r.m_oServices.Calls().empty());
    // Just the first call is compared, so the handler may ask the services for more after it.
    EXPECT_EQ(r.m_oServices.Calls().front(), c.sForwarded);
  }
}

}  // namespace pagesizechangetests
