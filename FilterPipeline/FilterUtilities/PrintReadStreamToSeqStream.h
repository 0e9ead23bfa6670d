#pragma once
// A print read stream seen as a sequential stream, for loading part tickets:
// a read fills the whole request unless the stream ends, and answers S_FALSE
// when it delivered less. After the end no read reaches the stream again.
#include <atomic>

#include "FiltkitExport.h"
#include "ISequentialStream.h"

class IPrintReadStream;

namespace pfp {

class FILTKIT_API PrintReadStreamToSeqStream : public ISequentialStream {
 public:
  explicit PrintReadStreamToSeqStream(IPrintReadStream* pReadStream);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  // The object deletes itself (releasing the read stream) at 0.
  ULONG Release() override;
  // E_INVALIDARG for a null count pointer.
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;

 protected:
  ~PrintReadStreamToSeqStream() override;

 private:
  BOOL m_bEndOfStream = FALSE;
  std::atomic<LONG> m_cRef{1};
  IPrintReadStream* m_pReadStream;
};

}  // namespace pfp
