// Writes the README's picture of the main window after a run with the default
// inputs, over the catalog next to the executable:
//   xvfb-run -a build/bin/window_screenshot docs/window.png
#include "Umain.h"
#include "message_boxes.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: window_screenshot OUTPUT.png");
        return 64;
    }
    QApplication::setApplicationName(tevrin::kApplicationTitle);
    TFTevrin window(QLocale::system().decimalPoint().at(0), tevrin::CatalogPathNextToExecutable);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.findChild<QPushButton *>("Button1")->click();
    QTest::qWait(200);
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
