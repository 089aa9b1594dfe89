#include "desktop_habits.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>

namespace tevrin {

namespace {

// Passes a wheel turned over an unfocused list on to its parent, as if the list were not there.
class WheelOnlyWhenFocused : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget *>(watched)->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void ApplyDesktopHabits(QWidget &window)
{
    // Qt clicks on Enter only the buttons of a dialog.
    for (QPushButton *button : window.findChildren<QPushButton *>())
        button->setAutoDefault(true);
    auto *wheelFilter = new WheelOnlyWhenFocused(&window);
    for (QComboBox *list : window.findChildren<QComboBox *>()) {
        list->setInsertPolicy(QComboBox::NoInsert);
        // A list's own policy, WheelFocus, would take the focus before the filter looks.
        list->setFocusPolicy(Qt::StrongFocus);
        list->installEventFilter(wheelFilter);
    }
}

} // namespace tevrin
