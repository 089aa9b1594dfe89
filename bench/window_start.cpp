// The program's start-up as src/app/main.cpp does it, ending once the window
// is shown; the catalog is the one next to the program unless given.
#include "Uabout.h"
#include "Umain.h"
#include "message_boxes.h"
#include "numbers.h"
#include "program_icon.h"
#include "qt_translations.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

int main(int argc, char *argv[])
{
    const QString catalog = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tevrin::CatalogPathBeforeStart();
    const std::future<void> catalogParsed = tevrin::PrefetchCatalog(catalog);
    QApplication app(argc, argv);
    QApplication::setApplicationName(tevrin::kApplicationTitle);
    QApplication::setWindowIcon(tevrin::ProgramIcon());
    tevrin::InstallQtTranslations(QLocale::system());
    const char separator = tevrin::DecimalSeparatorOf(QLocale::system().decimalPoint().toStdString());
    TFTevrin window(QChar::fromLatin1(separator), [catalog] { return catalog; });
    TFAbout about;
    window.SetAboutWindow(&about);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
