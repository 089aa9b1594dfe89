// The package an OpenDocument text is kept in: what is written reads back the
// same, unzip finds it whole, and a damaged one is refused by name, never read past.
#include "tevrin_error.h"
#include "zip_package.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <random>

using namespace tevrin;

class TestZipPackage : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatItWrote();
    void damagedPackagesAreRefused_data();
    void damagedPackagesAreRefused();
};

namespace {

std::vector<PackageEntry> Sample()
{
    std::mt19937 random(7);
    QByteArray noise(70000, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random());
    return {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
            {QStringLiteral("content.xml"), QByteArray(5000, 'x') + "<тевлин/>"},
            {QStringLiteral("Pictures/схема.svg"), noise},
            {QStringLiteral("empty"), QByteArray()}};
}

} // namespace

void TestZipPackage::readsBackWhatItWrote()
{
    const std::vector<PackageEntry> entries = Sample();
    const QByteArray zip = WriteZipPackage(entries);
    const std::vector<PackageEntry> read = ReadZipPackage(zip);
    QCOMPARE(read.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(read[i].name, entries[i].name);
        QCOMPARE(read[i].data, entries[i].data);
    }
    // The first entry is stored, as OpenDocument wants its "mimetype": readable at offset 38.
    QCOMPARE(zip.mid(38, 39), entries[0].data);
    QCOMPARE(WriteZipPackage(entries), zip); // the same entries, the same bytes

    // Another program finds every entry whole.
    QTemporaryDir dir;
    const QString path = dir.filePath("package.zip");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(zip);
    file.close();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.exitCode(), 0);
    QVERIFY(unzip.readAllStandardOutput().contains("No errors detected"));
}

void TestZipPackage::damagedPackagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("reason");
    const QByteArray whole = WriteZipPackage(Sample());
    const qsizetype contentAt = whole.indexOf("content.xml") + 11; // the deflated data follows the name
    QByteArray flipped = whole;
    flipped[contentAt + 20] = char(flipped[contentAt + 20] ^ 0x55);
    QByteArray stored = whole;
    stored[40] = 'X'; // in the stored "mimetype": only its checksum can tell
    QByteArray method = whole;
    method[method.indexOf("PK\x01\x02") + 10] = 9; // the first entry's method in the directory: deflate64
    QByteArray directory = whole;
    directory[directory.size() - 3] = char(0x7F); // the directory's offset past the end
    QTest::newRow("empty") << QByteArray() << "нет оглавления архива";
    QTest::newRow("not a zip") << QByteArray("PK but nothing else") << "нет оглавления архива";
    QTest::newRow("cut short") << whole.left(whole.size() / 2) << "нет оглавления архива";
    QTest::newRow("a flipped byte") << flipped << "";
    QTest::newRow("a changed stored byte") << stored << "контрольная сумма записи не сходится";
    QTest::newRow("an unknown method") << method << "неизвестный способ сжатия";
    QTest::newRow("directory past the end") << directory << "запись выходит за конец файла";
}

void TestZipPackage::damagedPackagesAreRefused()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, reason);
    try {
        ReadZipPackage(zip);
        QFAIL("read");
    } catch (const Error &error) {
        const QString text = QString::fromStdString(error.what());
        QVERIFY2(text.startsWith(QStringLiteral("Пакет OpenDocument не прочитан: ")), qPrintable(text));
        QVERIFY2(text.endsWith(reason), qPrintable(text));
    }
    // Entries larger than allowed together once unpacked are refused before they are unpacked.
    if (QTest::currentDataTag() == QByteArray("empty")) {
        QVERIFY_THROWS_EXCEPTION(Error, ReadZipPackage(WriteZipPackage(Sample()), 1000));
    }
}

QTEST_APPLESS_MAIN(TestZipPackage)
#include "test_zip_package.moc"
