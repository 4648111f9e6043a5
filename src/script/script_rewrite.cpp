#include "script/script_rewrite.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

#include "mapinfo/map_versions.h"
#include "script/jass_names.h"
#include "script/jass_reader.h"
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

// GroupAddUnit and GroupRemoveUnit return a boolean in 1.32 (whether the unit
// was added or removed) and nothing in 1.26; where the result is used, a
// stand-in of this name's suffix computes it with 1.26 natives.
bool isGroupNative(std::string_view name) { return name == "GroupAddUnit" || name == "GroupRemoveUnit"; }
constexpr std::string_view kGroupStandInSuffix = "_1_26";
constexpr std::string_view kGroupStandIns[] = {"GroupAddUnit_1_26", "GroupRemoveUnit_1_26"};

std::size_t groupStandInIndex(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kGroupStandIns); ++i) {
        if (kGroupStandIns[i] == name) return i;
    }
    return npos;
}

// The stand-ins' bodies: the answer 1.32 gives, computed before the 1.26
// call. Adding answers true for a unit that is not null and was not in the
// group; removing, for a unit that was in it.
constexpr std::string_view kGroupStandInBodies[] = {
    "    local boolean added = u != null and not IsUnitInGroup(u, g)\n"
    "    call GroupAddUnit(g, u)\n"
    "    return added\n",
    "    local boolean removed = IsUnitInGroup(u, g)\n"
    "    call GroupRemoveUnit(g, u)\n"
    "    return removed\n",
};

// The value a stand-in of the type answers with: what a variable of it holds
// before anything is set.
std::string_view neutralValue(std::string_view type) {
    if (type == "integer") return "0";
    if (type == "real") return "0.0";
    if (type == "boolean") return "false";
    if (type == "string") return "\"\"";
    return "null";
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A change inside the statement being planned, in its own offsets.
struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// What the rewrite does with a whole statement.
enum class Action { Edit, Remove, Comment };

class Planner {
public:
    Planner(std::string_view script, const ScriptContext& context)
        : script_(script),
          context_(context),
          lines_(readJassLines(script)),
          statements_(readJassStatements(script, lines_)),
          declared_(jassNameCount(), 0),
          marked_(jassNameCount(), 0),
          needed_(jassNameCount(), 0) {}

    ScriptPlan run() {
        collectDeclarations();
        for (const JassStatement& statement : statements_) planStatement(statement);
        addStandIns();
        return std::move(plan_);
    }

private:
    std::string_view statementText(const JassStatement& statement) const {
        return script_.substr(statement.begin, statement.end - statement.begin);
    }

    // --- What the script declares, wherever it does -------------------------

    void collectDeclarations() {
        bool inGlobals = false;
        for (const JassStatement& statement : statements_) {
            if (!statement.closed) continue;
            const std::string_view text = statementText(statement);
            if (!inGlobals && !mayDeclare(text)) continue;
            if (!text_.read(text, inGlobals)) continue;
            const bool marked = startsWith(text_.comment(), kStandInMarker);
            switch (text_.kind()) {
                case JassStatementKind::Globals:
                    inGlobals = true;
                    if (globalsLine_ == npos) globalsLine_ = statement.lastLine;
                    break;
                case JassStatementKind::EndGlobals:
                    inGlobals = false;
                    break;
                case JassStatementKind::Function:
                    inGlobals = false;
                    if (firstFunctionLine_ == npos) firstFunctionLine_ = statement.firstLine;
                    [[fallthrough]];
                case JassStatementKind::Native:
                    if (firstDeclarationLine_ == npos) firstDeclarationLine_ = statement.firstLine;
                    declare(marked);
                    break;
                case JassStatementKind::Type:
                    declare(false);
                    break;
                case JassStatementKind::Variable:
                    if (inGlobals) declare(marked);
                    break;
                default:
                    break;
            }
        }
    }

    // Whether the statement's first word can begin a declaration or the
    // globals, so that it needs to be taken apart for them.
    static bool mayDeclare(std::string_view text) {
        const std::size_t start = text.find_first_not_of(" \t\v\f");
        if (start == npos) return false;
        const std::string_view word = text.substr(start);
        for (const std::string_view keyword : {"function", "native", "constant", "type", "globals", "debug"}) {
            if (startsWith(word, keyword)) return true;
        }
        return false;
    }

    void declare(bool marked) {
        if (text_.name() == kNoToken) return;
        const std::string_view name = text_.token(text_.name());
        const JassName info = lookupOnly132(name);
        if ((info.flags & kOnly132) != 0) {
            declared_[static_cast<std::size_t>(info.index)] = 1;
            if (marked) marked_[static_cast<std::size_t>(info.index)] = 1;
            return;
        }
        const std::size_t group = groupStandInIndex(name);
        if (group != npos) {
            groupDeclared_[group] = true;
            if (marked) groupMarked_[group] = true;
        }
    }

    // --- One statement --------------------------------------------------------

    void planStatement(const JassStatement& statement) {
        number_ = statement.firstLine + 1;
        line_ = statement.firstLine;
        if (!statement.closed || !text_.read(statementText(statement), inGlobals_)) {
            report(FindingKind::UnparsableLine, {});
            return;
        }
        edits_.clear();
        jumps_.clear();
        action_ = Action::Edit;
        const std::size_t first = text_.first();
        switch (text_.kind()) {
            case JassStatementKind::Empty:
                return;
            case JassStatementKind::Globals:
                inGlobals_ = true;
                return;
            case JassStatementKind::EndGlobals:
                inGlobals_ = false;
                return;
            case JassStatementKind::Function:
                // A function ends a globals block that has no endglobals.
                inGlobals_ = false;
                if (text_.name() != kNoToken) function_ = text_.token(text_.name());
                scanSignature();
                break;
            case JassStatementKind::Native:
                scanSignature();
                break;
            case JassStatementKind::EndFunction:
                function_ = {};
                return;
            case JassStatementKind::Type:
                // What follows the name: extends and the parent type.
                scanTokens(text_.name() == kNoToken ? first + 1 : text_.name() + 1, text_.codeEnd());
                break;
            case JassStatementKind::Variable:
                planVariable();
                break;
            case JassStatementKind::Call:
                planCall();
                break;
            case JassStatementKind::Other:
                if (text_.isWord(first, "call")) {
                    scanTokens(first + 1, text_.codeEnd(), first + 1);
                } else {
                    scanTokens(first, text_.codeEnd());
                }
                break;
        }
        commit(statement);
    }

    void scanSignature() {
        for (const std::size_t type : text_.signatureTypes()) scanTokens(type, type + 1);
    }

    void planVariable() {
        const std::size_t type = text_.type();
        if (type != kNoToken) scanTokens(type, type + 1);
        const std::size_t value = text_.initialValue();
        const std::size_t end = text_.codeEnd();
        if (value == kNoToken) return;
        if (inGlobals_) {
            // No function of the script is declared before the globals, so a
            // stand-in cannot serve an initial value: it becomes neutral.
            const std::string_view lacking = findLacking(value, end, false);
            if (!lacking.empty()) {
                const std::string_view declaredType =
                    type == kNoToken ? std::string_view{} : typeFor126(text_.token(type));
                const JassToken& from = text_.tokens()[value];
                const JassToken& to = text_.tokens()[end - 1];
                // The line ends of a string that ran on over lines stay, so
                // that line numbers do: empty lines in the globals.
                std::string neutral(neutralValue(declaredType));
                for (const char c : text_.text().substr(from.begin, to.end - from.begin)) {
                    if (c == '\r' || c == '\n') neutral += c;
                }
                edits_.push_back({from.begin, to.end, std::move(neutral)});
                report(FindingKind::InitialValueNeutral, lacking);
                return;
            }
        }
        scanTokens(value, end);
    }

    void planCall() {
        const std::size_t callee = text_.name();
        const std::size_t open = text_.open();
        const std::string_view name = text_.token(callee);
        if (lacking(lookupOnly132(name), k132OnlyFunction)) {
            if (isEnemyPriorityCall(name)) {
                action_ = Action::Remove;
                report(FindingKind::PriorityCallRemoved, name);
                return;
            }
            const SkinNative* skin = findSkinNative(name);
            if (skin == nullptr || text_.arguments(open).size() != skin->arguments) {
                action_ = Action::Comment;
                report(FindingKind::MissingCallCommented, name);
                return;
            }
        }
        const bool setup = context_.playerSlotsRemoved && inSetupFunction();
        if (setup && namesSlotBeyond126(name, open)) {
            action_ = Action::Comment;
            report(FindingKind::SetupSlotCallCommented, name);
            return;
        }
        if (declaredBy126(name)) {
            // A real native handed a neutral value in place of a constant it
            // does not know is no safer than not calling it.
            const std::string_view lackingName = findLacking(open + 1, text_.closing(open), true);
            if (!lackingName.empty()) {
                action_ = Action::Comment;
                report(FindingKind::ArgumentCallCommented, lackingName);
                return;
            }
        }
        if (setup && (name == "SetPlayers" || name == "SetTeams")) {
            const auto arguments = text_.arguments(open);
            const std::optional<std::uint32_t> count =
                arguments.size() == 1 ? literalArgument(arguments[0]) : std::nullopt;
            if (count && *count > kSlots126) {
                const JassToken& literal = text_.tokens()[arguments[0].first];
                edits_.push_back({literal.begin, literal.end, std::string(kPlayerSlots126Text)});
                report(FindingKind::SetupCountLowered, name);
            }
        }
        scanTokens(callee, text_.codeEnd(), callee);
    }

    bool namesSlotBeyond126(std::string_view name, std::size_t open) const {
        for (std::size_t i = open + 1; i < text_.closing(open); ++i) {
            const std::optional<std::uint32_t> slot = playerLiteral(i);
            if (slot && *slot >= kSlots126) return true;
        }
        const auto arguments = text_.arguments(open);
        if (takesSlotFirst(name) && !arguments.empty()) {
            const std::optional<std::uint32_t> slot = literalArgument(arguments[0]);
            if (slot && *slot >= kSlots126) return true;
        }
        // SetStartLocPrio(slot, index, other slot, priority)
        if (name == "SetStartLocPrio" && arguments.size() >= 3) {
            const std::optional<std::uint32_t> slot = literalArgument(arguments[2]);
            if (slot && *slot >= kSlots126) return true;
        }
        return false;
    }

    // The first name in tokens [begin, end) that 1.26 lacks and no rewrite
    // of the statement itself makes good: a function (not a ...WithSkin call
    // that becomes its 1.26 native, whose dropped argument is not looked at),
    // with `globals` a global too, and without it a used result of
    // GroupAddUnit/GroupRemoveUnit. Empty when there is none.
    std::string_view findLacking(std::size_t begin, std::size_t end, bool globals) {
        for (std::size_t i = begin; i < end; ++i) {
            i = jumpFrom(i);
            if (!text_.isIdentifier(i)) continue;
            const std::string_view name = text_.token(i);
            const JassName info = lookupOnly132(name);
            if (info.flags == 0) {
                if (!globals && isGroupResult(i, npos)) return name;
                continue;
            }
            if (lacking(info, k132OnlyFunction)) {
                const SkinNative* skin = isReference(i) ? nullptr : findSkinNative(name);
                if (skin != nullptr && skinCallDrop(i, *skin)) continue;
                return name;
            }
            if (globals && lacking(info, k132OnlyGlobal)) return name;
        }
        return {};
    }

    // Every name in tokens [begin, end): what it is and what becomes of it.
    // `callee` is the function of a call statement, whose result nobody uses.
    void scanTokens(std::size_t begin, std::size_t end, std::size_t callee = npos) {
        for (std::size_t i = begin; i < end; ++i) {
            i = jumpFrom(i);
            if (!text_.isIdentifier(i)) continue;
            const std::string_view name = text_.token(i);
            if (name == "Player") {
                const std::optional<std::uint32_t> slot = playerLiteral(i);
                if (context_.playerSlotsRemoved && slot && *slot >= kSlots126) {
                    std::string literal = "Player(";
                    literal.append(text_.token(i + 2));
                    literal.push_back(')');
                    report(FindingKind::PlayerLiteralOutsideSetup, literal);
                }
                continue;
            }
            const JassName info = lookupOnly132(name);
            if (info.flags == 0) {
                scanOtherName(i, callee);
                continue;
            }
            const auto index = static_cast<std::size_t>(info.index);
            if (declared_[index] != 0) {
                if (marked_[index] != 0 && (info.flags & k132OnlyType) == 0) {
                    report(FindingKind::NeutralStandInUsed, name);
                }
                continue;
            }
            if ((info.flags & k132OnlyFunction) != 0) {
                const SkinNative* skin = isReference(i) ? nullptr : findSkinNative(name);
                if (skin != nullptr && skinCallDrop(i, *skin)) {
                    rewriteSkinCall(i, *skin);
                    report(FindingKind::SkinNativeReplaced, name);
                } else {
                    need(index, name, plan_.standInFunctions);
                    report(FindingKind::StandInFunctionUsed, name);
                }
            } else if ((info.flags & k132OnlyType) != 0) {
                edits_.push_back({text_.tokens()[i].begin, text_.tokens()[i].end, "handle"});
                report(FindingKind::TypeWrittenAsHandle, name);
            } else {
                need(index, name, plan_.standInGlobals);
                report(FindingKind::StandInGlobalUsed, name);
            }
        }
    }

    // A name that 1.32 does not add: GroupAddUnit/GroupRemoveUnit whose
    // result is used, or a use of the tool's own group stand-ins.
    void scanOtherName(std::size_t i, std::size_t callee) {
        const std::string_view name = text_.token(i);
        if (isGroupResult(i, callee)) {
            std::string standIn(name);
            standIn += kGroupStandInSuffix;
            const std::size_t group = groupStandInIndex(standIn);
            firstFunctionUse_ = std::min(firstFunctionUse_, line_);
            if (!groupDeclared_[group] && !groupNeeded_[group]) {
                groupNeeded_[group] = true;
                plan_.standInFunctions.push_back(standIn);
            }
            edits_.push_back({text_.tokens()[i].begin, text_.tokens()[i].end, std::move(standIn)});
            report(FindingKind::GroupResultRedirected, name);
            return;
        }
        const std::size_t group = groupStandInIndex(name);
        if (group != npos && groupMarked_[group]) report(FindingKind::ExactStandInUsed, name);
    }

    bool isGroupResult(std::size_t i, std::size_t callee) const {
        return i != callee && isGroupNative(text_.token(i)) && text_.isPunctuation(i + 1, '(') && !isReference(i);
    }

    bool isReference(std::size_t i) const { return i > 0 && text_.isWord(i - 1, "function"); }

    void need(std::size_t index, std::string_view name, std::vector<std::string>& list) {
        if (&list == &plan_.standInGlobals) {
            firstGlobalUse_ = std::min(firstGlobalUse_, line_);
        } else {
            firstFunctionUse_ = std::min(firstFunctionUse_, line_);
        }
        if (needed_[index] != 0) return;
        needed_[index] = 1;
        list.emplace_back(name);
    }

    // Whether the call at `name` has the skin native's arguments; if so,
    // the scans skip its last argument, which the rewrite drops.
    bool skinCallDrop(std::size_t name, const SkinNative& skin) {
        const std::size_t open = name + 1;
        if (!text_.isPunctuation(open, '(')) return false;
        const auto arguments = text_.arguments(open);
        if (arguments.size() != skin.arguments) return false;
        // A skin that is a string running on over lines stays (and the
        // native with it), so that line numbers do.
        const std::size_t from = text_.tokens()[arguments.back().first - 1].begin;
        const std::size_t to = text_.tokens()[text_.closing(open)].begin;
        const std::string_view skinText = text_.text().substr(from, to - from);
        if (skinText.find('\n') != npos || skinText.find('\r') != npos) return false;
        if (jumps_.empty()) jumps_.assign(text_.codeEnd(), npos);
        jumps_[arguments.back().first - 1] = text_.closing(open);
        return true;
    }

    // name(arguments, skin) -> native126(arguments), after skinCallDrop.
    void rewriteSkinCall(std::size_t name, const SkinNative& skin) {
        const std::size_t open = name + 1;
        const std::size_t comma = text_.arguments(open).back().first - 1;
        const std::size_t close = text_.closing(open);
        edits_.push_back({text_.tokens()[name].begin, text_.tokens()[name].end, std::string(skin.native126)});
        edits_.push_back({text_.tokens()[comma].begin, text_.tokens()[close].begin, {}});
    }

    // Where a scan at token i goes on: past a dropped skin argument.
    std::size_t jumpFrom(std::size_t i) const {
        while (!jumps_.empty() && i < jumps_.size() && jumps_[i] != npos) i = jumps_[i];
        return i;
    }

    // The value of an argument when it is one integer literal.
    std::optional<std::uint32_t> literalArgument(std::pair<std::size_t, std::size_t> argument) const {
        const auto [first, last] = argument;
        if (last != first + 1 || text_.tokens()[first].kind != JassTokenKind::Integer) return std::nullopt;
        return jassIntegerValue(text_.token(first));
    }

    // N when the tokens from `i` are Player ( N ) with N an integer literal.
    std::optional<std::uint32_t> playerLiteral(std::size_t i) const {
        if (!text_.isWord(i, "Player") || !text_.isPunctuation(i + 1, '(') || i + 3 >= text_.codeEnd() ||
            text_.tokens()[i + 2].kind != JassTokenKind::Integer || !text_.isPunctuation(i + 3, ')')) {
            return std::nullopt;
        }
        return jassIntegerValue(text_.token(i + 2));
    }

    bool inSetupFunction() const {
        return std::find(std::begin(kSetupFunctions), std::end(kSetupFunctions), function_) !=
               std::end(kSetupFunctions);
    }

    // Whether the name is a 1.32 one of the kind `flag` that the script does not declare.
    bool lacking(const JassName& info, std::uint8_t flag) const {
        return (info.flags & flag) != 0 && declared_[static_cast<std::size_t>(info.index)] == 0;
    }

    // A type as 1.26 takes it: one 1.26 lacks is written handle.
    std::string_view typeFor126(std::string_view type) const {
        return lacking(lookupOnly132(type), k132OnlyType) ? std::string_view{"handle"} : type;
    }

    void report(FindingKind kind, std::string_view name) {
        plan_.findings.push_back({kind, number_, std::string(name)});
    }

    // --- The changes of a statement -----------------------------------------

    void commit(const JassStatement& statement) {
        switch (action_) {
            case Action::Remove:
                plan_.edits.push_back({lines_[statement.firstLine].begin, lines_[statement.lastLine].end, {}});
                return;
            case Action::Comment:
                commentOut(statement);
                return;
            case Action::Edit:
                break;
        }
        for (std::size_t i = 0; i < text_.codeEnd(); ++i) {
            if (text_.isPunctuation(i, '%')) {
                // a % b needs the operand types to be rewritten (ModuloInteger
                // or ModuloReal); it stays, and 1.26 refuses the script.
                report(FindingKind::RemainderOperator, {});
                break;
            }
        }
        // A skin call's two edits come before those inside its arguments.
        std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        for (Edit& edit : edits_) {
            plan_.edits.push_back({statement.begin + edit.begin, statement.begin + edit.end, std::move(edit.text)});
        }
    }

    // "//" before the statement on its first line and at the start of every
    // other line of it; a lone CR after a new comment becomes CR LF.
    void commentOut(const JassStatement& statement) {
        for (std::size_t line = statement.firstLine; line <= statement.lastLine; ++line) {
            const std::size_t at =
                line == statement.firstLine ? statement.begin + text_.tokens()[0].begin : lines_[line].begin;
            plan_.edits.push_back({at, at, "//"});
            widenLoneCr(line);
        }
    }

    void widenLoneCr(std::size_t line) {
        const JassLine& l = lines_[line];
        if (l.end == l.contentEnd + 1 && script_[l.contentEnd] == '\r') plan_.edits.push_back({l.contentEnd, l.end, "\r\n"});
    }

    // --- The stand-ins --------------------------------------------------------

    // The line end of the inserted lines: that of the line where they go,
    // CR LF for a lone CR (they carry comments) or none.
    std::string lineEndAt(std::size_t line) const {
        if (line >= lines_.size()) return "\r\n";
        const JassLine& l = lines_[line];
        const std::string_view end = script_.substr(l.contentEnd, l.end - l.contentEnd);
        return end == "\n" ? "\n" : "\r\n";
    }

    std::string standInFunction(std::string_view name, const std::string& eol) const {
        std::string text = "function ";
        text += name;
        text += " takes ";
        const std::size_t group = groupStandInIndex(name);
        if (group != npos) {
            text += "group g, unit u returns boolean ";
            text += kStandInMarker;
            text += eol;
            std::string_view body = kGroupStandInBodies[group];
            for (std::size_t line = body.find('\n'); line != npos; line = body.find('\n')) {
                text += body.substr(0, line);
                text += eol;
                body.remove_prefix(line + 1);
            }
        } else {
            const Only132Declaration declaration = only132Declaration(lookupOnly132(name).index);
            std::string_view types = declaration.parameterTypes;
            if (types.empty()) text += "nothing";
            for (std::size_t k = 1; !types.empty(); ++k) {
                const std::size_t comma = types.find(',');
                if (k > 1) text += ", ";
                text += typeFor126(types.substr(0, comma));
                text += " a" + std::to_string(k);
                types = comma == npos ? std::string_view{} : types.substr(comma + 1);
            }
            const std::string_view result = typeFor126(declaration.type);
            text += " returns ";
            text += result;
            text += ' ';
            text += kStandInMarker;
            text += eol;
            if (result != "nothing") {
                text += "    return ";
                text += neutralValue(result);
                text += eol;
            }
        }
        text += "endfunction";
        text += eol;
        return text;
    }

    std::string standInGlobal(std::string_view name, const std::string& eol) const {
        const Only132Declaration declaration = only132Declaration(lookupOnly132(name).index);
        const std::string_view type = typeFor126(declaration.type);
        std::string text = "    ";
        text += type;
        text += declaration.array ? " array " : " ";
        text += name;
        if (!declaration.array) {
            text += " = ";
            text += neutralValue(type);
        }
        text += ' ';
        text += kStandInMarker;
        text += eol;
        return text;
    }

    // An insertion among the edits, which are in order: after the
    // insertions made there before it, before an edit that replaces what
    // follows.
    void insertEdit(std::size_t at, std::string text) {
        auto place = std::lower_bound(plan_.edits.begin(), plan_.edits.end(), at,
                                      [](const ScriptEdit& edit, std::size_t pos) { return edit.begin < pos; });
        while (place != plan_.edits.end() && place->begin == at && place->end == at) ++place;
        plan_.edits.insert(place, ScriptEdit{at, at, std::move(text)});
    }

    // Where inserted text goes: the start of `line`, or the end of the
    // script (after a line end of its own when the last line has none).
    void insertAt(std::size_t line, std::string text, const std::string& eol) {
        if (line < lines_.size()) {
            insertEdit(lines_[line].begin, std::move(text));
            return;
        }
        if (!lines_.empty() && lines_.back().end == lines_.back().contentEnd) text.insert(0, eol);
        insertEdit(script_.size(), std::move(text));
    }

    void addStandIns() {
        if (!plan_.standInGlobals.empty()) {
            // Globals come before every native and function; a block further
            // on (in a script that does not keep to that) cannot serve them.
            const std::size_t firstAfter = std::min(firstDeclarationLine_, firstGlobalUse_);
            if (globalsLine_ != npos && globalsLine_ < firstAfter) {
                const std::string eol = lineEndAt(globalsLine_);
                std::string text;
                for (const std::string& name : plan_.standInGlobals) text += standInGlobal(name, eol);
                // After the globals line, before whatever follows it.
                const JassLine& line = lines_[globalsLine_];
                if (line.end == line.contentEnd) text.insert(0, eol);
                insertEdit(line.end, std::move(text));
            } else {
                // No globals block: one of their own, before the first native
                // or function.
                const std::size_t at = firstAfter == npos ? lines_.size() : firstAfter;
                const std::string eol = lineEndAt(at);
                std::string text = "globals" + eol;
                for (const std::string& name : plan_.standInGlobals) text += standInGlobal(name, eol);
                text += "endglobals" + eol;
                insertAt(at, std::move(text), eol);
            }
        }
        if (!plan_.standInFunctions.empty()) {
            // Before the first function, after the natives the script
            // declares (a native must come before every function); before
            // the first use in a script that uses them outside functions.
            const std::size_t first = std::min(firstFunctionLine_, firstFunctionUse_);
            const std::size_t at = first == npos ? lines_.size() : first;
            const std::string eol = lineEndAt(at);
            std::string text;
            for (const std::string& name : plan_.standInFunctions) text += standInFunction(name, eol);
            insertAt(at, std::move(text), eol);
        }
    }

    std::string_view script_;
    const ScriptContext& context_;
    const std::vector<JassLine> lines_;
    const std::vector<JassStatement> statements_;
    ScriptPlan plan_;

    // By name table index: the script declares this 1.32 name; with the
    // stand-in marker; a stand-in of it is declared by this rewrite.
    std::vector<std::uint8_t> declared_;
    std::vector<std::uint8_t> marked_;
    std::vector<std::uint8_t> needed_;
    // The same for GroupAddUnit_1_26 and GroupRemoveUnit_1_26.
    bool groupDeclared_[2] = {false, false};
    bool groupMarked_[2] = {false, false};
    bool groupNeeded_[2] = {false, false};

    // Where the stand-ins go: lines, npos when the script has none.
    std::size_t globalsLine_ = npos;           // the first globals line
    std::size_t firstFunctionLine_ = npos;     // the first function's first line
    std::size_t firstDeclarationLine_ = npos;  // the first native's or function's
    std::size_t firstFunctionUse_ = npos;      // the first line served by a function stand-in
    std::size_t firstGlobalUse_ = npos;        // the first line served by a global stand-in

    // Across statements.
    std::string_view function_;  // the function the statement is in; empty outside
    bool inGlobals_ = false;

    // The statement being planned.
    JassStatementText text_;
    std::size_t number_ = 0;
    std::size_t line_ = 0;  // its first line's index
    std::vector<Edit> edits_;
    // For the comma before a dropped skin argument: the call's closing
    // parenthesis, where the scans go on; empty when the statement has none.
    std::vector<std::size_t> jumps_;
    Action action_ = Action::Edit;
};

}  // namespace

FindingClass findingClass(FindingKind kind) {
    switch (kind) {
        case FindingKind::SkinNativeReplaced:
        case FindingKind::PriorityCallRemoved:
        case FindingKind::MissingCallCommented:
        case FindingKind::ArgumentCallCommented:
        case FindingKind::SetupSlotCallCommented:
        case FindingKind::SetupCountLowered:
        case FindingKind::StandInFunctionUsed:
        case FindingKind::StandInGlobalUsed:
        case FindingKind::TypeWrittenAsHandle:
        case FindingKind::GroupResultRedirected:
        case FindingKind::InitialValueNeutral:
            return FindingClass::Fixed;
        case FindingKind::RemainderOperator:
        case FindingKind::UnparsableLine:
            return FindingClass::Error;
        case FindingKind::NeutralStandInUsed:
        case FindingKind::PlayerLiteralOutsideSetup:
            return FindingClass::Warning;
        case FindingKind::ExactStandInUsed:
            return FindingClass::Information;
    }
    return FindingClass::Warning;
}

std::size_t countFindings(const ScriptPlan& plan, FindingKind kind) {
    return static_cast<std::size_t>(std::count_if(plan.findings.begin(), plan.findings.end(),
                                                  [kind](const ScriptFinding& f) { return f.kind == kind; }));
}

bool isGroupStandIn(std::string_view name) { return groupStandInIndex(name) != npos; }

ScriptPlan planScript(std::string_view script, const ScriptContext& context) {
    return Planner(script, context).run();
}

std::string applyScriptPlan(std::string_view script, const ScriptPlan& plan) {
    std::string out;
    std::size_t added = 0;
    for (const ScriptEdit& edit : plan.edits) added += edit.text.size();
    out.reserve(script.size() + added);
    std::size_t copied = 0;
    for (const ScriptEdit& edit : plan.edits) {
        assert(edit.begin >= copied && edit.end >= edit.begin && edit.end <= script.size());
        out.append(script.substr(copied, edit.begin - copied));
        out.append(edit.text);
        copied = edit.end;
    }
    out.append(script.substr(copied));
    return out;
}

std::size_t countNamesLacking126(std::string_view text) {
    std::vector<std::uint8_t> seen(jassNameCount(), 0);
    std::size_t count = 0;
    const std::vector<JassLine> lines = readJassLines(text);
    std::vector<JassToken> tokens;
    for (const JassStatement& statement : readJassStatements(text, lines)) {
        const std::string_view line = text.substr(statement.begin, statement.end - statement.begin);
        tokenizeJassLine(line, tokens);
        for (const JassToken& token : tokens) {
            if (token.kind != JassTokenKind::Identifier) continue;
            const JassName info = lookupOnly132(line.substr(token.begin, token.end - token.begin));
            if (info.flags == 0 || seen[static_cast<std::size_t>(info.index)] != 0) continue;
            seen[static_cast<std::size_t>(info.index)] = 1;
            ++count;
        }
    }
    return count;
}

void convertScript(CStreamReader& stream, const ScriptContext& context, ScriptPlan& plan) {
    const std::string script = stream.takeContents();
    plan = planScript(script, context);
    stream.resetForWriting();
    if (plan.edits.empty()) {
        stream.writeBytes(script);
    } else {
        const std::string rewritten = applyScriptPlan(script, plan);
        stream.writeBytes(rewritten);
    }
}

}  // namespace w3x::script
