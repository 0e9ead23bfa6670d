#pragma once
// The debug pad viewer's mailbox. The viewer is a developer's program that
// shows the debug output of running processes live. Here it is reached
// through a datagram socket named "MfxTraceWindow" in the runtime folder of
// the process's user below the platform root; one datagram carries one
// line of at most 255 UTF-16 units, as UTF-8. The receiver owns what it
// receives, so nothing has to be freed on either side.
#include <string>

#include "PlatformTypes.h"

namespace plat {

// The socket's host path: <root>/run/<SID of the process's user>/MfxTraceWindow.
PLATCORE_API std::string DebugPadSocketPath();

// Sending side. A viewer handle is a socket connected to the viewer; -1 is none.
// Finds the running viewer; -1 when none listens.
PLATCORE_API int DebugPadFindViewer();
// Queues a line without waiting; false when the viewer cannot take it now.
PLATCORE_API bool DebugPadPost(int viewer, const char16_t* text, size_t count);
// Delivers a line, waiting at most `timeoutMs` for room; true once delivered.
PLATCORE_API bool DebugPadSend(int viewer, const char16_t* text, size_t count, int timeoutMs);
PLATCORE_API void DebugPadClose(int viewer);

// The viewer's side, enough for a small viewer and for tests: it binds the
// socket (replacing a stale one) and removes it again when it goes away.
class PLATCORE_API DebugPadListener {
 public:
  DebugPadListener();
  ~DebugPadListener();
  DebugPadListener(const DebugPadListener&) = delete;
  DebugPadListener& operator=(const DebugPadListener&) = delete;

  bool Open();
  bool IsOpen() const { return m_socket >= 0; }
  // Sets the size of the receive queue in bytes (the kernel may round it).
  void SetReceiveBufferSize(int bytes);
  // The next line, waiting at most `timeoutMs`; false when none came.
  bool Receive(std::u16string& line, int timeoutMs);
  void Close();

 private:
  int m_socket;
  std::string m_path;
};

}  // namespace plat
