// Adds a numeric failure code to the message, source position and context stack handed to
// OrdanException, and turns that code into a name or a short type string. The code comes in as a
// SHORT and is stored unchecked; its range is tested only when the name is asked for. The free
// function at the end is the factory that the throw macro uses to build the object.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "JtkfParseException.h"

#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

namespace {

// Indexed by code; the values are fixed, 26 is the last.
const WCHAR* const kapszCodeNames[] = {
    u"ILLEGAL_JTKFPARSE_EXCEPTION_CODE",
    u"XMLEXCEPTION_RAISED_DURING_PARSE",
    u"ERROR_REPORTED_DURING_PARSE",
    u"XMLEXCEPTION_RAISED_DURING_XML_GENERATION",
    u"HANDLEOUTPUT_METHOD_FAILED_IN_WRITECHARS",
    u"DOMEXCEPTION_DURING_NODE_CONVERSION",
    u"DOMEXCEPTION_DURING_NODE_CREATION",
    u"NO_CATEGORY_FOR_JTKF_ATTRIBUTE",
    u"NO_XML_SOURCE_BUFFER_SPECIFIED",
    u"NO_XML_OUTPUT_RECEIVER_SPECIFIED",
    u"REQUIRED_DTD_NOT_SPECIFIED",
    u"TYPE_OF_XML_DATA_NOT_SPECIFIED",
    u"READFILE_FAILED",
    u"FAILED_ALLOCATION_OF_XML_FILE_BUFFER",
    u"FAILED_GETFILESIZE_DURING_READ",
    u"FAILED_CREATFILE_DURING_READ",
    u"FILE_TO_READ_NOT_SPECIFIED",
    u"FAILED_CREATFILE_DURING_WRITE",
    u"FILE_TO_WRITE_NOT_SPECIFIED",
    u"WRITEFILE_FAILED",
    u"ATTEMPT_TO_INIT_JKXML_AFTER_TERMINATION",
    u"MULTIPLE_TERMINATION_OF_JKXML",
    u"XMLEXCEPTION_DURING_JKXML_INITIALIZATION",
    u"NULL_DOMDOC_OBJECT_RETURNED",
    u"COM_INITIALIZATION_FAILURE",
    u"PARSE_RESULTED_IN_EMPTY_DOM_DOCUMENT",
    u"NO_CATEGORY_FOR_DVCF_ATTRIBUTE",
};
// Ties the table's length to the enum: last code 26 + 1 = 27 names. It can't see the order, so a
// new name must go in at the index equal to its code.
static_assert(sizeof(kapszCodeNames) / sizeof(kapszCodeNames[0]) ==
              JtkfParseException::NO_CATEGORY_FOR_DVCF_ATTRIBUTE + 1);

}  // namespace

// Widening the SHORT keeps its sign, so a value outside the enumerators, such as -1, survives
// unchanged and can still be printed.
JtkfParseException::JtkfParseException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                       const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                       SHORT sCode)
    : OrdanException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack),
      m_eCode(static_cast<ExceptionCode>(static_cast<int32_t>(sCode))) {}

JtkfParseException::JtkfParseException(const JtkfParseException& other)
    : OrdanException(other), m_eCode(other.m_eCode) {}

JtkfParseException::~JtkfParseException() = default;

JtkfParseException::ExceptionCode JtkfParseException::GetCode() const { return m_eCode; }

CXString JtkfParseException::GetCodeString() const {
  const int32_t iCode = static_cast<int32_t>(m_eCode);
  // Both bounds are needed because any SHORT can be stored. Code 12 gives "READFILE_FAILED"; -1 or
  // 27 would index outside the table, so they get the debug message and the placeholder.
  if (iCode >= 0 && iCode <= NO_CATEGORY_FOR_DVCF_ATTRIBUTE) return CXString(kapszCodeNames[iCode]);
  X_DEBUG_MSG(DebugMessageCategories::errors, u"JtkfParseException::GetCodeString(): Exception code not handled!");
  return CXString(u"<Unknown code!!!>");
}

// Pads to at least three digits and does no range check: code 7 gives "001:007" and 26 gives
// "001:026".
CXString JtkfParseException::GetExceptionTypeByNumericCode() const {
  return OrdanUtilities::SafeFormatString(u"001:%03d", static_cast<int>(m_eCode));
}

JtkfParseException GetJtkfParseException(const CXString& krcsMessage, const CXString& krcsFile, int iLine,
                                         const CXString& krcsMethod, const ExecutionContextStack* kpoStack,
                                         SHORT sCode) {
  return JtkfParseException(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack, sCode);
}

#undef ORDAN_FILE_CATEGORIES
