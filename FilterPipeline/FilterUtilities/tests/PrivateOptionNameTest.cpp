// Private option names made from model keywords: names that are XML names
// stay, the others become names xmllint accepts as a QName's local part.
#include <gtest/gtest.h>

#include <string>

#include "FiltkitTestSupport.h"
#include "PrivateOptionName.h"

namespace {

// Each UTF-16 unit that a name can't hold becomes _xHHHH_ in upper-case hex, and a name whose
// first character can't start one gets an underscore in front. "3 up" needs both and gives
// "_3_x0020_up"; U+1F600 is escaped as its two surrogates, D83D and DE00.
TEST(PrivateOptionNameTest, KeywordsThatAreNoXmlNamesBecomeValidNames) {
  const struct {
    std::u16string strKeyword;
    std::u16string strName;
    // The verdict on the raw keyword, not on the result: "40" is false here although "_40" must
    // pass IsNcName below.
    bool fNcName;
  } kCases[] = {
      {u"enhanced", u"enhanced", true},
      {u"custom-media-type-7", u"custom-media-type-7", true},
      {u"_kept", u"_kept", true},
      {u"\u00e9cru", u"__x00E9_cru", false},
      {u"40", u"_40", false},
      {u"600_DPI", u"_600_DPI", false},
      {u"-dash", u"_-dash", false},
      {u".dot", u"_.dot", false},
      {u"a b", u"a_x0020_b", false},
      {u"a:b", u"a_x003A_b", false},
      {u"3 up", u"_3_x0020_up", false},
      {u"\u00d7", u"__x00D7_", false},
      {u"\U0001F600x", u"__xD83D__xDE00_x", false},
      {u"", u"", false},
  };
  std::string strBody;
  for (const auto& c : kCases) {
    SCOPED_TRACE(filtkittest::Utf8(c.strKeyword));
    EXPECT_EQ(IsNcName(CXString(c.strKeyword.c_str())), c.fNcName);
    const CXString kcsName = MakePrivateOptionName(CXString(c.strKeyword.c_str()));
    EXPECT_EQ(std::u16string(kcsName.GetLpcwstr()), c.strName);
    // The empty keyword stays empty, which is no valid name, so it is kept out of the document.
    if (!c.strName.empty()) {
      EXPECT_TRUE(IsNcName(kcsName));
      strBody += "<psf:Feature name=\"psk:F\"><psf:Option name=\"vq:" + filtkittest::Utf8(c.strName) +
                 "\"/></psf:Feature>";
    }
  }
  // xmllint judges the names as the documents carry them.
  XmlRef<IXMLDOMDocument2> capabilities = filtkittest::Load(filtkittest::Capabilities(strBody, "vq"));
  EXPECT_VALID_PRINT_SCHEMA(capabilities.get());
  // The raw keyword must be rejected; otherwise a judge that accepts everything would pass the
  // check above.
  XmlRef<IXMLDOMDocument2> invalid = filtkittest::Load(filtkittest::Capabilities(
      "<psf:Feature name=\"psk:F\"><psf:Option name=\"vq:600_DPI\"/></psf:Feature>", "vq"));
  EXPECT_NE(filtkittest::JudgeWithXmllint(invalid.get()), "");
}

}  // namespace
