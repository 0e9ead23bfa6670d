#pragma once
// A plain-text file as printjob prints it: a form feed starts a new page,
// each line (ended by LF, CR LF or CR) is one TextOutW in a fixed-pitch
// font of 10 points, one text height below the last, from the top left of
// the printable area; a page that is full goes on on a new page. Tabs
// advance to the next multiple of eight columns.
#include <string>
#include <vector>

#include "GdiTypes.h"

struct PlainTextPage {
  std::vector<std::u16string> vLines;
};

// The pages the text's form feeds make (at least one).
std::vector<PlainTextPage> SplitPlainText(const std::u16string& krstrText);

// Draws the pages between StartPage and EndPage on the context (a document
// must be started); the count of pages printed, or -1 when a call fails.
int PrintPlainText(HDC hdc, const std::vector<PlainTextPage>& krvPages);
