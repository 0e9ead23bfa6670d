/*
 * Keeps the throwing path out of the template, so both forms share it.
 */
#include "GlobalStatusVariable.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"

void GlobalStatusVariableBase::ThrowNotInitialized() {
  X_THROW(ExceptionAccessPriorToInitialization,
          u"Can't get the value of the requested global variable because it's not been intialized.");
}
