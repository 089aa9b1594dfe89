// The main window's menu through its real actions and dialogs: the note of the
// last finished run, case files, selection, the diagrams, shortcuts in filtered edits.
#include "Umain.h"
#include "case_file.h"
#include "report.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

#include <QElapsedTimer>
#include <QThread>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Runs action, handing every modal dialog it shows to answer, in order.
void WithDialogs(const std::function<void()> &action, const std::function<void(QDialog &)> &answer)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        // Answered from the event loop: an answer may open a dialog of its own.
        QTimer::singleShot(0, dialog, [dialog, &answer] { answer(*dialog); });
    });
    poll.start(5);
    action();
}

// Answers a file dialog with path, and an overwrite question with yes; other boxes with their first button.
std::function<void(QDialog &)> ChooseFile(const QString &path, QStringList *boxTexts = nullptr)
{
    return [path, boxTexts](QDialog &dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->findChild<QLineEdit *>("fileNameEdit")->setText(path);
            QMetaObject::invokeMethod(files, "accept");
        } else if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            if (boxTexts)
                boxTexts->append(box->text());
            QAbstractButton *yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().first())->click();
        }
    };
}

void ClickButton(QMessageBox &box, const QString &text)
{
    for (QAbstractButton *choice : box.buttons())
        if (choice->text() == text)
            return choice->click();
    qFatal("no button %s", qPrintable(text));
}

QAction *Action(const QWidget &window, const char *name)
{
    auto *action = window.findChild<QAction *>(name);
    if (!action)
        qFatal("no action %s", name);
    return action;
}

// The report's own lines, without the further checks' block after them.
QStringList ReportTexts(const QWidget &window)
{
    return Find<QTextEdit>(window, "Report")->toPlainText().split('\n').mid(0, int(tevrin::kReportLines));
}

QList<ShownBox> Run(const QWidget &window)
{
    return AnswerBoxes([&] { QTest::mouseClick(Find(window, "Button1"), Qt::LeftButton); });
}

// Every input of the window: texts, check states, list items chosen.
QStringList Controls(const QWidget &window)
{
    QStringList state;
    for (const QLineEdit *edit : Find(window, "ClientArea")->findChildren<QLineEdit *>())
        state << edit->objectName() + "=" + edit->text();
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->isCheckable())
            state << button->objectName() + (button->isChecked() ? " on" : " off");
    for (const QComboBox *list : window.findChildren<QComboBox *>())
        state << list->objectName() + "=" + QString::number(list->currentIndex()) + ":" + list->currentText();
    state.sort();
    return state;
}

QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

QJsonObject CliJson(const QStringList &arguments)
{
    QProcess process;
    process.start(TEVRIN_CLI_PATH, arguments);
    if (!process.waitForFinished(30000))
        qFatal("tevrin-cli did not finish");
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The report of the candidate a tevrin-cli selection chose.
QStringList SelectedReport(const QJsonObject &selection)
{
    QStringList report;
    const QJsonValue chosen = selection["selected"];
    for (const QJsonValue &candidate : selection["candidates"].toArray())
        if (chosen.isObject() ? candidate["width"] == chosen["width"] && candidate["height"] == chosen["height"]
                              : candidate["type"] == selection["type"] && candidate["marka"] == chosen)
            for (const QJsonValue &line : candidate["result"]["report"].toArray())
                report << line["text"].toString();
    return report;
}

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void noteDescribesTheLastFinishedRun();
    void typedInputsAreNeverLostUnasked();
    void notePrintsOnThePrinterChosen();
    void titleBlockTravelsWithTheCaseFile();
    void caseFileSavedAndOpenedGivesTheSameReport();
    void badCaseFileChangesNoControl_data();
    void badCaseFileChangesNoControl();
    void hostileCaseFileChangesNothing_data();
    void hostileCaseFileChangesNothing();
    void failedSaveKeepsTheOldFile();
    void droppedFileOpensAndUnsavedChangesAreAsked();
    void closePromptSavesACaseFileAsTheMenuDoes();
    void selectionAgreesWithTheCommandLine();
    void timberSizeAgreesWithTheCommandLine();
    void noPassingProfileChangesNothing();
    void inputsThatStopEveryRunEndAsARunDoes();
    void diagramsOfTheLastRun();
    void aReportOfOtherInputsIsMarked();
    void shortcutsActInFilteredEdits();
    void keyboardReachesEveryMenuItem();

private:
    TestCatalog catalog;
    QTemporaryDir dir;
};

void TestMenu::noteDescribesTheLastFinishedRun()
{
    const auto window = OpenWindow('.', catalog.Path());
    QVERIFY(!Action(*window, "ASohranitZapisku")->isEnabled());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QVERIFY(Run(*window).isEmpty());
    QVERIFY(Action(*window, "ASohranitZapisku")->isEnabled());
    QVERIFY(Action(*window, "APechatZapiski")->isEnabled());

    // Inputs edited since, and a run that stops at an empty input, leave the note as it was.
    Find<QLineEdit>(*window, "LEA")->setText("5000");
    Find<QLineEdit>(*window, "LEStrB")->setText("60");
    Find<QLineEdit>(*window, "LEB")->clear();
    QCOMPARE(Run(*window).size(), 1);

    // The note is asked for after the inputs changed: written of the last run as it was.
    const QString path = dir.filePath("note.html");
    QStringList questions;
    WithDialogs([&] { Action(*window, "ASohranitZapisku")->trigger(); }, [&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            questions << box->text();
            ClickButton(*box, "Записка последнего расчета");
        } else {
            ChooseFile(path)(dialog);
        }
    });
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains("изменены после последнего расчета"));
    const QString note = ReadAll(path);
    const QString number = QStringLiteral("<td style=\"white-space: nowrap;\">");
    QVERIFY(note.contains("<td>Пролет А</td>" + number + "4000</td>" + number + "мм</td>"));
    QVERIFY(note.contains("<td>Ширина сечения стропильной ноги</td>" + number + "50</td>"));
    QVERIFY(!note.contains(number + "5000</td>"));
    QVERIFY(note.contains(" = 448.8&nbsp;кг·м"));
    QVERIFY(note.contains("color: #ff0000; font-weight: bold;\">Прочность не обеспечена."));

    // A name without an extension takes the one of the format chosen.
    const QString odt = dir.filePath("note");
    WithDialogs([&] { Action(*window, "ASohranitZapisku")->trigger(); }, [&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog)) {
            ClickButton(*box, "Записка последнего расчета");
        } else if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
            files->selectNameFilter("OpenDocument (*.odt)");
            files->findChild<QLineEdit *>("fileNameEdit")->setText(odt);
            QMetaObject::invokeMethod(files, "accept");
        }
    });
    QFile written(odt + ".odt");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("mimetypeapplication/vnd.oasis.opendocument.text"));
}

void TestMenu::typedInputsAreNeverLostUnasked()
{
    const auto window = OpenWindow('.', catalog.Path());
    // No case file: a changed input still marks the title, and back again unmarks it.
    QVERIFY(!window->isWindowModified());
    Find<QLineEdit>(*window, "LEA")->setText("5000");
    QVERIFY(window->isWindowModified());
    Find<QLineEdit>(*window, "LEA")->setText("4000");
    QVERIFY(!window->isWindowModified());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QVERIFY(Run(*window).isEmpty());
    Find<QLineEdit>(*window, "LEA")->setText("5000");
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Tevrin 1.0.1a*"));

    // A note asked for now may run first: it then describes the inputs shown.
    const QString path = dir.filePath("rerun.html");
    WithDialogs([&] { Action(*window, "ASohranitZapisku")->trigger(); }, [&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            ClickButton(*box, "Рассчитать");
        else
            ChooseFile(path)(dialog);
    });
    QVERIFY(ReadAll(path).contains("<td>Пролет А</td><td style=\"white-space: nowrap;\">5000</td>"));

    // Closing asks; «Отмена» keeps the window and its inputs, «Сохранить» saves them first.
    QStringList questions;
    bool closed = true;
    WithDialogs([&] { closed = window->close(); }, [&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        questions << box->text();
        ClickButton(*box, "Отмена");
    });
    QVERIFY(!closed);
    QCOMPARE(questions, QStringList{"Исходные данные изменены и не сохранены. Сохранить их?"});
    const QString saved = dir.filePath("kept.json");
    WithDialogs([&] { closed = window->close(); }, [&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            ClickButton(*box, "Сохранить");
        else
            ChooseFile(saved)(dialog);
    });
    QVERIFY(closed);
    QVERIFY(ReadAll(saved).contains("\"span-a\":\"5000\""));
}

void TestMenu::notePrintsOnThePrinterChosen()
{
    const auto window = OpenWindow('.', catalog.Path());
    QVERIFY(Run(*window).isEmpty());
    const QString path = dir.filePath("printed.pdf");
    // Prints to path, or cancels; gives the class of the dialog shown.
    const auto print = [&](bool accept) {
        QString shown;
        WithDialogs([&] { Action(*window, "APechatZapiski")->trigger(); }, [&](QDialog &dialog) {
            shown = QString::fromLatin1(dialog.metaObject()->className());
            auto *printers = dialog.findChild<QComboBox *>("printers");
            auto *fileName = dialog.findChild<QLineEdit *>("filename");
            if (accept && printers && fileName) {
                // Its last printer prints to a file, whatever printers the system has.
                printers->setCurrentIndex(printers->count() - 1);
                fileName->setText(path);
                dialog.accept();
            } else {
                dialog.reject();
            }
        });
        return shown;
    };
    QCOMPARE(print(false), QStringLiteral("QPrintDialog"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(print(true), QStringLiteral("QPrintDialog"));
    QVERIFY(ReadAll(path).startsWith("%PDF"));
    // Printed to a file, the note carries the title a saved PDF has.
    QProcess info;
    info.start(QStandardPaths::findExecutable("pdfinfo"), {path});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains("Title:           Расчетная записка\n"));
}

void TestMenu::titleBlockTravelsWithTheCaseFile()
{
    const auto first = OpenWindow('.', catalog.Path());
    const QStringList typed{"Склад № 2",      "ООО «Проект»", "Иванов И. И.",  "Петров П. П.",
                            "123-2026-КР.РР", "Р",            "Сидоров С. С.", "Козлов К. К."};
    const char *const edits[] = {"LEObekt",        "LEOrganizaciya", "LESostavil",     "LEProveril",
                                 "LEOboznachenie", "LEStadiya",      "LENormokontrol", "LEUtverdil"};
    // What «Сведения для записки…» shows, after typing into it when given; the
    // last item is whether the sheets are framed, unticked with the texts typed.
    const auto titleBlockOf = [&](TFTevrin &window, const QStringList &type, bool accept) {
        QStringList shown;
        WithDialogs([&] { Action(window, "ASvedeniya")->trigger(); }, [&](QDialog &dialog) {
            for (std::size_t i = 0; i < std::size(edits); ++i) {
                auto *edit = dialog.findChild<QLineEdit *>(edits[i]);
                shown << edit->text();
                if (!type.isEmpty())
                    edit->setText(type[int(i)]);
            }
            auto *frame = dialog.findChild<QCheckBox *>("CBRamka");
            shown << (frame->isChecked() ? "framed" : "plain");
            if (!type.isEmpty())
                frame->setChecked(false);
            accept ? dialog.accept() : dialog.reject();
        });
        return shown;
    };
    const QStringList empty = QStringList(8, QString()) << "framed";
    QCOMPARE(titleBlockOf(*first, typed, false), empty);
    QVERIFY(!first->isWindowModified()); // cancelled: nothing kept
    QCOMPARE(titleBlockOf(*first, typed, true), empty);
    QVERIFY(first->isWindowModified());
    QCOMPARE(titleBlockOf(*first, {}, false), typed + QStringList{"plain"});

    const QString path = dir.filePath("titled.json");
    WithDialogs([&] { Action(*first, "ASohranitDannye")->trigger(); }, ChooseFile(path));
    const QJsonObject saved = QJsonDocument::fromJson(ReadAll(path).toUtf8()).object();
    QCOMPARE((QStringList{saved["object"].toString(), saved["organization"].toString(), saved["author"].toString(),
                          saved["checker"].toString(), saved["designation"].toString(), saved["stage"].toString(),
                          saved["norm-controller"].toString(), saved["approver"].toString()}),
             typed);
    QCOMPARE(saved["note-frame"].toString(), QStringLiteral("no"));

    // Opened in another window, the note of its run carries them.
    const auto second = OpenWindow('.', catalog.Path());
    second->OpenCaseFile(path);
    QCOMPARE(titleBlockOf(*second, {}, false), typed + QStringList{"plain"});
    QVERIFY(Run(*second).isEmpty());
    const QString note = dir.filePath("titled.html");
    WithDialogs([&] { Action(*second, "ASohranitZapisku")->trigger(); }, ChooseFile(note));
    const QString html = ReadAll(note);
    QVERIFY(html.contains("<title>Расчетная записка — Склад № 2</title>"));
    for (const QString &text : typed)
        QVERIFY2(html.contains(text.toHtmlEscaped()), qPrintable(text));
}

void TestMenu::caseFileSavedAndOpenedGivesTheSameReport()
{
    const auto first = OpenWindow(',', catalog.Path());
    QTest::mouseClick(Find(*first, "RBDerObr"), Qt::LeftButton); // steel rafter on timber lathing
    Find<QLineEdit>(*first, "LEUgol")->setText("35,5");
    Find<QLineEdit>(*first, "LESnow")->setText("80");
    Find<QLineEdit>(*first, "LEObrB")->setText("60");
    Find<QLineEdit>(*first, "LEqr")->setText("999"); // not read in this mode, saved all the same
    Find<QComboBox>(*first, "CBSteel")->setCurrentIndex(1);
    Find<QComboBox>(*first, "CBMarkaStr")->setCurrentIndex(1);
    Find<QComboBox>(*first, "CBTypeObr")->setCurrentIndex(0);
    Find<QComboBox>(*first, "CBMarkaObr")->setCurrentIndex(2);
    const QList<ShownBox> firstBoxes = Run(*first);
    const QStringList report = ReportTexts(*first);
    QCOMPARE(report.size(), 12);

    const QString path = dir.filePath("case.json");
    WithDialogs([&] { Action(*first, "ASohranitDannye")->trigger(); }, ChooseFile(path));
    QCOMPARE(first->windowTitle(), QStringLiteral("Tevrin 1.0.1a - case.json[*]"));
    QVERIFY(!first->isWindowModified());
    const QString saved = ReadAll(path);
    QCOMPARE(saved.count('\n'), 1); // a batch file of one line

    const auto second = OpenWindow('.', catalog.Path());
    second->OpenCaseFile(path);
    QCOMPARE(second->windowTitle(), QStringLiteral("Tevrin 1.0.1a - case.json[*]"));
    QVERIFY(!second->isWindowModified());
    // The numbers come over in this window's separator; everything else as it was.
    QStringList expected = Controls(*first);
    expected.replaceInStrings(",", ".");
    QCOMPARE(Controls(*second), expected);
    QCOMPARE(Run(*second).size(), firstBoxes.size());
    QStringList secondReport = ReportTexts(*second);
    static const QRegularExpression decimalPoint(QStringLiteral(R"((\d)\.(\d))"));
    QCOMPARE(secondReport.replaceInStrings(decimalPoint, QStringLiteral("\\1,\\2")), report);

    // The saved file is also a batch file of tevrin-cli.
    QProcess cli;
    cli.start(TEVRIN_CLI_PATH, {"--batch", path, "--catalog", catalog.Path()});
    QVERIFY(cli.waitForFinished(30000));
    const QJsonObject result = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    QStringList cliReport;
    for (const QJsonValue &line : result["report"].toArray())
        cliReport << line["text"].toString();
    QCOMPARE(cliReport, report);

    // A changed input marks the case modified.
    Find<QLineEdit>(*second, "LEA")->setText("4100");
    QVERIFY(second->isWindowModified());
}

void TestMenu::badCaseFileChangesNoControl_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown key") << QByteArray(R"({"span-a": "4000", "spam": "1"})") << "spam";
    QTest::newRow("wrong JSON type") << QByteArray(R"({"slope": "30", "span-a": true})") << "span-a";
    QTest::newRow("flag not true or false") << QByteArray(R"({"given-loads": "yes"})") << "given-loads";
    QTest::newRow("type not in the list") << QByteArray(R"({"rafter-type": "Балки"})") << "rafter-type";
    QTest::newRow("designation not in the catalog")
        << QByteArray(R"({"span-a": "10", "rafter-mark": "99x99"})") << "rafter-mark";
    QTest::newRow("lathing designation of another type")
        << QByteArray(R"({"lath-type": 0, "lath-mark": "63x40x5"})") << "lath-mark";
    QTest::newRow("grade out of the list") << QByteArray(R"({"steel": "С999"})") << "steel";
    QTest::newRow("no input of the window") << QByteArray(R"({"catalog": "/tmp/x.xml"})") << "catalog";
    QTest::newRow("not JSON") << QByteArray(R"({"span-a": )") << "JSON";
}

void TestMenu::badCaseFileChangesNoControl()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, named);
    const auto window = OpenWindow('.', catalog.Path());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    Find<QLineEdit>(*window, "LEA")->setText("5000");
    Find<QComboBox>(*window, "CBSteel")->setCurrentIndex(3);
    const QStringList before = Controls(*window);

    const QString path = dir.filePath("bad.json");
    WriteFile(path, content);
    // The typed inputs are not saved: the window asks first, and they are let go.
    QList<QPair<QMessageBox::Icon, QString>> boxes;
    WithDialogs([&] { window->OpenCaseFile(path); }, [&](QDialog &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        boxes.append({box->icon(), box->text()});
        if (box->icon() == QMessageBox::Question)
            ClickButton(*box, "Не сохранять");
        else
            box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].first, QMessageBox::Question);
    QCOMPARE(boxes[1].first, QMessageBox::Critical);
    QVERIFY2(boxes[1].second.contains("bad.json") && boxes[1].second.contains(named), qPrintable(boxes[1].second));
    QCOMPARE(Controls(*window), before);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tevrin 1.0.1a[*]"));
}

void TestMenu::hostileCaseFileChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("named"); // in the error box
    QTest::newRow("FIFO") << "fifo" << QByteArray() << "не обычный файл";
    QTest::newRow("endless device") << "/dev/zero" << QByteArray() << "не обычный файл";
    QTest::newRow("link to an endless device") << "link" << QByteArray() << "не обычный файл";
    QTest::newRow("over the size cap") << "file" << QByteArray(R"({"span-a": "4000"})") + QByteArray(1 << 20, ' ')
                                       << "больше 1 МБ";
    QTest::newRow("value longer than its edit") << "file"
                                                << "{\"span-a\": \"" + QByteArray(40000, '0') + "4000\"}"
                                                << "ключ «span-a»: длиннее 32767 символов";
    QTest::newRow("duplicate key") << "file" << QByteArray(R"({"span-a": "4000", "span-a": "5000"})")
                                   << "ключ «span-a»: указан дважды";
    QTest::newRow("number with a fraction") << "file" << QByteArray(R"({"span-a": 4000.5})")
                                            << "ключ «span-a»: число 4000.5 запишите текстом, в кавычках";
    QTest::newRow("markup in a value") << "file"
                                       << QByteArray(R"({"steel": "<h1>HUGE</h1><a href='file:///etc/passwd'>x</a>"})")
                                       << "'<h1>HUGE</h1><a href='file:///etc/passwd'>x</a>'";
}

void TestMenu::hostileCaseFileChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, named);
    const auto window = OpenWindow('.', catalog.Path());
    const QStringList before = Controls(*window);
    QString path = dir.filePath("hostile.json");
    QFile::remove(path);
    std::thread lateWriter;
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // A window that waited for a writer would get this one, three seconds late, and change its span.
        lateWriter = std::thread([path] {
            QThread::sleep(3);
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                [[maybe_unused]] const auto written = ::write(fd, "{\"span-a\": \"7777\"}", 19);
                ::close(fd);
            }
        });
    } else if (kind == "link") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "file") {
        WriteFile(path, content);
    } else {
        path = kind;
    }
    QElapsedTimer timer;
    timer.start();
    const QList<ShownBox> boxes = AnswerBoxes([&] { window->OpenCaseFile(path); });
    const qint64 elapsed = timer.elapsed();
    if (lateWriter.joinable())
        lateWriter.join();
    QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].format, Qt::PlainText);
    QVERIFY2(boxes[0].text.contains(named), qPrintable(boxes[0].text));
    QCOMPARE(Controls(*window), before);
}

void TestMenu::failedSaveKeepsTheOldFile()
{
    const auto window = OpenWindow('.', catalog.Path());
    const QString path = dir.filePath("kept.json");
    const QByteArray old = R"({"span-a": "1"})";
    WriteFile(path, old);

    // Files may not grow past a few bytes while saving: the write fails as on a full disk.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 8;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QStringList boxTexts;
    WithDialogs([&] { Action(*window, "ASohranitDannye")->trigger(); }, ChooseFile(path, &boxTexts));
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(std::any_of(boxTexts.begin(), boxTexts.end(),
                         [](const QString &text) { return text.contains("kept.json") && text.contains("записать"); }),
             qPrintable(boxTexts.join(" | ")));
    QCOMPARE(ReadAll(path).toUtf8(), old);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tevrin 1.0.1a[*]"));
}

void TestMenu::droppedFileOpensAndUnsavedChangesAreAsked()
{
    const auto window = OpenWindow('.', catalog.Path());
    const QString path = dir.filePath("dropped.json");
    WriteFile(path, R"({"span-a": "4321", "rafter": "wood"})");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = Find(*window, "Report")->mapTo(window.get(), QPoint(10, 10));
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QVERIFY(AnswerBoxes([&] { QApplication::sendEvent(window.get(), &drop); }).isEmpty());
    QCOMPARE(Find<QLineEdit>(*window, "LEA")->text(), QStringLiteral("4321"));
    // Opened as a user would set it: the timber rafter's inputs are enabled.
    QVERIFY(Find<QRadioButton>(*window, "RBDerStr")->isChecked());
    QVERIFY(Find(*window, "LEStrB")->isEnabled());
    QVERIFY(!Find(*window, "CBTypeStr")->isEnabled());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tevrin 1.0.1a - dropped.json[*]"));

    // Unsaved changes: closing asks, and «Отмена» keeps the window open.
    Find<QLineEdit>(*window, "LEB")->setText("2000");
    QVERIFY(window->isWindowModified());
    QStringList questions;
    const auto answer = [&questions](const QString &button) {
        return [&questions, button](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            questions << box->text();
            for (QAbstractButton *choice : box->buttons())
                if (choice->text() == button)
                    choice->click();
        };
    };
    bool closed = true;
    WithDialogs([&] { closed = window->close(); }, answer("Отмена"));
    QVERIFY(!closed);
    QVERIFY(window->isVisible());
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].contains("dropped.json"));
    WithDialogs([&] { closed = window->close(); }, answer("Не сохранять"));
    QVERIFY(closed);
    QCOMPARE(ReadAll(path), QStringLiteral(R"({"span-a": "4321", "rafter": "wood"})"));
}

void TestMenu::closePromptSavesACaseFileAsTheMenuDoes()
{
    // A name typed without an extension gets ".json" from the close prompt's
    // «Сохранить» as from «Сохранить исходные данные…».
    const auto window = OpenWindow('.', catalog.Path());
    Find<QLineEdit>(*window, "LEA")->setText("4321");
    const QString typed = dir.filePath("closing");
    bool closed = false;
    WithDialogs([&] { closed = window->close(); }, [&](QDialog &dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(&dialog))
            ClickButton(*box, "Сохранить");
        else
            ChooseFile(typed)(dialog);
    });
    QVERIFY(closed);
    QVERIFY(!QFile::exists(typed));
    QVERIFY(ReadAll(typed + ".json").contains(R"("span-a":"4321")"));
}

void TestMenu::selectionAgreesWithTheCommandLine()
{
    const auto window = OpenWindow('.', catalog.Path());
    QTest::mouseClick(Find(*window, "CB1"), Qt::LeftButton);
    Find<QLineEdit>(*window, "LEqr")->setText("20");
    Find<QLineEdit>(*window, "LEqn")->setText("13");
    Find<QLineEdit>(*window, "LEUgol")->setText("0");
    // The row offered first, taken as it is.
    QStringList offered;
    const auto select = [&window] { Action(*window, "APodobrat")->trigger(); };
    WithDialogs(select, [&offered](QDialog &dialog) {
        const QAbstractItemModel *table = dialog.findChild<QTableView *>("TVKandidaty")->model();
        offered << table->index(0, 0).data().toString() << table->index(0, 1).data().toString();
        QTest::mouseClick(dialog.findChild<QPushButton *>("BPrinyat"), Qt::LeftButton);
    });

    const QJsonObject cli = CliJson({"--select", "--json", "--rafter-type", "all", "--given-loads", "--q-design", "20",
                                     "--q-norm", "13", "--slope", "0", "--decimal-separator", ".", "--catalog",
                                     catalog.Path()});
    // Angles are searched only when ticked: the lightest is a section whose every check is made.
    QCOMPARE(offered, (QStringList{kHollowType, kHollowMarks[1]}));
    QCOMPARE(offered, (QStringList{cli["type"].toString(), cli["selected"].toString()}));
    QCOMPARE(Find<QComboBox>(*window, "CBTypeStr")->currentText(), cli["type"].toString());
    QCOMPARE(Find<QComboBox>(*window, "CBMarkaStr")->currentText(), cli["selected"].toString());
    // Its report is shown, as «Расчет» shows it.
    QCOMPARE(ReportTexts(*window), SelectedReport(cli));

    // «Отмена» undoes the ticks changed in the dialog; a selection accepted keeps them for the next one.
    const auto hollowTypeOffered = [&] {
        Qt::CheckState state = Qt::PartiallyChecked;
        WithDialogs(select, [&state](QDialog &dialog) {
            state = dialog.findChild<QListWidget *>("LBTipy")->item(kHollowTypeIndex)->checkState();
            dialog.reject();
        });
        return state;
    };
    WithDialogs(select, [](QDialog &dialog) {
        dialog.findChild<QListWidget *>("LBTipy")->item(kHollowTypeIndex)->setCheckState(Qt::Unchecked);
        dialog.reject();
    });
    QCOMPARE(hollowTypeOffered(), Qt::Checked);
    // Angles ticked by hand are offered, each row saying what is not checked.
    QString notChecked;
    WithDialogs(select, [&notChecked](QDialog &dialog) {
        auto *types = dialog.findChild<QListWidget *>("LBTipy");
        types->item(kHollowTypeIndex)->setCheckState(Qt::Unchecked);
        types->item(0)->setCheckState(Qt::Checked);
        notChecked = dialog.findChild<QTableView *>("TVKandidaty")->model()->index(0, 8).data().toString();
        QTest::mouseClick(dialog.findChild<QPushButton *>("BPrinyat"), Qt::LeftButton);
    });
    QVERIFY2(notChecked.startsWith("Изгиб относительно главных осей уголка"), qPrintable(notChecked));
    QCOMPARE(hollowTypeOffered(), Qt::Unchecked);
}

void TestMenu::timberSizeAgreesWithTheCommandLine()
{
    const auto window = OpenWindow('.', catalog.Path());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QVERIFY(Action(*window, "APodobrat")->isEnabled());
    const auto select = [&window] { Action(*window, "APodobrat")->trigger(); };
    WithDialogs(select, [](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("SEMinTolshina")->setValue(60);
        QTest::mouseClick(dialog.findChild<QPushButton *>("BPrinyat"), Qt::LeftButton);
    });
    const QJsonObject cli = CliJson({"--rafter", "wood", "--select", "--json", "--min-thickness", "60",
                                     "--decimal-separator", "."});
    QCOMPARE(Find<QLineEdit>(*window, "LEStrB")->text(), cli["selected"]["width"].toString());
    QCOMPARE(Find<QLineEdit>(*window, "LEStrH")->text(), cli["selected"]["height"].toString());
    QCOMPARE(ReportTexts(*window), SelectedReport(cli));

    // Limits changed in a selection cancelled are not offered again.
    WithDialogs(select, [](QDialog &dialog) {
        dialog.findChild<QSpinBox *>("SEMinTolshina")->setValue(100);
        dialog.reject();
    });
    int minThickness = 0;
    WithDialogs(select, [&minThickness](QDialog &dialog) {
        minThickness = dialog.findChild<QSpinBox *>("SEMinTolshina")->value();
        dialog.reject();
    });
    QCOMPARE(minThickness, 60);
}

void TestMenu::noPassingProfileChangesNothing()
{
    const auto window = OpenWindow('.', catalog.Path());
    Find<QLineEdit>(*window, "LEA")->setText("12000");
    Find<QComboBox>(*window, "CBTypeStr")->setCurrentIndex(0);
    Find<QComboBox>(*window, "CBMarkaStr")->setCurrentIndex(2);
    QVERIFY(Run(*window).isEmpty());
    const QString report = Find<QTextEdit>(*window, "Report")->toHtml();
    const QStringList before = Controls(*window);
    QString summary;
    bool canAccept = true;
    WithDialogs([&] { Action(*window, "APodobrat")->trigger(); }, [&](QDialog &dialog) {
        summary = dialog.findChild<QLabel *>("LItog")->text();
        canAccept = dialog.findChild<QPushButton *>("BPrinyat")->isEnabled();
        dialog.reject();
    });
    QCOMPARE(summary, QStringLiteral("Ни один профиль отмеченных типов не проходит все проверки."));
    QVERIFY(!canAccept);
    QCOMPARE(Controls(*window), before);
    QCOMPARE(Find<QTextEdit>(*window, "Report")->toHtml(), report);
}

void TestMenu::inputsThatStopEveryRunEndAsARunDoes()
{
    for (const char *material : {"RBMetStr", "RBDerStr"}) {
        const auto window = OpenWindow('.', catalog.Path());
        QTest::mouseClick(Find(*window, material), Qt::LeftButton);
        Find<QLineEdit>(*window, "LEA")->clear();
        const QList<ShownBox> boxes = AnswerBoxes([&] { Action(*window, "APodobrat")->trigger(); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Укажите длину пролета А."));
        QCOMPARE(window->focusWidget(), Find(*window, "LEA"));
    }
}

void TestMenu::diagramsOfTheLastRun()
{
    const auto window = OpenWindow('.', catalog.Path());
    QVERIFY(!Action(*window, "AEpyury")->isEnabled());
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QVERIFY(Run(*window).isEmpty());
    QVERIFY(Action(*window, "AEpyury")->isEnabled());
    // A run that stops leaves the diagrams of the last finished one.
    Find<QLineEdit>(*window, "LEA")->setText("6000");
    Find<QLineEdit>(*window, "LEB")->clear();
    QCOMPARE(Run(*window).size(), 1);
    QString supportMoment;
    WithDialogs([&] { Action(*window, "AEpyury")->trigger(); }, [&supportMoment](QDialog &dialog) {
        supportMoment = dialog.findChild<QTableWidget *>("TZnacheniyaM")->item(0, 1)->text();
        QTest::mouseClick(dialog.findChild<QPushButton *>("BZakryt"), Qt::LeftButton);
    });
    QVERIFY(ReportTexts(*window).contains("Максимальный момент 448.8 кг*м."));
    QCOMPARE(supportMoment, QStringLiteral("-448.8 кг·м"));
}

void TestMenu::aReportOfOtherInputsIsMarked()
{
    // Above the report, a mark says when it and the diagrams belong to other
    // inputs than the window's; the report's own lines stay as they are.
    const auto window = OpenWindow('.', catalog.Path());
    const auto *mark = Find<QLabel>(*window, "StaleMark");
    const auto marked = [&mark] { return mark->isVisibleTo(mark->window()); };
    const auto diagramsMarked = [&window] {
        bool shown = false;
        WithDialogs([&] { Action(*window, "AEpyury")->trigger(); }, [&shown](QDialog &dialog) {
            const auto *dialogMark = dialog.findChild<QLabel *>("StaleMark");
            shown = dialogMark->isVisibleTo(&dialog) && dialogMark->text() == "Исходные данные изменены — нажмите «Расчет» (F9)";
            dialog.reject();
        });
        return shown;
    };
    QVERIFY(!marked()); // no report yet
    QTest::mouseClick(Find(*window, "RBDerStr"), Qt::LeftButton);
    QVERIFY(!marked());
    QVERIFY(Run(*window).isEmpty());
    QVERIFY(!marked());
    QVERIFY(!diagramsMarked());
    const QStringList report = ReportTexts(*window);

    auto *span = Find<QLineEdit>(*window, "LEA");
    span->setText("5000");
    QVERIFY(marked());
    QCOMPARE(mark->text(), QStringLiteral("Исходные данные изменены — нажмите «Расчет» (F9)"));
    QVERIFY(diagramsMarked());
    QCOMPARE(ReportTexts(*window), report);
    span->setText("4000"); // the report's own inputs again
    QVERIFY(!marked());

    // A run that ends in a message keeps the report, marked, until one finishes.
    span->clear();
    QCOMPARE(Run(*window).size(), 1);
    QVERIFY(marked());
    QCOMPARE(ReportTexts(*window), report);
    span->setText("4000");
    QVERIFY(marked());
    QVERIFY(Run(*window).isEmpty());
    QVERIFY(!marked());

    // An opened case file is other inputs too.
    QTemporaryDir dir;
    const QString path = dir.filePath("other.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\"rafter\": \"wood\", \"span-a\": \"4500\"}\n") > 0);
    file.close();
    span->setText("4600"); // unsaved: opening asks first
    QVERIFY(Run(*window).isEmpty());
    WithDialogs([&] { window->OpenCaseFile(path); }, [](QDialog &dialog) {
        for (QAbstractButton *choice : qobject_cast<QMessageBox *>(&dialog)->buttons())
            if (choice->text() == "Не сохранять")
                choice->click();
    });
    QCOMPARE(span->text(), QStringLiteral("4500"));
    QVERIFY(marked());
}

void TestMenu::shortcutsActInFilteredEdits()
{
    const auto window = OpenWindow('.', catalog.Path());
    QDialog about;
    window->SetAboutWindow(&about);
    auto *edit = Find<QLineEdit>(*window, "LEA");
    edit->setText("12");
    QVERIFY(Run(*window).isEmpty());
    edit->setFocus();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *dialogClass;
    } shortcuts[] = {
        {Qt::Key_O, Qt::ControlModifier, "QMessageBox"}, // the typed span is not saved: asked first
        {Qt::Key_S, Qt::ControlModifier, "QFileDialog"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "QFileDialog"}, // the note
        {Qt::Key_P, Qt::ControlModifier, "QPrintDialog"},
        {Qt::Key_F1, Qt::NoModifier, "QDialog"},
    };
    for (const auto &shortcut : shortcuts) {
        window->activateWindow(); // the offscreen platform does not give it back after a dialog
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
        QStringList shown;
        WithDialogs([&] { QTest::keyClick(edit, shortcut.key, shortcut.modifiers); },
                    [&shown](QDialog &dialog) {
                        shown << QString::fromLatin1(dialog.metaObject()->className());
                        dialog.reject();
                    });
        QCOMPARE(shown, QStringList(QString::fromLatin1(shortcut.dialogClass)));
    }
    // Every control-key combination that is neither a menu's nor an edit's own is still dropped with its beep.
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_3);
    QCOMPARE(edit->text(), QStringLiteral("123"));
}

// From a filtered edit, every menu item by its mnemonics (Alt and the menu's
// letter, then the item's letter), and by its shortcut where it has one, which
// the menu shows beside it. A key shared by two items or two menus reaches neither.
void TestMenu::keyboardReachesEveryMenuItem()
{
    const auto window = OpenWindow('.', catalog.Path());
    QDialog about;
    window->SetAboutWindow(&about);
    QVERIFY(Run(*window).isEmpty()); // the note's items are enabled by a finished run
    auto *edit = Find<QLineEdit>(*window, "LEA");
    const auto press = [](QWidget *target, QChar letter, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key(letter.toUpper().unicode()), QString(letter.toLower()),
                            modifiers);
    };
    const struct {
        const char *action;
        char16_t menuLetter;
        char16_t itemLetter;
        QKeySequence shortcut;
    } items[] = {
        {"AOtkrytDannye", u'Ф', u'О', QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ASohranitDannye", u'Ф', u'С', QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ASohranitZapisku", u'Ф', u'З', QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        {"APechatZapiski", u'Ф', u'П', QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"ARaschet", u'Р', u'Р', QKeySequence(Qt::Key_F9)},
        {"APodobrat", u'Р', u'П', QKeySequence(Qt::CTRL | Qt::Key_F9)},
        {"AEpyury", u'Р', u'Э', QKeySequence()},
        {"AOProgramme", u'С', u'О', QKeySequence(Qt::Key_F1)},
        {"AVyhod", u'Ф', u'В', QKeySequence()}, // last: it closes the window
    };
    // The About window comes twice: it is answered anew each time.
    const auto rejectDialogs = [](QDialog &dialog) {
        dialog.setProperty("answered", false);
        dialog.reject();
    };
    for (const auto &item : items) {
        QAction *action = Action(*window, item.action);
        QSignalSpy triggered(action, &QAction::triggered);
        const auto focusEdit = [&] {
            window->activateWindow(); // the offscreen platform does not give it back after a dialog
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            edit->setFocus();
        };
        focusEdit();
        WithDialogs(
            [&] {
                press(edit, item.menuLetter, Qt::AltModifier);
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY2(menu && menu->actions().contains(action), item.action);
                press(menu, item.itemLetter, Qt::NoModifier);
            },
            rejectDialogs);
        QVERIFY2(triggered.size() == 1, item.action);

        QCOMPARE(action->shortcut(), item.shortcut);
        if (item.shortcut.isEmpty())
            continue;
        QMenu *menu = nullptr;
        for (QMenu *candidate : window->findChildren<QMenu *>())
            if (candidate->actions().contains(action))
                menu = candidate;
        QAccessibleInterface *menuItem =
            QAccessible::queryAccessibleInterface(menu)->child(int(menu->actions().indexOf(action)));
        QCOMPARE(menuItem->text(QAccessible::Accelerator), item.shortcut.toString(QKeySequence::NativeText));
        focusEdit();
        const QKeyCombination shortcut = item.shortcut[0];
        WithDialogs([&] { QTest::keyClick(edit, shortcut.key(), shortcut.keyboardModifiers()); }, rejectDialogs);
        QVERIFY2(triggered.size() == 2, item.action);
    }
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
