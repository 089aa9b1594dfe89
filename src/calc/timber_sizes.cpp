#include "timber_sizes.h"

#include "numbers.h"

#include <charconv>
#include <string>

namespace tevrin {

namespace {

const std::string_view kHeader = "thickness_mm,width_mm";
const std::int32_t kLargestMm = 10000; // no sawn timber is 10 m across

Error BadLine(std::size_t number, const std::string &fault)
{
    return Error("строка " + std::to_string(number) + ": " + fault);
}

std::int32_t Millimetres(std::string_view text, std::size_t lineNumber)
{
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > kLargestMm)
        throw BadLine(lineNumber, "'" + Excerpt(std::string(text)) + "' не целое число миллиметров от 1 до 10000");
    return value;
}

} // namespace

std::vector<TimberSize> ParseTimberSizes(std::string_view table)
{
    std::vector<TimberSize> sizes;
    std::size_t lineNumber = 0;
    while (!table.empty()) {
        const std::size_t lineEnd = table.find('\n');
        std::string_view line = table.substr(0, lineEnd);
        table.remove_prefix(lineEnd == std::string_view::npos ? table.size() : lineEnd + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNumber == 1) {
            if (line != kHeader)
                throw BadLine(lineNumber, "ожидался заголовок \"" + std::string(kHeader) + "\"");
            continue;
        }
        if (line.empty())
            continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            throw BadLine(lineNumber, "ожидались толщина и ширина через запятую");
        sizes.push_back({Millimetres(line.substr(0, comma), lineNumber), Millimetres(line.substr(comma + 1), lineNumber)});
    }
    if (sizes.empty())
        throw Error("в таблице нет ни одного размера");
    return sizes;
}

} // namespace tevrin
