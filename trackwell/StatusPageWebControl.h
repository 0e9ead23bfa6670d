#pragma once
// The status page's browser in the program: the hosted web browser control.
#include "StatusDlg.h"

// Makes every status page of the program show its page in a hosted web
// browser control.
void UseHostedWebBrowser();
