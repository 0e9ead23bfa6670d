#include "NamedPaperSummaryItemList.h"

NamedPaperSummaryItemList::NamedPaperSummaryItemList() = default;

NamedPaperSummaryItemList::~NamedPaperSummaryItemList() = default;
