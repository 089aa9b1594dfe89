#include "note_file.h"

#include "numbers.h"

#include <QFileInfo>
#include <QSaveFile>

namespace tevrin {

std::optional<NoteFormat> NoteFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return NoteFormat::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return NoteFormat::Html;
    return std::nullopt;
}

void WriteWholeFile(const QString &path, const QByteArray &content)
{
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
