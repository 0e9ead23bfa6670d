#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "ByteBuffer.h"
#include "SubnetList.h"
#include "User.h"

namespace {

std::string Hex(const ByteBuffer& krbuf) {
  static const char kszDigits[] = "0123456789abcdef";
  std::string str;
  for (BYTE b : krbuf) {
    str.push_back(kszDigits[b >> 4]);
    str.push_back(kszDigits[b & 15]);
  }
  return str;
}

std::vector<std::u16string> Texts(const std::vector<CXString>& krv) {
  std::vector<std::u16string> v;
  for (const CXString& krcs : krv) v.emplace_back(krcs.GetLpcwstr());
  return v;
}

ByteBuffer Bytes(const std::string& krstr) {
  ByteBuffer buf;
  buf.assign(krstr.begin(), krstr.end());
  return buf;
}

TEST(SavedSearchFormatTest, EntriesAreACountThenLengthsAndUtf16Units) {
  const ByteBuffer kbuf = SubnetList::FormatEntries({CXString(u"1.2.3.4 / 255.0.0.0"), CXString(u"")});
  // Count 2; 38 bytes of "1.2.3.4 / 255.0.0.0"; an empty entry.
  EXPECT_EQ("02000000" "2600"
            "31002e0032002e0033002e00340020002f0020003200350035002e0030002e0030002e003000"
            "0000",
            Hex(kbuf));
  EXPECT_EQ((std::vector<std::u16string>{u"1.2.3.4 / 255.0.0.0", u""}), Texts(SubnetList::ParseEntries(kbuf)));
}

TEST(SavedSearchFormatTest, TheReaderNeverReadsPastTheStoredBytes) {
  const struct {
    const char* pszName;
    std::string strBytes;
    std::vector<std::u16string> vEntries;
  } kaCases[] = {
      {"empty", "", {}},
      {"a short count", std::string("\x01\x00", 2), {}},
      {"a count past the entries", std::string("\x05\x00\x00\x00\x02\x00" "A\x00", 8), {u"A"}},
      {"a length past the end", std::string("\x02\x00\x00\x00\x02\x00" "A\x00" "\xff\x00" "B\x00", 12), {u"A"}},
      {"a trailing zero unit is dropped", std::string("\x01\x00\x00\x00\x04\x00" "A\x00\x00\x00", 10), {u"A"}},
      {"an odd length leaves its last byte", std::string("\x01\x00\x00\x00\x03\x00" "AB\x00", 9), {u"\u4241"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.vEntries, Texts(SubnetList::ParseEntries(Bytes(c.strBytes))));
  }
}

class SubnetListTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("subnets", u"tester", false)); }
  void TearDown() override { m_oRoot.Leave(); }
  static ByteBuffer Stored() {
    return User(CXString(u"PrinterDriver"))
        .GetUserDataBytesFromRegistry(CXString(u"Net Printer"), CXString(u"Subnets"), ByteBuffer(), true, false);
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(SubnetListTest, AddedSubnetsPersistOnceEachComparedWithCase) {
  SubnetList o(false);
  o.Initialize(CXString(u"Net Printer"));
  EXPECT_TRUE(o.GetSubnets().empty());
  o.AddSubnet(CXString(u"10.1.2.1 / 255.255.255.0"));
  o.AddSubnet(CXString(u"10.1.2.1 / 255.255.255.0"));
  o.AddSubnet(CXString(u"gw / Mask"));
  o.AddSubnet(CXString(u"GW / mask"));
  const std::vector<std::u16string> kvExpected{u"10.1.2.1 / 255.255.255.0", u"gw / Mask", u"GW / mask"};
  EXPECT_EQ(kvExpected, Texts(o.GetSubnets()));
  SubnetList oAgain(false);
  oAgain.Initialize(CXString(u"Net Printer"));
  EXPECT_EQ(kvExpected, Texts(oAgain.GetSubnets()));
  oAgain.ResetSubnetList({CXString(u"gw / Mask")});
  EXPECT_EQ((std::vector<std::u16string>{u"gw / Mask"}), Texts(SubnetList::ParseEntries(Stored())));
  // A copy carries the entries, the printer and the flag.
  SubnetList oCopy = oAgain;
  EXPECT_EQ(Texts(oAgain.GetSubnets()), Texts(oCopy.GetSubnets()));
}

TEST_F(SubnetListTest, AReadOnlyListChangesOnlyInMemory) {
  SubnetList o(true);
  o.Initialize(CXString(u"Net Printer"));
  o.AddSubnet(CXString(u"10.1.2.1 / 255.255.255.0"));
  o.ResetSubnetList({CXString(u"a / b"), CXString(u"c / d")});
  EXPECT_EQ(2u, o.GetSubnets().size());
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
