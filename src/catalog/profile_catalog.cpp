#include "profile_catalog.h"

#include "numbers.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

namespace tevrin {

using namespace Qt::Literals::StringLiterals;

namespace {

// A filter: "field = key" terms that must all hold. Keys are compared with the
// field values directly rather than spliced into a filter expression, so any
// character in a key, an apostrophe included, is only text.
using Terms = std::vector<std::pair<QString, QString>>;

// Field types of the data packet that hold numbers. Their values are written
// with a point whatever the system, so they read back the same on any system.
bool IsNumericFieldType(QStringView fieldType)
{
    static const QStringList numeric = {u"i1"_s,  u"i2"_s,  u"i4"_s,  u"i8"_s,  u"ui1"_s,   u"ui2"_s,   u"ui4"_s,
                                        u"ui8"_s, u"r4"_s,  u"r8"_s,  u"r10"_s, u"fixed"_s, u"fixedFMT"_s};
    return numeric.contains(fieldType);
}

// A key of two or more characters ending in "*" matches every value that
// begins with the text before the "*"; any other key matches only itself.
bool Matches(const QString &key, QStringView value)
{
    if (key.size() >= 2 && key.endsWith(u'*'))
        return value.startsWith(QStringView(key).chopped(1));
    return value == key;
}

Error FieldNotFound(const QString &field)
{
    return Error(QStringLiteral("Field '%1' not found").arg(field).toStdString());
}

// The catalog as one operation sees it once opened and filtered.
struct Selection {
    QHash<QString, bool> numericByField; // every declared field
    QStringList wanted;                  // the fields kept of each row
    std::vector<QStringList> rows;       // wanted values of the rows passing the filter, stored order

    void RequireField(const QString &field) const
    {
        if (!numericByField.contains(field))
            throw FieldNotFound(field);
    }

    // The wanted field of the first row as a number; empty text when no row passed.
    double FirstRowNumber(int wantedIndex, QChar decimalSeparator) const
    {
        const QString &field = wanted.at(wantedIndex);
        RequireField(field);
        const QString text = rows.empty() ? QString() : rows.front().at(wantedIndex);
        const QChar separator = numericByField.value(field) ? u'.' : decimalSeparator;
        return static_cast<double>(TextToDecimal(text.toStdString(), separator.toLatin1()));
    }
};

// The XML declaration at the start names an encoding, which the reader then honours.
bool DeclaresEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return false;
    const qsizetype end = bytes.indexOf("?>");
    return end > 0 && bytes.left(end).contains("encoding");
}

// Catalogs made on other systems often come in windows-1251 without saying so.
// Bytes that name no encoding (neither a byte-order mark nor a declaration) and
// are not valid UTF-8 are decoded as windows-1251 here; the reader does the rest.
void AddDocument(QXmlStreamReader &xml, const QByteArray &bytes)
{
    if (!QStringConverter::encodingForData(bytes, u'<') && !DeclaresEncoding(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString asUtf8 = utf8(bytes); // decoded only to learn whether it is valid
        QStringDecoder cp1251("windows-1251");
        if (utf8.hasError() && cp1251.isValid()) {
            xml.addData(QString(cp1251(bytes)));
            return;
        }
    }
    xml.addData(bytes);
}

// Opening a reader: the whole file is read and checked, then the last filter is
// re-applied and the new one set, each failing when it names an undeclared field.
// The file is always read to its end, even for a lookup whose row came early,
// so a damaged file fails every operation alike rather than only some of them.
Selection Open(const QString &path, const Terms &lastFilter, const Terms &newFilter, const QStringList &wanted)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open the profile catalog \"%1\": %2")
                            .arg(path, file.errorString())
                            .toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read the profile catalog \"%1\": %2")
                            .arg(path, file.errorString())
                            .toStdString());
    file.close();

    QXmlStreamReader xml;
    AddDocument(xml, bytes);
    const auto damaged = [&](const QString &what) {
        return Error(QStringLiteral("The profile catalog \"%1\" is not a valid data packet: line %2: %3")
                             .arg(path)
                             .arg(xml.lineNumber())
                             .arg(what)
                             .toStdString());
    };
    const auto foundInstead = [&](const char *expected) {
        return damaged(QStringLiteral("%1 expected, found <%2>").arg(QLatin1String(expected), xml.name()));
    };

    // No document type declaration is accepted, so no entity can be declared,
    // expanded or fetched.
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
        if (xml.isDTD())
            throw damaged(u"a document type declaration is not allowed"_s);
    }
    if (xml.hasError())
        throw damaged(xml.errorString());
    if (xml.name() != u"DATAPACKET")
        throw foundInstead("<DATAPACKET>");

    Selection selection;
    selection.wanted = wanted;
    bool fieldsRead = false;
    bool rowsRead = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"METADATA") {
            while (xml.readNextStartElement()) {
                if (xml.name() != u"FIELDS") {
                    xml.skipCurrentElement();
                    continue;
                }
                while (xml.readNextStartElement()) {
                    if (xml.name() != u"FIELD")
                        throw foundInstead("<FIELD>");
                    const QXmlStreamAttributes attributes = xml.attributes();
                    const QString name = attributes.value("attrname"_L1).toString();
                    if (name.isEmpty())
                        throw damaged(u"<FIELD> without attrname"_s);
                    selection.numericByField.insert(name, IsNumericFieldType(attributes.value("fieldtype"_L1)));
                    xml.skipCurrentElement();
                }
                fieldsRead = true;
            }
        } else if (xml.name() == u"ROWDATA") {
            while (xml.readNextStartElement()) {
                if (xml.name() != u"ROW")
                    throw foundInstead("<ROW>");
                const QXmlStreamAttributes row = xml.attributes();
                const bool passes = std::all_of(newFilter.begin(), newFilter.end(), [&](const auto &term) {
                    return Matches(term.second, row.value(term.first));
                });
                if (passes) {
                    QStringList values;
                    for (const QString &field : wanted)
                        values << row.value(field).toString();
                    selection.rows.push_back(values);
                }
                xml.skipCurrentElement();
            }
            rowsRead = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        throw damaged(xml.errorString());
    if (!fieldsRead)
        throw damaged(u"no <METADATA><FIELDS>"_s);
    if (!rowsRead)
        throw damaged(u"no <ROWDATA>"_s);

    for (const Terms *filter : {&lastFilter, &newFilter}) {
        for (const auto &term : *filter)
            selection.RequireField(term.first);
    }
    return selection;
}

Terms ByType(const QString &type)
{
    return {{u"Type"_s, type}};
}

Terms ByTypeAndMarka(const QString &type, const QString &marka)
{
    return {{u"Type"_s, type}, {u"Marka"_s, marka}};
}

} // namespace

QString CatalogPathNextToExecutable()
{
    return QCoreApplication::applicationDirPath() + u"/Sortament.xml"_s;
}

ProfileCatalog::ProfileCatalog(std::function<QString()> catalogPath, QChar decimalSeparator)
    : catalogPath(std::move(catalogPath)), decimalSeparator(decimalSeparator)
{
}

QStringList ProfileCatalog::ListMarks(const QString &type)
{
    return ListMarks(type, {});
}

QStringList ProfileCatalog::ListMarks(const QString &type, const std::function<void()> &afterFilter)
{
    const Terms terms = ByType(type);
    const Selection selection = Open(catalogPath(), filter, terms, {u"Marka"_s});
    filter = terms;
    if (afterFilter)
        afterFilter();
    // The designation is read row by row, so a missing field fails only when a row passed.
    if (!selection.rows.empty())
        selection.RequireField(u"Marka"_s);
    QStringList marks;
    for (const QStringList &row : selection.rows)
        marks << row.front();
    return marks;
}

ProfileRecord ProfileCatalog::FindProfile(const QString &type, const QString &marka)
{
    static const std::array<std::pair<QString, double ProfileRecord::*>, 5> fields = {{
            {u"Ts"_s, &ProfileRecord::ts},
            {u"Tf"_s, &ProfileRecord::tf},
            {u"Ix"_s, &ProfileRecord::ix},
            {u"Wx"_s, &ProfileRecord::wx},
            {u"P"_s, &ProfileRecord::p},
    }};
    QStringList wanted;
    for (const auto &field : fields)
        wanted << field.first;
    const Terms terms = ByTypeAndMarka(type, marka);
    const Selection selection = Open(catalogPath(), filter, terms, wanted);
    filter = terms;

    ProfileRecord record;
    record.type = type.toStdString();
    record.marka = marka.toStdString();
    for (int i = 0; i < int(fields.size()); ++i)
        record.*fields[i].second = selection.FirstRowNumber(i, decimalSeparator);
    return record;
}

double ProfileCatalog::FindProfileMass(const QString &type, const QString &marka)
{
    const Terms terms = ByTypeAndMarka(type, marka);
    const Selection selection = Open(catalogPath(), filter, terms, {u"P"_s});
    filter = terms;
    return selection.FirstRowNumber(0, decimalSeparator);
}

void FillMarkList(ProfileCatalog &reader, const QString &type, const std::function<void()> &clearList,
                  const std::function<void(const QString &)> &appendMark)
{
    // Only a missing Marka field fails after the clearing step, and it does so
    // on the first row, so appending once the whole list is read is the same.
    for (const QString &mark : reader.ListMarks(type, clearList))
        appendMark(mark);
}

ProfileLookup LookupOver(ProfileCatalog &rafterReader, ProfileCatalog &lathingReader)
{
    return {
            [&rafterReader](const std::string &type, const std::string &marka) {
                return rafterReader.FindProfile(QString::fromStdString(type), QString::fromStdString(marka));
            },
            [&lathingReader](const std::string &type, const std::string &marka) {
                return lathingReader.FindProfileMass(QString::fromStdString(type), QString::fromStdString(marka));
            },
    };
}

} // namespace tevrin
