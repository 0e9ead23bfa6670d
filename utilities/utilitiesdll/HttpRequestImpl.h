#pragma once
// The telemetry kit's transport: one synchronous HTTPS exchange per flush
// (port 443, 10 s per phase) and, when the request asks for it, a copy of
// the body appended to "Telemetrydatafile.txt" in the temporary folder.
#include "TelemetryKit.h"
#include "ToolbaseExport.h"

class TOOLBASE_API HttpRequestImpl : public ApplicationInsights::core::HttpRequestImplBase {
 public:
  HttpRequestImpl();
  ~HttpRequestImpl() override;
  HttpRequestImpl(const HttpRequestImpl&) = delete;
  HttpRequestImpl& operator=(const HttpRequestImpl&) = delete;

  void* Open() override;
  void Close() override;
  // 0 after the callback ran; else the failing step's last error
  // (0xFFFFFFFF without a session), the callback not called.
  UINT32 Send(const ApplicationInsights::core::HttpRequest& kroRequest,
              const std::function<void(const ApplicationInsights::core::HttpResponse&)>& krfnDone) override;
  // Appends the body and a line end; never follows a link and creates the
  // file readable by its owner alone. Errors are passed over.
  void Append(const std::u16string& krstrPath, const std::u16string& krstrBody) override;

 private:
  void* m_hSession;
};
