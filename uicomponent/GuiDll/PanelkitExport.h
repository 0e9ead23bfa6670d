#pragma once
// panelkit exports its classes and functions through this macro; everything
// else stays hidden.
#define PANELKIT_API __attribute__((visibility("default")))
