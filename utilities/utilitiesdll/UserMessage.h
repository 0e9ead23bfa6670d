#pragma once
// The system's message box for the user: title, text, a severity that picks
// the icon, message-box flags, an optional owner window and an optional
// exception whose identifier ends the text. The flags are kept consistent
// with the severity and the owner-window situation: the icon follows the
// severity; a box without owner, or in a process that may have no
// interactive desktop, is task-modal (and in the latter a service
// notification in the foreground, without owner).
#include <exception>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API UserMessage {
 public:
  enum MessageSeverityEnum : int32_t { MSE_INFORMATION = 1, MSE_WARNING = 2, MSE_ERROR = 3, MSE_QUESTION = 4 };

  explicit UserMessage(HWND hwndOwningWindow = nullptr);
  UserMessage(HWND hwndOwningWindow, const CXString& krcsTitle, const CXString& krcsMessage, UINT uMessageBoxFlags,
              MessageSeverityEnum eSeverity);
  UserMessage(const CXString& krcsTitle, const CXString& krcsMessage, UINT uMessageBoxFlags,
              MessageSeverityEnum eSeverity);
  // Title and text are the strings of the two ids in the thread's text
  // library; a thread that has none first gets the English one beside
  // toolbase.
  UserMessage(UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags, MessageSeverityEnum eSeverity);
  // The same from the library the thread already has; none is loaded here
  // (without one the texts are whatever the loader answers).
  UserMessage(HWND hwndOwningWindow, UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
              MessageSeverityEnum eSeverity);
  virtual ~UserMessage();

  void SetOwningWindow(HWND hwndOwningWindow);
  // The string of the id in the thread's text library.
  void SetTitle(UINT uTitleTextId);
  // The text, followed by the associated exception's identifier when there is one.
  void SetMessage(const CXString& krcsMessage);
  void SetMessage(UINT uMessageTextId);
  void SetMessageSeverity(MessageSeverityEnum eSeverity);
  void SetMessageBoxFlags(UINT uMessageBoxFlags);
  // Appends the exception's identifier to the current text; the exception
  // must outlive every later change of the text.
  void SetAssociatedException(const std::exception& kroException);

  HWND GetOwningWindow() const { return m_hwndOwningWindow; }
  const CXString& GetTitle() const { return m_csTitle; }
  const CXString& GetMessage() const { return m_csMessage; }
  UINT GetMessageBoxFlags() const { return m_uMessageBoxFlags; }
  MessageSeverityEnum GetMessageSeverity() const { return m_eMessageSeverity; }

  // Shows the box; the id of the button pressed, 0 when no box could be shown.
  // An empty title or text is reported as a failed check and shown as it is.
  int Display() const;
  // Sets title, text, flags and severity as the setters do, then shows it.
  int Display(const CXString& krcsTitle, const CXString& krcsMessage, UINT uMessageBoxFlags,
              MessageSeverityEnum eSeverity);
  // The same with the strings of the ids; with an owner, that is set first.
  int Display(UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags, MessageSeverityEnum eSeverity);
  int Display(HWND hwndOwningWindow, UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
              MessageSeverityEnum eSeverity);

 protected:
  UserMessage(const UserMessage& other);
  UserMessage& operator=(const UserMessage& other);

  void SetTitle(const CXString& krcsTitle) { m_csTitle = krcsTitle; }
  CXString ModifyMessageWithExceptionInfo(const CXString& krcsMessage, const std::exception* kpoException) const;

 private:
  void DoCommonConstruction();
  void ModifyFlagsWithSeverityInfo();
  void ModifyFlagsWithWindowInfo();
  // One debug line per flag group value the flags hold.
  void DebugDisplayFlags() const;

  HWND m_hwndOwningWindow;
  CXString m_csTitle;
  CXString m_csMessage;
  UINT m_uMessageBoxFlags;
  MessageSeverityEnum m_eMessageSeverity;
  const std::exception* m_pAssociatedException;
};
