#include "triggers/catalogue.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>

#include "driver/fatal_error.h"
#include "driver/messages.h"
#include "triggers/catalogue_set.h"

namespace w3x {

namespace {

TriggerCatalogue loaded132;
TriggerCatalogue loaded126;

// The fewest bytes per definition that the table is sized for at the start.
constexpr std::size_t kBytesPerDefinition = 64;

// The section whose values start with a return type.
constexpr std::string_view kCallsSection = "TriggerCalls";

// Everything the stream still holds, in one piece: the parser then works on
// the text in place instead of copying it line by line. A stream that can
// tell its size is read in one call; any other in large pieces.
std::string readWhole(std::istream& input) {
    std::string text;
    const std::istream::pos_type start = input.tellg();
    if (start != std::istream::pos_type(-1) && input.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = input.tellg();
        input.seekg(start);
        if (end != std::istream::pos_type(-1) && end >= start) {
            text.resize(static_cast<std::size_t>(end - start));
            input.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<std::size_t>(input.gcount()));
            return text;
        }
    }
    input.clear();
    char piece[1 << 14];
    while (input.read(piece, sizeof piece) || input.gcount() > 0) {
        text.append(piece, static_cast<std::size_t>(input.gcount()));
    }
    return text;
}

bool isCountedPiece(std::string_view piece) {
    if (piece.empty()) return false;
    if (piece.front() >= '0' && piece.front() <= '9') return false;
    return piece != "nothing";
}

std::int32_t countPieces(std::string_view value) {
    std::int32_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        const std::string_view piece =
            value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (isCountedPiece(piece)) ++count;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return count;
}

TriggerCatalogue loadFile(const std::filesystem::path& fileName, std::string_view missingMessage) {
    // Opened in binary mode on every system; parseTriggerData drops the
    // carriage return of a line end itself, as a Windows text-mode read would.
    std::ifstream file{fileName, std::ios::in | std::ios::binary};
    if (!file.is_open()) fatalError(missingMessage, FailureKind::Catalogue);
    return parseTriggerData(file);
}

std::uint64_t load64(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint32_t load32(const char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

std::size_t CatalogueKeyHash::operator()(std::string_view key) const {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // 2^64 divided by the golden ratio
    const auto mix = [](std::uint64_t state, std::uint64_t word) {
        return (std::rotl(state, 5) ^ word) * kMultiplier;
    };
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t state = mix(0, n);
    for (; n >= 8; n -= 8, p += 8) state = mix(state, load64(p));
    if (n >= 4) {
        state = mix(state, (static_cast<std::uint64_t>(load32(p)) << 32) | load32(p + n - 4));
    } else if (n > 0) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
        state = mix(state, (byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1));
    }
    // The table reduces the hash modulo a prime: fold the high bits, where
    // the multiplications leave most of their mixing, into the low ones.
    return static_cast<std::size_t>(state ^ (state >> 29));
}

TriggerCatalogue parseTriggerData(std::istream& input) {
    const std::string text = readWhole(input);
    TriggerCatalogue catalogue;
    // An editor's TriggerData has a definition for every 150 to 200 bytes
    // (the rest are comments and hidden companion lines): room for one every
    // 64 bytes keeps the table from growing while it is filled.
    catalogue.reserve(text.size() / kBytesPerDefinition);
    bool inCalls = false;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line ends at a line feed or at the end of the data; one that
        // ended at a line feed loses the carriage return before it.
        const std::size_t feed = text.find('\n', start);
        std::string_view line(text.data() + start, (feed == std::string::npos ? text.size() : feed) - start);
        start = feed == std::string::npos ? text.size() : feed + 1;
        if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.empty() || line.front() == '/' || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            inCalls = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1) ==
                      kCallsSection;
            continue;
        }

        const std::size_t equals = line.find('=');
        std::string_view key = line;
        std::string_view value = line;
        if (equals != std::string_view::npos) {
            key = line.substr(0, equals);
            value = line.substr(equals + 1);
        }
        if (!key.empty() && key.front() == '_') continue;

        std::int32_t count = countPieces(value);
        // A call's first counted piece is its return type, not a parameter.
        if (count != 0 && inCalls) --count;
        catalogue.try_emplace(std::string(key), count);
    }
    return catalogue;
}

std::int32_t parameterCount(const TriggerCatalogue& catalogue, std::string_view name) {
    const auto found = catalogue.find(name);
    return found == catalogue.end() ? -1 : found->second;
}

void loadCatalogue132(const std::filesystem::path& file) {
    loaded132 = loadFile(file, messages::kCatalogue132Missing);
}

void loadCatalogue126(const std::filesystem::path& file) {
    loaded126 = loadFile(file, messages::kCatalogue126Missing);
}

const TriggerCatalogue& catalogue132() { return loaded132; }
const TriggerCatalogue& catalogue126() { return loaded126; }

void setCatalogues(TriggerCatalogue for132, TriggerCatalogue for126) {
    loaded132 = std::move(for132);
    loaded126 = std::move(for126);
}

}  // namespace w3x
