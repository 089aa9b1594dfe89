// tevrin-cli --select over every steel type and over the standard timber sizes,
// held to the program's own per-type selections and plain runs in a batch.
#include "cli_process.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "profile_types.h"
#include "selection.h"

namespace {

const QString kShippedCatalog = QStringLiteral(TEVRIN_DATA_DIR "/Sortament.xml");

QJsonObject Json(const Result &result)
{
    return QJsonDocument::fromJson(result.out.toUtf8()).object();
}

struct Size {
    int thickness;
    int width;
    bool operator==(const Size &o) const { return thickness == o.thickness && width == o.width; }
};

QList<Size> StandardSizes()
{
    QFile table(QStringLiteral(TEVRIN_DATA_DIR "/timber-sizes.csv"));
    if (!table.open(QIODevice::ReadOnly))
        qFatal("no timber sizes");
    QList<Size> sizes;
    for (const QByteArray &line : table.readAll().split('\n').mid(1))
        if (const QList<QByteArray> pair = line.split(','); pair.size() == 2)
            sizes.append({pair[0].toInt(), pair[1].toInt()});
    return sizes;
}

} // namespace

class TestCliSelect : public QObject {
    Q_OBJECT

private slots:
    void everyTypeIsTheLightestOfTheTypesOwnSelections();
    void typeWithoutRowsSaysSo();
    void timberIsTheSmallestPassingStandardSize_data();
    void timberIsTheSmallestPassingStandardSize();
    void timberSelectionAsWritten();
    void timberSizesBesideTheProgram();
    void noteOfTheChosenRun();
    void badUsage_data();
    void badUsage();
};

void TestCliSelect::everyTypeIsTheLightestOfTheTypesOwnSelections()
{
    const QStringList inputs{"--catalog", kShippedCatalog, "--span-a", "5200", "--steel", "5", "--decimal-separator", "."};
    const Result all = RunCli(QStringList{"--rafter-type", "all", "--select", "--json"} + inputs);
    QCOMPARE(all.status, 0);
    const QJsonObject json = Json(all);

    // Each type's own selection; the lightest of the choices of the types «all»
    // searches, the type listed first among equals. Types whose governing checks
    // are not made, or whose tables are for other steels, are not among them.
    QString lightestType, lightestMark;
    double lightestMass = 0;
    int candidates = 0;
    QStringList withoutRows;
    QStringList searched;
    for (int type = 0; type < int(tevrin::kProfileTypeNames.size()); ++type) {
        const Result own = RunCli(QStringList{"--rafter-type", QString::number(type), "--select", "--json"} + inputs);
        const QJsonObject ownJson = Json(own);
        if (!tevrin::SearchedByDefault(tevrin::kProfileTypeNames[type]))
            continue;
        if (!ownJson.contains("typesOfOtherSteel"))
            searched << QString::fromUtf8(tevrin::kProfileTypeNames[type]);
        candidates += ownJson["candidates"].toArray().size();
        if (ownJson.contains("typesWithoutRows"))
            withoutRows << ownJson["typesWithoutRows"][0].toString();
        if (ownJson["selected"].isNull())
            continue;
        for (const QJsonValue &candidate : ownJson["candidates"].toArray())
            if (candidate["marka"] == ownJson["selected"]) {
                const double mass = candidate["p"].toDouble();
                if (lightestType.isEmpty() || mass < lightestMass) {
                    lightestType = ownJson["type"].toString();
                    lightestMark = ownJson["selected"].toString();
                    lightestMass = mass;
                }
            }
    }
    QCOMPARE(json["type"].toString(), lightestType);
    QCOMPARE(json["selected"].toString(), lightestMark);
    const QJsonArray allCandidates = json["candidates"].toArray();
    QCOMPARE(allCandidates.size(), candidates);
    // A candidate passes when bending, deflection and every further check made
    // pass; some pass the first two and fail a further one.
    int failingOnlyFurther = 0;
    for (const QJsonValue &candidate : allCandidates) {
        const QJsonObject result = candidate["result"].toObject();
        const bool both = result["check"]["strengthOk"].toBool() && result["check"]["deflectionOk"].toBool();
        bool further = true;
        for (const QJsonValue &check : result["extraChecks"].toObject())
            further = further && check["ok"].toBool();
        QCOMPARE(candidate["passes"].toBool(), both && further);
        failingOnlyFurther += both && !further;
    }
    QVERIFY(failingOnlyFurther > 0);
    QStringList typesRun;
    for (const QJsonValue &candidate : allCandidates)
        if (typesRun.isEmpty() || typesRun.last() != candidate["type"].toString())
            typesRun << candidate["type"].toString();
    searched.removeIf([&withoutRows](const QString &type) { return withoutRows.contains(type); });
    QCOMPARE(typesRun, searched);
    QStringList listed;
    for (const QJsonValue &type : json["typesWithoutRows"].toArray())
        listed << type.toString();
    QCOMPARE(listed, withoutRows);

    const Result plain = RunCli(QStringList{"--rafter-type", "all", "--select"} + inputs);
    QCOMPARE(plain.status, 0);
    QVERIFY(plain.out.startsWith("Подобран легчайший профиль, проходящий все проверки: " + lightestType + ", "
                                 + lightestMark + ".\n"));
    // The choice and four runners-up, each with all five utilisations.
    QCOMPARE(plain.out.count(QRegularExpression("σ/R \\d\\.\\d{3}; f/fu \\d\\.\\d{3}; τ/Rs \\d\\.\\d{3}; "
                                                "пояс λ/λu \\d\\.\\d{3}; стенка λ/λu \\d\\.\\d{3}\\n")),
             5);
    QVERIFY(plain.out.contains("Не входят в «все типы»"));
}

void TestCliSelect::typeWithoutRowsSaysSo()
{
    const QString type = QString::fromUtf8(tevrin::kProfileTypeNames[4]);
    const Result plain = RunCli({"--rafter-type", "4", "--select", "--catalog", kShippedCatalog});
    QCOMPARE(plain.status, 1);
    QCOMPARE(plain.out, "В каталоге нет ни одного профиля «" + type + "».\n");
    const QJsonObject json = Json(RunCli({"--rafter-type", "4", "--select", "--json", "--catalog", kShippedCatalog}));
    QCOMPARE(json["typesWithoutRows"].toArray(), QJsonArray{type});
    QVERIFY(json["selected"].isNull());
}

void TestCliSelect::timberIsTheSmallestPassingStandardSize_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<int>("minThickness");
    QTest::addColumn<double>("maxRatio");
    QTest::newRow("window's defaults") << QStringList{} << QStringList{} << 40 << 5.0;
    QTest::newRow("grade 1, given loads, stocky")
        << QStringList{"--wood-grade", "1", "--given-loads", "--q-design", "300", "--q-norm", "200"}
        << QStringList{"--min-thickness", "60", "--max-height-ratio", "3"} << 60 << 3.0;
    QTest::newRow("thin boards, short spans")
        << QStringList{"--span-a", "2000", "--span-b", "1800"} << QStringList{"--min-thickness", "16", "--max-height-ratio", "10"}
        << 16 << 10.0;
}

void TestCliSelect::timberIsTheSmallestPassingStandardSize()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, limits);
    QFETCH(int, minThickness);
    QFETCH(double, maxRatio);
    inputs << "--rafter" << "wood" << "--decimal-separator" << ".";
    const Result selected = RunCli(QStringList{"--select", "--json"} + inputs + limits);
    QCOMPARE(selected.status, 0);
    const QJsonObject json = Json(selected);

    // Every standard size through the plain run, as one batch.
    QByteArray batch;
    const QList<Size> sizes = StandardSizes();
    for (const Size &size : sizes)
        batch += QStringLiteral(R"({"wood-width": "%1", "wood-height": "%2"})").arg(size.thickness).arg(size.width).toUtf8()
            + '\n';
    const Result plain = RunCli(QStringList{"--batch", "-"} + inputs, batch);
    const QStringList lines = plain.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), sizes.size());
    std::optional<Size> smallest;
    QList<Size> withinLimits;
    for (int i = 0; i < sizes.size(); ++i) {
        const Size size = sizes[i];
        if (size.thickness < minThickness || size.width > maxRatio * size.thickness)
            continue;
        withinLimits << size;
        const QJsonObject result = QJsonDocument::fromJson(lines[i].toUtf8()).object();
        const QJsonObject check = result["check"].toObject();
        if (!check["strengthOk"].toBool() || !check["deflectionOk"].toBool()
            || !result["extraChecks"]["shear"]["ok"].toBool())
            continue;
        const auto area = [](const Size &s) { return s.thickness * s.width; };
        if (!smallest || area(size) < area(*smallest) || (area(size) == area(*smallest) && size.width > smallest->width))
            smallest = size;
    }
    QVERIFY(smallest);
    QCOMPARE(json["selected"]["width"].toString(), QString::number(smallest->thickness));
    QCOMPARE(json["selected"]["height"].toString(), QString::number(smallest->width));
    QList<Size> candidates;
    for (const QJsonValue &candidate : json["candidates"].toArray())
        candidates << Size{candidate["width"].toString().toInt(), candidate["height"].toString().toInt()};
    QCOMPARE(candidates, withinLimits);
    QCOMPARE(json["limits"]["minThickness"].toInt(), minThickness);
    QCOMPARE(json["limits"]["maxHeightToThickness"].toDouble(), maxRatio);
}

void TestCliSelect::timberSelectionAsWritten()
{
    const Result result = RunCli({"--rafter", "wood", "--select", "--json", "--min-thickness", "150",
                                  "--decimal-separator", "."});
    QCOMPARE(result.status, 0);
    QFile fixture(QStringLiteral(TEVRIN_CLI_FIXTURES "/select_timber.json"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(result.out, QString::fromUtf8(fixture.readAll()));
    const Result plain = RunCli({"--rafter", "wood", "--select", "--min-thickness", "150", "--decimal-separator", "."});
    QVERIFY(plain.out.startsWith("Подобрано наименьшее сечение, проходящее все проверки: 150 x 175 мм.\n"));
    const Result none = RunCli({"--rafter", "wood", "--select", "--span-a", "15000"});
    QCOMPARE(none.status, 1);
    QCOMPARE(none.out, QStringLiteral("Ни одно стандартное сечение в пределах ограничений не проходит все проверки.\n"));
}

void TestCliSelect::timberSizesBesideTheProgram()
{
    // The same program in a folder without the table: the selection names the file it lacks.
    QTemporaryDir dir;
    const QString program = dir.filePath("tevrin-cli");
    QVERIFY(QFile::copy(TEVRIN_CLI_PATH, program));
    const Result missing = RunProgram(program, {"--rafter", "wood", "--select"});
    QCOMPARE(missing.status, 2);
    QCOMPARE(missing.err, "Таблица размеров пиломатериалов \"" + dir.filePath("timber-sizes.csv")
                              + "\" не прочитана: No such file or directory.\n");
    QFile table(dir.filePath("timber-sizes.csv"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("thickness_mm,width_mm\n75,250\n");
    table.close();
    const Result own = RunProgram(program, {"--rafter", "wood", "--select", "--json"});
    QCOMPARE(Json(own)["candidates"].toArray().size(), 1);
}

void TestCliSelect::noteOfTheChosenRun()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.html");
    const QJsonObject json = Json(RunCli({"--rafter", "wood", "--select", "--json", "--note", path}));
    QCOMPARE(json["note"].toString(), path);
    QFile note(path);
    QVERIFY(note.open(QIODevice::ReadOnly));
    QVERIFY(note.readAll().contains("<td>Высота сечения стропильной ноги</td><td style=\"white-space: nowrap;\">250</td>"));
    const Result failed = RunCli({"--rafter", "wood", "--select", "--json", "--note", dir.filePath("none/x.pdf")});
    QCOMPARE(failed.status, 2);
    QVERIFY(Json(failed)["noteError"].toString().contains("x.pdf"));
}

void TestCliSelect::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("all types without --select") << QStringList{"--rafter-type", "all"} << "--select only";
    QTest::newRow("all types of a timber rafter")
        << QStringList{"--rafter-type", "all", "--select", "--rafter", "wood"} << "timber";
    QTest::newRow("limit without --select") << QStringList{"--min-thickness", "40"} << "--select only";
    QTest::newRow("limit of a steel rafter") << QStringList{"--select", "--max-height-ratio", "4"} << "timber rafter only";
    QTest::newRow("fraction of a millimetre")
        << QStringList{"--select", "--rafter", "wood", "--min-thickness", "40.5"} << "'40.5'";
    QTest::newRow("zero ratio") << QStringList{"--select", "--rafter", "wood", "--max-height-ratio", "0"} << "'0'";
}

void TestCliSelect::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Result result = RunCli(arguments);
    QCOMPARE(result.status, 64);
    QVERIFY2(result.err.contains(named), qPrintable(result.err));
    QCOMPARE(result.out, QString());
}

QTEST_GUILESS_MAIN(TestCliSelect)
#include "test_cli_select.moc"
