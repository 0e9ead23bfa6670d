/*
 * Translates a category's bit number into its name. The table's order must match the shift counts
 * of the constants in DebugMessageCategories.h, since nothing in the code ties a name to its
 * constant. The array size is fixed at kCategoryCount: an extra name does not compile, while a
 * missing one leaves a null pointer at the end.
 */
#include "DebugMessageCategories.h"

namespace {

// Indexed by bit number.
const WCHAR* const kCategoryNames[DebugMessageCategories::kCategoryCount] = {
    u"errors",
    u"msgbeep",
    u"tracemsg",
    u"xmsg",
    u"perf",
    u"psrdll",
    u"pclrdll",
    u"uicomdll",
    u"guidll",
    u"coredll",
    u"utildll",
    u"wftudll",
    u"wfiddll",
    u"wfwudll",
    u"renutildll",
    u"commdll",
    u"zevoze",
    u"apwdll",
    u"qzreg",
    u"multiplexer",
    u"instmanager",
    u"ptpcdll",
    u"xpsfilterdlls",
    u"kvndrinstlr",
    u"datamodel",
    u"devmode",
    u"utils",
    u"dictinfra",
    u"observer",
    u"xmlparse",
    u"criticalsec",
    u"constraint",
    u"devintfc",
    u"xtrackwell",
    u"flow",
    u"registry",
    u"attrbytes",
    u"errinfra",
    u"thread",
    u"entry",
    u"xlators",
    u"specpage",
    u"attributes",
    u"attrdump",
    u"attradv",
    u"compress",
    u"xmlconstraint",
    u"transactions",
    u"transactors",
    u"bctestbed",
    u"wfunivdll",
    u"asynch_http",
    u"proc_threads",
    u"namedpaper",
    u"featchangedbg",
    u"cbrs",
    u"constraintverbose",
    u"qlnk",
    u"trayhandler",
    u"pclxlemitter",
    u"cjpeg",
    u"constraintexecutioncontext",
    u"telemetryexe",
    u"constraintminiverbose",
};

}  // namespace

// Bit 37 gives "errinfra"; -1 and 64 fall outside the table and give null, so callers must be
// ready for it.
LPCWSTR DebugMessageCategories::GetNameOfBit(int iBit) {
  if (iBit < 0 || iBit >= kCategoryCount) return nullptr;
  return kCategoryNames[iBit];
}

LPCWSTR DebugMessageCategories::GetNameOfAll() { return u"all"; }
