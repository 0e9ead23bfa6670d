#pragma once
// The exception family: one class per kind of failure, each with its type
// code and its factory `Get<ClassName>`. The classes and codes come from
// ExceptionClasses.tsv; the build turns its rows into ExceptionClasses.inc,
// one ORDAN_EXCEPTION_CLASS(name, base, kind, "code", "failure") per row.
//
// Raise sites throw through X_THROW (OrdanAssert.h):
//   X_THROW(ExceptionReadFile, u"ReadFile() failed for %s", csPath.GetLpcwstr());
#include "OrdanException.h"
#include "OrdanThrowSite.h"

#define ORDAN_EXCEPTION_CLASS_concrete(Name, Base)                                                          \
  class TOOLBASE_API Name : public Base {                                                                   \
   public:                                                                                                  \
    Name(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod,       \
         const ExecutionContextStack* kpoStack);                                                            \
    Name(const Name& other);                                                                                \
    Name& operator=(const Name& other) = default;                                                           \
    CXString GetExceptionTypeByNumericCode() const override;                                                \
  };                                                                                                        \
  TOOLBASE_API Name Get##Name(const CXString& krcsMessage, const CXString& krcsFile, int iLine,             \
                              const CXString& krcsMethod, const ExecutionContextStack* kpoStack);

// A group base without a code of its own; only its subclasses are made.
#define ORDAN_EXCEPTION_CLASS_abstract(Name, Base)                                                    \
  class TOOLBASE_API Name : public Base {                                                             \
   public:                                                                                            \
    Name(const CXString& krcsMessage, const CXString& krcsFile, int iLine, const CXString& krcsMethod, \
         const ExecutionContextStack* kpoStack);                                                      \
    Name(const Name& other);                                                                          \
    Name& operator=(const Name& other) = default;                                                     \
  };

#define ORDAN_EXCEPTION_CLASS(Name, Base, Kind, Code, Failure) ORDAN_EXCEPTION_CLASS_##Kind(Name, Base)
#include "ExceptionClasses.inc"
#undef ORDAN_EXCEPTION_CLASS
#undef ORDAN_EXCEPTION_CLASS_concrete
#undef ORDAN_EXCEPTION_CLASS_abstract
