// A device's web server as the driver's two HTTP clients meet it: the
// browser stand-in fetching a page (plat::webpage::Fetch) and devlink's
// transport fetching the job pages (XHttp, as the job lists download them,
// the answer then read as a job page). A server of the target's own on a
// loopback port answers each request with what the input describes. The
// first byte: bit 0 the client (0 the browser, 1 devlink), bits 1-2 the
// body's framing (a length, chunks, the connection's end, or the rest of the
// input as the whole answer), bits 3-5 the status, bit 6 a length that
// announces one byte more than comes, bit 7 a devlink maximum of 4 KiB. The
// second byte: bits 0-6 the chunks' size, bit 7 long bodies (and chunks 4096
// times as long). The rest is the body, a byte each (with long bodies,
// 0xFF n b: b, (n + 1) * 64 KiB times, so that bodies past the 4 MiB bound
// come from small inputs).
//
// The browser takes a page only from a whole 200 answer of at most 4 MiB,
// devlink only from a whole 2xx answer within its maximum (401 and 403 are
// refusals, a larger answer is too large); what either takes is the body as
// sent, and a failed transfer leaves nothing.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "DevlinkPeers.h"
#include "FuzzSupport.h"
#include "JobStatus.h"
#include "WebBrowser.h"
#include "WebPageContent.h"
#include "XHttp.h"

namespace {

constexpr size_t kcbPageMost = size_t(4) << 20;
constexpr size_t kcbSentMost = kcbPageMost + (size_t(1) << 20);
constexpr char16_t kszDevice[] = u"device.fuzz";

std::mutex g_lock;
std::string g_strAnswer;
int g_iPort = 0;

void SendAll(int fd, const std::string& kr) {
  for (size_t i = 0; i < kr.size();) {
    const ssize_t kn = send(fd, kr.data() + i, kr.size() - i, MSG_NOSIGNAL);
    if (kn <= 0) return;
    i += size_t(kn);
  }
}

// Each connection: one request's head read, the answer sent, the end.
void Serve(int fd) {
  std::string strIn;
  char ab[4096];
  while (strIn.find("\r\n\r\n") == std::string::npos) {
    pollfd oWait{fd, POLLIN, 0};
    if (poll(&oWait, 1, 10000) <= 0) break;
    const ssize_t kn = recv(fd, ab, sizeof ab, 0);
    if (kn <= 0) break;
    strIn.append(ab, size_t(kn));
  }
  std::string strAnswer;
  {
    std::lock_guard<std::mutex> oGuard(g_lock);
    strAnswer = g_strAnswer;
  }
  SendAll(fd, strAnswer);
  shutdown(fd, SHUT_RDWR);
  close(fd);
}

std::string BodyOf(const uint8_t* p, size_t n, bool fLong) {
  std::string str;
  for (size_t i = 0; i < n && str.size() < kcbSentMost; ++i) {
    if (p[i] != 0xFF || !fLong) {
      str.push_back(char(p[i]));
    } else if (i + 2 < n) {
      str.append(std::min((size_t(p[i + 1]) + 1) << 16, kcbSentMost - str.size()), char(p[i + 2]));
      i += 2;
    }
  }
  return str;
}

std::string Hex(size_t n) {
  char sz[24];
  std::snprintf(sz, sizeof sz, "%zx", n);
  return sz;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::MakePlatformRoot("device-web-answers", false);
  g_iPort = fuzzsupport::ServeOnLoopback(Serve);
  // The device's address reaches the target's server, never the network.
  DevlinkPeers::MapAddressToLoopbackPort(kszDevice, g_iPort);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16384) return 0;
  static const int kaiStatus[] = {200, 200, 204, 206, 301, 401, 403, 500};
  const bool kfDevlink = (data[0] & 1) != 0, kfShort = (data[0] & 0x40) != 0, kfSmall = (data[0] & 0x80) != 0;
  const int kiFraming = (data[0] >> 1) & 3;
  const int kiStatus = kaiStatus[(data[0] >> 3) & 7];
  const bool kfLong = (data[1] & 0x80) != 0;
  const size_t kcbChunk = (size_t(data[1] & 0x7F) + 1) * (kfLong ? 4096 : 1);
  // A 204 answer has no body.
  const std::string kstrBody = kiStatus == 204 ? std::string() : BodyOf(data + 2, size - 2, kfLong);
  std::string strAnswer = "HTTP/1.1 " + std::to_string(kiStatus) + " Answer\r\nContent-Type: text/xml\r\n";
  bool fWhole = true;
  switch (kiFraming) {
    case 0:
      strAnswer += "Content-Length: " + std::to_string(kstrBody.size() + (kfShort ? 1 : 0)) + "\r\n\r\n" + kstrBody;
      fWhole = !kfShort;
      break;
    case 1:
      strAnswer += "Transfer-Encoding: chunked\r\n\r\n";
      for (size_t i = 0; i < kstrBody.size(); i += kcbChunk) {
        const size_t kn = std::min(kcbChunk, kstrBody.size() - i);
        strAnswer += Hex(kn) + "\r\n" + kstrBody.substr(i, kn) + "\r\n";
      }
      // Without its last chunk the answer is cut short.
      if (!kfShort) strAnswer += "0\r\n\r\n";
      fWhole = !kfShort;
      break;
    case 2:
      strAnswer += "Connection: close\r\n\r\n" + kstrBody;
      break;
    default:
      strAnswer.assign(reinterpret_cast<const char*>(data + 2), size - 2);
      break;
  }
  {
    std::lock_guard<std::mutex> oGuard(g_lock);
    g_strAnswer = strAnswer;
  }
  // A 204 answer ends with its head, whatever framing it names.
  if (kiStatus == 204) fWhole = true;
  const bool kfKnown = kiFraming != 3;
  if (!kfDevlink) {
    const std::string kstrAddress = "http://127.0.0.1:" + std::to_string(g_iPort) + "/hp/device/info.html";
    std::string strPage = "left from before";
    const bool kfFetched = plat::webpage::Fetch(std::u16string(kstrAddress.begin(), kstrAddress.end()), strPage);
    if (kfFetched) CHECK(strPage.size() <= kcbPageMost);
    if (kfKnown) {
      CHECK(kfFetched == (kiStatus == 200 && fWhole && kstrBody.size() <= kcbPageMost));
      if (kfFetched) CHECK(strPage == kstrBody);
    }
    if (!kfFetched) CHECK(strPage == "left from before");
    if (kfFetched && strPage.size() <= 65536) plat::webbrowser::PageTextOf(strPage);
    return 0;
  }
  XHttp oHttp(nullptr, 5000, nullptr);
  const size_t kcbMost = kfSmall ? 4096 : size_t(XHttp::kcbDeviceDocumentMaximum);
  if (kfSmall) oHttp.SetMaximumSize(kcbMost);
  ByteBuffer buf;
  buf.assign(3, 'x');
  const HTTP_REQ_STATUS keStatus =
      oHttp.DownloadHttpContent(kszDevice, u"device.xml?activejobstatus=1", buf, true, nullptr, nullptr);
  if (keStatus != HTTP_REQ_SUCCESS) CHECK(buf.empty());
  CHECK(buf.size() <= kcbMost);
  if (kfKnown) {
    const bool kf2xx = kiStatus >= 200 && kiStatus < 300;
    if (kiStatus == 401 || kiStatus == 403) {
      CHECK(keStatus == HTTP_REQ_REFUSED_OR_STOPPED);
    } else if (kf2xx && fWhole && kstrBody.size() <= kcbMost) {
      CHECK(keStatus == HTTP_REQ_SUCCESS);
      CHECK(std::string(buf.begin(), buf.end()) == kstrBody);
    } else if (kf2xx && kstrBody.size() > kcbMost) {
      CHECK(keStatus == HTTP_REQ_TOO_LARGE);
    } else {
      CHECK(keStatus != HTTP_REQ_SUCCESS);
    }
  }
  if (keStatus == HTTP_REQ_SUCCESS && !buf.empty() && buf.size() <= 65536) {
    std::list<JobStatus::_ActiveJob> lActive;
    std::list<JobStatus::_CompletedJob> lCompleted;
    try {
      JobStatus::ReadTarvosJobPage(buf, true, lActive, lCompleted);
    } catch (const std::exception&) {
      // A page that is no XML: the cycle is dropped.
    }
    CHECK(lCompleted.empty());
  }
  return 0;
}
