#pragma once
// Reader of the profile catalog, an XML data packet next to the executable.
// Every operation compares the file's identity (device, inode, size,
// modification and change times) with the table parsed last from that path;
// only a change reads and parses it again. All readers of a process share one
// parsed table per path, and the file is never written.

#include "catalog_table.h"
#include "profile.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <future>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace tevrin {

struct SnapshotEntry;

// While a snapshot lives, the operations of its thread check each catalog path
// once, at the first of them, and the later ones read the state found then: the
// operations of one run read the file as it was at one instant. A snapshot made
// while another lives on the thread leaves the outer one in force.
class CatalogSnapshot {
public:
    CatalogSnapshot();
    ~CatalogSnapshot();
    CatalogSnapshot(const CatalogSnapshot &) = delete;
    CatalogSnapshot &operator=(const CatalogSnapshot &) = delete;

private:
    std::unique_ptr<QHash<QString, SnapshotEntry>> entries;
};

// Reads and parses the catalog at path on another thread, so that the first
// operation on it, which still checks the file's identity, finds it parsed.
// Failures are left to the operations, which raise them. Runs first, when
// given, on the same thread before the parse: other start-up work, needed
// sooner than the catalog, that should not compete with the window for a core
// either.
std::future<void> PrefetchCatalog(const QString &path, std::function<void()> first = {});

// What the cache reads of a file's status and of the clock, for tests that hold
// a file settled or just written at will; an empty function is the system's.
struct CatalogFileView {
    std::function<void(struct stat &)> adjustStatus;
    std::function<timespec()> now;
};
void SetCatalogFileView(CatalogFileView view);

// The kept catalogs of a process together hold at most this much (approximately);
// the least recently used give way.
inline constexpr std::size_t kCatalogCacheBudgetBytes = std::size_t(512) << 20;

// The folder of the running executable plus "Sortament.xml", formed anew on each call.
QString CatalogPathNextToExecutable();

// The same path found before the application object exists, from the system's
// record of the running executable; empty where the system keeps none. Start-up
// uses it to parse the catalog while the application itself starts.
QString CatalogPathBeforeStart();

class ProfileCatalog {
public:
    // catalogPath is asked for the path at every operation; decimalSeparator is
    // the system's, used for numbers stored in text fields.
    ProfileCatalog(std::function<QString()> catalogPath, QChar decimalSeparator);

    // Designations of every row of the type, in stored order. Throws Error.
    QStringList ListMarks(const QString &type);

    // The first designation of the type, as a list refill would show it: empty
    // text for a type without rows. Throws Error as ListMarks does.
    QString FirstMark(const QString &type);

    // The first row of the type and designation; converts Ts, Tf, Ix, Wx, P in this order. Throws Error.
    ProfileRecord FindProfile(const QString &type, const QString &marka);

    // P of the first row of the type and designation, the only field converted. Throws Error.
    double FindProfileMass(const QString &type, const QString &marka);

private:
    friend void FillMarkList(ProfileCatalog &, const QString &, const std::function<void()> &,
                             const std::function<void(const QString &)> &);

    // afterFilter runs once the filter is set, before any designation is read.
    QStringList ListMarks(const QString &type, const std::function<void()> &afterFilter);

    // The rows of a type, in stored order, once the filter by type is set and
    // their designation field is known to exist: an exact type's are read in the
    // table itself, a prefix key's are gathered into prefixRows.
    struct TypeRows {
        std::shared_ptr<const CatalogTable> table;
        const std::vector<int> &rows;
    };
    TypeRows RowsWithMarks(const QString &type, const std::function<void()> &afterFilter,
                           std::vector<int> &prefixRows);

    // A field of the row as a number; a negative one is an error naming the row.
    double Number(const CatalogTable &table, const QString &path, const CatalogRow *row, CatalogField field,
                  const QString &type, const QString &marka) const;
    // The outline's figures, when the catalog gives them; never a failure.
    void ReadDimensions(const CatalogTable &table, const CatalogRow *row, ProfileRecord &record) const;

    std::function<QString()> catalogPath;
    QChar decimalSeparator;
    // The last filter set: "field = key" terms that must all hold. It survives
    // between operations and is re-applied when the reader is next opened.
    std::vector<std::pair<CatalogField, QString>> filter;
};

// Refills a designation list: a failure before the clearing step leaves the
// list as it was; clearList may be empty (start-up, when the list is empty).
void FillMarkList(ProfileCatalog &reader, const QString &type, const std::function<void()> &clearList,
                  const std::function<void(const QString &)> &appendMark);

// The catalog's key for a type text of the form. Types come from the fixed
// list, whose keys are made once; any other text is converted.
QString TypeKey(const std::string &type);

// The run's lookups: the rafter profile through one reader, the lathing mass through the other.
ProfileLookup LookupOver(ProfileCatalog &rafterReader, ProfileCatalog &lathingReader);

} // namespace tevrin
