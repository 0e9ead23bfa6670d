#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AboutBox.h"
#include "FreshPlatformRoot.h"
#include "MenuHelper.h"
#include "TextResourceLoader.h"

namespace {

// The program's English texts under a fresh platform root.
class TrackerAboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("trackeraboutbox", u"aboutuser", true));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { m_oRoot.Leave(); }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(TrackerAboutBoxTest, TheCompanyChoosesTheBrandLayoutAndAnUnknownOneShowsNoBox) {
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
    ASSERT_EQ(vLines.size(), 1u);
    // The copyright line takes the year "2000" as text.
    EXPECT_NE(std::u16string(vLines[0].GetLpcwstr()).find(u"2000"), std::u16string::npos);
  }
}

}  // namespace
