#include "message_boxes.h"

#include "run.h"

#include <QMessageBox>

namespace tevrin {

void ShowMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(QWidget *parent, const QString &errorText)
{
    const QString text = QString::fromStdString(ErrorBoxText(errorText.toStdString()));
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace tevrin
