#pragma once
// One catalog file parsed into memory: the declared fields and the rows in
// stored order, indexed by type. Parsing is bounded: no document type
// declaration, a cap on attributes per row and on the length of a value.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

namespace tevrin {

// The fields an operation can read, in this order in every row.
enum class CatalogField { Type, Marka, Ts, Tf, Ix, Wx, P };
inline constexpr std::array<const char *, 7> kCatalogFieldNames{"Type", "Marka", "Ts", "Tf", "Ix", "Wx", "P"};

inline const char *NameOf(CatalogField field) { return kCatalogFieldNames[static_cast<int>(field)]; }

struct CatalogRow {
    // Absent attributes read as empty text.
    std::array<QString, kCatalogFieldNames.size()> values;
    const QString &operator[](CatalogField field) const { return values[static_cast<int>(field)]; }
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
