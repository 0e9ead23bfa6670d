/*
 * Builds XML text from the inside out by joining strings. The list and user helpers make single
 * elements, Context and Restricted wrap any run of them, Cbr joins one of each, and Document puts
 * the response element around one or more results of Cbr. Nothing here parses or checks the text,
 * so the nesting is up to the caller. Noon stands apart and gives a fixed broken-down time.
 */
#pragma once
// Builders of the restrictions documents the CBR tests import: one CBR is a
// collection of its context and its restricted collection.
#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>

namespace cbrtestdocuments {

// Values and the element name are pasted in unchanged, so characters with a meaning in XML must
// arrive already escaped. An empty list still yields the element, with no values in it.
inline std::string Names(const std::string& krsName, std::initializer_list<const char*> ilValues,
                         const char* pszSyntax) {
  std::string s = "<" + krsName + " syntax=\"1setOf\">";
  for (const char* psz : ilValues) s += std::string("<value syntax=\"") + pszSyntax + "\">" + psz + "</value>";
  return s + "</" + krsName + ">";
}
inline std::string Keywords(const std::string& krsName, std::initializer_list<const char*> ilValues) {
  return Names(krsName, ilValues, "keyword");
}
inline std::string Applications(std::initializer_list<const char*> ilValues) {
  return Names("applications", ilValues, "name");
}
inline std::string AllBut(std::initializer_list<const char*> ilValues) {
  return Names("applications-all-but", ilValues, "name");
}
inline std::string User(const char* pszUser) {
  return std::string("<user-name syntax=\"name\">") + pszUser + "</user-name>";
}
// Job-creation-times entries of every day, one window each.
inline std::string Times(std::initializer_list<std::pair<int, int>> ilWindows) {
  std::string s = "<job-creation-times syntax=\"1setOf\">";
  for (const std::pair<int, int>& kroWindow : ilWindows)
    s += "<value syntax=\"collection\"><day-time-periods syntax=\"1setOf\"><value syntax=\"rangeOfInteger\">"
         "<lower-bound syntax=\"integer\">" +
         std::to_string(kroWindow.first) + "</lower-bound><upper-bound syntax=\"integer\">" +
         std::to_string(kroWindow.second) + "</upper-bound></value></day-time-periods></value>";
  return s + "</job-creation-times>";
}
// The doubled braces make a list of one pair, which selects the overload above.
inline std::string Times(int iFrom, int iTo) { return Times({{iFrom, iTo}}); }
// One job-creation-times entry on the days, with one window.
inline std::string DaysTimes(std::initializer_list<const char*> ilDays, int iFrom, int iTo) {
  // The days and the window share one collection, so both belong to the same entry; Times writes
  // no days at all.
  return "<job-creation-times syntax=\"1setOf\"><value syntax=\"collection\">" + Keywords("days-of-week", ilDays) +
         "<day-time-periods syntax=\"1setOf\"><value syntax=\"rangeOfInteger\"><lower-bound "
         "syntax=\"integer\">" +
         std::to_string(iFrom) + "</lower-bound><upper-bound syntax=\"integer\">" + std::to_string(iTo) +
         "</upper-bound></value></day-time-periods></value></job-creation-times>";
}
inline std::string Context(const std::string& krsChildren) {
  return "<context syntax=\"collection\">" + krsChildren + "</context>";
}
inline std::string Restricted(const std::string& krsChildren) {
  return "<restricted syntax=\"collection\">" + krsChildren + "</restricted>";
}
inline const std::string& Sides() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::string ks = Restricted(Keywords("sides-supported", {"one-sided"}));
  return ks;
}
inline std::string Cbr(const std::string& krsContext, const std::string& krsRestricted) {
  return "<value syntax=\"collection\">" + krsContext + krsRestricted + "</value>";
}

// A Wednesday at noon (43200 seconds).
inline struct tm Noon() {
  // The zeroed month is January, which makes the date 7 January 2026, a Wednesday. The weekday is
  // set by hand because no library call derives it here.
  struct tm tmNoon = {};
  tmNoon.tm_year = 126;
  tmNoon.tm_mday = 7;
  tmNoon.tm_wday = 3;
  tmNoon.tm_hour = 12;
  return tmNoon;
}

// The whole document around the CBRs.
inline std::string Document(const std::string& krsCbrs) {
  // Several CBRs are passed as one concatenated string and keep that order.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse "
         "qtsy-version=\"2.06\" "
         "version=\"2.0\"><context-based-restrictions syntax=\"1setOf\">" +
         krsCbrs + "</context-based-restrictions></GetPrintContextBasedRestrictionsResponse>";
}

}  // namespace cbrtestdocuments
