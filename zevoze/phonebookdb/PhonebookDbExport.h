#pragma once
// The phone book database is exported by the library it is linked into
// (hubmodel); a program that links it keeps it to itself all the same.
#define PHONEBOOKDB_API __attribute__((visibility("default")))
