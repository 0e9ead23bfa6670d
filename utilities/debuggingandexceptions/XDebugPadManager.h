#pragma once
// The sending side of the debug pad. The viewer program does not exist on
// this platform; the lines go to the debugger output instead, in the pieces
// of at most 255 characters that the viewer takes.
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
  // returns the result of the last piece (1 sent, 0 not sent).
  int AppendDebugMsg(const CXString& krcsLine);
  void Dump() const {}

 protected:
  // Sends one piece of at most 255 characters.
  int AppendLine(LPCWSTR pszPiece, int cchPiece);

 private:
  LONG m_lInitialized;
  LONG m_lConnected;
};
