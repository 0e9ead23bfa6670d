// The XML parser: parsing, its failures, both conversions, files, COM.
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>

#include "ComInit.h"
#include "DebugMessageManager.h"
#include "ExceptionClasses.h"
#include "IXMLDOMDocument.h"
#include "IXMLDOMParseError.h"
#include "JtkfParseException.h"
#include "SanitizedBuild.h"
#include "TestText.h"
#include "XmlOutputByteBufferCallback.h"
#include "XmlParserTestSupport.h"
#include "_com_error.h"
#include "ScratchFolder.h"

using namespace xmlwraptest;

namespace {

using ordantest::Contains;

using ordantest::CountRecordedLinesContaining;

// The platform's own parse-error text for bytes, as the wrapper formats it.
std::u16string PlatformErrorText(const std::string& xml) {
  // Loads the same bytes straight into a platform document, so the expected text follows the
  // platform's own error fields and only the wrapper's layout is spelled out here.
  XmlRef<IXMLDOMDocument2> pDocument;
  EXPECT_EQ(S_OK, CreateDOMDocument(pDocument));
  VARIANT_BOOL ok = VARIANT_TRUE;
  // Matches the parser under test, which is made without validation.
  pDocument->put_validateOnParse(VARIANT_FALSE);
  pDocument->loadBytes(xml.data(), xml.size(), ok);
  EXPECT_EQ(VARIANT_FALSE, ok);
  XmlRef<IXMLDOMParseError> pError;
  pDocument->get_parseError(pError);
  LONG code = 0, line = 0, linepos = 0, filepos = 0;
  std::u16string url, reason, srcText;
  pError->get_errorCode(code);
  pError->get_url(url);
  pError->get_line(line);
  pError->get_linepos(linepos);
  pError->get_filepos(filepos);
  pError->get_reason(reason);
  pError->get_srcText(srcText);
  // A code of 0 would mean that no error was reported, and the text below would describe nothing.
  EXPECT_NE(0, code);
  // Platform texts reach the system up to their first NUL.
  for (std::u16string* text : {&url, &reason, &srcText}) text->resize(std::min(text->size(), text->find(u'\0')));
  // The code is shown as unsigned hex, at most 8 digits and a terminator, so 16 characters are
  // enough.
  char hex[16];
  snprintf(hex, sizeof(hex), "%x", static_cast<unsigned>(code));
  // Digits and a minus sign are ASCII, so each char widens to one UTF-16 unit.
  const auto num = [](long v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
  };
  const std::string h(hex);
  return u"MSXML Parse Error in '" + url + u"' on line " + num(line) + u" and column " + num(linepos) + u" (" +
         num(filepos) + u" from start of file)\r\n\t" + srcText + u"\r\nError Code " + num(code) + u"/0x" +
         std::u16string(h.begin(), h.end()) + u": Reason=" + reason;
}

// A sink that records each call.
class RecordingSink : public XmlOutputCallback {
 public:
  using XmlOutputCallback::XmlOutputCallback;
  // Counts calls besides collecting bytes, so a test can tell one delivery from several, and none
  // from an empty one.
  void HandleOutput(const BYTE* p, DWORD n) override {
    ++handled;
    bytes.append(reinterpret_cast<const char*>(p), n);
  }
  void DoProcessingAtEndOfXmlOutput() override { ++ended; }
  int handled = 0;
  int ended = 0;
  std::string bytes;
};

// Fails with a plain standard exception, to show how a conversion reports an error that did not
// come from XML work.
class ThrowingSink : public XmlOutputCallback {
 public:
  void HandleOutput(const BYTE*, DWORD) override { throw std::runtime_error("sink"); }
};

// Brings together what a round trip could lose: a comment, namespaces, non-ASCII text, escaped
// characters, mixed content, a processing instruction, CDATA and preserved spaces.
const char kszRich[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- head -->\n"
    "<job xmlns=\"urn:ordan:job\" xmlns:p=\"urn:ordan:p\" version=\"2\">\n"
    "  <p:copies count=\"3\">3</p:copies>\n"
    "  <name>caf\xc3\xa9 &amp; &lt;b&gt; \xe2\x82\xac</name>\n"
    "  <empty/>\n"
    "  <mixed>a<b>bold</b>c</mixed>\n"
    "  <?proc data?>\n"
    "  <data><![CDATA[x < y]]></data>\n"
    "  <keep xml:space=\"preserve\">  two  </keep>\n"
    "</job>\n";

}  // namespace

TEST(MicrosoftXmlParserTest, MalformedXmlRaisesCodeTwoWithTheParseErrorText) {
  // In turn: crossed tags, an unclosed element, no markup, a repeated attribute, an undeclared
  // entity and a NUL in the text. The last needs its length of 8 given (3 + 1 + 4), or the string
  // would end at the NUL.
  const std::string cases[] = {"<a><b></a>", "<a>", "not xml", "<a x='1' x='2'/>", "<a>&undefined;</a>",
                               std::string("<a>\0</a>", 8)};
  for (const std::string& xml : cases) {
    MicrosoftXmlParser oParser(u"doc.xml", false);
    try {
      oParser.parse(reinterpret_cast<const BYTE*>(xml.data()), static_cast<DWORD>(xml.size()));
      // Reached when the parse accepts the text; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << xml;
    } catch (const JtkfParseException& e) {
      EXPECT_EQ(JtkfParseException::ERROR_REPORTED_DURING_PARSE, e.GetCode());
      EXPECT_EQ(u"ERROR_REPORTED_DURING_PARSE", Str(e.GetCodeString()));
      const std::u16string message = Str(e.GetExceptionMesage());
      EXPECT_EQ(u"Failure to parse the XML: " + PlatformErrorText(xml), message);
      // The quotes are empty because the document came from a buffer and has no address of its
      // own.
      EXPECT_TRUE(Contains(message, u"Failure to parse the XML: MSXML Parse Error in '' on line ")) << xml;
      EXPECT_TRUE(Contains(message, u"\r\nError Code ")) << xml;
      EXPECT_EQ(u"utilities/xmlparser/MicrosoftXmlParser", Str(e.GetExceptionLocationFileName()));
      EXPECT_EQ(u"MicrosoftXmlParser::parse", Str(e.GetExceptionLocationFunctionName()));
    }
  }
  // The position of the error is filled in.
  try {
    Parse("<a>\n  <b>\n</a>");
    ADD_FAILURE();
  } catch (const JtkfParseException& e) {
    EXPECT_TRUE(Contains(Str(e.GetExceptionMesage()), u"on line 3 and column ")) << Narrow(Str(e.GetExceptionMesage()));
  }
}

// A parse that runs out of memory, in the XML library or in the parser's
// own work, says memory: never a document that is damaged. The room left
// to a child grows from none until the document parses, as where the parse
// fails moves with the build.
TEST(MicrosoftXmlParserTest, AParseThatRunsOutOfMemoryIsNoDamagedDocument) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  // 20000 elements of about 55 bytes make some 1.1 MB, enough for the parse to need real memory.
  // The text is built before the fork, so the child need not allocate it.
  std::string strXml = "<jobs>";
  for (int i = 0; i < 20000; ++i) strXml += "<job id=\"" + std::to_string(i) + "\" name=\"a job of the list\">its text</job>";
  strXml += "</jobs>";
  // The address space mapped, read without allocating.
  const auto kMapped = [] {
    // The first number in statm is the mapped size in pages; times the page size it gives bytes.
    // Reading one byte less than the array holds keeps a terminator. Exit code 9 lies outside the
    // four outcomes, so the parent's range check catches it.
    char ach[64] = {};
    const int kfd = open("/proc/self/statm", O_RDONLY);
    if (kfd < 0 || read(kfd, ach, sizeof ach - 1) <= 0) _exit(9);
    close(kfd);
    return rlim_t(std::strtoull(ach, nullptr, 10)) * rlim_t(sysconf(_SC_PAGESIZE));
  };
  // These values are the child's exit codes and also the indexes of the outcome counters.
  enum : int { kiParsed = 0, kiMemory = 1, kiDamaged = 2, kiOther = 3 };
  unsigned acOutcomes[4] = {};
  int iLast = -1;
  // Room grows by 1 MiB a round, from 0 to at most 256 MiB, and the loop ends at the first round
  // that parses.
  for (rlim_t cbMore = 0; iLast != kiParsed && cbMore <= (rlim_t(256) << 20); cbMore += rlim_t(1) << 20) {
    // Each round has its own child, so the lowered limit and the filled heap vanish with it.
    const pid_t kChild = fork();
    ASSERT_NE(kChild, -1);
    if (kChild == 0) {
      // What the heap holds free is taken first: the limit then is what
      // the parse has.
      std::vector<void*> vTaken;
      // Reserved before the limit falls, so that storing a pointer below never needs memory
      // itself.
      vTaken.reserve(size_t(1) << 20);
      const auto kLimit = [](rlim_t cb) {
        struct rlimit oLimit {};
        // Only the soft limit changes, and it stays within the hard one; the hard limit is left
        // alone so the soft one can be raised again afterwards.
        getrlimit(RLIMIT_AS, &oLimit);
        oLimit.rlim_cur = std::min(cb, oLimit.rlim_max);
        setrlimit(RLIMIT_AS, &oLimit);
      };
      // With the limit at what is already mapped, the heap can serve requests just from what it
      // holds free.
      kLimit(kMapped());
      // Takes blocks of 1 MiB until one fails, then halves the size, down to 16 bytes. A full
      // vector counts as a failure too, so the loop ends.
      for (size_t cb = size_t(1) << 20; cb >= 16;) {
        void* pv = vTaken.size() < vTaken.capacity() ? malloc(cb) : nullptr;
        if (pv != nullptr)
          vTaken.push_back(pv);
        else
          cb /= 2;
      }
      // Measured again, so the parse gets cbMore bytes above what is mapped now.
      kLimit(kMapped() + cbMore);
      try {
        MicrosoftXmlParser oParser(u"jobs.xml", false);
        oParser.parse(reinterpret_cast<const BYTE*>(strXml.data()), static_cast<DWORD>(strXml.size()));
        // Leaves at once, without running the test framework's exit work in the child; the parent
        // alone reports results.
        _exit(kiParsed);
      } catch (const std::bad_alloc&) {
        // Memory running out may surface as the standard exception or as the system's own; both
        // count as the right answer.
        _exit(kiMemory);
      } catch (const ExceptionOutOfMemory&) {
        _exit(kiMemory);
      } catch (const JtkfParseException&) {
        _exit(kiDamaged);
      } catch (...) {
        _exit(kiOther);
      }
    }
    int iStatus = 0;
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    // A child killed by a signal has no exit code to read, and a crash is no acceptable way to run
    // out of memory.
    ASSERT_TRUE(WIFEXITED(iStatus)) << "a child ended by signal " << WTERMSIG(iStatus) << " at " << (cbMore >> 20) << " MiB more";
    iLast = WEXITSTATUS(iStatus);
    // Guards the counter index in the next statement.
    ASSERT_LT(iLast, 4);
    ++acOutcomes[iLast];
    EXPECT_TRUE(iLast == kiParsed || iLast == kiMemory) << iLast << " at " << (cbMore >> 20) << " MiB more";
  }
  // Without a round that ran out, the test would have shown nothing; without one that parsed, the
  // failures might have had another cause.
  EXPECT_GT(acOutcomes[kiMemory], 0u) << "no limit of the range made the parse run out";
  EXPECT_EQ(kiParsed, iLast) << "no room of the range was enough for the document";
}

TEST(MicrosoftXmlParserTest, EmptyInputParsesNothing) {
  auto poParser = Parse("<keep/>");
  GetDebugMessageManager().ClearRecordedLines();
  // A null pointer with a length, then a pointer with length 0: each alone is enough to skip the
  // parse, and the message names which one it was.
  poParser->parse(nullptr, 10);
  poParser->parse(reinterpret_cast<const BYTE*>("x"), 0);
  EXPECT_EQ(1u, CountRecordedLinesContaining(u"Null buffer pointer (True) or empty buffer (False). Exit without parsing."));
  EXPECT_EQ(1u, CountRecordedLinesContaining(u"Null buffer pointer (False) or empty buffer (True). Exit without parsing."));
  // The earlier document is still there, neither cleared nor replaced.
  EXPECT_EQ(u"keep =\n", DumpDocument(*poParser));
}

TEST(MicrosoftXmlParserTest, ParseSaveParseGivesAnEqualTree) {
  auto poFirst = Parse(kszRich);
  const std::u16string tree = DumpDocument(*poFirst);
  // Pins one decoded value, since a mistake made in both parses would leave the two trees equal.
  // The escapes have become & and <b>, and the UTF-8 bytes single characters.
  EXPECT_TRUE(Contains(tree, u"name =\n    #text =caf\u00e9 & <b> \u20ac\n")) << Narrow(tree);
  for (bool fIndented : {false, true}) {
    const std::string xml = Convert(*poFirst, fIndented);
    auto poSecond = Parse(xml);
    EXPECT_EQ(tree, DumpDocument(*poSecond)) << xml;
    // And the output is a fixed point.
    EXPECT_EQ(xml, Convert(*poSecond, fIndented));
  }
}

TEST(MicrosoftXmlParserTest, OneTrailingLineEndIsTrimmed) {
  auto poParser = Parse("<r>x</r>");
  RecordingSink oSink;
  poParser->convertToXmlStream(oSink);
  EXPECT_EQ(1, oSink.handled);
  EXPECT_EQ(1, oSink.ended);
  // The platform ends its save with CR LF; the sink gets the XML without.
  XmlRef<IXMLDOMDocument2> pDocument;
  // A platform document loaded with the same XML shows the saved form before the wrapper trims it.
  CreateDOMDocument(pDocument);
  VARIANT_BOOL ok;
  pDocument->loadBytes("<r>x</r>", 8, ok);
  std::string platformSave;
  pDocument->saveToBytes(platformSave);
  // Checked first because size() - 2 would wrap round on a shorter string.
  ASSERT_GE(platformSave.size(), 2u);
  ASSERT_EQ("\r\n", platformSave.substr(platformSave.size() - 2));
  EXPECT_EQ(platformSave.substr(0, platformSave.size() - 2), oSink.bytes);

  // Text ending in line ends: only the document's last CR LF goes.
  auto poText = Parse("<r xml:space='preserve'>x\r\n</r>");
  const std::string text = Convert(*poText, false);
  // The line end inside the element lies before </r>, so it cannot be what was trimmed.
  EXPECT_EQ("</r>", text.substr(text.size() - 4));

  // The indented form loses its final CR LF too; the trimmed output still
  // ends the root element.
  const std::string indented = Convert(*poParser, true);
  EXPECT_EQ("</r>", indented.substr(indented.size() - 4));
}

TEST(MicrosoftXmlParserTest, IndentedOutputHasTheDeclarationAndPassesXmllint) {
  auto poParser = Parse(kszRich);
  const std::string xml = Convert(*poParser, true);
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
  EXPECT_EQ(declaration, xml.substr(0, declaration.size())) << xml;
  // The source has a declaration of its own, so exactly one here means that it was replaced, not
  // doubled. The space after xml in the search text keeps longer names from counting.
  EXPECT_EQ(1u, [&] {
    size_t n = 0;
    for (size_t at = xml.find("<?xml "); at != std::string::npos; at = xml.find("<?xml ", at + 1)) ++n;
    return n;
  }()) << xml;
  // Indentation is a CR LF and one tab for each level; empty is a child of the root, hence a
  // single tab.
  EXPECT_NE(std::string::npos, xml.find("\r\n\t<empty/>")) << xml;

  const ordantest::ScratchFolder oScratchFolder("xmlwrap");

  const std::string& folder = oScratchFolder.Path();
  const std::string path = folder + "/indented.xml";
  WriteFile(path, xml);
  // xmllint is a reader independent of the platform parser, and exit code 0 means that it accepted
  // the file.
  EXPECT_EQ(0, RunXmllint(path)) << xml;
  // Plain output passes too, and is what the sink got unchanged.
  WriteFile(path, Convert(*poParser, false));
  EXPECT_EQ(0, RunXmllint(path));

  // The sink's legibility decides; convertToFormattedXmlStream always indents.
  RecordingSink oPlain(false);
  // The sink asks for plain XML, yet the result equals the indented output from above.
  poParser->convertToFormattedXmlStream(oPlain);
  EXPECT_EQ(xml, oPlain.bytes);
}

TEST(MicrosoftXmlParserTest, ByteBufferSinkAppendsAndRefusesNullOutput) {
  auto poParser = Parse("<r/>");
  ByteBuffer oOut;
  XmlOutputByteBufferCallback oSink(oOut);
  poParser->convertToXmlStream(oSink);
  const std::string once = Bytes(oOut);
  poParser->convertToXmlStream(oSink);
  // The second conversion adds to the first, as the sink does not clear its target.
  EXPECT_EQ(once + once, Bytes(oOut));
  GetDebugMessageManager().ClearRecordedLines();
  // A null pointer with length 4 is reported, one with length 0 passes silently; hence one
  // recorded line and an unchanged buffer.
  oSink.HandleOutput(nullptr, 4);
  oSink.HandleOutput(nullptr, 0);
  EXPECT_EQ(once + once, Bytes(oOut));
  EXPECT_EQ(1u, CountRecordedLinesContaining(u"The buffer pointer passed to this method cannot be NULL!"));
}

TEST(MicrosoftXmlParserTest, EmptyDocumentGeneratesNothing) {
  MicrosoftXmlParser oParser(u"x.xml", false);
  RecordingSink oSink;
  GetDebugMessageManager().ClearRecordedLines();
  oParser.convertToXmlStream(oSink);
  // With nothing to deliver, the sink hears neither the output call nor the end call.
  EXPECT_EQ(0, oSink.handled);
  EXPECT_EQ(0, oSink.ended);
  EXPECT_EQ(1u, CountRecordedLinesContaining(u"MicrosoftXmlParser::convertToXmlStream(): No XML was generated."));
  const ordantest::ScratchFolder oScratchFolder("xmlwrap");
  const std::string& folder = oScratchFolder.Path();
  EXPECT_FALSE(oParser.SaveXmlToFile(WindowsPath(folder + "/none.xml")));
  // Looks at the disk as well: a false result must not leave an empty file behind.
  EXPECT_NE(0, access((folder + "/none.xml").c_str(), F_OK));
}

TEST(MicrosoftXmlParserTest, SinkFailuresBecomeGenerationFailures) {
  auto poParser = Parse("<r/>");
  for (bool fIndented : {false, true}) {
    ThrowingSink oSink;
    // Runs the failure through both the plain and the indented conversion, which must report it
    // alike.
    oSink.SetXmlStreamLegibility(fIndented);
    try {
      poParser->convertToXmlStream(oSink);
      ADD_FAILURE();
    } catch (const JtkfParseException& e) {
      EXPECT_EQ(JtkfParseException::XMLEXCEPTION_RAISED_DURING_XML_GENERATION, e.GetCode());
      // The text is a fixed one; the "sink" of the original exception does not reach the message.
      EXPECT_EQ(u"This is a non-parser exception.", Str(e.GetExceptionMesage()));
    }
  }
}

TEST(MicrosoftXmlParserTest, FilesAreParsedAndSaved) {
  const ordantest::ScratchFolder oScratchFolder("xmlwrap");
  const std::string& folder = oScratchFolder.Path();
  auto poParser = Parse("<old/>");
  // A missing file gives false and an empty one true, but in both cases the old document stays.
  EXPECT_FALSE(poParser->parse(WindowsPath(folder + "/missing.xml")));
  EXPECT_EQ(u"old =\n", DumpDocument(*poParser));
  WriteFile(folder + "/empty.xml", "");
  EXPECT_TRUE(poParser->parse(WindowsPath(folder + "/empty.xml")));
  EXPECT_EQ(u"old =\n", DumpDocument(*poParser));

  WriteFile(folder + "/in.xml", "<r a='1'><c>text</c></r>\r\n");
  EXPECT_TRUE(poParser->parse(WindowsPath(folder + "/in.xml")));
  EXPECT_TRUE(poParser->SaveXmlToFile(WindowsPath(folder + "/out.xml")));
  const std::string saved = ReadFile(folder + "/out.xml");
  // The file holds byte for byte what a sink would receive, so it too lacks the final line end.
  EXPECT_EQ(Convert(*poParser, false), saved);
  EXPECT_EQ("</r>", saved.substr(saved.size() - 4));
  WriteFile(folder + "/bad.xml", "<r>");
  EXPECT_THROW(poParser->parse(WindowsPath(folder + "/bad.xml")), JtkfParseException);
}

TEST(MicrosoftXmlParserTest, ComInitialisationFollowsTheThreadsApartment) {
  // COM is initialised per thread, so a new thread starts at count 0 and the test runner's own
  // thread is not touched.
  std::thread([] {
    {
      MicrosoftXmlParser oParser(u"x.xml", false);
      EXPECT_EQ(1u, platxml::ComInitCount());
    }
    EXPECT_EQ(0u, platxml::ComInitCount());

    // Already single-threaded: S_FALSE, and one uninitialise balances it.
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    { MicrosoftXmlParser oParser(u"x.xml", false); }
    // The parser's S_FALSE raised the count to 2 and its destructor took it back; the 1 left
    // belongs to the call above.
    EXPECT_EQ(1u, platxml::ComInitCount());
    CoUninitialize();

    // Multithreaded: the parser works and leaves the count alone.
    ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    GetDebugMessageManager().ClearRecordedLines();
    {
      MicrosoftXmlParser oParser(u"x.xml", false);
      oParser.parse(reinterpret_cast<const BYTE*>("<r/>"), 4);
    }
    // The parser asks for a single-threaded apartment and is refused, which adds no count. Had it
    // uninitialised all the same, this would be 0.
    EXPECT_EQ(1u, platxml::ComInitCount());
    EXPECT_TRUE(platxml::ComIsMultithreaded());
    CoUninitialize();

    // Lack of memory has its own exception type; the other failure below becomes a parse exception
    // carrying the code in decimal and hex.
    platxml::ComFailNextInitialize(E_OUTOFMEMORY);
    EXPECT_THROW(MicrosoftXmlParser(u"x.xml", false), ExceptionOutOfMemory);
    platxml::ComFailNextInitialize(E_UNEXPECTED);
    try {
      MicrosoftXmlParser oParser(u"x.xml", false);
      ADD_FAILURE();
    } catch (const JtkfParseException& e) {
      EXPECT_EQ(JtkfParseException::COM_INITIALIZATION_FAILURE, e.GetCode());
      EXPECT_TRUE(Contains(Str(e.GetExceptionMesage()),
                           u"CoInitializeEx failed (hr=-2147418113/0x8000ffff)! COM is probably unavailable. "));
      EXPECT_EQ(u"MicrosoftComLibrary::MicrosoftComLibrary", Str(e.GetExceptionLocationFunctionName()));
      EXPECT_EQ(u"utilities/xmlparser/MicrosoftComLibrary", Str(e.GetExceptionLocationFileName()));
    }
    // A failed initialisation must not be balanced by an uninitialise, and the thread ends as it
    // began.
    EXPECT_EQ(0u, platxml::ComInitCount());
  }).join();
}

TEST(MicrosoftXmlParserTest, ComErrorText) {
  _com_error oError(E_POINTER);
  const std::u16string text = Str(MicrosoftXmlParser::formatCOMExceptionDisplayString(oError));
  // The system's wording is taken from the object itself, so the test does not depend on it.
  // Source and description are null here and show as empty quotes.
  EXPECT_EQ(u"_com_error - Code=0x80004003. Message='" + std::u16string(oError.ErrorMessage()) +
                u"'. Source=''. Description=''",
            text);
  // 0x0203 - 0x200 is 3.
  EXPECT_EQ(u"IDispatch error #3", std::u16string(_com_error(static_cast<HRESULT>(0x80040203)).ErrorMessage()));
}
