// tevrin-cli handed what a hostile user would hand it: batch lines that name
// notes and catalogs, ambiguous JSON, streams that fail, a module of another build.
#include "cli_process.h"

#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QJsonObject LineResult(const QString &line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's peak resident memory, in MB, over one run with these arguments.
double PeakMegabytes(const QStringList &arguments, const QByteArray &input = {})
{
    QTemporaryFile in;
    if (!in.open() || in.write(input) != input.size() || !in.flush())
        qFatal("cannot write the input");
    std::vector<QByteArray> texts{QByteArray(TEVRIN_CLI_PATH)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, QFile::encodeName(in.fileName()).constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start tevrin-cli");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child)
        qFatal("cannot wait for tevrin-cli");
    return double(usage.ru_maxrss) / 1024;
}

// A catalog of about `megabytes` MB of rows made by row(i).
QByteArray CatalogOfRows(int megabytes, const std::function<QByteArray(int)> &row)
{
    QByteArray rows;
    for (int i = 0; rows.size() < megabytes * (1 << 20); ++i)
        rows += row(i);
    return CatalogPacket(rows);
}

} // namespace

class TestCliHostile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void notesNamedByDataStayUnderTheNoteDirectory_data();
    void notesNamedByDataStayUnderTheNoteDirectory();
    void aNoteIsWrittenOncePerBatch();
    void typedNoteReplacesOnlyARegularFile();
    void ambiguousJsonIsRefused_data();
    void ambiguousJsonIsRefused();
    void wholeNumbersAreTakenAsWritten();
    void resultsCarryTheirLineNumbers();
    void batchInputErrorsEndInAMessage_data();
    void batchInputErrorsEndInAMessage();
    void nonBlockingStandardInputIsWaitedFor();
    void aModuleOfAnotherBuildIsNotUsed();
    void aCatalogWithinTheCapsStaysWithinItsMemory_data();
    void aCatalogWithinTheCapsStaysWithinItsMemory();
    void keptCatalogsStayWithinOneBudget();

private:
    // Runs a batch in the work directory, notes under notes/.
    Result Batch(const QByteArray &lines);
    std::unique_ptr<QTemporaryDir> work;
    QString notes;
    QString outside;
};

void TestCliHostile::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    notes = work->filePath("notes");
    outside = work->filePath("outside");
    QVERIFY(QDir().mkpath(notes + "/sub") && QDir().mkpath(outside));
}

Result TestCliHostile::Batch(const QByteArray &lines)
{
    return RunProgram(TEVRIN_CLI_PATH, {"--batch", "-", "--note-dir", notes}, lines,
                      QProcessEnvironment::systemEnvironment(), {}, work->path());
}

void TestCliHostile::notesNamedByDataStayUnderTheNoteDirectory_data()
{
    QTest::addColumn<QByteArray>("note");    // the JSON string of the key "note"
    QTest::addColumn<QString>("setUp");      // what stands in the way, under notes/
    QTest::addColumn<QString>("why");        // part of noteError; empty when the note is written
    QTest::addColumn<QString>("untouched");  // a file that must not be created or changed
    QTest::newRow("plain") << QByteArray("\"sub/a.html\"") << "" << "" << "";
    QTest::newRow("NUL before the extension") << QByteArray("\"evil.sh\\u0000.html\"") << "" << "control character"
                                              << "notes/evil.sh";
    QTest::newRow("newline") << QByteArray("\"a\\nb.html\"") << "" << "control character" << "notes/a";
    QTest::newRow("absolute") << QByteArray("\"@OUTSIDE@/abs.html\"") << "" << "not a relative path"
                              << "outside/abs.html";
    QTest::newRow("up and out") << QByteArray("\"../outside/up.html\"") << "" << "\"..\"" << "outside/up.html";
    QTest::newRow("up and back") << QByteArray("\"sub/../b.html\"") << "" << "\"..\"" << "notes/b.html";
    QTest::newRow("through a linked directory") << QByteArray("\"out/c.html\"") << "link-dir" << "symbolic link"
                                                << "outside/c.html";
    QTest::newRow("a link at the target") << QByteArray("\"d.html\"") << "link-file" << "symbolic link"
                                          << "outside/d.html";
    QTest::newRow("a FIFO at the target") << QByteArray("\"fifo.html\"") << "fifo" << "не обычный файл" << "";
    QTest::newRow("a directory at the target") << QByteArray("\"sub\"") << "" << "" << "";
    QTest::newRow("a read-only file") << QByteArray("\"ro.html\"") << "read-only" << "только для чтения" << "notes/ro.html";
}

void TestCliHostile::notesNamedByDataStayUnderTheNoteDirectory()
{
    QFETCH(QByteArray, note);
    QFETCH(QString, setUp);
    QFETCH(QString, why);
    QFETCH(QString, untouched);
    note.replace("@OUTSIDE@", outside.toUtf8());
    if (QTest::currentDataTag() == QLatin1String("a directory at the target")) {
        // A directory has no extension a note needs: the line itself is refused.
        const Result result = Batch("{\"rafter\": \"wood\", \"note\": \"sub\"}\n");
        QCOMPARE(LineResult(result.out)["error"].toString(), QString("'note': 'sub' does not end in .pdf, .html, .htm or .odt"));
        QVERIFY(QFileInfo(notes + "/sub").isDir());
        return;
    }
    if (setUp == "link-dir")
        QVERIFY(QFile::link(outside, notes + "/out"));
    if (setUp == "link-file")
        QVERIFY(QFile::link(outside + "/d.html", notes + "/d.html"));
    if (setUp == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(notes + "/fifo.html").constData(), 0644), 0);
    if (setUp == "read-only") {
        QFile file(notes + "/ro.html");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    const QByteArray before = untouched.isEmpty() ? QByteArray() : ReadFile(work->filePath(untouched));
    const Result result = Batch("{\"rafter\": \"wood\", \"note\": " + note + "}\n{\"rafter\": \"wood\"}\n");
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2); // the batch goes on after a refused note
    const QJsonObject json = LineResult(lines[0]);
    QCOMPARE(json["outcome"].toString(), QString("report"));
    if (why.isEmpty()) {
        QVERIFY2(!json.contains("noteError"), qPrintable(lines[0]));
        QVERIFY(QFileInfo(notes + "/" + json["note"].toString()).isFile());
        return;
    }
    QVERIFY2(json["noteError"].toString().contains(why), qPrintable(lines[0]));
    QVERIFY(!json.contains("note"));
    QCOMPARE(result.status, 2);
    if (!untouched.isEmpty())
        QCOMPARE(ReadFile(work->filePath(untouched)), before);
    if (setUp == "fifo") {
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(notes + "/fifo.html").constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
    if (setUp == "link-file")
        QVERIFY(QFileInfo(notes + "/d.html").isSymLink());
}

void TestCliHostile::aNoteIsWrittenOncePerBatch()
{
    const QByteArray line = "{\"rafter\": \"wood\", \"span-a\": \"%1\", \"note\": \"same.html\"}\n";
    const Result result = Batch(QByteArray(line).replace("%1", "4000") + QByteArray(line).replace("%1", "5000")
                                + QByteArray(line).replace("%1", "6000").replace("same", "./sub/../same"));
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(LineResult(lines[0])["note"].toString(), QString("same.html"));
    QCOMPARE(LineResult(lines[1])["noteError"].toString(),
             QString("The note 'same.html' is not written: line 1 of this batch wrote it."));
    // Another spelling of the same file: refused for its "..", before it could count as new.
    QVERIFY(LineResult(lines[2])["noteError"].toString().contains("\"..\""));
    QVERIFY(ReadFile(notes + "/same.html").contains("4000"));
}

void TestCliHostile::typedNoteReplacesOnlyARegularFile()
{
    // A regular file is replaced whole, keeping its permissions; a FIFO, a
    // directory or a read-only file is refused and left as it was.
    const QString regular = work->filePath("regular.html");
    QFile file(regular);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    Result result = RunCli({"--rafter", "wood", "--json", "--note", regular});
    QCOMPARE(LineResult(result.out)["note"].toString(), regular);
    QVERIFY(ReadFile(regular).contains("<html"));
    QCOMPARE(QFile::permissions(regular), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser);

    const QString fifo = work->filePath("fifo.pdf");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString directory = work->filePath("dir.pdf");
    QVERIFY(QDir().mkdir(directory));
    const QString readOnly = work->filePath("ro.pdf");
    QVERIFY(file.rename(readOnly));
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
    const QByteArray kept = ReadFile(readOnly);
    for (const QString &target : {fifo, directory, readOnly}) {
        result = RunCli({"--rafter", "wood", "--json", "--note", target});
        QCOMPARE(result.status, 2);
        QVERIFY2(LineResult(result.out)["noteError"].toString().contains(target), qPrintable(result.out));
    }
    struct stat status {};
    QVERIFY(::lstat(QFile::encodeName(fifo).constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    QVERIFY(QFileInfo(directory).isDir());
    QCOMPARE(ReadFile(readOnly), kept);
}

void TestCliHostile::ambiguousJsonIsRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("duplicate key") << QByteArray(R"({"slope": "30", "slope": "60"})") << "'slope': given twice";
    QTest::newRow("duplicate flag") << QByteArray(R"({"given-loads": true, "given-loads": false})")
                                    << "'given-loads': given twice";
    QTest::newRow("fraction") << QByteArray(R"({"span-a": 4000.5})")
                              << "'span-a': write the number 4000.5 as a text, in quotes";
    QTest::newRow("exponent") << QByteArray(R"({"span-a": 4e3})") << "'span-a': write the number 4e3 as a text, in quotes";
    QTest::newRow("nested") << QByteArray(R"({"span-a": ["4000"]})") << "'span-a': must be a text";
    QTest::newRow("null") << QByteArray(R"({"span-a": null})") << "'span-a': must be a text";
    QTest::newRow("catalog with a newline") << QByteArray(R"({"catalog": "a\nb.xml"})")
                                            << "'catalog': a file name with a control character";
    QTest::newRow("catalog with a NUL") << QByteArray(R"({"catalog": "a\u0000b.xml"})")
                                        << "'catalog': a file name with a control character";
    QTest::newRow("value longer than an edit holds")
        << "{\"span-a\": \"" + QByteArray(40000, '0') + "4000\"}" << "'span-a': longer than 32767 characters";
    QTest::newRow("raw control character") << QByteArray("{\"slope\": \"3\t0\"}")
                                           << "not a JSON object: a control character in a string at character 13";
    QTest::newRow("lone surrogate") << QByteArray(R"({"slope": "\ud800"})")
                                    << "not a JSON object: a lone surrogate at character 18";
    QTest::newRow("not UTF-8") << QByteArray("{\"slope\": \"\xff\"}")
                               << "not a JSON object: not valid UTF-8 at character 1";
    QTest::newRow("trailing text") << QByteArray(R"({"slope": "30"} x)")
                                   << "not a JSON object: text after the object at character 17";
}

void TestCliHostile::ambiguousJsonIsRefused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    const Result result = RunCli({"--batch", "-"}, line + '\n');
    QCOMPARE(result.status, 64);
    QCOMPARE(LineResult(result.out)["error"].toString(), error);
}

void TestCliHostile::wholeNumbersAreTakenAsWritten()
{
    // Digits beyond a double's precision are the text written, not a double's rounding of it:
    // the same as the quoted text, and quoted back as written.
    const Result result = RunCli({"--batch", "-"}, "{\"rafter\": \"wood\", \"span-a\": 4000}\n"
                                                   "{\"rafter\": \"wood\", \"span-a\": \"4000\"}\n"
                                                   "{\"steel\": 9007199254740993}\n");
    QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QJsonObject asNumber = LineResult(lines[0]);
    QJsonObject asText = LineResult(lines[1]);
    asNumber.remove("line");
    asText.remove("line");
    QCOMPARE(asNumber, asText);
    QCOMPARE(LineResult(lines[2])["error"].toString(),
             QString("'steel': '9007199254740993' is neither an index from 0 to 12 nor an item of the list"));
}

void TestCliHostile::resultsCarryTheirLineNumbers()
{
    // Blank lines are counted and get no result; every result names its line.
    const Result result = RunCli({"--batch", "-"}, "\n{\"rafter\": \"wood\"}\n   \n{\"x\": 1}\n\n{\"slope\": \"90\"}\n");
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].left(32), QString("{\"line\": 2, \"outcome\": \"report\","));
    QCOMPARE(lines[1].left(31), QString("{\"line\": 4, \"outcome\": \"error\","));
    QCOMPARE(LineResult(lines[2])["line"].toInt(), 6);
    // A vertical rafter has no slope length: the range rule refuses it.
    QCOMPARE(LineResult(lines[2])["invalid"].toObject()["message"].toString(),
             QString("Значение «Угол наклона, град» должно быть не меньше 0 и меньше 90."));
}

void TestCliHostile::batchInputErrorsEndInAMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unreadable memory") << "/proc/self/mem" << 74 << "Input/output error";
    QTest::newRow("symlink loop") << "loop" << 64 << "Too many levels of symbolic links";
    QTest::newRow("over-long path") << QString(5000, 'a') << 64 << "File name too long";
    QTest::newRow("directory") << "." << 64 << "it is a directory";
}

void TestCliHostile::batchInputErrorsEndInAMessage()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, reason);
    if (path == "loop") {
        path = work->filePath("loop");
        QVERIFY(QFile::link(path, path));
    }
    const Result result = RunCli({"--batch", path});
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.startsWith("tevrin-cli: cannot read batch file '"), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
}

void TestCliHostile::nonBlockingStandardInputIsWaitedFor()
{
    // A parent may leave the stream non-blocking; a read finds no data yet, and the program waits for it.
    QProcess process;
    process.setChildProcessModifier([] { ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK); });
    process.start(TEVRIN_CLI_PATH, {"--batch", "-"});
    QVERIFY(process.waitForStarted());
    QTest::qWait(300);
    process.write("{\"rafter\": \"wood\"}\n");
    QTest::qWait(300);
    process.write("{\"rafter\": \"wood\", \"slope\": \"45\"}\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(LineResult(lines[1])["line"].toInt(), 2);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

void TestCliHostile::aModuleOfAnotherBuildIsNotUsed()
{
    // The program beside a note module that reports another version.
    const QString program = work->filePath("tevrin-cli");
    QVERIFY(QFile::copy(TEVRIN_CLI_PATH, program));
    QVERIFY(QFile::copy(TEVRIN_OTHER_NOTE_MODULE, work->filePath("tevrin-note.so")));
    const Result result = RunProgram(program, {"--rafter", "wood", "--note", work->filePath("n.html")});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(work->filePath("tevrin-note.so")) && result.err.contains("версия 0.0-other"),
             qPrintable(result.err));
    QVERIFY(!QFile::exists(work->filePath("n.html")));
}

void TestCliHostile::aCatalogWithinTheCapsStaysWithinItsMemory_data()
{
    QTest::addColumn<QByteArray>("catalog");
    QTest::newRow("empty rows") << CatalogOfRows(10, [](int) { return QByteArray("<ROW/>"); });
    QTest::newRow("shortest rows") << CatalogOfRows(10, [](int i) {
        return "<ROW Type=\"a\" Marka=\"" + QByteArray::number(i, 36) + "\"/>";
    });
    QTest::newRow("rows with figures") << CatalogOfRows(10, [](int i) {
        return "<ROW Type=\"a\" Marka=\"" + QByteArray::number(i, 36) + "\" Ts=\"1\" Tf=\"1\" Ix=\"1\" Wx=\"1\" P=\"1\"/>";
    });
}

void TestCliHostile::aCatalogWithinTheCapsStaysWithinItsMemory()
{
#ifdef TEVRIN_SANITIZED
    QSKIP("a sanitizer's shadow memory is no measure of the program's own");
#endif
    // At most ten times the file and a fixed 150 MB.
    QFETCH(QByteArray, catalog);
    const QString path = work->filePath("big.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(catalog) == catalog.size());
    file.close();
    const double peak = PeakMegabytes({"--catalog", path, "--rafter-type", "0"});
    const double allowed = 10.0 * double(catalog.size()) / (1 << 20) + 150;
    QVERIFY2(peak <= allowed, qPrintable(QString("%1 MB of %2 MB allowed").arg(peak).arg(allowed)));
}

void TestCliHostile::keptCatalogsStayWithinOneBudget()
{
#ifdef TEVRIN_SANITIZED
    QSKIP("a sanitizer's shadow memory is no measure of the program's own");
#endif
    // A batch naming eight catalogs of 30 MB each, each parsed table about 230 MB:
    // kept all, they would take 1.8 GB; the budget keeps 512 MB and one parse.
    const QByteArray catalog = CatalogOfRows(30, [](int i) {
        return "<ROW Type=\"a\" Marka=\"" + QByteArray::number(i, 36) + "\"/>";
    });
    const QString path = work->filePath("big.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(catalog) == catalog.size());
    file.close();
    QByteArray lines;
    for (int i = 0; i < 8; ++i) {
        const QString name = work->filePath(QString("big-%1.xml").arg(i));
        QVERIFY(QFile::link(path, name));
        lines += "{\"catalog\": \"" + name.toUtf8() + "\", \"rafter-type\": \"0\"}\n";
    }
    const double peak = PeakMegabytes({"--batch", "-"}, lines);
    const double allowed = 512 + 10.0 * 30 + 150;
    QVERIFY2(peak <= allowed, qPrintable(QString("%1 MB of %2 MB allowed").arg(peak).arg(allowed)));
}

QTEST_GUILESS_MAIN(TestCliHostile)
#include "test_cli_hostile.moc"
