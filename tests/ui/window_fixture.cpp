#include "window_fixture.h"

#include "Umain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <unistd.h>

QByteArray StandardErrorOf(const std::function<void()> &action)
{
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("cannot open a file for the standard error");
    fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    action();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    return capture.readAll();
}

QList<ShownBox> AnswerBoxes(const std::function<void()> &action)
{
    QList<ShownBox> boxes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&boxes] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        bool mainWindowVisible = false;
        for (QWidget *window : QApplication::topLevelWidgets())
            mainWindowVisible |= qobject_cast<TFTevrin *>(window) && window->isVisible();
        const bool fits = box->frameGeometry().width() <= box->screen()->availableGeometry().width();
        boxes.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), mainWindowVisible, fits,
                      box->frameGeometry(), box->textFormat()});
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        if (!ok)
            qFatal("a box without OK: %s", qPrintable(box->text()));
        ok->click();
    });
    poll.start(5);
    action();
    return boxes;
}

TestCatalog::TestCatalog()
{
    const auto row = [](const QString &type, const QString &marka, const char *ts, const char *tf, const char *ix,
                        const char *wx, const char *p) {
        return QStringLiteral(R"(<ROW Type="%1" Marka="%2" Ts="%3" Tf="%4" Ix="%5" Wx="%6" P="%7"/>)")
            .arg(type, marka, QLatin1String(ts), QLatin1String(tf), QLatin1String(ix), QLatin1String(wx),
                 QLatin1String(p));
    };
    const QString packet =
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><DATAPACKET Version="2.0"><METADATA><FIELDS>)"
                       R"(<FIELD attrname="Type" fieldtype="string" WIDTH="100"/>)"
                       R"(<FIELD attrname="Marka" fieldtype="string" WIDTH="30"/>)"
                       R"(<FIELD attrname="Ts" fieldtype="r8"/><FIELD attrname="Tf" fieldtype="r8"/>)"
                       R"(<FIELD attrname="Ix" fieldtype="r8"/><FIELD attrname="Wx" fieldtype="r8"/>)"
                       R"(<FIELD attrname="P" fieldtype="r8"/><FIELD attrname="H" fieldtype="r8"/>)"
                       R"(<FIELD attrname="B" fieldtype="r8"/><FIELD attrname="Sx" fieldtype="r8"/>)"
                       R"(</FIELDS><PARAMS/></METADATA><ROWDATA>)") +
        row(kEqualAnglesType, kEqualAnglesMarks[0], "0.5", "0.5", "11.2", "3.13", "3.77") +
        row(kDefaultType, kDefaultTypeMarks[0], "0.5", "0.5", "1000", "100", "10") +
        row(kEqualAnglesType, kEqualAnglesMarks[1], "0.6", "0.6", "23.1", "5.05", "5.72") +
        row(kDefaultType, kDefaultTypeMarks[1], "2.5", "2.5", "1000", "100", "10") +
        row(kEqualAnglesType, kEqualAnglesMarks[2], "0.8", "0.8", "52.7", "9.89", "9.02") +
        // Sections whose every governing check is made: their outlines are given.
        QStringLiteral(R"(<ROW Type="%1" Marka="%2" Ts="0.4" Tf="0.4" Ix="134.14" Wx="26.83" P="8.594" H="100" B="50" Sx="17.05"/>)"
                       R"(<ROW Type="%1" Marka="%3" Ts="0.3" Tf="0.3" Ix="52.25" Wx="13.06" P="5.187" H="80" B="40" Sx="8.27"/>)")
            .arg(kHollowType.toHtmlEscaped(), kHollowMarks[0], kHollowMarks[1]) +
        QStringLiteral("</ROWDATA></DATAPACKET>");
    QFile file(Path());
    if (!file.open(QIODevice::WriteOnly) || file.write(packet.toUtf8()) < 0)
        qFatal("cannot write the test catalog");
}

std::unique_ptr<TFTevrin> OpenWindow(QChar decimalSeparator, const QString &catalogPath,
                                     QList<ShownBox> *startupBoxes)
{
    std::unique_ptr<TFTevrin> window;
    const QList<ShownBox> boxes = AnswerBoxes([&] {
        window = std::make_unique<TFTevrin>(decimalSeparator, [catalogPath] { return catalogPath; });
    });
    if (startupBoxes)
        *startupBoxes = boxes;
    window->show();
    if (!QTest::qWaitForWindowActive(window.get()))
        qFatal("the main window did not become active");
    return window;
}
