/*
 * Builds the title and text shown for a failed job-ticket file operation. One constructor takes
 * the text's resource ID directly, the other derives it from the exception: by its type, or for a
 * JtkfParseException by its code. Both set the title first through SetJobTicketTitle, and the
 * second finally attaches the exception to the message.
 */
#include "JobTicketUserMessage.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "TextResourceLoader.h"

namespace {

// Resource IDs of the texts, one for each kind of failure. Several exception codes share one text.
constexpr UINT kuParseErrorText = 2431;
constexpr UINT kuWriteErrorText = 1873;
constexpr UINT kuReadErrorText = 1385;
constexpr UINT kuOpenForReadingErrorText = 751;
constexpr UINT kuOpenForWritingErrorText = 2499;
constexpr UINT kuGeneralErrorText = 2472;

}  // namespace

JobTicketUserMessage::JobTicketUserMessage(HWND hwndOwningWindow, UINT uTitleId, const CXString& kcsFileName,
                                           UINT uMessageId)
    : UserMessage(hwndOwningWindow) {
  SetJobTicketTitle(uTitleId, kcsFileName);
  SetMessage(TextResourceLoader::LoadStringW(uMessageId));
}

JobTicketUserMessage::JobTicketUserMessage(HWND hwndOwningWindow, UINT uTitleId, const CXString& kcsFileName,
                                           const std::exception& kroException)
    : UserMessage(hwndOwningWindow) {
  SetJobTicketTitle(uTitleId, kcsFileName);
  // The general text stands unless one of the type tests below matches, so any other
  // std::exception still gives a message.
  UINT uMessageId = kuGeneralErrorText;
  // The first matching type wins. A new test for a class derived from one already listed has to go
  // before its base, or it would never be reached.
  if (const auto* kpoJtkf = dynamic_cast<const JtkfParseException*>(&kroException)) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"JtkfParseException passed in. Get particular code and convert to error message ID.");
    uMessageId = GetMessageIdFromJtkfParseCode(kpoJtkf->GetCode());
  } else if (dynamic_cast<const ExceptionCreateFileForWriting*>(&kroException) != nullptr) {
    uMessageId = kuOpenForWritingErrorText;
  } else if (dynamic_cast<const ExceptionWriteFile*>(&kroException) != nullptr) {
    uMessageId = kuWriteErrorText;
  } else if (dynamic_cast<const ExceptionCreateFileForReading*>(&kroException) != nullptr) {
    uMessageId = kuOpenForReadingErrorText;
  } else if (dynamic_cast<const ExceptionReadFile*>(&kroException) != nullptr) {
    uMessageId = kuReadErrorText;
  }
  SetMessage(TextResourceLoader::LoadStringW(uMessageId));
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Associate this exception with the UserMessage.");
  // Appends "\r\n\r\n" and the exception's identifier for user display.
  SetAssociatedException(kroException);
}

JobTicketUserMessage::JobTicketUserMessage(const JobTicketUserMessage& other) = default;

JobTicketUserMessage& JobTicketUserMessage::operator=(const JobTicketUserMessage& other) = default;

JobTicketUserMessage::~JobTicketUserMessage() = default;

std::unique_ptr<UserMessage> JobTicketUserMessage::Clone() const {
  // Copies through the copy constructor, so the clone keeps this class behind the UserMessage
  // pointer and the caller owns it.
  return std::unique_ptr<UserMessage>(new JobTicketUserMessage(*this));
}

void JobTicketUserMessage::SetJobTicketTitle(UINT uTitleId, const CXString& kcsFileName) {
  // The file name is joined on directly, so any separator has to be part of the title resource.
  SetTitle(TextResourceLoader::LoadStringW(uTitleId) + kcsFileName);
}

UINT JobTicketUserMessage::GetMessageIdFromJtkfParseCode(JtkfParseException::ExceptionCode eCode) const {
  // Groups the numeric codes by the text they share; code 12, for example, gives kuReadErrorText.
  switch (static_cast<int32_t>(eCode)) {
    case 1:
    case 2:
      return kuParseErrorText;
    case 3:
    case 4:
    case 6:
    case 7:
    case 19:
      return kuWriteErrorText;
    case 5:
    case 12:
    case 13:
    case 14:
      return kuReadErrorText;
    case 15:
    case 25:
      return kuOpenForReadingErrorText;
    case 17:
      return kuOpenForWritingErrorText;
    case 8:
    case 9:
    case 10:
    case 11:
    case 16:
    case 18:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      return kuGeneralErrorText;
    default:
      // A code not listed above is reported by the assertion and then still gets the general text.
      X_ASSERT(false, u"Exception code %ld unrecognized!", static_cast<LONG>(eCode));
      return kuGeneralErrorText;
  }
}
