#pragma once
// hubmodel exports its classes and functions through this macro; everything
// else stays hidden.
#define HUBMODEL_API __attribute__((visibility("default")))
