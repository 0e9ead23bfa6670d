/*
 * Checks the SAX handler base class: escaping a BSTR in place, writing UTF-8 to two kinds of
 * stream, and callbacks that accept whatever they are given. EchoHandler turns parser events back
 * into markup: the reader delivers decoded text, characters escapes it again, and every piece goes
 * through Write to m_pOut. That stream has to be set before parsing starts. The last test saves
 * the echoed markup to a temporary file and has xmllint judge it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Bstr.h"
#include "CXString.h"
#include "FiltkitThrows.h"
#include "IStream.h"
#include "NarrowText.h"
#include "ISAXXMLReader.h"
#include "PeerProgram.h"
#include "SaxHandler.h"
#include "XmllintJudge.h"
#include "XpsPipelineObjects.h"

namespace {

using filtkittest::ThrownHr;

// Opens the protected helpers to the tests, and echoes elements and text
// (escaped) to a print stream, as a filter's handler would.
class EchoHandler : public CSaxHandler {
 public:
  using CSaxHandler::EscapeEntity;
  using CSaxHandler::WriteToPrintStream;

  // Not owned: whoever sets it keeps it alive during the parse and releases it afterwards. While
  // it is null, Write gets E_POINTER.
  IPrintWriteStream* m_pOut = nullptr;

  // Attributes are dropped, so only documents without them come back unchanged. The name is built
  // from pointer and length because SAX does not promise a terminator.
  HRESULT startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* pwchQName, int cchQName,
                       ISAXAttributes*) override {
    return Write(u"<" + std::u16string(pwchQName, cchQName) + u">");
  }
  HRESULT endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* pwchQName, int cchQName) override {
    return Write(u"</" + std::u16string(pwchQName, cchQName) + u">");
  }
  HRESULT characters(const WCHAR* pwchChars, int cchChars) override {
    // EscapeEntity replaces the string behind the pointer, so it needs a BSTR of its own rather
    // than the parser's buffer. The free below then releases whichever string bstr holds by that
    // time.
    BSTR bstr = SysAllocStringLen(pwchChars, static_cast<UINT>(cchChars));
    HRESULT hr = EscapeEntity(&bstr);
    if (SUCCEEDED(hr)) hr = Write(std::u16string(bstr, SysStringLen(bstr)));
    SysFreeString(bstr);
    return hr;
  }

 private:
  HRESULT Write(const std::u16string& krText) {
    const CXString csText(krText.c_str(), static_cast<int>(krText.size()));
    return WriteToPrintStream(&csText, m_pOut);
  }
};

std::u16string EscapedText(EchoHandler& roHandler, const char16_t* pszText) {
  BSTR bstr = SysAllocString(pszText);
  // Only the address is compared later; the old string is not read again. The check holds for
  // non-empty texts only, since an empty one keeps its string.
  const BSTR bstrBefore = bstr;
  EXPECT_EQ(S_OK, roHandler.EscapeEntity(&bstr));
  EXPECT_NE(bstrBefore, bstr);  // always a new string
  std::u16string s(bstr, SysStringLen(bstr));
  SysFreeString(bstr);
  return s;
}

// The order matters: if "<" were replaced before "&", "a<b" would first become "a&lt;b" and then
// "a&amp;lt;b". Text that already looks escaped is not recognised, so "&amp;" turns into
// "&amp;amp;".
TEST(SaxHandlerTest, EscapeEntityReplacesTheFiveCharactersAmpersandFirst) {
  struct Case {
    const char16_t* pszText;
    const char16_t* pszEscaped;
  };
  const Case kCases[] = {
      {u"a<b&", u"a&lt;b&amp;"},
      {u"\"", u"&quot;"},
      {u"'", u"&apos;"},
      {u"&amp;", u"&amp;amp;"},
      {u"x>y", u"x&gt;y"},
      {u"&<>\"'", u"&amp;&lt;&gt;&quot;&apos;"},
      {u"plain \u00e9", u"plain \u00e9"},
  };
  EchoHandler oHandler;
  for (const Case& kroCase : kCases) {
    SCOPED_TRACE(ordantest::Narrow(kroCase.pszText));
    EXPECT_EQ(std::u16string(kroCase.pszEscaped), EscapedText(oHandler, kroCase.pszText));
  }
}

// A null BSTR counts as an empty string and succeeds, whereas a null pointer to the BSTR is an
// error. The unchanged address shows that no new string is made for an empty text.
TEST(SaxHandlerTest, EscapeEntityLeavesEmptyTextsAndRefusesANullPointer) {
  EchoHandler oHandler;
  BSTR bstrNull = nullptr;
  EXPECT_EQ(S_OK, oHandler.EscapeEntity(&bstrNull));
  EXPECT_EQ(nullptr, bstrNull);
  BSTR bstrEmpty = SysAllocString(u"");
  const BSTR bstrBefore = bstrEmpty;
  EXPECT_EQ(S_OK, oHandler.EscapeEntity(&bstrEmpty));
  EXPECT_EQ(bstrBefore, bstrEmpty);
  SysFreeString(bstrEmpty);
  EXPECT_EQ(E_POINTER, oHandler.EscapeEntity(nullptr));
}

TEST(SaxHandlerTest, AFailedAllocationThrowsAndKeepsTheCallersText) {
  EchoHandler oHandler;
  BSTR bstr = SysAllocString(u"a&b");
  // Armed only after the caller's text has been allocated, and set back to 0 right after the call
  // so that later allocations succeed.
  plat::FailNextBstrAllocations(1);
  EXPECT_EQ(E_OUTOFMEMORY, ThrownHr([&] { oHandler.EscapeEntity(&bstr); }));
  plat::FailNextBstrAllocations(0);
  ASSERT_NE(nullptr, bstr);
  EXPECT_EQ(u"a&b", std::u16string(bstr, SysStringLen(bstr)));
  SysFreeString(bstr);
}

TEST(SaxHandlerTest, WritesUtf8ToPrintAndSequentialStreams) {
  EchoHandler oHandler;
  const CXString csText(u"<a>\u00e9</a>");
  const CXString csEmpty;
  MemoryPrintWriteStream* pPrint = new MemoryPrintWriteStream();
  EXPECT_EQ(S_OK, oHandler.WriteToPrintStream(&csText, pPrint));
  EXPECT_EQ("<a>\xC3\xA9</a>", pPrint->Bytes());
  // An empty text is a failure, not a write of zero bytes. The second look at the bytes shows that
  // none of the refused calls wrote anything.
  EXPECT_EQ(E_FAIL, oHandler.WriteToPrintStream(&csEmpty, pPrint));
  EXPECT_EQ(E_POINTER, oHandler.WriteToPrintStream(nullptr, pPrint));
  // The cast picks the overload; a bare nullptr would fit both stream types.
  EXPECT_EQ(E_POINTER, oHandler.WriteToPrintStream(&csText, static_cast<IPrintWriteStream*>(nullptr)));
  EXPECT_EQ("<a>\xC3\xA9</a>", pPrint->Bytes());
  pPrint->Release();

  IStream* pMemory = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &pMemory));
  EXPECT_EQ(S_OK, oHandler.WriteToPrintStream(&csText, static_cast<ISequentialStream*>(pMemory)));
  EXPECT_EQ(E_FAIL, oHandler.WriteToPrintStream(&csEmpty, static_cast<ISequentialStream*>(pMemory)));
  EXPECT_EQ(E_POINTER, oHandler.WriteToPrintStream(&csText, static_cast<ISequentialStream*>(nullptr)));
  std::string got(32, '\0');
  ULONG cbRead = 0;
  // The stream reads from where it was written to: nothing is left after the text.
  EXPECT_EQ(S_OK, pMemory->Read(got.data(), static_cast<ULONG>(got.size()), &cbRead));
  EXPECT_EQ(0u, cbRead);
  pMemory->Release();
}

TEST(SaxHandlerTest, AnswersAsContentHandlerAndIgnoresEveryCallback) {
  CSaxHandler* pHandler = new CSaxHandler();
  void* pv = nullptr;
  ASSERT_EQ(S_OK, pHandler->QueryInterface(IID_ISAXContentHandler, &pv));
  EXPECT_EQ(static_cast<ISAXContentHandler*>(pHandler), pv);
  ASSERT_EQ(S_OK, pHandler->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(E_NOINTERFACE, pHandler->QueryInterface(IID_IStream, &pv));
  // A refused interface also clears the output pointer, which still held the result of the
  // previous query.
  EXPECT_EQ(nullptr, pv);
  EXPECT_EQ(E_POINTER, pHandler->QueryInterface(IID_IUnknown, nullptr));
  // Null pointers with lengths such as -1 and 7 show that the callbacks do not look at their
  // arguments.
  EXPECT_EQ(S_OK, pHandler->putDocumentLocator(nullptr));
  EXPECT_EQ(S_OK, pHandler->startDocument());
  EXPECT_EQ(S_OK, pHandler->endDocument());
  EXPECT_EQ(S_OK, pHandler->startPrefixMapping(nullptr, -1, nullptr, 5));
  EXPECT_EQ(S_OK, pHandler->endPrefixMapping(nullptr, 3));
  EXPECT_EQ(S_OK, pHandler->startElement(nullptr, 0, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(S_OK, pHandler->endElement(nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(S_OK, pHandler->characters(nullptr, 7));
  EXPECT_EQ(S_OK, pHandler->ignorableWhitespace(nullptr, 1));
  EXPECT_EQ(S_OK, pHandler->processingInstruction(nullptr, 0, nullptr, 0));
  EXPECT_EQ(S_OK, pHandler->skippedEntity(nullptr, 0));
  // The new object starts with one reference and the two successful queries add one each, which
  // makes three; the refused queries add none.
  EXPECT_EQ(2u, pHandler->Release());
  EXPECT_EQ(1u, pHandler->Release());
  EXPECT_EQ(0u, pHandler->Release());
}

TEST(SaxHandlerTest, AnEchoFilterWritesMarkupXmllintAccepts) {
  EchoHandler oHandler;
  MemoryPrintWriteStream* pOut = new MemoryPrintWriteStream();
  oHandler.m_pOut = pOut;
  // Declared after oHandler and therefore destroyed before it, so the reader never outlives the
  // handler it points to.
  XmlRef<ISAXXMLReader> reader;
  ASSERT_EQ(S_OK, CreateSAXXMLReader(reader));
  ASSERT_EQ(S_OK, reader->putContentHandler(&oHandler));
  // Quotes and ">" are written as entities because the handler always escapes them; a raw quote in
  // the text would come back as &quot; and the comparison would fail.
  const std::string kDocument = "<r><t>a &lt; b &amp; &quot;c&quot; \xC3\xA9</t><u>it&apos;s &gt;</u></r>";
  ASSERT_EQ(S_OK, reader->parse(kDocument.data(), kDocument.size()));
  EXPECT_EQ("<r><t>a &lt; b &amp; &quot;c&quot; \xC3\xA9</t><u>it&apos;s &gt;</u></r>", pOut->Bytes());

  const std::string path =
      (std::filesystem::temp_directory_path() / ("filtkit-sax-" + std::to_string(getpid()) + ".xml")).string();
  {
    // The inner scope closes the file, and so flushes it, before xmllint reads it.
    std::ofstream out(path, std::ios::binary);
    out << pOut->Bytes();
  }
  const int iStatus = ordantest::RunXmllint(path);
  std::filesystem::remove(path);
  // A status of -1 skips the test on a developer's machine, but under CI it goes on to the check
  // below and fails there.
  if (iStatus == -1 && !ordantest::RunningUnderCi()) GTEST_SKIP() << "xmllint is missing";
  EXPECT_EQ(0, iStatus);
  pOut->Release();
}

}  // namespace
