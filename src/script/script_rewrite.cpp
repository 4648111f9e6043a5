#include "script/script_rewrite.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

#include "mapinfo/map_versions.h"
#include "script/jass_names.h"
#include "script/jass_tokens.h"

namespace w3x::script {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// 1.26 has twelve user slots, 0 to 11, and keeps 12 to 15 for its neutral
// players; the 1.31 editor raised the user slots to 24. The count as the
// literals of the script compare with it, and as the text a lowered
// SetPlayers/SetTeams gets.
constexpr auto kSlots126 = static_cast<std::uint32_t>(kPlayerSlots126);
static_assert(kPlayerSlots126 == 12, "kPlayerSlots126Text spells the slot count");
constexpr std::string_view kPlayerSlots126Text = "12";

// The functions in which the editor writes the map's player setup.
constexpr std::string_view kSetupFunctions[] = {"config", "InitCustomPlayerSlots", "InitCustomTeams",
                                                "InitAllyPriorities"};

// Added in 1.32 with skins: each is the 1.26 native with one more, last
// parameter, the skin id.
struct SkinNative {
    std::string_view name;
    std::string_view native126;
    std::size_t arguments;  // of the 1.32 native
};
constexpr SkinNative kSkinNatives[] = {
    {"BlzCreateUnitWithSkin", "CreateUnit", 6},
    {"BlzCreateItemWithSkin", "CreateItem", 4},
    {"BlzCreateDestructableWithSkin", "CreateDestructable", 7},
    {"BlzCreateDestructableZWithSkin", "CreateDestructableZ", 8},
    {"BlzCreateDeadDestructableWithSkin", "CreateDeadDestructable", 7},
    {"BlzCreateDeadDestructableZWithSkin", "CreateDeadDestructableZ", 8},
};

const SkinNative* findSkinNative(std::string_view name) {
    for (const SkinNative& skin : kSkinNatives) {
        if (skin.name == name) return &skin;
    }
    return nullptr;
}

// Enemy start-location priorities, added after 1.26; the melee AI places
// itself without them, so their statements can go.
bool isEnemyPriorityCall(std::string_view name) {
    return name == "SetEnemyStartLocPrioCount" || name == "SetEnemyStartLocPrio";
}

// The natives whose first argument is a player slot number.
bool takesSlotFirst(std::string_view name) {
    return name == "DefineStartLocation" || name == "SetStartLocPrioCount" || name == "SetStartLocPrio";
}

// GroupAddUnit and GroupRemoveUnit return a boolean in 1.32 and nothing in 1.26.
bool isGroupNative(std::string_view name) { return name == "GroupAddUnit" || name == "GroupRemoveUnit"; }

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string_view text;
};

// One pass over the script. A name counts as the script's own once its
// declaration has been seen; JASS declares everything before its use, so one
// pass is right for a script that compiles. The first pass notes every name
// it took for missing, and when the script declares one of them further on,
// planScript plans again with every declaration known.
class Planner {
public:
    Planner(std::string_view script, const ScriptContext& context, std::vector<std::uint8_t>& declared,
            bool firstPass)
        : script_(script), context_(context), declared_(declared), firstPass_(firstPass) {
        if (firstPass_) consulted_.assign(declared_.size(), 0);
    }

    void run(ScriptPlan& plan) {
        plan_ = &plan;
        std::size_t pos = 0;
        std::size_t number = 0;
        while (pos < script_.size()) {
            ++number;
            const std::size_t feed = script_.find('\n', pos);
            const std::size_t end = feed == npos ? script_.size() : feed;
            const std::size_t contentEnd = feed != npos && end > pos && script_[end - 1] == '\r' ? end - 1 : end;
            planLine(script_.substr(pos, contentEnd - pos), number);
            pos = feed == npos ? script_.size() : feed + 1;
        }
    }

    bool usedBeforeDeclared() const {
        for (const std::size_t index : consultedList_) {
            if (declared_[index] != 0) return true;
        }
        return false;
    }

private:
    void planLine(std::string_view line, std::size_t number) {
        line_ = line;
        number_ = number;
        if (inString_) {
            // The statement that opened the string was left as it is, and so
            // is the rest of it; only whether a string opens again matters.
            const std::size_t close = findStringClose(line);
            if (close == npos) return;
            inString_ = tokenizeJassLine(line.substr(close), tokens_) == JassLineEnd::OpenString;
            return;
        }
        const JassLineEnd end = tokenizeJassLine(line, tokens_);
        if (end != JassLineEnd::Complete) {
            inString_ = end == JassLineEnd::OpenString;
            report(FindingKind::UnparsableLine, {});
            return;
        }
        codeEnd_ = tokens_.size();
        if (codeEnd_ != 0 && tokens_.back().kind == JassTokenKind::Comment) --codeEnd_;
        if (codeEnd_ == 0) return;
        if (!matchBrackets()) {
            report(FindingKind::UnparsableLine, {});
            return;
        }
        edits_.clear();
        anyDropped_ = false;
        action_ = Action::Edit;
        planStatement();
        commit();
    }

    // Pairs every ( and [ with its closing one; false when they do not pair.
    bool matchBrackets() {
        match_.assign(codeEnd_, npos);
        stack_.clear();
        for (std::size_t i = 0; i < codeEnd_; ++i) {
            if (isPunctuation(i, '(') || isPunctuation(i, '[')) {
                stack_.push_back(i);
            } else if (isPunctuation(i, ')') || isPunctuation(i, ']')) {
                if (stack_.empty()) return false;
                const char open = line_[tokens_[stack_.back()].begin];
                if ((open == '(') != isPunctuation(i, ')')) return false;
                match_[stack_.back()] = i;
                stack_.pop_back();
            }
        }
        return stack_.empty();
    }

    void planStatement() {
        std::size_t first = 0;
        if (isWord(first, "debug")) ++first;
        if (first == codeEnd_) return;
        const std::size_t declaration = isWord(first, "constant") ? first + 1 : first;
        if (isWord(declaration, "function") || isWord(declaration, "native")) {
            const std::size_t name = declaration + 1;
            if (isIdentifier(name)) {
                declare(name);
                if (isWord(declaration, "function")) function_ = text(name);
            }
            scanHeader(name + 1);
            return;
        }
        if (isWord(first, "endfunction")) {
            function_ = {};
            return;
        }
        if (isWord(first, "globals") || isWord(first, "endglobals")) {
            inGlobals_ = isWord(first, "globals");
            return;
        }
        if (isWord(first, "type")) {
            if (isIdentifier(first + 1)) declare(first + 1);
            scanTokens(first + 2, codeEnd_);
            return;
        }
        const bool local = isWord(first, "local");
        if (local || inGlobals_) {
            // [constant] type [array] name [= value]
            std::size_t type = local ? first + 1 : first;
            if (isWord(type, "constant")) ++type;
            std::size_t name = type + 1;
            if (isWord(name, "array")) ++name;
            if (inGlobals_ && isIdentifier(name)) declare(name);
            scanTokens(first, codeEnd_, npos, name);
            return;
        }
        if (isWord(first, "call")) {
            planCall(first);
            return;
        }
        scanTokens(first, codeEnd_);
    }

    // The rest of a function or native line: the types of the parameters
    // and of the result; the parameter names are the function's own.
    void scanHeader(std::size_t from) {
        for (std::size_t i = from; i < codeEnd_; ++i) {
            if (isIdentifier(i) && (isWord(i - 1, "takes") || isWord(i - 1, "returns") || isPunctuation(i - 1, ','))) {
                scanTokens(i, i + 1);
            }
        }
    }

    void planCall(std::size_t first) {
        const std::size_t callee = first + 1;
        const std::size_t open = callee + 1;
        if (!isIdentifier(callee) || !isPunctuation(open, '(') || match_[open] != codeEnd_ - 1) {
            // Not call NAME(...) alone on its line: taken as an expression.
            scanTokens(callee, codeEnd_, callee);
            return;
        }
        const std::string_view name = text(callee);
        if (missingFrom126(lookupOnly132(name), k132OnlyFunction)) {
            if (isEnemyPriorityCall(name)) {
                action_ = Action::Remove;
                report(FindingKind::PriorityCallRemoved, name);
                return;
            }
            const SkinNative* skin = findSkinNative(name);
            if (skin == nullptr || splitArguments(open) != skin->arguments) {
                action_ = Action::Comment;
                report(FindingKind::MissingCallCommented, name);
                return;
            }
        }
        if (context_.playerSlotsRemoved && inSetupFunction()) {
            if (namesSlotBeyond126(name, open)) {
                action_ = Action::Comment;
                report(FindingKind::SetupSlotCallCommented, name);
                return;
            }
            if ((name == "SetPlayers" || name == "SetTeams") && splitArguments(open) == 1) {
                const std::optional<std::uint32_t> count = literalArgument(0);
                if (count && *count > kSlots126) {
                    const JassToken& literal = tokens_[arguments_[0].first];
                    edits_.push_back({literal.begin, literal.end, kPlayerSlots126Text});
                    report(FindingKind::SetupCountLowered, name);
                }
            }
        }
        scanTokens(callee, codeEnd_, callee);
    }

    bool namesSlotBeyond126(std::string_view name, std::size_t open) {
        for (std::size_t i = open + 1; i < match_[open]; ++i) {
            const std::optional<std::uint32_t> slot = playerLiteral(i);
            if (slot && *slot >= kSlots126) return true;
        }
        const std::size_t count = splitArguments(open);
        if (takesSlotFirst(name) && count >= 1) {
            const std::optional<std::uint32_t> slot = literalArgument(0);
            if (slot && *slot >= kSlots126) return true;
        }
        // SetStartLocPrio(slot, index, other slot, priority)
        if (name == "SetStartLocPrio" && count >= 3) {
            const std::optional<std::uint32_t> slot = literalArgument(2);
            if (slot && *slot >= kSlots126) return true;
        }
        return false;
    }

    // Every name in tokens [begin, end) but `skip`: what it is and what
    // becomes of it. `callee` is the function of a call statement, whose
    // result nobody uses.
    void scanTokens(std::size_t begin, std::size_t end, std::size_t callee = npos, std::size_t skip = npos) {
        for (std::size_t i = begin; i < end; ++i) {
            if (anyDropped_ && droppedTo_[i] != npos) i = droppedTo_[i];
            if (i == skip || tokens_[i].kind != JassTokenKind::Identifier) continue;
            const std::string_view name = text(i);
            if (name == "Player") {
                const std::optional<std::uint32_t> slot = playerLiteral(i);
                if (context_.playerSlotsRemoved && slot && *slot >= kSlots126) {
                    std::string literal = "Player(";
                    literal.append(text(i + 2));
                    literal.push_back(')');
                    report(FindingKind::PlayerLiteralOutsideSetup, literal);
                }
                continue;
            }
            const JassName info = lookupOnly132(name);
            if (info.flags == 0) {
                if (i != callee && isGroupNative(name) && isPunctuation(i + 1, '(')) {
                    report(FindingKind::GroupResultUsed, name);
                }
                continue;
            }
            if (missingFrom126(info, k132OnlyFunction)) {
                const bool reference = i > 0 && isWord(i - 1, "function");
                const SkinNative* skin = reference ? nullptr : findSkinNative(name);
                if (skin != nullptr && rewriteSkinCall(i, *skin)) {
                    report(FindingKind::SkinNativeReplaced, name);
                } else {
                    report(FindingKind::MissingFunctionUsed, name);
                }
            } else if (missingFrom126(info, k132OnlyType)) {
                report(FindingKind::MissingTypeUsed, name);
            } else if (missingFrom126(info, k132OnlyGlobal)) {
                report(FindingKind::MissingGlobalUsed, name);
            }
        }
    }

    // name(arguments, skin) -> native126(arguments); false when the call
    // does not have the native's arguments.
    bool rewriteSkinCall(std::size_t name, const SkinNative& skin) {
        const std::size_t open = name + 1;
        if (!isPunctuation(open, '(') || splitArguments(open) != skin.arguments) return false;
        const std::size_t comma = arguments_.back().first - 1;
        const std::size_t close = match_[open];
        edits_.push_back({tokens_[name].begin, tokens_[name].end, skin.native126});
        edits_.push_back({tokens_[comma].begin, tokens_[close].begin, {}});
        // Nothing in the dropped argument is looked at again.
        if (!anyDropped_) droppedTo_.assign(codeEnd_, npos);
        anyDropped_ = true;
        droppedTo_[comma] = close;
        return true;
    }

    // The top-level arguments of the call whose ( is at `open`, as token
    // ranges [first, second) in arguments_; returns how many.
    std::size_t splitArguments(std::size_t open) {
        arguments_.clear();
        const std::size_t close = match_[open];
        if (close == open + 1) return 0;
        std::size_t start = open + 1;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (match_[i] != npos) {
                i = match_[i];
            } else if (isPunctuation(i, ',')) {
                arguments_.emplace_back(start, i);
                start = i + 1;
            }
        }
        arguments_.emplace_back(start, close);
        return arguments_.size();
    }

    // The value of argument `k` (after splitArguments) when it is one integer literal.
    std::optional<std::uint32_t> literalArgument(std::size_t k) const {
        const auto [first, last] = arguments_[k];
        if (last != first + 1 || tokens_[first].kind != JassTokenKind::Integer) return std::nullopt;
        return jassIntegerValue(text(first));
    }

    // N when the tokens from `i` are Player ( N ) with N an integer literal.
    std::optional<std::uint32_t> playerLiteral(std::size_t i) const {
        if (!isWord(i, "Player") || !isPunctuation(i + 1, '(') || i + 3 >= codeEnd_ ||
            tokens_[i + 2].kind != JassTokenKind::Integer || !isPunctuation(i + 3, ')')) {
            return std::nullopt;
        }
        return jassIntegerValue(text(i + 2));
    }

    bool inSetupFunction() const {
        return std::find(std::begin(kSetupFunctions), std::end(kSetupFunctions), function_) !=
               std::end(kSetupFunctions);
    }

    void declare(std::size_t token) {
        const JassName info = lookupOnly132(text(token));
        if ((info.flags & kOnly132) != 0) declared_[static_cast<std::size_t>(info.index)] = 1;
    }

    // Whether the name is a 1.32 one of the kind `flag` that the script does not declare.
    bool missingFrom126(const JassName& info, std::uint8_t flag) {
        if ((info.flags & flag) == 0) return false;
        const auto index = static_cast<std::size_t>(info.index);
        if (declared_[index] != 0) return false;
        if (firstPass_ && consulted_[index] == 0) {
            consulted_[index] = 1;
            consultedList_.push_back(index);
        }
        return true;
    }

    void report(FindingKind kind, std::string_view name) {
        plan_->findings.push_back({kind, number_, std::string(name)});
    }

    void commit() {
        switch (action_) {
        case Action::Remove:
            plan_->changes.push_back({number_, true, {}});
            return;
        case Action::Comment: {
            const std::size_t at = tokens_[0].begin;
            std::string text(line_.substr(0, at));
            text += "//";
            text += line_.substr(at);
            plan_->changes.push_back({number_, false, std::move(text)});
            return;
        }
        case Action::Edit:
            break;
        }
        if (edits_.empty()) return;
        std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        std::string text;
        text.reserve(line_.size());
        std::size_t copied = 0;
        for (const Edit& edit : edits_) {
            assert(edit.begin >= copied && edit.end >= edit.begin);
            text.append(line_.substr(copied, edit.begin - copied));
            text.append(edit.text);
            copied = edit.end;
        }
        text.append(line_.substr(copied));
        plan_->changes.push_back({number_, false, std::move(text)});
    }

    std::string_view text(std::size_t i) const {
        return line_.substr(tokens_[i].begin, tokens_[i].end - tokens_[i].begin);
    }
    bool isIdentifier(std::size_t i) const { return i < codeEnd_ && tokens_[i].kind == JassTokenKind::Identifier; }
    bool isWord(std::size_t i, std::string_view word) const { return isIdentifier(i) && text(i) == word; }
    bool isPunctuation(std::size_t i, char c) const {
        return i < codeEnd_ && tokens_[i].kind == JassTokenKind::Punctuation &&
               tokens_[i].end == tokens_[i].begin + 1 && line_[tokens_[i].begin] == c;
    }

    enum class Action { Edit, Remove, Comment };

    std::string_view script_;
    const ScriptContext& context_;
    std::vector<std::uint8_t>& declared_;  // by name table index: the script declares this 1.32 name
    std::vector<std::uint8_t> consulted_;  // by name table index: taken for missing in the first pass
    std::vector<std::size_t> consultedList_;  // the same names, each once
    const bool firstPass_;
    ScriptPlan* plan_ = nullptr;

    // Across lines.
    std::string_view function_;  // the function the line is in; empty outside
    bool inGlobals_ = false;
    bool inString_ = false;  // a string runs on from an earlier line

    // The line being planned; the vectors are kept to spare allocations.
    std::string_view line_;
    std::size_t number_ = 0;
    std::vector<JassToken> tokens_;
    std::size_t codeEnd_ = 0;               // tokens before the comment
    std::vector<std::size_t> match_;        // for ( and [: the index of the closing one; npos for the rest
    std::vector<std::size_t> stack_;
    std::vector<std::pair<std::size_t, std::size_t>> arguments_;
    // For the comma before a dropped skin argument: the call's closing
    // parenthesis, where the scan goes on; npos elsewhere. Set up only on a
    // line with a skin call.
    std::vector<std::size_t> droppedTo_;
    bool anyDropped_ = false;
    std::vector<Edit> edits_;
    Action action_ = Action::Edit;
};

}  // namespace

FindingClass findingClass(FindingKind kind) {
    switch (kind) {
    case FindingKind::SkinNativeReplaced:
    case FindingKind::PriorityCallRemoved:
    case FindingKind::MissingCallCommented:
    case FindingKind::SetupSlotCallCommented:
    case FindingKind::SetupCountLowered:
        return FindingClass::Fixed;
    case FindingKind::MissingFunctionUsed:
    case FindingKind::GroupResultUsed:
    case FindingKind::MissingTypeUsed:
    case FindingKind::MissingGlobalUsed:
        return FindingClass::Error;
    case FindingKind::PlayerLiteralOutsideSetup:
    case FindingKind::UnparsableLine:
        return FindingClass::Warning;
    }
    return FindingClass::Warning;
}

std::size_t countFindings(const ScriptPlan& plan, FindingKind kind) {
    return static_cast<std::size_t>(std::count_if(plan.findings.begin(), plan.findings.end(),
                                                  [kind](const ScriptFinding& f) { return f.kind == kind; }));
}

ScriptPlan planScript(std::string_view script, const ScriptContext& context) {
    ScriptPlan plan;
    std::vector<std::uint8_t> declared(jassNameCount(), 0);
    Planner first(script, context, declared, true);
    first.run(plan);
    if (first.usedBeforeDeclared()) {
        plan = ScriptPlan{};
        Planner second(script, context, declared, false);
        second.run(plan);
    }
    return plan;
}

std::string applyScriptPlan(std::string_view script, const ScriptPlan& plan) {
    std::string out;
    out.reserve(script.size() + 2 * plan.changes.size());
    std::size_t pos = 0;     // start of line `number`
    std::size_t number = 1;
    std::size_t copied = 0;  // script bytes before this are in `out`
    for (const ScriptLineChange& change : plan.changes) {
        assert(change.line >= number);
        for (; number < change.line; ++number) {
            const std::size_t feed = script.find('\n', pos);
            assert(feed != npos);
            pos = feed + 1;
        }
        const std::size_t feed = script.find('\n', pos);
        const std::size_t next = feed == npos ? script.size() : feed + 1;
        const std::size_t contentEnd =
            feed == npos ? script.size() : (feed > pos && script[feed - 1] == '\r' ? feed - 1 : feed);
        out.append(script.substr(copied, pos - copied));
        if (!change.removed) {
            out.append(change.text);
            out.append(script.substr(contentEnd, next - contentEnd));
        }
        copied = next;
        pos = next;
        ++number;
    }
    out.append(script.substr(copied));
    return out;
}

void convertScript(CStreamReader& stream, const ScriptContext& context, ScriptPlan& plan) {
    const std::string script = stream.takeContents();
    plan = planScript(script, context);
    stream.resetForWriting();
    if (plan.changes.empty()) {
        stream.write(script.data(), static_cast<std::streamsize>(script.size()));
    } else {
        const std::string rewritten = applyScriptPlan(script, plan);
        stream.write(rewritten.data(), static_cast<std::streamsize>(rewritten.size()));
    }
}

}  // namespace w3x::script
