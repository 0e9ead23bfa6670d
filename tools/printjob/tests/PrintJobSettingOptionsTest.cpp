// printjob's setting options: each becomes one setting of the driver
// settings interface, by attribute name, in the order given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintJobCommandLine.h"

namespace {

struct SettingCase {
  std::vector<std::string> vArgs;
  bool fOk;
  std::vector<PrintJobSetting> vSettings;
};

bool SameSettings(const std::vector<PrintJobSetting>& krvA, const std::vector<PrintJobSetting>& krvB) {
  if (krvA.size() != krvB.size()) return false;
  for (size_t i = 0; i < krvA.size(); ++i)
    if (krvA[i].strName != krvB[i].strName || krvA[i].strValue != krvB[i].strValue) return false;
  return true;
}

}  // namespace

TEST(PrintJobSettingOptionsTest, EachOptionIsOneSettingInOrder) {
  const SettingCase kaCases[] = {
      {{"P", "t.txt"}, true, {}},
      {{"--copies", "2", "P", "t.txt"}, true, {{u"kvnd-ms-copies", u"2"}}},
      {{"--sides", "two-sided-long-edge", "--watermark", "1", "--user", "alice", "P", "t.txt"},
       true,
       {{u"sides", u"two-sided-long-edge"}, {u"kvnd-watermark", u"1"}, {u"user-name.alias", u"alice"}}},
      {{"--setting", "media-size-name=iso-a4", "--copies", "3", "P", "t.txt"},
       true,
       {{u"media-size-name", u"iso-a4"}, {u"kvnd-ms-copies", u"3"}}},
      // The value may hold "=" and be empty; the name may not.
      {{"--setting", "job-name=a=b", "--setting", "job-recipient-name=", "P", "t.txt"},
       true,
       {{u"job-name", u"a=b"}, {u"job-recipient-name", u""}}},
      {{"--user", "Ren\xC3\xA9", "P", "t.txt"}, true, {{u"user-name.alias", u"Ren\u00e9"}}},
      {{"--setting", "=1", "P", "t.txt"}, false, {}},
      {{"--setting", "no-equals", "P", "t.txt"}, false, {}},
      {{"--user", "\xFF", "P", "t.txt"}, false, {}},
      {{"P", "t.txt", "--copies"}, false, {}},
      // -o as lp takes it; the options' own names stand for their settings.
      {{"-o", "copies=2", "-o", "kvnd-ms-copies=4", "-o", "job-name=x", "P", "t.txt"},
       true,
       {{u"kvnd-ms-copies", u"2"}, {u"kvnd-ms-copies", u"4"}, {u"job-name", u"x"}}},
      {{"-o", "user=bob", "P", "t.txt"}, true, {{u"user-name.alias", u"bob"}}},
      {{"-o", "nothing", "P", "t.txt"}, false, {}},
  };
  for (const SettingCase& k : kaCases) {
    SCOPED_TRACE(k.vArgs.front());
    PrintJobRequest oRequest;
    std::string strWhy;
    ASSERT_EQ(k.fOk, ParsePrintJobCommandLine(k.vArgs, oRequest, strWhy)) << strWhy;
    if (!k.fOk) {
      EXPECT_FALSE(strWhy.empty());
      continue;
    }
    EXPECT_TRUE(SameSettings(k.vSettings, oRequest.vSettings));
  }
}

TEST(PrintJobSettingOptionsTest, TheSavedDevmodeFileIsAnOption) {
  PrintJobRequest oRequest;
  std::string strWhy;
  ASSERT_TRUE(ParsePrintJobCommandLine({"--save-devmode", "/d/out.bin", "P", "t.txt"}, oRequest, strWhy)) << strWhy;
  EXPECT_EQ(oRequest.strSavedDevmodeFile, "/d/out.bin");
  EXPECT_TRUE(oRequest.vSettings.empty());
}

// An argument that starts with '-' is an option, never a file; a file
// option's value never starts with one; the questions about printers take
// no operands and no job's options.
TEST(PrintJobSettingOptionsTest, DashArgumentsAreOptionsAndQuestionsStandAlone) {
  struct Case {
    std::vector<std::string> vArgs;
    bool fOk;
  } const kaCases[] = {
      {{"-x", "P", "t.txt"}, false},
      {{"P", "-"}, true},  // "-" alone is a name
      {{"P", "-t.txt"}, false},
      {{"--", "P", "-t.txt"}, true},  // "--" ends the options
      {{"--copies", "2", "--", "P", "--"}, true},
      {{"--", "--list"}, false},
      {{"--output", "-o", "P", "t.txt"}, false},
      {{"--devmode", "--copies", "P", "t.txt"}, false},
      {{"--save-devmode", "", "P", "t.txt"}, false},
      {{"--list"}, true},
      {{"--list", "P"}, false},
      {{"--help-settings", "P"}, true},
      {{"--help-settings", "P", "t.txt"}, false},
      {{"--help-settings", "P", "--list"}, false},
      // A job's options with a question would be left unheeded.
      {{"--copies", "2", "--list"}, false},
      {{"--output", "o.prn", "--list"}, false},
      {{"--help-settings", "P", "-o", "sides=one-sided"}, false},
      {{"--devmode", "d.bin", "--help-settings", "P"}, false},
      {{"--document", "D", "--list"}, false},
      {{"--help-settings", "P", "--all-settings"}, true},
      {{"--all-settings", "--help-settings", "P"}, true},
      {{"--all-settings", "P", "t.txt"}, false},
      {{"--all-settings", "--list"}, false},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.vArgs.front() + " " + k.vArgs.back());
    PrintJobRequest oRequest;
    std::string strWhy;
    EXPECT_EQ(k.fOk, ParsePrintJobCommandLine(k.vArgs, oRequest, strWhy)) << strWhy;
    if (!k.fOk) {
      EXPECT_FALSE(strWhy.empty());
    }
  }
  PrintJobRequest oRequest;
  std::string strWhy;
  ASSERT_TRUE(ParsePrintJobCommandLine({"--help-settings", "Office"}, oRequest, strWhy));
  EXPECT_TRUE(oRequest.strHelpSettingsPrinter == u"Office");
  ASSERT_TRUE(ParsePrintJobCommandLine({"--list"}, oRequest, strWhy));
  EXPECT_TRUE(oRequest.fList);
}
