// tevrin-cli end to end, on a small catalog.
#include "cli_process.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QXmlStreamReader>

#include "profile_types.h"

namespace {

const QString kAngles = "Уголки неравнополчные по ГОСТ 8510-86";
const QString kEqualAngles = "Уголки равнополочные по ГОСТ 8509-93";

// Rafter candidates of the default type; A is the worked steel example.
const char *const kRows = R"(
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="A" Ts="0.8" Tf="0.8" Ix="1000" Wx="100" P="10"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="B" Ts="0.8" Tf="0.8" Ix="200" Wx="20" P="5"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="C" Ts="0.8" Tf="0.8" Ix="900" Wx="60" P="8"/>
<ROW Type="Уголки неравнополчные по ГОСТ 8510-86" Marka="D" Ts="0.8" Tf="0.8" Ix="10" Wx="1" P="2"/>
<ROW Type="Уголки равнополочные по ГОСТ 8509-93" Marka="L" Ts="0.3" Tf="0.3" Ix="1" Wx="1" P="3"/>
)";

// Whether a whole line of output came within ten seconds.
bool WaitForLine(QProcess &process)
{
    QDeadlineTimer deadline(10000);
    while (!process.canReadLine() && process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    return process.canReadLine();
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void timberDefaultReport();
    void steelExampleJson();
    void emptyAndErrorOutcomes_data();
    void emptyAndErrorOutcomes();
    void badUsage_data();
    void badUsage();
    void batch();
    void selectLightest();
    void selectionTiesKeepTheFirst();
    void helpAndVersion();
    void batchFromAnyStream_data();
    void batchFromAnyStream();
    void batchAnswersEachCaseBeforeTheNext();
    void batchCatalogMustBeARegularFile();
    void batchKeepsTheOrderOfItsLines();
    void errorTextsKeepEveryCharacter();
    void batchRunsWhenNoThreadCanStart();
    void batchSeesACatalogChangedWhileItWaits();
    void writeErrors();
    void arabicSystem();
    void sameOutputAsBefore_data();
    void sameOutputAsBefore();
    void shippedCatalog_data();
    void shippedCatalog();

private:
    Result Run(QStringList arguments, bool withCatalog = true, const QByteArray &input = {},
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    QTemporaryDir dir;
    QString catalogPath;
};

void TestCli::initTestCase()
{
    QVERIFY(dir.isValid());
    catalogPath = dir.filePath("catalog.xml");
    QFile file(catalogPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CatalogPacket(kRows));
}

Result TestCli::Run(QStringList arguments, bool withCatalog, const QByteArray &input,
                    const QProcessEnvironment &environment)
{
    if (withCatalog)
        arguments << "--catalog" << catalogPath;
    return RunCli(arguments, input, environment);
}

void TestCli::timberDefaultReport()
{
    const Result result = Run({"--rafter", "wood", "--decimal-separator", ","});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out.split('\n'), (QStringList{
        "Прочность не обеспечена.", "По прогибам сечение не проходит.", "",
        "Максимальный момент 448,8 кг*м.", "Несущая способность 195,0 кг*м.", "Максимальный прогиб 7,15 см.",
        "Допустимый прогиб 2,31 см.", "", "Расчетные параметры.", "Момент сопротивления сечения W = 187,5 см3.",
        "Момент инерции сечения I = 1406,3 см4.", "Расчетное сопротивление на изгиб fmd = 10,4 МПа.", ""}));
}

void TestCli::steelExampleJson()
{
    const Result result = Run({"--json", "--steel", "С245", "--lath-type", "0", "--decimal-separator", "."});
    QCOMPARE(result.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(json.keys(), (QStringList{"check", "diagrams", "extraChecks", "loads", "messages", "notChecked", "outcome",
                                       "report", "statics"}));
    QVERIFY(result.out.startsWith("{\"outcome\": \"report\", \"messages\": [], \"report\": ["));
    QCOMPARE(json["outcome"].toString(), QString("report"));
    const QJsonArray report = json["report"].toArray();
    QCOMPARE(report.size(), 12);
    for (const QJsonValue &line : report) {
        QCOMPARE(line["color"].toString(), QString("green"));
        QVERIFY(line["bold"].toBool());
    }
    QCOMPARE(report[4]["text"].toString(), QString("Несущая способность 2160.0 кг*м. Запас 363.64%."));
    QCOMPARE(report[11]["text"].toString(), QString("Расчетное сопротивление стали R = 216.0 МПа."));
    const QJsonObject check = json["check"].toObject();
    QCOMPARE(check["resistance"].toDouble(), 216.0);
    QCOMPARE(check["resistanceKind"].toString(), QString("steel"));
    QCOMPARE(check["sectionModulus"].toDouble(), 100.0);
    QVERIFY(check["strengthOk"].toBool() && check["deflectionOk"].toBool());
    QCOMPARE_LT(qAbs(check["moment"].toDouble() - 465.878), 1e-3);
    // The loads and statics of the worked steel example, from the run's own records.
    const QJsonObject loads = json["loads"].toObject();
    QCOMPARE_LT(qAbs(loads["rafterWeight"].toDouble() - 11.54700), 1e-4);
    QCOMPARE_LT(qAbs(loads["lathWeight"].toDouble() - 11.87692), 1e-4);
    QCOMPARE_LT(qAbs(loads["qNorm"].toDouble() - 191.5661), 1e-3);
    QCOMPARE_LT(qAbs(loads["qDesign"].toDouble() - 286.6943), 1e-3);
    const QJsonObject statics = json["statics"].toObject();
    QCOMPARE_LT(qAbs(statics["qPerpNorm"].toDouble() - 143.6746), 1e-3);
    QCOMPARE(statics["supportMoment"].toDouble(), check["moment"].toDouble());
    // The diagrams' values after the statics: the run's M over the middle support with the
    // diagrams' sign, and reactions that carry the whole vertical load without a net horizontal one.
    QVERIFY(result.out.contains("\"statics\": {") && result.out.indexOf("\"statics\": {") < result.out.indexOf("\"diagrams\": {\"supportMoment\": "));
    const QJsonObject diagrams = json["diagrams"].toObject();
    QCOMPARE(diagrams["supportMoment"].toDouble(), -check["moment"].toDouble());
    QCOMPARE(diagrams["spanMaxima"].toArray().size(), 2);
    QCOMPARE(diagrams["shears"].toArray().size(), 4);
    const QJsonArray reactions = diagrams["reactions"].toArray();
    QCOMPARE(reactions.size(), 3);
    double vertical = 0, horizontal = 0;
    for (const QJsonValue &reaction : reactions) {
        QCOMPARE(reaction.toObject().keys(), (QStringList{"horizontal", "perpendicular", "vertical"}));
        vertical += reaction["vertical"].toDouble();
        horizontal += reaction["horizontal"].toDouble();
    }
    QCOMPARE_LT(qAbs(vertical - loads["qDesign"].toDouble() * 7), 1e-2);
    QCOMPARE_LT(qAbs(horizontal), 1e-2);
    const QJsonArray axial = diagrams["axialForce"].toArray();
    QCOMPARE(axial.size(), 3);
    QCOMPARE_LT(axial[0].toDouble(), axial[1].toDouble());
    QCOMPARE(axial[2].toDouble(), 0.0);
}

void TestCli::emptyAndErrorOutcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QStringList>("messages");
    const QString fallback = "Расчетное сопротивление для выбранной стали при заданной толщине проката - не "
                             "определено. Для приблизительного расчета Ry будет принято равным 200 МПа.";
    QTest::newRow("empty span B") << QStringList{"--span-b", ""} << "empty" << "LEB" << QStringList();
    // A timber rafter has timber lathing, so its section is needed whatever --lathing says.
    QTest::newRow("timber rafter, steel lathing asked")
        << QStringList{"--rafter", "wood", "--lathing", "steel", "--lath-width", ""} << "empty" << "LEObrB"
        << QStringList();
    QTest::newRow("bad number") << QStringList{"--slope", "3O", "--decimal-separator", "."} << "error"
                                << "'3O' is not a valid floating point value." << QStringList();
    QTest::newRow("fallback then bad number")
        << QStringList{"--steel", "С590", "--cover", "1,0", "--decimal-separator", "."} << "error"
        << "'1,0' is not a valid floating point value." << QStringList{fallback};
    QTest::newRow("type without rows, given loads")
        << QStringList{"--rafter-type", "30", "--given-loads"} << "error"
        << "'' is not a valid floating point value." << QStringList();
    QTest::newRow("slope out of range") << QStringList{"--slope", "120"} << "invalid" << "LEUgol" << QStringList();
    QTest::newRow("negative given loads") << QStringList{"--given-loads", "--q-design", "-500", "--q-norm", "-300"}
                                          << "invalid" << "LEqn" << QStringList();
    QTest::newRow("backslash in an error") << QStringList{"--cover", "1\\2"} << "error"
                                           << "'1\\2' is not a valid floating point value." << QStringList();
    QTest::newRow("tab is no blank") << QStringList{"--snow", "\t120"} << "error"
                                     << "'\t120' is not a valid floating point value." << QStringList();
    QTest::newRow("zero stress in steel") << QStringList{"--given-loads", "--q-design", "0", "--lath-type", "0"}
                                          << "error" << "Floating point division by zero." << QStringList();
}

void TestCli::emptyAndErrorOutcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);
    QFETCH(QString, detail);
    QFETCH(QStringList, messages);
    const Result json = Run(arguments + QStringList{"--json"});
    QCOMPARE(json.status, 2);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object["outcome"].toString(), outcome);
    const bool input = outcome == "empty" || outcome == "invalid";
    QCOMPARE(input ? object[outcome]["control"].toString() : object["error"].toString(), detail);
    if (outcome == "invalid")
        QVERIFY(object["invalid"]["message"].toString().startsWith("Значение «"));
    QCOMPARE(object["messages"].toVariant().toStringList(), messages);
    QVERIFY(!object.contains("report"));

    // Plain mode: nothing on standard output, the texts on standard error.
    const Result plain = Run(arguments);
    QCOMPARE(plain.status, 2);
    QCOMPARE(plain.out, QString());
    QVERIFY(!plain.err.isEmpty());
    for (const QString &message : messages)
        QVERIFY(plain.err.contains(message));
}

void TestCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown option") << QStringList{"--span-c", "1"} << "span-c";
    QTest::newRow("missing value") << QStringList{"--slope"} << "slope";
    QTest::newRow("unknown grade") << QStringList{"--steel", "S235"} << "S235";
    QTest::newRow("type index out of range") << QStringList{"--rafter-type", "31"} << "31";
    QTest::newRow("material") << QStringList{"--rafter", "iron"} << "iron";
    QTest::newRow("separator of two characters") << QStringList{"--decimal-separator", ".."} << "..";
    QTest::newRow("separator 5") << QStringList{"--decimal-separator", "5"} << "'5'";
    QTest::newRow("separator e") << QStringList{"--decimal-separator", "e"} << "'e'";
    const QString longValue(5000, 'x');
    const QString quotedShort = QString(200, 'x') + "…'";
    QTest::newRow("long type quoted short") << QStringList{"--rafter-type", longValue} << quotedShort;
    QTest::newRow("long material quoted short") << QStringList{"--lathing", longValue} << quotedShort;
    QTest::newRow("long separator quoted short") << QStringList{"--decimal-separator", longValue} << quotedShort;
    QTest::newRow("select with batch") << QStringList{"--select", "--batch", "-"} << "--batch";
    QTest::newRow("batch from a directory") << QStringList{"--batch", "/tmp"} << "directory";
    QTest::newRow("missing batch file") << QStringList{"--batch", "/nonexistent/cases.jsonl"} << "cases.jsonl";
}

void TestCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Result result = Run(arguments, false);
    QCOMPARE(result.status, 64);
    QVERIFY2(result.err.contains(named), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

void TestCli::batch()
{
    const QString batchPath = dir.filePath("cases.jsonl");
    QFile file(batchPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"rafter": "wood", "decimal-separator": "."}
{"rafter": "wood", "steel": 99}
{"given-loads": true, "q-design": "200", "q-norm": "130", "span-b": "4000", "slope": "0", "rafter": "wood", "decimal-separator": "."}
)");
    file.close();
    const Result result = Run({"--batch", batchPath});
    QCOMPARE(result.status, 64);
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(first["report"][3]["text"].toString(), QString("Максимальный момент 448.8 кг*м."));
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QCOMPARE(second["outcome"].toString(), QString("error"));
    QVERIFY(second["error"].toString().contains("99"));
    const QJsonObject third = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    QCOMPARE(third["report"][3]["text"].toString(), QString("Максимальный момент 400.0 кг*м."));
}

void TestCli::selectLightest()
{
    const Result result = Run({"--select", "--json", "--lath-type", "0"});
    QCOMPARE(result.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(json["selected"].toString(), QString("C"));
    const QJsonArray candidates = json["candidates"].toArray();
    QCOMPARE(candidates.size(), 4);
    QStringList passing;
    for (const QJsonValue &candidate : candidates)
        if (candidate["passes"].toBool())
            passing << candidate["marka"].toString();
    QCOMPARE(passing, (QStringList{"A", "C"}));
    QCOMPARE(candidates[1]["p"].toDouble(), 5.0);

    // In words: the choice, the runner-up with the utilisation of every check made, what is not checked.
    const Result plain = Run({"--select", "--lath-type", "0"});
    QVERIFY2(plain.out.startsWith("Подобран легчайший профиль, проходящий все проверки: C.\n"), qPrintable(plain.out));
    QVERIFY(plain.out.contains("\n  C, масса 1 м 8.00 кг: σ/R "));
    QVERIFY(plain.out.contains("\n  A, масса 1 м 10.00 кг: σ/R "));
    QVERIFY(plain.out.contains("Не проверено для выбранного:\n  - Изгиб относительно главных осей уголка (косой изгиб) "
                               "и местная устойчивость — не проверено\n  - Местная устойчивость и срез — не проверено: "
                               "нет размеров сечения\n"));

    const Result none = Run({"--select", "--rafter-type", "0", "--lath-type", "0"});
    QCOMPARE(none.status, 1);
}

void TestCli::selectionTiesKeepTheFirst()
{
    // Two passing designations of the same mass: the one stored first is chosen.
    QTemporaryDir tieDir;
    QFile file(tieDir.filePath("tie.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(CatalogPacket(kRows)
                   .replace(R"(Marka="A" Ts="0.8" Tf="0.8" Ix="1000" Wx="100" P="10")",
                            R"(Marka="A" Ts="0.8" Tf="0.8" Ix="1000" Wx="100" P="8")"));
    file.close();
    const Result result = Run({"--select", "--json", "--lath-type", "0", "--catalog", file.fileName()}, false);
    QCOMPARE(result.status, 0);
    QCOMPARE(QJsonDocument::fromJson(result.out.toUtf8())["selected"].toString(), QString("A"));
}

void TestCli::batchFromAnyStream_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("standard input as -") << "-";
    QTest::newRow("/dev/stdin") << "/dev/stdin";
    QTest::newRow("FIFO") << "fifo";
}

void TestCli::batchFromAnyStream()
{
    // Three lines from a pipe, the second bad; a line over 1 MB is refused alone.
    QFETCH(QString, source);
    const QByteArray lines = R"({"rafter": "wood", "decimal-separator": "."}
{"rafter": "wood", "slope": [1, 2]}
[1, 2]
)" + QByteArray(R"({"rafter": "wood", "span-a": ")") + QByteArray(1100000, '1') + "\"}\n"
                             + R"({"rafter": "wood", "decimal-separator": ".", "slope": "0"})";
    QString path = source;
    QTemporaryDir fifoDir;
    if (source == "fifo") {
        path = fifoDir.filePath("cases");
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QProcess process;
    process.start(TEVRIN_CLI_PATH, {"--batch", path, "--catalog", catalogPath});
    if (source == "fifo") {
        QFile fifo(path);
        QVERIFY(fifo.open(QIODevice::WriteOnly));
        fifo.write(lines);
    } else {
        process.write(lines);
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 64);
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 5);
    QCOMPARE(QJsonDocument::fromJson(out[0].toUtf8())["outcome"].toString(), QString("report"));
    QCOMPARE(QJsonDocument::fromJson(out[1].toUtf8())["error"].toString(), QString("'slope': must be a text"));
    QCOMPARE(QJsonDocument::fromJson(out[2].toUtf8())["error"].toString(), QString("not a JSON object: '{' expected at character 1"));
    QCOMPARE(QJsonDocument::fromJson(out[3].toUtf8())["error"].toString(), QString("line 4 is longer than 1 MB"));
    // The last line ran with its own slope.
    const QJsonDocument first = QJsonDocument::fromJson(out[0].toUtf8());
    const QJsonDocument last = QJsonDocument::fromJson(out[4].toUtf8());
    QCOMPARE(last["outcome"].toString(), QString("report"));
    QVERIFY(last["check"]["moment"].toDouble() != first["check"]["moment"].toDouble());
}

void TestCli::batchAnswersEachCaseBeforeTheNext()
{
    // A program feeding a pipe reads each result before it writes the next case.
    QProcess process;
    process.start(TEVRIN_CLI_PATH, {"--batch", "-", "--catalog", catalogPath});
    for (const char *slope : {"0", "30"}) {
        process.write(QByteArray(R"({"rafter": "wood", "decimal-separator": ".", "slope": ")") + slope + "\"}\n");
        QVERIFY2(WaitForLine(process), slope);
        QCOMPARE(QJsonDocument::fromJson(process.readLine())["outcome"].toString(), QString("report"));
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void TestCli::batchCatalogMustBeARegularFile()
{
    QTemporaryDir fifoDir;
    const QString fifo = fifoDir.filePath("catalog");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray lines = "{\"catalog\": \"/dev/zero\"}\n{\"catalog\": \"" + fifo.toUtf8() + "\"}\n{\"catalog\": \""
                             + fifoDir.path().toUtf8() + "\"}\n";
    const Result result = Run({"--batch", "-"}, false, lines);
    QCOMPARE(result.status, 2);
    const QStringList out = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 3);
    for (const QString &line : out)
        QVERIFY2(QJsonDocument::fromJson(line.toUtf8())["error"].toString().endsWith(": это не обычный файл."),
                 qPrintable(line));
}

void TestCli::batchKeepsTheOrderOfItsLines()
{
    // Enough lines for several blocks; steel, timber, bad and note lines interleaved.
    // Each line's span names it, so every result can be matched to its line.
    const int kLines = 700;
    const auto kind = [](int i) { return i % 97 == 5 ? "note" : i % 11 == 3 ? "bad" : i % 2 ? "wood" : "steel"; };
    QByteArray lines;
    for (int i = 0; i < kLines; ++i) {
        const QByteArray span = QByteArray::number(1000 + i);
        const QByteArray common = R"("decimal-separator": ".", "span-a": ")" + span + '"';
        if (kind(i) == QLatin1String("bad"))
            lines += "{\"x" + QByteArray::number(i) + "\": 1}\n";
        else if (kind(i) == QLatin1String("note"))
            lines += "{" + common + ", \"note\": \"note-" + span + ".html\"}\n";
        else
            lines += "{" + common + (kind(i) == QLatin1String("wood") ? ", \"rafter\": \"wood\"}\n" : "}\n");
    }
    const Result result = Run({"--batch", "-", "--note-dir", dir.path()}, true, lines);
    QCOMPARE(result.status, 64);
    const QStringList out = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), kLines);
    for (int i = 0; i < kLines; ++i) {
        const QJsonObject json = QJsonDocument::fromJson(out[i].toUtf8()).object();
        if (kind(i) == QLatin1String("bad")) {
            QCOMPARE(json["error"].toString(), QString("unknown key 'x%1'").arg(i));
            continue;
        }
        const QJsonObject statics = json["statics"].toObject();
        QCOMPARE(qRound(statics["lengthA"].toDouble() * statics["cosSlope"].toDouble() * 1000), 1000 + i);
        QCOMPARE(json["check"]["resistanceKind"].toString(), QString(kind(i) == QLatin1String("wood") ? "wood" : "steel"));
        if (kind(i) == QLatin1String("note"))
            QVERIFY(QFile::exists(dir.filePath(json["note"].toString())));
    }
}

void TestCli::errorTextsKeepEveryCharacter()
{
    // Unknown keys come back in the error text: quotes, backslashes and controls
    // escaped, at the start, the end and either side of every eighth byte.
    const QStringList keys{"\"", "a\\b", "1234567\"89", "12345678\\", "\u0001bcdefghijklmn\u001f",
                           "ab\\cdefghijklmnop", "abcdefghij\"klmnopq", "abcd\u0002efghijklmnop",
                           "сечение \"W\" \u0007 длина\\", "tab\there and\nthere"};
    QByteArray lines;
    for (const QString &key : keys)
        lines += QJsonDocument(QJsonObject{{key, 1}}).toJson(QJsonDocument::Compact) + '\n';
    const Result result = Run({"--batch", "-"}, true, lines);
    QCOMPARE(result.status, 64);
    const QStringList out = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(out[i].toUtf8(), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(out[i]));
        QCOMPARE(json["error"].toString(), "unknown key '" + keys[i] + "'");
        // Qt's reader takes raw control characters in a string; a strict one refuses them.
        const QByteArray bytes = out[i].toUtf8();
        QVERIFY2(std::none_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x20; }), bytes.constData());
    }
}

void TestCli::batchRunsWhenNoThreadCanStart()
{
    // A stack limit larger than the address space left: no second thread can get its stack.
    const auto runLimited = [](const QStringList &arguments, const QByteArray &input) {
        return RunCli(arguments, input, QProcessEnvironment::systemEnvironment(), [] {
            const rlimit stack{4000000000, RLIM_INFINITY};
            const rlimit addressSpace{2000000000, 2000000000};
            setrlimit(RLIMIT_STACK, &stack);
            setrlimit(RLIMIT_AS, &addressSpace);
        });
    };
    if (runLimited({"--version"}, {}).status != 0)
        QSKIP("tevrin-cli cannot start in 2 GB of address space (a sanitizer build)");
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += R"({"rafter": "wood", "decimal-separator": ".", "span-a": ")" + QByteArray::number(3000 + i) + "\"}\n";
    const Result result = runLimited({"--batch", "-", "--catalog", catalogPath}, lines);
    QCOMPARE(result.status, 1);
    QCOMPARE(result.err, QString());
    const QStringList out = result.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 100);
    QCOMPARE(QJsonDocument::fromJson(out.last().toUtf8())["outcome"].toString(), QString("report"));
}

void TestCli::batchSeesACatalogChangedWhileItWaits()
{
    // The batch reads the catalog, waits for the next line, and the catalog is changed meanwhile.
    QTemporaryDir changing;
    const QString path = changing.filePath("catalog.xml");
    const auto writeCatalog = [&path](const QByteArray &wx) {
        QFile file(path + ".new");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(CatalogPacket(QByteArray(kRows).replace(R"(Wx="100")", "Wx=\"" + wx + '"')));
        file.close();
        QVERIFY(QFile::remove(path) || !QFile::exists(path));
        QVERIFY(QFile::rename(path + ".new", path));
    };
    writeCatalog("100");
    QProcess process;
    process.start(TEVRIN_CLI_PATH, {"--batch", "-", "--catalog", path});
    QStringList sectionModuli;
    for (const QByteArray &wx : {QByteArray("100"), QByteArray("50")}) {
        if (wx != "100")
            writeCatalog(wx);
        process.write(R"({"lath-type": "0", "decimal-separator": "."})" "\n");
        QVERIFY2(WaitForLine(process), wx.constData());
        sectionModuli << QString::number(QJsonDocument::fromJson(process.readLine())["check"]["sectionModulus"].toDouble());
    }
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(sectionModuli, (QStringList{"100", "50"}));
}

void TestCli::writeErrors()
{
    for (const QStringList &arguments : {QStringList{"--rafter", "wood"}, QStringList{"--json"},
                                         QStringList{"--select", "--lath-type", "0"}, QStringList{"--help"}}) {
        QProcess process;
        process.setStandardOutputFile("/dev/full");
        process.start(TEVRIN_CLI_PATH, arguments + QStringList{"--catalog", catalogPath});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 74);
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QString("tevrin-cli: write error: No space left on device\n"));
    }
}

void TestCli::arabicSystem()
{
    // The system's separator "٫" is no byte: the texts and the report use the point.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"LANG", "LC_ALL", "LC_NUMERIC"})
        environment.insert(variable, "ar_EG.UTF-8");
    const Result result = Run({"--rafter", "wood"}, true, {}, environment);
    QCOMPARE(result.status, 1);
    QVERIFY(!result.out.contains(QChar(0)));
    QVERIFY2(result.out.contains("Максимальный момент 448.8 кг*м."), qPrintable(result.out));
}

void TestCli::helpAndVersion()
{
    const Result version = Run({"--version"}, false);
    QCOMPARE(version.status, 0);
    // The title, then the licence as GNU programs state theirs.
    const QStringList versionLines = version.out.split('\n');
    QCOMPARE(versionLines.value(0), QString("Tevrin 1.0.1a"));
    QVERIFY2(versionLines.value(1).startsWith("License GPL-3.0-or-later: GNU GPL version 3 or later"),
             qPrintable(version.out));
    QVERIFY2(version.out.contains("There is NO WARRANTY"), qPrintable(version.out));
    const Result help = Run({"--help"}, false);
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: tevrin-cli [OPTION]..."));
    QVERIFY(help.out.contains("--batch FILE"));
}

// The type texts that rows of the catalog carry.
QSet<QString> TypesWithRows(const QString &catalogPath)
{
    QFile file(catalogPath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(catalogPath));
    QSet<QString> types;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ROW"))
            types.insert(xml.attributes().value("Type").toString());
    }
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(catalogPath), qPrintable(xml.errorString()));
    return types;
}

void TestCli::sameOutputAsBefore_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // file in the fixtures
    QTest::addColumn<int>("status");
    QTest::newRow("batch") << QStringList{"--batch", "batch_cases.jsonl"} << "batch_expected.jsonl" << 2;
    for (const char *type : {"1", "8"})
        QTest::addRow("select type %s", type)
            << QStringList{"--select", "--json", "--rafter-type", type, "--steel", "5", "--decimal-separator", "."}
            << QString("select_type%1.json").arg(type) << 0;
    QTest::newRow("select, given loads") << QStringList{"--select", "--rafter-type", "8", "--given-loads", "--q-design",
                                                        "900", "--q-norm", "600", "--decimal-separator", ","}
                                         << "select_type8_given.txt" << 0;
}

void TestCli::sameOutputAsBefore()
{
    // Outputs kept from the reader that parsed the file at every operation.
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QFETCH(int, status);
    const QDir fixtures(TEVRIN_CLI_FIXTURES);
    if (arguments.first() == "--batch")
        arguments[1] = fixtures.filePath(arguments[1]);
    const Result result = Run(arguments + QStringList{"--catalog", fixtures.filePath("catalog.xml")}, false);
    QFile file(fixtures.filePath(expected));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(result.out.toUtf8(), file.readAll());
    QCOMPARE(result.status, status);
}

void TestCli::shippedCatalog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hasRows");
    const QSet<QString> typesWithRows =
        TypesWithRows(QFileInfo(TEVRIN_CLI_PATH).absoluteDir().filePath("Sortament.xml"));
    for (int type = 0; type < int(tevrin::kProfileTypeNames.size()); ++type)
        QTest::addRow("type %d", type)
            << type << typesWithRows.contains(QString::fromUtf8(tevrin::kProfileTypeNames[type]));
}

void TestCli::shippedCatalog()
{
    // The catalog next to the executable: a steel run on the first designation of every type gives
    // a report; a type without rows ends as any empty designation does.
    QFETCH(int, type);
    QFETCH(bool, hasRows);
    const QString index = QString::number(type);
    const Result result =
        Run({"--json", "--rafter", "steel", "--rafter-type", index, "--lath-type", index}, false);
    const QJsonObject json = QJsonDocument::fromJson(result.out.toUtf8()).object();
    if (hasRows) {
        QCOMPARE(json["outcome"].toString(), QString("report"));
        QCOMPARE(json["report"].toArray().size(), 12);
    } else {
        QCOMPARE(json["outcome"].toString(), QString("error"));
        QCOMPARE(json["error"].toString(), QString("'' is not a valid floating point value."));
    }
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
