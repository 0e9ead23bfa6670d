#pragma once
// filtkit exports its classes and functions through this macro; everything
// else stays hidden.
#define FILTKIT_API __attribute__((visibility("default")))
