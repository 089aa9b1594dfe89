#pragma once
// Habits a Windows user brings to the window, which Qt's widgets follow otherwise.

class QWidget;

namespace tevrin {

// For every button and list of window, as they are now:
// - Enter on a focused button clicks it, as Space does;
// - an editable list keeps its items: typed text stays text, Enter adds nothing;
// - the mouse wheel changes only a list that has the focus, and gives none.
void ApplyDesktopHabits(QWidget &window);

} // namespace tevrin
