#include "whole_file.h"

#include "tevrin_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrin {

namespace {

// A descriptor closed with its scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return descriptor; }
    // Closes it now, so that a failure to close is seen.
    bool Close()
    {
        const int closed = descriptor;
        descriptor = -1;
        return ::close(closed) == 0;
    }

private:
    int descriptor;
};

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes content as the file `name` of the open directory, through a new file
// in the same directory renamed over it: the name is never followed if it is a
// link, and the old file stays whole until the new one is. Only a regular file
// is replaced: a FIFO, a device, a socket or a directory keeps what it is, and
// a file its owner made read-only stays as it was. `shown` names the file in errors.
void WriteAt(int directory, const QString &name, const QString &shown, const QByteArray &content)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (name.isEmpty())
        CannotWrite(shown, QStringLiteral("нет имени файла"));
    struct stat status {};
    const bool existed = ::fstatat(directory, encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (existed) {
        if (S_ISLNK(status.st_mode))
            CannotWrite(shown, QStringLiteral("это символическая ссылка"));
        if (!S_ISREG(status.st_mode))
            CannotWrite(shown, QStringLiteral("это не обычный файл"));
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            CannotWrite(shown, QStringLiteral("файл только для чтения"));
    } else if (errno != ENOENT) {
        CannotWrite(shown, SystemReason(errno));
    }
    QByteArray temporary;
    int made = -1;
    for (int attempt = 0; made < 0 && attempt < 100; ++attempt) {
        temporary = ".tevrin-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        made = ::openat(directory, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        existed ? S_IRUSR | S_IWUSR : 0666);
        if (made < 0 && errno != EEXIST)
            CannotWrite(shown, SystemReason(errno));
    }
    if (made < 0)
        CannotWrite(shown, SystemReason(EEXIST));
    Descriptor file(made);
    const auto fail = [&](int error) {
        ::unlinkat(directory, temporary.constData(), 0);
        CannotWrite(shown, SystemReason(error));
    };
    // The replaced file's permissions are kept.
    if (existed && ::fchmod(file.Get(), status.st_mode & 07777) != 0)
        fail(errno);
    for (qsizetype written = 0; written < content.size();) {
        const ssize_t count = ::write(file.Get(), content.constData() + written, std::size_t(content.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail(count < 0 ? errno : EIO);
        written += count;
    }
    if (::fsync(file.Get()) != 0 || !file.Close())
        fail(errno);
    if (::renameat(directory, temporary.constData(), directory, encoded.constData()) != 0)
        fail(errno);
}

} // namespace

void WriteWholeFile(const QString &path, const QByteArray &content)
{
    // The user's own path: a link at the name leads to the file replaced.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink())
        target = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    const QFileInfo place(target);
    const Descriptor directory(::open(QFile::encodeName(place.absolutePath()).constData(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() < 0)
        CannotWrite(path, SystemReason(errno));
    WriteAt(directory.Get(), place.fileName(), path, content);
}

DirectoryHandle::DirectoryHandle(const QString &path)
    : path(path), descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (descriptor < 0)
        throw Error("Не удалось открыть папку '" + path.toStdString() + "': " + SystemReason(errno).toStdString());
}

DirectoryHandle::~DirectoryHandle()
{
    ::close(descriptor);
}

void DirectoryHandle::WriteWholeFile(const QString &relative, const QByteArray &content) const
{
    const QString shown = path + u'/' + relative;
    const QStringList parts = relative.split(u'/');
    std::vector<std::unique_ptr<Descriptor>> opened;
    int parent = descriptor;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(parent, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            CannotWrite(shown, errno == ELOOP || errno == ENOTDIR
                                   ? QStringLiteral("путь проходит через символическую ссылку или не через папку")
                                   : SystemReason(errno));
        opened.push_back(std::make_unique<Descriptor>(next));
        parent = next;
    }
    WriteAt(parent, parts.last(), shown, content);
}

void CannotWrite(const QString &path, const QString &reason)
{
    throw Error("Не удалось записать файл '" + path.toStdString() + "': " + reason.toStdString());
}

} // namespace tevrin
