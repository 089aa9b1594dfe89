// A bare Qt window of the main window's size, with a menu bar and a few of its
// widget kinds and no catalog: the yardstick of the window's start. It runs
// until it is ended, as the program does.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenuBar *menus = window.menuBar();
    menus->addMenu(QStringLiteral("&Файл"))->addAction(QStringLiteral("&Открыть исходные данные…"));
    menus->addMenu(QStringLiteral("&Расчет"))->addAction(QStringLiteral("&Расчет"));
    menus->addMenu(QStringLiteral("&Справка"))->addAction(QStringLiteral("&О программе"));
    auto *central = new QWidget(&window);
    central->setFixedSize(687, 606);
    window.setCentralWidget(central);
    (new QTextEdit(central))->setGeometry(8, 236, 673, 173);
    for (int i = 0; i < 4; ++i)
        (new QLineEdit(QStringLiteral("4000"), central))->setGeometry(8 + 120 * i, 420, 100, 21);
    auto *list = new QComboBox(central);
    list->addItems({QStringLiteral("20x20x3"), QStringLiteral("20x20x4")});
    list->setGeometry(264, 208, 150, 21);
    (new QPushButton(QStringLiteral("Расчет"), central))->setGeometry(582, 208, 97, 25);
    window.show();
    return QApplication::exec();
}
