/*
 * Exercises the pipeline's stand-alone objects through their interfaces, each made in the test
 * itself. CComPtr's Attach takes over the reference an object is created with, so the expected
 * counts start from one. The checks centre on who owns a value or reference after a call, and on
 * what out parameters hold after success and failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "Bstr.h"
#include "ComPtr.h"
#include "XpsPipelineObjects.h"

TEST(XpsPipelineObjects, PropertyBagHandsOutCopies) {
  CComPtr<IPrintPipelinePropertyBag> bag;
  bag.Attach(CreatePrintPipelinePropertyBag());
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"Printer A");
  ASSERT_EQ(S_OK, bag->AddProperty(u"PrinterName", &v));
  // Frees the caller's string, so the name read back below can only come from the bag's own copy.
  VariantClear(&v);
  v.vt = VT_UI8;
  v.ullVal = 0x1234567890ull;
  ASSERT_EQ(S_OK, bag->AddProperty(u"PrinterHandle", &v));

  VARIANT out;
  ASSERT_EQ(S_OK, bag->GetProperty(u"PrinterName", &out));
  EXPECT_EQ(VT_BSTR, out.vt);
  EXPECT_EQ(std::u16string(u"Printer A"), std::u16string(out.bstrVal));
  VariantClear(&out);
  ASSERT_EQ(S_OK, bag->GetProperty(u"PrinterHandle", &out));
  EXPECT_EQ(0x1234567890ull, out.ullVal);
  // out still holds the VT_UI8 value here, so the VT_EMPTY check shows that a failed lookup resets
  // it.
  EXPECT_EQ(E_INVALIDARG, bag->GetProperty(u"PrintJobId", &out));
  EXPECT_EQ(VT_EMPTY, out.vt);
  EXPECT_TRUE(bag->DeleteProperty(u"PrinterName"));
  EXPECT_FALSE(bag->DeleteProperty(u"PrinterName"));
}

TEST(XpsPipelineObjects, PropertyBagObjectsKeepTheirReference) {
  CComPtr<IPrintPipelinePropertyBag> bag;
  bag.Attach(CreatePrintPipelinePropertyBag());
  CComPtr<IPrintReadStreamFactory> factory;
  factory.Attach(CreatePrintReadStreamFactory("<x/>"));
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  // Borrowed without an AddRef, so v must not be cleared: VariantClear would release a reference
  // it never took.
  v.punkVal = factory;
  ASSERT_EQ(S_OK, bag->AddProperty(u"PerUserPrintTicket", &v));
  EXPECT_EQ(3u, factory->AddRef());  // ours, the bag's, this one
  factory->Release();
  bag.Release();
  EXPECT_EQ(2u, factory->AddRef());
  factory->Release();
}

TEST(XpsPipelineObjects, ReadStreamReportsEndOfFileWithTheLastBytes) {
  CComPtr<MemoryPrintReadStream> stream;
  stream.Attach(new MemoryPrintReadStream("abcdef"));
  char buf[8] = {};
  ULONG cb = 0;
  // Starts as TRUE so that the first read has to write FALSE itself.
  BOOL eof = TRUE;
  ASSERT_EQ(S_OK, stream->ReadBytes(buf, 4, &cb, &eof));
  EXPECT_EQ(4u, cb);
  EXPECT_FALSE(eof);
  ASSERT_EQ(S_OK, stream->ReadBytes(buf, 4, &cb, &eof));
  EXPECT_EQ(2u, cb);
  EXPECT_TRUE(eof);
  ULONGLONG pos = 0;
  // Origin 2 counts from the end: 6 - 1 = 5, while -7 would land at -1 and is refused.
  ASSERT_EQ(S_OK, stream->Seek(-1, 2, &pos));
  EXPECT_EQ(5u, pos);
  EXPECT_EQ(E_INVALIDARG, stream->Seek(-7, 2, &pos));
  EXPECT_EQ(2, stream->ReadCalls());
}

TEST(XpsPipelineObjects, ManagerControlRecordsWhatFiltersTell) {
  CComPtr<XpsManagerControl> control;
  control.Attach(new XpsManagerControl());
  control->RequestShutdown(E_POINTER, nullptr);
  control->FilterFinished();
  EXPECT_EQ(1, control->FilterFinishedCount());
  ASSERT_EQ(1u, control->ShutdownRequests().size());
  EXPECT_EQ(E_POINTER, control->ShutdownRequests()[0]);
}

TEST(XpsPipelineObjects, CommunicatorHandsOutWhatItHolds) {
  CComPtr<MemoryPrintWriteStream> writer;
  writer.Attach(new MemoryPrintWriteStream());
  CComPtr<IInterFilterCommunicator> comm;
  comm.Attach(CreateInterFilterCommunicator(nullptr, writer));
  // A non-null start value makes the null check prove that the refused request cleared the
  // pointer.
  void* pv = reinterpret_cast<void*>(1);
  EXPECT_EQ(E_NOINTERFACE, comm->RequestReader(&pv));
  EXPECT_EQ(nullptr, pv);
  ASSERT_EQ(S_OK, comm->RequestWriter(&pv));
  EXPECT_EQ(static_cast<IUnknown*>(writer.p), pv);
  // The request handed out a reference of its own, which the caller gives back.
  static_cast<IUnknown*>(pv)->Release();
}
