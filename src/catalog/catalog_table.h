#pragma once
// One catalog file parsed into memory: the declared fields and the rows in
// stored order, indexed by type. Parsing is bounded: no document type
// declaration, a cap on attributes per row and on the length of a value.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace tevrin {

// The fields an operation can read, in this order in every row.
enum class CatalogField { Type, Marka, Ts, Tf, Ix, Wx, P };
inline constexpr std::array<const char *, 7> kCatalogFieldNames{"Type", "Marka", "Ts", "Tf", "Ix", "Wx", "P"};

inline const char *NameOf(CatalogField field) { return kCatalogFieldNames[static_cast<int>(field)]; }

// Absent attributes read as empty text.
struct CatalogRow {
    QString type; // shared by the rows of one type
    QString marka;
    // Ts, Tf, Ix, Wx and P as stored, in UTF-8. Most figures are short enough
    // to sit in the strings themselves, so a row mostly costs one allocation.
    std::array<std::string, 5> figures;
    const std::string &Figure(CatalogField field) const
    {
        return figures[static_cast<int>(field) - static_cast<int>(CatalogField::Ts)];
    }
};

// How the packet declares a readable field.
enum class FieldKind { Undeclared, Text, Number };

struct CatalogTable {
    std::array<FieldKind, kCatalogFieldNames.size()> fieldKinds{}; // by CatalogField
    std::vector<CatalogRow> rows;                   // stored order
    QHash<QString, std::vector<int>> rowsByType;    // exact Type text -> rows, stored order
    QHash<QString, QHash<QString, int>> firstRowByMark; // exact Type -> exact Marka -> its first row
};

inline constexpr int kMaxAttributesPerRow = 256;
inline constexpr int kMaxValueLength = 4096; // characters

// Parses a data packet; path names the file in error texts. Throws Error
// "The profile catalog "<path>" is not a valid data packet: line N: ...".
CatalogTable ParseCatalog(const QByteArray &bytes, const QString &path);

} // namespace tevrin
