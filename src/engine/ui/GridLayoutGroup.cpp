/*
 * Lays children out in equal cells, from a column and row count that is either fixed by the
 * constraint or taken from the space available. The Calculate methods report the sizes the grid
 * wants, and the Set methods then size and place the children. In Flexible mode the height depends
 * on the rectangle's current width, so the width must be settled before the vertical input is
 * calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(GridLayoutGroup, eng::LayoutGroup) {
    ENG_FIELD(startCorner);
    ENG_FIELD(startAxis);
    ENG_FIELD(cellSize);
    ENG_FIELD(spacing);
    ENG_FIELD(constraint);
    ENG_FIELD(constraintCount);
}

namespace {
// Rounds up, so 7 children in rows of 3 need 3 rows; a divisor of zero or less gives 0.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// How many cells fit in `space`; cells of no size all fit.
int CellsThatFit(float space, float cell, float gap, int count) {
    float step = cell + gap;
    if (step <= 0) return std::max(1, count);
    // A row of k cells has k - 1 gaps, so one extra gap in the space makes the division exact: 320
    // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addend keeps rounding
    // error from losing a cell that just fits.
    float fit = std::floor((space + gap + 0.001f) / step);
    // At least one cell is reported even when none fits, since callers divide by this count; the
    // upper bound keeps the conversion to int in range.
    return int(std::clamp(fit, 1.0f, float(1 << 20)));
}
} // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = int(RectChildren().size());
    int count = std::max(1, constraintCount);
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = count;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(n, count);
    } else {
        minColumns = 1;
        // Prefers a roughly square grid: 10 children ask for 4 columns, though one column is
        // accepted as the minimum.
        preferredColumns = int(std::ceil(std::sqrt(float(n))));
    }
    auto width = [&](int cols) {
        // Takes off the gap after the last column: 3 columns of 100 with spacing 10 and no padding
        // make 320.
        return float(padding.Horizontal()) + (cellSize.x + spacing.x) * float(cols) - spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = int(RectChildren().size());
    int count = std::max(1, constraintCount);
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = count;
    } else {
        RectTransform* rt = GetRectTransform();
        float width = rt ? rt->GetSize().x : 0.0f;
        minRows = CeilDiv(n, CellsThatFit(width - float(padding.Horizontal()), cellSize.x, spacing.x, n));
    }
    float h = float(padding.Vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    // Minimum and preferred are equal because the rows have a fixed height, and -1 leaves the
    // flexible size without an opinion.
    SetLayoutInputForAxis(h, h, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // The horizontal pass only sizes the cells; the vertical one places them.
    if (axis == 0) {
        for (RectTransform* child : children) {
            // With both anchors on one point, sizeDelta is the full size of the cell, so width and
            // height are both settled in this pass.
            child->anchorMin = child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
        }
        return;
    }
    int n = int(children.size());
    if (n == 0) return;
    Vector2 size = rt->GetSize();
    int count = std::max(1, constraintCount);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = count;
        cellCountY = CeilDiv(n, cellCountX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = count;
        cellCountX = CeilDiv(n, cellCountY);
    } else {
        cellCountX = CellsThatFit(size.x - float(padding.Horizontal()), cellSize.x, spacing.x, n);
        cellCountY = CellsThatFit(size.y - float(padding.Vertical()), cellSize.y, spacing.y, n);
    }
    // The low bit of the corner means right and the high bit means bottom: LowerRight, 3, gives 1
    // and 1.
    int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so alignment moves the occupied block and not empty
        // columns: 5 children with room for 8 across give 5 columns and 1 row.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, CeilDiv(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, CeilDiv(n, cellsPerMainAxis));
    }
    Vector2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                     float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 4 cells a row, child 5 lands in column 1 of row 1.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used columns: of 4, column 0 becomes 3.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * float(px), cellSize.x);
        SetChildAlongAxis(children[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

} // namespace eng
