// tevrin-cli --note and the batch key "note": which runs write a note, where, and in what format.
#include "cli_process.h"

#include <QtTest>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Two designations of the default type: A passes both checks with С245, B fails strength.
const char *const kRows = R"(
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="A" Ts="0.8" Tf="0.8" Ix="1000" Wx="100" P="10"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="B" Ts="0.8" Tf="0.8" Ix="200" Wx="2" P="5"/>
)";

QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestCliNote : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void singleRun_data();
    void singleRun();
    void batchLines();
    void selectedDesignation();
    void quietWithoutRuntimeDirectory();
    void titleBlockFromOptionsAndKeys();
    void noteModuleMissing();

private:
    Result Run(QStringList arguments);
    QTemporaryDir dir;
    QString catalogPath;
};

void TestCliNote::initTestCase()
{
    QVERIFY(dir.isValid());
    catalogPath = dir.filePath("catalog.xml");
    QFile file(catalogPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CatalogPacket(kRows));
}

Result TestCliNote::Run(QStringList arguments)
{
    return RunCli(arguments + QStringList{"--catalog", catalogPath, "--steel", "1", "--decimal-separator", "."});
}

void TestCliNote::singleRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");
    QTest::newRow("PDF") << QStringList{"--json"} << "note.pdf" << 0 << true;
    QTest::newRow("HTML, upper-case extension") << QStringList{"--json"} << "note.HTML" << 0 << true;
    QTest::newRow("OpenDocument text") << QStringList{"--json"} << "note.odt" << 0 << true;
    QTest::newRow("failed check still has a note") << QStringList{"--json", "--rafter-mark", "B"} << "b.html" << 1 << true;
    QTest::newRow("empty input: no note") << QStringList{"--json", "--span-a", ""} << "empty.pdf" << 2 << false;
    QTest::newRow("folder missing") << QStringList{"--json"} << "missing/note.pdf" << 2 << false;
    QTest::newRow("unknown format") << QStringList{} << "note.txt" << 64 << false;
}

void TestCliNote::singleRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(int, status);
    QFETCH(bool, written);
    const QString path = dir.filePath(file);
    const Result result = Run(arguments << "--note" << path);
    QCOMPARE(result.status, status);
    QCOMPARE(QFile::exists(path), written);
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(json.contains("note"), written);
    if (written) {
        QCOMPARE(json["note"].toString(), path);
        const QString verdict = json["report"][0]["text"].toString();
        if (file.endsWith(".pdf")) {
            QVERIFY(ReadAll(path).startsWith("%PDF"));
        } else if (file.endsWith(".odt")) {
            QVERIFY(ReadAll(path).startsWith("PK"));
        } else {
            QVERIFY(ReadAll(path).contains(verdict + "</span>"));
        }
    } else if (status == 2 && json["outcome"] == "report") {
        QVERIFY(json["noteError"].toString().contains("note.pdf"));
    }
}

void TestCliNote::batchLines()
{
    const QString batch = dir.filePath("batch.jsonl");
    QFile file(batch);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first note comes after a line without one, and a PDF note after HTML ones.
    file.write(QStringLiteral("{}\n{\"note\": \"%1\"}\n{\"rafter-mark\": \"B\", \"note\": \"%2\"}\n"
                              "{\"note\": \"%3\"}\n")
                   .arg("first.html", "second.html", "third.pdf")
                   .toUtf8());
    file.close();
    const Result result = Run({"--batch", batch, "--note-dir", dir.path()});
    QCOMPARE(result.status, 1);
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QStringList notes;
    for (const QString &line : lines)
        notes << QJsonDocument::fromJson(line.toUtf8()).object()["note"].toString();
    QCOMPARE(notes, (QStringList{QString(), "first.html", "second.html", "third.pdf"}));
    // Each line's note describes its own run.
    QVERIFY(ReadAll(dir.filePath("first.html")).contains("Прочность обеспечена."));
    QVERIFY(ReadAll(dir.filePath("second.html")).contains("Прочность не обеспечена."));
    QVERIFY(ReadAll(dir.filePath("third.pdf")).startsWith("%PDF"));
}

void TestCliNote::selectedDesignation()
{
    const QString path = dir.filePath("selected.html");
    const Result result = Run({"--select", "--note", path});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("Подобран легчайший профиль, проходящий все проверки: A.\n"));
    QVERIFY(ReadAll(path).contains("<td>Марка профиля стропильной ноги</td><td style=\"white-space: nowrap;\">A</td>"));
}

void TestCliNote::quietWithoutRuntimeDirectory()
{
    // Where XDG_RUNTIME_DIR is unset (cron, ssh, containers), a note adds nothing to standard error.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("XDG_RUNTIME_DIR");
    const Result result = RunCli({"--rafter", "wood", "--note", dir.filePath("quiet.pdf")}, {}, environment);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QString());
}

void TestCliNote::titleBlockFromOptionsAndKeys()
{
    const QString single = dir.filePath("titled.html");
    QCOMPARE(Run({"--object", "Дом <1>", "--organization", "ООО «Проект»", "--author", "Иванов", "--checker", "Петров",
                  "--designation", "12-<b>КР</b>", "--stage", "П", "--norm-controller", "Сидоров", "--approver",
                  "Козлов", "--note", single})
                 .status,
             0);
    const QString note = ReadAll(single);
    QVERIFY(note.contains("<title>Расчетная записка — Дом &lt;1&gt;</title>"));
    for (const char *text : {"<td>Объект</td><td>Дом &lt;1&gt;</td>", "<td>Организация</td><td>ООО «Проект»</td>",
                             "<td>Составил</td><td>Иванов</td>", "<td>Проверил</td><td>Петров</td>",
                             "<td>Обозначение документа</td><td>12-&lt;b&gt;КР&lt;/b&gt;</td>", "<td>Стадия</td><td>П</td>",
                             "<td>Нормоконтроль</td><td>Сидоров</td>", "<td>Утвердил</td><td>Козлов</td>",
                             "Нормоконтроль: ____________________ Сидоров", "Утвердил: ____________________ Козлов"})
        QVERIFY2(note.contains(QString::fromUtf8(text)), text);

    // The frame is the PDF's by default; «--note-frame no» gives the plain stamp; nothing else is taken.
    const auto pdfText = [&](const QStringList &frame) {
        const QString pdf = dir.filePath("framed.pdf");
        QFile::remove(pdf);
        const Result result = Run(QStringList{"--designation", "12-<b>КР</b>", "--note", pdf} + frame);
        if (result.status != 0)
            return result.err;
        return RunProgram(QStandardPaths::findExecutable("pdftotext"), {"-enc", "UTF-8", pdf, "-"}).out;
    };
    const QString framed = pdfText({});
    QVERIFY(framed.contains("12-<b>КР</b>") && framed.contains("Листов") && !framed.contains("Лист 1 из"));
    const QString plain = pdfText({"--note-frame", "no"});
    QVERIFY(plain.contains("Лист 1 из") && !plain.contains("Листов"));
    const Result refused = Run({"--note-frame", "maybe", "--note", dir.filePath("never.pdf")});
    QCOMPARE(refused.status, 64);
    QVERIFY2(refused.err.contains("--note-frame: expected yes or no, got 'maybe'"), qPrintable(refused.err));

    // In a batch each line has its own, and a line without one has none.
    const QString batch = dir.filePath("titled.jsonl");
    QFile file(batch);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"object\": \"Склад\", \"note\": \"first-titled.html\"}\n{\"note\": \"second-titled.html\"}\n");
    file.close();
    QCOMPARE(Run({"--batch", batch, "--note-dir", dir.path()}).status, 0);
    QVERIFY(ReadAll(dir.filePath("first-titled.html")).contains("<td>Объект</td><td>Склад</td>"));
    QVERIFY(!ReadAll(dir.filePath("second-titled.html")).contains("<td>Объект</td>"));
}

void TestCliNote::noteModuleMissing()
{
    // A copy of the program without the note module beside it: the run still
    // reports, and the note fails with the reason.
    QVERIFY(QDir(dir.path()).mkpath("alone"));
    const QString program = dir.filePath("alone/tevrin-cli");
    QVERIFY(QFile::copy(TEVRIN_CLI_PATH, program));
    const QString path = dir.filePath("alone.html");
    const Result result = RunProgram(program, {"--json", "--note", path, "--catalog", catalogPath, "--steel", "1",
                                               "--decimal-separator", "."});
    QCOMPARE(result.status, 2);
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(json["outcome"].toString(), "report");
    QCOMPARE(json["report"].toArray().size(), 12);
    const QString noteError = json["noteError"].toString();
    QVERIFY2(noteError.contains(path) && noteError.contains("tevrin-note.so"), qPrintable(noteError));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestCliNote)
#include "test_cli_note.moc"
