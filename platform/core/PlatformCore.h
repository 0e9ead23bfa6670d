#pragma once
// Everything of the core platform stand-in at once. Prefer the single
// headers where a file needs only a part.
#include "CodePages.h"
#include "DebugOutput.h"
#include "LastError.h"
#include "MessageText.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "PlatformTypes.h"
#include "StringCch.h"
#include "WideFormat.h"
#include "WideString.h"
