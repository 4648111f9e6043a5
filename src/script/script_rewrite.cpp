#include "script/script_rewrite.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "script/jass_names.h"
#include "script/jass_reader.h"
#include "script/jass_tokens.h"
#include "script/script_declarations.h"
#include "script/script_edits.h"
#include "script/script_rules.h"
#include "script/script_stand_ins.h"

namespace w3x::script {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The statement and call rules of script_rewrite.h, one statement at a time,
// over what the script declares (scanned first, script_declarations.h); the
// edits are placed by script_edits.h, the stand-ins written by
// script_stand_ins.h, the game names come from script_rules.h.
class Planner {
public:
    Planner(std::string_view script, const ScriptContext& context)
        : script_(script),
          context_(context),
          lines_(readJassLines(script)),
          statements_(readJassStatements(script, lines_)),
          declarations_(scanDeclarations(script, statements_)),
          editor_(script, lines_, plan_.edits),
          needed_(jassNameCount(), 0) {}

    ScriptPlan run() {
        for (const JassStatement& statement : statements_) planStatement(statement);
        addStandIns(plan_, uses_, declarations_, editor_);
        return std::move(plan_);
    }

private:
    std::string_view statementText(const JassStatement& statement) const {
        return script_.substr(statement.begin, statement.end - statement.begin);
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
        action_ = StatementAction::Edit;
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
                    type == kNoToken ? std::string_view{} : declarations_.typeFor126(text_.token(type));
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
        if (declarations_.lacks(lookupOnly132(name), k132OnlyFunction)) {
            if (isEnemyPriorityCall(name)) {
                action_ = StatementAction::Remove;
                report(FindingKind::PriorityCallRemoved, name);
                return;
            }
            const SkinNative* skin = findSkinNative(name);
            if (skin == nullptr || text_.arguments(open).size() != skin->arguments) {
                action_ = StatementAction::Comment;
                report(FindingKind::MissingCallCommented, name);
                return;
            }
        }
        const bool setup = context_.playerSlotsRemoved && inSetupFunction();
        if (setup && namesSlotBeyond126(name, open)) {
            action_ = StatementAction::Comment;
            report(FindingKind::SetupSlotCallCommented, name);
            return;
        }
        if (declaredBy126(name)) {
            // A real native handed a neutral value in place of a constant it
            // does not know is no safer than not calling it.
            const std::string_view lackingName = findLacking(open + 1, text_.closing(open), true);
            if (!lackingName.empty()) {
                action_ = StatementAction::Comment;
                report(FindingKind::ArgumentCallCommented, lackingName);
                return;
            }
        }
        if (setup && setsSlotCount(name)) {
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
        if (takesSlotThird(name) && arguments.size() >= 3) {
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
            if (declarations_.lacks(info, k132OnlyFunction)) {
                const SkinNative* skin = isReference(i) ? nullptr : findSkinNative(name);
                if (skin != nullptr && skinCallDrop(i, *skin)) continue;
                return name;
            }
            if (globals && declarations_.lacks(info, k132OnlyGlobal)) return name;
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
            if (declarations_.declared[index] != 0) {
                if (declarations_.marked[index] != 0 && (info.flags & k132OnlyType) == 0) {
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
            uses_.firstFunctionUse = std::min(uses_.firstFunctionUse, line_);
            if (!declarations_.groupDeclared[group] && !groupNeeded_[group]) {
                groupNeeded_[group] = true;
                plan_.standInFunctions.push_back(standIn);
            }
            edits_.push_back({text_.tokens()[i].begin, text_.tokens()[i].end, std::move(standIn)});
            report(FindingKind::GroupResultRedirected, name);
            return;
        }
        const std::size_t group = groupStandInIndex(name);
        if (group != npos && declarations_.groupMarked[group]) report(FindingKind::ExactStandInUsed, name);
    }

    bool isGroupResult(std::size_t i, std::size_t callee) const {
        return i != callee && isGroupNative(text_.token(i)) && text_.isPunctuation(i + 1, '(') && !isReference(i);
    }

    bool isReference(std::size_t i) const { return i > 0 && text_.isWord(i - 1, "function"); }

    void need(std::size_t index, std::string_view name, std::vector<std::string>& list) {
        if (&list == &plan_.standInGlobals) {
            uses_.firstGlobalUse = std::min(uses_.firstGlobalUse, line_);
        } else {
            uses_.firstFunctionUse = std::min(uses_.firstFunctionUse, line_);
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

    void report(FindingKind kind, std::string_view name) {
        plan_.findings.push_back({kind, number_, std::string(name)});
    }

    // --- The statement's changes ---------------------------------------------

    void commit(const JassStatement& statement) {
        if (action_ == StatementAction::Edit) {
            for (std::size_t i = 0; i < text_.codeEnd(); ++i) {
                if (text_.isPunctuation(i, '%')) {
                    // a % b needs the operand types to be rewritten (ModuloInteger
                    // or ModuloReal); it stays, and 1.26 refuses the script.
                    report(FindingKind::RemainderOperator, {});
                    break;
                }
            }
        }
        editor_.commit(statement, text_, action_, edits_);
    }

    std::string_view script_;
    const ScriptContext& context_;
    const std::vector<JassLine> lines_;
    const std::vector<JassStatement> statements_;
    const ScriptDeclarations declarations_;
    ScriptPlan plan_;
    ScriptEditor editor_;

    // By name table index: a stand-in of this 1.32 name is declared by this
    // rewrite; the same for GroupAddUnit_1_26 and GroupRemoveUnit_1_26.
    std::vector<std::uint8_t> needed_;
    bool groupNeeded_[kGroupStandInCount] = {};
    StandInUses uses_;

    // Across statements.
    std::string_view function_;  // the function the statement is in; empty outside
    bool inGlobals_ = false;

    // The statement being planned.
    JassStatementText text_;
    std::size_t number_ = 0;
    std::size_t line_ = 0;  // its first line's index
    std::vector<ScriptEdit> edits_;  // in the statement's own offsets
    // For the comma before a dropped skin argument: the call's closing
    // parenthesis, where the scans go on; empty when the statement has none.
    std::vector<std::size_t> jumps_;
    StatementAction action_ = StatementAction::Edit;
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
