#include <gtest/gtest.h>

#include <vector>

#include "AboutBox.h"
#include "MenuHelper.h"

namespace {

TEST(TrackerAboutBoxTest, TheCompanyChoosesTheBrandLayoutAndAnUnknownOneShowsNoBox) {
  struct Case {
    int iCompany;
    bool fShown;
    int iLayout;
  };
  for (const Case& k : {Case{8725, true, 0}, Case{8726, true, 1}, Case{8727, true, 0}, Case{8728, true, 0},
                        Case{8729, false, 0}, Case{5001, false, 0}}) {
    _AboutBoxParameters oParameters;
    std::vector<CXString> vLines;
    EXPECT_EQ(MakeTrackerAboutBoxParameters(CXString(u"Model X"), k.iCompany, oParameters, vLines), k.fShown) << k.iCompany;
    if (!k.fShown) continue;
    EXPECT_EQ(oParameters.layout, k.iLayout);
    EXPECT_EQ(std::u16string(oParameters.title.GetLpcwstr()), u"Model X");
    EXPECT_TRUE(oParameters.link.IsBlank());
    EXPECT_TRUE(oParameters.closeOnAnyCommand);
    ASSERT_EQ(oParameters.lines, &vLines);
    EXPECT_EQ(vLines.size(), 1u);
  }
}

}  // namespace
