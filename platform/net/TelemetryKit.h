#pragma once
// The telemetry client kit: a context of tags (user, device, application,
// session), events with a name, properties and measurements in the kit's
// published JSON form, and a channel that sends the queued events as one
// JSON batch through a transport that the kit's user supplies.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

namespace ApplicationInsights::core {

using wstring_t = std::u16string;
using PropertyMap = std::map<wstring_t, wstring_t>;
using MeasurementMap = std::map<wstring_t, double>;

struct HttpResponse {
  INT32 iStatusCode = 0;
  std::string strBody;
};

class HttpRequest;

// The transport: Open gives the session, Send performs one exchange and
// calls the callback with the response (0), or answers a failure code
// without calling it; Append adds a body to a data file.
class PLATNET_API HttpRequestImplBase {
 public:
  virtual ~HttpRequestImplBase();
  virtual void* Open() = 0;
  virtual void Close() = 0;
  virtual UINT32 Send(const HttpRequest& kroRequest, const std::function<void(const HttpResponse&)>& krfnDone) = 0;
  virtual void Append(const wstring_t& krstrPath, const wstring_t& krstrBody) = 0;
};

class PLATNET_API HttpRequest {
 public:
  enum Method { HTTP_GET = 0, HTTP_POST = 1, HTTP_PUT = 2 };
  // Takes the implementation, opens it now and closes and deletes it with
  // the request.
  HttpRequest(HttpRequestImplBase* pImpl, int iMethod, wstring_t strHost, wstring_t strPath, bool fDataFile);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  HttpRequestImplBase* Implementation() const { return m_pImpl; }
  int GetMethod() const { return m_iMethod; }
  const wstring_t& GetPath() const { return m_strPath; }
  const std::vector<std::pair<wstring_t, wstring_t>>& GetHeaders() const { return m_vHeaders; }
  const wstring_t& GetBody() const { return m_strBody; }
  const wstring_t& GetHostname() const { return m_strHost; }
  bool GetDataFileFlag() const { return m_fDataFile; }
  void AddHeader(const wstring_t& krstrName, const wstring_t& krstrValue) { m_vHeaders.emplace_back(krstrName, krstrValue); }
  void SetBody(const wstring_t& krstrBody) { m_strBody = krstrBody; }
  UINT32 Send(const std::function<void(const HttpResponse&)>& krfnDone) const;

 private:
  HttpRequestImplBase* m_pImpl;
  int m_iMethod;
  wstring_t m_strPath;
  std::vector<std::pair<wstring_t, wstring_t>> m_vHeaders;
  wstring_t m_strBody;
  wstring_t m_strHost;
  bool m_fDataFile;
};

// The kit's time-stamp form: UTC "YYYY-MM-DDThh:mm:ss.fffZ".
PLATNET_API wstring_t CurrentUtcTimestamp();
// A new random GUID text, lower case with dashes.
PLATNET_API wstring_t NewGuidText();

class PLATNET_API BaseTelemetryContext {
 public:
  explicit BaseTelemetryContext(const wstring_t& krstrInstrumentationKey);
  virtual ~BaseTelemetryContext();
  // Calls the user, device and application initialisations in that order.
  virtual void InitContext();
  virtual void InitUser();
  // The base's own: "Windows" and "Other".
  virtual void InitDevice();
  virtual void InitApplication();
  // A new random session id; both session flags "True".
  virtual void RenewSession();
  virtual void RenewSession(const wstring_t& krstrId);

  const wstring_t& GetInstrumentationKey() const { return m_strKey; }
  wstring_t GetTag(const std::string& krstrTag) const;
  void SetTag(const std::string& krstrTag, const wstring_t& krstrValue) { m_mTags[krstrTag] = krstrValue; }
  const std::map<std::string, wstring_t>& Tags() const { return m_mTags; }

 private:
  wstring_t m_strKey;
  std::map<std::string, wstring_t> m_mTags;
};

class PLATNET_API TelemetryContext : public BaseTelemetryContext {
 public:
  using BaseTelemetryContext::BaseTelemetryContext;
  ~TelemetryContext() override;
};

struct TelemetryClientConfig {
  wstring_t strInstrumentationKey;
  bool fDataFile = false;
  // The ingestion host, handed to the transport (which sends nothing
  // without one).
  wstring_t strHost;
  // Makes the transport of one flush.
  std::function<HttpRequestImplBase*()> fnTransport;
};

class PLATNET_API TelemetryChannel {
 public:
  explicit TelemetryChannel(const TelemetryClientConfig& kroConfig);
  void Enqueue(std::string strEventJson);
  // Sends the queued events in one request (POST "/v2/track", JSON); the
  // transport's answer is not looked at. Throws only for its own failures.
  void Flush();
  size_t QueuedCount() const { return m_vQueue.size(); }
  // The JSON batch of the queued events (an array).
  std::string BatchJson() const;

 private:
  const TelemetryClientConfig& m_roConfig;
  std::vector<std::string> m_vQueue;
};

class PLATNET_API TelemetryClient {
 public:
  // Owns the context and runs its initialisation once.
  TelemetryClient(TelemetryClientConfig oConfig, TelemetryContext* pContext);
  ~TelemetryClient();
  TelemetryClient(const TelemetryClient&) = delete;
  TelemetryClient& operator=(const TelemetryClient&) = delete;

  void TrackEvent(const wstring_t& krstrName, const PropertyMap& krmProperties, const MeasurementMap& krmMeasurements);
  void Flush();
  TelemetryContext* GetContext() const { return m_upoContext.get(); }
  TelemetryChannel* GetChannel() const { return m_upoChannel.get(); }
  const TelemetryClientConfig& GetConfig() const { return m_oConfig; }

 private:
  TelemetryClientConfig m_oConfig;
  std::unique_ptr<TelemetryContext> m_upoContext;
  std::unique_ptr<TelemetryChannel> m_upoChannel;
};

// A JSON string literal of the text (UTF-8, with the escapes JSON needs).
PLATNET_API std::string JsonQuote(const wstring_t& krstr);

}  // namespace ApplicationInsights::core
