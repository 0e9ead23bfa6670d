#pragma once
// The message the user sees when reading or writing a job-ticket file fails:
// a localised title followed by the file's name, and a text chosen from the
// failure, ending with the exception's identifier. The exception must
// outlive the message and its copies.
#include <exception>
#include <memory>

#include "JtkfParseException.h"
#include "UserMessage.h"

class TOOLBASE_API JobTicketUserMessage : public UserMessage {
 public:
  JobTicketUserMessage(HWND hwndOwningWindow, UINT uTitleId, const CXString& kcsFileName, UINT uMessageId);
  JobTicketUserMessage(HWND hwndOwningWindow, UINT uTitleId, const CXString& kcsFileName,
                       const std::exception& kroException);
  JobTicketUserMessage(const JobTicketUserMessage& other);
  JobTicketUserMessage& operator=(const JobTicketUserMessage& other);
  ~JobTicketUserMessage() override;

  std::unique_ptr<UserMessage> Clone() const;

 private:
  void SetJobTicketTitle(UINT uTitleId, const CXString& kcsFileName);
  UINT GetMessageIdFromJtkfParseCode(JtkfParseException::ExceptionCode eCode) const;
};
