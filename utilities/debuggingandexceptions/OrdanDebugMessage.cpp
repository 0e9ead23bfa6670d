/*
 * Holds one debug message as plain values: its text and the file, line and method it came from.
 * The getters return strings by value, so a caller's string does not depend on the message staying
 * alive; the bare file name is worked out from the stored path on each call.
 */
#include "OrdanDebugMessage.h"

OrdanDebugMessage::OrdanDebugMessage() : m_dwLineNumber(0) {}

OrdanDebugMessage::OrdanDebugMessage(const CXString& krcsMessageText, const CXString& krcsPathAndFileName,
                                     unsigned uLineNumber, const CXString& krcsMethodName)
    : m_csMessageText(krcsMessageText),
      m_csPathAndFileName(krcsPathAndFileName),
      m_dwLineNumber(uLineNumber),
      m_csMethodName(krcsMethodName) {}

OrdanDebugMessage::OrdanDebugMessage(const OrdanDebugMessage& other) = default;

OrdanDebugMessage& OrdanDebugMessage::operator=(const OrdanDebugMessage& other) {
  // Assigning a message to itself leaves the fields untouched.
  if (this != &other) {
    m_csMessageText = other.m_csMessageText;
    m_csPathAndFileName = other.m_csPathAndFileName;
    m_dwLineNumber = other.m_dwLineNumber;
    m_csMethodName = other.m_csMethodName;
  }
  return *this;
}

OrdanDebugMessage::~OrdanDebugMessage() = default;

CXString OrdanDebugMessage::GetMessageText() const { return m_csMessageText; }
CXString OrdanDebugMessage::GetPathAndFileName() const { return m_csPathAndFileName; }
DWORD OrdanDebugMessage::GetLineNumber() const { return m_dwLineNumber; }
CXString OrdanDebugMessage::GetMethodName() const { return m_csMethodName; }

CXString OrdanDebugMessage::GetFileName() const {
  // Site paths here are below the source root with '/' separators; paths the
  // platform hands over use '\'. Either ends the directory part.
  const int iLength = m_csPathAndFileName.GetLength();
  int iStart = 0;
  // Scans to the end so that the last separator wins, even where both kinds are mixed. For
  // "a/b\c.cpp" the start moves to 2, then 4, leaving "c.cpp"; without a separator it stays 0 and
  // the whole path is the name.
  for (int i = 0; i < iLength; ++i) {
    const WCHAR wc = m_csPathAndFileName[i];
    if (wc == u'\\' || wc == u'/') iStart = i + 1;
  }
  return m_csPathAndFileName.Mid(iStart);
}
