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
  virtual ~LoopbackHttpServer();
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
  explicit LoopbackHttpServer(bool fStart);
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
  static std::string DecodeBase64(const std::string& krstr);
  // Under the lock.
  const Answer* ParameterAnswer(const Request& kroRequest) const;
  void Serve();
  void Handle(int fd);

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
