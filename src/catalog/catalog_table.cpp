#include "catalog_table.h"

#include "numbers.h"
#include "profile_types.h"

#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace tevrin {

using namespace Qt::Literals::StringLiterals;

namespace {

// Expat 2.9 deprecates XML_GetCurrentLineNumber for XML_GetCurrentLineNumber64,
// which earlier ones lack (Debian 12 has 2.5): the call below finds the new one,
// by the parser's argument-dependent lookup, only where it is declared.
template <typename Parser>
auto LineNumber(Parser parser, int) -> decltype(XML_GetCurrentLineNumber64(parser))
{
    return XML_GetCurrentLineNumber64(parser);
}
template <typename Parser>
XML_Size LineNumber(Parser parser, long)
{
    return XML_GetCurrentLineNumber(parser);
}
XML_Size LineNumber(XML_Parser parser)
{
    return XML_Size(LineNumber(parser, 0));
}

// Field types of the data packet that hold numbers. Their values are written
// with a point whatever the system, so they read back the same on any system.
bool IsNumericFieldType(const char *fieldType)
{
    static const char *const numeric[] = {"i1", "i2",  "i4",  "i8",  "ui1",   "ui2",     "ui4",
                                          "ui8", "r4", "r8", "r10", "fixed", "fixedFMT"};
    for (const char *name : numeric)
        if (std::strcmp(fieldType, name) == 0)
            return true;
    return false;
}

// The encoding that the XML declaration at the start names, which the parser
// then honours; empty when there is none.
QByteArray DeclaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    static const QRegularExpression encoding(uR"(encoding\s*=\s*["']([^"']*)["'])"_s);
    const QRegularExpressionMatch match = encoding.match(QString::fromLatin1(bytes.left(qMax<qsizetype>(end, 0))));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Single-byte encodings other than the few the parser knows (windows-1251 above
// all) are mapped byte by byte through Qt's decoders.
int XMLCALL SingleByteEncoding(void *, const XML_Char *name, XML_Encoding *info)
{
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(&single, 1));
        const bool one = decoded.size() == 1 && !decoded.at(0).isSurrogate() && decoded.at(0) != QChar::ReplacementCharacter;
        // Markup must stay ASCII, or the parser cannot read the document.
        if (byte < 0x80 && (!one || decoded.at(0).unicode() != byte))
            return XML_STATUS_ERROR;
        info->map[byte] = one ? decoded.at(0).unicode() : -1;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// How many times "<ROW" occurs: the rows, <ROWDATA> and anything else that looks
// like them, enough to make room for every row.
std::size_t RowTagCount(std::string_view packet)
{
    std::size_t count = 0;
    for (std::size_t at = packet.find("<ROW"); at != std::string_view::npos; at = packet.find("<ROW", at + 4))
        ++count;
    return count;
}

// The parser's faults that a damaged or foreign file shows, in the window's
// language; any other keeps the parser's own words.
QString Reason(XML_Error code)
{
    static const std::pair<XML_Error, const char *> kReasons[] = {
        {XML_ERROR_NO_MEMORY, "не хватает памяти"},
        {XML_ERROR_SYNTAX, "синтаксическая ошибка"},
        {XML_ERROR_NO_ELEMENTS, "нет ни одного элемента"},
        {XML_ERROR_INVALID_TOKEN, "недопустимый знак"},
        {XML_ERROR_UNCLOSED_TOKEN, "незакрытый элемент"},
        {XML_ERROR_PARTIAL_CHAR, "неполный символ"},
        {XML_ERROR_TAG_MISMATCH, "закрывающий тег не соответствует открывающему"},
        {XML_ERROR_DUPLICATE_ATTRIBUTE, "атрибут указан дважды"},
        {XML_ERROR_JUNK_AFTER_DOC_ELEMENT, "текст после корневого элемента"},
        {XML_ERROR_UNDEFINED_ENTITY, "неизвестная сущность"},
        {XML_ERROR_UNKNOWN_ENCODING, "неизвестная кодировка"},
        {XML_ERROR_INCORRECT_ENCODING, "текст не в объявленной кодировке"},
        {XML_ERROR_UNCLOSED_CDATA_SECTION, "незакрытая секция CDATA"},
        {XML_ERROR_MISPLACED_XML_PI, "объявление XML не в начале документа"},
        {XML_ERROR_XML_DECL, "неправильное объявление XML"},
    };
    for (const auto &[known, reason] : kReasons)
        if (known == code)
            return QString::fromUtf8(reason);
    return QString::fromUtf8(XML_ErrorString(code));
}

enum class Level { DataPacket, Metadata, Fields, RowData, Skipped };

class PacketParser {
public:
    PacketParser(const QString &path, const char *encoding)
        : path(path), parser(XML_ParserCreate(encoding), &XML_ParserFree)
    {
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(parser.get(), &PacketParser::OnStart, &PacketParser::OnEnd);
        XML_SetDoctypeDeclHandler(parser.get(), nullptr, &PacketParser::OnDoctypeEnd);
        XML_SetUnknownEncodingHandler(parser.get(), &SingleByteEncoding, nullptr);
    }

    CatalogTable Parse(const QByteArray &bytes)
    {
        // Room for every row at once: growing a large table step by step would
        // move it again and again and touch twice the memory it keeps. The room
        // is bounded by the shortest row that is kept, <ROW Type="" Marka=""/>;
        // room that no row fills is never touched, so it costs address space only.
        const std::string_view packet(bytes.constData(), std::size_t(bytes.size()));
        const std::size_t kShortestRowBytes = 23;
        table.rows.reserve(std::min(RowTagCount(packet), packet.size() / kShortestRowBytes));
        const bool parsed = XML_Parse(parser.get(), bytes.constData(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
        if (failure)
            throw Damaged(failure->line, failure->what);
        if (!parsed)
            throw Damaged(LineNumber(parser.get()), Reason(XML_GetErrorCode(parser.get())));
        // Counting lines means reading the whole document again: only for a fault.
        if (!fieldsRead)
            throw Damaged(LineNumber(parser.get()), u"нет <METADATA><FIELDS>"_s);
        if (!rowsRead)
            throw Damaged(LineNumber(parser.get()), u"нет <ROWDATA>"_s);
        return std::move(table);
    }

private:
    struct Failure {
        XML_Size line;
        QString what;
    };

    Error Damaged(XML_Size line, const QString &what) const
    {
        return Error(QStringLiteral("Каталог профилей «%1» поврежден: строка %2: %3")
                             .arg(path)
                             .arg(line)
                             .arg(what)
                             .toStdString());
    }

    // Stops the parser at the first fault; the fault's line is where it stands.
    void Fail(const QString &what)
    {
        if (!failure)
            failure = Failure{LineNumber(parser.get()), what};
        XML_StopParser(parser.get(), XML_FALSE);
    }

    void FoundInstead(const char *expected, const char *name)
    {
        Fail(QStringLiteral("ожидается %1, а найден <%2>")
                     .arg(QLatin1String(expected), QString::fromStdString(Excerpt(name))));
    }

    // Attributes come as name, value, name, value... ending in a null.
    bool WithinBounds(const char **attributes)
    {
        int count = 0;
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            if (++count > kMaxAttributesPerRow) {
                Fail(QStringLiteral("элемент с числом атрибутов больше %1").arg(kMaxAttributesPerRow));
                return false;
            }
            // A value of no more bytes than the limit has no more characters either.
            if (std::strlen(attribute[1]) > std::size_t(kMaxValueLength)
                && QString::fromUtf8(attribute[1]).size() > kMaxValueLength) {
                Fail(QStringLiteral("значение %1 длиннее %2 символов: '%3'")
                             .arg(QString::fromStdString(Excerpt(attribute[0])))
                             .arg(kMaxValueLength)
                             .arg(QString::fromStdString(Excerpt(attribute[1]))));
                return false;
            }
        }
        return true;
    }

    void ReadField(const char **attributes)
    {
        const char *name = "";
        const char *fieldType = "";
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            if (std::strcmp(attribute[0], "attrname") == 0)
                name = attribute[1];
            else if (std::strcmp(attribute[0], "fieldtype") == 0)
                fieldType = attribute[1];
        }
        if (!*name)
            return Fail(u"<FIELD> without attrname"_s);
        const auto field = std::find_if(kCatalogFieldNames.begin(), kCatalogFieldNames.end(),
                                        [name](const char *fieldName) { return std::strcmp(name, fieldName) == 0; });
        if (field != kCatalogFieldNames.end())
            table.fieldKinds[field - kCatalogFieldNames.begin()]
                    = IsNumericFieldType(fieldType) ? FieldKind::Number : FieldKind::Text;
    }

    void ReadRow(const char **attributes)
    {
        const char *type = nullptr;
        const char *marka = nullptr;
        std::array<std::string_view, kCatalogFigures> figures;
        for (const char **attribute = attributes; *attribute; attribute += 2) {
            for (std::size_t field = 0; field < kCatalogFieldNames.size(); ++field) {
                if (std::strcmp(attribute[0], kCatalogFieldNames[field]) == 0) {
                    if (field == std::size_t(CatalogField::Type))
                        type = attribute[1];
                    else if (field == std::size_t(CatalogField::Marka))
                        marka = attribute[1];
                    else
                        figures[field - std::size_t(CatalogField::Ts)] = attribute[1];
                    break;
                }
            }
        }
        // No operation can reach a row without both: it is not kept, so that a
        // file of empty rows costs nothing.
        if (!type || !marka)
            return;
        CatalogRow row;
        row.marka = QString::fromUtf8(marka);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            row.figures += figures[i];
            row.figureEnds[i] = std::uint32_t(row.figures.size());
        }
        // A type's rows come one after another: its text is decoded and looked up once.
        if (!currentType || currentType->bytes != type) {
            const QString text = QString::fromUtf8(type);
            currentType = TypeRun{type, &table.rowsByType[text], &table.firstRowByMark[text]};
        }
        const int index = int(table.rows.size());
        currentType->rows->push_back(index);
        if (!currentType->marks->contains(row.marka))
            currentType->marks->insert(row.marka, index);
        // A row's share of the hashes and lists besides its own strings.
        const std::size_t kIndexBytes = 64;
        table.approximateBytes += sizeof(CatalogRow) + kIndexBytes + std::size_t(row.marka.capacity()) * 2
            + (row.figures.capacity() > 15 ? row.figures.capacity() : 0);
        table.rows.push_back(std::move(row));
    }

    void Start(const char *name, const char **attributes)
    {
        if (failure || !WithinBounds(attributes))
            return;
        const auto is = [name](const char *expected) { return std::strcmp(name, expected) == 0; };
        if (levels.empty()) {
            if (!is("DATAPACKET"))
                return FoundInstead("<DATAPACKET>", name);
            levels.push_back(Level::DataPacket);
            return;
        }
        if (levels.size() >= kMaxPacketDepth)
            return Fail(QStringLiteral("элементы вложены глубже %1 уровней: <%2>")
                            .arg(kMaxPacketDepth)
                            .arg(QString::fromStdString(Excerpt(name))));
        Level next = Level::Skipped;
        switch (levels.back()) {
        case Level::DataPacket:
            next = is("METADATA") ? Level::Metadata : is("ROWDATA") ? Level::RowData : Level::Skipped;
            break;
        case Level::Metadata:
            next = is("FIELDS") ? Level::Fields : Level::Skipped;
            break;
        case Level::Fields:
            if (!is("FIELD"))
                return FoundInstead("<FIELD>", name);
            ReadField(attributes);
            break;
        case Level::RowData:
            if (!is("ROW"))
                return FoundInstead("<ROW>", name);
            ReadRow(attributes);
            break;
        case Level::Skipped:
            break;
        }
        levels.push_back(next);
    }

    void End()
    {
        // The parser may still close the element it stopped in.
        if (failure)
            return;
        if (levels.back() == Level::Fields)
            fieldsRead = true;
        else if (levels.back() == Level::RowData)
            rowsRead = true;
        levels.pop_back();
    }

    static void XMLCALL OnStart(void *self, const XML_Char *name, const XML_Char **attributes)
    {
        static_cast<PacketParser *>(self)->Start(name, attributes);
    }
    static void XMLCALL OnEnd(void *self, const XML_Char *) { static_cast<PacketParser *>(self)->End(); }
    // Refused once the whole declaration is read, before any entity in it is used.
    static void XMLCALL OnDoctypeEnd(void *self)
    {
        static_cast<PacketParser *>(self)->Fail(u"объявление типа документа (DOCTYPE) не допускается"_s);
    }

    // The last row's type; its pointers hold until a new type is added.
    struct TypeRun {
        QByteArray bytes;
        std::vector<int> *rows;
        QHash<QString, int> *marks;
    };

    const QString &path;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser;
    CatalogTable table;
    std::vector<Level> levels;
    bool fieldsRead = false;
    bool rowsRead = false;
    std::optional<Failure> failure;
    std::optional<TypeRun> currentType;
};

bool NamesAKnownType(const CatalogTable &table)
{
    for (const char *type : kProfileTypeNames)
        if (table.rowsByType.contains(QString::fromUtf8(type)))
            return true;
    return false;
}

} // namespace

CatalogTable ParseCatalog(const QByteArray &bytes, const QString &path)
{
    // Catalogs made on other systems often come in windows-1251 without saying
    // so: bytes that name no encoding (neither a byte-order mark nor a
    // declaration) and are not valid UTF-8 are read as windows-1251.
    const QByteArray declared = DeclaredEncoding(bytes);
    const bool undeclared = !QStringConverter::encodingForData(bytes, u'<') && declared.isEmpty();
    const bool validUtf8 = QUtf8StringView(bytes).isValidUtf8();
    // The declaration on the first line is what is wrong then.
    if (declared.compare("UTF-8", Qt::CaseInsensitive) == 0 && !validUtf8)
        throw Error(QStringLiteral("Каталог профилей «%1» поврежден: строка 1: объявлена кодировка UTF-8, "
                                   "но текст не в UTF-8")
                            .arg(path)
                            .toStdString());
    const bool asWindows1251 = undeclared && !validUtf8;
    CatalogTable table = PacketParser(path, asWindows1251 ? "windows-1251" : nullptr).Parse(bytes);
    if (asWindows1251 && !NamesAKnownType(table))
        throw Error(QStringLiteral("Не удалось определить кодировку каталога профилей «%1»: она не объявлена, текст "
                                   "не в UTF-8, а прочитанный как windows-1251 он не содержит ни одного известного "
                                   "типа профиля")
                            .arg(path)
                            .toStdString());
    return table;
}

} // namespace tevrin
