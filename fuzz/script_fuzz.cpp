// war3map.j through the script rewriter. The first byte chooses whether the
// map information conversion removed the player slots 12 and up; the rest is
// the script. Any bytes are a script and nothing stops the rewrite, so every
// input is held to what the rewrite promises:
//   - every output line is the input line unchanged, or the text the plan
//     gives that line; lines go only where the plan removes them, and every
//     line end stays;
//   - a removed line is an enemy start-location priority call, a line
//     commented out is the input line with "//" put in;
//   - the converter writes what applyScriptPlan gives;
//   - a second rewrite changes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/stream_reader.h"
#include "script/script_rewrite.h"

namespace {

using w3x::script::FindingKind;
using w3x::script::ScriptPlan;

struct Line {
    std::string_view content;
    std::string_view end;  // "\r\n", "\n" or nothing at the end of the file
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t feed = text.find('\n', pos);
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        std::size_t contentEnd = feed == std::string_view::npos ? text.size() : feed;
        if (feed != std::string_view::npos && contentEnd > pos && text[contentEnd - 1] == '\r') --contentEnd;
        lines.push_back({text.substr(pos, contentEnd - pos), text.substr(contentEnd, next - contentEnd)});
        pos = next;
    }
    return lines;
}

bool hasFinding(const ScriptPlan& plan, std::size_t line, FindingKind kind) {
    for (const auto& f : plan.findings) {
        if (f.line == line && f.kind == kind) return true;
    }
    return false;
}

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    w3x::script::ScriptContext context;
    context.playerSlotsRemoved = (data[0] & 1) != 0;
    const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);

    const ScriptPlan plan = w3x::script::planScript(script, context);
    const std::string output = w3x::script::applyScriptPlan(script, plan);

    const std::vector<Line> in = splitLines(script);
    const std::vector<Line> out = splitLines(output);
    std::size_t o = 0;
    std::size_t c = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const std::size_t number = i + 1;
        require(c == plan.changes.size() || plan.changes[c].line >= number);
        if (c < plan.changes.size() && plan.changes[c].line == number) {
            const auto& change = plan.changes[c++];
            if (change.removed) {
                require(hasFinding(plan, number, FindingKind::PriorityCallRemoved));
                continue;
            }
            require(o < out.size() && out[o].content == change.text && out[o].end == in[i].end);
            if (hasFinding(plan, number, FindingKind::MissingCallCommented) ||
                hasFinding(plan, number, FindingKind::SetupSlotCallCommented)) {
                std::string uncommented = change.text;
                uncommented.erase(uncommented.find("//"), 2);
                require(uncommented == in[i].content);
            }
            ++o;
            continue;
        }
        require(o < out.size() && out[o].content == in[i].content && out[o].end == in[i].end);
        ++o;
    }
    require(c == plan.changes.size() && o == out.size());

    w3x::CStreamReader stream(script);
    ScriptPlan converted;
    w3x::script::convertScript(stream, context, converted);
    require(stream.contents() == output && converted.findings.size() == plan.findings.size());

    const ScriptPlan again = w3x::script::planScript(output, context);
    require(again.changes.empty());
    return 0;
}
