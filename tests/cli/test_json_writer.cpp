// The JSON writer of tevrin-cli: what it escapes, where its eight-byte fast
// path hands over to the byte loop, and that every text reads back as written.
#include "json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <random>

using tevrin::cli::JsonWriter;

namespace {

std::string Written(std::string_view value)
{
    JsonWriter json(1); // a buffer that has to grow
    json.String(value);
    return std::move(json).Text();
}

} // namespace

class TestJsonWriter : public QObject {
    Q_OBJECT

private slots:
    void escapes_data();
    void escapes();
    void escapeAtEveryOffset();
    void everyTextReadsBack();
    void membersAndNumbers();
};

void TestJsonWriter::escapes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("empty") << QByteArray("") << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << QByteArray(R"(a"b\c)") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("controls as \\u00XX") << QByteArray("\x01\n\t\x1f") << QByteArray(R"("\u0001\u000a\u0009\u001f")");
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << QByteArray(R"("a\u0000b")");
    QTest::newRow("DEL and space pass") << QByteArray("\x7f ") << QByteArray("\"\x7f \"");
    QTest::newRow("UTF-8 passes whole") << QByteArray("Прочность ≤ R") << QByteArray("\"Прочность ≤ R\"");
    QTest::newRow("markup is text") << QByteArray("<b>&amp;</b>") << QByteArray("\"<b>&amp;</b>\"");
}

void TestJsonWriter::escapes()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, written);
    QCOMPARE(QByteArray::fromStdString(Written(std::string_view(value.constData(), std::size_t(value.size())))), written);
}

void TestJsonWriter::escapeAtEveryOffset()
{
    // A byte to escape at each place of a run longer than two words: the fast
    // path must not skip it, and the plain bytes around it must come whole.
    for (const char special : {'"', '\\', '\x00', '\x1f'}) {
        for (int length = 1; length <= 24; ++length) {
            for (int at = 0; at < length; ++at) {
                std::string value(std::size_t(length), 'x');
                value[std::size_t(at)] = special;
                const std::string escaped = special == '"'    ? R"(\")"
                                            : special == '\\' ? R"(\\)"
                                            : special == 0    ? R"(\u0000)"
                                                              : R"(\u001f)";
                const std::string expected = '"' + std::string(std::size_t(at), 'x') + escaped
                    + std::string(std::size_t(length - at - 1), 'x') + '"';
                QCOMPARE(Written(value), expected);
            }
        }
    }
}

void TestJsonWriter::everyTextReadsBack()
{
    // Random texts of quotes, backslashes, controls, ASCII and Cyrillic read
    // back through another parser as the same characters.
    std::mt19937 random(7);
    const std::vector<std::string> pieces{"\"", "\\", "\n", "\x01", "\x1f", "a", "Z", " ", "Ж", "≤", "\x7f", "/", "u"};
    for (int i = 0; i < 2000; ++i) {
        std::string value;
        const int count = int(random() % 40);
        for (int k = 0; k < count; ++k)
            value += pieces[random() % pieces.size()];
        JsonWriter json;
        json.Open('[').String(value).Close(']');
        const std::string text = std::move(json).Text();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
        QVERIFY2(error.error == QJsonParseError::NoError, text.c_str());
        QCOMPARE(document.array().at(0).toString(), QString::fromStdString(value));
    }
}

void TestJsonWriter::membersAndNumbers()
{
    JsonWriter json;
    json.Open('{').Key("a").Number(1).Key("b").Open('[').Number(0.1f).Number(1.5).String("x").Null().Bool(false);
    json.Close(']').Key("c").Open('{').Close('}').Key("d").Values("").Number(1e-7).Close('}');
    QCOMPARE(std::move(json).Text(), std::string(R"({"a": 1, "b": [0.1, 1.5, "x", null, false], "c": {}, "d": 1e-07})"));
}

QTEST_APPLESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"
