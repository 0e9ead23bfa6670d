#pragma once
// What the print ticket provider's module exports: the provider class and
// the functions for XPS filters.
#define TICKETSVC_API __attribute__((visibility("default")))
