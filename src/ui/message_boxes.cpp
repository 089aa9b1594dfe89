#include "message_boxes.h"

#include "run.h"
#include "screen_placement.h"

#include <QMessageBox>

namespace tevrin {

namespace {

// Centred on the screen, not on the window it belongs to.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box and centres it on its window
        PlaceCentredOnScreen(*this);
    }
};

// A word longer than this gets a zero-width break after every such stretch, so
// the box wraps it instead of growing past the screen.
const int kLongestUnbrokenRun = 60;

QString Breakable(const QString &text)
{
    QString result;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        result += c;
        if (run == kLongestUnbrokenRun) {
            result += QChar(0x200B);
            run = 0;
        }
    }
    return result;
}

} // namespace

void ShowMessage(QWidget *parent, const QString &text)
{
    ScreenCentredBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(QWidget *parent, const QString &errorText)
{
    const QString text = Breakable(QString::fromStdString(ErrorBoxText(errorText.toStdString())));
    ScreenCentredBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace tevrin
