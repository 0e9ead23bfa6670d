/*
 * Answers each request on a background thread that polls the listening socket, accepts one
 * connection, handles it and closes it before taking the next. Handle reads a request through the
 * virtual transport calls, splits it into a Request, then records it and picks its answer in one
 * locked step. Queued answers for the path come first, then one chosen by query parameters, then
 * the path's own, else a 404. Credentials are checked after that choice and can replace the answer
 * with a 401. The lock is released before the delay and the write, so a test can change answers or
 * read requests meanwhile.
 */
#include "LoopbackHttpServer.h"

#include "FreeLoopbackPort.h"

namespace ordantest {

LoopbackHttpServer::~LoopbackHttpServer() {
  // The thread must be joined before the close, because Serve still polls and accepts on this
  // descriptor. After a derived destructor has already stopped it, the call finds nothing to join.
  StopServing();
  close(m_fdListen);
}

LoopbackHttpServer::LoopbackHttpServer(bool fStart) {
  m_fdListen = socket(AF_INET, SOCK_STREAM, 0);
  const int iOn = 1;
  setsockopt(m_fdListen, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof iOn);
  m_iPort = BindLoopback(m_fdListen);
  // Listening comes before the thread, so clients that connect before Start wait in the backlog.
  listen(m_fdListen, 16);
  if (fStart) Start();
}

std::string LoopbackHttpServer::DecodeBase64(const std::string& krstr) {
  static const std::string kstrAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string strOut;
  int iBits = 0, iCount = 0;
  for (char c : krstr) {
    const size_t i = kstrAlphabet.find(c);
    // Characters outside the alphabet, the '=' padding among them, are skipped. Each other one
    // adds six bits, and a byte leaves once eight are held: "YTpi" gives "a:b".
    if (i == std::string::npos) continue;
    iBits = (iBits << 6) | static_cast<int>(i);
    iCount += 6;
    if (iCount >= 8) {
      iCount -= 8;
      strOut.push_back(static_cast<char>((iBits >> iCount) & 0xFF));
    }
  }
  return strOut;
}

const LoopbackHttpServer::Answer* LoopbackHttpServer::ParameterAnswer(const Request& kroRequest) const {
  auto it = m_mParameterAnswers.find(kroRequest.strPath);
  if (it == m_mParameterAnswers.end()) return nullptr;
  // The added '&' at both ends lets whole items be compared: "cbr=1" does not match a query of
  // "cbr=12".
  const std::string kstrQuery = "&" + kroRequest.strQuery + "&";
  const Answer* kpoBest = nullptr;
  size_t cBest = 0;
  for (const auto& [krstrParameters, kroAnswer] : it->second) {
    size_t cItems = 0;
    bool fAll = true;
    // For "cbr=1&username=lena" the items end at 5 and 19, so i goes 0, 6, 20 and cItems ends at
    // 2.
    for (size_t i = 0; fAll && i <= krstrParameters.size(); ++cItems) {
      const size_t kiEnd = std::min(krstrParameters.find('&', i), krstrParameters.size());
      fAll = kstrQuery.find("&" + krstrParameters.substr(i, kiEnd - i) + "&") != std::string::npos;
      i = kiEnd + 1;
    }
    // With equal counts the earlier key in map order stays.
    if (fAll && cItems > cBest) kpoBest = &kroAnswer, cBest = cItems;
  }
  return kpoBest;
}

void LoopbackHttpServer::Serve() {
  while (!m_fStop) {
    pollfd oPoll{m_fdListen, POLLIN, 0};
    // The short timeout lets an idle thread notice m_fStop within about 20 ms.
    if (poll(&oPoll, 1, 20) <= 0) continue;
    const int fd = accept(m_fdListen, nullptr, nullptr);
    if (fd < 0) continue;
    if (BeginConnection(fd)) Handle(fd);
    // Runs even when BeginConnection failed, so a transport can release what it had set up by
    // then.
    EndConnection(fd);
    close(fd);
  }
}

void LoopbackHttpServer::Handle(int fd) {
  std::string strIn;
  char ach[4096];
  while (strIn.find("\r\n\r\n") == std::string::npos) {
    if (!WaitReadable(fd, 2000)) return;
    const ssize_t cb = Read(fd, ach, sizeof ach);
    if (cb <= 0) return;
    strIn.append(ach, static_cast<size_t>(cb));
    // A TLS handshake on a plain server: closed at once, as a device
    // without TLS would.
    if (strIn[0] == '\x16') return;
  }
  const size_t iSp1 = strIn.find(' '), iSp2 = strIn.find(' ', iSp1 + 1);
  std::string strTarget = strIn.substr(iSp1 + 1, iSp2 - iSp1 - 1);
  Request oRequest;
  oRequest.strMethod = strIn.substr(0, iSp1);
  {
    const size_t iHeadEnd = strIn.find("\r\n\r\n") + 4;
    size_t cbBody = 0;
    const size_t iLength = strIn.find("\r\nContent-Length: ");
    // The position test keeps a body that contains the same text from being taken for the header;
    // 18 is the length of the searched string.
    if (iLength != std::string::npos && iLength < iHeadEnd)
      cbBody = static_cast<size_t>(std::strtoul(strIn.c_str() + iLength + 18, nullptr, 10));
    while (strIn.size() - iHeadEnd < cbBody && cbBody < (1u << 20)) {
      if (!WaitReadable(fd, 2000)) break;
      const ssize_t cb = Read(fd, ach, sizeof ach);
      if (cb <= 0) break;
      strIn.append(ach, static_cast<size_t>(cb));
    }
    oRequest.strBody = strIn.substr(iHeadEnd, cbBody);
  }
  const size_t iQuery = strTarget.find('?');
  oRequest.strPath = strTarget.substr(0, iQuery);
  if (iQuery != std::string::npos) oRequest.strQuery = strTarget.substr(iQuery + 1);
  const size_t iAnyAuth = strIn.find("\r\nAuthorization: ");
  if (iAnyAuth != std::string::npos)
    oRequest.strAuthorization = strIn.substr(iAnyAuth + 17, strIn.find("\r\n", iAnyAuth + 17) - (iAnyAuth + 17));
  const size_t iAuth = strIn.find("\r\nAuthorization: Basic ");
  if (iAuth != std::string::npos) {
    const size_t iStart = iAuth + 23, iEnd = strIn.find("\r\n", iStart);
    const std::string strPair = DecodeBase64(strIn.substr(iStart, iEnd - iStart));
    const size_t iColon = strPair.find(':');
    // Only the first colon splits, so a password may contain more; without one the whole text is
    // the user.
    oRequest.strUser = strPair.substr(0, iColon);
    if (iColon != std::string::npos) oRequest.strPassword = strPair.substr(iColon + 1);
  }
  Answer oAnswer;
  bool fKnown = false;
  {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    // Recorded before any reply is written, so a client holding its answer finds its request in
    // Requests().
    m_vRequests.push_back(oRequest);
    auto itQueued = m_mQueued.find(oRequest.strPath);
    if (itQueued != m_mQueued.end() && !itQueued->second.empty()) {
      oAnswer = itQueued->second.front();
      // The entry is used up even if the credentials check below turns it into a 401.
      itQueued->second.erase(itQueued->second.begin());
      fKnown = true;
    } else if (const Answer* kpo = ParameterAnswer(oRequest)) {
      oAnswer = *kpo;
      fKnown = true;
    } else {
      auto it = m_mAnswers.find(oRequest.strPath);
      if (it != m_mAnswers.end()) {
        oAnswer = it->second;
        fKnown = true;
      }
    }
  }
  std::string strHead;
  if (!fKnown) {
    oAnswer.iStatus = 404;
    oAnswer.strBody = "not found";
  } else if (oAnswer.fDigest) {
    if (oRequest.strAuthorization.rfind("Digest ", 0) != 0 ||
        oRequest.strAuthorization.find("username=\"" + oAnswer.strUser + "\"") == std::string::npos) {
      oAnswer.iStatus = 401;
      oAnswer.strBody = "credentials";
      // A challenge goes out at once; the delay applies to the real answer only.
      oAnswer.iDelayMs = 0;
      strHead = "WWW-Authenticate: Digest realm=\"device\", nonce=\"0a1b2c3d\", qop=\"auth\"\r\n";
    }
  } else if (!oAnswer.strUser.empty() &&
             (oRequest.strUser != oAnswer.strUser || oRequest.strPassword != oAnswer.strPassword)) {
    oAnswer.iStatus = 401;
    oAnswer.strBody = "credentials";
    oAnswer.iDelayMs = 0;
    strHead = "WWW-Authenticate: Basic realm=\"device\"\r\n";
  }
  // A client that gave up (stopped, timed out) ends the delay: the answer
  // would go nowhere, and the next connection waits behind this one.
  for (int i = 0; i < oAnswer.iDelayMs / 10 && !m_fStop; ++i) {
    pollfd oPoll{fd, POLLRDHUP, 0};
    if (poll(&oPoll, 1, 10) > 0 && (oPoll.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) return;
  }
  const std::string strOut = "HTTP/1.1 " + std::to_string(oAnswer.iStatus) + " Answer\r\nContent-Type: text/xml\r\n" +
                             strHead + "Content-Length: " + std::to_string(oAnswer.strBody.size()) +
                             "\r\nConnection: close\r\n\r\n" + oAnswer.strBody;
  size_t iSent = 0;
  // One Write may take only part of the data, so the rest is offered again.
  while (iSent < strOut.size()) {
    const ssize_t cb = Write(fd, strOut.data() + iSent, strOut.size() - iSent);
    if (cb <= 0) return;
    iSent += static_cast<size_t>(cb);
  }
}

}  // namespace ordantest
