/*
 * Checks how ResolveHelpTopic turns a location pattern and a topic into a kind of target and the
 * target's text, over a table of cases and one file made in the temp folder. A web location is
 * taken without looking for a file, while a local path counts only if its file exists, so the file
 * is made before the table runs and deleted after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "HelpTopic.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"

namespace {

TEST(HelpTopicTest, TheTopicReplacesTheOneMarkerAsTextAndOnlyWebOrExistingFilesOpen) {
  char16_t szTemp[260] = {};
  ASSERT_NE(GetTempPathW(260, szTemp), 0u);
  const std::u16string strDir = szTemp;
  const std::u16string strFile = strDir + u"db_status_device.htm";
  HANDLE hFile = CreateFileW(strFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
  CloseHandle(hFile);
  struct Case {
    std::u16string strLocation;
    const char16_t* pszTopic;
    HelpTarget eTarget;
    std::u16string strTarget;
  };
  // The second row shows the replacement taken as plain text: the first %s becomes a%sb%n, whose
  // own %s and %n stay, as does the later %d.
  const Case kCases[] = {
      {u"http://help.example/%s.htm", u"db_active_jobs", HelpTarget::Web, u"http://help.example/db_active_jobs.htm"},
      {u"HTTPS://help.example/?t=%s&l=%d", u"a%sb%n", HelpTarget::Web, u"HTTPS://help.example/?t=a%sb%n&l=%d"},
      {strDir + u"%s.htm", u"db_status_device", HelpTarget::LocalFile, strFile},
      {strDir + u"%s.htm", u"db_completed_jobs", HelpTarget::None, u""},
      {strDir + u"%s", u"", HelpTarget::None, u""},
      {strDir + u"%s.htm", u".\\db_status_device", HelpTarget::None, u""},
      {strDir + u"%s.htm", u"./db_status_device", HelpTarget::None, u""},
      {u"file:///etc/%s", u"passwd", HelpTarget::None, u""},
      {u"javascript:%s", u"x", HelpTarget::None, u""},
      {u"", u"db_active_jobs", HelpTarget::None, u""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.strLocation.begin(), k.strLocation.end()));
    // Starts filled so that a None result must also empty the target, not just leave it alone.
    CXString csTarget(u"stale");
    EXPECT_EQ(ResolveHelpTopic(CXString(k.strLocation.c_str()), CXString(k.pszTopic), csTarget), k.eTarget);
    EXPECT_EQ(std::u16string(csTarget.GetLpcwstr()), k.strTarget);
  }
  // A folder is no help file.
  CXString csTarget;
  EXPECT_EQ(ResolveHelpTopic(CXString((strDir + u"%s").c_str()), CXString(u"."), csTarget), HelpTarget::None);
  DeleteFileW(strFile.c_str());
}

}  // namespace
