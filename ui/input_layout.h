#pragma once

#include <array>
#include <functional>

#include "input_panel.h"
#include "engine/variant_layout.h"

namespace zerandi {

// Top of the picker row (index 0) and of input rows 1 … 13 inside the panel.
inline constexpr int kRowTopCount = 14;
using RowTops = std::array<int, kRowTopCount>;

// Where row index i sits: 10 for the picker row, then 32, 56, … 320.
constexpr int DesignRowTop(int index) { return index == 0 ? 10 : 32 + 24 * (index - 1); }

void InitRowTops(RowTops& rowTop);
int RowTop(const RowTops& rowTop, int index);

void HideAllInputs(const InputPanel& panel);

// What applying a picker's first device runs: the picker's change handler.
struct PickerChangeHandlers {
    std::function<void()> comboBox1Change;
    std::function<void()> comboBox2Change;
};

// Hides every optional control, then places, captions and shows the rows of
// the entry and puts them in Tab order from the top. A null entry leaves the
// panel empty.
void PlaceRows(const InputPanel& panel, const RowTops& rowTop, const VariantLayout* entry);

// Places the rows, then applies the entry's picker and sets its presets. An
// error of a change handler leaves the presets unset.
void LayOutInputs(const InputPanel& panel, const RowTops& rowTop, const VariantLayout* entry,
                  const PickerChangeHandlers& pickers);

}  // namespace zerandi
