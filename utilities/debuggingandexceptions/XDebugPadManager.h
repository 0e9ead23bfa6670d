#pragma once
// The sending side of the debug pad, a viewer program a developer runs to
// watch the debug output live. The viewer is looked for once, at the first
// line of the process; lines then go to it in pieces of at most 255
// characters until a delivery fails. The transport is the platform's debug
// pad mailbox (PlatformDebugPad.h).
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CXString;

class TOOLBASE_API XDebugPadManager {
 public:
  static constexpr int kMaxPieceLength = 255;

  XDebugPadManager();
  virtual ~XDebugPadManager();
  XDebugPadManager(const XDebugPadManager&) = delete;
  XDebugPadManager& operator=(const XDebugPadManager&) = delete;

  // Sends a line, cut into consecutive pieces of 255 characters when longer;
  // returns the connected state after the last piece (1 sent, 0 not sent).
  int AppendDebugMsg(const CXString& krcsLine);
  void Dump() const {}

 protected:
  // Sends one piece of at most 255 characters; returns the connected state.
  int AppendLine(const CXString& krcsPiece);

 private:
  LONG m_lInitialized;  // 0 until the first line looked for the viewer
  LONG m_lConnected;    // 1 while lines go to the viewer
  int m_iViewer;        // the viewer found at the first line, or -1
  UINT m_uMessage;      // the message that announces a line, or 0
};
