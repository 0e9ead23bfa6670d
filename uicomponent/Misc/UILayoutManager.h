#pragma once
// Places the molecules of a container in its columns: each column a flow
// from the top margin down (left, right, centre and indented molecules),
// molecules aligned bottom-left or bottom-right pinned to the bottom line
// afterwards; column-wide molecules (composites with columns of their own)
// go against the column's edges. With resize the container takes the
// columns' total width and the flow's height plus 24. At most six columns.
#include <cstdint>
#include <vector>

#include "GdiTypes.h"
#include "PanelkitExport.h"
#include "UIColumn.h"

class UIMoleculeContainer;

class PANELKIT_API UILayoutManager {
 public:
  enum LayoutModeEnum { LAYOUT_DIALOG_MODE = 0, LAYOUT_PAGE_MODE = 1 };
  static constexpr int kMaxColumns = 6;

  // What the layout reads of and does to one molecule.
  class Item {
   public:
    virtual SIZE getSize() const = 0;
    virtual void resize(SIZE size) = 0;
    virtual void place(POINT pt, int32_t iWidth) = 0;
    // The base molecule answers no.
    virtual bool asksForIndent() const { return false; }
    int32_t iKind = 0;
    int32_t iAlignment = 0;
    int32_t iIndent = 0;
    int32_t iSpaceAfter = 0;
    int32_t iSpaceBefore = 0;

   protected:
    ~Item() = default;
  };
  struct Column {
    UIColumnLayout oData;
    std::vector<Item*> vpItems;
  };

  // The containers' callers: origin (0, 0) unless given; the container keeps
  // its size.
  static void layoutMolecules(UIMoleculeContainer& roContainer, LayoutModeEnum eMode, const POINT* kpOrigin);
  static void layoutMolecules(UIMoleculeContainer& roContainer, bool fResize, POINT ptOrigin);
  // The algorithm; the container's new size (with resize) or its size.
  static SIZE layoutColumns(std::vector<Column>& rvColumns, SIZE sizeContainer, int32_t iTopMargin, int32_t iBottomMargin,
                            bool fResize, POINT ptOrigin);
};
