// Start-up: the application title, the main window, then the hidden About window.
#include "Uabout.h"
#include "Umain.h"
#include "message_boxes.h"
#include "numbers.h"
#include "program_icon.h"
#include "qt_translations.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    // The catalog is parsed while the application and the windows are built.
    const std::future<void> catalogParsed = tevrin::PrefetchCatalog(tevrin::CatalogPathBeforeStart());
    QApplication app(argc, argv);
    // The application title; as the display name Qt would also append it to every caption.
    QApplication::setApplicationName(tevrin::kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("tevrin"));
    QApplication::setWindowIcon(tevrin::ProgramIcon());
    tevrin::InstallQtTranslations(QLocale::system());
    try {
        const char separator = tevrin::DecimalSeparatorOf(QLocale::system().decimalPoint().toStdString());
        TFTevrin FTevrin(QChar::fromLatin1(separator), tevrin::CatalogPathNextToExecutable);
        TFAbout FAbout;
        FTevrin.SetAboutWindow(&FAbout);
        FTevrin.show();
        // tevrin FILE opens a case file, as «Открыть исходные данные…» would.
        if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
            FTevrin.OpenCaseFile(arguments.at(1));
        QApplication::exec();
    } catch (const std::exception &error) {
        tevrin::ShowErrorBox(nullptr, QString::fromStdString(tevrin::ErrorText(error)));
    } catch (...) {
        // Not an error of ours: it carries no text.
        tevrin::ShowErrorBox(nullptr, QString());
    }
    return 0;
}
