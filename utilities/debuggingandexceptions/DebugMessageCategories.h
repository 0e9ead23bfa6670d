/*
 * Represents a set of categories as one 64-bit mask, so combining and testing sets are single
 * integer operations that can run at compile time. The class body declares a constant for each
 * category, and the definitions after the class give each its bit. The bit number is also the
 * index into the name table behind GetNameOfBit, so a category's position has to agree in both
 * places. Sets are plain values: combining two leaves both unchanged, and no method alters a set
 * after construction.
 */
#pragma once
// A set of debug-message categories: one bit per category of the fixed table
// of 64 names. Message sites build their set by OR-ing the module category,
// the source file's categories and their own; that must stay allocation-free,
// hence the inline constexpr value type.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

// Objects hold nothing but the mask, so copying one costs no more than copying an integer.
class TOOLBASE_API DebugMessageCategories {
 public:
  // Equals the number of bits in the mask, and also sizes the name table and bounds GetNameOfBit.
  static constexpr int kCategoryCount = 64;
  // Every bit is in use, so inverting zero yields exactly the 64 categories with no stray bits.
  static constexpr ULONGLONG kAllMask = ~0ULL;

  // Gives the empty set through the initialiser of m_ui64Mask.
  constexpr DebugMessageCategories() = default;
  // Takes a mask, not a bit number: the value 3 means bits 0 and 1, errors and msgbeep, whereas
  // bit 3 is xmsg. Being explicit, it keeps a bare integer from turning into a set unnoticed.
  constexpr explicit DebugMessageCategories(ULONGLONG ui64Mask) : m_ui64Mask(ui64Mask) {}

  // The raw mask suits storage or a loop over the bits; the explicit constructor turns it back
  // into an equal set.
  constexpr ULONGLONG GetMask() const { return m_ui64Mask; }
  constexpr bool IsEmpty() const { return m_ui64Mask == 0; }
  // True when the two sets share at least one category.
  constexpr bool Intersects(const DebugMessageCategories& o) const {
    // For errors|perf (0x11) and perf|msgbeep (0x12) the common part is 0x10, so the result is
    // true. An empty set intersects nothing, not even `all`.
    return (m_ui64Mask & o.m_ui64Mask) != 0;
  }
  // True when every category of `o` is in this set.
  constexpr bool Contains(const DebugMessageCategories& o) const {
    // Stricter than Intersects: 0x11 does not contain 0x12, because the common part 0x10 lacks bit
    // 1. An empty `o` is contained in every set, so test IsEmpty first where that answer would
    // mislead.
    return (m_ui64Mask & o.m_ui64Mask) == o.m_ui64Mask;
  }

  // This is set union, so order and repetition do not matter: errors|perf|errors is 0x1 | 0x10 |
  // 0x1 = 0x11.
  constexpr DebugMessageCategories operator|(const DebugMessageCategories& o) const {
    return DebugMessageCategories(m_ui64Mask | o.m_ui64Mask);
  }
  // The defaulted comparison compares the masks, and the language derives != from it. Two sets are
  // equal only when all 64 bits agree.
  constexpr bool operator==(const DebugMessageCategories& o) const = default;

  // The table name of a bit (0..63), or null for a bit outside the table.
  static LPCWSTR GetNameOfBit(int iBit);
  // The name that stands for every bit: "all".
  static LPCWSTR GetNameOfAll();

  // One constant per category, named as the table names it; `all` is every bit.
  static const DebugMessageCategories all;
  // These can only be declared here, since the class is still incomplete inside its own body; the
  // values follow after it. A new constant needs a declaration here, a definition below and a name
  // in the table.
  static const DebugMessageCategories errors;
  static const DebugMessageCategories msgbeep;
  static const DebugMessageCategories tracemsg;
  static const DebugMessageCategories xmsg;
  static const DebugMessageCategories perf;
  static const DebugMessageCategories psrdll;
  static const DebugMessageCategories pclrdll;
  static const DebugMessageCategories uicomdll;
  static const DebugMessageCategories guidll;
  static const DebugMessageCategories coredll;
  static const DebugMessageCategories utildll;
  static const DebugMessageCategories wftudll;
  static const DebugMessageCategories wfiddll;
  static const DebugMessageCategories wfwudll;
  static const DebugMessageCategories renutildll;
  static const DebugMessageCategories commdll;
  static const DebugMessageCategories zevoze;
  static const DebugMessageCategories apwdll;
  static const DebugMessageCategories qzreg;
  static const DebugMessageCategories multiplexer;
  static const DebugMessageCategories instmanager;
  static const DebugMessageCategories ptpcdll;
  static const DebugMessageCategories xpsfilterdlls;
  static const DebugMessageCategories kvndrinstlr;
  static const DebugMessageCategories datamodel;
  static const DebugMessageCategories devmode;
  static const DebugMessageCategories utils;
  static const DebugMessageCategories dictinfra;
  static const DebugMessageCategories observer;
  static const DebugMessageCategories xmlparse;
  static const DebugMessageCategories criticalsec;
  static const DebugMessageCategories constraint;
  static const DebugMessageCategories devintfc;
  static const DebugMessageCategories xtrackwell;
  static const DebugMessageCategories flow;
  static const DebugMessageCategories registry;
  static const DebugMessageCategories attrbytes;
  static const DebugMessageCategories errinfra;
  static const DebugMessageCategories thread;
  static const DebugMessageCategories entry;
  static const DebugMessageCategories xlators;
  static const DebugMessageCategories specpage;
  static const DebugMessageCategories attributes;
  static const DebugMessageCategories attrdump;
  static const DebugMessageCategories attradv;
  static const DebugMessageCategories compress;
  static const DebugMessageCategories xmlconstraint;
  static const DebugMessageCategories transactions;
  static const DebugMessageCategories transactors;
  static const DebugMessageCategories bctestbed;
  static const DebugMessageCategories wfunivdll;
  static const DebugMessageCategories asynch_http;
  static const DebugMessageCategories proc_threads;
  static const DebugMessageCategories namedpaper;
  static const DebugMessageCategories featchangedbg;
  static const DebugMessageCategories cbrs;
  static const DebugMessageCategories constraintverbose;
  static const DebugMessageCategories qlnk;
  static const DebugMessageCategories trayhandler;
  static const DebugMessageCategories pclxlemitter;
  static const DebugMessageCategories cjpeg;
  static const DebugMessageCategories constraintexecutioncontext;
  static const DebugMessageCategories telemetryexe;
  static const DebugMessageCategories constraintminiverbose;

 private:
  // The initialiser makes a default-constructed set empty, so a message site can start from
  // nothing and OR categories in.
  ULONGLONG m_ui64Mask = 0;
};

// The single category that some interfaces take is the same one-word mask.
using DebugMessageCategory = DebugMessageCategories;

// Being inline, the definitions may appear in each source file that includes this header and still
// denote one object. Being constexpr, they are set before any run-time initialisation, so
// constructors of static objects can use them.
inline constexpr DebugMessageCategories DebugMessageCategories::all{DebugMessageCategories::kAllMask};
// From here on the shift count is the bit number: errors is 0x1, msgbeep 0x2, tracemsg 0x4. Each
// count is used once; a duplicate would make two categories indistinguishable.
inline constexpr DebugMessageCategories DebugMessageCategories::errors{1ULL << 0};
inline constexpr DebugMessageCategories DebugMessageCategories::msgbeep{1ULL << 1};
inline constexpr DebugMessageCategories DebugMessageCategories::tracemsg{1ULL << 2};
inline constexpr DebugMessageCategories DebugMessageCategories::xmsg{1ULL << 3};
inline constexpr DebugMessageCategories DebugMessageCategories::perf{1ULL << 4};
inline constexpr DebugMessageCategories DebugMessageCategories::psrdll{1ULL << 5};
inline constexpr DebugMessageCategories DebugMessageCategories::pclrdll{1ULL << 6};
inline constexpr DebugMessageCategories DebugMessageCategories::uicomdll{1ULL << 7};
inline constexpr DebugMessageCategories DebugMessageCategories::guidll{1ULL << 8};
inline constexpr DebugMessageCategories DebugMessageCategories::coredll{1ULL << 9};
inline constexpr DebugMessageCategories DebugMessageCategories::utildll{1ULL << 10};
inline constexpr DebugMessageCategories DebugMessageCategories::wftudll{1ULL << 11};
inline constexpr DebugMessageCategories DebugMessageCategories::wfiddll{1ULL << 12};
inline constexpr DebugMessageCategories DebugMessageCategories::wfwudll{1ULL << 13};
inline constexpr DebugMessageCategories DebugMessageCategories::renutildll{1ULL << 14};
inline constexpr DebugMessageCategories DebugMessageCategories::commdll{1ULL << 15};
inline constexpr DebugMessageCategories DebugMessageCategories::zevoze{1ULL << 16};
inline constexpr DebugMessageCategories DebugMessageCategories::apwdll{1ULL << 17};
inline constexpr DebugMessageCategories DebugMessageCategories::qzreg{1ULL << 18};
inline constexpr DebugMessageCategories DebugMessageCategories::multiplexer{1ULL << 19};
inline constexpr DebugMessageCategories DebugMessageCategories::instmanager{1ULL << 20};
inline constexpr DebugMessageCategories DebugMessageCategories::ptpcdll{1ULL << 21};
inline constexpr DebugMessageCategories DebugMessageCategories::xpsfilterdlls{1ULL << 22};
inline constexpr DebugMessageCategories DebugMessageCategories::kvndrinstlr{1ULL << 23};
inline constexpr DebugMessageCategories DebugMessageCategories::datamodel{1ULL << 24};
inline constexpr DebugMessageCategories DebugMessageCategories::devmode{1ULL << 25};
inline constexpr DebugMessageCategories DebugMessageCategories::utils{1ULL << 26};
inline constexpr DebugMessageCategories DebugMessageCategories::dictinfra{1ULL << 27};
inline constexpr DebugMessageCategories DebugMessageCategories::observer{1ULL << 28};
inline constexpr DebugMessageCategories DebugMessageCategories::xmlparse{1ULL << 29};
inline constexpr DebugMessageCategories DebugMessageCategories::criticalsec{1ULL << 30};
// The 64-bit literal matters from here on: a plain int 1 has no room for bit 31 as a positive
// value, and shifting a 32-bit int by 32 or more is undefined.
inline constexpr DebugMessageCategories DebugMessageCategories::constraint{1ULL << 31};
// The first category in the upper half of the mask (0x100000000). Narrowing a mask to 32 bits
// would drop this one and all that follow.
inline constexpr DebugMessageCategories DebugMessageCategories::devintfc{1ULL << 32};
inline constexpr DebugMessageCategories DebugMessageCategories::xtrackwell{1ULL << 33};
inline constexpr DebugMessageCategories DebugMessageCategories::flow{1ULL << 34};
inline constexpr DebugMessageCategories DebugMessageCategories::registry{1ULL << 35};
inline constexpr DebugMessageCategories DebugMessageCategories::attrbytes{1ULL << 36};
// As a mask this is 0x2000000000. CriticalResource.cpp names this constant as its file category.
inline constexpr DebugMessageCategories DebugMessageCategories::errinfra{1ULL << 37};
inline constexpr DebugMessageCategories DebugMessageCategories::thread{1ULL << 38};
inline constexpr DebugMessageCategories DebugMessageCategories::entry{1ULL << 39};
inline constexpr DebugMessageCategories DebugMessageCategories::xlators{1ULL << 40};
inline constexpr DebugMessageCategories DebugMessageCategories::specpage{1ULL << 41};
inline constexpr DebugMessageCategories DebugMessageCategories::attributes{1ULL << 42};
inline constexpr DebugMessageCategories DebugMessageCategories::attrdump{1ULL << 43};
inline constexpr DebugMessageCategories DebugMessageCategories::attradv{1ULL << 44};
inline constexpr DebugMessageCategories DebugMessageCategories::compress{1ULL << 45};
inline constexpr DebugMessageCategories DebugMessageCategories::xmlconstraint{1ULL << 46};
inline constexpr DebugMessageCategories DebugMessageCategories::transactions{1ULL << 47};
inline constexpr DebugMessageCategories DebugMessageCategories::transactors{1ULL << 48};
inline constexpr DebugMessageCategories DebugMessageCategories::bctestbed{1ULL << 49};
inline constexpr DebugMessageCategories DebugMessageCategories::wfunivdll{1ULL << 50};
inline constexpr DebugMessageCategories DebugMessageCategories::asynch_http{1ULL << 51};
inline constexpr DebugMessageCategories DebugMessageCategories::proc_threads{1ULL << 52};
inline constexpr DebugMessageCategories DebugMessageCategories::namedpaper{1ULL << 53};
inline constexpr DebugMessageCategories DebugMessageCategories::featchangedbg{1ULL << 54};
inline constexpr DebugMessageCategories DebugMessageCategories::cbrs{1ULL << 55};
// A bit of its own, unrelated to bit 31: a set with only `constraint` neither contains nor
// intersects this one. The same holds for constraintminiverbose at bit 63.
inline constexpr DebugMessageCategories DebugMessageCategories::constraintverbose{1ULL << 56};
inline constexpr DebugMessageCategories DebugMessageCategories::qlnk{1ULL << 57};
inline constexpr DebugMessageCategories DebugMessageCategories::trayhandler{1ULL << 58};
inline constexpr DebugMessageCategories DebugMessageCategories::pclxlemitter{1ULL << 59};
inline constexpr DebugMessageCategories DebugMessageCategories::cjpeg{1ULL << 60};
inline constexpr DebugMessageCategories DebugMessageCategories::constraintexecutioncontext{1ULL << 61};
inline constexpr DebugMessageCategories DebugMessageCategories::telemetryexe{1ULL << 62};
// Takes the top bit, 0x8000000000000000, so the mask is full. One more category would need a wider
// mask type along with a new count, a new kAllMask and another table row.
inline constexpr DebugMessageCategories DebugMessageCategories::constraintminiverbose{1ULL << 63};
