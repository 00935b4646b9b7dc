#pragma once
// Kelvadi's five style books and the Qt palette a form takes from a book. The grid reads its colours from
// the book through its theme manager; the form's own controls (labels, check boxes, combo boxes, the
// grid's header sections and scroll bars, which Qt's style paints) read the window's palette, so a style
// changes both.

#include "Base/QuorStyleResources.h"

#include <QPalette>

#include <memory>

namespace Quor::Demo {

inline constexpr int DemoStyleCount = 5;

// The book of style `index` (0..DemoStyleCount-1) compiled into the program. A book that does not load is
// a broken build, raised as EQuorAssertionFailed with the loader's message.
std::shared_ptr<const TQuorStyleBook> LoadDemoStyleBook(int index);

// `base` with the roles the book defines: window, window text, base, alternate base, text, button (the
// header section colour), button text, highlight and highlighted text; the bevel shades are derived from the
// button colour so that Qt's style draws frames and scroll bars in the book's tone.
QPalette PaletteFromStyleBook(const TQuorStyleBook& book, const QPalette& base);

} // namespace Quor::Demo
