/*
 * Runs the stream filter base class between a recording reader and writer and checks the copied
 * chunks, the result and the clean-up. StartCopyFilter builds the property bag, manager control
 * and communicator, initialises the filter, may shut it down early, and then runs StartOperation
 * on a separate thread. What happened is gathered in a StreamRun once that thread has ended.
 * Across these runs a failure also reaches the control as a shutdown request, and the control is
 * told exactly once that the filter has finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ComInit.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "RecordedReports.h"
#include "StreamFilterBase.h"
#include "XpsFilterProperties.h"
#include "XpsPipelineObjects.h"

namespace {

using recordedreports::CountReports;

// Hands out its bytes in the sizes asked for and records each read; the
// end-of-file flag comes with the last data or only with an empty read.
class RecordingReader : public ComObject<IPrintReadStream> {
 public:
  RecordingReader(size_t cbInput, bool fEndWithLastData)
      : ComObject<IPrintReadStream>(IID_IPrintReadStream), m_fEndWithLastData(fEndWithLastData) {
    // Byte i is i * 7 + 1 cut to eight bits: 1, 8, 15 and so on. Neighbours differ, so a copy
    // shifted by one byte would be noticed.
    for (size_t i = 0; i < cbInput; ++i) m_bytes.push_back(static_cast<char>(i * 7 + 1));
  }
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT ReadBytes(void* pvBuffer, ULONG cbRequested, ULONG* pcbRead, BOOL* pbEndOfFile) override {
    // Never more than is left: 10000 bytes read in steps of 4096 give 4096, 4096, 1808 and then 0.
    const size_t cb = std::min<size_t>(cbRequested, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, cb, static_cast<char*>(pvBuffer));
    m_position += cb;
    m_reads.push_back(static_cast<ULONG>(cb));
    *pcbRead = static_cast<ULONG>(cb);
    *pbEndOfFile = (m_position == m_bytes.size() && (m_fEndWithLastData || cb == 0)) ? TRUE : FALSE;
    return S_OK;
  }
  std::string m_bytes;
  size_t m_position = 0;
  // If false, the flag needs one more read that returns nothing. Empty input makes no difference
  // between the modes, as its first read is already both empty and at the end.
  bool m_fEndWithLastData;
  std::vector<ULONG> m_reads;
};

class RecordingWriter : public ComObject<IPrintWriteStream> {
 public:
  RecordingWriter() : ComObject<IPrintWriteStream>(IID_IPrintWriteStream) {}
  HRESULT WriteBytes(const void* pvBuffer, ULONG cbBuffer, ULONG* pcbWritten) override {
    // Recorded before the failure check, so a refused write is counted although its bytes are not
    // kept. The size is at least 1 from here on, which is why 0 in m_iFailingWrite never matches.
    m_writes.push_back(cbBuffer);
    if (static_cast<int>(m_writes.size()) == m_iFailingWrite) return E_ACCESSDENIED;
    m_bytes.append(static_cast<const char*>(pvBuffer), cbBuffer);
    *pcbWritten = cbBuffer;
    return S_OK;
  }
  void Close() override { ++m_cCloses; }
  std::string m_bytes;
  std::vector<ULONG> m_writes;
  int m_iFailingWrite = 0;  // 1-based; 0: none fails
  int m_cCloses = 0;
};

class CopyFilter : public XStreamFilterBase {
 public:
  // Counts the call and passes it on, so the writer is still closed. Together with the writer's
  // own m_cCloses this tells whether the filter tried to close at all.
  void CloseWriter() override {
    ++m_cCloseWriter;
    XStreamFilterBase::CloseWriter();
  }
  using XStreamFilterBase::ShutdownOperation;
  int m_cCloseWriter = 0;
};

struct StreamRun {
  // Starts as a failure, so a run that never stored its result can't pass for a success.
  HRESULT hr = E_UNEXPECTED;
  int cFinished = 0;
  std::vector<HRESULT> shutdowns;
  int cCloseWriter = 0;
};

// Starts the filter on a thread of its own, as the pipeline does.
StreamRun StartCopyFilter(IUnknown* pReader, IUnknown* pWriter, bool fShutDownFirst = false,
                          bool fTicketProperties = true) {
  CComPtr<IPrintPipelinePropertyBag> bag;
  bag.Attach(CreatePrintPipelinePropertyBag());
  if (fTicketProperties) ordantest::AddFilterTicketProperties(bag);
  CComPtr<XpsManagerControl> control;
  control.Attach(new XpsManagerControl());
  CComPtr<IInterFilterCommunicator> comm;
  // The streams go in as plain IUnknown and may be null or of the wrong kind. InitializeFilter is
  // expected to succeed even then; the fault shows only in StartOperation.
  comm.Attach(CreateInterFilterCommunicator(pReader, pWriter));
  auto* pFilter = new CopyFilter();
  EXPECT_EQ(S_OK, pFilter->InitializeFilter(comm, bag, control));
  if (fShutDownFirst) {
    EXPECT_EQ(S_OK, pFilter->ShutdownOperation());
  }
  StreamRun oRun;
  // Joined at once, so the locals captured by reference outlive the thread and its results can be
  // read without a lock. The COM count is checked inside because COM is initialised per thread.
  std::thread([&] {
    IPrintPipelineFilter* pPipelineView = pFilter;
    oRun.hr = pPipelineView->StartOperation();
    EXPECT_EQ(0u, platxml::ComInitCount());  // the apartment was left again
  }).join();
  // Has to be read before Release, which may destroy the filter. The control is held by its own
  // pointer and can still be asked afterwards.
  oRun.cCloseWriter = pFilter->m_cCloseWriter;
  pFilter->Release();
  oRun.cFinished = control->FilterFinishedCount();
  oRun.shutdowns = control->ShutdownRequests();
  return oRun;
}

// 10000 bytes make two full chunks and one of 1808. The end flag is looked at only after the
// write, hence the empty writes; input of exactly 4096 bytes needs a second read only if the flag
// did not come with the data.
TEST(StreamFilterBaseTest, CopiesTheInputInChunksOf4096) {
  struct Case {
    size_t cbInput;
    bool fEndWithLastData;
    std::vector<ULONG> reads;
  };
  const Case kCases[] = {
      {10000, false, {4096, 4096, 1808, 0}},
      {10000, true, {4096, 4096, 1808}},
      {4096, true, {4096}},
      {4096, false, {4096, 0}},
      {0, false, {0}},
      {0, true, {0}},
  };
  for (const Case& kroCase : kCases) {
    SCOPED_TRACE(std::to_string(kroCase.cbInput) + (kroCase.fEndWithLastData ? " eof with data" : ""));
    CComPtr<RecordingReader> reader;
    reader.Attach(new RecordingReader(kroCase.cbInput, kroCase.fEndWithLastData));
    CComPtr<RecordingWriter> writer;
    writer.Attach(new RecordingWriter());
    const StreamRun oRun = StartCopyFilter(reader, writer);
    EXPECT_EQ(S_OK, oRun.hr);
    EXPECT_EQ(kroCase.reads, reader->m_reads);
    EXPECT_EQ(kroCase.reads, writer->m_writes);  // every read, an empty one too, is written
    EXPECT_EQ(reader->m_bytes, writer->m_bytes);
    EXPECT_EQ(1, writer->m_cCloses);
    EXPECT_EQ(1, oRun.cFinished);
    EXPECT_TRUE(oRun.shutdowns.empty());
  }
}

TEST(StreamFilterBaseTest, AWriteFailureEndsTheCopyClosesTheWriterAndAsksForShutdown) {
  CComPtr<RecordingReader> reader;
  reader.Attach(new RecordingReader(10000, true));
  CComPtr<RecordingWriter> writer;
  writer.Attach(new RecordingWriter());
  // The second chunk is refused, so the remaining 1808 bytes are never read. The writer is closed
  // all the same, and the shutdown request carries the writer's own error.
  writer->m_iFailingWrite = 2;
  const StreamRun oRun = StartCopyFilter(reader, writer);
  EXPECT_EQ(E_ACCESSDENIED, oRun.hr);
  EXPECT_EQ((std::vector<ULONG>{4096, 4096}), reader->m_reads);
  EXPECT_EQ(1, writer->m_cCloses);
  EXPECT_EQ(std::vector<HRESULT>{E_ACCESSDENIED}, oRun.shutdowns);
  EXPECT_EQ(1, oRun.cFinished);
}

// The ticket manager is initialised before the copy: without the bag's
// ticket properties nothing is read or written and shutdown is asked for.
TEST(StreamFilterBaseTest, ABagWithoutTicketPropertiesEndsTheOperationBeforeTheCopy) {
  CComPtr<RecordingReader> reader;
  reader.Attach(new RecordingReader(100, true));
  CComPtr<RecordingWriter> writer;
  writer.Attach(new RecordingWriter());
  const StreamRun oRun = StartCopyFilter(reader, writer, false, false);
  EXPECT_TRUE(FAILED(oRun.hr));
  EXPECT_TRUE(reader->m_reads.empty());
  EXPECT_TRUE(writer->m_writes.empty());
  EXPECT_EQ(0, writer->m_cCloses);
  // The exact error is left open; what counts is that the control hears the same one that
  // StartOperation returned.
  EXPECT_EQ(std::vector<HRESULT>{oRun.hr}, oRun.shutdowns);
  EXPECT_EQ(1, oRun.cFinished);
}

TEST(StreamFilterBaseTest, StreamsOfTheWrongKindGiveEFailWithoutClosingTheWriter) {
  struct Case {
    const char* pszName;
    bool fReaderAsWriter;
    bool fWriterAsReader;
  };
  const Case kCases[] = {{"writer is a read stream", false, true}, {"reader is a write stream", true, false}};
  for (const Case& kroCase : kCases) {
    SCOPED_TRACE(kroCase.pszName);
    CComPtr<RecordingReader> reader;
    reader.Attach(new RecordingReader(10, true));
    CComPtr<RecordingWriter> writer;
    writer.Attach(new RecordingWriter());
    // The cast gives both branches a common type, as the reader and writer classes are not related
    // to each other.
    IUnknown* pReader = kroCase.fReaderAsWriter ? static_cast<IUnknown*>(writer.p) : reader.p;
    IUnknown* pWriter = kroCase.fWriterAsReader ? static_cast<IUnknown*>(reader.p) : writer.p;
    const StreamRun oRun = StartCopyFilter(pReader, pWriter);
    EXPECT_EQ(E_FAIL, oRun.hr);
    EXPECT_EQ(0, oRun.cCloseWriter);
    EXPECT_TRUE(reader->m_reads.empty());
    EXPECT_EQ(0, writer->m_cCloses);
    // How many requests arrive is left open, but there must be one and each has to carry E_FAIL.
    ASSERT_FALSE(oRun.shutdowns.empty());
    for (HRESULT hr : oRun.shutdowns) EXPECT_EQ(E_FAIL, hr);
    EXPECT_EQ(1, oRun.cFinished);
  }
}

// Both runs lack the reader. Normally that is E_NOINTERFACE and a shutdown request; after an
// earlier ShutdownOperation it is the expected state, so the result is S_OK and nothing is
// requested.
TEST(StreamFilterBaseTest, AMissingStreamIsReportedUnlessTheFilterWasAlreadyShutDown) {
  CComPtr<RecordingWriter> writer;
  writer.Attach(new RecordingWriter());
  const StreamRun oMissing = StartCopyFilter(nullptr, writer);
  EXPECT_EQ(E_NOINTERFACE, oMissing.hr);
  EXPECT_EQ(std::vector<HRESULT>{E_NOINTERFACE}, oMissing.shutdowns);
  EXPECT_EQ(1, oMissing.cFinished);

  const StreamRun oShutDown = StartCopyFilter(nullptr, writer, true);
  EXPECT_EQ(S_OK, oShutDown.hr);
  EXPECT_TRUE(oShutDown.shutdowns.empty());
  EXPECT_EQ(1, oShutDown.cFinished);  // told by the shutdown, not again at the end
}

// StartOperation can run on the test's own thread here, because it returns before any stream is
// used or closed.
TEST(StreamFilterBaseTest, WithoutInitialisationTheOperationIsPending) {
  auto* pFilter = new CopyFilter();
  IPrintPipelineFilter* pPipelineView = pFilter;
  EXPECT_EQ(E_PENDING, pPipelineView->StartOperation());
  EXPECT_EQ(0, pFilter->m_cCloseWriter);
  pFilter->Release();
}

TEST(StreamFilterBaseTest, ClosingWithoutAWriterIsAFailedCheck) {
  // Reports left by earlier tests would spoil the exact count below.
  recordedreports::ClearReports();
  CopyFilter oFilter;
  oFilter.CloseWriter();
  EXPECT_EQ(1u, CountReports(u"m_pStreamWriter unexpectedly NULL in CloseWriter()"));
}

}  // namespace
