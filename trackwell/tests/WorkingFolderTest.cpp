// The status page's file is named after the printer: whatever the
// printer's name, the page lies in the temporary folder under a name the
// file system takes, one per printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "CodePages.h"
#include "PlatformPath.h"
#include "ScratchFolder.h"
#include "TabBase.h"

namespace {

TEST(TrackwellWorkingFolder, EveryPrintersPageHasAFileNameOfItsOwnInTheTemporaryFolder) {
  const ordantest::ScratchFolder koScratch("trackwell-pages");
  ASSERT_TRUE(koScratch.Made());
  const std::string& strTemplate = koScratch.Path();
  // The trailing separator matters: the result of MakeWorkingFolder is used as a prefix to which
  // the page's name is simply appended.
  const std::u16string kstrTemp = plat::ToWindowsPath(strTemplate) + u"\\";
  std::u16string strCjk, strEmoji;
  // 100 of these characters take 300 bytes in UTF-8, and the 70 emoji below take 280. Both pass
  // the usual 255-byte limit for a file name although they have fewer than 255 UTF-16 units.
  for (int i = 0; i < 100; ++i) strCjk += u"\u96FB";
  for (int i = 0; i < 70; ++i) strEmoji += u"\U0001F4DE";
  // Long names come in pairs that differ in the last character, so cutting a name short would give
  // two printers one file.
  const std::u16string kaNames[] = {
      u"Office",
      u"Gr\u00F6\u00DFe Drucker",
      u"..",
      u".",
      u"Trailing. ",
      u"CON",
      strCjk,
      strCjk + u"2",
      strEmoji,
      strEmoji + u"x",
      std::u16string(300, u'a'),
      std::u16string(300, u'a') + u"b",
  };
  std::set<std::u16string> oPages;
  for (const std::u16string& krName : kaNames) {
    const std::string kstrName = plat::Utf8Of(krName);
    SCOPED_TRACE(kstrName.substr(0, 30) + " " + std::to_string(kstrName.size()));
    const std::u16string kstrPage =
        std::u16string(TabBase::MakeWorkingFolder(CXString(kstrTemp.c_str()), CXString(krName.c_str())).GetLpcwstr()) +
        u"HTMSt.htm";
    EXPECT_TRUE(oPages.insert(kstrPage).second) << "two printers' pages in one file";
    const std::filesystem::path kHost = plat::ToHostPath(kstrPage.c_str());
    // The parent must be the scratch folder itself, which a name such as ".." could otherwise
    // leave.
    EXPECT_EQ(kHost.parent_path().string(), strTemplate);
    // The temporary stream closes at the end of the statement, so the file is complete when it is
    // checked.
    std::ofstream(kHost) << "page";
    EXPECT_TRUE(std::filesystem::is_regular_file(kHost));
  }
}

}  // namespace
