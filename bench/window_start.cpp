// The program's start-up, ending once the window is shown; the catalog is the
// one next to the program unless given.
#include "start_up.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    const QString catalog = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tevrin::CatalogPathBeforeStart();
    const std::future<void> prepared = tevrin::PrepareStart(catalog);
    const auto application = tevrin::MakeApplication(argc, argv);
    const auto windows = tevrin::StartProgram([catalog] { return catalog; });
    QTimer::singleShot(0, application.get(), &QCoreApplication::quit);
    return QApplication::exec();
}
