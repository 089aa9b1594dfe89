// The catalog cache: each file parsed once per process and read again only
// when it changes, within a memory budget; and the snapshots in which a run or
// a selection reads one state of each catalog.
#include "catalog_cache.h"

#include "capped_file.h"
#include "profile_catalog.h"
#include "tevrin_error.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace tevrin {

using namespace Qt::Literals::StringLiterals;

// What a snapshot's first operation on a path found: the table or the error.
struct SnapshotEntry {
    std::shared_ptr<const CatalogTable> table;
    std::string error;
    quint64 order = 0; // when the snapshot first read the path
};

namespace {

const qint64 kMaxCatalogBytes = 64 * 1024 * 1024;

// What identifies one state of a file: a change of any part means a new read.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &o) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified)
            && same(changed, o.changed);
    }
};

// The last read of one catalog path: its table, or the error it failed with.
struct CachedCatalog {
    FileIdentity identity;
    // File times tick at the kernel's coarse clock, so a file rewritten within
    // one tick of being read can keep its identity. Until its modification
    // time is safely older than the read, the content is compared as well.
    bool racy = true;
    QByteArray content; // kept while racy, to compare with the next read
    std::shared_ptr<const CatalogTable> table;
    std::string error;
    quint64 lastUse = 0;
};

// A batch may name many catalogs; only the most recently used are kept, a few
// and within the memory budget.
const qsizetype kCachedCatalogs = 8;

// The parsed tables alive in the process, kept by the cache or held by a
// snapshot or an operation: what the budget bounds.
std::atomic<std::size_t> liveTableBytes{0};

std::shared_ptr<const CatalogTable> Kept(CatalogTable &&parsed)
{
    const std::size_t bytes = parsed.approximateBytes;
    liveTableBytes += bytes;
    return std::shared_ptr<const CatalogTable>(new CatalogTable(std::move(parsed)), [bytes](const CatalogTable *table) {
        liveTableBytes -= bytes;
        delete table;
    });
}

// Never freed: at the program's end the system takes the memory back at once,
// where freeing it would walk every parsed row.
QHash<QString, CachedCatalog> &Cache()
{
    static auto &cache = *new QHash<QString, CachedCatalog>;
    return cache;
}

// Lets the least recently used entries go, other than keep's, until the rest fit.
void Evict(const QString &keep)
{
    QHash<QString, CachedCatalog> &cache = Cache();
    const auto total = [&cache] {
        std::size_t bytes = liveTableBytes;
        for (const CachedCatalog &entry : cache)
            bytes += std::size_t(entry.content.size());
        return bytes;
    };
    while (cache.size() > 1 && (cache.size() > kCachedCatalogs || total() > kCatalogCacheBudgetBytes)) {
        auto oldest = cache.end();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it.key() != keep && (oldest == cache.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        cache.erase(oldest);
    }
}

CachedCatalog &CachedEntry(const QString &path)
{
    static quint64 uses = 0;
    CachedCatalog &entry = Cache()[path];
    entry.lastUse = ++uses;
    return entry;
}

CatalogFileView &FileView()
{
    static CatalogFileView view;
    return view;
}

void Adjusted(struct stat &status)
{
    if (FileView().adjustStatus)
        FileView().adjustStatus(status);
}

Error CannotOpen(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("Не удалось открыть каталог профилей «%1»: %2").arg(path, reason).toStdString());
}

Error CannotRead(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("Не удалось прочитать каталог профилей «%1»: %2").arg(path, reason).toStdString());
}

QString SystemError(int error = errno) { return QString::fromLocal8Bit(std::strerror(error)); }

// Two seconds cover the coarsest file times in use (FAT's); Linux's own tick is far finer.
bool Settled(const timespec &time)
{
    timespec now{};
    if (FileView().now)
        now = FileView().now();
    else
        clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - time.tv_sec >= 2;
}

// The table of the catalog at path as a fresh read would give it: the cached
// one while the file is unchanged, otherwise the file read and parsed anew.
// A parse failure is cached too, so a damaged file fails alike until it changes.
std::shared_ptr<const CatalogTable> CheckedTable(const QString &path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    // One stat tells an unchanged file: making it unreadable changes its change time.
    struct stat status {};
    if (::stat(encodedPath.constData(), &status) != 0)
        throw CannotOpen(path, SystemError());
    Adjusted(status);
    const auto identityOf = [&path](const struct stat &status) {
        if (!S_ISREG(status.st_mode))
            throw CannotOpen(path, u"это не обычный файл"_s);
        if (status.st_size > kMaxCatalogBytes)
            throw CannotRead(path, u"файл больше 64 МБ"_s);
        return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    };
    const FileIdentity statIdentity = identityOf(status);

    // The start-up parses the catalog on a second thread (PrefetchCatalog), and
    // a batch runs its cases on several; the stat above needs no lock.
    static std::mutex cacheInUse;
    const std::lock_guard<std::mutex> lock(cacheInUse);
    CachedCatalog &cached = CachedEntry(path);
    const auto isCached = [&cached](const FileIdentity &identity) {
        return cached.identity == identity && (cached.table || !cached.error.empty());
    };
    if (isCached(statIdentity) && !cached.racy)
        return cached.error.empty() ? cached.table : throw Error(cached.error);

    // The open file is checked anew: a FIFO put in the file's place since the stat cannot hold the program.
    FileIdentity identity;
    const CappedFile file = ReadCappedFile(path, kMaxCatalogBytes, [&](struct stat &opened) {
        Adjusted(opened);
        identity = identityOf(opened);
        status = opened;
    });
    switch (file.fault) {
    case CappedFile::Fault::None:
        break;
    case CappedFile::Fault::CannotOpen:
        throw CannotOpen(path, SystemError(file.error));
    case CappedFile::Fault::NotRegular:
        throw CannotOpen(path, u"это не обычный файл"_s);
    case CappedFile::Fault::CannotRead:
        throw CannotRead(path, SystemError(file.error));
    case CappedFile::Fault::TooLarge:
        throw CannotRead(path, u"файл больше 64 МБ"_s);
    }
    const bool unchanged = isCached(identity);
    const QByteArray &bytes = file.bytes;
    const bool racy = !Settled(status.st_mtim) || !Settled(status.st_ctim);
    // A racy entry keeps the bytes it was parsed from, for the next read to compare.
    if (!unchanged || bytes != cached.content) {
        cached = CachedCatalog{identity, true, {}, nullptr, {}, cached.lastUse};
        try {
            cached.table = Kept(ParseCatalog(bytes, path));
        } catch (const Error &error) {
            cached.error = error.Text();
        }
    }
    cached.racy = racy;
    cached.content = racy ? bytes : QByteArray();
    // The entry may be evicted below: what this operation returns is held here.
    const std::shared_ptr<const CatalogTable> table = cached.table;
    const std::string error = cached.error;
    Evict(path);
    if (!error.empty())
        throw Error(error);
    return table;
}

// The entries of the snapshot in force on this thread, by path; none outside a snapshot.
thread_local QHash<QString, SnapshotEntry> *snapshotEntries = nullptr;

} // namespace

// The table as CheckedTable gives it, once per path while a snapshot lives.
std::shared_ptr<const CatalogTable> TableOf(const QString &path)
{
    if (!snapshotEntries)
        return CheckedTable(path);
    auto found = snapshotEntries->constFind(path);
    if (found == snapshotEntries->constEnd()) {
        static std::atomic<quint64> reads{0};
        SnapshotEntry entry;
        entry.order = ++reads;
        try {
            // Owned through a holder of this thread's own: every lookup copies the
            // pointer, and a batch's threads would otherwise contend for the one
            // count of the table's owners.
            auto holder = std::make_shared<const std::shared_ptr<const CatalogTable>>(CheckedTable(path));
            entry.table = std::shared_ptr<const CatalogTable>(holder, holder->get());
        } catch (const Error &error) {
            entry.error = error.Text();
        }
        // Over the budget, the snapshot lets its oldest tables go: a path read
        // again then is checked again, as outside a snapshot.
        while (liveTableBytes > kCatalogCacheBudgetBytes && !snapshotEntries->isEmpty()) {
            const auto oldest = std::min_element(snapshotEntries->begin(), snapshotEntries->end(),
                                                 [](const SnapshotEntry &a, const SnapshotEntry &b) {
                                                     return a.order < b.order;
                                                 });
            snapshotEntries->erase(oldest);
        }
        found = snapshotEntries->insert(path, entry);
    }
    if (!found->error.empty())
        throw Error(found->error);
    return found->table;
}

void SetCatalogFileView(CatalogFileView view)
{
    FileView() = std::move(view);
}

CatalogSnapshot::CatalogSnapshot()
    : entries(snapshotEntries ? nullptr : std::make_unique<QHash<QString, SnapshotEntry>>())
{
    if (entries)
        snapshotEntries = entries.get();
}

CatalogSnapshot::~CatalogSnapshot()
{
    if (entries)
        snapshotEntries = nullptr;
}

std::future<void> PrefetchCatalog(const QString &path, std::function<void()> first)
{
    return std::async(std::launch::async, [path, first = std::move(first)] {
        // A nice value belongs to the thread on Linux: this work takes what the
        // window's start leaves idle instead of competing with it for a core.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        if (first)
            first();
        try {
            TableOf(path);
        } catch (const std::exception &) {
            // Every operation on the catalog raises it again.
        }
    });
}

} // namespace tevrin
