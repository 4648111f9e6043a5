#include "mapinfo/map_strings.h"

#include <limits>
#include <vector>

namespace w3x {

namespace {

constexpr std::string_view kReferencePrefix = "TRIGSTR_";
constexpr std::string_view kBlockStart = "STRING";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A decimal number of digits alone; nothing for anything else or one beyond
// 32 bits.
std::optional<std::uint32_t> decimal(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

struct Line {
    std::size_t start = 0;  // the first byte of the line
    std::size_t end = 0;    // the first byte of its line end (or of the file's end)
};

// The lines of `text`, each ended by CR LF, LF or CR.
std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back({start, end});
        start = end;
        // CR LF is one line end; CR or LF alone is one too.
        if (start < text.size() && text[start] == '\r') ++start;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::uint32_t> triggerStringNumber(std::string_view text) {
    if (!text.starts_with(kReferencePrefix)) return std::nullopt;
    return decimal(text.substr(kReferencePrefix.size()));
}

std::optional<std::string> tableString(std::string_view table, std::uint32_t number) {
    if (table.starts_with(kByteOrderMark)) table.remove_prefix(kByteOrderMark.size());
    const std::vector<Line> lines = linesOf(table);
    const auto lineText = [&](const Line& line) { return trimmed(table.substr(line.start, line.end - line.start)); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lineText(lines[i]);
        if (!text.starts_with(kBlockStart)) continue;
        if (decimal(trimmed(text.substr(kBlockStart.size()))) != number) continue;
        // Comment lines, then the opening brace.
        std::size_t open = i + 1;
        while (open < lines.size() && lineText(lines[open]) != "{") ++open;
        if (open == lines.size()) return std::nullopt;
        for (std::size_t close = open + 1; close < lines.size(); ++close) {
            if (lineText(lines[close]) != "}") continue;
            if (close == open + 1) return std::string();
            const std::size_t start = lines[open + 1].start;
            return std::string(table.substr(start, lines[close - 1].end - start));
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string resolvedText(const std::string& text, const std::string* table) {
    const std::optional<std::uint32_t> number = triggerStringNumber(text);
    if (!number || table == nullptr) return text;
    return tableString(*table, *number).value_or(text);
}

}  // namespace w3x
