#pragma once
// The file selection dialog is exported by the library it is linked into
// (panelkit); a program that links it keeps it to itself all the same.
#define FILESELECTION_API __attribute__((visibility("default")))
