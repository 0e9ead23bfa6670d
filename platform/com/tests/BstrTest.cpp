/*
 * Checks counted strings, their comparison and wrapper class, and the reference counts kept by
 * CComPtr and VARIANT. Raw BSTRs made here are freed by hand, while CComBSTR objects free their
 * own. Allocation failures are forced through a process-side counter that the tests set back to 0
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Automation.h"
#include "ComBstr.h"
#include "ComObject.h"
#include "ComPtr.h"

namespace {

TEST(BstrTest, CountedStringsKeepTheirLengthAndATerminator) {
  BSTR s = SysAllocString(u"abc");
  EXPECT_EQ(3u, SysStringLen(s));
  EXPECT_EQ(6u, SysStringByteLen(s));
  EXPECT_EQ(0, s[3]);
  SysFreeString(s);
  BSTR odd = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(3u, SysStringByteLen(odd));
  // Three bytes hold one whole 16-bit character, 3 / 2 = 1, so the odd byte shows up only in the
  // byte length.
  EXPECT_EQ(1u, SysStringLen(odd));
  EXPECT_EQ(0, std::memcmp(odd, "xyz", 3));
  SysFreeString(odd);
  BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(2u, SysStringLen(zeros));
  EXPECT_EQ(0, zeros[0]);
  SysFreeString(zeros);
  EXPECT_EQ(nullptr, SysAllocString(nullptr));
  EXPECT_EQ(0u, SysStringLen(nullptr));
  SysFreeString(nullptr);
}

TEST(BstrTest, VarBstrCmpIsExactAndCaseSensitive) {
  CComBSTR a(u"abc"), upper(u"ABC"), prefix(u"ab"), empty(u"");
  struct Case {
    // Borrowed from the CComBSTR objects above, which must outlive the table.
    BSTR l, r;
    HRESULT hr;
  } cases[] = {
      {a, a, VARCMP_EQ},       {a, upper, VARCMP_GT},   {upper, a, VARCMP_LT},  {prefix, a, VARCMP_LT},
      {a, prefix, VARCMP_GT},  {nullptr, empty, VARCMP_EQ}, {nullptr, a, VARCMP_LT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.hr, VarBstrCmp(c.l, c.r, LOCALE_USER_DEFAULT, 0));
  EXPECT_EQ(E_INVALIDARG, VarBstrCmp(a, a, LOCALE_USER_DEFAULT, 1));
}

TEST(BstrTest, CComBstrCopiesAppendsAndThrowsWhenOutOfMemory) {
  CComBSTR a(u"ab");
  CComBSTR b(a);
  EXPECT_NE(a.m_str, b.m_str);
  b += u"cd";
  // Source and destination are one buffer here: "abcd" must be read in full before it is replaced,
  // giving "abcdabcd".
  b += b;  // appending itself
  EXPECT_TRUE(b == u"abcdabcd");
  EXPECT_TRUE(a == u"ab");
  CComBSTR none;
  EXPECT_TRUE(!none);
  EXPECT_TRUE(none == u"");
  BSTR out = nullptr;
  EXPECT_EQ(S_OK, a.CopyTo(&out));
  EXPECT_EQ(2u, SysStringLen(out));
  SysFreeString(out);
  plat::FailNextBstrAllocations(1);
  EXPECT_THROW(CComBSTR(u"x"), ATL::CAtlException);
  plat::FailNextBstrAllocations(1);
  // Append reports the failure as an HRESULT and leaves the string as it was, where += throws.
  EXPECT_EQ(E_OUTOFMEMORY, a.Append(u"x"));
  EXPECT_TRUE(a == u"ab");
  plat::FailNextBstrAllocations(0);
  try {
    plat::FailNextBstrAllocations(1);
    a += u"y";
    FAIL();
  } catch (const ATL::CAtlException& e) {
    EXPECT_EQ(E_OUTOFMEMORY, static_cast<HRESULT>(e));
  }
  plat::FailNextBstrAllocations(0);
}

class Counted : public ComObject<IUnknown> {
 public:
  Counted() : ComObject(IID_IUnknown) {}
};

TEST(BstrTest, CComPtrAndVariantsHoldOneReference) {
  auto* p = new Counted;  // 1
  {
    CComPtr<IUnknown> a(p);  // 2
    CComPtr<IUnknown> b = a;  // 3
    // AddRef serves as a probe: creation, a, b and the probe itself make 4, and the Release after
    // it undoes the probe.
    EXPECT_EQ(4u, p->AddRef());
    p->Release();
    b.Release();
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    // The copy takes a reference that the VARIANT owns and VariantClear gives back, so the next
    // probe counts creation, a and itself: 3.
    a.CopyTo(&v.punkVal);
    EXPECT_EQ(S_OK, VariantClear(&v));
    EXPECT_EQ(VT_EMPTY, v.vt);
    EXPECT_EQ(3u, p->AddRef());
    p->Release();
  }
  EXPECT_EQ(2u, p->AddRef());
  p->Release();
  p->Release();
  VARIANT s;
  VariantInit(&s);
  s.vt = VT_BSTR;
  s.bstrVal = SysAllocString(u"freed by VariantClear");
  EXPECT_EQ(S_OK, VariantClear(&s));
}

}  // namespace
