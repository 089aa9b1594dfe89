#include "bare_parse.h"

#include <QFile>
#include <QXmlStreamReader>

#include <stdexcept>

namespace tevrin::bench {

std::vector<BareRow> BareParse(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + path.toStdString());
    const QByteArray bytes = file.readAll();
    QXmlStreamReader xml(bytes);
    std::vector<BareRow> rows;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"ROW")
            continue;
        BareRow &row = rows.emplace_back();
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            row.emplace_back(attribute.name().toString(), attribute.value().toString());
    }
    if (xml.hasError())
        throw std::runtime_error(path.toStdString() + ": " + xml.errorString().toStdString());
    return rows;
}

} // namespace tevrin::bench
