#include "UILayoutManager.h"

#include "UIColumn.h"
#include "UIMolecule.h"
#include "UIMoleculeContainer.h"

namespace {
constexpr LONG kMoleculeSpacing = 2;  // dialog units between stacked molecules
}  // namespace

void UILayoutManager::layoutMolecules(UIMoleculeContainer& roContainer, LayoutModeEnum, const POINT* kpOrigin) {
  const auto& krColumns = roContainer.getColumns();
  if (krColumns.empty()) return;
  const LONG xMargin = roContainer.getLayoutOffset1();
  const LONG yMargin = roContainer.getLayoutOffset2();
  const POINT ptOrigin = kpOrigin != nullptr ? *kpOrigin : POINT{0, 0};
  const LONG cxColumns = roContainer.getWidth() - 2 * xMargin;
  const LONG cxColumn = cxColumns > 0 ? cxColumns / static_cast<LONG>(krColumns.size()) : 0;
  LONG x = ptOrigin.x + xMargin;
  for (const auto& krapColumn : krColumns) {
    LONG y = ptOrigin.y + yMargin;
    for (UIMolecule* p : krapColumn->getMolecules()) {
      SIZE size = p->getSize();
      if (size.cx == 0 || size.cx == -1) {
        size.cx = cxColumn;
        p->setSize(size);
      }
      p->setLocationAndWidth(POINT{x, y}, size.cx);
      y += size.cy + kMoleculeSpacing;
    }
    x += cxColumn;
  }
}
