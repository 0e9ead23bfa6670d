// Scalar and option values: the factory, text forms and dumps, comparison,
// assignment, the specified flag and the links to a transactor.
#include <gtest/gtest.h>

#include "AttributeValueFactory.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "CountingTransactor.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "PageSizeValue.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "ResolutionValue.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

bool EndsWith(const std::u16string& s, const std::u16string& tail) {
  // The length test must come first: with a tail longer than the text, the unsigned subtraction
  // would wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class AttributeValueTest : public RecordingTest {};

TEST_F(AttributeValueTest, FactoryMakesEverySyntaxAndRefusesOthers) {
  AttributeValueFactory oFactory;
  // Walks the syntax codes as consecutive integers, so a code added between the two ends is tested
  // without a change here, and a gap would fail the test.
  for (int i = AttributeValue::AVTE_OPTION; i <= AttributeValue::AVTE_DATETIME; ++i) {
    const auto eSyntax = static_cast<AttributeValue::AttributeValueEnum>(i);
    SCOPED_TRACE(Narrow(Str(AttributeValue::GetDebugDisplayString(eSyntax))));
    OdqUniquePtr<AttributeValue> ap = oFactory.CreateAttributeValue(eSyntax);
    ASSERT_TRUE(ap);
    EXPECT_EQ(ap->GetAttributeValueType(), eSyntax);
    // Lists are made empty and specified, the others unspecified.
    EXPECT_EQ(ap->IsSpecified(), ap->IsList());
  }
  struct Case {
    int iSyntax;
    const char16_t* pszMessage;
    size_t cReports;
  };
  // Both codes throw with the same wording, but only code 1 also leaves a report, which is why the
  // report count is part of each case.
  const Case cases[] = {{1, u"Unhandled AttributeValue syntax (1/0x1).", 1},
                        {15, u"Unhandled AttributeValue syntax (15/0xf).", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iSyntax);
    ClearReports();
    EXPECT_EQ(MessageOf([&] { oFactory.CreateAttributeValue(static_cast<AttributeValue::AttributeValueEnum>(c.iSyntax)); }),
              c.pszMessage);
    EXPECT_EQ(CountReports(u"doesn't correspond to an AttributeValue-derived class"), c.cReports);
  }
  // The cases above compare message text only; this line pins the exception type.
  EXPECT_THROW(oFactory.CreateAttributeValue(static_cast<AttributeValue::AttributeValueEnum>(1)), ExceptionUnhandledSyntax);
}

TEST_F(AttributeValueTest, TextFormsAndDumps) {
  ByteBuffer buf;
  buf.push_back(0x0A);
  buf.push_back(0xFF);
  struct Case {
    OdqUniquePtr<AttributeValue> ap;
    const char16_t* pszQtsy;
    const char16_t* pszDumpEnd;
  };
  // Ranges are given in reverse to show the ordering: (5, 2) prints "2x5". Lengths print in
  // hundredths of a millimetre, so 2.54 mm becomes 254 and 210 mm becomes 21000. A null text skips
  // that comparison, and an empty dump ending matches any dump, so the dimension's dump is not
  // compared.
  Case cases[] = {
      {OdqUniquePtr<AttributeValue>(new BytesValue(buf)), u"0AFF", u"AVTE_BYTES is Specified: '0AFF'"},
      {OdqUniquePtr<AttributeValue>(new BytesValue()), u"", u"AVTE_BYTES is Unspecified: ''"},
      {OdqUniquePtr<AttributeValue>(new BooleanValue(true)), u"true", u"AVTE_BOOLEAN is Specified: true"},
      {OdqUniquePtr<AttributeValue>(new IntegerValue(-42)), u"-42", u"AVTE_INTEGER is Specified: -42"},
      {OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"A b"))), u"A b",
       u"AVTE_STRING is Specified: 'A b'"},
      {OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(5, 2)), u"2x5", u"(2, 5)"},
      {OdqUniquePtr<AttributeValue>(new ResolutionValue(CXString(u"600"), CXString(u"300"), CXString(u"4"))),
       u"600x300x4", u"(300, 600, UNITS_DPCM)"},
      {OdqUniquePtr<AttributeValue>(new DimensionValue(Dimension(2.54, Dimension::UNITS_MMS))), u"254", u""},
      {OdqUniquePtr<AttributeValue>(
           new PageSizeValue(Dimension(210, Dimension::UNITS_MMS), Dimension(297, Dimension::UNITS_MMS))),
       u"21000x29700", u"AVTE_PAGESIZE is Specified: (210.00,297.00) in millimeters"},
      {OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL))), nullptr,
       u"AVTE_OPTION is Specified: 7070 (0x1b9e)"},
  };
  for (Case& c : cases) {
    const std::u16string dump = Str(c.ap->GetDumpDisplayString(false));
    SCOPED_TRACE(Narrow(dump));
    if (c.pszQtsy != nullptr) {
      EXPECT_EQ(Str(c.ap->GetAsQtsyString()), c.pszQtsy);
    }
    // Only the end is compared, which leaves whatever the base class prints in front free to
    // differ.
    EXPECT_TRUE(EndsWith(dump, c.pszDumpEnd));
  }
}

TEST_F(AttributeValueTest, ResolutionFromTextReportsBadUnitsAndNumbersBeyond32Bits) {
  struct Case {
    const char16_t* pszCross;
    const char16_t* pszFeed;
    const char16_t* pszUnits;
    int iCross, iFeed, iUnits;
    size_t cReports;
  };
  // The rows sit on the edges of the reader. "  -12abc" stops at the letter and gives -12, while
  // "x" and "" have no digits and give 0 without a report. 2147483647 and -2147483648 are the last
  // numbers that fit. The units text 4294967300 is 2^32 + 4: cut to 32 bits it would pass as a
  // valid 4, so expecting 3 and one report proves that it is refused.
  const Case cases[] = {
      {u"600", u"300", u"3", 600, 300, 3, 0},
      {u"  -12abc", u"+7", u"4", -12, 7, 4, 0},
      {u"x", u"", u"4", 0, 0, 4, 0},
      {u"600", u"300", u"7", 600, 300, 3, 1},
      {u"2147483647", u"-2147483648", u"3", 2147483647, -2147483648, 3, 0},
      {u"2147483648", u"300", u"3", 0, 300, 3, 1},
      {u"600", u"99999999999999999999", u"3", 600, 0, 3, 1},
      {u"600", u"300", u"4294967300", 600, 300, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.pszCross) + u"/" + c.pszFeed + u"/" + c.pszUnits));
    // Reports add up within a test, so each row starts from an empty record.
    ClearReports();
    const ResolutionValue o{CXString(c.pszCross), CXString(c.pszFeed), CXString(c.pszUnits)};
    EXPECT_EQ(o.GetCrossFeedValue(), c.iCross);
    EXPECT_EQ(o.GetFeedValue(), c.iFeed);
    EXPECT_EQ(o.GetUnits(), c.iUnits);
    // Holds for the reported rows too: a replaced number does not make the value unspecified.
    EXPECT_TRUE(o.IsSpecified());
    EXPECT_EQ(CountReports(u"Illegal value"), c.cReports);
  }
}

TEST_F(AttributeValueTest, EqualityAndOrderFollowSyntaxFlagAndPayload) {
  // Both hold 5 and differ only in the flag, so they are unequal while neither is less.
  IntegerValue oSpecified(5);
  IntegerValue oUnspecified(5);
  oUnspecified.SetIsSpecified(false);
  EXPECT_FALSE(oSpecified.IsEqual(oUnspecified));
  EXPECT_FALSE(oSpecified.LessThan(oUnspecified));
  EXPECT_FALSE(oUnspecified.LessThan(oSpecified));

  // Two unspecified values still compare by payload: the default one sorts before the one that
  // holds 2.
  IntegerValue o1, o2;
  o2.SetValue(2);
  o2.SetIsSpecified(false);
  EXPECT_FALSE(o1.IsEqual(o2));
  EXPECT_TRUE(o1.LessThan(o2));

  // Across types the numbers play no part; the integer type sorts before the string type, whatever
  // 1000 and "a" hold.
  EXPECT_TRUE(IntegerValue(1000).LessThan(StringValue(CXString(u"a"))));
  EXPECT_FALSE(StringValue(CXString(u"a")).LessThan(IntegerValue(1000)));

  // Units decide equality but not order, so code that sorts these values must not read "neither is
  // less" as "equal".
  const ResolutionValue r3(600, 600, 3), r4(600, 600, 4);
  EXPECT_FALSE(r3.IsEqual(r4));
  EXPECT_FALSE(r3.LessThan(r4));
  EXPECT_FALSE(r4.LessThan(r3));

  // Of two byte strings where one begins the other, the shorter sorts first: {1} comes before {1,
  // 0}.
  ByteBuffer b1, b10;
  b1.push_back(1);
  b10.push_back(1);
  b10.push_back(0);
  EXPECT_TRUE(BytesValue(b1).LessThan(BytesValue(b10)));
  EXPECT_FALSE(BytesValue(b10).LessThan(BytesValue(b1)));

  OptionValue oa{ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)};
  OptionValue ob{ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)};
  // Clearing the flag leaves the payload in place for ordering, but the getter checked below then
  // answers with the wildcard.
  ob.SetIsSpecified(false);
  EXPECT_FALSE(oa.IsEqual(ob));
  EXPECT_FALSE(oa.LessThan(ob));
  EXPECT_FALSE(ob.LessThan(oa));
  EXPECT_EQ(ob.GetValueIdValueIncludeUnspecified().GetValueEnum(), DataModelIds::VAL_UNSPECIFIED);
}

TEST_F(AttributeValueTest, AssignWorksWithinOneSyntaxInsideOneChange) {
  CountingTransactor oOwner;
  IntegerValue oTarget(1);
  oTarget.ProcessTransactorChange(&oOwner);
  // A refused assignment returns false and leaves the old 1 in place.
  EXPECT_FALSE(oTarget.Assign(BooleanValue(true)));
  EXPECT_EQ(oTarget.GetValue(), 1);
  // Assigning to itself reports success, yet the owner sees no begin, so nothing is announced as
  // changed.
  EXPECT_TRUE(oTarget.Assign(oTarget));
  EXPECT_EQ(oOwner.m_iBegins, 0);
  IntegerValue oSource;
  oSource.SetValue(9);
  // Cleared after the payload is set, so the source holds 9 and is unspecified; Assign has to
  // carry over both parts.
  oSource.SetIsSpecified(false);
  EXPECT_TRUE(oTarget.Assign(oSource));
  EXPECT_EQ(oTarget.GetValue(), 9);
  EXPECT_FALSE(oTarget.IsSpecified());
  // Payload and flag changed together, yet the owner counts one begin and one matching end.
  EXPECT_EQ(oOwner.m_iBegins, 1);
  EXPECT_EQ(oOwner.m_iEnds, 1);

  // A page size changes inside a bracket like every other value.
  PageSizeValue oPage;
  oPage.ProcessTransactorChange(&oOwner);
  EXPECT_TRUE(oPage.Assign(PageSizeValue(Dimension(1, Dimension::UNITS_INCHES), Dimension(2, Dimension::UNITS_INCHES))));
  // The counts run on from the integer's change above, so 2 means one further bracket.
  EXPECT_EQ(oOwner.m_iBegins, 2);
  EXPECT_EQ(oOwner.m_iEnds, 2);
  EXPECT_TRUE(oPage.IsSpecified());

  // A clone is never linked.
  EXPECT_EQ(oTarget.Clone()->GetTransactor(), nullptr);
  // Cloning leaves the original's own link untouched.
  EXPECT_EQ(oTarget.GetTransactor(), &oOwner);
}

TEST_F(AttributeValueTest, RangeBoundsAreOrdered) {
  RangeOfIntegerValue o(5, 2);
  EXPECT_EQ(o.GetLowerBound(), 2);
  EXPECT_EQ(o.GetUpperBound(), 5);
  RangeOfIntegerValue p;
  // Setting bounds in the wrong order swaps them, as the constructor does, and also marks the
  // range specified.
  p.SetValue(9, -1);
  EXPECT_TRUE(p.IsSpecified());
  EXPECT_EQ(p.GetLowerBound(), -1);
  EXPECT_EQ(p.GetUpperBound(), 9);
  // 3 inches are 76.2 mm, more than 10 mm, so the bounds swap. Finding millimetres on the lower
  // bound shows that lengths are compared by size, not by their bare numbers 3 and 10.
  const RangeOfDimensionValue d(Dimension(3, Dimension::UNITS_INCHES), Dimension(10, Dimension::UNITS_MMS));
  EXPECT_EQ(d.GetLowerBound().GetUnits(), Dimension::UNITS_MMS);
}

TEST_F(AttributeValueTest, OptionValueNeverSpecifiedOnTheWildcard) {
  OptionValue o;
  EXPECT_FALSE(o.IsSpecified());
  EXPECT_EQ(o.GetValueIdValueIncludeUnspecified().GetValueEnum(), DataModelIds::VAL_UNSPECIFIED);
  // The wildcard cannot be marked specified: the request is reported and the flag stays false.
  o.SetIsSpecified(true);
  EXPECT_FALSE(o.IsSpecified());
  EXPECT_EQ(CountReports(u"It doesn't make sense to set an OptionValue to 'specified'"), 1u);

  // With no separate flag call, the flag follows the identifier: a real value or a feature makes
  // the option specified, and the wildcard makes it unspecified again.
  o.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)));
  EXPECT_TRUE(o.IsSpecified());
  o.SetValue(OdqUniquePtr<AttributeId>(new FeatureId(DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_TRUE(o.IsSpecified());
  o.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DataModelIds::VAL_UNSPECIFIED)));
  EXPECT_FALSE(o.IsSpecified());

  OptionValue oValue{ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)};
  // The payload is a value, so asking for a feature throws, through the reference getter and the
  // shared pointer getter alike.
  EXPECT_EQ(MessageOf([&] { oValue.GetFeatureIdValue(); }),
            u"The AttributeId value is of a different type (ValueId) than expected by this method.");
  EXPECT_EQ(MessageOf([&] { oValue.GetFeatureIdValueAsSharedPtr(); }),
            u"The AttributeId value is of a different type (ValueId) than expected by this method.");
  {
    // Shares, not copies: the identifier object outlives the option value's hold.
    const OdqSharedPtr<ValueId> shpChecked = oValue.GetValueIdValueAsSharedPtr();
    const OdqSharedPtr<ValueId> shpUnchecked = oValue.GetValueIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST);
    EXPECT_EQ(shpChecked.get(), &oValue.GetValueIdValue());
    EXPECT_EQ(shpUnchecked.get(), shpChecked.get());
    // The four holders are the option value, the two pointers above and the temporary returned by
    // this call.
    EXPECT_EQ(oValue.GetValueAsSharedPtr().use_count(), 4u);
    OptionValue oReplaced(oValue.GetValueAsSharedPtr());
    // Replaces only this object's hold on the shared identifier; the identifier is not modified,
    // so the earlier pointer still reads 7070.
    oReplaced.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE)));
    EXPECT_EQ(shpChecked->GetValueEnum(), 7070);
  }
  const OptionValue oFeature{FeatureId(DataModelIds::FEAT_MEDIA_COL)};
  EXPECT_EQ(oFeature.GetFeatureIdValueAsSharedPtr()->GetFeatureEnum(), DataModelIds::FEAT_MEDIA_COL);
  // Giving the copy a new value must not show through in the original, which still holds 7070.
  OptionValue oCopy(oValue);
  oCopy.SetValue(OdqUniquePtr<AttributeId>(new ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE)));
  EXPECT_EQ(oValue.GetValueIdValue().GetValueEnum(), 7070);
}

TEST_F(AttributeValueTest, ScalarsAreNotLists) {
  IntegerValue o(1);
  // The base class list accessor throws for a scalar, and the message names its actual type.
  EXPECT_EQ(MessageOf([&] { o.GetListValue(); }), u"Can't convert a 'AVTE_INTEGER' object to a ListValue!");
}

}  // namespace
