/*
 * Checks CForms, a table of a printer's forms looked up by name or by one-based index, against a
 * test printer with ten built-in forms. The fixture opens a printer handle for each test and
 * resets the spooler seam afterwards. The table is a snapshot: adding or changing a form goes to
 * the spooler, and a filled table shows it only after EnumPrinterForms runs again.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "CForms.h"
#include "Forms.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "TestPrinter.h"

namespace {

class CFormsTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_h = ordantest::AddTestPrinter(u"Forms Printer");
    ASSERT_NE(nullptr, m_h);
  }
  void TearDown() override {
    // Later tests count exactly ten built-in forms, so forms generated through the seam must not
    // outlast the test that asked for them.
    SpoolerSeamReset();
    ClosePrinter(m_h);
    RegistryKeyTest::TearDown();
  }
  static FORM_INFO_1W Info(LPCWSTR pszName) {
    // The struct borrows the name pointer, so the caller's string must outlive it. The imageable
    // area covers the whole 1000 by 2000 sheet.
    return FORM_INFO_1W{FORM_USER, const_cast<LPWSTR>(pszName), {1000, 2000}, {0, 0, 1000, 2000}};
  }
  HANDLE m_h = nullptr;
};

TEST_F(CFormsTest, LooksFormsUpByExactNameAndByOneBasedIndex) {
  CForms oForms(m_h, true);
  const WORD wCount = oForms.GetNumForms();
  ASSERT_EQ(10u, wCount);
  EXPECT_EQ(wCount * sizeof(CForms::_ODQ_FORM_INFO), oForms.GetPrinterFormsDBSize());
  const CForms::_ODQ_FORM_INFO* pA4 = oForms.GetFormW(u"A4");
  ASSERT_NE(nullptr, pA4);
  EXPECT_EQ(5u, pA4->wIndex);
  EXPECT_EQ(u"A4", std::u16string(pA4->szKeyword));
  EXPECT_EQ(210000, pA4->Size.cx);
  EXPECT_EQ(nullptr, oForms.GetFormW(u"a4"));
  struct Case {
    // Indexes start at 1, so 0 and wCount + 1 (11 here) lie just outside the table on either side.
    WORD index;
    const char16_t* name;  // null: no form
  } cases[] = {{0, nullptr}, {1, u"Letter"}, {5, u"A4"}, {wCount, u"Envelope DL"}, {WORD(wCount + 1), nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const CForms::_ODQ_FORM_INFO* p = oForms.GetFormW(c.index);
    if (c.name == nullptr) {
      EXPECT_EQ(nullptr, p);
    } else {
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(std::u16string(c.name), std::u16string(p->szName));
    }
  }
  // A name look-up after the index look-ups finds its form again.
  ASSERT_NE(nullptr, oForms.GetFormW(u"Legal"));
  EXPECT_EQ(2u, oForms.GetFormW(u"Legal")->wIndex);
}

TEST_F(CFormsTest, LongNamesAreCutAndWritesNeedANewEnumeration) {
  // The table keeps 63 characters of a name, so this form is found under its first 63 and not
  // under all 70.
  const std::u16string strLong(70, u'L');
  FORM_INFO_1W oLong = Info(strLong.c_str());
  CForms oFilled(m_h, true);
  CForms oEmpty(m_h, false);
  ASSERT_TRUE(oFilled.AddFormW(&oLong));
  EXPECT_FALSE(oFilled.AddFormW(&oLong));
  // oFilled enumerated before the add and still answers from that snapshot. oEmpty had not
  // enumerated yet, so its first question reads the spooler after the add.
  EXPECT_FALSE(oFilled.DoesFormExist(strLong.substr(0, 63).c_str()));
  EXPECT_TRUE(oEmpty.DoesFormExist(strLong.substr(0, 63).c_str()));
  EXPECT_FALSE(oEmpty.DoesFormExist(strLong.c_str()));
  EXPECT_EQ(11u, oFilled.EnumPrinterForms());
  EXPECT_NE(nullptr, oFilled.GetFormW(strLong.substr(0, 63).c_str()));

  FORM_INFO_1W oChanged = Info(strLong.c_str());
  oChanged.Size.cx = 5000;
  oChanged.ImageableArea.right = 5000;
  EXPECT_TRUE(oFilled.SetFormW(&oChanged));
  // The spooler already holds 5000, but the snapshot keeps 1000 until the next enumeration.
  EXPECT_EQ(1000, oFilled.GetFormW(WORD(11))->Size.cx);
  oFilled.EnumPrinterForms();
  EXPECT_EQ(5000, oFilled.GetFormW(WORD(11))->Size.cx);
  FORM_INFO_1W oBuiltIn = Info(u"Letter");
  EXPECT_FALSE(oFilled.SetFormW(&oBuiltIn));
}

TEST_F(CFormsTest, APrinterThatCannotBeOpenedHasNoForms) {
  CForms oForms(u"No Such Printer", true);
  EXPECT_EQ(0u, oForms.GetNumForms());
  EXPECT_EQ(nullptr, oForms.GetFormW(u"A4"));
  EXPECT_EQ(nullptr, oForms.GetFormW(WORD(1)));
  // The cast picks the handle constructor; a bare nullptr would fit the name constructor as well.
  CForms oInvalid(static_cast<HANDLE>(nullptr), false);
  EXPECT_EQ(0u, oInvalid.EnumPrinterForms());
  EXPECT_FALSE(oInvalid.DoesFormExist(u"A4"));
}

TEST_F(CFormsTest, KeepsAtMost65535FormsEachUnderItsOwnIndex) {
  // Ten built-in forms come first; the seam adds the rest.
  struct Case {
    DWORD dwTotal;
    // An index is a WORD, so 65535 is the last one that fits; form 65536 would wrap round to index
    // 0.
    WORD wKept;
  } cases[] = {{65534, 65534}, {65535, 65535}, {65536, 65535}, {70000, 65535}};
  auto Generated = [](int n) {
    const std::string str = "Generated Form " + std::to_string(n);
    return std::u16string(str.begin(), str.end());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dwTotal);
    SpoolerSeamGenerateForms(c.dwTotal - 10);
    CForms oForms(m_h, false);
    EXPECT_EQ(c.wKept, oForms.EnumPrinterForms());
    ASSERT_EQ(c.wKept, oForms.GetNumForms());
    EXPECT_EQ(c.wKept * sizeof(CForms::_ODQ_FORM_INFO), oForms.GetPrinterFormsDBSize());
    // Generated names count from 1 after the ten built-in forms, so index 65535 holds Generated
    // Form 65525.
    const std::u16string last = Generated(c.wKept - 10);
    const CForms::_ODQ_FORM_INFO* p = oForms.GetFormW(c.wKept);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(last, std::u16string(p->szName));
    ASSERT_NE(nullptr, oForms.GetFormW(last.c_str()));
    EXPECT_EQ(c.wKept, oForms.GetFormW(last.c_str())->wIndex);
    // A form past the cap (or past the end) has no paper-size number and is
    // not found by name.
    const std::u16string next = Generated(c.wKept - 9);
    EXPECT_EQ(nullptr, oForms.GetFormW(next.c_str()));
    EXPECT_EQ(u"Letter", std::u16string(oForms.GetFormW(WORD(1))->szName));
  }
}

}  // namespace
