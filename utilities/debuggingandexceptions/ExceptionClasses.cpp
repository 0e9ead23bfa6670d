/*
 * Expands the rows of ExceptionClasses.inc a second time, now into the out-of-line constructors,
 * type codes and factories that the header's expansion declared. The header undefines its macros
 * at its end, so the same names can be given new bodies here.
 */
#include "ExceptionClasses.h"

#define ORDAN_EXCEPTION_MEMBERS_(Name, Base)                                                              \
  Name::Name(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod, \
             const ExecutionContextStack* kpoStack)                                                       \
      : Base(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack) {}                                      \
  Name::Name(const Name& other) : Base(other) {}

// The Code literal becomes the returned type code; a factory returns its exception by value, so
// the caller owns it.
#define ORDAN_EXCEPTION_CLASS_concrete(Name, Base, Code)                                                  \
  ORDAN_EXCEPTION_MEMBERS_(Name, Base)                                                                    \
  CXString Name::GetExceptionTypeByNumericCode() const { return CXString(Code); }                        \
  Name Get##Name(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod, \
                 const ExecutionContextStack* kpoStack) {                                                 \
    return Name(krcsMessage, krcsFile, iLine, krcsMethod, kpoStack);                                      \
  }

#define ORDAN_EXCEPTION_CLASS_abstract(Name, Base, Code) ORDAN_EXCEPTION_MEMBERS_(Name, Base)

// Pastes the row's kind onto the macro name, so the words "concrete" and "abstract" in a row must
// match the macro endings exactly. Failure is not used in either expansion.
#define ORDAN_EXCEPTION_CLASS(Name, Base, Kind, Code, Failure) ORDAN_EXCEPTION_CLASS_##Kind(Name, Base, Code)
#include "ExceptionClasses.inc"
