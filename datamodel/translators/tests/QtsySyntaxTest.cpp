// The attribute-vocabulary syntax: leaf and set forms, names and their reports.
#include <gtest/gtest.h>

#include "QtsySyntax.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace {

class QtsySyntaxTest : public RecordingTest {};

TEST_F(QtsySyntaxTest, EverySetHasItsLeafAndEverySimpleSyntaxButBooleanItsSet) {
  for (int n = QtsySyntax::EQTSY_INTEGER; n <= QtsySyntax::EQTSY_1SETOF_COLLECTION; ++n) {
    SCOPED_TRACE(n);
    const QtsySyntax s(static_cast<QtsySyntax::QtsySyntaxEnum>(n));
    const QtsySyntax leaf = s.GetLeafSyntax();
    if (n <= QtsySyntax::EQTSY_1SETOF) {
      EXPECT_EQ(leaf, s);
    } else {
      EXPECT_LE(leaf.GetSyntaxEnum(), QtsySyntax::EQTSY_COLLECTION);
      EXPECT_EQ(leaf.Get1setOfSyntax(), s);  // the maps are inverses
    }
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  struct Case {
    QtsySyntax::QtsySyntaxEnum set;
    QtsySyntax::QtsySyntaxEnum leaf;
  };
  for (const Case& c : {Case{QtsySyntax::EQTSY_1SETOF_INTEGER, QtsySyntax::EQTSY_INTEGER},
                        Case{QtsySyntax::EQTSY_1SETOF_TEXT, QtsySyntax::EQTSY_TEXT},
                        Case{QtsySyntax::EQTSY_1SETOF_NAME, QtsySyntax::EQTSY_NAME},
                        Case{QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME, QtsySyntax::EQTSY_KEYWORD_OR_NAME},
                        Case{QtsySyntax::EQTSY_1SETOF_COLLECTION, QtsySyntax::EQTSY_COLLECTION}}) {
    EXPECT_EQ(QtsySyntax::GetLeafSyntax(c.set).GetSyntaxEnum(), c.leaf);
  }
}

TEST_F(QtsySyntaxTest, SyntaxesWithoutALeafOrSetAreReported) {
  struct Case {
    const char* what;
    QtsySyntax result;
    QtsySyntax::QtsySyntaxEnum expected;
    const char16_t* report;
  };
  const Case cases[] = {
      {"leaf of none", QtsySyntax::GetLeafSyntax(QtsySyntax::EQTSY_NO_MORE_ENUMS), QtsySyntax::EQTSY_KEYWORD,
       u"Unrecognized QtsySyntaxEnumType value of 433 (0x1b1). You may need to update GetLeafSyntax(QtsySyntaxEnumType)"},
      {"set of boolean", QtsySyntax(QtsySyntax::EQTSY_BOOLEAN).Get1setOfSyntax(), QtsySyntax::EQTSY_1SETOF_KEYWORD,
       u"Invalid QtsySyntaxEnumType value of 402 (0x192). This method only support simple syntaxes that can be assigned to a 1SetOf."},
      {"set of a set", QtsySyntax(QtsySyntax::EQTSY_1SETOF_URI).Get1setOfSyntax(), QtsySyntax::EQTSY_1SETOF_KEYWORD,
       u"Invalid QtsySyntaxEnumType value of 422"},
      {"set of the plain set", QtsySyntax(QtsySyntax::EQTSY_1SETOF).Get1setOfSyntax(), QtsySyntax::EQTSY_1SETOF_KEYWORD,
       u"Invalid QtsySyntaxEnumType value of 417"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result.GetSyntaxEnum(), c.expected);
    EXPECT_EQ(CountReports(c.report), 1u);
  }
}

TEST_F(QtsySyntaxTest, DebugNames) {
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_INTEGER)), u"EQTSY_INTEGER");
  EXPECT_EQ(Str(QtsySyntax(QtsySyntax::EQTSY_1SETOF_RANGEOFDIMENSION).GetDumpDisplayString(false)),
            u"EQTSY_1SETOF_RANGEOFDIMENSION");
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_1SETOF_COLLECTION)), u"EQTSY_1SETOF_COLLECTION");
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(QtsySyntax::EQTSY_NO_MORE_ENUMS)), u"UNKNOWN!");
  EXPECT_EQ(Str(QtsySyntax::GetDebugDisplayString(static_cast<QtsySyntax::QtsySyntaxEnum>(400))), u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"You may need to update GetDebugDisplayString(QtsySyntaxEnumType)"), 2u);
}

}  // namespace
