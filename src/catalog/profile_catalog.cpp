#include "profile_catalog.h"

#include "numbers.h"
#include "profile_types.h"

#include "catalog_cache.h"
#include "catalog_table.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tevrin {

using namespace Qt::Literals::StringLiterals;

namespace {

// A filter: "field = key" terms that must all hold. Keys are compared with the
// field values directly rather than spliced into a filter expression, so any
// character in a key, an apostrophe included, is only text.
using Terms = std::vector<std::pair<CatalogField, QString>>;

// A key of two or more characters ending in "*" matches every value that
// begins with the text before the "*"; any other key matches only itself.
bool IsPrefixKey(const QString &key)
{
    return key.size() >= 2 && key.endsWith(u'*');
}

bool Matches(const QString &key, QStringView value)
{
    if (IsPrefixKey(key))
        return value.startsWith(QStringView(key).chopped(1));
    return value == key;
}

Error FieldNotFound(const QString &field)
{
    return Error(QStringLiteral("Field '%1' not found").arg(field).toStdString());
}

FieldKind KindOf(const CatalogTable &table, CatalogField field)
{
    return table.fieldKinds[static_cast<int>(field)];
}

void RequireField(const CatalogTable &table, CatalogField field)
{
    if (KindOf(table, field) == FieldKind::Undeclared)
        throw FieldNotFound(QString::fromLatin1(NameOf(field)));
}

// Opening a reader: the table is read, then the last filter is re-applied and
// the new one set, each failing when it names an undeclared field.
std::shared_ptr<const CatalogTable> Open(const QString &path, const Terms &lastFilter, const Terms &newFilter)
{
    std::shared_ptr<const CatalogTable> table = TableOf(path);
    for (const Terms *filter : {&lastFilter, &newFilter}) {
        for (const auto &term : *filter)
            RequireField(*table, term.first);
    }
    return table;
}

// Rows whose Type matches the key, in stored order: an exact key's are the
// table's own, a prefix key's are gathered into prefixRows.
const std::vector<int> &RowsOfType(const CatalogTable &table, const QString &type, std::vector<int> &prefixRows)
{
    static const std::vector<int> kNoRows;
    if (!IsPrefixKey(type)) {
        const auto rows = table.rowsByType.constFind(type);
        return rows == table.rowsByType.constEnd() ? kNoRows : *rows;
    }
    prefixRows.clear();
    for (auto it = table.rowsByType.begin(); it != table.rowsByType.end(); ++it)
        if (Matches(type, it.key()))
            prefixRows.insert(prefixRows.end(), it.value().begin(), it.value().end());
    std::sort(prefixRows.begin(), prefixRows.end());
    return prefixRows;
}

// The first row matching both keys: exact keys, the usual case, are looked up,
// so that a selection over a long list does not scan it once per candidate.
const CatalogRow *FirstRow(const CatalogTable &table, const QString &type, const QString &marka)
{
    if (!IsPrefixKey(type) && !IsPrefixKey(marka)) {
        const auto marks = table.firstRowByMark.constFind(type);
        if (marks == table.firstRowByMark.constEnd())
            return nullptr;
        const auto row = marks->constFind(marka);
        return row == marks->constEnd() ? nullptr : &table.rows[*row];
    }
    std::vector<int> prefixRows;
    for (const int index : RowsOfType(table, type, prefixRows))
        if (Matches(marka, table.rows[index].marka))
            return &table.rows[index];
    return nullptr;
}

Terms ByType(const QString &type)
{
    return {{CatalogField::Type, type}};
}

Terms ByTypeAndMarka(const QString &type, const QString &marka)
{
    return {{CatalogField::Type, type}, {CatalogField::Marka, marka}};
}

} // namespace

QString CatalogPathNextToExecutable()
{
    return QCoreApplication::applicationDirPath() + u"/Sortament.xml"_s;
}

QString CatalogPathBeforeStart()
{
    const QString executable = QFile::symLinkTarget(u"/proc/self/exe"_s);
    return executable.isEmpty() ? QString() : QFileInfo(executable).canonicalPath() + u"/Sortament.xml"_s;
}

ProfileCatalog::ProfileCatalog(std::function<QString()> catalogPath, QChar decimalSeparator)
    : catalogPath(std::move(catalogPath)), decimalSeparator(decimalSeparator)
{
}

QStringList ProfileCatalog::ListMarks(const QString &type)
{
    return ListMarks(type, {});
}

ProfileCatalog::TypeRows ProfileCatalog::RowsWithMarks(const QString &type, const std::function<void()> &afterFilter,
                                                       std::vector<int> &prefixRows)
{
    Terms terms = ByType(type);
    std::shared_ptr<const CatalogTable> table = Open(catalogPath(), filter, terms);
    filter = std::move(terms);
    if (afterFilter)
        afterFilter();
    const std::vector<int> &rows = RowsOfType(*table, type, prefixRows);
    // The designation is read row by row, so a missing field fails only when a row passed.
    if (!rows.empty())
        RequireField(*table, CatalogField::Marka);
    return {std::move(table), rows};
}

QStringList ProfileCatalog::ListMarks(const QString &type, const std::function<void()> &afterFilter)
{
    std::vector<int> prefixRows;
    const TypeRows selected = RowsWithMarks(type, afterFilter, prefixRows);
    QStringList marks;
    marks.reserve(qsizetype(selected.rows.size()));
    for (const int row : selected.rows)
        marks << selected.table->rows[row].marka;
    return marks;
}

QString ProfileCatalog::FirstMark(const QString &type)
{
    std::vector<int> prefixRows;
    const TypeRows selected = RowsWithMarks(type, {}, prefixRows);
    if (selected.rows.empty())
        return QString();
    // A copy of its own, not one sharing the table's count with a batch's other threads.
    const QString &mark = selected.table->rows[selected.rows.front()].marka;
    return QString(mark.constData(), mark.size());
}

double ProfileCatalog::Number(const CatalogTable &table, const QString &path, const CatalogRow *row,
                              CatalogField field, const QString &type, const QString &marka) const
{
    RequireField(table, field);
    const QChar separator = KindOf(table, field) == FieldKind::Number ? u'.' : decimalSeparator;
    const std::string text = row ? std::string(row->Figure(field)) : std::string();
    const double value = static_cast<double>(TextToDecimal(text, separator.toLatin1()));
    // A negative figure is a damaged row: it would pass any check.
    if (value < 0)
        throw Error(QStringLiteral("Каталог профилей «%1» содержит поврежденную строку: тип '%2', марка '%3': "
                                   "%4 отрицательно (%5)")
                            .arg(path, QString::fromStdString(Excerpt(type.toStdString())),
                                 QString::fromStdString(Excerpt(marka.toStdString())),
                                 QString::fromLatin1(NameOf(field)), QString::fromStdString(Excerpt(text)))
                            .toStdString());
    return value;
}

ProfileRecord ProfileCatalog::FindProfile(const QString &type, const QString &marka)
{
    static const std::array<std::pair<CatalogField, double ProfileRecord::*>, 5> fields = {{
            {CatalogField::Ts, &ProfileRecord::ts},
            {CatalogField::Tf, &ProfileRecord::tf},
            {CatalogField::Ix, &ProfileRecord::ix},
            {CatalogField::Wx, &ProfileRecord::wx},
            {CatalogField::P, &ProfileRecord::p},
    }};
    Terms terms = ByTypeAndMarka(type, marka);
    const QString path = catalogPath();
    const auto table = Open(path, filter, terms);
    filter = std::move(terms);

    ProfileRecord record;
    record.type = type.toStdString();
    record.marka = marka.toStdString();
    const CatalogRow *row = FirstRow(*table, type, marka);
    for (const auto &[field, member] : fields)
        record.*member = Number(*table, path, row, field, type, marka);
    ReadDimensions(*table, row, record);
    return record;
}

void ProfileCatalog::ReadDimensions(const CatalogTable &table, const CatalogRow *row, ProfileRecord &record) const
{
    static const std::array<std::pair<CatalogField, double ProfileRecord::Dimensions::*>, 3> fields = {{
            {CatalogField::H, &ProfileRecord::Dimensions::heightMm},
            {CatalogField::B, &ProfileRecord::Dimensions::widthMm},
            {CatalogField::Sx, &ProfileRecord::Dimensions::firstMoment},
    }};
    ProfileRecord::Dimensions dimensions;
    bool given = false;
    bool readable = true;
    for (const auto &[field, member] : fields) {
        const std::string_view text = row && KindOf(table, field) != FieldKind::Undeclared ? row->Figure(field)
                                                                                         : std::string_view();
        given = given || !text.empty();
        const QChar separator = KindOf(table, field) == FieldKind::Number ? u'.' : decimalSeparator;
        try {
            dimensions.*member = static_cast<double>(TextToDecimal(std::string(text), separator.toLatin1()));
        } catch (const std::exception &) {
            readable = false;
        }
        // Only a positive size describes an outline.
        readable = readable && dimensions.*member > 0 && std::isfinite(dimensions.*member);
    }
    if (readable)
        record.dimensions = dimensions;
    record.dimensionsUnreadable = given && !readable;
}

double ProfileCatalog::FindProfileMass(const QString &type, const QString &marka)
{
    Terms terms = ByTypeAndMarka(type, marka);
    const QString path = catalogPath();
    const auto table = Open(path, filter, terms);
    filter = std::move(terms);
    return Number(*table, path, FirstRow(*table, type, marka), CatalogField::P, type, marka);
}

void FillMarkList(ProfileCatalog &reader, const QString &type, const std::function<void()> &clearList,
                  const std::function<void(const QString &)> &appendMark)
{
    // Only a missing Marka field fails after the clearing step, and it does so
    // on the first row, so appending once the whole list is read is the same.
    for (const QString &mark : reader.ListMarks(type, clearList))
        appendMark(mark);
}

QString TypeKey(const std::string &type)
{
    // The known keys are read in place from text that lives as long as the
    // program, so that copying one touches no count shared by a batch's threads.
    static const auto keys = [] {
        std::unordered_map<std::string_view, QString> known;
        for (const char *name : kProfileTypeNames)
            known.emplace(name, QString::fromUtf8(name));
        return known;
    }();
    const auto found = keys.find(type);
    if (found == keys.end())
        return QString::fromStdString(type);
    return QString::fromRawData(found->second.constData(), found->second.size());
}

ProfileLookup LookupOver(ProfileCatalog &rafterReader, ProfileCatalog &lathingReader)
{
    return {
            [&rafterReader](const std::string &type, const std::string &marka) {
                return rafterReader.FindProfile(TypeKey(type), QString::fromStdString(marka));
            },
            [&lathingReader](const std::string &type, const std::string &marka) {
                return lathingReader.FindProfileMass(TypeKey(type), QString::fromStdString(marka));
            },
    };
}

} // namespace tevrin
