#pragma once
// The record of one debug message: text, source path, line and method. Every
// message site builds one and hands it to DebugMessageManager::AddMessage.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OrdanDebugMessage {
 public:
  OrdanDebugMessage();
  OrdanDebugMessage(const CXString& krcsMessageText, const CXString& krcsPathAndFileName, unsigned uLineNumber,
                    const CXString& krcsMethodName);
  OrdanDebugMessage(const OrdanDebugMessage& other);
  OrdanDebugMessage& operator=(const OrdanDebugMessage& other);
  ~OrdanDebugMessage();

  CXString GetMessageText() const;
  CXString GetPathAndFileName() const;
  DWORD GetLineNumber() const;
  CXString GetMethodName() const;
  // The part of the path after its last separator; the whole path when it
  // has none.
  CXString GetFileName() const;

 private:
  CXString m_csMessageText;
  CXString m_csPathAndFileName;  // empty when the configuration hides file names
  DWORD m_dwLineNumber;
  CXString m_csMethodName;  // empty when the configuration hides methods
};
