// The profile catalog reader over small data packets written by the tests.
#include "numbers.h"
#include "profile_catalog.h"

#include <QtTest>

#include <QThread>

#include <limits>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tevrin;

namespace {

const QString kChannels = "Швеллеры";
const QString kAngles = "Уголки";
const QString kBent = "Профили гнутые";
const QString kTubes = "Трубы";
const QString kDamaged = "Уголки с повреждёнными строками";
const QString kBeamsM = "Двутавровые балки М для путей подвесного транспорта по ГОСТ 19425-74*";
const QString kBeamsMPlain = "Двутавровые балки М для путей подвесного транспорта по ГОСТ 19425-74";

const QList<std::pair<QString, QString>> kFields = {{"Type", "string"}, {"Marka", "string"}, {"Ts", "r8"},
                                                    {"Tf", "r8"},       {"Ix", "r8"},        {"Wx", "r8"},
                                                    {"P", "r8"}};

// The catalog's fields; `types` changes the type of some, or drops them with "".
QString Fields(const QHash<QString, QString> &types = {})
{
    QString xml;
    for (const auto &[name, type] : kFields) {
        const QString declared = types.value(name, type);
        if (!declared.isEmpty())
            xml += QString("<FIELD attrname=\"%1\" fieldtype=\"%2\"/>").arg(name, declared);
    }
    return xml;
}

QString Row(const QString &type, const QString &marka, const QString &ts = "0.5", const QString &tf = "0.75",
            const QString &ix = "174", const QString &wx = "34.75", const QString &p = "8.5")
{
    const QStringList values = {type, marka, ts, tf, ix, wx, p};
    QString xml = "<ROW";
    for (int i = 0; i < values.size(); ++i)
        xml += QString(" %1=\"%2\"").arg(kFields[i].first, values[i].toHtmlEscaped());
    return xml + "/>\n";
}

const QString kUtf8Declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

QString Packet(const QString &rows, const QString &fields = Fields(), const QString &declaration = kUtf8Declaration)
{
    return declaration + "\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields
            + "</FIELDS><PARAMS/></METADATA>\n<ROWDATA>\n" + rows + "</ROWDATA></DATAPACKET>\n";
}

// Rows for listing and lookups: duplicates, both spellings of type 13, an
// apostrophe, a lathing row whose Ts is no number, and rows missing values.
const QString kRows = Row(kChannels, "10")
        + Row(kChannels, "12", "0.25")
        + Row(kChannels, "10", "0.875", "1", "2", "3", "4")
        + Row(kChannels, "14", "0.5", "bad Tf", "bad Ix", "1", "bad P")
        + Row(kBeamsM, "24М", "0.75")
        + Row(kBeamsMPlain, "30М*", "1.25")
        + Row(kBeamsMPlain + " (изм. 1)", "36М")
        + Row(kAngles, "L'50x5", "0.125")
        + Row(kAngles, "L63x5")
        + Row("*", "star")
        + Row(kBent, "100x3", "—", "", "", "", "5.25")
        + QString(R"(<ROW Type="%1" Marka="L75x6" Ts="0.5" Tf="0.5" Ix="1" Wx="1"/>)").arg(kAngles) + "\n"
        + Row(kDamaged, "L-Ts", "-0.5") + Row(kDamaged, "L-Tf", "0.5", "-0.5")
        + Row(kDamaged, "L-Ix", "0.5", "0.75", "-174") + Row(kDamaged, "L-Wx", "0.5", "0.75", "174", "-34.75")
        + Row(kDamaged, "L-P", "0.5", "0.75", "174", "34.75", "-8.5") + Row(kDamaged, "L-0", "0.5", "0.75", "174", "-0")
        + Row(kDamaged, "L-long", "-1" + QString(1000, ' '));

// A catalog file in a folder of its own.
struct CatalogFile {
    QTemporaryDir dir;
    QString path = dir.filePath("Sortament.xml");

    explicit CatalogFile(const QByteArray &bytes = Packet(kRows).toUtf8()) { Write(bytes); }

    void Write(const QByteArray &bytes) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    ProfileCatalog Reader(QChar separator = '.') const
    {
        return ProfileCatalog([path = path] { return path; }, separator);
    }
};

// The result as text, or "error: " followed by the error's text.
template <typename Operation>
QString Outcome(Operation operation)
{
    try {
        return operation();
    } catch (const Error &e) {
        return "error: " + QString::fromStdString(e.what());
    }
}

QString Text(const ProfileRecord &r)
{
    return QString("%1 %2 %3 %4 %5").arg(r.ts).arg(r.tf).arg(r.ix).arg(r.wx).arg(r.p);
}

// Runs "list", "profile" or "mass" and gives its outcome.
QString Run(ProfileCatalog &reader, const QString &operation, const QString &type, const QString &marka = {})
{
    return Outcome([&] {
        if (operation == "list")
            return reader.ListMarks(type).join(" | ");
        if (operation == "profile")
            return Text(reader.FindProfile(type, marka));
        if (operation == "first")
            return reader.FirstMark(type);
        return QString::number(reader.FindProfileMass(type, marka));
    });
}

// FillMarkList into `list`; gives "done" or the error.
QString Fill(ProfileCatalog &reader, const QString &type, QStringList &list, bool clear = true)
{
    const auto clearList = [&] { list.clear(); };
    return Outcome([&] {
        FillMarkList(reader, type, clear ? clearList : std::function<void()>(),
                     [&](const QString &mark) { list << mark; });
        return QString("done");
    });
}

const QString kNotANumber = "error: '%1' is not a valid floating point value";

} // namespace

class TestCatalog : public QObject {
    Q_OBJECT
private slots:
    void operations_data();
    void operations();
    void missingFields_data();
    void missingFields();
    void fillMarkList_data();
    void fillMarkList();
    void readersKeepTheirOwnFilter();
    void readsAfreshEveryOperation();
    void lookupOverBothReaders();
    void encodings_data();
    void encodings();
    void separators_data();
    void separators();
    void damagedFiles_data();
    void damagedFiles();
    void largeFiles();
    void boundedErrorTexts();
    void onlyRegularFilesWithinTheCap_data();
    void onlyRegularFilesWithinTheCap();
    void unrecognisedEncoding();
    void changesBetweenOperations();
    void oneStatePerSnapshot();
    void manyCatalogsInTurn();
    void cacheTellsAChangeByIdentityAndContent();
    void theLeastRecentlyUsedCatalogGivesWay();
    void rowsWithoutTypeOrMarkaAreNotKept();
    void prefetchedCatalog();
    void sectionOutline_data();
    void sectionOutline();
};

void TestCatalog::operations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("marka");
    QTest::addColumn<QString>("expected");

    QTest::newRow("duplicates listed in stored order") << "list" << kChannels << "" << "10 | 12 | 10 | 14";
    QTest::newRow("type * finds both spellings and longer types") << "list" << kBeamsM << "" << "24М | 30М* | 36М";
    QTest::newRow("type without * is exact") << "list" << kBeamsMPlain << "" << "30М*";
    QTest::newRow("case-sensitive") << "list" << "швеллеры" << "" << "";
    QTest::newRow("a prefix without *") << "list" << "Швел" << "" << "";
    QTest::newRow("a lone * is exact") << "list" << "*" << "" << "star";
    QTest::newRow("type without rows") << "list" << kTubes << "" << "";
    QTest::newRow("designation with apostrophe") << "list" << kAngles << "" << "L'50x5 | L63x5 | L75x6";
    QTest::newRow("first designation") << "first" << kChannels << "" << "10";
    QTest::newRow("first of type * in stored order") << "first" << kBeamsM << "" << "24М";
    QTest::newRow("first of a type without rows") << "first" << kTubes << "" << "";

    QTest::newRow("first of duplicates") << "profile" << kChannels << "10" << "0.5 0.75 174 34.75 8.5";
    QTest::newRow("second designation") << "profile" << kChannels << "12" << "0.25 0.75 174 34.75 8.5";
    QTest::newRow("marka * finds it stored with *") << "profile" << kBeamsM << "30М*" << "1.25 0.75 174 34.75 8.5";
    QTest::newRow("marka * finds it stored without *") << "profile" << kBeamsM << "24М*" << "0.75 0.75 174 34.75 8.5";
    QTest::newRow("marka without * is exact") << "profile" << kBeamsM << "30М" << kNotANumber.arg("");
    QTest::newRow("apostrophe looked up") << "profile" << kAngles << "L'50x5" << "0.125 0.75 174 34.75 8.5";
    QTest::newRow("no matching row") << "profile" << kChannels << "99" << kNotANumber.arg("");
    QTest::newRow("empty designation") << "profile" << kTubes << "" << kNotANumber.arg("");
    QTest::newRow("Tf converted before Ix and P") << "profile" << kChannels << "14" << kNotANumber.arg("bad Tf");
    QTest::newRow("Ts not a number") << "profile" << kBent << "100x3" << kNotANumber.arg("—");
    QTest::newRow("P absent from its row") << "profile" << kAngles << "L75x6" << kNotANumber.arg("");

    // A negative figure is a damaged row; the lathing reads P only.
    const QString damaged = "error: Каталог профилей «%1» содержит поврежденную строку: тип '" + kDamaged
                            + "', марка '%2': %3 отрицательно (%4)";
    QTest::newRow("negative Ts") << "profile" << kDamaged << "L-Ts" << damaged.arg("%1", "L-Ts", "Ts", "-0.5");
    QTest::newRow("negative Tf") << "profile" << kDamaged << "L-Tf" << damaged.arg("%1", "L-Tf", "Tf", "-0.5");
    QTest::newRow("negative Ix") << "profile" << kDamaged << "L-Ix" << damaged.arg("%1", "L-Ix", "Ix", "-174");
    QTest::newRow("negative Wx") << "profile" << kDamaged << "L-Wx" << damaged.arg("%1", "L-Wx", "Wx", "-34.75");
    QTest::newRow("negative P") << "profile" << kDamaged << "L-P" << damaged.arg("%1", "L-P", "P", "-8.5");
    QTest::newRow("negative Ts quoted short") << "profile" << kDamaged << "L-long"
                                              << damaged.arg("%1", "L-long", "Ts", "-1" + QString(198, ' ') + "…");
    QTest::newRow("minus zero Wx") << "profile" << kDamaged << "L-0" << "0.5 0.75 174 0 8.5";
    QTest::newRow("negative P in the lathing") << "mass" << kDamaged << "L-P" << damaged.arg("%1", "L-P", "P", "-8.5");
    QTest::newRow("lathing with a negative Wx") << "mass" << kDamaged << "L-Wx" << "8.5";
    QTest::newRow("mass of the first duplicate") << "mass" << kChannels << "10" << "8.5";
    QTest::newRow("mass reads P only") << "mass" << kBent << "100x3" << "5.25";
    QTest::newRow("mass of apostrophe") << "mass" << kAngles << "L'50x5" << "8.5";
    QTest::newRow("mass without matching row") << "mass" << kChannels << "99" << kNotANumber.arg("");
    QTest::newRow("mass not a number") << "mass" << kChannels << "14" << kNotANumber.arg("bad P");
    QTest::newRow("mass absent from its row") << "mass" << kAngles << "L75x6" << kNotANumber.arg("");
}

void TestCatalog::operations()
{
    QFETCH(QString, operation);
    QFETCH(QString, type);
    QFETCH(QString, marka);
    QFETCH(QString, expected);
    const CatalogFile file;
    ProfileCatalog reader = file.Reader();
    QCOMPARE(Run(reader, operation, type, marka), expected.contains("%1") ? expected.arg(file.path) : expected);
}

void TestCatalog::missingFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("marka");
    QTest::addColumn<QString>("expected");

    const QString notFound = "error: Field '%1' not found";
    QTest::newRow("Type, list") << "Type" << "list" << kTubes << "" << notFound.arg("Type");
    QTest::newRow("Type, mass") << "Type" << "mass" << kChannels << "10" << notFound.arg("Type");
    QTest::newRow("Marka, list with rows") << "Marka" << "list" << kChannels << "" << notFound.arg("Marka");
    QTest::newRow("Marka, list without rows") << "Marka" << "list" << kTubes << "" << "";
    QTest::newRow("Marka, first with rows") << "Marka" << "first" << kChannels << "" << notFound.arg("Marka");
    QTest::newRow("Type, first") << "Type" << "first" << kTubes << "" << notFound.arg("Type");
    QTest::newRow("Marka, mass") << "Marka" << "mass" << kChannels << "10" << notFound.arg("Marka");
    QTest::newRow("Ts, profile") << "Ts" << "profile" << kChannels << "10" << notFound.arg("Ts");
    QTest::newRow("Ts, profile without row") << "Ts" << "profile" << kChannels << "99" << notFound.arg("Ts");
    QTest::newRow("Ts, mass") << "Ts" << "mass" << kChannels << "10" << "8.5";
    QTest::newRow("Wx, profile after Ts to Ix") << "Wx" << "profile" << kChannels << "10" << notFound.arg("Wx");
    QTest::newRow("Wx, profile after a bad Tf") << "Wx" << "profile" << kChannels << "14" << kNotANumber.arg("bad Tf");
    QTest::newRow("P, mass") << "P" << "mass" << kChannels << "10" << notFound.arg("P");
}

void TestCatalog::missingFields()
{
    QFETCH(QString, field);
    QFETCH(QString, operation);
    QFETCH(QString, type);
    QFETCH(QString, marka);
    QFETCH(QString, expected);
    // The rows still carry the value: only the declaration is missing.
    const CatalogFile file(Packet(kRows, Fields({{field, ""}})).toUtf8());
    ProfileCatalog reader = file.Reader();
    QCOMPARE(Run(reader, operation, type, marka), expected);
}

void TestCatalog::fillMarkList_data()
{
    QTest::addColumn<QByteArray>("catalog"); // empty: no file
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("outcome");

    const QByteArray good = Packet(kRows).toUtf8();
    QTest::newRow("refilled") << good << true << QStringList{"10", "12", "10", "14"} << "done";
    QTest::newRow("start-up appends") << good << false << QStringList{"old", "10", "12", "10", "14"} << "done";
    QTest::newRow("missing file keeps the list") << QByteArray() << true << QStringList{"old"}
                                                 << "error: Не удалось открыть каталог профилей";
    QTest::newRow("damaged file keeps the list") << QByteArray("<ROWDATA/>") << true << QStringList{"old"}
                                                 << "error: Каталог профилей";
    QTest::newRow("no Type field keeps the list") << Packet(kRows, Fields({{"Type", ""}})).toUtf8() << true
                                                  << QStringList{"old"} << "error: Field 'Type' not found";
    QTest::newRow("no Marka field empties the list") << Packet(kRows, Fields({{"Marka", ""}})).toUtf8() << true
                                                     << QStringList{} << "error: Field 'Marka' not found";
}

void TestCatalog::fillMarkList()
{
    QFETCH(QByteArray, catalog);
    QFETCH(bool, clear);
    QFETCH(QStringList, list);
    QFETCH(QString, outcome);
    const CatalogFile file(catalog);
    if (catalog.isEmpty())
        QVERIFY(QFile::remove(file.path));
    ProfileCatalog reader = file.Reader();
    QStringList filled = {"old"};
    const QString result = Fill(reader, kChannels, filled, clear);
    QVERIFY2(result.startsWith(outcome), qPrintable(result));
    if (result.startsWith("error: Не удалось открыть"))
        QVERIFY2(result.contains(file.path), qPrintable(result));
    QCOMPARE(filled, list);
}

void TestCatalog::readersKeepTheirOwnFilter()
{
    const CatalogFile file;
    ProfileCatalog rafter = file.Reader();
    ProfileCatalog lathing = file.Reader();
    QCOMPARE(rafter.FindProfile(kChannels, "12").ts, 0.25);
    QCOMPARE(lathing.ListMarks(kAngles).size(), 3);

    // The rafter reader's last filter names Marka and is re-applied on opening,
    // so without that field its refill fails before the list is cleared.
    file.Write(Packet(kRows, Fields({{"Marka", ""}})).toUtf8());
    const QString notFound = "error: Field 'Marka' not found";
    QStringList rafterList = {"old"};
    QCOMPARE(Fill(rafter, kChannels, rafterList), notFound);
    QCOMPARE(rafterList, QStringList{"old"});

    // A filter the lathing reader rejects leaves its type-only filter in place,
    // so its refill gets past the clearing step and fails on the first row.
    QCOMPARE(Run(lathing, "mass", kAngles, "L63x5"), notFound);
    QStringList lathingList = {"old"};
    QCOMPARE(Fill(lathing, kChannels, lathingList), notFound);
    QCOMPARE(lathingList, QStringList{});

    file.Write(Packet(kRows).toUtf8());
    QCOMPARE(Fill(rafter, kAngles, rafterList), QString("done"));
    QCOMPARE(rafterList, QStringList({"L'50x5", "L63x5", "L75x6"}));
}

void TestCatalog::readsAfreshEveryOperation()
{
    const CatalogFile first;
    const CatalogFile second(Packet(Row(kChannels, "20")).toUtf8());
    QString path = first.path;
    ProfileCatalog reader([&path] { return path; }, '.');
    QCOMPARE(reader.ListMarks(kChannels).size(), 4);

    first.Write(Packet(Row(kChannels, "16") + Row(kChannels, "18")).toUtf8());
    QCOMPARE(reader.ListMarks(kChannels), QStringList({"16", "18"}));

    path = second.path;
    QCOMPARE(reader.ListMarks(kChannels), QStringList{"20"});

    // The lists were filled; the file goes; the next lookup names the path.
    QVERIFY(QFile::remove(second.path));
    for (const QString operation : {"profile", "mass"}) {
        const QString outcome = Run(reader, operation, kChannels, "20");
        QVERIFY2(outcome.startsWith("error: Не удалось открыть каталог профилей «" + second.path + "»: "),
                 qPrintable(outcome));
    }
}

void TestCatalog::lookupOverBothReaders()
{
    const CatalogFile rafterFile(Packet(Row(kBeamsM, "24М", "0.75", "1.25", "2", "3", "4")).toUtf8());
    const CatalogFile lathingFile(Packet(Row(kBeamsM, "24М", "—", "", "", "", "7.5")).toUtf8());
    ProfileCatalog rafter = rafterFile.Reader();
    ProfileCatalog lathing = lathingFile.Reader();
    const ProfileLookup lookup = LookupOver(rafter, lathing);

    const ProfileRecord record = lookup.findProfile(kBeamsM.toStdString(), "24М*");
    QCOMPARE(QString::fromStdString(record.type), kBeamsM);
    QCOMPARE(QString::fromStdString(record.marka), QString("24М*"));
    QCOMPARE(Text(record), QString("0.75 1.25 2 3 4"));
    QCOMPARE(lookup.findProfileMass(kBeamsM.toStdString(), "24М"), 7.5);
}

void TestCatalog::encodings_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("declaration");

    const QString declared = R"(<?xml version="1.0" encoding="%1"?>)";
    QTest::newRow("UTF-8 declared") << QByteArray("UTF-8") << declared.arg("UTF-8");
    QTest::newRow("UTF-8 undeclared") << QByteArray("UTF-8") << QString(R"(<?xml version="1.0"?>)");
    QTest::newRow("UTF-8 without declaration") << QByteArray("UTF-8") << QString();
    QTest::newRow("windows-1251 declared") << QByteArray("windows-1251") << declared.arg("windows-1251");
    QTest::newRow("windows-1251 undeclared") << QByteArray("windows-1251") << QString(R"(<?xml version="1.0"?>)");
    QTest::newRow("windows-1251 without declaration") << QByteArray("windows-1251") << QString();
}

void TestCatalog::encodings()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QString, declaration);
    QStringEncoder encoder(encoding.constData());
    QVERIFY(encoder.isValid());
    const QByteArray bytes = encoder(Packet(Row(kBeamsM, "Балка 24М") + Row(kBeamsM, "Балка 30М", "0.25"),
                                            Fields(), declaration));
    const CatalogFile file(bytes);
    ProfileCatalog reader = file.Reader();
    QCOMPARE(Run(reader, "list", kBeamsM), QString("Балка 24М | Балка 30М"));
    QCOMPARE(Run(reader, "profile", kBeamsM, "Балка 30М"), QString("0.25 0.75 174 34.75 8.5"));
}

void TestCatalog::separators_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("fieldType");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("numeric field, comma system") << QChar(',') << "r8" << "0.8" << "0.8";
    QTest::newRow("numeric field, point system") << QChar('.') << "r8" << "0.8" << "0.8";
    QTest::newRow("integer field, comma system") << QChar(',') << "i4" << "12" << "12";
    QTest::newRow("text 0,8, comma system") << QChar(',') << "string" << "0,8" << "0.8";
    QTest::newRow("text 0,8, point system") << QChar('.') << "string" << "0,8" << kNotANumber.arg("0,8");
    QTest::newRow("text 0.8, comma system") << QChar(',') << "string" << "0.8" << kNotANumber.arg("0.8");
    QTest::newRow("text 0.8, point system") << QChar('.') << "string" << "0.8" << "0.8";
}

void TestCatalog::separators()
{
    QFETCH(QChar, separator);
    QFETCH(QString, fieldType);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString row = Row(kBent, "40x2", "0.2", "0.2", "1", "1", stored);
    const CatalogFile file(Packet(row, Fields({{"P", fieldType}})).toUtf8());
    ProfileCatalog reader = file.Reader(separator);
    QCOMPARE(Run(reader, "mass", kBent, "40x2"), expected);
}

void TestCatalog::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");

    const QByteArray good = Packet(kRows).toUtf8();
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("not XML") << QByteArray("Type;Marka;P\nШвеллеры;10;8.5\n") << 1;
    for (const char *cut : {"Marka=\"12\"", "</ROWDATA>"}) {
        const QByteArray truncated = good.left(good.indexOf(cut));
        QTest::addRow("truncated before %s", cut) << truncated << int(truncated.count('\n')) + 1;
    }
    QTest::newRow("mismatched tags") << QByteArray("<DATAPACKET>\n<METADATA>\n</FIELDS>\n") << 3;
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>\n") << 2;
    QTest::newRow("no fields") << QByteArray("<DATAPACKET>\n<ROWDATA/>\n</DATAPACKET>\n") << 4;
    QTest::newRow("no rows") << QByteArray("<DATAPACKET>\n<METADATA><FIELDS/></METADATA>\n</DATAPACKET>\n") << 4;
    QTest::newRow("stray element among rows") << QByteArray(good).replace("<ROW Type=\"Швеллеры\" Marka=\"12\"",
                                                                          "<RAW Type=\"Швеллеры\" Marka=\"12\"") << 5;
    QTest::newRow("element name of 10,000 characters") << "<" + QByteArray(10000, 'D') + "/>\n" << 1;
    QTest::newRow("long value under a long name")
            << "<DATAPACKET " + QByteArray(10000, 'A') + "=\"" + QByteArray(5000, 'v') + "\"/>\n" << 1;
    QTest::newRow("declared UTF-8, written windows-1251")
            << QStringEncoder("windows-1251")(Packet(Row(kChannels, "10"))).operator QByteArray() << 1;
    QTest::newRow("entity expansion") << QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE DATAPACKET [
<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
<!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">
]>
<DATAPACKET><METADATA><FIELDS><FIELD attrname="Type" fieldtype="string"/><FIELD attrname="Marka" fieldtype="string"/></FIELDS></METADATA>
<ROWDATA><ROW Type="&d;" Marka="&d;"/></ROWDATA></DATAPACKET>
)") << 7;
    const QByteArray fields = R"(<DATAPACKET><METADATA><FIELDS><FIELD attrname="Type" fieldtype="string"/></FIELDS></METADATA>)";
    QTest::newRow("DTD inside the root") << fields + "\n<!DOCTYPE x [<!ENTITY a \"b\">]>\n<ROWDATA/></DATAPACKET>\n" << 2;
    QTest::newRow("DTD after the root") << fields + "\n<ROWDATA/></DATAPACKET>\n<!DOCTYPE x [<!ENTITY a \"b\">]>\n" << 3;
    QString manyAttributes = "<ROW Type=\"Швеллеры\"";
    for (int i = 0; i < 300; ++i)
        manyAttributes += QString(" A%1=\"1\"").arg(i);
    QTest::newRow("a row of 300 attributes") << Packet(Row(kChannels, "10") + manyAttributes + "/>\n").toUtf8() << 5;
    QTest::newRow("a value of 10 MB") << Packet(Row(kChannels, "10") + Row(kChannels, QString(10'000'000, 'x'))).toUtf8()
                                      << 5;
    QTest::newRow("external entity") << QByteArray(R"(<?xml version="1.0"?>
<!DOCTYPE DATAPACKET [<!ENTITY x SYSTEM "file:///etc/passwd">]>
<DATAPACKET><METADATA><FIELDS><FIELD attrname="Type" fieldtype="string"/></FIELDS></METADATA>
<ROWDATA><ROW Type="&x;"/></ROWDATA></DATAPACKET>
)") << 2;
}

void TestCatalog::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const CatalogFile file(bytes);
    ProfileCatalog reader = file.Reader();
    const QString expected = QString("error: Каталог профилей «%1» поврежден: строка %2: ")
                                     .arg(file.path)
                                     .arg(line);
    for (const QString operation : {"list", "profile", "mass"}) {
        const QString outcome = Run(reader, operation, kChannels, "10");
        QVERIFY2(outcome.startsWith(expected), qPrintable(outcome));
        // Names and values from the file are quoted as excerpts.
        QCOMPARE_LT(outcome.size(), expected.size() + 600);
    }
}

void TestCatalog::largeFiles()
{
    QString rows;
    for (int i = 0; i < 40000; ++i)
        rows += Row(i % 2 ? kChannels : kAngles, QString::number(i), "0.5", "0.75", "174", "34.75", QString::number(i));
    const QByteArray bytes = Packet(rows).toUtf8();
    QVERIFY(bytes.size() > 3'000'000);
    const CatalogFile whole(bytes);
    const CatalogFile truncated(bytes.left(bytes.size() * 2 / 3));
    ProfileCatalog reader = whole.Reader();
    ProfileCatalog damaged = truncated.Reader();

    // How long these take is measured by the benchmarks, not here.
    QCOMPARE(reader.ListMarks(kChannels).size(), 20000);
    QCOMPARE(reader.FindProfileMass(kChannels, "39999"), 39999.0);
    QVERIFY(Run(damaged, "list", kChannels).startsWith("error: Каталог профилей"));
}

void TestCatalog::boundedErrorTexts()
{
    // A long value quoted by an error is cut to a short excerpt.
    const CatalogFile file(Packet(Row(kChannels, "10") + Row(kChannels, "long", QString(4000, 'x'))).toUtf8());
    ProfileCatalog reader = file.Reader();
    const QString outcome = Run(reader, "profile", kChannels, "long");
    QVERIFY2(outcome.size() < 300 && outcome.endsWith("…' is not a valid floating point value"), qPrintable(outcome));
    const CatalogFile hugeValue(Packet(Row(kChannels, QString(5000, 'y'))).toUtf8());
    ProfileCatalog hugeReader = hugeValue.Reader();
    const QString refused = Run(hugeReader, "list", kChannels);
    QVERIFY2(refused.contains("длиннее 4096 символов") && refused.size() < 600, qPrintable(refused));
}

void TestCatalog::onlyRegularFilesWithinTheCap_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory" << "это не обычный файл";
    QTest::newRow("FIFO") << "fifo" << "это не обычный файл";
    QTest::newRow("device") << "device" << "это не обычный файл";
    QTest::newRow("over 64 MB") << "large" << "файл больше 64 МБ";
}

void TestCatalog::onlyRegularFilesWithinTheCap()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath("Sortament.xml");
    if (kind == "directory") {
        QVERIFY(QDir(dir.path()).mkdir("Sortament.xml"));
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0); // no writer: a blocking open would hang
    } else if (kind == "device") {
        path = "/dev/zero";
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(64 * 1024 * 1024 + 1)); // sparse
    }
    ProfileCatalog reader([path] { return path; }, '.');
    for (const QString operation : {"list", "profile", "mass"}) {
        const QString outcome = Run(reader, operation, kChannels, "10");
        QVERIFY2(outcome.contains("каталог профилей «" + path + "»: " + reason), qPrintable(outcome));
    }
}

void TestCatalog::unrecognisedEncoding()
{
    // Undeclared, one stray byte, no known profile type read as windows-1251.
    QByteArray bytes = Packet(Row(kChannels, "10")).toUtf8();
    bytes.replace("Version", "Versi\xff" "n");
    bytes.remove(0, bytes.indexOf('\n') + 1);
    const CatalogFile file(bytes);
    ProfileCatalog reader = file.Reader();
    const QString outcome = Run(reader, "list", kChannels);
    QVERIFY2(outcome.contains("кодировку каталога профилей «" + file.path + "»: она не объявлена"),
             qPrintable(outcome));
}

void TestCatalog::changesBetweenOperations()
{
    // Each operation sees what a fresh read of the file would give.
    const CatalogFile file(Packet(Row(kChannels, "10")).toUtf8());
    ProfileCatalog rafter = file.Reader();
    ProfileCatalog lathing = file.Reader();
    QCOMPARE(Run(rafter, "list", kChannels), QString("10"));
    file.Write(Packet(Row(kChannels, "12")).toUtf8()); // same size, new content, at once
    QCOMPARE(Run(lathing, "list", kChannels), QString("12"));
    QCOMPARE(Run(rafter, "mass", kChannels, "12"), QString("8.5"));
    file.Write(Packet(Row(kChannels, "14") + Row(kChannels, "16")).toUtf8()); // new size
    QCOMPARE(Run(rafter, "list", kChannels), QString("14 | 16"));
    QVERIFY(QFile::remove(file.path));
    QVERIFY(Run(rafter, "list", kChannels).startsWith("error: Не удалось открыть каталог профилей"));
    file.Write("<DATAPACKET>"); // damaged: every operation fails alike, again and again
    for (int i = 0; i < 2; ++i)
        for (const QString operation : {"list", "profile", "mass"})
            QVERIFY(Run(lathing, operation, kChannels, "10").startsWith("error: Каталог профилей"));
    file.Write(Packet(Row(kChannels, "18")).toUtf8()); // repaired
    QCOMPARE(Run(lathing, "list", kChannels), QString("18"));
    // Replaced by another file under the same name, with the old size and time.
    const QByteArray replacement = Packet(Row(kChannels, "20")).toUtf8();
    {
        QFile other(file.path + ".new");
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write(replacement) == replacement.size());
    }
    struct stat old {};
    QCOMPARE(::stat(QFile::encodeName(file.path).constData(), &old), 0);
    const timespec times[2] = {old.st_atim, old.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file.path + ".new").constData(), times, 0), 0);
    QCOMPARE(::rename(QFile::encodeName(file.path + ".new").constData(), QFile::encodeName(file.path).constData()), 0);
    QCOMPARE(Run(rafter, "list", kChannels), QString("20"));
    if (::geteuid() != 0) {
        QVERIFY(QFile::setPermissions(file.path, QFileDevice::Permissions()));
        QVERIFY(Run(rafter, "list", kChannels).startsWith("error: Не удалось открыть каталог профилей"));
        QVERIFY(QFile::setPermissions(file.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(Run(rafter, "list", kChannels), QString("20"));
    }
}

void TestCatalog::oneStatePerSnapshot()
{
    // The operations of one run read the file as its first operation found it.
    const CatalogFile file(Packet(Row(kChannels, "10")).toUtf8());
    ProfileCatalog rafter = file.Reader();
    ProfileCatalog lathing = file.Reader();
    {
        const CatalogSnapshot run;
        QCOMPARE(Run(rafter, "list", kChannels), QString("10"));
        file.Write(Packet(Row(kChannels, "12")).toUtf8());
        QCOMPARE(Run(lathing, "list", kChannels), QString("10"));
        QVERIFY(QFile::remove(file.path));
        QCOMPARE(Run(lathing, "mass", kChannels, "10"), QString("8.5"));
        {
            const CatalogSnapshot inner; // the outer one stays in force
            QCOMPARE(Run(rafter, "first", kChannels), QString("10"));
        }
        QCOMPARE(Run(rafter, "list", kChannels), QString("10"));
    }
    QVERIFY(Run(rafter, "list", kChannels).startsWith("error: Не удалось открыть каталог профилей"));
    {
        // A failure found first holds for the whole run as well.
        const CatalogSnapshot run;
        QVERIFY(Run(rafter, "list", kChannels).startsWith("error: Не удалось открыть каталог профилей"));
        file.Write(Packet(Row(kChannels, "14")).toUtf8());
        QVERIFY(Run(lathing, "mass", kChannels, "14").startsWith("error: Не удалось открыть каталог профилей"));
    }
    QCOMPARE(Run(lathing, "list", kChannels), QString("14"));
}

void TestCatalog::manyCatalogsInTurn()
{
    // More catalogs than the process keeps parsed: each still reads as itself.
    std::vector<std::unique_ptr<CatalogFile>> files;
    for (int i = 0; i < 12; ++i)
        files.push_back(std::make_unique<CatalogFile>(Packet(Row(kChannels, QString::number(i))).toUtf8()));
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 12; ++i) {
            ProfileCatalog reader = files[i]->Reader();
            QCOMPARE(Run(reader, "list", kChannels), QString::number(i));
        }
    }
}

void TestCatalog::cacheTellsAChangeByIdentityAndContent()
{
    // The file's times held at T, so that its identity is what the test makes
    // it; the clock tells whether T is within a tick of now or long past.
    const timespec held{1'700'000'000, 0};
    timespec now = held;
    SetCatalogFileView({[&held](struct stat &status) { status.st_mtim = status.st_ctim = held; },
                        [&now] { return now; }});
    const CatalogFile file(Packet(Row(kChannels, "10")).toUtf8());
    ProfileCatalog reader = file.Reader();
    QCOMPARE(Run(reader, "list", kChannels), QString("10"));
    // Just written: the same identity may hide a rewrite, so the content is compared.
    file.Write(Packet(Row(kChannels, "12")).toUtf8());
    QCOMPARE(Run(reader, "list", kChannels), QString("12"));
    // Settled: the identity alone says the file is the one read, and it is not read again.
    now.tv_sec += 10;
    QCOMPARE(Run(reader, "list", kChannels), QString("12"));
    file.Write(Packet(Row(kChannels, "14")).toUtf8());
    QCOMPARE(Run(reader, "list", kChannels), QString("12"));
    // A new size, or a new file under the name (another inode), is read.
    file.Write(Packet(Row(kChannels, "16") + Row(kChannels, "18")).toUtf8());
    QCOMPARE(Run(reader, "list", kChannels), QString("16 | 18"));
    const QByteArray sameSize = Packet(Row(kChannels, "20") + Row(kChannels, "22")).toUtf8();
    {
        QFile other(file.path + ".new");
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write(sameSize) == sameSize.size());
    }
    QVERIFY(QFile::remove(file.path) && QFile::rename(file.path + ".new", file.path));
    QCOMPARE(Run(reader, "list", kChannels), QString("20 | 22"));

    // With the file's own times, settled: "cp -p" over the same inode, the same
    // size and the old modification time still changes the change time.
    now.tv_sec = std::numeric_limits<time_t>::max() / 2;
    SetCatalogFileView({{}, [&now] { return now; }});
    QCOMPARE(Run(reader, "list", kChannels), QString("20 | 22"));
    struct stat old {};
    QCOMPARE(::stat(QFile::encodeName(file.path).constData(), &old), 0);
    QThread::msleep(50); // past the coarse tick the change time is kept in
    file.Write(Packet(Row(kChannels, "24") + Row(kChannels, "26")).toUtf8());
    const timespec times[2] = {old.st_atim, old.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file.path).constData(), times, 0), 0);
    QCOMPARE(Run(reader, "list", kChannels), QString("24 | 26"));
    SetCatalogFileView({});
}

void TestCatalog::theLeastRecentlyUsedCatalogGivesWay()
{
    // Settled files: a kept catalog is not read again, so a rewrite of the same
    // size and identity shows only once the cache has let the catalog go.
    const timespec held{1'700'000'000, 0};
    SetCatalogFileView({[&held](struct stat &status) { status.st_mtim = status.st_ctim = held; },
                        [] { return timespec{1'800'000'000, 0}; }});
    std::vector<std::unique_ptr<CatalogFile>> files;
    for (int i = 0; i < 9; ++i)
        files.push_back(std::make_unique<CatalogFile>(Packet(Row(kChannels, QString("1%1").arg(i))).toUtf8()));
    const auto list = [&files](int i) {
        ProfileCatalog reader = files[i]->Reader();
        return Run(reader, "list", kChannels);
    };
    // Eight are kept: after 0 to 7 and 0 again, 1 is the least recently used.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(list(i), QString("1%1").arg(i));
    QCOMPARE(list(0), QString("10"));
    files[0]->Write(Packet(Row(kChannels, "20")).toUtf8());
    files[1]->Write(Packet(Row(kChannels, "21")).toUtf8());
    QCOMPARE(list(8), QString("18"));
    QCOMPARE(list(0), QString("10")); // kept
    QCOMPARE(list(1), QString("21")); // let go, and read again
    SetCatalogFileView({});
}

void TestCatalog::rowsWithoutTypeOrMarkaAreNotKept()
{
    // No operation reaches such a row; a file of them keeps no row.
    const QByteArray rows = "<ROW/>\n<ROW Type=\"" + kChannels.toUtf8() + "\"/>\n<ROW Marka=\"10\"/>\n"
                            + Row(kChannels, "12").toUtf8();
    const CatalogTable table = ParseCatalog(Packet(QString::fromUtf8(rows)).toUtf8(), "x.xml");
    QCOMPARE(table.rows.size(), std::size_t(1));
    QCOMPARE(table.rows[0].marka, QString("12"));
}

void TestCatalog::prefetchedCatalog()
{
    // Parsed on another thread while the first operations wait for it.
    const CatalogFile file;
    auto parsed = PrefetchCatalog(file.path);
    ProfileCatalog reader = file.Reader();
    QCOMPARE(Run(reader, "list", kChannels), QString("10 | 12 | 10 | 14"));
    parsed.get();
    // Start-up finds the catalog's path before the application object exists, as that object will form it.
    {
        int argc = 1;
        char name[] = "test_catalog";
        char *argv[] = {name, nullptr};
        const QString early = CatalogPathBeforeStart();
        const QCoreApplication app(argc, argv);
        QCOMPARE(early, CatalogPathNextToExecutable());
    }
    // A failure is left to the operations; what comes before the parse runs on its thread all the same.
    const QString missing = file.dir.filePath("missing.xml");
    std::thread::id firstThread;
    PrefetchCatalog(missing, [&firstThread] { firstThread = std::this_thread::get_id(); }).get();
    QVERIFY(firstThread != std::thread::id() && firstThread != std::this_thread::get_id());
    ProfileCatalog missingReader([missing] { return missing; }, '.');
    QVERIFY(Run(missingReader, "mass", kChannels, "10").startsWith("error: Не удалось открыть каталог профилей"));
}

void TestCatalog::sectionOutline_data()
{
    // H, B and Sx of one row, as stored; the fields declared or not.
    QTest::addColumn<QString>("outline");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<QString>("expected"); // "H B Sx", "none" or "unreadable"
    QTest::newRow("given") << R"(H="200" B="100" Sx="110.3")" << true << "200 100 110.3";
    QTest::newRow("given, fields not declared") << R"(H="200" B="100" Sx="110.3")" << false << "none";
    QTest::newRow("absent: an older catalog") << "" << true << "none";
    QTest::newRow("one missing") << R"(H="200" B="100")" << true << "unreadable";
    QTest::newRow("not a number") << R"(H="200" B="wide" Sx="110.3")" << true << "unreadable";
    QTest::newRow("zero") << R"(H="200" B="0" Sx="110.3")" << true << "unreadable";
    QTest::newRow("negative") << R"(H="-200" B="100" Sx="110.3")" << true << "unreadable";
}

void TestCatalog::sectionOutline()
{
    QFETCH(QString, outline);
    QFETCH(bool, declared);
    QFETCH(QString, expected);
    const QString fields = Fields() + (declared ? R"(<FIELD attrname="H" fieldtype="r8"/><FIELD attrname="B" fieldtype="r8"/>)"
                                                  R"(<FIELD attrname="Sx" fieldtype="r8"/>)"
                                                : "");
    const QString row = QString(R"(<ROW Type="%1" Marka="20Б1" Ts="0.56" Tf="0.85" Ix="1943" Wx="194.3" P="22.36" %2/>)")
                                .arg(kChannels, outline);
    const CatalogFile file(Packet(row + "\n", fields).toUtf8());
    ProfileCatalog reader = file.Reader();
    const ProfileRecord profile = reader.FindProfile(kChannels, "20Б1");
    // The figures the checks of bending read are the same whatever the outline.
    QCOMPARE(profile.wx, 194.3);
    QString got = profile.dimensionsUnreadable ? "unreadable" : "none";
    if (profile.dimensions)
        got = QString("%1 %2 %3").arg(profile.dimensions->heightMm).arg(profile.dimensions->widthMm)
                      .arg(profile.dimensions->firstMoment);
    QCOMPARE(got, expected);
}

QTEST_APPLESS_MAIN(TestCatalog)
#include "test_catalog.moc"
