// The catalog reader on arbitrary bytes. The bytes are parsed directly and
// also written to one catalog file that the reader reads through its cache;
// both must agree. tevrin::Error is the only failure a catalog may cause.
#include "catalog_table.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "profile_types.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUtf8StringView>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace tevrin;

namespace {

// One path rewritten in place for every input, so the cache sees the same
// path with new contents, as when a catalog is edited while the program runs.
const QString &CatalogPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath("Sortament.xml");
    return path;
}

void Require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_catalog: %s\n", what);
        std::abort();
    }
}

void WriteCatalog(const QByteArray &bytes)
{
    QFile file(CatalogPath());
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "cannot write the catalog file");
}

// The types to ask for: the first few the packet holds, one known type and a prefix key.
QStringList TypesToTry(const std::optional<CatalogTable> &table)
{
    QStringList types = {QString::fromUtf8(kProfileTypeNames[kDefaultProfileType]), "Ш*"};
    if (table) {
        QStringList held = table->rowsByType.keys();
        held.sort();
        for (const QString &type : held)
            if (types.size() < 6 && !types.contains(type))
                types << type;
    }
    return types;
}

QStringList MarksOfType(const CatalogTable &table, const QString &type)
{
    QStringList marks;
    for (const int row : table.rowsByType.value(type))
        marks << table.rows[row].marka;
    return marks;
}

// An error quotes values in excerpts: whatever the catalog holds, its text
// stays within the path and a short message, and it is valid UTF-8.
void RequireShortText(const std::string &text)
{
    Require(!text.empty(), "an empty error text");
    Require(text.size() <= std::size_t(CatalogPath().toUtf8().size()) + 1024, "an error text longer than 1 KB");
    Require(QUtf8StringView(text).isValidUtf8(), "an error text that is not UTF-8");
}

// Runs one reader operation; a failure must be our Error, and when the direct
// parse failed, exactly its text.
template <typename Operation>
auto Try(Operation operation, const std::string &parseError) -> std::optional<decltype(operation())>
{
    try {
        auto value = operation();
        Require(parseError.empty(), "the reader gave a result where the direct parse failed");
        return value;
    } catch (const Error &error) {
        RequireShortText(error.Text());
        Require(parseError.empty() || error.Text() == parseError, "the reader failed unlike the direct parse");
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString &path = CatalogPath();
    std::optional<CatalogTable> table;
    std::string parseError;
    try {
        table = ParseCatalog(bytes, path);
    } catch (const Error &error) {
        parseError = error.Text();
        RequireShortText(parseError);
    }

    WriteCatalog(bytes);
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        ProfileCatalog reader([&path] { return path; }, separator);
        for (const QString &type : TypesToTry(table)) {
            const auto marks = Try([&] { return reader.ListMarks(type); }, parseError);
            // An exact type lists the designations of its rows in stored order.
            if (marks && table && !type.endsWith(u'*'))
                Require(*marks == MarksOfType(*table, type), "the reader's list differs from the packet's rows");
            const QString marka = marks && !marks->isEmpty() ? marks->first() : QStringLiteral("*");
            const auto profile = Try([&] { return reader.FindProfile(type, marka); }, parseError);
            const auto mass = Try([&] { return reader.FindProfileMass(type, marka); }, parseError);
            if (profile) {
                // A damaged row never comes back: no field is negative or not a number.
                for (const double value : {profile->ts, profile->tf, profile->ix, profile->wx, profile->p})
                    Require(!std::isnan(value) && !(value < 0), "a profile field is negative or not a number");
                // An outline, when there is one, is positive and finite; else at most flagged.
                if (const auto &d = profile->dimensions)
                    for (const double value : {d->heightMm, d->widthMm, d->firstMoment})
                        Require(std::isfinite(value) && value > 0, "an outline figure is not a positive number");
                Require(!(profile->dimensions && profile->dimensionsUnreadable), "an outline both read and unreadable");
                // The mass lookup reads the same row and field.
                Require(mass && *mass == profile->p,
                        "the mass lookup differs from the profile's P");
            }
        }
    }
    return 0;
}
