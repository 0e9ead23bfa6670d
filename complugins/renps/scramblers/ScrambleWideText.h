#pragma once
// The PostScript plug-in's passcode scramblers: a reversible exclusive-or
// with the program's own key tables, one table for every caller. They hide a
// passcode from a casual reader of the job; they are not encryption.
#include "CXString.h"

// Texts of up to 259 UTF-16 units, each unit combined with the key unit at
// its position; longer texts give the empty text.
CXString ScrambleWideText(const CXString& krcsText);
// 1 to 21 characters: the low bytes combined with a 20-character key (a 21st
// character unchanged), in base64; the empty text or more than 21 characters
// give the empty text.
CXString ScrambleWideTextToBase64(const CXString& krcsText);
