#pragma once
// What printjob is asked to print, from its command line:
//   printjob [options] PRINTER TEXTFILE
// Options come from one table, each with its value: "--devmode FILE" (the
// job's DEVMODE from a file instead of the printer's), "--save-devmode FILE"
// (the DEVMODE the printer context is made with, saved), "--output FILE" (the
// output file a "FILE:" port prints into), "--document NAME" (the
// document's name; the text file's name when not given). The job's
// settings go through the driver settings interface, in the order given:
// "--copies N", "--sides KEYWORD", "--watermark KEYWORD", "--user NAME" and
// "--setting NAME=VALUE" or "-o NAME=VALUE" (any attribute name of the
// interface). "--list" and "--help-settings PRINTER" (with "--all-settings" the
// driver's other settings too) ask about printers instead of printing. An argument that starts with '-' is an option, never
// an operand, and a file option's value never starts with one. New options
// join the table with a handler of their own.
#include <string>
#include <vector>

#include "ProgramArgs.h"

// One setting for the driver settings interface.
struct PrintJobSetting {
  std::u16string strName;
  std::u16string strValue;
  std::string strShownName = {};  // as the user asked for it ("copies" for --copies), for messages
};

struct PrintJobRequest {
  std::u16string strPrinter;
  std::string strTextFile;     // host path
  std::string strDevmodeFile;  // host path; empty: the printer's DEVMODE
  std::string strOutputFile;   // host path; empty: none
  std::string strSavedDevmodeFile;  // host path; empty: none
  std::u16string strDocument;
  std::vector<PrintJobSetting> vSettings;
  bool fList = false;                   // --list: the printers, nothing printed
  std::u16string strHelpSettingsPrinter;  // --help-settings: that printer's settings, nothing printed
  bool fAllSettings = false;            // --all-settings (with --help-settings): the driver's other settings too
};

// False with the reason for a line that asks for nothing sound (an unknown
// option, a missing value, a missing or extra operand, text that is not
// UTF-8).
bool ParsePrintJobCommandLine(const std::vector<std::string>& krvArgs, PrintJobRequest& rRequest,
                              std::string& rstrWhy);

// The text file is read and decoded this many bytes at a time.
constexpr size_t kcbPrintJobTextBlock = 16384;

// UTF-8 to UTF-16; false for a malformed sequence.
bool PrintJobUtf16(const std::string& krstrUtf8, std::u16string& rstr);
// The same of cb bytes; rstr's room, and its units up to its length, are
// written over where they can be (no cleared units are made for them).
bool PrintJobUtf16(const char* kpchUtf8, size_t cb, std::u16string& rstr);

// What printjob does, its arguments and an example, for --help and usage errors.
const progargs::ProgramUsage& PrintJobUsage();
