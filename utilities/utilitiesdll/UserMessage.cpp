#include "UserMessage.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {

constexpr UINT kuIconMask = 0x70;
constexpr UINT kuIconInformation = 0x40;
constexpr UINT kuIconWarning = 0x30;
constexpr UINT kuIconError = 0x10;
constexpr UINT kuIconQuestion = 0x20;
constexpr UINT kuTaskModal = 0x2000;
constexpr UINT kuServiceNotificationAndForeground = 0x210000;

}  // namespace

UserMessage::UserMessage(HWND hwndOwningWindow)
    : m_hwndOwningWindow(hwndOwningWindow),
      m_uMessageBoxFlags(0),
      m_eMessageSeverity(MSE_ERROR),
      m_pAssociatedException(nullptr) {
  DoCommonConstruction();
}

UserMessage::UserMessage(HWND hwndOwningWindow, const CXString& krcsTitle, const CXString& krcsMessage,
                         UINT uMessageBoxFlags, MessageSeverityEnum eSeverity)
    : m_hwndOwningWindow(hwndOwningWindow),
      m_csTitle(krcsTitle),
      m_csMessage(krcsMessage),
      m_uMessageBoxFlags(uMessageBoxFlags),
      m_eMessageSeverity(eSeverity),
      m_pAssociatedException(nullptr) {
  DoCommonConstruction();
}

UserMessage::UserMessage(UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity)
    : m_hwndOwningWindow(nullptr),
      m_uMessageBoxFlags(uMessageBoxFlags),
      m_eMessageSeverity(eSeverity),
      m_pAssociatedException(nullptr) {
  // A thread that never chose a library still gets readable texts.
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  SetTitle(uTitleTextId);
  SetMessage(uMessageTextId);
  DoCommonConstruction();
}

UserMessage::UserMessage(HWND hwndOwningWindow, UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity)
    : m_hwndOwningWindow(hwndOwningWindow),
      m_uMessageBoxFlags(uMessageBoxFlags),
      m_eMessageSeverity(eSeverity),
      m_pAssociatedException(nullptr) {
  SetTitle(uTitleTextId);
  SetMessage(uMessageTextId);
  DoCommonConstruction();
}

UserMessage::UserMessage(const CXString& krcsTitle, const CXString& krcsMessage, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity)
    : UserMessage(nullptr, krcsTitle, krcsMessage, uMessageBoxFlags, eSeverity) {}

UserMessage::UserMessage(const UserMessage& other)
    : m_hwndOwningWindow(other.m_hwndOwningWindow),
      m_csTitle(other.m_csTitle),
      m_csMessage(other.m_csMessage),
      m_uMessageBoxFlags(other.m_uMessageBoxFlags),
      m_eMessageSeverity(other.m_eMessageSeverity),
      m_pAssociatedException(other.m_pAssociatedException) {
  DoCommonConstruction();
}

UserMessage& UserMessage::operator=(const UserMessage& other) = default;

UserMessage::~UserMessage() = default;

void UserMessage::SetOwningWindow(HWND hwndOwningWindow) {
  m_hwndOwningWindow = hwndOwningWindow;
  ModifyFlagsWithWindowInfo();
}

void UserMessage::SetTitle(UINT uTitleTextId) { m_csTitle = TextResourceLoader::LoadStringW(uTitleTextId); }

void UserMessage::SetMessage(const CXString& krcsMessage) {
  m_csMessage = ModifyMessageWithExceptionInfo(krcsMessage, m_pAssociatedException);
}

void UserMessage::SetMessage(UINT uMessageTextId) { SetMessage(TextResourceLoader::LoadStringW(uMessageTextId)); }

void UserMessage::SetMessageSeverity(MessageSeverityEnum eSeverity) {
  m_eMessageSeverity = eSeverity;
  ModifyFlagsWithSeverityInfo();
}

void UserMessage::SetMessageBoxFlags(UINT uMessageBoxFlags) {
  m_uMessageBoxFlags = uMessageBoxFlags;
  ModifyFlagsWithSeverityInfo();
  ModifyFlagsWithWindowInfo();
}

void UserMessage::SetAssociatedException(const std::exception& kroException) {
  m_pAssociatedException = &kroException;
  m_csMessage = ModifyMessageWithExceptionInfo(m_csMessage, m_pAssociatedException);
}

CXString UserMessage::ModifyMessageWithExceptionInfo(const CXString& krcsMessage,
                                                     const std::exception* kpoException) const {
  if (kpoException == nullptr) return krcsMessage;
  return krcsMessage + u"\r\n\r\n" + OrdanException::GetExceptionIdentifierForUserDisplay(*kpoException);
}

void UserMessage::DoCommonConstruction() {
  ModifyFlagsWithSeverityInfo();
  ModifyFlagsWithWindowInfo();
}

void UserMessage::ModifyFlagsWithSeverityInfo() {
  X_DEBUG_MSG(DebugMessageCategories(), u"Original flags = 0x%lx", m_uMessageBoxFlags);
  UINT uIcon = kuIconError;
  switch (m_eMessageSeverity) {
    case MSE_INFORMATION:
      uIcon = kuIconInformation;
      break;
    case MSE_WARNING:
      uIcon = kuIconWarning;
      break;
    case MSE_QUESTION:
      uIcon = kuIconQuestion;
      break;
    default:
      break;
  }
  m_uMessageBoxFlags = (m_uMessageBoxFlags & ~kuIconMask) | uIcon;
  X_DEBUG_MSG(DebugMessageCategories(), u"Resulting flags = 0x%lx", m_uMessageBoxFlags);
}

void UserMessage::ModifyFlagsWithWindowInfo() {
  X_DEBUG_MSG(DebugMessageCategories(), u"Original flags = 0x%lx", m_uMessageBoxFlags);
  if (OrdanUtilities::MayBeANonInteractiveProcess()) {
    m_uMessageBoxFlags |= kuServiceNotificationAndForeground;
    m_hwndOwningWindow = nullptr;
  }
  if (m_hwndOwningWindow != nullptr) {
    m_uMessageBoxFlags &= ~kuTaskModal;
  } else {
    m_uMessageBoxFlags |= kuTaskModal;
  }
  X_DEBUG_MSG(DebugMessageCategories(), u"Resulting flags = 0x%lx", m_uMessageBoxFlags);
}

int UserMessage::Display() const {
  X_ASSERT(!m_csTitle.IsEmpty(), u"Title text is not specified! Message text is '%s'.", m_csMessage.GetLpcwstr());
  X_ASSERT(!m_csMessage.IsEmpty(), u"Message text is not specified! Title text is '%s'.", m_csTitle.GetLpcwstr());
  const int iResult = MessageBoxW(m_hwndOwningWindow, m_csMessage, m_csTitle, m_uMessageBoxFlags);
  X_DEBUG_MSG(DebugMessageCategories(), u"hwnd=0x%p, title='%s', message='%s'",
              static_cast<const void*>(m_hwndOwningWindow), m_csTitle.GetLpcwstr(), m_csMessage.GetLpcwstr());
  X_DEBUG_MSG(DebugMessageCategories(), u"Flags = 0x%lx, which breaks down to:", m_uMessageBoxFlags);
  DebugDisplayFlags();
  return iResult;
}

int UserMessage::Display(const CXString& krcsTitle, const CXString& krcsMessage, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity) {
  m_csTitle = krcsTitle;
  SetMessage(krcsMessage);
  SetMessageBoxFlags(uMessageBoxFlags);
  SetMessageSeverity(eSeverity);
  return Display();
}

int UserMessage::Display(UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity) {
  return Display(TextResourceLoader::LoadStringW(uTitleTextId), TextResourceLoader::LoadStringW(uMessageTextId),
                 uMessageBoxFlags, eSeverity);
}

int UserMessage::Display(HWND hwndOwningWindow, UINT uTitleTextId, UINT uMessageTextId, UINT uMessageBoxFlags,
                         MessageSeverityEnum eSeverity) {
  SetOwningWindow(hwndOwningWindow);
  return Display(uTitleTextId, uMessageTextId, uMessageBoxFlags, eSeverity);
}

void UserMessage::DebugDisplayFlags() const {
  // Each group (buttons, icon, modality) is named by its value; aliases of
  // one value are all written. What no line names is summed up at the end.
  struct FlagLine {
    UINT uGroupMask;
    UINT uValue;
    const WCHAR* pszLine;
  };
  static const FlagLine kaoLines[] = {
      {MB_TYPEMASK, MB_OK, u"\t MB_OK"},
      {MB_TYPEMASK, MB_OKCANCEL, u"\t MB_OKCANCEL"},
      {MB_TYPEMASK, MB_YESNO, u"\t MB_YESNO"},
      {MB_TYPEMASK, MB_YESNOCANCEL, u"\t MB_YESNOCANCEL"},
      {MB_ICONMASK, MB_ICONWARNING, u"\t MB_ICONWARNING"},
      {MB_ICONMASK, MB_ICONEXCLAMATION, u"\t MB_ICONEXCLAMATION"},
      {MB_ICONMASK, MB_ICONINFORMATION, u"\t MB_ICONINFORMATION"},
      {MB_ICONMASK, MB_ICONQUESTION, u"\t MB_ICONQUESTION"},
      {MB_ICONMASK, MB_ICONERROR, u"\t MB_ICONERROR"},
      {MB_ICONMASK, MB_ICONHAND, u"\t MB_ICONSTOP"},
      {MB_ICONMASK, MB_ICONHAND, u"\t MB_ICONHAND"},
      {MB_SYSTEMMODAL | MB_TASKMODAL, MB_APPLMODAL, u"\t MB_APPLMODAL"},
      {MB_SYSTEMMODAL | MB_TASKMODAL, MB_SYSTEMMODAL, u"\t MB_SYSTEMMODAL"},
      {MB_SYSTEMMODAL | MB_TASKMODAL, MB_TASKMODAL, u"\t MB_TASKMODAL"},
  };
  UINT uLeft = m_uMessageBoxFlags;
  for (const FlagLine& koLine : kaoLines) {
    if ((m_uMessageBoxFlags & koLine.uGroupMask) != koLine.uValue) continue;
    X_DEBUG_MSG(DebugMessageCategories(), koLine.pszLine);
    uLeft &= ~koLine.uValue;
  }
  if (uLeft != 0) X_DEBUG_MSG(DebugMessageCategories(), u"\t <other stuff we don't usually care about>");
}
