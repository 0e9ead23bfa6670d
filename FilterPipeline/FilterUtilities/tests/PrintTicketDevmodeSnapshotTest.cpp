// The two private payloads of a print ticket: the maker's job ticket in
// front of the root's children and the DEVMODE snapshot behind them, read
// back only when it is a whole DEVMODE with this driver's private part.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "ExceptionClasses.h"
#include "FiltkitTestSupport.h"
#include "FiltkitThrows.h"
#include "IXMLDOMNodeList.h"
#include "PeerProgram.h"
#include "PrintTicketAttributeBytesReaderWriter.h"
#include "PrintTicketXmlDocument.h"
#include "RecordedReports.h"
#include "XDevmodeBytes.h"

namespace {

using filtkittest::kNoThrow;
using filtkittest::Load;
using filtkittest::ThrownHr;
using filtkittest::Ticket;
using filtkittest::Utf8;
using recordedreports::CountReports;
using xdevmodebytes::Core;
using xdevmodebytes::MakeDevmode;
using xdevmodebytes::Part;
using xdevmodebytes::PutDword;
using xdevmodebytes::PutWord;

// Two root children, a Feature and a ParameterInit, give the payloads something to stand in front
// of or behind. One job ticket added to them makes three children, which the job ticket test
// counts.
const char kBody[] =
    "<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>"
    "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">2</psf:Value>"
    "</psf:ParameterInit>";

// Base64 of our own, so that the decoder is not judged by its encoder.
std::string Base64(const std::vector<uint8_t>& bytes, size_t lineLength = 0) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes make one 24-bit number, cut into four 6-bit indexes from the high end. Bytes past
  // the end count as zero, and their characters become padding. A lone byte 01 gives v = 0x010000,
  // hence the indexes 0 and 16, and the text is AQ and two padding signs.
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t v = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[v >> 18 & 63];
    out += kAlphabet[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  // Must come before the loop below, which steps by lineLength and would not advance with 0.
  if (lineLength == 0) return out;
  std::string broken;
  // The last line gets its CR LF too, so broken text also ends in a line break.
  for (size_t i = 0; i < out.size(); i += lineLength) broken += out.substr(i, lineLength) + "\r\n";
  return broken;
}

// Copied into a vector so that gtest can compare it with the expected bytes and print both.
std::vector<uint8_t> Bytes(const ByteBuffer& buf) { return std::vector<uint8_t>(buf.begin(), buf.end()); }

// A DEVMODE of n bytes: 220 public ones and n - 220 of driver data, filled
// with a pattern (no private part of this driver).
std::vector<uint8_t> PatternDevmode(size_t n) {
  // n must be at least 220, or n - 220 wraps round. The size fields are written after the fill,
  // which would otherwise overwrite them: 223 bytes announce 220 and 3. As 7 is odd, the pattern
  // repeats only after 256 bytes, so data shifted by less than that fails a comparison.
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  PutWord(&bytes[offsetof(DEVMODEW, dmSize)], 220);
  PutWord(&bytes[offsetof(DEVMODEW, dmDriverExtra)], static_cast<uint32_t>(n - 220));
  return bytes;
}

// A DEVMODE with this driver's private part behind a core driver's data.
std::vector<uint8_t> DriverDevmode(Core core = Core::PostScript) {
  return MakeDevmode(core, 200, Part({{1, {1, 2, 3}}})).bytes;
}

// A view, not a copy: the vector must outlive the pointer and must not be resized while it is in
// use.
DEVMODEW* AsDevmode(std::vector<uint8_t>& bytes) { return reinterpret_cast<DEVMODEW*>(bytes.data()); }

// The root's element children: the "name" attribute of each.
std::vector<std::string> RootChildNames(IXMLDOMDocument2* dom) {
  XmlRef<IXMLDOMNodeList> list;
  EXPECT_EQ(S_OK, dom->selectNodes(u"/*/*", list));
  LONG n = 0;
  list->get_length(n);
  std::vector<std::string> names;
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> node, name;
    list->get_item(i, node);
    std::u16string text;
    // A child without the attribute still adds an entry, the empty string, so that the positions
    // in the result match those in the ticket.
    if (node->selectSingleNode(u"@name", name) == S_OK) name->get_text(text);
    names.push_back(Utf8(text));
  }
  return names;
}

// The elements are matched by local name, so no prefix has to be declared for the query. The name
// attribute is compared as plain text, prefix included: vq:X and ns0000:X are different names
// here.
std::vector<std::string> ValueTexts(IXMLDOMDocument2* dom, const std::string& name) {
  XmlRef<IXMLDOMNodeList> list;
  const std::string query =
      "/*/*[local-name()='ParameterInit' and @name='" + name + "']/*[local-name()='Value']";
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
  // function that returns one.
  EXPECT_EQ(S_OK, dom->selectNodes(filtkittest::Utf16(query), list));
  LONG n = 0;
  list->get_length(n);
  std::vector<std::string> texts;
  for (LONG i = 0; i < n; ++i) {
    XmlRef<IXMLDOMNode> node;
    list->get_item(i, node);
    std::u16string text;
    node->get_text(text);
    texts.push_back(Utf8(text));
  }
  return texts;
}

// A ticket whose snapshot Value holds the text given.
XmlRef<IXMLDOMDocument2> TicketWithSnapshotText(const std::string& text) {
  // The text goes into the markup unescaped. That works for Base64, whose characters have no
  // meaning in XML; other text would have to be escaped first.
  return Load(Ticket(std::string(kBody) + "<psf:ParameterInit name=\"vq:PageDevmodeSnapshot\">"
                                          "<psf:Value xsi:type=\"xsd:string\">" +
                         text + "</psf:Value></psf:ParameterInit>",
                     "vq"));
}

// What base64(1) decodes the text to; the test's own decoding when the
// tool is missing outside CI.
std::vector<uint8_t> DecodedByBase64Tool(const std::string& text) {
  const std::string kTool = "/usr/bin/base64";
  if (!ordantest::ProgramExists(kTool)) {
    // An empty result tells the caller to skip its comparison. Under CI the missing tool is a
    // failure as well, so the check cannot drop out there unnoticed.
    EXPECT_FALSE(ordantest::RunningUnderCi()) << "base64 is missing";
    return {};
  }
  // The process id keeps test processes that run at the same time from sharing a file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("filtkit-b64-" + std::to_string(getpid()) + ".txt")).string();
  {
    // The stream lives in a block of its own, so it is flushed and closed before the tool opens
    // the file.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  std::string decoded;
  EXPECT_EQ(0, ordantest::RunProgram(kTool, {"-d", path}, &decoded));
  std::filesystem::remove(path);
  return std::vector<uint8_t>(decoded.begin(), decoded.end());
}

// Adds nothing to the base fixture; the name only groups the tests below.
class PrintTicketDevmodeSnapshotTest : public recordedreports::RecordingTest {};

// Four characters stand for each three bytes begun: 6183 bytes are 2061 groups and 8244
// characters, while 6176 and 6175 both need 2059 groups and 8236 characters and differ only in
// padding. 223 bytes are 75 groups, hence 300.
TEST_F(PrintTicketDevmodeSnapshotTest, SnapshotsAreBase64WithoutBreaksAndReadBackByteEqual) {
  struct Case {
    size_t cbDevmode;
    size_t cchText;
    const char* tail;  // the padding the text ends in
  } kCases[] = {
      {6183, 8244, ""},   // n mod 3 == 0
      {6176, 8236, "="},  // n mod 3 == 2
      {6175, 8236, "=="}, // n mod 3 == 1
      {223, 300, "=="},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cbDevmode);
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kBody, "vq"));
    PrintTicketXmlDocument doc(dom.get());
    std::vector<uint8_t> devmode = PatternDevmode(c.cbDevmode);
    devmode.resize(devmode.size() + 16, 0xEE);  // bytes behind the DEVMODE are not taken
    EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(devmode)));
    const std::vector<std::string> texts = ValueTexts(dom.get(), "vq:PageDevmodeSnapshot");
    // ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(1u, texts.size());
    const std::string& text = texts[0];
    EXPECT_EQ(c.cchText, text.size());
    EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
    const size_t cPad = std::strlen(c.tail);
    EXPECT_EQ(c.tail, text.substr(text.size() - cPad));
    // Together with the line above this fixes the padding exactly: a longer run of padding signs
    // would pass the first check and fail here.
    EXPECT_NE('=', text[text.size() - cPad - 1]);
    // Drops the 16 surplus bytes again, so that the comparisons below expect cbDevmode bytes and
    // no more.
    devmode.resize(c.cbDevmode);
    const std::vector<uint8_t> kDecodedByTool = DecodedByBase64Tool(text);
    if (!kDecodedByTool.empty()) {
      EXPECT_EQ(devmode, kDecodedByTool);
    }
    ByteBuffer bufRead;
    // The unchecked getter is used on purpose here: these patterns hold no private part, so
    // GetDevmodeFromPrintTicket would refuse them.
    doc.GetPageDevmodeSnapshotFromPrintTicket(bufRead);
    EXPECT_EQ(devmode, Bytes(bufRead));
    EXPECT_EQ("vq:PageDevmodeSnapshot", RootChildNames(dom.get()).back());
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
  EXPECT_EQ(0u, CountReports(u"X_ASSERT"));
}

// Another parameter is appended between the two writes. A snapshot overwritten in place would end
// up in front of psk:Later; the expected order shows that the old one is removed and the new one
// goes to the end.
TEST_F(PrintTicketDevmodeSnapshotTest, ASecondWriteReplacesTheSnapshotAsTheLastChild) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kBody, "vq"));
  PrintTicketXmlDocument doc(dom.get());
  std::vector<uint8_t> first = PatternDevmode(300);
  EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(first)));
  doc.AppendIntegerParameterInit(CComBSTR(u"psk:"), CComBSTR(u"Later"), 5);
  std::vector<uint8_t> second = DriverDevmode();
  EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(second)));
  EXPECT_EQ((std::vector<std::string>{"psk:PageOrientation", "psk:JobCopiesAllDocuments", "psk:Later",
                                      "vq:PageDevmodeSnapshot"}),
            RootChildNames(dom.get()));
  // A list of one entry also proves that the first snapshot is gone.
  EXPECT_EQ((std::vector<std::string>{Base64(second)}), ValueTexts(dom.get(), "vq:PageDevmodeSnapshot"));
  ByteBuffer buf;
  EXPECT_EQ(S_OK, doc.GetDevmodeFromPrintTicket(buf));
  EXPECT_EQ(second, Bytes(buf));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// Without a prefix for the private name space in the ticket, the snapshot is named with ns0000,
// and the getter must find it under that name again.
TEST_F(PrintTicketDevmodeSnapshotTest, ATicketWithoutPrivateNameSpaceTakesTheUndeclaredPrefix) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kBody));
  PrintTicketXmlDocument doc(dom.get());
  std::vector<uint8_t> devmode = DriverDevmode(Core::Gpd);
  EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(devmode)));
  EXPECT_EQ("ns0000:PageDevmodeSnapshot", RootChildNames(dom.get()).back());
  ByteBuffer buf;
  EXPECT_EQ(S_OK, doc.GetDevmodeFromPrintTicket(buf));
  EXPECT_EQ(devmode, Bytes(buf));
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

// A snapshot is stored first, so that a replacement which removes the old one before it knows the
// new one can be encoded would change the XML and be noticed.
TEST_F(PrintTicketDevmodeSnapshotTest, NothingToEncodeIsEFailWithTheTicketUnchanged) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kBody, "vq"));
  PrintTicketXmlDocument doc(dom.get());
  std::vector<uint8_t> kept = PatternDevmode(240);
  EXPECT_EQ(S_OK, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(kept)));
  const std::string before = filtkittest::Xml(dom.get());
  std::vector<uint8_t> empty(sizeof(DEVMODEW), 0);  // dmSize and dmDriverExtra 0
  EXPECT_EQ(E_FAIL, doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(AsDevmode(empty)));
  EXPECT_EQ(1u, CountReports(u"bRC"));
  EXPECT_EQ(before, filtkittest::Xml(dom.get()));
  // A null DEVMODE is told apart from an empty one: it throws with E_POINTER, where the empty one
  // returns E_FAIL.
  EXPECT_EQ(E_POINTER, ThrownHr([&] { doc.AddOrReplacePageDevmodeSnapshotInPrintTicket(nullptr); }));
  EXPECT_EQ(before, filtkittest::Xml(dom.get()));
}

// Which private parts the snapshot check accepts, and what the caller then
// holds: the whole DEVMODE on S_OK, nothing otherwise.
TEST_F(PrintTicketDevmodeSnapshotTest, OnlyAWholeDevmodeOfThisDriverIsHandedOut) {
  // Overwrites one 32-bit field of an otherwise good private part, so each rejected case has a
  // single cause. The cases use offset 0 for the size, 4 for the signature and 8 for the version.
  auto withField = [](size_t at, uint32_t value) {
    auto dm = MakeDevmode(Core::PostScript, 200, Part({}));
    PutDword(dm.PartBytes() + at, value);
    return dm.bytes;
  };
  const uint32_t kuiBadCrc = 1;
  std::vector<uint8_t> cut = DriverDevmode();
  cut.resize(cut.size() - 1);  // one byte short of dmSize + dmDriverExtra
  // The 70-byte case ends between the size fields: dmSize lies at 68 and 69, dmDriverExtra begins
  // at 70. The length therefore has to be checked before the fields are read.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT hr;
  } kCases[] = {
      {"PostScript core driver", DriverDevmode(Core::PostScript), S_OK},
      {"GPD core driver", DriverDevmode(Core::Gpd), S_OK},
      {"bad CRC (not checked here)", MakeDevmode(Core::Gpd, 64, Part({}, &kuiBadCrc)).bytes, S_OK},
      {"version 2", withField(8, 2), E_FAIL},
      {"5901 at offset 12", withField(12, 5901), E_FAIL},
      {"other signature", withField(4, 0x4F444D32), E_FAIL},
      {"other size", withField(0, 5955), E_FAIL},
      {"the platform's own driver", PatternDevmode(220 + 512), E_FAIL},
      {"no driver data", PatternDevmode(220), E_FAIL},
      {"shorter than dmSize + dmDriverExtra", cut, E_FAIL},
      {"shorter than its size fields", std::vector<uint8_t>(70, 0x41), E_FAIL},
      {"one byte", std::vector<uint8_t>(1, 0x41), E_FAIL},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The reports add up over a test, so they are cleared for each case to make the count below
    // its own.
    recordedreports::ClearReports();
    XmlRef<IXMLDOMDocument2> dom = TicketWithSnapshotText(Base64(c.bytes));
    PrintTicketXmlDocument doc(dom.get());
    // Filled beforehand, so that a failure which leaves the caller's buffer untouched does not
    // pass for one that empties it.
    ByteBuffer buf(8, 0x5A);
    EXPECT_EQ(c.hr, doc.GetDevmodeFromPrintTicket(buf));
    EXPECT_EQ(c.hr == S_OK ? c.bytes : std::vector<uint8_t>(), Bytes(buf));
    EXPECT_EQ(c.hr == S_OK ? 0u : 1u, CountReports(u"is not from a Marrow driver, or it is corrupt"));
    ByteBuffer raw;
    doc.GetPageDevmodeSnapshotFromPrintTicket(raw);
    EXPECT_EQ(c.bytes, Bytes(raw));  // the snapshot itself is read whatever it holds
  }
}

// S_FALSE means there is no snapshot to judge, as opposed to E_FAIL for one that was judged and
// refused. Text of padding alone decodes to nothing and counts as absent, but without the report
// that an empty Value causes.
TEST_F(PrintTicketDevmodeSnapshotTest, AbsentOrEmptySnapshotsGiveSFalseAndAnEmptyBuffer) {
  struct Case {
    const char* what;
    XmlRef<IXMLDOMDocument2> dom;
    size_t cEmptyReports;
  } kCases[] = {
      {"no snapshot", Load(Ticket(kBody, "vq")), 0},
      {"empty snapshot", TicketWithSnapshotText(""), 1},
      {"only padding", TicketWithSnapshotText("===="), 0},
  };
  for (Case& c : kCases) {
    SCOPED_TRACE(c.what);
    recordedreports::ClearReports();
    PrintTicketXmlDocument doc(c.dom.get());
    ByteBuffer buf(4, 1);
    doc.GetPageDevmodeSnapshotFromPrintTicket(buf);
    EXPECT_TRUE(buf.empty());
    // Filled again, since the first getter has just emptied it and the next check would prove
    // nothing.
    buf.assign(4, 1);
    EXPECT_EQ(S_FALSE, doc.GetDevmodeFromPrintTicket(buf));
    EXPECT_TRUE(buf.empty());
    // Covers both getters above: the empty snapshot is reported twice in all, the other two cases
    // not at all.
    EXPECT_EQ(2 * c.cEmptyReports,
              CountReports(u"PrintTicket's JobOrdanDriverData (devmode snapshot) is unexpectedly empty."));
  }
}

// The broken texts are 76 and 64 characters wide; length 0 is the unbroken control. An XML parser
// turns a literal CR LF into a single LF, so the decoder has to skip line feeds within the text
// and at its end.
TEST_F(PrintTicketDevmodeSnapshotTest, SnapshotsWithLineBreaksReadAsWithout) {
  const std::vector<uint8_t> devmode = DriverDevmode();
  for (size_t lineLength : {size_t(0), size_t(76), size_t(64)}) {
    SCOPED_TRACE(lineLength);
    XmlRef<IXMLDOMDocument2> dom = TicketWithSnapshotText(Base64(devmode, lineLength));
    PrintTicketXmlDocument doc(dom.get());
    ByteBuffer buf;
    EXPECT_EQ(S_OK, doc.GetDevmodeFromPrintTicket(buf));
    EXPECT_EQ(devmode, Bytes(buf));
  }
}

TEST_F(PrintTicketDevmodeSnapshotTest, JobTicketsGoInFrontAsTextBetweenTheDelimiters) {
  struct Case {
    const char* what;
    // The zero-byte case needs the explicit length 4, or the string would stop before it. The
    // UTF-8 literals are split after 9F because a hex escape swallows every hex digit that
    // follows, and e is one.
    std::string bytes;
    std::string body;
    // What must stand between the delimiters; it differs from the input only where the zero byte
    // is dropped.
    std::string text;
  } kCases[] = {
      {"ABC", "ABC", kBody, "ABC"},
      {"ABC and a zero byte", std::string("ABC\0", 4), kBody, "ABC"},
      {"empty", "", kBody, ""},
      {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e <a>&", kBody, "Gr\xC3\xBC\xC3\x9F" "e <a>&"},
      {"into an empty ticket", "ABC", "", "ABC"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    XmlRef<IXMLDOMDocument2> dom = Load(Ticket(c.body, "vq"));
    PrintTicketXmlDocument doc(dom.get());
    const ByteBuffer kbuf(reinterpret_cast<const BYTE*>(c.bytes.data()), static_cast<DWORD>(c.bytes.size()));
    doc.CreateOrdanJtkfParameterInit(kbuf);
    // The delimiters belong to the text itself, with a line feed after the first and before the
    // second. An empty job ticket therefore still gives a Value, with two line feeds in it.
    EXPECT_EQ((std::vector<std::string>{"<![CDATA[\n" + c.text + "\n]]>"}),
              ValueTexts(dom.get(), "vq:JobOrdanJtkfJobTicket"));
    const std::vector<std::string> names = RootChildNames(dom.get());
    EXPECT_EQ("vq:JobOrdanJtkfJobTicket", names.front());
    EXPECT_EQ(c.body.empty() ? 1u : 3u, names.size());
    // Plain text: the serialiser escapes the delimiters.
    EXPECT_NE(std::string::npos, filtkittest::Xml(dom.get()).find("&lt;![CDATA[\n"));
    EXPECT_VALID_PRINT_SCHEMA(dom.get());
  }
}

// Job tickets pile up where snapshots replace each other: both stay in the ticket, the newest
// first.
TEST_F(PrintTicketDevmodeSnapshotTest, ASecondJobTicketGoesInFrontOfTheFirst) {
  XmlRef<IXMLDOMDocument2> dom = Load(Ticket(kBody, "vq"));
  PrintTicketXmlDocument doc(dom.get());
  doc.CreateOrdanJtkfParameterInit(ByteBuffer(reinterpret_cast<const BYTE*>("one"), 3));
  doc.CreateOrdanJtkfParameterInit(ByteBuffer(reinterpret_cast<const BYTE*>("two"), 3));
  EXPECT_EQ((std::vector<std::string>{"<![CDATA[\ntwo\n]]>", "<![CDATA[\none\n]]>"}),
            ValueTexts(dom.get(), "vq:JobOrdanJtkfJobTicket"));
  EXPECT_EQ((std::vector<std::string>{"vq:JobOrdanJtkfJobTicket", "vq:JobOrdanJtkfJobTicket", "psk:PageOrientation",
                                      "psk:JobCopiesAllDocuments"}),
            RootChildNames(dom.get()));
  CComPtr<IXMLDOMNode> pValue;
  // The look-up returns the first match in document order, which is why putting new tickets in
  // front makes the latest one win.
  EXPECT_EQ(S_OK, doc.GetParameterInitValueNodeIfExists(CComBSTR(u"vq:"), CComBSTR(u"JobOrdanJtkfJobTicket"), &pValue));
  std::u16string text;
  pValue->get_text(text);
  EXPECT_EQ("<![CDATA[\ntwo\n]]>", Utf8(text));  // the newer one is found first
  EXPECT_VALID_PRINT_SCHEMA(dom.get());
}

TEST_F(PrintTicketDevmodeSnapshotTest, ThePrivatePartIsTakenOnlyWhenItLiesWholeInTheDriverData) {
  using RW = PrintTicketAttributeBytesReaderWriter;
  auto psPointingElsewhere = [] {
    // The word at 114 names an offset whose bytes are no part; the GPD word
    // at 8 names the real one.
    auto dm = MakeDevmode(Core::Gpd, 200, Part({}));
    // 150 lies inside the 200 bytes of core data, so the offset is within range and only the
    // content there can rule it out.
    PutWord(dm.Private() + 114, 150);
    return dm;
  };
  auto offsetZero = [] {
    auto dm = MakeDevmode(Core::Gpd, 200, Part({}));
    PutWord(dm.Private() + 8, 0);
    return dm;
  };
  struct Case {
    const char* what;
    // The part is 5956 bytes long and begins at offset 200 of the driver data. A dmDriverExtra of
    // 6156 just holds it, while 6155 cuts off its last byte and the part must not be found.
    xdevmodebytes::Devmode dm;
    bool fFound;
  } kCases[] = {
      {"PostScript word", MakeDevmode(Core::PostScript, 200, Part({})), true},
      {"GPD word", MakeDevmode(Core::Gpd, 200, Part({})), true},
      {"PostScript word wrong, GPD word right", psPointingElsewhere(), true},
      {"part one byte beyond dmDriverExtra", MakeDevmode(Core::Gpd, 200, Part({}), 0, 200 + 5955), false},
      {"part exactly at the end", MakeDevmode(Core::Gpd, 200, Part({}), 0, 200 + 5956), true},
      {"offset 0", offsetZero(), false},
      // The helper always places the GPD word, so the buffer holds it even
      // where dmDriverExtra says there is no driver data.
      {"no driver data", MakeDevmode(Core::Gpd, 0, {}, 10, 0), false},
      {"driver data too short for the GPD word", MakeDevmode(Core::Gpd, 0, {}, 10, 10), false},
  };
  for (Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const OEMDEV* p = RW::GetOemDevmodeFromDevmode(c.dm.get());
    // Compares addresses, not content: the result points into the DEVMODE passed in, so it is
    // valid only as long as that buffer.
    EXPECT_EQ(c.fFound ? reinterpret_cast<OEMDEV*>(c.dm.PartBytes()) : nullptr, p);
  }
  EXPECT_EQ(u"GetOemDevmodeFromDevmode():  Invalid argument, NULL Pointer to Devmode.",
            recordedreports::MessageOf([] { RW::GetOemDevmodeFromDevmode(nullptr); }));
  // The check above sees only the message. This second call pins down the exception type, and any
  // other type would leave the test body and fail it.
  bool fThrown = false;
  try {
    RW::GetOemDevmodeFromDevmode(nullptr);
  } catch (const ExceptionInvalidArgumentNullPointer&) {
    fThrown = true;
  }
  EXPECT_TRUE(fThrown);
}

}  // namespace
