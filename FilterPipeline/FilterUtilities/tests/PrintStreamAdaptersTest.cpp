#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CPrintReadStreamToIStream.h"
#include "CUnknown.h"
#include "ComPtr.h"
#include "OrdanComException.h"
#include "PlatformHandles.h"
#include "PrintReadStreamToSeqStream.h"
#include "RecordedReports.h"
#include "XpsPipelineObjects.h"

namespace {

const IID kIidA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const IID kIidB = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};

class Filter : public CUnknown<IPrintPipelineFilter> {
 public:
  using CUnknown::CUnknown;
  HRESULT InitializeFilter(IInterFilterCommunicator*, IPrintPipelinePropertyBag*,
                           IPrintPipelineManagerControl*) override {
    return S_OK;
  }
  HRESULT ShutdownOperation() override { return S_OK; }
  HRESULT StartOperation() override { return S_OK; }
  ~Filter() override { ++s_cDestroyed; }
  static int s_cDestroyed;
};
int Filter::s_cDestroyed = 0;

// A read stream whose every call fails (as a broken pipe would).
class FailingReadStream : public ComObject<IPrintReadStream> {
 public:
  FailingReadStream() : ComObject(IID_IPrintReadStream) {}
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return E_FAIL; }
  HRESULT ReadBytes(void*, ULONG, ULONG*, BOOL*) override { return E_UNEXPECTED; }
};

// A read stream that never reports its end and delivers nothing.
class StalledReadStream : public ComObject<IPrintReadStream> {
 public:
  StalledReadStream() : ComObject(IID_IPrintReadStream) {}
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return S_OK; }
  HRESULT ReadBytes(void*, ULONG, ULONG* pcb, BOOL* pEof) override {
    *pcb = 0;
    *pEof = FALSE;
    return S_OK;
  }
};

using recordedreports::CountReports;
using recordedreports::RecordingTest;

}  // namespace

TEST(CUnknown, AnswersIUnknownAndItsInterfaceOnly) {
  Filter::s_cDestroyed = 0;
  auto* pFilter = new Filter(kIidA, kIidB);  // (class, interface)
  void* pv = nullptr;
  ASSERT_EQ(S_OK, pFilter->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(static_cast<IUnknown*>(pFilter), pv);
  ASSERT_EQ(S_OK, pFilter->QueryInterface(kIidB, &pv));
  EXPECT_EQ(static_cast<IUnknown*>(pFilter), pv);
  EXPECT_EQ(4u, pFilter->AddRef());  // 1 + two answers + this one
  pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, pFilter->QueryInterface(kIidA, &pv));
  EXPECT_EQ(nullptr, pv);
  EXPECT_EQ(E_POINTER, pFilter->QueryInterface(IID_IUnknown, nullptr));
  CLSID clsid{};
  pFilter->GetCLSID(&clsid);
  EXPECT_TRUE(IsEqualGUID(kIidA, clsid));
  IID iid{};
  pFilter->GetIID(&iid);
  EXPECT_TRUE(IsEqualGUID(kIidB, iid));
  pFilter->SetIID(kIidA);
  ASSERT_EQ(S_OK, pFilter->QueryInterface(kIidA, &pv));
  EXPECT_EQ(4u, pFilter->Release());
  EXPECT_EQ(3u, pFilter->Release());
  EXPECT_EQ(2u, pFilter->Release());
  EXPECT_EQ(1u, pFilter->Release());
  EXPECT_EQ(0, Filter::s_cDestroyed);
  EXPECT_EQ(0u, pFilter->Release());
  EXPECT_EQ(1, Filter::s_cDestroyed);
}

TEST(CUnknown, BuiltFromAnInterfaceHasANullClass) {
  CComPtr<Filter> pFilter;
  pFilter.Attach(new Filter(IID_IPrintPipelineFilter));
  CLSID clsid = kIidA;
  pFilter->GetCLSID(&clsid);
  EXPECT_TRUE(IsEqualGUID(CLSID{}, clsid));
  CComPtr<IPrintPipelineFilter> pAsked;
  EXPECT_EQ(S_OK, pFilter->QueryInterface(IID_IPrintPipelineFilter, reinterpret_cast<void**>(&pAsked)));
}

TEST(PrintReadStreamToSeqStream, ShortReadGivesSFalseAndLaterReadsStayAway) {
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream("abcd"));
  auto* pSeq = new pfp::PrintReadStreamToSeqStream(pStream);
  char buf[10] = {};
  ULONG cb = 99;
  EXPECT_EQ(S_FALSE, pSeq->Read(buf, 10, &cb));
  EXPECT_EQ(4u, cb);
  EXPECT_EQ(0, std::memcmp(buf, "abcd", 4));
  const int cCalls = pStream->ReadCalls();
  EXPECT_EQ(S_FALSE, pSeq->Read(buf, 10, &cb));
  EXPECT_EQ(0u, cb);
  EXPECT_EQ(cCalls, pStream->ReadCalls());
  EXPECT_EQ(E_INVALIDARG, pSeq->Read(buf, 10, nullptr));
  EXPECT_EQ(E_NOTIMPL, pSeq->Write(buf, 1, &cb));
  pSeq->Release();
}

TEST(PrintReadStreamToSeqStream, ReadsAcrossShortDeliveriesAndAnswersItsInterfaces) {
  const struct {
    const char* name;
    std::string bytes;
    ULONG request;
    HRESULT hr;
    ULONG got;
  } cases[] = {
      {"exact", "abcd", 4, S_OK, 4},
      {"part of a longer stream", "abcdefgh", 3, S_OK, 3},
      {"empty request", "abcd", 0, S_OK, 0},
      {"empty stream", "", 5, S_FALSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<MemoryPrintReadStream> pStream;
    pStream.Attach(new MemoryPrintReadStream(c.bytes));
    CComPtr<pfp::PrintReadStreamToSeqStream> pSeq;
    pSeq.Attach(new pfp::PrintReadStreamToSeqStream(pStream));
    char buf[16] = {};
    ULONG cb = 99;
    EXPECT_EQ(c.hr, pSeq->Read(buf, c.request, &cb));
    EXPECT_EQ(c.got, cb);
  }
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream("x"));
  auto* pSeq = new pfp::PrintReadStreamToSeqStream(pStream);
  void* pv = nullptr;
  EXPECT_EQ(S_OK, pSeq->QueryInterface(IID_ISequentialStream, &pv));
  EXPECT_EQ(S_OK, pSeq->QueryInterface(IID_IUnknown, &pv));
  EXPECT_EQ(E_NOINTERFACE, pSeq->QueryInterface(IID_IStream, &pv));
  EXPECT_EQ(nullptr, pv);
  EXPECT_EQ(E_POINTER, pSeq->QueryInterface(IID_IUnknown, nullptr));
  EXPECT_EQ(2u, pSeq->Release());
  EXPECT_EQ(1u, pSeq->Release());
  EXPECT_EQ(0u, pSeq->Release());
}

TEST(PrintReadStreamToSeqStream, AFailingOrStalledStreamEndsTheRead) {
  CComPtr<FailingReadStream> pFailing;
  pFailing.Attach(new FailingReadStream());
  CComPtr<pfp::PrintReadStreamToSeqStream> pSeq;
  pSeq.Attach(new pfp::PrintReadStreamToSeqStream(pFailing));
  char buf[4];
  ULONG cb = 0;
  EXPECT_EQ(E_UNEXPECTED, pSeq->Read(buf, 4, &cb));

  CComPtr<StalledReadStream> pStalled;
  pStalled.Attach(new StalledReadStream());
  CComPtr<pfp::PrintReadStreamToSeqStream> pSeq2;
  pSeq2.Attach(new pfp::PrintReadStreamToSeqStream(pStalled));
  EXPECT_EQ(S_FALSE, pSeq2->Read(buf, 4, &cb));
  EXPECT_EQ(0u, cb);
}

class CPrintReadStreamToIStreamTest : public RecordingTest {};

TEST_F(CPrintReadStreamToIStreamTest, ReadsSeeksAndRefusesWriting) {
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream("0123456789"));
  CComPtr<CPrintReadStreamToIStream> pIStream;
  pIStream.Attach(new CPrintReadStreamToIStream(pStream));
  char buf[16] = {};
  ULONG cb = 99;
  EXPECT_EQ(S_OK, pIStream->Read(buf, 0, &cb));
  EXPECT_EQ(0, pStream->ReadCalls());
  EXPECT_EQ(S_OK, pIStream->Read(buf, 4, &cb));
  EXPECT_EQ(4u, cb);
  EXPECT_EQ(E_POINTER, pIStream->Read(nullptr, 4, &cb));
  EXPECT_EQ(E_POINTER, pIStream->Read(buf, 4, nullptr));
  LARGE_INTEGER move;
  move.QuadPart = 2;
  ULARGE_INTEGER pos;
  EXPECT_EQ(S_OK, pIStream->Seek(move, STREAM_SEEK_SET, &pos));
  EXPECT_EQ(2u, pos.QuadPart);
  EXPECT_EQ(S_OK, pIStream->Read(buf, 3, &cb));
  EXPECT_EQ(0, std::memcmp(buf, "234", 3));

  ULARGE_INTEGER u{};
  IStream* pClone = pIStream;
  EXPECT_EQ(E_NOTIMPL, pIStream->Write(buf, 1, &cb));
  EXPECT_EQ(E_NOTIMPL, pIStream->SetSize(u));
  EXPECT_EQ(E_NOTIMPL, pIStream->CopyTo(nullptr, u, nullptr, nullptr));
  EXPECT_EQ(E_NOTIMPL, pIStream->Commit(0));
  EXPECT_EQ(E_NOTIMPL, pIStream->Revert());
  EXPECT_EQ(E_NOTIMPL, pIStream->LockRegion(u, u, 0));
  EXPECT_EQ(E_NOTIMPL, pIStream->UnlockRegion(u, u, 0));
  EXPECT_EQ(E_NOTIMPL, pIStream->Clone(&pClone));
  EXPECT_EQ(nullptr, pClone);

  void* pv = nullptr;
  EXPECT_EQ(S_OK, pIStream->QueryInterface(IID_IStream, &pv));
  EXPECT_EQ(static_cast<IStream*>(pIStream), pv);
  static_cast<IStream*>(pv)->Release();
  EXPECT_EQ(E_NOINTERFACE, pIStream->QueryInterface(IID_ISequentialStream, &pv));
}

TEST_F(CPrintReadStreamToIStreamTest, StatMeasuresOnceAndNamesTheStream) {
  CComPtr<MemoryPrintReadStream> pStream;
  pStream.Attach(new MemoryPrintReadStream("0123456789"));
  CComPtr<CPrintReadStreamToIStream> pIStream;
  pIStream.Attach(new CPrintReadStreamToIStream(pStream));
  char buf[3];
  ULONG cb = 0;
  ASSERT_EQ(S_OK, pIStream->Read(buf, 3, &cb));

  STATSTG st;
  std::memset(&st, 0xcc, sizeof(st));
  ASSERT_EQ(S_OK, pIStream->Stat(&st, STATFLAG_DEFAULT));
  ASSERT_NE(nullptr, st.pwcsName);
  EXPECT_EQ(std::u16string(u"PrintReadStream"), std::u16string(st.pwcsName));
  CoTaskMemFree(st.pwcsName);
  EXPECT_EQ(static_cast<DWORD>(STGTY_STREAM), st.type);
  EXPECT_EQ(10u, st.cbSize.QuadPart);
  EXPECT_EQ(0x20u, st.grfMode);
  EXPECT_EQ(1u, st.grfLocksSupported);
  EXPECT_TRUE(IsEqualGUID(CLSID{}, st.clsid));
  EXPECT_EQ(0u, st.grfStateBits);
  EXPECT_NE(0u, st.mtime.dwHighDateTime);
  // The position is where it was before the measurement.
  ASSERT_EQ(S_OK, pIStream->Read(buf, 1, &cb));
  EXPECT_EQ('3', buf[0]);

  const int cSeeks = pStream->SeekCalls();
  ASSERT_EQ(S_OK, pIStream->Stat(&st, STATFLAG_NONAME));
  EXPECT_EQ(nullptr, st.pwcsName);
  EXPECT_EQ(10u, st.cbSize.QuadPart);
  EXPECT_EQ(cSeeks, pStream->SeekCalls());
  EXPECT_EQ(E_POINTER, pIStream->Stat(nullptr, 0));
}

TEST_F(CPrintReadStreamToIStreamTest, FailuresAreReturnedAndReported) {
  CComPtr<FailingReadStream> pStream;
  pStream.Attach(new FailingReadStream());
  CComPtr<CPrintReadStreamToIStream> pIStream;
  pIStream.Attach(new CPrintReadStreamToIStream(pStream));
  char buf[4];
  ULONG cb = 0;
  EXPECT_EQ(E_UNEXPECTED, pIStream->Read(buf, 4, &cb));
  LARGE_INTEGER move{};
  ULARGE_INTEGER pos{};
  pos.QuadPart = 77;
  EXPECT_EQ(E_FAIL, pIStream->Seek(move, STREAM_SEEK_SET, &pos));
  EXPECT_EQ(77u, pos.QuadPart);
  STATSTG st;
  std::memset(&st, 0, sizeof(st));
  st.type = 1234;
  EXPECT_EQ(E_FAIL, pIStream->Stat(&st, 0));
  EXPECT_EQ(1234u, st.type);
  EXPECT_EQ(1u, CountReports(u"ERROR_ON_HR: CPrintReadStreamToIStream::Read ("));
  EXPECT_EQ(1u, CountReports(u"ERROR_ON_HR: CPrintReadStreamToIStream::Seek ("));
  EXPECT_EQ(1u, CountReports(u"ERROR_ON_HR: CPrintReadStreamToIStream::GetStreamSize ("));
  EXPECT_EQ(1u, CountReports(u"ERROR_ON_HR: CPrintReadStreamToIStream::Stat ("));
  EXPECT_EQ(1u, CountReports(u"Call failed with HRESULT = 0x8000ffff ("));
}

TEST_F(CPrintReadStreamToIStreamTest, ANullStreamThrowsEPointer) {
  try {
    CPrintReadStreamToIStream oStream(nullptr);
    FAIL() << "no exception";
  } catch (const OrdanComException& e) {
    EXPECT_EQ(E_POINTER, e.GetHresult());
  }
  EXPECT_EQ(1u, CountReports(u"*Throwing* OrdanComException: "));
}
