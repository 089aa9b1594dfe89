#include "timber_sizes_file.h"

#include "capped_file.h"
#include "numbers.h"

#include <QCoreApplication>

#include <cstring>
#include <string>
#include <string_view>

namespace tevrin {

namespace {

const qint64 kMaxTableBytes = 64 * 1024;

Error TableFault(const QString &path, const std::string &fault)
{
    return Error("Таблица размеров пиломатериалов \"" + Excerpt(path.toStdString()) + "\" не прочитана: " + fault);
}

std::string SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)).toStdString(); }

} // namespace

QString TimberSizesPathNextToExecutable()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/timber-sizes.csv");
}

std::vector<TimberSize> ReadTimberSizes(const QString &path)
{
    const CappedFile file = ReadCappedFile(path, kMaxTableBytes);
    switch (file.fault) {
    case CappedFile::Fault::None:
        break;
    case CappedFile::Fault::CannotOpen:
    case CappedFile::Fault::CannotRead:
        throw TableFault(path, SystemError(file.error));
    case CappedFile::Fault::NotRegular:
        throw TableFault(path, "это не обычный файл");
    case CappedFile::Fault::TooLarge:
        throw TableFault(path, "файл больше 64 КБ");
    }
    try {
        return ParseTimberSizes(std::string_view(file.bytes.constData(), std::size_t(file.bytes.size())));
    } catch (const Error &error) {
        throw TableFault(path, error.Text());
    }
}

} // namespace tevrin
