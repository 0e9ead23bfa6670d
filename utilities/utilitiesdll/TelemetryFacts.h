#pragma once
// What the telemetry events say about the machine: pseudonymous identities
// (hashes of the lower-cased texts, never the names) and the platform's
// short name, edition, build, language and region. No state; a fact that
// cannot be learnt gives an empty text (" " for the edition).
#include <vector>

#include "CXString.h"
#include "ToolbaseExport.h"

// GUID form of the SHA-256 of the text lower-cased by the invariant locale,
// in UTF-8: 16 bytes as lower-case hex, 8-4-4-4-12. Empty on failure.
TOOLBASE_API CXString HashToGuidText(const CXString& krcsText);
// The 32 digest bytes; empty on failure.
TOOLBASE_API std::vector<BYTE> Sha256OfText(const CXString& krcsText);
// The first 16 digest bytes (16 zeros on failure).
TOOLBASE_API std::vector<BYTE> ShortDigest(const CXString& krcsText);
TOOLBASE_API CXString AnsiToWide(const char* pszText);
// computer "." user's domain "." physical DNS domain.
TOOLBASE_API CXString GetTelemetryMachineIdentity();
// GUID text of user name " : " machine identity.
TOOLBASE_API CXString GetTelemetryUserId();
TOOLBASE_API bool QueryComputerSystemProduct(CXString& rcsUuid, CXString& rcsIdentifyingNumber);
// GUID text of UUID " : " identifying number " : " machine identity.
TOOLBASE_API CXString GetTelemetryDeviceId();
TOOLBASE_API CXString GetTelemetryOSName();
// "0x" and two upper-case hex digits of the product type, else " "; the S
// editions (0xB2, 0xB3) give " " and set the flag, which is left unchanged
// otherwise.
TOOLBASE_API CXString GetTelemetryOSEdition(bool& rfSEdition);
TOOLBASE_API CXString GetTelemetryOSBuild();
TOOLBASE_API CXString GetTelemetryUILanguage();
TOOLBASE_API CXString GetTelemetryRegion();
TOOLBASE_API CXString GetTelemetryAppName();
TOOLBASE_API CXString GetTelemetryAppVersion();
TOOLBASE_API CXString GetRundll32Version();
// One "SELECT * FROM <class>" query: for each object the properties in
// order. False when the query cannot run.
TOOLBASE_API bool QueryWmiStrings(const CXString& krcsClass, const std::vector<CXString>& krvProperties,
                                  std::vector<CXString>& rvResults);
