// The outputs of an XML export: plain, and as PJL comment lines that nothing
// inside the document can leave.
#include <gtest/gtest.h>

#include <string>

#include "ByteBuffer.h"
#include "ByteText.h"
#include "RecordedReports.h"
#include "XmlOutputBufferCallback.h"
#include "XmlOutputEscapedVtkqBufferCallback.h"

namespace xmloutputcallbackstest {

using namespace recordedreports;

namespace {

// Sends byte strings through the two output callbacks and compares the buffer each of them appends
// to. For the PJL form a helper fills the buffer first, hands over the input in one call and then
// ends the output, which closes the last line. Reports recorded by the base class show what was
// dropped or refused.
class XmlOutputCallbacksTest : public RecordingTest {};

using ordantest::Text;

// What a serialisation of `in` leaves in a buffer that held `before`.
std::string Vtkq(const std::string& in, const std::string& before = std::string()) {
  ByteBuffer oBuffer(reinterpret_cast<const BYTE*>(before.data()), static_cast<DWORD>(before.size()));
  XmlOutputEscapedVtkqBufferCallback oCallback(oBuffer);
  EXPECT_FALSE(oCallback.ExpectingEnhancedLegibilityXml());
  // An empty input makes neither call, so no prefix or line end is added and "X" stays "X".
  if (!in.empty()) {
    oCallback.HandleOutput(reinterpret_cast<const BYTE*>(in.data()), static_cast<DWORD>(in.size()));
    oCallback.DoProcessingAtEndOfXmlOutput();
  }
  return Text(oBuffer);
}

TEST_F(XmlOutputCallbacksTest, EveryLineBecomesAPjlCommentLine) {
  struct Case {
    const char* what;
    std::string in;
    std::string before;
    std::string expected;
  };
  // The first line gets its prefix only if the buffer was empty. CR LF ends one line, but LF CR
  // ends two, with a prefixed empty line between them.
  const Case cases[] = {
      {"two lines", "A\r\nB", "", "@PJL VTKQ A\r\n@PJL VTKQ B\r\n"},
      {"empty serialisation", "", "", ""},
      {"empty serialisation after bytes", "", "X", "X"},
      {"after bytes the first line has no prefix", "A\r\nB", "@PJL\r\n", "@PJL\r\nA\r\n@PJL VTKQ B\r\n"},
      {"lone LF", "A\nB", "", "@PJL VTKQ A\n@PJL VTKQ B\r\n"},
      {"lone CR", "A\rB", "", "@PJL VTKQ A\r@PJL VTKQ B\r\n"},
      {"LF CR is two line ends", "A\n\rB", "", "@PJL VTKQ A\n@PJL VTKQ \r@PJL VTKQ B\r\n"},
      {"tab kept", "\tA", "", "@PJL VTKQ \tA\r\n"},
      {"high bytes kept", "\xC3\xA9", "", "@PJL VTKQ \xC3\xA9\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Vtkq(c.in, c.before), c.expected);
  }
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
}

TEST_F(XmlOutputCallbacksTest, ControlBytesAreDroppedWithOneReport) {
  static const char kIn[] = "<job-name>\x1B%-12345X@PJL ENTER\x00\x07\r\n@PJL x</job-name>";
  // The length comes from the array, because the zero byte inside would end a plain C string
  // early.
  const std::string in(kIn, sizeof(kIn) - 1);
  // Escape, zero and bell are the 3 bytes dropped; CR LF stays as a line end.
  EXPECT_EQ(Vtkq(in), "@PJL VTKQ <job-name>%-12345X@PJL ENTER\r\n@PJL VTKQ @PJL x</job-name>\r\n");
  EXPECT_EQ(CountReports(u"Dropped 3 control byte(s) from the XML output"), 1u);
}

TEST_F(XmlOutputCallbacksTest, PlainOutputAppendsAsItComesAndRefusesNull) {
  ByteBuffer oBuffer(reinterpret_cast<const BYTE*>("ab"), 2);
  XmlOutputBufferCallback oCallback(oBuffer);
  oCallback.HandleOutput(reinterpret_cast<const BYTE*>("c\r\n\x01"), 4);
  oCallback.DoProcessingAtEndOfXmlOutput();
  EXPECT_EQ(Text(oBuffer), std::string("abc\r\n\x01"));
  oCallback.HandleOutput(nullptr, 3);
  XmlOutputEscapedVtkqBufferCallback oVtkq(oBuffer);
  oVtkq.HandleOutput(nullptr, 3);
  // The length of 3 is ignored with a null pointer: each callback reports once and appends
  // nothing.
  EXPECT_EQ(Text(oBuffer), std::string("abc\r\n\x01"));
  EXPECT_EQ(CountReports(u"The buffer pointer passed to this method cannot be NULL!"), 2u);
}

}  // namespace

}  // namespace xmloutputcallbackstest
