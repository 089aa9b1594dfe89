#pragma once
// One catalog file parsed into memory: the declared fields and the rows in
// stored order, indexed by type. Parsing is bounded: no document type
// declaration, a cap on attributes per row and on the length of a value.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tevrin {

// The fields an operation can read, in this order in every row. H (height, mm),
// B (flange width, mm) and Sx (cm3, of the part on one side of the bending
// axis) describe the outline; a catalog may leave them out.
enum class CatalogField { Type, Marka, Ts, Tf, Ix, Wx, P, H, B, Sx };
inline constexpr std::array<const char *, 10> kCatalogFieldNames{"Type", "Marka", "Ts", "Tf", "Ix",
                                                                 "Wx",   "P",     "H",  "B",  "Sx"};
inline constexpr std::size_t kCatalogFigures = kCatalogFieldNames.size() - 2;

inline const char *NameOf(CatalogField field) { return kCatalogFieldNames[static_cast<int>(field)]; }

// A row that has both Type and Marka; an absent figure reads as empty text.
// Rows are many and small, so a row keeps its figures in one string: a catalog
// of short rows then costs a few times its file size, not dozens.
struct CatalogRow {
    QString marka;
    // Ts, Tf, Ix, Wx, P, H, B and Sx as stored, in UTF-8, one after another;
    // figureEnds holds where each ends (a value is at most 4096 characters, 16 KB).
    std::string figures;
    std::array<std::uint32_t, kCatalogFigures> figureEnds{};

    std::string_view Figure(CatalogField field) const
    {
        const int i = static_cast<int>(field) - static_cast<int>(CatalogField::Ts);
        const std::size_t begin = i == 0 ? 0 : figureEnds[std::size_t(i - 1)];
        return std::string_view(figures).substr(begin, figureEnds[std::size_t(i)] - begin);
    }
};

// How the packet declares a readable field.
enum class FieldKind { Undeclared, Text, Number };

struct CatalogTable {
    std::array<FieldKind, kCatalogFieldNames.size()> fieldKinds{}; // by CatalogField
    std::vector<CatalogRow> rows;                   // stored order
    QHash<QString, std::vector<int>> rowsByType;    // exact Type text -> rows, stored order
    QHash<QString, QHash<QString, int>> firstRowByMark; // exact Type -> exact Marka -> its first row
    std::size_t approximateBytes = 0;               // the memory the table holds, near enough for a budget
};

inline constexpr int kMaxAttributesPerRow = 256;
inline constexpr int kMaxValueLength = 4096; // characters
// A data packet nests four levels deep (DATAPACKET, METADATA, FIELDS, FIELD):
// a deeper element is refused before the parser keeps a stack of them.
inline constexpr std::size_t kMaxPacketDepth = 4;

// Parses a data packet; path names the file in error texts. Throws Error
// "Каталог профилей «<path>» поврежден: строка N: ...".
CatalogTable ParseCatalog(const QByteArray &bytes, const QString &path);

} // namespace tevrin
