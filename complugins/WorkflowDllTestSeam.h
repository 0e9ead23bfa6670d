#pragma once
// Tests load their own workflow libraries: the folder (Windows form, ending
// in a backslash) the binding loads from instead of the carrying module's;
// an empty text restores that folder.
#include "CXString.h"

void SetWorkflowDllFolderForTesting(const CXString& krcsFolder);
