#include "note_file.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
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

QString TextAsTyped(const std::string &utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
}

std::optional<TextFault> TitleBlockFieldFault(const QString &text)
{
    if (text.size() > kMaxTitleBlockCharacters)
        return TextFault{"longer than " + std::to_string(kMaxTitleBlockCharacters) + " characters",
                         QStringLiteral("длиннее %1 символов").arg(kMaxTitleBlockCharacters)};
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return TextFault{"a control character", QStringLiteral("управляющий символ")};
    // XML, which the OpenDocument note is written in, has no place for these two.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c == QChar(0xFFFE) || c == QChar(0xFFFF); }))
        return TextFault{"a noncharacter (U+FFFE or U+FFFF)", QStringLiteral("несимвол (U+FFFE или U+FFFF)")};
    return std::nullopt;
}

} // namespace tevrin
