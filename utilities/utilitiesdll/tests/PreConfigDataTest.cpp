/*
 * Checks how configuration data published on a printer reaches the locally stored copy through
 * SetPreConfigDataForClientQueue. A typical test stores a known copy, publishes a value as printer
 * data, runs the call and reads the copy back. Good data replaces the copy, a "not found" marker
 * can remove it, and missing, empty or damaged data leaves it as it was.
 */
#include <gtest/gtest.h>

#include "../../debuggingandexceptions/tests/DebugConfigTestSupport.h"

#include <filesystem>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CabCompressedBuffer.h"
#include "../../configuration/tests/ConfigurationManagerTestSupport.h"
#include "DebugMessageManager.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OrdanUtilities.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

// Gives each character low byte first and ends with a two-byte zero, so u"A" becomes 41 00 00 00.
ByteBuffer Utf16Bytes(const std::u16string& krstrText) {
  ByteBuffer buf;
  for (char16_t ch : krstrText) {
    buf.push_back(BYTE(ch & 0xFF));
    buf.push_back(BYTE(ch >> 8));
  }
  buf.push_back(0);
  buf.push_back(0);
  return buf;
}

ByteBuffer PreConfigBytes(const std::string& krstrText) {
  return ByteBuffer(reinterpret_cast<const BYTE*>(krstrText.data()), DWORD(krstrText.size()));
}

std::string PreConfigText(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }


class PreConfigDataForClientQueueTest : public configtest::ConfigurationManagerTest {
 protected:
  // What the print server publishes: the bytes compressed, or as they are.
  void Publish(const ByteBuffer& krbufData, bool fCompress = true) {
    ByteBuffer bufValue;
    if (fCompress)
      CabCompressedBuffer::CompressBuffer(krbufData.getLpbyte(), krbufData.getDword(), bufValue, -1);
    else
      bufValue = krbufData;
    ASSERT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(u"XmlConfigFileData"), REG_BINARY,
                                                    bufValue.getLpbyte(), bufValue.getDword()));
  }
  // Store and Stored must use the same value name and suffix as the code under test, or they would
  // look at a different copy. A new storage object is made for each call.
  LowRightsStorage Storage() { return LowRightsStorage(m_hPrinter, nullptr, u"PrivateConfiguration", nullptr, Hkey_None); }
  void Store(const std::string& krstrText) {
    ByteBuffer buf = PreConfigBytes(krstrText);
    ASSERT_TRUE(Storage().SetEncryptedLowRightsDataValues(u"CommonConfigFile", buf, nullptr, u".xcache"));
  }
  // The default is an empty buffer, so a missing copy reads as "", just like an empty one.
  std::string Stored() {
    return PreConfigText(Storage().GetEncryptedLowRightsDataValues(u"CommonConfigFile", ByteBuffer(), 0, nullptr, u".xcache"));
  }
};

}  // namespace

TEST_F(PreConfigDataForClientQueueTest, TheServersFileIsStoredAndNothingPublishedChangesNothing) {
  Store("earlier");
  OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);  // no value at all
  EXPECT_EQ(Stored(), "earlier");
  Publish(ByteBuffer(), false);  // an empty value
  OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
  EXPECT_EQ(Stored(), "earlier");

  Publish(PreConfigBytes("<Configuration/>"));
  OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
  EXPECT_EQ(Stored(), "<Configuration/>");

  // The marker is compared exactly: in another letter case it is data.
  Publish(Utf16Bytes(u"XMLConfigFileNotFound"));
  OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
  // Being ordinary data here, the text is stored whole with its terminator: 21 characters make 44
  // bytes.
  EXPECT_EQ(Stored(), PreConfigText(Utf16Bytes(u"XMLConfigFileNotFound")));
}

TEST_F(PreConfigDataForClientQueueTest, TheMarkerRemovesTheCopyOnlyWithoutALocalFile) {
  struct Case {
    const char* pszName;
    bool fLocalFile;
    const char16_t* pszFolder;  // null: the fixture's folder
    bool fStays;
  };
  // The empty folder comes last because the loop writes that setting and does not put it back.
  const Case kaCases[] = {
      {"no local file", false, nullptr, false},
      {"local file present", true, nullptr, true},
      {"no folder configured", false, u"", false},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    // Null leaves the configured folder alone, while an empty string overwrites it with nothing.
    if (krCase.pszFolder != nullptr)
      configtest::WriteMachineString(u"Software\\Ordan\\PrinterDriver\\V5.0\\Configuration", u"RepositoryUNCPath",
                                     CXString(krCase.pszFolder));
    if (krCase.fLocalFile) WriteConfiguration("<Configuration/>");
    Store("copy");
    Publish(Utf16Bytes(u"XmlConfigFileNotFound"));
    OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
    EXPECT_EQ(Stored(), krCase.fStays ? "copy" : "");
    std::error_code ec;
    // Takes away the local file so that the next case starts without one. The error code overload
    // keeps a file that isn't there from throwing.
    std::filesystem::remove(ConfigurationPath(), ec);
  }
}

TEST_F(PreConfigDataForClientQueueTest, DataThatDoesNotDecompressIsReportedOnceAndChangesNothing) {
  Store("copy");
  // Cleared after Store, so that the count below covers only the publishing and the call under
  // test.
  GetDebugMessageManager().ClearRecordedLines();
  Publish(PreConfigBytes("not a cabinet"), false);
  OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
  EXPECT_EQ(Stored(), "copy");
  EXPECT_EQ(dbgtest::CountRecordedMessages(
                u"std::exception thrown during call to uncompress the buffer, CommonConfiguration.xml"),
            1u);
}

TEST_F(PreConfigDataForClientQueueTest, ACabinetThatBreaksPartWayNeitherReplacesNorDeletesTheCopy) {
  // Several blocks of text that does not compress away; the last block is
  // damaged, so the first ones decompress before the cabinet fails.
  std::string strText;
  // A fixed seed gives the same text on every run. The first step turns 7 into 3429651764, whose
  // upper 16 bits are 52332; modulo 26 that is 20, the letter 'u'.
  unsigned int uiSeed = 7;
  // A cabinet block holds at most 32768 bytes of input, so 200000 bytes need seven blocks, the
  // last with 3392.
  while (strText.size() < 200000) {
    uiSeed = uiSeed * 1103515245u + 12345u;
    strText.push_back(static_cast<char>('a' + (uiSeed >> 16) % 26));
  }
  const ByteBuffer kbufText = PreConfigBytes(strText);
  ByteBuffer bufCabinet;
  CabCompressedBuffer::CompressBuffer(kbufText.getLpbyte(), kbufText.getDword(), bufCabinet, -1);
  // Flips bits in 500 bytes near the end and keeps the final 100. XOR with a nonzero value changes
  // every byte it touches, so the damage is certain.
  for (size_t i = bufCabinet.size() - 600; i < bufCabinet.size() - 100; ++i) bufCabinet[i] = BYTE(bufCabinet[i] ^ 0x5A);
  ByteBuffer bufPartial;
  // Proves first that this cabinet really fails to decompress; otherwise the loop below would test
  // nothing.
  EXPECT_ANY_THROW(CabCompressedBuffer::UncompressBuffer(bufCabinet, bufPartial));
  // With a copy present, the partial text must not replace it; with none, the partial text must
  // not become one.
  for (const char* pszCopy : {"copy", ""}) {
    SCOPED_TRACE(pszCopy);
    if (*pszCopy != 0) Store(pszCopy);
    else Storage().DeleteLowRightsData(u"CommonConfigFile", nullptr, u".xcache");
    Publish(bufCabinet, false);
    OrdanUtilities::SetPreConfigDataForClientQueue(m_hPrinter);
    const std::string strStored = Stored();
    // Compared inside EXPECT_TRUE so that a failure reports only a size and not up to 200000
    // letters.
    EXPECT_TRUE(strStored == pszCopy) << strStored.size() << " bytes stored";
  }
}
