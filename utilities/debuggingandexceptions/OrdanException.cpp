/*
 * Turns a raised exception into text for three readers: the developer, the user and callers of the
 * standard `what`. GetExceptionDescription is the centre: it names the run-time type, adds the
 * location block and the message, and feeds both `what` and the report of DisplayExceptionMessage.
 * Failed checks share the same location block through ProcessFailedAssertion. Debug output from
 * here passes through WriteDebugMessage, which asks the shared DebugMessageManager before any text
 * is made. Reporting runs inside catch handlers, so `what`, ProcessFailedAssertion and
 * DisplayExceptionMessage swallow whatever goes wrong while they build their text.
 */
#include "OrdanException.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <typeinfo>

#include "ByteBuffer.h"
#include "DebugOutput.h"
#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "DriverLoadedContext.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMessage.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"
#include "UserMessage.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UiWindows.h"

namespace {

// Given as the source path of the messages this code writes about itself. It is a wide literal
// because WriteDebugMessage takes wide text, which __FILE__ is not.
const WCHAR kszExceptionFile[] = u"utilities/debuggingandexceptions/OrdanException";
// Size of the buffer in bytes, terminator included, so `what` returns at most 2047 characters.
constexpr size_t kcbNarrowDescription = 2048;

// Text ids of the user message (texts of the text resource libraries).
constexpr UINT kuTitleText = 962;
constexpr UINT kuOutOfMemoryText = 775;

// Categories for the frame lines and for reports that have no categories of their own. The object
// is static, so the returned reference stays valid after the call.
const DebugMessageCategories& InfrastructureCategories() {
  static constexpr DebugMessageCategories s_oCategories =
      DebugMessageCategories::utildll | DebugMessageCategories::errors | DebugMessageCategories::errinfra;
  return s_oCategories;
}

// The gate and the record of one debug message; the text is made only when
// the gate lets it through.
template <class MakeText>
void WriteDebugMessage(const DebugMessageCategories& kroCategories, LPCWSTR pszFile, unsigned uLine,
                       LPCWSTR pszMethod, MakeText makeText) {
  // The plain state tests come first and the category test last, so a switched-off manager costs
  // little. The category test also fills oMatched, which AddMessage needs below, so it cannot be
  // left out for messages known to be wanted.
  DebugMessageManager& rManager = GetDebugMessageManager();
  if (!rManager.IsInitialized() || !rManager.IsEnabled() || !rManager.AreMessagesEnabledByConfiguration()) return;
  DebugMessageCategories oMatched;
  if (!rManager.AllowsMessageWithTheseCategories(kroCategories, oMatched)) return;
  // makeText runs here and nowhere else, before this function returns, which is why callers may
  // pass lambdas that capture locals by reference. Nothing is caught here: an exception from
  // makeText reaches the caller.
  const OrdanDebugMessage oMessage(makeText(), rManager.IsShowFileName() ? CXString(pszFile) : CXString(), uLine,
                                   rManager.IsShowMethod() ? CXString(pszMethod) : CXString());
  rManager.AddMessage(false, kroCategories, oMatched, true, oMessage);
}

// The run-time type name of an object, demangled; the mangled name when
// demangling fails.
std::string TypeNameOf(const std::type_info& kroType) {
  const char* pszMangled = kroType.name();
  int iStatus = 0;
  // With a null buffer the demangler allocates the result with malloc, so it must go back through
  // std::free and not delete[]. For example "14OrdanException" becomes "OrdanException".
  char* pszDemangled = abi::__cxa_demangle(pszMangled, nullptr, nullptr, &iStatus);
  std::string strName(iStatus == 0 && pszDemangled != nullptr ? pszDemangled : pszMangled);
  // A failed demangling leaves a null pointer, which std::free accepts.
  std::free(pszDemangled);
  return strName;
}

// Directory part (up to and including the last separator) and name part.
void SplitPath(const CXString& krcsFile, CXString& rcsDirectory, CXString& rcsName) {
  // Starting at -1 makes a path without a separator work unchanged: Left(0) is empty and Mid(0) is
  // the whole text. For "a/b/C.cpp" iLast ends at 3, giving "a/b/" and "C.cpp".
  int iLast = -1;
  for (int i = 0; i < krcsFile.GetLength(); ++i) {
    // Both kinds of separator count, and they may be mixed in one path; the last one of either
    // kind decides.
    if (krcsFile[i] == u'\\' || krcsFile[i] == u'/') iLast = i;
  }
  rcsDirectory = krcsFile.Left(iLast + 1);
  rcsName = krcsFile.Mid(iLast + 1);
}

// Texts addressed by id come from the calling thread's text library; a thread
// without one gets the English library beside toolbase first.
CXString LoadCustomerText(UINT uTextId) {
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  return TextResourceLoader::LoadStringW(uTextId);
}

}  // namespace

// Stands in for a message whose formatting ran but gave no text, so that the report still says
// something about the cause.
const WCHAR OrdanException::kszEmptyMessageText[] =
    u"A message argument was supplied, but the resulting string is empty. The format string and variable argument "
    u"list for this message causes a crash. Perhaps there's an argument mismatch or one of the arguments is a NULL "
    u"pointer. Look at the message arguments at the file and line number indicated above.";
// Stands in for a message whose formatting threw. OrdanCrtDbgReportHook uses it in its catch
// block, and the other text when the result was merely empty.
const WCHAR OrdanException::kszCrashedArgumentsText[] =
    u"A message argument was supplied, but the resulting string is empty. The argument list for this message "
    u"causes a crash. Some code that executes to marshal the arguments to pass to the format string method causes a "
    u"crash (e.g., a NULL pointer indirection). Look at the message arguments at the file and line number indicated "
    u"above.";

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

OrdanException::OrdanException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                               const CXString& krcsMethod, const ExecutionContextStack* kpoStack)
    : m_csFile(krcsFile),
      m_iLine(iLine),
      m_csMethod(krcsMethod),
      m_csMessage(krcsMessage),
      m_oExecutionContexts(kpoStack != nullptr ? *kpoStack : ExecutionContextStack()),
      m_pszNarrowDescription(nullptr) {}

// Throwing and catching by value may copy the object. The copy starts with a null narrow
// description, because two objects holding one buffer would both delete it; the copy builds its
// own at its first `what`.
OrdanException::OrdanException(const OrdanException& other)
    : std::exception(other),
      m_csFile(other.m_csFile),
      m_iLine(other.m_iLine),
      m_csMethod(other.m_csMethod),
      m_csMessage(other.m_csMessage),
      m_oExecutionContexts(other.m_oExecutionContexts),
      m_pszNarrowDescription(nullptr) {}

// The narrow description belongs to one object: an assigned object drops its
// own and makes a new one when asked.
OrdanException& OrdanException::operator=(const OrdanException& other) {
  // Without this test a self-assignment would free the narrow description and leave a pointer
  // obtained from `what` dangling.
  if (this != &other) {
    m_csFile = other.m_csFile;
    m_iLine = other.m_iLine;
    m_csMethod = other.m_csMethod;
    m_csMessage = other.m_csMessage;
    m_oExecutionContexts = other.m_oExecutionContexts;
    // Dropped only after the members are copied. The old text describes the old values, and the
    // null makes the next `what` start afresh.
    delete[] m_pszNarrowDescription;
    m_pszNarrowDescription = nullptr;
  }
  return *this;
}

OrdanException::~OrdanException() { delete[] m_pszNarrowDescription; }

// ---------------------------------------------------------------------------
// Accessors and descriptions
// ---------------------------------------------------------------------------

CXString OrdanException::GetExceptionLocationFileName() const { return m_csFile; }
// The line is kept as int but handed out unsigned, which is what the %04u of the user identifier
// expects.
DWORD OrdanException::GetExceptionLocationLineNumber() const { return static_cast<DWORD>(m_iLine); }
CXString OrdanException::GetExceptionLocationFunctionName() const { return m_csMethod; }
CXString OrdanException::GetExceptionMesage() const { return m_csMessage; }
const ExecutionContextStack& OrdanException::GetExecutionContextStack() const { return m_oExecutionContexts; }

// typeid on the dereferenced object gives the dynamic type, so derived classes need no override.
// Called from a constructor or destructor, it would name the class being built or destroyed at
// that moment.
CXString OrdanException::GetExceptionType() const { return CXString(TypeNameOf(typeid(*this)).c_str()); }

CXString OrdanException::GetExceptionIdentifierForUserDisplay() const {
  return GetExceptionTypeByNumericCode() +
         OrdanUtilities::SafeFormatString(u":%04u", GetExceptionLocationLineNumber());
}

CXString OrdanException::GetExceptionIdentifierForUserDisplay(const std::exception& kroException) {
  // The pointer form of dynamic_cast answers null for a foreign exception, where the reference
  // form would throw std::bad_cast.
  if (const OrdanException* kpo = dynamic_cast<const OrdanException*>(&kroException)) {
    return kpo->GetExceptionIdentifierForUserDisplay();
  }
  return CXString(u"000:000:000");
}

bool OrdanException::IsOrdanException(const std::exception& kroException) {
  return dynamic_cast<const OrdanException*>(&kroException) != nullptr;
}

// The text is built from labelled lines, each ended by CR LF. For "src/a.cpp" the Path line shows
// "src/" and the File line "a.cpp"; without a separator the Path line stays empty but is still
// written.
CXString OrdanException::GetLocationAndMessageDescription(const CXString& krcsMessage, const CXString& krcsFile,
                                                          int iLine, const CXString& krcsMethod,
                                                          const ExecutionContextStack* kpoStack) {
  CXString csDirectory;
  CXString csName;
  SplitPath(krcsFile, csDirectory, csName);
  CXString cs = OrdanUtilities::SafeFormatString(u"Path:\t%s\r\n", csDirectory.GetLpcwstr());
  cs += OrdanUtilities::SafeFormatString(u"File:\t%s\r\n", csName.GetLpcwstr());
  cs += OrdanUtilities::SafeFormatString(u"Method:\t%s()\r\n", krcsMethod.GetLpcwstr());
  cs += OrdanUtilities::SafeFormatString(u"Line:\t%u\r\n", static_cast<unsigned>(iLine));
  // A null stack leaves the part out altogether. Callers use this to hide an empty stack.
  if (kpoStack != nullptr) {
    const CXString csStack = kpoStack->GetMultiLineDisplayString(true);
    cs += OrdanUtilities::SafeFormatString(u"%s", csStack.GetLpcwstr());
  }
  // The message is appended and not formatted, so percent signs in it are harmless. An empty
  // message also drops the "Details:" heading.
  if (!krcsMessage.IsEmpty()) {
    cs += u"\r\nDetails:\r\n\t";
    cs += krcsMessage;
    cs += u"\r\n";
  }
  return cs;
}

CXString OrdanException::GetExceptionDescription(const std::exception& kroException) {
  // Set before the try so that there is a usable text to return even when finding the type name
  // fails.
  CXString csDescription(u"Object of std::exception");
  // Declared outside the try because the code after it needs the result: a non-null value there
  // means that describing an OrdanException failed part of the way.
  const OrdanException* kpoOrdan = nullptr;
  try {
    // %S takes a narrow string inside a wide format, matching the std::string from TypeNameOf.
    // That temporary lives until the end of the statement, so its c_str() is valid during the
    // formatting.
    csDescription = OrdanUtilities::SafeFormatString(u"Object of %S", TypeNameOf(typeid(kroException)).c_str());
    kpoOrdan = dynamic_cast<const OrdanException*>(&kroException);
    if (kpoOrdan != nullptr) {
      csDescription += u" thrown from:\r\n\r\n";
      // An exception raised without contexts shows no execution-context part.
      const ExecutionContextStack* kpoStack =
          kpoOrdan->m_oExecutionContexts.GetDepth() != 0 ? &kpoOrdan->m_oExecutionContexts : nullptr;
      csDescription += GetLocationAndMessageDescription(kpoOrdan->m_csMessage, kpoOrdan->m_csFile,
                                                        kpoOrdan->m_iLine, kpoOrdan->m_csMethod, kpoStack);
      // The COM part is found by a cast and not by a virtual call, so a new exception class that
      // wants extra text here needs its own branch.
      if (const OrdanComException* kpoCom = dynamic_cast<const OrdanComException*>(kpoOrdan)) {
        csDescription += u"\n\t";
        csDescription += OrdanComException::GetAdditionalExceptionDescription(kpoCom);
        csDescription += u"\n\n";
      }
      return csDescription;
    }
  } catch (...) {
  }
  // An OrdanException's own `what` describes it through this function again,
  // so it is not asked.
  bool fAdded = false;
  // A foreign exception's `what` is unknown code, so it runs in its own try; if it throws, returns
  // null or returns an empty text, fAdded stays false and the standard sentence follows.
  if (kpoOrdan == nullptr) {
    try {
      const char* pszWhat = kroException.what();
      if (pszWhat != nullptr && *pszWhat != '\0') {
        csDescription += OrdanUtilities::SafeFormatString(u"\r\n\r\n\t%S\r\n", pszWhat);
        fAdded = true;
      }
    } catch (...) {
    }
  }
  // Also reached when an OrdanException could not be described fully; the text gathered so far is
  // kept. The append can itself fail for want of memory, and then the description is returned
  // without it.
  if (!fAdded) {
    try {
      csDescription += u"\r\n\r\n\tNo additional information available.\r\n";
    } catch (...) {
    }
  }
  return csDescription;
}

// Builds the description anew at each call, since derived state or an assignment may have changed
// it. The method is noexcept, so anything escaping the try would end the process.
const char* OrdanException::what() const noexcept {
  try {
    ByteBuffer oNarrow;
    oNarrow.appendAscii(GetExceptionDescription(*this));
    // A description that does not fit is cut; the text is always terminated.
    const size_t cb = oNarrow.size() < kcbNarrowDescription ? oNarrow.size() : kcbNarrowDescription - 1;
    // The length above is 2047 at most: a text of 5000 bytes is cut to 2047 and the terminator
    // lands at index 2047, the last byte. The new buffer is filled before the old one is deleted,
    // so a failed allocation leaves the earlier text intact.
    char* pszBuffer = new char[kcbNarrowDescription];
    if (cb != 0) std::memcpy(pszBuffer, oNarrow.data(), cb);
    pszBuffer[cb] = '\0';
    delete[] m_pszNarrowDescription;
    m_pszNarrowDescription = pszBuffer;
  } catch (...) {
    // After a failure an earlier description is still returned if there is one. The literal is
    // returned directly and not stored in the member, because the destructor would delete[] it.
    if (m_pszNarrowDescription == nullptr) return "OrdanException";
  }
  return m_pszNarrowDescription;
}

void OrdanException::Dump() const {}

// ---------------------------------------------------------------------------
// Failed checks and debugger hooks
// ---------------------------------------------------------------------------

bool OrdanException::ProcessFailedAssertion(const CXString& krcsBannerTitle, const CXString& krcsCondition,
                                            const CXString& krcsMessage, bool fMessageless,
                                            const CXString& krcsMessageArguments, const CXString& krcsFile,
                                            int iLine, const CXString& krcsMethod, bool fWithStack,
                                            const ExecutionContextStack* kpoStack,
                                            const DebugMessageCategories& kroCategories) {
  // Runs at the place of a failed check, so an error while reporting is swallowed and must not
  // replace the failure itself.
  try {
    static const WCHAR kszMethod[] = u"OrdanException::ProcessFailedAssertion";
    // The frame lines use the infrastructure categories while the report uses the caller's. A
    // category setting may therefore admit one and not the other.
    WriteDebugMessage(InfrastructureCategories(), kszExceptionFile, __LINE__, kszMethod, [] {
      return CXString(u"\n\n\n>========================= Failed Assertion ============================<");
    });
    DebugMessageManager& rManager = GetDebugMessageManager();
    // Indents the report between its two frame lines. The level belongs to the manager, so each
    // increment here needs its decrement below.
    rManager.IncrementIndentLevel();
    // The report is taken as it is: it is no format. It is made only for a
    // manager that takes it: describing the place and the execution context
    // costs more than most checks that fail.
    WriteDebugMessage(kroCategories, krcsFile, static_cast<unsigned>(iLine), krcsMethod, [&] {
      CXString csReport;
      // Checks without a condition text get no "Failed Condition" line. The location block follows
      // in either case.
      if (!krcsCondition.IsEmpty()) {
        csReport = OrdanUtilities::SafeFormatString(u"Failed Condition:\t%s\r\n\r\n", krcsCondition.GetLpcwstr());
      }
      csReport += GetLocationAndMessageDescription(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack);
      CXString cs(u"\r\n");
      cs += krcsBannerTitle;
      cs += u"\r\n\r\n";
      cs += csReport;
      return cs;
    });
    rManager.DecrementIndentLevel();
    WriteDebugMessage(InfrastructureCategories(), kszExceptionFile, __LINE__, kszMethod, [] {
      return CXString(u"\n>========================= End, Failed Assertion =======================<\n\n\n");
    });
  } catch (...) {
  }
  // Callers read the answer as "break into the debugger", so their DebugBreak calls are not
  // reached through it.
  return false;
}

bool OrdanException::AllowForExceptionDebug(const CXString& krcsExceptionClass, const CXString& krcsThrowMessage,
                                            const CXString& krcsFile, int iLine, const CXString& krcsMethod,
                                            bool fThrowing, const ExecutionContextStack* kpoStack,
                                            const DebugMessageCategories& kroCategories) {
  return false;
}

int OrdanException::OrdanCrtDbgReportHook(int iReportType, WCHAR* pszMessage, int* piReturnValue) {
  LPCWSTR pszTypeName = nullptr;
  switch (iReportType) {
    case 0:
      pszTypeName = u"_CRT_WARN";
      break;
    case 1:
      pszTypeName = u"_CRT_ERROR";
      break;
    case 2:
      pszTypeName = u"_CRT_ASSERT";
      break;
    default:
      // The name assigned after this line keeps pszTypeName from being null in the format below,
      // should control come back from the macro.
      X_UNREACHABLE(u"Missing case in reportType switch statement for %d", iReportType);
      pszTypeName = u"<Unknown!>";
      break;
  }
  // The runtime library the report comes from: the C++ runtime of the
  // platform's compiler.
  static const WCHAR kszReportFormat[] = u"\n %s_CrtDbgReport %s:\n\n%s";
  CXString csReport;
  try {
    // Report type 2 with the message "x" gives " libstdc++ _CrtDbgReport _CRT_ASSERT:", a blank
    // line and "x". A null message is replaced by an empty one before it reaches %s.
    csReport = OrdanUtilities::SafeFormatString(kszReportFormat, u"libstdc++ ", pszTypeName,
                                                pszMessage != nullptr ? static_cast<LPCWSTR>(pszMessage) : u"");
    if (csReport.IsEmpty()) csReport = kszEmptyMessageText;
  } catch (...) {
    csReport = kszCrashedArgumentsText;
  }
  bool fBreak = ProcessFailedAssertion(
      u"X_ASSERT...() Failure!", u"_CrtDbgReport_Called", csReport, false, CXString(), kszExceptionFile,
      __LINE__, u"OrdanException::OrdanCrtDbgReportHook", true,
      &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), InfrastructureCategories());
  if (fBreak) DebugBreak();
  return 1;
}

// ---------------------------------------------------------------------------
// The reaction of a boundary
// ---------------------------------------------------------------------------

void OrdanException::GetCustomerMessageIDsForException(const std::exception* kpoException, UINT& ruFirstTextId,
                                                       UINT& ruSecondTextId) {
  // A null exception, as from a catch-all handler, casts to null and falls through to the third
  // branch below.
  const OrdanException* kpoOrdan = dynamic_cast<const OrdanException*>(kpoException);
  const std::string strType = kpoOrdan != nullptr ? TypeNameOf(typeid(*kpoOrdan)) : std::string();
  // Compared by the exact name of the most derived type, which avoids depending on those classes'
  // headers. Renaming one, moving it into a namespace or deriving from it silently sends it to the
  // general texts.
  if (kpoOrdan != nullptr && strType == "JtkfParseException") {
    ruFirstTextId = 2200;
    ruSecondTextId = 324;
  } else if (kpoOrdan != nullptr && (strType == "ExceptionCreateFileForReading" || strType == "ExceptionReadFile")) {
    ruFirstTextId = 2951;
    ruSecondTextId = 2172;
  } else if (kpoException == nullptr || kpoOrdan != nullptr) {
    // The general pair serves a null exception and the remaining OrdanExceptions; foreign
    // exceptions share its first text but get a different second one.
    ruFirstTextId = 766;
    ruSecondTextId = 2878;
  } else {
    ruFirstTextId = 766;
    ruSecondTextId = 3782;
  }
}

CXString OrdanException::GetCustomerTitleString(HWND hwndCurrentWindow, UINT uTitleTextId) {
  if (uTitleTextId != 0) LoadCustomerText(uTitleTextId);  // the window text or text 962 replaces it
  return GetCustomerTitleString(hwndCurrentWindow, CXString());
}

CXString OrdanException::GetCustomerTitleString(HWND hwndCurrentWindow, const CXString& krcsTitle) {
  CXString csTitle;
  if (hwndCurrentWindow != nullptr) {
    // The count passed to GetWindowTextW includes the terminator, so a longer caption is cut to
    // 254 characters.
    WCHAR szText[255] = {};
    // Zero means either a failure or an empty caption; both lead on to the parent window.
    if (GetWindowTextW(hwndCurrentWindow, szText, 255) > 0) {
      csTitle = szText;
    } else if (HWND hwndParent = GetParent(hwndCurrentWindow)) {
      if (GetWindowTextW(hwndParent, szText, 255) > 0) {
        csTitle = szText;
      } else {
        // Read at once, because the calls made for the debug message could change the thread's
        // last error.
        const DWORD dwError = GetLastError();
        WriteDebugMessage(DebugMessageCategories::utildll | DebugMessageCategories::errinfra,
                          kszExceptionFile, __LINE__, u"OrdanException::GetCustomerTitleString", [&] {
                            const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, true);
                            // The handles are narrowed to their low 32 bits to match %lx.
                            return OrdanUtilities::SafeFormatString(
                                u"Failed GetWindowText() for hwndCurrentWindow (0x%lx) or its parent (0x%lx) %s",
                                static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hwndCurrentWindow)),
                                static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(hwndParent)),
                                csError.GetLpcwstr());
                          });
      }
    }
  }
  // Catches all the ways to end up without a title: no window, no parent, or no caption on either.
  if (csTitle.IsEmpty()) csTitle = LoadCustomerText(kuTitleText);
  return csTitle;
}

bool OrdanException::IsWantOfMemory(const std::exception* kpoException) {
  // Casting a null pointer yields null, so a null exception answers false without a test of its
  // own.
  const auto* kpoSystem = dynamic_cast<const std::system_error*>(kpoException);
  // The cast also accepts classes derived from std::bad_alloc. On the other side, any
  // std::system_error with this code counts, wherever it was raised, not only one from starting a
  // thread.
  return dynamic_cast<const std::bad_alloc*>(kpoException) != nullptr ||
         (kpoSystem != nullptr && kpoSystem->code() == std::errc::resource_unavailable_try_again);
}

void OrdanException::DisplayExceptionMessage(bool fForceInReleaseBuild, bool fSuppressInReleaseBuild,
                                             const std::exception* kpoException, const CXString& krcsFile,
                                             int iLine, const CXString& krcsMethod,
                                             const ExecutionContextStack* kpoStack, HWND hwndOwner,
                                             UINT uTitleTextId, const CXString& krcsAdditionalText) {
  CXString csTitle;
  try {
    // Has its own try so that a title that cannot be found becomes an empty one and the exception
    // is still reported.
    csTitle = GetCustomerTitleString(hwndOwner, uTitleTextId);
  } catch (...) {
  }
  DisplayExceptionMessage(fForceInReleaseBuild, fSuppressInReleaseBuild, kpoException, krcsFile, iLine, krcsMethod,
                          kpoStack, hwndOwner, csTitle, krcsAdditionalText);
}

void OrdanException::DisplayExceptionMessage(bool fForceInReleaseBuild, bool fSuppressInReleaseBuild,
                                             const std::exception* kpoException, const CXString& krcsFile,
                                             int iLine, const CXString& krcsMethod,
                                             const ExecutionContextStack* kpoStack, HWND hwndOwner,
                                             const CXString& krcsTitle, const CXString& krcsAdditionalText) {
  static const WCHAR kszMethod[] = u"OrdanException::DisplayExceptionMessage";
  try {
    // The contradiction is reported but does not stop the work. Suppressing then wins, because
    // fShowUser tests it first.
    if (fForceInReleaseBuild && fSuppressInReleaseBuild) {
      if (ProcessFailedAssertion(
              u"X_ASSERT...() Failure!", u"(!fForceInReleaseBuild || !fSuppressInReleaseBuild)",
              u"It's not legal for both of these parameters to be 'true'!", false, CXString(),
              kszExceptionFile, __LINE__, kszMethod, true,
              &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), InfrastructureCategories())) {
        DebugBreak();
      }
    }

    // Tested before anything longer is built, since memory is short: two texts are loaded, shown,
    // and the method returns. No developer report follows, and fShowUser has no part in this case.
    if (IsWantOfMemory(kpoException)) {
      UserMessage oMessage(hwndOwner, LoadCustomerText(kuTitleText), LoadCustomerText(kuOutOfMemoryText), 0,
                           UserMessage::MSE_ERROR);
      oMessage.Display();
      return;
    }

    // The spooler, the print isolation host and the filter pipeline never
    // show it; applications, the 32-bit print host and an unknown host do.
    const bool fShowUser = !fSuppressInReleaseBuild &&
                           (fForceInReleaseBuild || (!OrdanUtilities::MayBeANonInteractiveProcess() &&
                                                     !DriverLoadedContext().IsSpoolerOrFilterPipelineExeContext()));

    UINT uFirstTextId = 0;
    UINT uSecondTextId = 0;
    // Suppressing rules out the message; forcing skips both process tests; with neither flag, both
    // tests must find no objection.
    if (fShowUser) {
      const CXString csShownTitle = GetCustomerTitleString(hwndOwner, CXString());
      GetCustomerMessageIDsForException(kpoException, uFirstTextId, uSecondTextId);
      const CXString csShownMessage = LoadCustomerText(uFirstTextId) + u"\r\n\r\n" + LoadCustomerText(uSecondTextId);
      UserMessage oMessage(hwndOwner, csShownTitle, csShownMessage, 0, UserMessage::MSE_ERROR);
      // A catch-all handler has no exception object to associate.
      if (kpoException != nullptr) oMessage.SetAssociatedException(*kpoException);
      oMessage.Display();
    }

    // The developer text, whether or not the user saw a message.
    const CXString csCustomerTitle = GetCustomerTitleString(hwndOwner, CXString());
    // Asked again because both ids are still 0 when the user was shown nothing, and the report
    // quotes the customer's message in either case.
    GetCustomerMessageIDsForException(kpoException, uFirstTextId, uSecondTextId);
    const CXString csCustomerMessage = LoadCustomerText(uFirstTextId) + u"\r\n\r\n" + LoadCustomerText(uSecondTextId);

    const CXString csStack = kpoStack != nullptr ? kpoStack->GetMultiLineDisplayString(true)
                                                 : CXString(u"<ExecutionContextStack Unavailable>");
    CXString csDeveloper = OrdanUtilities::SafeFormatString(u"Location of catch: %s (line %ld); %s\r\n\r\n",
                                                            krcsFile.GetLpcwstr(), static_cast<LONG>(iLine),
                                                            csStack.GetLpcwstr());
    // For a null exception there is no type, place or message to describe, so a fixed sentence
    // takes the description's place.
    csDeveloper += kpoException != nullptr
                       ? GetExceptionDescription(*kpoException)
                       : CXString(u"An unexpected error occurred in the Ordan Printer Driver Product DLL.");
    if (!krcsAdditionalText.IsEmpty()) {
      csDeveloper += u"\r\n\r\n";
      csDeveloper += krcsAdditionalText;
    }
    csDeveloper +=
        u"\r\n\r\nThis untranslated message will not appear in releases intended for customers. Please report this "
        u"to development in case further action is needed. ";
    if (fSuppressInReleaseBuild) csDeveloper += u"NOTE: A customer would NOT see any message in this case. ";
    csDeveloper += OrdanUtilities::SafeFormatString(
        u"The customer's message (if visible) would look like this (Title: Message) ->\r\n\r\n\"%s: %s\"\r\n",
        csCustomerTitle.GetLpcwstr(), csCustomerMessage.GetLpcwstr());
    csDeveloper +=
        u"\r\nSelect OK to ignore the exception and continue execution following the catch block. The application "
        u"will probably be unstable, but it might enable you to save your work. Select Cancel to re-throw the "
        u"exception. If that is not caught, the application will crash, but it may allow a debugger to be used. ";

    // Frame and details alike go out under the infrastructure categories and this method's own
    // place. The place of the catch appears only in the text.
    WriteDebugMessage(InfrastructureCategories(), kszExceptionFile, __LINE__, kszMethod, [] {
      return CXString(u"\n\n\n>========================= Exception caught ========================<");
    });
    DebugMessageManager& rManager = GetDebugMessageManager();
    rManager.IncrementIndentLevel();
    // The finished text goes in as an argument of %s, so percent signs from exception messages or
    // paths are not read as format codes.
    WriteDebugMessage(InfrastructureCategories(), kszExceptionFile, __LINE__, kszMethod, [&] {
      return OrdanUtilities::SafeFormatString(u"Caught in %s! Details: %s", krcsMethod.GetLpcwstr(),
                                              csDeveloper.GetLpcwstr());
    });
    rManager.DecrementIndentLevel();
    WriteDebugMessage(InfrastructureCategories(), kszExceptionFile, __LINE__, kszMethod, [] {
      return CXString(u"\n>========================== End, Exception =========================<\n\n\n");
    });
  } catch (...) {
  }
}
