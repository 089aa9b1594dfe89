#include "message_boxes.h"

#include "run.h"
#include "screen_placement.h"

#include <QMessageBox>
#include <QPushButton>

namespace tevrin {

namespace {

// Centred on the screen, not on the window it belongs to. Its text may quote a
// file, a catalog or a typed value, so it is shown as it stands, never as markup.
class ScreenCentredBox : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString &text, QWidget *parent)
        : QMessageBox(icon, kApplicationTitle, text, QMessageBox::Ok, parent)
    {
        setTextFormat(Qt::PlainText);
    }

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
    ScreenCentredBox box(QMessageBox::NoIcon, text, parent);
    box.exec();
}

void ShowErrorBox(QWidget *parent, const QString &errorText)
{
    const QString text = Breakable(QString::fromStdString(ErrorBoxText(errorText.toStdString())));
    ScreenCentredBox box(QMessageBox::Critical, text, parent);
    box.exec();
}

int AskQuestion(QWidget *parent, const QString &question,
                const std::vector<std::pair<QString, QMessageBox::ButtonRole>> &answers)
{
    QMessageBox box(QMessageBox::Question, kApplicationTitle, question, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // it may name a file: outside text
    QList<QAbstractButton *> buttons;
    for (const auto &[text, role] : answers)
        buttons << box.addButton(text, role);
    box.setDefaultButton(static_cast<QPushButton *>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

} // namespace tevrin
