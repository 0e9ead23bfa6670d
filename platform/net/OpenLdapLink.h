#pragma once
// The few OpenLDAP calls behind Winldap.cpp, kept apart because the two
// client libraries name their types and constants alike.
#include <string>

namespace platldap {

// A connected handle to the URI, or null; waits at most iTimeoutSeconds.
void* Connect(const std::string& krstrUri, int iVersion, int iTimeoutSeconds);
void SetVersion(void* pHandle, int iVersion);
// The server's result code, or -1 when the exchange failed.
int SimpleBind(void* pHandle, const std::string& krstrName, const std::string& krstrPassword);
void Close(void* pHandle);

}  // namespace platldap
