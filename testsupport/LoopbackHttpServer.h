#pragma once
// A small HTTP/1.1 server of the tests on 127.0.0.1: canned answers by path
// (the part before '?'), each with a status, a delay and, on demand, Basic
// credentials it insists on (401 with a challenge until they come); a
// path's answer for query parameters comes before its own (a device
// answering per user). Every
// request is recorded with its path, query and the credentials it carried.
// Unknown paths answer 404. One thread serves the connections in turn;
// the server ends with the object. LoopbackHttpsServer.h serves the same
// over TLS.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ordantest {

class LoopbackHttpServer {
 public:
  struct Answer {
    int iStatus = 200;
    std::string strBody;
    int iDelayMs = 0;
    std::string strUser;  // with a password: Basic credentials required
    std::string strPassword;
    // Digest asked for instead: any Digest answer naming the user passes
    // (the server does not check the digest itself).
    bool fDigest = false;
  };
  struct Request {
    std::string strPath;
    std::string strQuery;
    std::string strUser;
    std::string strPassword;
    std::string strMethod;
    std::string strBody;  // a POST's body (by its Content-Length)
    std::string strAuthorization;  // the Authorization header's value, whatever its scheme
  };

  LoopbackHttpServer() : LoopbackHttpServer(true) {}
  virtual ~LoopbackHttpServer() {
    StopServing();
    close(m_fdListen);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return m_iPort; }

  void SetAnswer(const std::string& krstrPath, const Answer& kroAnswer) {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_mAnswers[krstrPath] = kroAnswer;
  }
  void SetBody(const std::string& krstrPath, const std::string& krstrBody) {
    Answer o;
    o.strBody = krstrBody;
    SetAnswer(krstrPath, o);
  }
  // The path's answer to requests whose query holds each of the parameters
  // ("cbr=1&username=lena": both among its "&"-separated items); of two
  // that fit, the one naming more parameters answers.
  void SetAnswerForParameters(const std::string& krstrPath, const std::string& krstrParameters,
                              const Answer& kroAnswer) {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_mParameterAnswers[krstrPath][krstrParameters] = kroAnswer;
  }
  // Answers that are taken one per request before the path's own (a failed
  // first attempt, then a good one).
  void QueueAnswer(const std::string& krstrPath, const Answer& kroAnswer) {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_mQueued[krstrPath].push_back(kroAnswer);
  }
  std::vector<Request> Requests() const {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    return m_vRequests;
  }
  void ClearRequests() {
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_vRequests.clear();
  }

 protected:
  // A derived server starts serving once it is whole and stops before its
  // own members go.
  explicit LoopbackHttpServer(bool fStart) {
    m_fdListen = socket(AF_INET, SOCK_STREAM, 0);
    const int iOn = 1;
    setsockopt(m_fdListen, SOL_SOCKET, SO_REUSEADDR, &iOn, sizeof iOn);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fdListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t cb = sizeof a;
    getsockname(m_fdListen, reinterpret_cast<sockaddr*>(&a), &cb);
    m_iPort = ntohs(a.sin_port);
    listen(m_fdListen, 16);
    if (fStart) Start();
  }
  void Start() { m_oThread = std::thread([this] { Serve(); }); }
  void StopServing() {
    m_fStop = true;
    if (m_oThread.joinable()) m_oThread.join();
  }
  // The connection's transport: plain by default.
  virtual bool BeginConnection(int) { return true; }
  virtual void EndConnection(int) {}
  virtual bool WaitReadable(int fd, int iMs) {
    pollfd oPoll{fd, POLLIN, 0};
    return poll(&oPoll, 1, iMs) > 0;
  }
  virtual ssize_t Read(int fd, char* pch, size_t cb) { return recv(fd, pch, cb, 0); }
  virtual ssize_t Write(int fd, const char* pch, size_t cb) { return send(fd, pch, cb, MSG_NOSIGNAL); }

 private:
  static std::string DecodeBase64(const std::string& krstr) {
    static const std::string kstrAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string strOut;
    int iBits = 0, iCount = 0;
    for (char c : krstr) {
      const size_t i = kstrAlphabet.find(c);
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

  // Under the lock.
  const Answer* ParameterAnswer(const Request& kroRequest) const {
    auto it = m_mParameterAnswers.find(kroRequest.strPath);
    if (it == m_mParameterAnswers.end()) return nullptr;
    const std::string kstrQuery = "&" + kroRequest.strQuery + "&";
    const Answer* kpoBest = nullptr;
    size_t cBest = 0;
    for (const auto& [krstrParameters, kroAnswer] : it->second) {
      size_t cItems = 0;
      bool fAll = true;
      for (size_t i = 0; fAll && i <= krstrParameters.size(); ++cItems) {
        const size_t kiEnd = std::min(krstrParameters.find('&', i), krstrParameters.size());
        fAll = kstrQuery.find("&" + krstrParameters.substr(i, kiEnd - i) + "&") != std::string::npos;
        i = kiEnd + 1;
      }
      if (fAll && cItems > cBest) kpoBest = &kroAnswer, cBest = cItems;
    }
    return kpoBest;
  }

  void Serve() {
    while (!m_fStop) {
      pollfd oPoll{m_fdListen, POLLIN, 0};
      if (poll(&oPoll, 1, 20) <= 0) continue;
      const int fd = accept(m_fdListen, nullptr, nullptr);
      if (fd < 0) continue;
      if (BeginConnection(fd)) Handle(fd);
      EndConnection(fd);
      close(fd);
    }
  }

  void Handle(int fd) {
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
      oRequest.strUser = strPair.substr(0, iColon);
      if (iColon != std::string::npos) oRequest.strPassword = strPair.substr(iColon + 1);
    }
    Answer oAnswer;
    bool fKnown = false;
    {
      std::lock_guard<std::mutex> oLock(m_oMutex);
      m_vRequests.push_back(oRequest);
      auto itQueued = m_mQueued.find(oRequest.strPath);
      if (itQueued != m_mQueued.end() && !itQueued->second.empty()) {
        oAnswer = itQueued->second.front();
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
    while (iSent < strOut.size()) {
      const ssize_t cb = Write(fd, strOut.data() + iSent, strOut.size() - iSent);
      if (cb <= 0) return;
      iSent += static_cast<size_t>(cb);
    }
  }

  int m_fdListen = -1;
  int m_iPort = 0;
  std::atomic<bool> m_fStop{false};
  mutable std::mutex m_oMutex;
  std::map<std::string, Answer> m_mAnswers;
  std::map<std::string, std::vector<Answer>> m_mQueued;
  std::map<std::string, std::map<std::string, Answer>> m_mParameterAnswers;
  std::vector<Request> m_vRequests;
  std::thread m_oThread;
};

}  // namespace ordantest
