// tevrin-cli handed what a hostile user would hand it: batch lines that name
// notes and catalogs, ambiguous JSON, streams that fail, a module of another build.
#include "cli_process.h"

#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <atomic>
#include <csignal>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/fs.h>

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
    void valueLengthIsCountedInCharacters_data();
    void valueLengthIsCountedInCharacters();
    void wholeNumbersAreTakenAsWritten();
    void resultsCarryTheirLineNumbers();
    void batchInputErrorsEndInAMessage_data();
    void batchInputErrorsEndInAMessage();
    void nonBlockingStandardInputIsWaitedFor();
    void markerCharactersInTextsPrintAsTyped();
    void noteFolderSwappedForALinkDuringABatch();
    void emptyNoteDirectoryIsBadUsage();
    void aClosedOutputPipeIsAWriteError();
    void onlyTheNoteModuleItselfIsLoaded_data();
    void onlyTheNoteModuleItselfIsLoaded();
    void aDeeplyNestedCatalogIsRefused();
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
    // Names that disguise what they are or where they end.
    QTest::newRow("right-to-left override") << QByteArray("\"a\\u202eLMTH.pdf\"") << "" << "(U+202E)" << "";
    QTest::newRow("next line") << QByteArray("\"a\\u0085b.html\"") << "" << "control character" << "";
    QTest::newRow("delete") << QByteArray("\"a\\u007fb.html\"") << "" << "control character" << "";
    QTest::newRow("byte order mark") << QByteArray("\"\\ufeff.html\"") << "" << "(U+FEFF)" << "notes/.html";
    QTest::newRow("zero-width space") << QByteArray("\"sub/\\u200b.html\"") << "" << "(U+200B)" << "";
    QTest::newRow("line separator") << QByteArray("\"a\\u2028b.html\"") << "" << "(U+2028)" << "";
    QTest::newRow("paragraph separator") << QByteArray("\"a\\u2029b.html\"") << "" << "(U+2029)" << "";
    QTest::newRow("hidden file") << QByteArray("\".html\"") << "" << "starts with a dot" << "notes/.html";
    QTest::newRow("hidden directory") << QByteArray("\"sub/.x/a.html\"") << "" << "starts with a dot" << "";
    QTest::newRow("this directory") << QByteArray("\"./a.html\"") << "" << "starts with a dot" << "";
    QTest::newRow("empty part") << QByteArray("\"sub//a.html\"") << "" << "empty part" << "";
    QTest::newRow("over-long") << "\"sub/" + QByteArray(300, 'a') + ".html\"" << "" << "longer than 255 characters" << "";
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
    // The refusal quotes the name with nothing in it that could hide or reorder the message.
    const QString error = json["noteError"].toString();
    QVERIFY2(std::none_of(error.begin(), error.end(),
                          [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; }),
             qPrintable(error));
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
    QTest::newRow("catalog with a delete") << QByteArray(R"({"catalog": "a\u007fb.xml"})")
                                           << "'catalog': a file name with a control character";
    QTest::newRow("title block with a NUL") << QByteArray(R"({"object": "a\u0000b"})") << "'object': a control character";
    QTest::newRow("title block with a next line") << QByteArray(R"({"author": "a\u0085b"})")
                                                  << "'author': a control character";
    QTest::newRow("title block with a noncharacter") << QByteArray(R"({"designation": "12\uFFFE-КР"})")
                                                     << "'designation': a noncharacter (U+FFFE or U+FFFF)";
    QTest::newRow("title block longer than a title") << "{\"checker\": \"" + QByteArray(501, 'x') + "\"}"
                                                     << "'checker': longer than 500 characters";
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

void TestCliHostile::valueLengthIsCountedInCharacters_data()
{
    // As an edit counts them: UTF-16 code units, not bytes.
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::newRow("an edit's length in two-byte letters") << QString(32767, QChar(u'я')) << true;
    QTest::newRow("one more") << QString(32768, QChar(u'я')) << false;
    QString pairs;
    for (int i = 0; i < 16384; ++i)
        pairs += QString::fromUtf8("😀");
    QTest::newRow("surrogate pairs one past it") << pairs << false;
}

void TestCliHostile::valueLengthIsCountedInCharacters()
{
    QFETCH(QString, value);
    QFETCH(bool, taken);
    const Result result = Batch("{\"rafter\": \"wood\", \"wood-grade\": \"" + value.toUtf8() + "\"}\n");
    const QString error = LineResult(result.out)["error"].toString();
    if (taken)
        QVERIFY2(!error.contains("longer than"), qPrintable(error.left(200)));
    else
        QCOMPARE(error, QString("'wood-grade': longer than 32767 characters"));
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

void TestCliHostile::markerCharactersInTextsPrintAsTyped()
{
    // The note marks its figures with private-use characters; typed into a title
    // block they are text: no figure 999999 is read, none of 140 is repeated, and π is not the object.
    const QString start(QChar(0xE000));
    const QString end(QChar(0xE001));
    const QString typed = work->filePath("typed.html");
    const Result single = RunCli({"--rafter", "wood", "--object", start + "999999" + end, "--author",
                                  start + "3" + end, "--note", typed});
    QCOMPARE(single.status, 1); // the defaults fail their checks
    const QByteArray line = "{\"rafter\": \"wood\", \"organization\": \"\\ue000140\\ue001\", \"note\": \"m.html\"}\n";
    const Result batch = Batch(line + QByteArray(line).replace("m.html", "n.html"));
    QCOMPARE(batch.status, 1);
    for (const QString &path : {typed, notes + "/m.html", notes + "/n.html"}) {
        const QByteArray html = ReadFile(path);
        QVERIFY2(html.size() < 200'000, qPrintable(path)); // no figure written 140 times over
        QVERIFY(!html.contains("\xee\x80\x80") && !html.contains("\xee\x80\x81")); // only as references
    }
    QVERIFY(ReadFile(typed).contains("&#57344;999999&#57345;"));
    QVERIFY(ReadFile(typed).contains("&#57344;3&#57345;"));
    QVERIFY(ReadFile(notes + "/n.html").contains("&#57344;140&#57345;"));
}

void TestCliHostile::noteFolderSwappedForALinkDuringABatch()
{
    // While a batch writes notes under sub/, another process swaps sub/ with a
    // link to a folder outside, again and again: nothing may land outside.
#ifdef TEVRIN_SANITIZED
    const int kLines = 200;
#else
    const int kLines = 1500;
#endif
    QVERIFY(QFile::link(outside, notes + "/link"));
    const QByteArray dir = QFile::encodeName(notes);
    // The swapper is a process of its own: a thread would make the test's
    // later forks those of a multi-threaded process, which ThreadSanitizer refuses.
    auto *swaps = static_cast<std::atomic<int> *>(
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    QVERIFY(swaps != MAP_FAILED);
    new (swaps) std::atomic<int>(0);
    const pid_t swapper = ::fork();
    QVERIFY(swapper >= 0);
    if (swapper == 0) {
        ::alarm(600); // never outlives a test run gone wrong
        const int folder = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
        for (;;) {
            if (::syscall(SYS_renameat2, folder, "sub", folder, "link", RENAME_EXCHANGE) == 0)
                ++*swaps;
            ::usleep(500);
        }
    }
    QByteArray lines;
    for (int i = 0; i < kLines; ++i)
        lines += "{\"rafter\": \"wood\", \"note\": \"sub/n" + QByteArray::number(i) + ".html\"}\n";
    // Notes made under a sanitizer take many times as long.
    const Result result = RunProgram(TEVRIN_CLI_PATH, {"--batch", "-", "--note-dir", notes}, lines,
                                     QProcessEnvironment::systemEnvironment(), {}, work->path(), 300'000);
    ::kill(swapper, SIGKILL);
    QCOMPARE(::waitpid(swapper, nullptr, 0), swapper);
    const int swapped = *swaps;
    ::munmap(swaps, sizeof(std::atomic<int>));
    QVERIFY(swapped > 100);
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Each line is answered: written under the folder, or refused.
    const QStringList answers = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(answers.size(), kLines);
    int written = 0;
    for (const QString &answer : answers)
        written += LineResult(answer).contains("note");
    QVERIFY(written > 0);
}

void TestCliHostile::emptyNoteDirectoryIsBadUsage()
{
    // "" + "/" + a name would be a name under the root.
    const Result result = RunCli({"--batch", "-", "--note-dir", ""}, "{\"rafter\": \"wood\", \"note\": \"e.html\"}\n");
    QCOMPARE(result.status, 64);
    QVERIFY2(result.err.contains("--note-dir needs a directory"), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

void TestCliHostile::aClosedOutputPipeIsAWriteError()
{
    // Like `tevrin-cli --batch … | head -c10`: the reader goes away early.
    int out[2];
    QCOMPARE(::pipe(out), 0);
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "{\"rafter\": \"wood\"}\n";
    QTemporaryFile in;
    QVERIFY(in.open() && in.write(lines) == lines.size() && in.flush());
    ::close(out[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, QFile::encodeName(in.fileName()).constData(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    QByteArray program(TEVRIN_CLI_PATH);
    char batch[] = "--batch";
    char dash[] = "-";
    char *argv[] = {program.data(), batch, dash, nullptr};
    pid_t child = 0;
    QCOMPARE(posix_spawn(&child, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), qPrintable(QString("ended by signal %1").arg(WTERMSIG(status))));
    QCOMPARE(WEXITSTATUS(status), 74);
}

void TestCliHostile::onlyTheNoteModuleItselfIsLoaded_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("why");
    QTest::newRow("another build") << "other" << "версия 0.0-other";
    QTest::newRow("the print module in its place") << "print" << "не модуль записки Tevrin: нет функции tevrinNoteApplication";
    QTest::newRow("a FIFO in its place") << "fifo" << "не модуль записки Tevrin: это не обычный файл";
    QTest::newRow("a text file in its place") << "text" << "не модуль записки Tevrin: ";
    QTest::newRow("missing, with a lib-named one beside it") << "lib" << "No such file or directory";
}

void TestCliHostile::onlyTheNoteModuleItselfIsLoaded()
{
    // The program beside what stands where its note module should be.
    QFETCH(QString, setUp);
    QFETCH(QString, why);
    const QString program = work->filePath("tevrin-cli");
    const QString module = work->filePath("tevrin-note.so");
    const QString built = QFileInfo(TEVRIN_CLI_PATH).absolutePath();
    QVERIFY(QFile::copy(TEVRIN_CLI_PATH, program));
    if (setUp == "other")
        QVERIFY(QFile::copy(TEVRIN_OTHER_NOTE_MODULE, module));
    if (setUp == "print")
        QVERIFY(QFile::copy(TEVRIN_PRINT_MODULE, module));
    if (setUp == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(module).constData(), 0644), 0);
    if (setUp == "text") {
        QFile file(module);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0);
    }
    if (setUp == "lib")
        QVERIFY(QFile::copy(built + "/tevrin-note.so", work->filePath("libtevrin-note.so")));
    const Result result = RunProgram(program, {"--rafter", "wood", "--note", work->filePath("n.html")});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(module) && result.err.contains(why), qPrintable(result.err));
    QVERIFY(!QFile::exists(work->filePath("n.html")));
}

void TestCliHostile::aDeeplyNestedCatalogIsRefused()
{
    const QString path = work->filePath("nested.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("<DATAPACKET>\n<METADATA><FIELDS><FIELD attrname=\"Type\"><PARAM/></FIELD>") > 0);
    file.close();
    const Result result = RunCli({"--catalog", path, "--rafter-type", "0"});
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains("строка 2: элементы вложены глубже 4 уровней: <PARAM>"), qPrintable(result.err));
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
    // Kept open, each would cost the parser far more than its three bytes.
    QTest::newRow("nested elements") << "<DATAPACKET>" + QByteArray("<x>").repeated(10'000'000);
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
