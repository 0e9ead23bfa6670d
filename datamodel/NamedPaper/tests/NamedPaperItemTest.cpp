// One named paper: where new and copied papers go in the store, what counts
// as a name-only paper, the device findings, comparison by name and the dump.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "IntegerValue.h"
#include "NamedPaperTestRig.h"

using namespace namedpapertests;
using recordedreports::OnNewThread;
using recordedreports::Narrow;
using recordedreports::Str;

// Indexes start at 0, so the entry a new paper gets equals the number of user papers stored before
// it. The two printer papers would show up as index 2 instead of 0, or 5 instead of 3, if both
// lists were counted together.
TEST(NamedPaperItemTest, ANewPaperGoesToTheEndOfTheUserList) {
  OnNewThread([] {
    const struct {
      std::vector<std::u16string> vExisting;
      unsigned int uiExpectedIndex;
    } kaCases[] = {{{}, 0}, {{u"a", u"b", u"c"}, 3}};
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.uiExpectedIndex);
      NamedPaperRig r;
      r.AddEntries(true, kr.vExisting);
      // Printer papers do not count.
      r.AddEntries(false, {u"printer-1", u"printer-2"});
      OdqUniquePtr<NamedPaperItem> apo = NamedPaperItem::CreateNewItem(r.Store(), r.Name(u"fresh"));
      EXPECT_EQ(apo->GetFeatureIdWithContext(), r.Entry(true, kr.uiExpectedIndex));
      EXPECT_EQ(Str(apo->GetName().GetDisplayString()), u"fresh");
      // The name is checked twice, on the returned item and in the store, because an item that
      // only remembered its name would pass the first check alone.
      EXPECT_EQ(r.StoredName(r.Entry(true, kr.uiExpectedIndex)), u"fresh");
      EXPECT_EQ(r.StoredNames(true).size(), kr.vExisting.size() + 1);
      EXPECT_FALSE(apo->IsTemporary());
      EXPECT_FALSE(apo->IsUsedInJob());
    }
  });
}

// The copy lands in the user list whichever list the source is in. Temporary carries over, while
// the used-in-job mark and the device findings do not.
TEST(NamedPaperItemTest, ACopyUnderAnotherNameIsAUserPaperWithTheSourcesAttributes) {
  OnNewThread([] {
    for (bool fSourceIsUserPaper : {false, true}) {
      SCOPED_TRACE(fSourceIsUserPaper ? "user paper" : "printer paper");
      NamedPaperRig r;
      r.AddEntries(true, {u"mine"});
      r.AddEntries(false, {u"p0"});
      const SettingIdentifier oSource = r.AddEntry(fSourceIsUserPaper, u"source");
      const ValueId oType = r.OptionOf(DM::FEAT_MEDIA_TYPE, u"stationery");
      // Written before the copy is made, since the copy can only take attributes that the source
      // entry already holds.
      r.SetOption(r.MediaColMember(oSource, DM::FEAT_MEDIA_TYPE), oType);
      NamedPaperItem oSourceItem(r.Store(), oSource);
      oSourceItem.SetIsTemporary(true);
      oSourceItem.SetIsUsedInJob(true);
      oSourceItem.IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_TYPE));

      OdqUniquePtr<NamedPaperItem> apo = NamedPaperItem::CreateCopyButWithDifferentName(oSourceItem, r.Name(u"copy"));
      // The user list starts with "mine" at index 0. A user source takes index 1 and pushes the
      // copy to 2; a printer source sits in the other list, so the copy gets 1.
      const SettingIdentifier oExpected = r.Entry(true, fSourceIsUserPaper ? 2 : 1);
      EXPECT_EQ(apo->GetFeatureIdWithContext(), oExpected);
      EXPECT_EQ(r.StoredName(oExpected), u"copy");
      // The new name must reach the copy's entry only; the source entry keeps its own.
      EXPECT_EQ(r.StoredName(oSource), u"source");
      ValueId oCopiedType;
      EXPECT_EQ(r.Store().GetOptionValue(r.MediaColMember(oExpected, DM::FEAT_MEDIA_TYPE), oCopiedType),
                Settings::SSET_SPECIFIED);
      EXPECT_EQ(oCopiedType, oType);
      EXPECT_TRUE(apo->IsTemporary());
      EXPECT_FALSE(apo->IsUsedInJob());
      // A null pointer, not just an empty list: the copy starts as an item on which nothing was
      // ever marked.
      EXPECT_EQ(apo->GetUnsupportedFeatures(), nullptr);
    }
  });
}

// Copy construction yields a second item on the same store entry, unlike
// CreateCopyButWithDifferentName, which adds an entry.
TEST(NamedPaperItemTest, ACopyKeepsPathNameAndTemporaryButNotTheDeviceFindings) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(false, {u"p0", u"p1"});
    NamedPaperItem oItem(r.Store(), 1u, false);
    oItem.SetIsUsedInJob(true);
    oItem.IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_TYPE));
    oItem.IdentifyFeatureAsHavingAnUnsupportedValue(FeatureId(DM::FEAT_MEDIA_COLOR));
    // Both values are tried so that a copy constructor setting a fixed value would fail one of the
    // rounds.
    for (bool fTemporary : {false, true}) {
      SCOPED_TRACE(fTemporary);
      oItem.SetIsTemporary(fTemporary);
      const NamedPaperItem oCopy(oItem);
      EXPECT_EQ(oCopy.GetFeatureIdWithContext(), r.Entry(false, 1));
      EXPECT_EQ(Str(oCopy.GetName().GetDisplayString()), u"p1");
      EXPECT_EQ(oCopy.IsTemporary(), fTemporary);
      EXPECT_FALSE(oCopy.IsUsedInJob());
      EXPECT_FALSE(oCopy.ContainsUnsupportedFeatures());
      EXPECT_FALSE(oCopy.ContainsUnsupportedValues());
    }
  });
}

TEST(NamedPaperItemTest, AnItemReadsItsNameFromItsEntry) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"u0", u"u1"});
    // An entry without a name.
    r.SetOption(r.MediaColMember(r.Entry(true, 2), DM::FEAT_MEDIA_TYPE),
                r.OptionOf(DM::FEAT_MEDIA_TYPE, u"stationery"));
    EXPECT_EQ(Str(NamedPaperItem(r.Store(), 1u, true).GetName().GetDisplayString()), u"u1");
    EXPECT_EQ(Str(NamedPaperItem(r.Store(), r.Entry(true, 0)).GetName().GetDisplayString()), u"u0");
    // Entry 2 holds a media type but no name, and the item then reports the unspecified value as
    // its name.
    EXPECT_EQ(NamedPaperItem(r.Store(), 2u, true).GetName(), ValueId(DM::VAL_UNSPECIFIED));

    NamedPaperItem oItem(r.Store(), 0u, true);
    oItem.SetNameInSettings(r.Name(u"renamed"));
    // The rename goes through to entry 0 in the store and leaves its neighbours alone. The
    // nameless entry still counts as a child and is listed as an empty string.
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"renamed", u"u1", u""}));
    // The path must move before the name is read again. In the other order the item would read
    // entry 0, which now says "renamed", and not "u1".
    oItem.SetFeatureIdWithContext(r.Entry(true, 1));
    oItem.ReinitializeFromSettings();
    EXPECT_EQ(Str(oItem.GetName().GetDisplayString()), u"u1");
  });
}

TEST(NamedPaperItemTest, OnlyTheDescribingMembersMakeAPaperMoreThanAName) {
  OnNewThread([] {
    using Setter = std::function<void(NamedPaperRig&, const SettingIdentifier&)>;
    // The feature is captured by value because the returned setter runs later, in the loop over
    // the cases, when this parameter no longer exists. A capture by reference would dangle.
    auto Option = [](DM::tagFeatureEnum eFeature) -> Setter {
      return [eFeature](NamedPaperRig& r, const SettingIdentifier& kroEntry) {
        r.SetOption(r.MediaColMember(kroEntry, eFeature), r.OptionOf(eFeature, u"x-test"));
      };
    };
    auto Integer = [](DM::tagFeatureEnum eFeature) -> Setter {
      return [eFeature](NamedPaperRig& r, const SettingIdentifier& kroEntry) {
        r.Store().SetValue(r.MediaColMember(kroEntry, eFeature), OdqUniquePtr<AttributeValue>(new IntegerValue(80)));
      };
    };
    // This path goes through the effective collection between the entry and its media collection,
    // so MediaColMember is not used to build it. A size option found there is enough to make the
    // paper more than a name.
    const Setter kEffectiveSize = [](NamedPaperRig& r, const SettingIdentifier& kroEntry) {
      r.SetOption(SettingIdentifier(kroEntry, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                    DM::FEAT_MEDIA_SIZE_OPTION),
                  ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
    };
    const Setter kSize = [](NamedPaperRig& r, const SettingIdentifier& kroEntry) {
      // The size is itself a collection, so the value is set one level deeper, on its x dimension.
      const SettingIdentifier oX(r.MediaColMember(kroEntry, DataModelIds::FEAT_MEDIA_SIZE),
                                 DataModelIds::FEAT_X_DIMENSION);
      r.Store().SetValue(oX, OdqUniquePtr<AttributeValue>(new DimensionValue(Dimension(210.0, Dimension::UNITS_MMS))));
    };
    const struct {
      const char* pszCase;
      Setter fnSet;
      bool fNameOnly;
    } kaCases[] = {
        {"name alone", [](NamedPaperRig&, const SettingIdentifier&) {}, true},
        {"media-type", Option(DM::FEAT_MEDIA_TYPE), false},
        {"media-color", Option(DM::FEAT_MEDIA_COLOR), false},
        {"media-hole-count", Option(DM::FEAT_MEDIA_HOLE_COUNT), false},
        {"media-weight-metric", Integer(DM::FEAT_MEDIA_WEIGHT_METRIC), false},
        {"kvnd-media-sides-coated", Option(DM::FEAT_MEDIA_SIDES_COATED), false},
        {"media-grain", Option(DM::FEAT_MEDIA_GRAIN), false},
        {"media-tooth", Option(DM::FEAT_MEDIA_TOOTH), false},
        {"media-description", Option(DM::FEAT_MEDIA_DESCRIPTION), false},
        {"media-recycled", Option(DM::FEAT_MEDIA_RECYCLED), false},
        {"media-pre-printed", Option(DM::FEAT_MEDIA_PRE_PRINTED), false},
        {"effective kvnd-media-size-option", kEffectiveSize, false},
        // Not looked at.
        {"media-size", kSize, true},
        {"media-front-coating", Option(DataModelIds::FEAT_MEDIA_FRONT_COATING), true},
        {"media-order-count", Integer(DataModelIds::FEAT_MEDIA_ORDER_COUNT), true},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      // Each case starts from a single entry holding its name and at most one further member, so
      // the answer depends on that member alone.
      NamedPaperRig r;
      const SettingIdentifier oEntry = r.AddEntry(true, u"paper");
      kr.fnSet(r, oEntry);
      EXPECT_EQ(NamedPaperItem(r.Store(), oEntry).IsNameOnly(), kr.fNameOnly);
    }
  });
}

// Each findings list has three states: null before the first mark, filled after it, and present
// but empty once a check has cleared it. Callers must therefore test for null before they use the
// list.
TEST(NamedPaperItemTest, DeviceFindingsAreAbsentUntilMarkedAndEmptiedByTheNextCheck) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"paper"});
    NamedPaperItem oItem(r.Store(), 0u, true);
    EXPECT_EQ(oItem.GetUnsupportedFeatures(), nullptr);
    EXPECT_EQ(oItem.GetFeaturesWithUnsupportedValues(), nullptr);
    EXPECT_FALSE(oItem.ContainsUnsupportedFeatures());
    EXPECT_FALSE(oItem.ContainsUnsupportedValues());

    oItem.IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_TYPE));
    // Marking the same feature again adds a second element, so the size below is 2: the list does
    // not drop duplicates.
    oItem.IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_TYPE));
    ASSERT_NE(oItem.GetUnsupportedFeatures(), nullptr);
    EXPECT_EQ(oItem.GetUnsupportedFeatures()->size(), 2u);
    EXPECT_TRUE(oItem.ContainsUnsupportedFeatures());
    // The two kinds of findings are kept apart; marking an unsupported feature does not create the
    // list for values.
    EXPECT_EQ(oItem.GetFeaturesWithUnsupportedValues(), nullptr);

    // The check discards earlier marks before judging the entry, which holds only a name here.
    // Without that, the two media type marks would survive it.
    oItem.ValidateAgainstCurrentDevice(r.m_oModel);
    ASSERT_NE(oItem.GetUnsupportedFeatures(), nullptr);
    EXPECT_TRUE(oItem.GetUnsupportedFeatures()->empty());
    EXPECT_FALSE(oItem.ContainsUnsupportedFeatures());
    // A list that was never created stays null through the check as well.
    EXPECT_EQ(oItem.GetFeaturesWithUnsupportedValues(), nullptr);
  });
}

TEST(NamedPaperItemTest, ItemsCompareByNameWithoutRegardToLetterCase) {
  OnNewThread([] {
    // By character code "B" (66) sorts before "a" (97), so a plain comparison would put "Beta"
    // first and fail the last two rows.
    const struct {
      std::u16string strFirst, strSecond;
      bool fEqual, fLess, fGreater;
    } kaCases[] = {
        {u"Glossy", u"glossy", true, false, false},
        {u"GLOSSY", u"gLoSsY", true, false, false},
        // Letter case decides nothing: "alpha" comes before "Beta".
        {u"alpha", u"Beta", false, true, false},
        {u"Beta", u"alpha", false, false, true},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(Narrow(kr.strFirst + u" / " + kr.strSecond));
      NamedPaperRig r;
      r.AddEntries(true, {kr.strFirst});
      r.AddEntries(false, {kr.strSecond});
      // Path, flags and findings play no part.
      NamedPaperItem oFirst(r.Store(), 0u, true);
      oFirst.SetIsUsedInJob(true);
      // Index 0 of the printer list, so the two items have different paths even where their names
      // match.
      const NamedPaperItem oSecond(r.Store(), 0u, false);
      EXPECT_EQ(oFirst == oSecond, kr.fEqual);
      EXPECT_EQ(oFirst < oSecond, kr.fLess);
      // The reverse order is asked with swapped operands. For equal names both directions must be
      // false, which keeps the ordering consistent with equality.
      EXPECT_EQ(oSecond < oFirst, kr.fGreater);
    }
  });
}

// Assignment differs from copy construction in the temporary flag: a copy takes it from the
// source, an assigned item keeps its own.
TEST(NamedPaperItemTest, AssignmentTakesPathAndNameAndKeepsTheFlags) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"u0", u"u1"});
    NamedPaperItem oTarget(r.Store(), 0u, true);
    oTarget.SetIsUsedInJob(true);
    NamedPaperItem oSource(r.Store(), 1u, true);
    // Source and target have opposite flags set, so a flag that was carried over or reset would
    // show.
    oSource.SetIsTemporary(true);
    oTarget = oSource;
    EXPECT_EQ(oTarget.GetFeatureIdWithContext(), r.Entry(true, 1));
    EXPECT_EQ(Str(oTarget.GetName().GetDisplayString()), u"u1");
    EXPECT_TRUE(oTarget.IsUsedInJob());
    EXPECT_FALSE(oTarget.IsTemporary());
    // Assignment redirects the target to entry 1 and writes nothing to the store; entry 0 is still
    // "u0".
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"u0", u"u1"}));
  });
}

TEST(NamedPaperItemTest, TheDumpEndsWithTheMarksThatApply) {
  OnNewThread([] {
    // The first two marks bring their own trailing separator, the values mark ends the text
    // without one. The "in job" dump therefore ends in a comma and a space.
    const struct {
      const char* pszCase;
      bool fUsedInJob, fUnsupportedFeature, fUnsupportedValue;
      std::u16string strMarks;
    } kaCases[] = {
        {"none", false, false, false, u""},
        {"in job", true, false, false, u"Used in Job!, "},
        {"all three", true, true, true,
         u"Used in Job!, Has Unsupported Features, Has Unsupported Values - Paper not usable"},
        {"values only", false, false, true, u"Has Unsupported Values - Paper not usable"},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      NamedPaperRig r;
      r.AddEntries(true, {u"Plain"});
      NamedPaperItem oItem(r.Store(), 0u, true);
      oItem.SetIsUsedInJob(kr.fUsedInJob);
      if (kr.fUnsupportedFeature) oItem.IdentifyFeatureAsUnsupported(FeatureId(DM::FEAT_MEDIA_TYPE));
      if (kr.fUnsupportedValue)
        oItem.IdentifyFeatureAsHavingAnUnsupportedValue(FeatureId(DM::FEAT_MEDIA_COLOR));
      // The separator after the path is there even when no mark follows, so the "none" case also
      // ends in a comma and a space.
      EXPECT_EQ(Str(oItem.GetDumpDisplayString(true)),
                u"Name: Plain, FeatureIdWithContext: " + Str(oItem.GetFeatureIdWithContext().GetDumpDisplayString()) +
                    u", " + kr.strMarks);
      // The argument makes no difference to the text for these items.
      EXPECT_EQ(Str(oItem.GetDumpDisplayString(false)), Str(oItem.GetDumpDisplayString(true)));
    }
  });
}
