#pragma once
// The PostScript plug-in's passcode scramblers: a reversible exclusive-or
// with two keys the devices share. They hide a passcode from a casual reader
// of the job; they are not encryption.
//
// The keys are configuration of the machine written at installation
// (PDLEncryption::StoreScramblerKeys); there is no built-in key. Without a
// usable key both scramblers give the empty text (reported).
#include "CXString.h"

// Each of the first 10 UTF-16 units combined with the unit of the wide key
// at its position; units after the 10th unchanged. Empty for the empty text.
CXString ScrambleWideText(const CXString& krcsText);
// 1 to 21 characters: the low bytes combined with the 20-character key (a
// 21st character unchanged), in base64; the empty text or more than 21
// characters give the empty text.
CXString ScrambleWideTextToBase64(const CXString& krcsText);
// The bytes in standard base64 (padded with "="), ASCII, and a zero byte.
// False, nothing written, for more than 21 bytes (over 31 characters) or
// output that does not fit in cbOut bytes.
bool Base64EncodeToBuffer(const BYTE* kpbBytes, int cbBytes, char* pszOut, size_t cbOut);

