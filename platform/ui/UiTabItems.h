#pragma once
// The tab control's item rectangles: the items side by side along the top,
// each 16 pixels plus 7 per character wide and 20 high, 2 apart.
#define TCM_GETITEMRECT 0x130A
