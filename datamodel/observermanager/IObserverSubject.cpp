/*
 * Turns an observer subject into display text: a switch maps the kind number to its name, and the
 * dump text joins that name with the runtime class that typeid reports.
 */
#include "IObserverSubject.h"

#include <typeinfo>

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

CXString IObserverSubject::GetDumpDisplayString(bool) const {
  const CXString csClass(typeid(*this).name());
  return OrdanUtilities::SafeFormatString(u"IObserverSubject(%s) %s", GetTypeDebugDisplayString().GetLpcwstr(),
                                          csClass.GetLpcwstr());
}

CXString IObserverSubject::GetDebugDisplayString(IObserverSubjectEnum eSubjectType) {
  switch (eSubjectType) {
    case IOSET_EVENT:
      return CXString(u"IOSET_EVENT");
    case IOSET_FEATURECHANGE:
      return CXString(u"IOSET_FEATURECHANGE");
  }
  // Reached by a number outside the two kinds, such as 3; the report shows it in decimal and in
  // hex.
  X_UNREACHABLE(u"Unrecognized IObserverSubjectEnumType of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayString() with a recently added derived class enum type.",
                static_cast<LONG>(eSubjectType), static_cast<DWORD>(eSubjectType));
  return CXString(u"UNKNOWN!");
}
