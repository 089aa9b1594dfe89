#include "profile_catalog.h"

#include "capped_file.h"
#include "numbers.h"
#include "profile_types.h"

#include "catalog_table.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// A filter: "field = key" terms that must all hold. Keys are compared with the
// field values directly rather than spliced into a filter expression, so any
// character in a key, an apostrophe included, is only text.
using Terms = std::vector<std::pair<CatalogField, QString>>;

const qint64 kMaxCatalogBytes = 64 * 1024 * 1024;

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
