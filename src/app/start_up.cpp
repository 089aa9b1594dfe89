#include "start_up.h"

#include "deferred_icon_style.h"
#include "message_boxes.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "program_icon.h"
#include "qt_translations.h"
#include "runtime_dir.h"
#include "stand_in_font.h"

#include <QApplication>
#include <QLocale>

namespace tevrin {

ProgramWindows::ProgramWindows(QChar decimalSeparator, std::function<QString()> catalogPath)
    : FTevrin(decimalSeparator, std::move(catalogPath))
{
    FTevrin.SetAboutWindow(&FAbout);
}

std::future<void> PrepareStart(const QString &catalogPath)
{
    return PrefetchCatalog(catalogPath, LoadFontConfiguration);
}

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    return MakeApplicationQuietly([&] { return std::make_unique<QApplication>(argc, argv); });
}

std::unique_ptr<ProgramWindows> StartProgram(std::function<QString()> catalogPath)
{
    // The application title; as the display name Qt would also append it to every caption.
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setDesktopFileName(QStringLiteral("tevrin"));
    // The font configuration the start-up began loading: finished, or waited for.
    LoadFontConfiguration();
    QApplication::setStyle(new DeferredIconStyle);
    QApplication::setWindowIcon(ProgramIcon());
    InstallQtTranslations(QLocale::system());
    const char separator = DecimalSeparatorOf(QLocale::system().decimalPoint().toStdString());
    auto windows = std::make_unique<ProgramWindows>(QChar::fromLatin1(separator), std::move(catalogPath));
    windows->FTevrin.show();
    return windows;
}

} // namespace tevrin
