/*
 * Makes a marked declaration visible outside the shared library that defines it.
 */
#pragma once
#define PLATNET_API __attribute__((visibility("default")))
