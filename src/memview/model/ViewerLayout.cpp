/*
 * Turns the window size and the measured text widths into rectangles for the viewer's controls.
 * place() works from the top left, deriving each next rectangle from ones already set, so the
 * order of its statements matters; storedMinimum() is plain arithmetic on its own arguments.
 */
#include "memview/model/ViewerLayout.h"

#include <algorithm>

namespace ViewerLayout {

Places place(QSize window, const Measures& m, int modeButtonWidth) {
    const int W = window.width();
    const int H = window.height();
    const int flagW = std::max(modeButtonWidth, m.flagText + std::max(20, m.listChrome));
    Places p;
    p.rowHeight = m.textHeight + 4;
    p.alpha = QRect(20, 20, m.wide + flagW + 10, p.rowHeight + 4);
    // QRect::bottom() is top + height - 1, hence the + 1 before the 10-pixel gap. With textHeight
    // 16, alpha covers rows 20 to 43 and the stack starts at 54.
    p.stack = QRect(20, p.alpha.bottom() + 1 + 10, m.wide, 5 * p.rowHeight);
    const int registersTop = p.stack.bottom() + 1 + 10;
    p.registers = QRect(20, registersTop, m.wide, std::max(0, H - registersTop - 20));
    // At H = 250 the tops run 130, 150, 170, 190, 210; the last button ends at 230, leaving the
    // 20-pixel margin.
    for (int i = 0; i < kModeButtons; ++i)
        p.modes[size_t(i)] =
            QRect(p.stack.right() + 1 + 10, H - 120 + 20 * i, flagW, kModeButtonSize.height());
    p.flags = QRect(p.stack.right() + 1 + 10, p.stack.top(), flagW,
                    std::max(0, p.modes[0].top() - p.stack.top() - 10));
    const int moduleLeft = p.alpha.right() + 1 + 10;
    p.module =
        QRect(moduleLeft, p.alpha.top(), std::max(0, W - moduleLeft - 20), kModuleButtonHeight);
    const int programTop = p.module.bottom() + 1 + 10;
    p.program = QRect(moduleLeft, programTop, p.module.width(), std::max(0, H - programTop - 20));
    return p;
}

QSize storedMinimum(int minWide, int minFlag, int textHeight) {
    return {20 + minWide + 10 + minWide + 10 + minFlag + 20, 16 * textHeight + 60};
}

}  // namespace ViewerLayout
