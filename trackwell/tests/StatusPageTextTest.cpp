#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StatusPageText.h"

namespace {

TEST(StatusPageTextTest, DeviceTextsCannotLeaveTheirScriptString) {
  struct Case {
    const char16_t* pszValue;
    const char16_t* pszEscaped;
  };
  const Case kCases[] = {
      {u"a\"b\\c", u"a\\\"b\\\\c"},
      {u"Floor 2\nRoom 7", u"Floor 2\\u000ARoom 7"},
      {u"</script><b>", u"\\u003C/script>\\u003Cb>"},
      {u"x\u2028y\u2029z", u"x\\u2028y\\u2029z"},
      {u"tab\there\r", u"tab\\u0009here\\u000D"},
      {u"plain", u"plain"},
      {u"", u""},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(std::u16string(statuspage::EscapeForScriptString(CXString(k.pszValue)).GetLpcwstr()), std::u16string(k.pszEscaped));
}

TEST(StatusPageTextTest, AKeySetTwiceKeepsOneEntryAndEachKeyIsReplacedInOnePass) {
  statuspage::PageVariables v;
  statuspage::SetJSVariable(v, CXString(u"<<ODQ_DEVICENAME>>"), CXString(u"old"));
  statuspage::SetJSVariable(v, CXString(u"<<ODQ_ALERTCOUNT>>"), CXString(u"0"));
  statuspage::SetJSVariable(v, CXString(u"<<ODQ_DEVICENAME>>"), CXString(u"<<ODQ_DEVICENAME>>!"));
  ASSERT_EQ(v.size(), 2u);
  const std::u16string kstr = statuspage::ReplacePlaceholders(
      u"var n = \"<<ODQ_DEVICENAME>>\"; var c = \"<<ODQ_ALERTCOUNT>>\"; var m = \"<<ODQ_DEVICENAME>>\";", v);
  // A value holding its own key is inserted once; "<" is escaped on the way in.
  EXPECT_EQ(kstr, u"var n = \"\\u003C\\u003CODQ_DEVICENAME>>!\"; var c = \"0\"; var m = \"\\u003C\\u003CODQ_DEVICENAME>>!\";");
  statuspage::PageVariables vRaw{{CXString(u"K"), CXString(u"KK")}};
  EXPECT_EQ(statuspage::ReplacePlaceholders(u"aKbK", vRaw), u"aKKbKK");
}

TEST(StatusPageTextTest, TheOnePassWriteGivesWhatTheKeyByKeyReplacementGives) {
  struct Case {
    const char16_t* pszText;
    std::vector<std::pair<const char16_t*, const char16_t*>> vTable;  // raw entries, in order
    const char16_t* pszExpected;
  };
  const Case kCases[] = {
      {u"<<<ODQ_A>>>", {{u"<<ODQ_A>>", u"1"}}, u"<1>"},
      {u"<<ODQ_A>><<ODQ_B>><<ODQ_C>>", {{u"<<ODQ_A>>", u"1"}, {u"<<ODQ_B>>", u""}}, u"1<<ODQ_C>>"},
      {u"<<ODQ_A>>> <<ODQ_A", {{u"<<ODQ_A>>", u"x"}}, u"x> <<ODQ_A"},
      {u"<<ODQ_A>> <<ODQ_AB>>", {{u"<<ODQ_A>>", u"1"}, {u"<<ODQ_AB>>", u"2"}}, u"1 2"},
      // A raw value holding "<" brings in a later key: the table order decides.
      {u"<<ODQ_A>>", {{u"<<ODQ_A>>", u"<<ODQ_B>>"}, {u"<<ODQ_B>>", u"b"}}, u"b"},
      {u"<<ODQ_B>><<ODQ_A>>", {{u"<<ODQ_B>>", u"b"}, {u"<<ODQ_A>>", u"<<ODQ_B>>"}}, u"b<<ODQ_B>>"},
  };
  for (const Case& k : kCases) {
    statuspage::PageVariables v;
    for (const auto& kr : k.vTable) v.emplace_back(CXString(kr.first), CXString(kr.second));
    EXPECT_EQ(statuspage::ReplacePlaceholders(k.pszText, v), std::u16string(k.pszExpected));
  }
}

}  // namespace
