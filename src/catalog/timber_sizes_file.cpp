#include "timber_sizes_file.h"

#include "numbers.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrin {

namespace {

const off_t kMaxTableBytes = 64 * 1024;

Error TableFault(const QString &path, const std::string &fault)
{
    return Error("Таблица размеров пиломатериалов \"" + Excerpt(path.toStdString()) + "\" не прочитана: " + fault);
}

std::string SystemError() { return QString::fromLocal8Bit(std::strerror(errno)).toStdString(); }

} // namespace

QString TimberSizesPathNextToExecutable()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/timber-sizes.csv");
}

std::vector<TimberSize> ReadTimberSizes(const QString &path)
{
    const struct OpenFile {
        int fd;
        ~OpenFile()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0)
        throw TableFault(path, SystemError());
    if (!S_ISREG(status.st_mode))
        throw TableFault(path, "это не обычный файл");
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw TableFault(path, SystemError());
        if (got == 0)
            break;
        if (off_t(bytes.size() + got) > kMaxTableBytes)
            throw TableFault(path, "файл больше 64 КБ");
        bytes.append(buffer, std::size_t(got));
    }
    try {
        return ParseTimberSizes(bytes);
    } catch (const Error &error) {
        throw TableFault(path, error.Text());
    }
}

} // namespace tevrin
