/*
 * Checks the conversion of a CXString to UTF-8, both through a CWideToUTF8 object and through its
 * static WriteToPrintStream. The object refers to the caller's text instead of copying it, so the
 * text must outlive it and each GetBuffer call converts the current content. The returned bytes
 * stay with the converter; callers do not free them. A null text throws, while other null
 * arguments come back as E_POINTER.
 */
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "FiltkitThrows.h"
#include "RecordedReports.h"
#include "WideToUtf8.h"
#include "XpsPipelineObjects.h"

namespace {

using filtkittest::ThrownHr;
using recordedreports::ClearReports;
using recordedreports::CountReports;

// The buffer has no terminator, so the length has to come from cb.
std::string Utf8Bytes(const BYTE* pb, ULONG cb) { return std::string(reinterpret_cast<const char*>(pb), cb); }

TEST(WideToUtf8Test, GivesTheUtf8BytesWithoutTerminatorOrMark) {
  struct Case {
    const char16_t* pszText;
    std::string expected;
  };
  const Case kCases[] = {
      {u"abc", "\x61\x62\x63"},
      {u"\u00e9", "\xC3\xA9"},
      {u"a<\u20ac>", "a<\xE2\x82\xAC>"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
  };
  for (const Case& kroCase : kCases) {
    SCOPED_TRACE(kroCase.expected);
    const CXString csText(kroCase.pszText);
    CWideToUTF8 oConverter(&csText);
    BYTE* pb = nullptr;
    ULONG cb = 0;
    ASSERT_EQ(S_OK, oConverter.GetBuffer(&pb, &cb));
    EXPECT_EQ(kroCase.expected, Utf8Bytes(pb, cb));

    MemoryPrintWriteStream* pStream = new MemoryPrintWriteStream();
    EXPECT_EQ(S_OK, CWideToUTF8::WriteToPrintStream(&csText, pStream));
    EXPECT_EQ(kroCase.expected, pStream->Bytes());
    pStream->Release();
  }
}

TEST(WideToUtf8Test, AnEmptyTextConvertsToNothingAndWritesNothing) {
  ClearReports();
  const CXString csEmpty;
  CWideToUTF8 oConverter(&csEmpty);
  BYTE* pb = nullptr;
  ULONG cb = 0;
  EXPECT_EQ(E_FAIL, oConverter.GetBuffer(&pb, &cb));
  MemoryPrintWriteStream* pStream = new MemoryPrintWriteStream();
  EXPECT_EQ(E_FAIL, oConverter.WriteToPrintStream(pStream));
  EXPECT_EQ(E_FAIL, CWideToUTF8::WriteToPrintStream(&csEmpty, pStream));
  EXPECT_EQ("", pStream->Bytes());
  pStream->Release();
  // 0x80004005 is E_FAIL, reported at least once by each of the three failing calls; nested calls
  // may add more.
  EXPECT_GE(CountReports(u"Call failed with HRESULT = 0x80004005"), 3u);
}

TEST(WideToUtf8Test, NullArgumentsAreRefused) {
  // A constructor has no result to return, so the error can only be thrown.
  EXPECT_EQ(E_POINTER, ThrownHr([] { CWideToUTF8 oConverter(nullptr); }));
  EXPECT_EQ(E_POINTER, ThrownHr([] {
              MemoryPrintWriteStream* pStream = new MemoryPrintWriteStream();
              // The call below throws, so a plain Release after it would be skipped; the
              // destructor runs during unwinding.
              struct Release {
                MemoryPrintWriteStream* p;
                ~Release() { p->Release(); }
              } oRelease{pStream};
              CWideToUTF8::WriteToPrintStream(nullptr, pStream);
            }));
  const CXString csText(u"abc");
  CWideToUTF8 oConverter(&csText);
  ULONG cb = 0;
  BYTE* pb = nullptr;
  EXPECT_EQ(E_POINTER, oConverter.GetBuffer(nullptr, &cb));
  EXPECT_EQ(E_POINTER, oConverter.GetBuffer(&pb, nullptr));
  EXPECT_EQ(E_POINTER, oConverter.WriteToPrintStream(nullptr));
}

TEST(WideToUtf8Test, ASecondConversionReadsTheTextAnewAndACopyStartsWithoutABuffer) {
  CXString csText(u"ab");
  CWideToUTF8 oConverter(&csText);
  BYTE* pb = nullptr;
  ULONG cb = 0;
  ASSERT_EQ(S_OK, oConverter.GetBuffer(&pb, &cb));
  EXPECT_EQ("ab", Utf8Bytes(pb, cb));
  // Changed behind the converter's back: the next GetBuffer must give the new five bytes, two for
  // each accented letter and one for the t.
  csText = u"\u00e9t\u00e9";
  ASSERT_EQ(S_OK, oConverter.GetBuffer(&pb, &cb));
  EXPECT_EQ("\xC3\xA9t\xC3\xA9", Utf8Bytes(pb, cb));

  CWideToUTF8 oCopy(oConverter);  // same text, its own buffer
  BYTE* pbCopy = nullptr;
  ULONG cbCopy = 0;
  ASSERT_EQ(S_OK, oCopy.GetBuffer(&pbCopy, &cbCopy));
  // Both converters are alive here, so equal addresses would mean a shared buffer.
  EXPECT_NE(pb, pbCopy);
  EXPECT_EQ(Utf8Bytes(pb, cb), Utf8Bytes(pbCopy, cbCopy));
}

}  // namespace
