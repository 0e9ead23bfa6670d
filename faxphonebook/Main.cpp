// faxdesk: the fax phone book program. Always ends with 0.
#include "CXString.h"
#include "PhoneBookDlg.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"

int main() { return FaxdeskMain(GetModuleHandleW(nullptr), CXString(GetCommandLineW())); }
