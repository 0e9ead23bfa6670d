#pragma once
// The pipeline's own objects as a filter meets them: the property bag, the
// manager control (which records what filters tell it), print streams over
// memory, the per-user ticket stream factory and the inter-filter
// communicator. Simulated: there is no pipeline host; a test builds these
// objects, hands them to a filter and starts it on a thread of its own.
#include <atomic>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "ComObject.h"
#include "XpsPipelineInterfaces.h"

// Each object starts with one reference, owned by its creator.
PLATXPS_API IPrintPipelinePropertyBag* CreatePrintPipelinePropertyBag();

class PLATXPS_API XpsManagerControl : public ComObject<IPrintPipelineManagerControl> {
 public:
  XpsManagerControl();
  HRESULT RequestShutdown(HRESULT hrReason, IImgErrorInfo* pReason) override;
  HRESULT FilterFinished() override;

  int FilterFinishedCount() const { return m_cFinished.load(); }
  std::vector<HRESULT> ShutdownRequests() const;

 private:
  std::atomic<int> m_cFinished{0};
  mutable std::mutex m_lock;
  std::vector<HRESULT> m_shutdownRequests;
};

// Reads bytes held in memory; counts the ReadBytes calls it answers.
class PLATXPS_API MemoryPrintReadStream : public ComObject<IPrintReadStream> {
 public:
  explicit MemoryPrintReadStream(std::string bytes);
  // Reads bytes another holds too (a package's part): no copy is made.
  explicit MemoryPrintReadStream(std::shared_ptr<const std::string> bytes);
  HRESULT Seek(LONGLONG dlibMove, DWORD dwOrigin, ULONGLONG* plibNewPosition) override;
  HRESULT ReadBytes(void* pvBuffer, ULONG cbRequested, ULONG* pcbRead, BOOL* pbEndOfFile) override;

  int ReadCalls() const { return m_cReads; }
  int SeekCalls() const { return m_cSeeks; }

 private:
  std::shared_ptr<const std::string> m_held;
  const std::string& m_bytes;
  size_t m_position = 0;
  int m_cReads = 0;
  int m_cSeeks = 0;
};

// Collects what is written; Close marks the end.
class PLATXPS_API MemoryPrintWriteStream : public ComObject<IPrintWriteStream> {
 public:
  MemoryPrintWriteStream();
  HRESULT WriteBytes(const void* pvBuffer, ULONG cbBuffer, ULONG* pcbWritten) override;
  void Close() override { m_bClosed = true; }

  const std::string& Bytes() const { return m_bytes; }
  bool IsClosed() const { return m_bClosed; }

 private:
  std::string m_bytes;
  bool m_bClosed = false;
};

// Hands out a new read stream over the same bytes on every GetStream (the
// per-user default ticket of "PerUserPrintTicket").
PLATXPS_API IPrintReadStreamFactory* CreatePrintReadStreamFactory(std::string bytes);

// Gives the filter the reader and writer it was built with (either may be null:
// the request then fails with E_NOINTERFACE).
PLATXPS_API IInterFilterCommunicator* CreateInterFilterCommunicator(IUnknown* pReader, IUnknown* pWriter);
