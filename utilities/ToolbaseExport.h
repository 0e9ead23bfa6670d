#pragma once
// toolbase exports its classes and functions through this macro; everything
// else stays hidden.
#define TOOLBASE_API __attribute__((visibility("default")))

#include "PrinterDataNameBar.h"
