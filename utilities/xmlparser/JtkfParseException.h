#pragma once
// The exception of the family that reports a failure to read or write the
// system's XML documents (job tickets, capabilities documents and anything
// else that passes through the XML parser). Callers decide by its code.
//
// Raise sites use X_THROW_JTKF(code, u"fmt", args...), which follows the
// family's throw convention with the code as the factory's last argument.
#include "OrdanException.h"
#include "OrdanThrowSite.h"

class TOOLBASE_API JtkfParseException : public OrdanException {
 public:
  enum ExceptionCode : int32_t {
    ILLEGAL_JTKFPARSE_EXCEPTION_CODE = 0,
    XMLEXCEPTION_RAISED_DURING_PARSE = 1,
    ERROR_REPORTED_DURING_PARSE = 2,
    XMLEXCEPTION_RAISED_DURING_XML_GENERATION = 3,
    HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS = 4,
    DOMEXCEPTION_DURING_NODE_CONVERSION = 5,
    DOMEXCEPTION_DURING_NODE_CREATION = 6,
    NO_CATEGORY_FOR_JTKF_ATTRIBUTE = 7,
    NO_XML_SOURCE_BUFFER_SPECIFIED = 8,
    NO_XML_OUTPUT_RECEIVER_SPECIFIED = 9,
    REQUIRED_DTD_NOT_SPECIFIED = 10,
    TYPE_OF_XML_DATA_NOT_SPECIFIED = 11,
    READFILE_FAILED = 12,
    FAILED_ALLOCATION_OF_XML_FILE_BUFFER = 13,
    FAILED_GETFILESIZE_DURING_READ = 14,
    FAILED_CREATFILE_DURING_READ = 15,
    FILE_TO_READ_NOT_SPECIFIED = 16,
    FAILED_CREATFILE_DURING_WRITE = 17,
    FILE_TO_WRITE_NOT_SPECIFIED = 18,
    WRITEFILE_FAILED = 19,
    ATTEMPT_TO_INIT_JKXML_AFTER_TERMINATION = 20,
    MULTIPLE_TERMINATION_OF_JKXML = 21,
    XMLEXCEPTION_DURING_JKXML_INITIALIZATION = 22,
    NULL_DOMDOC_OBJECT_RETURNED = 23,
    COM_INITIALIZATION_FAILURE = 24,
    PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT = 25,
    NO_CATEGORY_FOR_DVCF_ATTRIBUTE = 26
  };

  JtkfParseException(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod,
                     const ExecutionContextStack* kpoStack, SHORT sCode);
  JtkfParseException(const JtkfParseException& other);
  JtkfParseException& operator=(const JtkfParseException& other) = default;
  ~JtkfParseException() override;

  ExceptionCode GetCode() const;
  // The code's name; "<Unknown code!!!>" for a code outside the table.
  CXString GetCodeString() const;

 protected:
  // "001:%03d" with the code.
  CXString GetExceptionTypeByNumericCode() const override;

 private:
  ExceptionCode m_eCode;
};

TOOLBASE_API JtkfParseException GetJtkfParseException(const CXString& krcsMessage, const CXString& krcsFile,
                                                       int iLine, const CXString& krcsMethod,
                                                       const ExecutionContextStack* kpoStack, SHORT sCode);

#define X_THROW_JTKF(code, ...)                                                                          \
  do {                                                                                                   \
    const SHORT ordanThrowJtkfCode_ = static_cast<SHORT>(code);                                          \
    ORDAN_THROW_("JtkfParseException", DebugMessageCategories(),                                         \
                 GetJtkfParseException(ORDAN_FACTORY_ARGS_, ordanThrowJtkfCode_) __VA_OPT__(, ) __VA_ARGS__); \
  } while (0)
