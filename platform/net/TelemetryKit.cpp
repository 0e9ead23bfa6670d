/*
 * Builds telemetry events as JSON text, queues them and sends the queue as one array through a
 * transport made for that flush. The client's constructor initialises the context; TrackEvent then
 * copies the tags of that moment into each event and hands the finished text to the channel.
 * Nothing goes out until Flush, which turns the batch into UTF-16 and gives it to a short-lived
 * HttpRequest owning the transport. The channel reads the client's configuration by reference, so
 * it must not outlive the client. The queue has no lock: callers on several threads must take
 * turns.
 */
#include "TelemetryKit.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "CodePages.h"

namespace ApplicationInsights::core {

namespace {

// Widens byte by byte without decoding UTF-8, so the input must be ASCII.
wstring_t KitWiden(const std::string& krstr) { return wstring_t(krstr.begin(), krstr.end()); }

std::string JsonNumber(double d) {
  if (!std::isfinite(d)) return "0";  // JSON has no infinities
  char ach[64];
  // 17 significant digits bring a double back exactly when it is parsed; 0.1 becomes
  // 0.10000000000000001.
  std::snprintf(ach, sizeof ach, "%.17g", d);
  return ach;
}

}  // namespace

std::string JsonQuote(const wstring_t& krstr) {
  const std::string strUtf8 = plat::Utf8Of(krstr);
  std::string str = "\"";
  // The bytes are read as unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative,
  // pass the test for control characters and be escaped one by one.
  for (unsigned char c : strUtf8) {
    switch (c) {
      case '"': str += "\\\""; break;
      case '\\': str += "\\\\"; break;
      case '\n': str += "\\n"; break;
      case '\r': str += "\\r"; break;
      case '\t': str += "\\t"; break;
      default:
        if (c < 0x20) {
          char ach[8];
          std::snprintf(ach, sizeof ach, "\\u%04x", c);
          str += ach;
        } else {
          str.push_back(static_cast<char>(c));
        }
    }
  }
  return str + "\"";
}

HttpRequestImplBase::~HttpRequestImplBase() = default;

HttpRequest::HttpRequest(HttpRequestImplBase* pImpl, int iMethod, wstring_t strHost, wstring_t strPath, bool fDataFile)
    : m_pImpl(pImpl), m_iMethod(iMethod), m_strPath(std::move(strPath)), m_strHost(std::move(strHost)),
      m_fDataFile(fDataFile) {
  if (m_pImpl != nullptr) m_pImpl->Open();
}

// Close comes before the delete, as the transport is still whole then; the virtual destructor lets
// the delete reach the derived class.
HttpRequest::~HttpRequest() {
  if (m_pImpl != nullptr) {
    m_pImpl->Close();
    delete m_pImpl;
  }
}

UINT32 HttpRequest::Send(const std::function<void(const HttpResponse&)>& krfnDone) const {
  // All bits set tells the caller that there was no transport; the callback is not called then.
  return m_pImpl != nullptr ? m_pImpl->Send(*this, krfnDone) : 0xFFFFFFFFu;
}

wstring_t CurrentUtcTimestamp() {
  const auto kNow = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(kNow);
  // Taken from the same clock reading as the seconds, so the two parts cannot come from different
  // moments.
  const auto kMs = std::chrono::duration_cast<std::chrono::milliseconds>(kNow.time_since_epoch()).count() % 1000;
  std::tm oTm{};
  gmtime_r(&t, &oTm);
  char ach[64];
  std::snprintf(ach, sizeof ach, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", oTm.tm_year + 1900, oTm.tm_mon + 1,
                oTm.tm_mday, oTm.tm_hour, oTm.tm_min, oTm.tm_sec, static_cast<int>(kMs));
  return KitWiden(ach);
}

wstring_t NewGuidText() {
  // One generator per thread, seeded on its first use, so no lock is needed.
  static thread_local std::mt19937_64 s_oRandom{std::random_device{}()};
  const unsigned long long a = s_oRandom(), b = s_oRandom();
  char ach[40];
  // The literal 4 is the version digit of a random GUID. Masking with 0x3FFF and setting 0x8000
  // makes the fourth group start with 8, 9, a or b: 0xFFFF becomes bfff. The text is 36 characters
  // long and fits the buffer with its terminator.
  std::snprintf(ach, sizeof ach, "%08llx-%04llx-4%03llx-%04llx-%012llx", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                ((b >> 48) & 0x3FFF) | 0x8000, b & 0xFFFFFFFFFFFFull);
  return KitWiden(ach);
}

BaseTelemetryContext::BaseTelemetryContext(const wstring_t& krstrInstrumentationKey) : m_strKey(krstrInstrumentationKey) {}
BaseTelemetryContext::~BaseTelemetryContext() = default;

void BaseTelemetryContext::InitContext() {
  InitUser();
  InitDevice();
  InitApplication();
}
void BaseTelemetryContext::InitUser() {}
void BaseTelemetryContext::InitDevice() {
  SetTag("ai.device.os", u"Windows");
  SetTag("ai.device.type", u"Other");
}
void BaseTelemetryContext::InitApplication() {}

// Goes through the virtual overload, so a class that overrides only the one with an id changes
// both.
void BaseTelemetryContext::RenewSession() { RenewSession(NewGuidText()); }

void BaseTelemetryContext::RenewSession(const wstring_t& krstrId) {
  SetTag("ai.session.id", krstrId);
  SetTag("ai.session.isFirst", u"True");
  SetTag("ai.session.isNew", u"True");
}

// An unset tag and one set to empty text both answer empty.
wstring_t BaseTelemetryContext::GetTag(const std::string& krstrTag) const {
  auto it = m_mTags.find(krstrTag);
  return it != m_mTags.end() ? it->second : wstring_t();
}

TelemetryContext::~TelemetryContext() = default;

TelemetryChannel::TelemetryChannel(const TelemetryClientConfig& kroConfig) : m_roConfig(kroConfig) {}

void TelemetryChannel::Enqueue(std::string strEventJson) { m_vQueue.push_back(std::move(strEventJson)); }

std::string TelemetryChannel::BatchJson() const {
  std::string str = "[";
  for (size_t i = 0; i < m_vQueue.size(); ++i) str += (i ? "," : "") + m_vQueue[i];
  return str + "]";
}

void TelemetryChannel::Flush() {
  if (m_vQueue.empty()) return;
  const std::string strBatch = BatchJson();
  // Emptied before the transport is made: each event is tried once, and a null transport or a
  // failed exchange does not bring the batch back.
  m_vQueue.clear();
  HttpRequestImplBase* pImpl = m_roConfig.fnTransport ? m_roConfig.fnTransport() : nullptr;
  if (pImpl == nullptr) return;
  // The body travels as UTF-16; the transport sends it as UTF-8 again.
  wstring_t strBody;
  for (size_t i = 0; i < strBatch.size();) {
    const unsigned char c = static_cast<unsigned char>(strBatch[i]);
    char32_t u = c;
    size_t n = 1;
    // The lead byte gives the length of the sequence and its own payload bits; each following byte
    // adds six.
    if (c >= 0xF0) { u = c & 0x07; n = 4; }
    else if (c >= 0xE0) { u = c & 0x0F; n = 3; }
    else if (c >= 0xC0) { u = c & 0x1F; n = 2; }
    for (size_t k = 1; k < n && i + k < strBatch.size(); ++k) u = (u << 6) | (strBatch[i + k] & 0x3F);
    i += n;
    // Characters past the 16-bit range need a surrogate pair: U+1F600 leaves 0xF600, which gives
    // 0xD83D and 0xDE00.
    if (u >= 0x10000) {
      u -= 0x10000;
      strBody.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
      strBody.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
    } else {
      strBody.push_back(static_cast<char16_t>(u));
    }
  }
  // From here the request owns the transport and closes and deletes it on return, also when Send
  // throws.
  HttpRequest oRequest(pImpl, HttpRequest::HTTP_POST, m_roConfig.strHost, u"/v2/track", m_roConfig.fDataFile);
  oRequest.AddHeader(u"Content-Type", u"application/json");
  oRequest.SetBody(strBody);
  oRequest.Send([](const HttpResponse&) {});
}

// The channel keeps a reference to m_oConfig, not to the parameter, so m_oConfig must stay
// declared before the channel: it is then built first and destroyed last.
TelemetryClient::TelemetryClient(TelemetryClientConfig oConfig, TelemetryContext* pContext)
    : m_oConfig(std::move(oConfig)), m_upoContext(pContext), m_upoChannel(std::make_unique<TelemetryChannel>(m_oConfig)) {
  // Called here and not in the context's own constructor, so that overrides in derived contexts
  // run. A null context is allowed; its events carry no tags.
  if (m_upoContext) m_upoContext->InitContext();
}

// Does not flush: events still queued are dropped with the channel.
TelemetryClient::~TelemetryClient() = default;

void TelemetryClient::TrackEvent(const wstring_t& krstrName, const PropertyMap& krmProperties,
                                 const MeasurementMap& krmMeasurements) {
  // The event name carries the key without its dashes ("ab-cd" becomes "abcd"), while iKey below
  // keeps it as configured.
  std::string strKey;
  for (char16_t c : m_oConfig.strInstrumentationKey)
    if (c != u'-') strKey.push_back(static_cast<char>(c & 0x7F));
  std::string str = "{\"name\":\"Microsoft.ApplicationInsights." + strKey + ".Event\",\"time\":" +
                    JsonQuote(CurrentUtcTimestamp()) + ",\"iKey\":" + JsonQuote(m_oConfig.strInstrumentationKey) +
                    ",\"tags\":{";
  // Set again before each of the three lists, so that no list starts with a comma; an empty one
  // stays {}.
  bool fFirst = true;
  if (m_upoContext)
    for (const auto& [krstrTag, krstrValue] : m_upoContext->Tags()) {
      str += (fFirst ? "" : ",") + JsonQuote(KitWiden(krstrTag)) + ":" + JsonQuote(krstrValue);
      fFirst = false;
    }
  str += "},\"data\":{\"baseType\":\"EventData\",\"baseData\":{\"ver\":2,\"name\":" + JsonQuote(krstrName) +
         ",\"properties\":{";
  fFirst = true;
  for (const auto& [krstrKey, krstrValue] : krmProperties) {
    str += (fFirst ? "" : ",") + JsonQuote(krstrKey) + ":" + JsonQuote(krstrValue);
    fFirst = false;
  }
  str += "},\"measurements\":{";
  fFirst = true;
  for (const auto& [krstrKey, kdValue] : krmMeasurements) {
    str += (fFirst ? "" : ",") + JsonQuote(krstrKey) + ":" + JsonNumber(kdValue);
    fFirst = false;
  }
  // Closes measurements, baseData, data and the event, in that order.
  str += "}}}}";
  m_upoChannel->Enqueue(std::move(str));
}

void TelemetryClient::Flush() { m_upoChannel->Flush(); }

}  // namespace ApplicationInsights::core
