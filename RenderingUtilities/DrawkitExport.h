#pragma once
// drawkit exports its classes and functions through this macro; everything
// else stays hidden.
#define DRAWKIT_API __attribute__((visibility("default")))
