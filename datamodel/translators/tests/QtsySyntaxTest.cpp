// The attribute-vocabulary syntax: leaf and set forms, names and their reports.
#include <gtest/gtest.h>

#include "QtsySyntax.h"
#include "RecordedReports.h"

namespace qtsysyntaxtest {

using namespace recordedreports;

namespace {

// Adds nothing to the base; it gives these tests their own suite name while keeping the recorded
// reports.
class QtsySyntaxTest : public RecordingTest {};

// The loop relies on the enumerators being consecutive, with the simple syntaxes first, then the
// plain 1setOf, then the typed sets.
TEST_F(QtsySyntaxTest, EverySetHasItsLeafAndEverySimpleSyntaxButBooleanItsSet) {
  for (int n = QtsySyntax::EQTSY_INTEGER; n <= QtsySyntax::EQTSY_1SETOF_COLLECTION; ++n) {
    SCOPED_TRACE(n);
    const QtsySyntax s(static_cast<QtsySyntax::QtsySyntaxEnum>(n));
    const QtsySyntax leaf = s.GetLeafSyntax();
    // Simple syntaxes and the plain 1setOf, which has no element type, are their own leaf.
    if (n <= QtsySyntax::EQTSY_1SETOF) {
      EXPECT_EQ(leaf, s);
    } else {
      // EQTSY_COLLECTION as the upper limit rules out a leaf that is itself a set, the plain
      // 1setOf included.
      EXPECT_LE(leaf.GetSyntaxEnum(), QtsySyntax::EQTSY_COLLECTION);
      EXPECT_EQ(leaf.Get1setOfSyntax(), s);  // the maps are inverses
    }
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  struct Case {
    QtsySyntax::QtsySyntaxEnum set;
    QtsySyntax::QtsySyntaxEnum leaf;
  };
  // Being inverses is not enough: if text and name were swapped in both maps, the loop above would
  // still pass. These pairs pin down the actual partners.
  for (const Case& c : {Case{QtsySyntax::EQTSY_1SETOF_INTEGER, QtsySyntax::EQTSY_INTEGER},
                        Case{QtsySyntax::EQTSY_1SETOF_TEXT, QtsySyntax::EQTSY_TEXT},
                        Case{QtsySyntax::EQTSY_1SETOF_NAME, QtsySyntax::EQTSY_NAME},
                        Case{QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME, QtsySyntax::EQTSY_KEYWORD_OR_NAME},
                        Case{QtsySyntax::EQTSY_1SETOF_COLLECTION, QtsySyntax::EQTSY_COLLECTION}}) {
    EXPECT_EQ(QtsySyntax::GetLeafSyntax(c.set).GetSyntaxEnum(), c.leaf);
  }
}

// A failed lookup still returns something usable: keyword for a leaf, and 1setOf keyword for a
// set.
TEST_F(QtsySyntaxTest, SyntaxesWithoutALeafOrSetAreReported) {
  struct Case {
    const char* what;
    QtsySyntax result;
    QtsySyntax::QtsySyntaxEnum expected;
    const char16_t* report;
  };
  // The results are computed while the array is built, so all four reports exist before the loop
  // starts. Each text contains a different number or method, so each is counted once.
  const Case cases[] = {
      {"leaf of none", QtsySyntax::GetLeafSyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), QtsySyntax::EQTSY_KEYWORD,
       u"Unrecognized QtsySyntaxEnumType value of 433 (0x1b1). You may need to update "
       u"GetLeafSyntax(QtsySyntaxEnumType)"},
      {"set of boolean", QtsySyntax(QtsySyntax::EQTSY_BOOLEAN).Get1setOfSyntax(),
       QtsySyntax::EQTSY_1SETOF_KEYWORD,
       u"Invalid QtsySyntaxEnumType value of 402 (0x192). This method only support simple syntaxes that can "
       u"be assigned to a 1SetOf."},
      {"set of a set", QtsySyntax(QtsySyntax::EQTSY_1SETOF_URI).Get1setOfSyntax(),
       QtsySyntax::EQTSY_1SETOF_KEYWORD, u"Invalid QtsySyntaxEnumType value of 422"},
      {"set of the plain set", QtsySyntax(QtsySyntax::EQTSY_1SETOF).Get1setOfSyntax(),
       QtsySyntax::EQTSY_1SETOF_KEYWORD, u"Invalid QtsySyntaxEnumType value of 417"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.GetSyntaxEnum(), c.expected);
    // The texts hold enumerator values, such as 433 (0x1b1) for EQTSY_NO_MORE_ENUMS, so inserting
    // or removing an enumerator changes what must be expected here.
    EXPECT_EQ(CountReports(c.report), 1u);
  }
}

TEST_F(QtsySyntaxTest, DebugNames) {
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_INTEGER)), u"EQTSY_INTEGER");
  EXPECT_EQ(Str(QtsySyntax(QtsySyntax::EQTSY_1SETOF_RANGEOFDIMENSION).GetDumpDisplayString(false)),
            u"EQTSY_1SETOF_RANGEOFDIMENSION");
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_1SETOF_COLLECTION)),
            u"EQTSY_1SETOF_COLLECTION");
  // Checked before the unknown values are tried, since those add reports of their own.
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  // The end marker is an enumerator but has no name, so it is treated like the out-of-range 400
  // below. Together they give the two reports counted at the end.
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_NO_MORE_ENUMS)), u"UNKNOWN!");
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(static_cast<QtsySyntax::QtsySyntaxEnum>(400))),
            u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"You may need to update GetDebugDisplayString(QtsySyntaxEnumType)"), 2u);
}

// A dimension shares its string with the integer form, so dimension becomes "integer" and parses
// back as EQTSY_INTEGER. The range of dimensions loses its type in the same way.
TEST_F(QtsySyntaxTest, SyntaxStringsAreNamedAndParsedButDimensionsDoNotRoundTrip) {
  struct Case {
    QtsySyntax::QtsySyntaxEnum e;
    const char16_t* string;
    QtsySyntax::QtsySyntaxEnum parsed;
  };
  const Case cases[] = {
      {QtsySyntax::EQTSY_INTEGER, u"integer", QtsySyntax::EQTSY_INTEGER},
      {QtsySyntax::EQTSY_DIMENSION, u"integer", QtsySyntax::EQTSY_INTEGER},
      {QtsySyntax::EQTSY_RANGE, u"rangeOfInteger", QtsySyntax::EQTSY_RANGE},
      {QtsySyntax::EQTSY_RANGEOFDIMENSION, u"rangeOfInteger", QtsySyntax::EQTSY_RANGE},
      {QtsySyntax::EQTSY_NAME, u"name", QtsySyntax::EQTSY_NAME},
      {QtsySyntax::EQTSY_1SETOF, u"1setOf", QtsySyntax::EQTSY_1SETOF},
      {QtsySyntax::EQTSY_OCTETSTRING, u"octetString", QtsySyntax::EQTSY_OCTETSTRING},
      {QtsySyntax::EQTSY_DATETIME, u"dateTime", QtsySyntax::EQTSY_DATETIME},
      {QtsySyntax::EQTSY_MIMEMEDIA, u"mimeMediaType", QtsySyntax::EQTSY_MIMEMEDIA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(Str(QtsySyntax::GetDebugDisplayString(c.e))));
    EXPECT_EQ(Str(QtsySyntax(c.e).GetSyntaxString()), c.string);
    EXPECT_EQ(QtsySyntax(CXString(c.string)).GetSyntaxEnum(), c.parsed);
    // Starts at a value that no case expects, so a call that returned true without writing the
    // result would be noticed.
    QtsySyntax::QtsySyntaxEnum eOut = QtsySyntax::EQTSY_BOOLEAN;
    EXPECT_TRUE(QtsySyntax::IsValidSyntaxString(CXString(c.string), eOut));
    EXPECT_EQ(eOut, c.parsed);
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  // Every simple syntax but keyword-or-name has a string, which parses back
  // to itself unless it is a dimension.
  for (int n = QtsySyntax::EQTSY_INTEGER; n <= QtsySyntax::EQTSY_1SETOF; ++n) {
    // Keyword-or-name has no single string; asking for one raises a report, which the next test
    // covers.
    if (n == QtsySyntax::EQTSY_KEYWORD_OR_NAME) continue;
    SCOPED_TRACE(n);
    const CXString cs = QtsySyntax::GetSyntaxString(static_cast<QtsySyntax::QtsySyntaxEnum>(n));
    // Stops here on an empty string, because parsing it would only add a second, misleading
    // failure.
    ASSERT_FALSE(cs.IsEmpty());
    if (n != QtsySyntax::EQTSY_DIMENSION && n != QtsySyntax::EQTSY_RANGEOFDIMENSION) {
      EXPECT_EQ(QtsySyntax(cs).GetSyntaxEnum(), n);
    }
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(QtsySyntaxTest, SetsKeywordOrNameAndForeignStringsHaveNoSyntaxString) {
  // The end marker is included in the range. The two values skipped inside it, collection and the
  // plain 1setOf, do have strings.
  for (int n = QtsySyntax::EQTSY_KEYWORD_OR_NAME; n <= QtsySyntax::EQTSY_NO_MORE_ENUMS; ++n) {
    if (n == QtsySyntax::EQTSY_COLLECTION || n == QtsySyntax::EQTSY_1SETOF) continue;
    SCOPED_TRACE(n);
    // Clearing on each pass makes the expected count of one apply to this value alone.
    ClearReports();
    EXPECT_EQ(Str(QtsySyntax::GetSyntaxString(static_cast<QtsySyntax::QtsySyntaxEnum>(n))), u"");
    EXPECT_EQ(
        CountReports(u"This method only support simple syntaxes. You may need to update GetSyntaxString"),
        1u);
  }
  // Matching is exact: case counts, blanks are not trimmed, and "1SetOf" differs from "1setOf".
  // Enumerator-like names such as "dimension" are not syntax strings either.
  for (const char16_t* kpsz :
       {u"Keyword", u" keyword", u"keyword ", u"1SetOf", u"", u"dimension", u"keywordOrName"}) {
    SCOPED_TRACE(Narrow(kpsz));
    ClearReports();
    // Asking whether a string is valid is silent. Constructing from the same string is not: it
    // yields EQTSY_NO_MORE_ENUMS and reports both the failed check and the string itself.
    EXPECT_FALSE(QtsySyntax::IsValidSyntaxString(CXString(kpsz)));
    EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
    EXPECT_EQ(QtsySyntax(CXString(kpsz)).GetSyntaxEnum(), QtsySyntax::EQTSY_NO_MORE_ENUMS);
    EXPECT_EQ(CountReports(u"(m_eQtsySyntax != EQTSY_NO_MORE_ENUMS)"), 1u);
    EXPECT_EQ(CountReports((u"No syntax type conversion for '" + std::u16string(kpsz) + u"'").c_str()), 1u);
  }
}

// A set is first reduced to its leaf, and the flag matters only if that leaf is keyword-or-name:
// true gives name, false gives keyword. 1setOf enum therefore gives enum both ways.
TEST_F(QtsySyntaxTest, SimpleSyntaxResolvesKeywordOrNameByPreference) {
  struct Case {
    QtsySyntax::QtsySyntaxEnum e;
    QtsySyntax::QtsySyntaxEnum preferName;
    QtsySyntax::QtsySyntaxEnum preferKeyword;
  };
  const Case cases[] = {
      {QtsySyntax::EQTSY_KEYWORD_OR_NAME, QtsySyntax::EQTSY_NAME, QtsySyntax::EQTSY_KEYWORD},
      {QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME, QtsySyntax::EQTSY_NAME, QtsySyntax::EQTSY_KEYWORD},
      {QtsySyntax::EQTSY_1SETOF_ENUM, QtsySyntax::EQTSY_ENUM, QtsySyntax::EQTSY_ENUM},
      {QtsySyntax::EQTSY_TEXT, QtsySyntax::EQTSY_TEXT, QtsySyntax::EQTSY_TEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.e);
    EXPECT_EQ(QtsySyntax(c.e).GetSimpleSyntax(true).GetSyntaxEnum(), c.preferName);
    EXPECT_EQ(QtsySyntax(c.e).GetSimpleSyntax(false).GetSyntaxEnum(), c.preferKeyword);
  }
  EXPECT_EQ(Str(QtsySyntax(QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME).GetSimpleSyntaxString(true)), u"name");
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(QtsySyntaxTest, OnlyTextsAndNamesPreserveSpace) {
  for (int n = QtsySyntax::EQTSY_INTEGER; n <= QtsySyntax::EQTSY_1SETOF_COLLECTION; ++n) {
    // Keyword-or-name has no definite answer, because a name preserves space and a keyword does
    // not. Both forms are left to the second loop.
    if (n == QtsySyntax::EQTSY_KEYWORD_OR_NAME || n == QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME) continue;
    SCOPED_TRACE(n);
    const bool fExpected = n == QtsySyntax::EQTSY_TEXT || n == QtsySyntax::EQTSY_NAME ||
                           n == QtsySyntax::EQTSY_1SETOF_TEXT || n == QtsySyntax::EQTSY_1SETOF_NAME;
    EXPECT_EQ(QtsySyntax(static_cast<QtsySyntax::QtsySyntaxEnum>(n)).RequiresQtsySpacePreserve(), fExpected);
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  // For these three the answer falls back to false, and each call is reported once.
  for (QtsySyntax::QtsySyntaxEnum e :
       {QtsySyntax::EQTSY_KEYWORD_OR_NAME, QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME,
        QtsySyntax::EQTSY_NO_MORE_ENUMS}) {
    SCOPED_TRACE(e);
    ClearReports();
    EXPECT_FALSE(QtsySyntax(e).RequiresQtsySpacePreserve());
    EXPECT_EQ(CountReports(u"...() Failure!"), 1u);
  }
  // Taking the leaf removes the set but leaves the choice between keyword and name open, so it is
  // no way around the report above.
  EXPECT_EQ(QtsySyntax::GetLeafSyntax(QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME).GetSyntaxEnum(),
            QtsySyntax::EQTSY_KEYWORD_OR_NAME);
}

}  // namespace

}  // namespace qtsysyntaxtest
