#include "note_file.h"

#include "numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <utility>

namespace tevrin {

QString NoteTitle(const NoteTitleBlock &titleBlock)
{
    const QString title = QStringLiteral("Расчетная записка");
    return titleBlock.object.isEmpty() ? title : title + QStringLiteral(" — ") + titleBlock.object;
}

std::optional<NoteFormat> NoteFormatOf(const QString &path)
{
    static const std::pair<QLatin1String, NoteFormat> kSuffixes[] = {
        {QLatin1String("pdf"), NoteFormat::Pdf},
        {QLatin1String("html"), NoteFormat::Html},
        {QLatin1String("htm"), NoteFormat::Html},
        {QLatin1String("odt"), NoteFormat::Odt},
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &[known, format] : kSuffixes)
        if (suffix == known)
            return format;
    return std::nullopt;
}

void WriteWholeFile(const QString &path, const QByteArray &content)
{
    // Only a regular file is replaced: a FIFO, a device, a socket or a directory
    // in its place (or where a link there leads) keeps what it is, and a file
    // its owner made read-only stays as it was.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            CannotWrite(path, QStringLiteral("это не обычный файл"));
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            CannotWrite(path, QStringLiteral("файл только для чтения"));
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write is seen here: flushed from a buffer it would
    // set no error, and the file would be committed cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        CannotWrite(path, file.errorString());
    // The write after a short one reports why.
    for (qint64 written = 0; written < content.size();) {
        const qint64 count = file.write(content.constData() + written, content.size() - written);
        if (count <= 0)
            CannotWrite(path, file.errorString());
        written += count;
    }
    if (!file.commit())
        CannotWrite(path, file.errorString());
}

void CannotWrite(const QString &path, const QString &reason)
{
    throw Error("Не удалось записать файл '" + path.toStdString() + "': " + reason.toStdString());
}

} // namespace tevrin
