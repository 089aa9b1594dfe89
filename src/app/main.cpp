// Start-up: the application title, the main window, then the hidden About window.
#include "message_boxes.h"
#include "numbers.h"
#include "start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    const std::future<void> prepared = tevrin::PrepareStart(tevrin::CatalogPathBeforeStart());
    const auto application = tevrin::MakeApplication(argc, argv);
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
