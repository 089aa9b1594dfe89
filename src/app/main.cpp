// Start-up: the application title, the main window, then the hidden About window.
#include "message_boxes.h"
#include "numbers.h"
#include "stand_in_font.h"
#include "start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The catalog is parsed, and then the font configuration loaded, while the
    // application and the windows are built.
    const std::future<void> prepared =
        tevrin::PrefetchCatalog(tevrin::CatalogPathBeforeStart(), tevrin::LoadFontConfiguration);
    QApplication app(argc, argv);
    try {
        const auto windows = tevrin::StartProgram(tevrin::CatalogPathNextToExecutable);
        // tevrin FILE opens a case file, as «Открыть исходные данные…» would.
        if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
            windows->FTevrin.OpenCaseFile(arguments.at(1));
        QApplication::exec();
    } catch (const std::exception &error) {
        tevrin::ShowErrorBox(nullptr, QString::fromStdString(tevrin::ErrorText(error)));
    } catch (...) {
        // Not an error of ours: it carries no text.
        tevrin::ShowErrorBox(nullptr, QString());
    }
    return 0;
}
