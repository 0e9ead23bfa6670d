// The tray-mapping pickers' orders: printers by name with the other printer
// last, document trays in the printer's order then select-all and the
// manual entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITrayRemappingMenu.h"

namespace {

std::vector<std::u16string> TrmSorted(std::vector<std::pair<int, const char16_t*>> v, bool fSort) {
  std::vector<UIOptionEntry> vStore(v.size());
  UIOptionEntryList l;
  for (size_t i = 0; i < v.size(); ++i) {
    vStore[i].valueEnum = v[i].first;
    vStore[i].text = CXString(v[i].second);
    l.push_back(&vStore[i]);
  }
  UITrayRemappingMenu::sortOptionList(l, fSort);
  std::vector<std::u16string> vOut;
  for (const UIOptionEntry* kp : l) vOut.emplace_back(kp->text.GetLpcwstr());
  return vOut;
}

TEST(UITrayRemappingMenu, PrintersByNameThenUnnamedThenTheOtherPrinter) {
  EXPECT_EQ(TrmSorted({{10584, u"Other"}, {20001, u"zeta"}, {20002, u""}, {20003, u"Alpha"}, {20004, u"beta"}}, true),
            (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta", u"", u"Other"}));
  // Without the sort flag nothing moves.
  EXPECT_EQ(TrmSorted({{10584, u"Other"}, {20001, u"zeta"}}, false), (std::vector<std::u16string>{u"Other", u"zeta"}));
}

TEST(UITrayRemappingMenu, DocumentTraysKeepTheirOrderThenSelectAllThenTheManualEntry) {
  EXPECT_EQ(TrmSorted({{10585, u"Manual"}, {20010, u"Upper"}, {10586, u"All"}, {20011, u"Lower"}, {20012, u"Bypass"}}, true),
            (std::vector<std::u16string>{u"Upper", u"Lower", u"Bypass", u"All", u"Manual"}));
  // A list with neither keeps its order.
  EXPECT_EQ(TrmSorted({{7121, u"2"}, {7120, u"1"}}, true), (std::vector<std::u16string>{u"2", u"1"}));
}

}  // namespace
