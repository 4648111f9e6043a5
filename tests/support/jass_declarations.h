#pragma once

// A check the tests own, written apart from the rewriter's reading: in a
// JASS script, is every name declared before its use, with as many
// arguments as its declaration takes, and declared once? It looks at the
// names a rewrite answers for: those that 1.32 declares and 1.26 lacks, and
// those the script declares itself (its functions, natives, globals, types).
// A name that 1.26 declares is declared; any other name (a fixture's free
// variable such as `u`) is let be.
//
// Each problem is "KIND NAME" with KIND one of: undeclared (a name 1.26
// lacks that the script never declares before its use), early (used before
// the script declares it), arguments (called with another number of
// arguments than its declaration takes), twice (declared twice).

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/jass_names.h"

namespace w3x::testing {

namespace jass_check {

struct Token {
    std::string text;
    char kind;  // 'i' identifier, 'p' punctuation, 'v' any other value (number, string, raw code)
};

inline bool identifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool identifierPart(char c) { return identifierStart(c) || (c >= '0' && c <= '9'); }

// The statements of the script as token lists: a line ends at CR LF, LF or
// CR; a string runs on over line ends.
inline std::vector<std::vector<Token>> statements(std::string_view s) {
    std::vector<std::vector<Token>> out(1);
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\r' || c == '\n') {
            if (!out.back().empty()) out.emplace_back();
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\r' && s[i] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            std::size_t j = i + 1;
            while (j < s.size() && s[j] != c) j += s[j] == '\\' ? 2 : 1;
            out.back().push_back({"", 'v'});
            i = j + 1;
        } else if (identifierStart(c)) {
            std::size_t j = i;
            while (j < s.size() && identifierPart(s[j])) ++j;
            out.back().push_back({std::string(s.substr(i, j - i)), 'i'});
            i = j;
        } else if ((c >= '0' && c <= '9') || c == '$' || (c == '.' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')) {
            std::size_t j = i + 1;
            while (j < s.size() && (identifierPart(s[j]) || s[j] == '.')) ++j;
            out.back().push_back({"", 'v'});
            i = j;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else {
            out.back().push_back({std::string(1, c), 'p'});
            ++i;
        }
    }
    return out;
}

inline bool isKeyword(const std::string& w) {
    static const std::set<std::string> keywords = {
        "and",      "array",  "call",     "constant", "debug",  "else",      "elseif",  "endfunction",
        "endglobals", "endif", "endloop", "exitwhen", "extends", "false",    "function", "globals",
        "if",       "local",  "loop",     "native",   "not",    "nothing",   "null",    "or",
        "return",   "returns", "set",     "takes",    "then",   "true",      "type",    "integer",
        "real",     "boolean", "string",  "code",     "handle"};
    return keywords.count(w) != 0;
}

// The number of top-level arguments of the call whose ( is at `open`.
inline std::size_t argumentCount(const std::vector<Token>& t, std::size_t open) {
    int depth = 0;
    std::size_t count = 0;
    bool any = false;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].text == "(" || t[i].text == "[") ++depth;
        if (t[i].text == ")" || t[i].text == "]") {
            if (--depth == 0) break;
        }
        if (i > open) any = true;
        if (depth == 1 && t[i].text == ",") ++count;
    }
    return any ? count + 1 : 0;
}

}  // namespace jass_check

inline std::set<std::string> declarationProblems(std::string_view script) {
    using jass_check::Token;
    const std::vector<std::vector<Token>> list = jass_check::statements(script);
    // Everything the script declares, wherever: its own names.
    std::set<std::string> own;
    bool inGlobals = false;
    for (const auto& t : list) {
        if (t.empty()) continue;
        std::size_t k = t[0].text == "constant" ? 1 : 0;
        if (t[0].text == "globals") inGlobals = true;
        if (t[0].text == "endglobals") inGlobals = false;
        if (k + 1 < t.size() && (t[k].text == "function" || t[k].text == "native" || t[k].text == "type")) {
            if (t[k].text == "function") inGlobals = false;  // a function ends the globals
            own.insert(t[k + 1].text);
        } else if (inGlobals && t[0].kind == 'i' && t[0].text != "globals") {
            std::size_t n = k + 1;
            if (n < t.size() && t[n].text == "array") ++n;
            if (n < t.size()) own.insert(t[n].text);
        }
    }

    std::set<std::string> problems;
    std::map<std::string, std::size_t> functions;  // declared so far, with their parameter counts
    std::set<std::string> declared;                // every name declared so far
    std::set<std::string> locals;
    auto declare = [&](const std::string& name) {
        if (!declared.insert(name).second || script::declaredBy126(name)) problems.insert("twice " + name);
    };
    auto use = [&](const std::string& name) {
        if (jass_check::isKeyword(name) || locals.count(name) != 0 || declared.count(name) != 0) return;
        if (script::declaredBy126(name)) return;
        if (own.count(name) != 0) {
            problems.insert("early " + name);
        } else if ((script::lookupJassName(name).flags & script::kOnly132) != 0) {
            problems.insert("undeclared " + name);
        }
    };
    auto useAll = [&](const std::vector<Token>& t, std::size_t from) {
        for (std::size_t i = from; i < t.size(); ++i) {
            if (t[i].kind != 'i') continue;
            use(t[i].text);
            const auto f = functions.find(t[i].text);
            if (f != functions.end() && i + 1 < t.size() && t[i + 1].text == "(" &&
                jass_check::argumentCount(t, i + 1) != f->second) {
                problems.insert("arguments " + t[i].text);
            }
        }
    };
    inGlobals = false;
    for (const auto& t : list) {
        if (t.empty()) continue;
        const std::size_t k = t[0].text == "constant" ? 1 : 0;
        if (t[0].text == "globals" || t[0].text == "endglobals") {
            inGlobals = t[0].text == "globals";
        } else if (k + 1 < t.size() && t[k].text == "type") {
            declare(t[k + 1].text);
            useAll(t, k + 2);
        } else if (k + 1 < t.size() && (t[k].text == "function" || t[k].text == "native")) {
            const std::string name = t[k + 1].text;
            if (t[k].text == "function") inGlobals = false;
            declare(name);
            locals.clear();
            std::size_t parameters = 0;
            // takes nothing | takes T a, U b ... returns R
            std::size_t i = k + 2;
            if (i < t.size() && t[i].text == "takes") ++i;
            if (i < t.size() && t[i].text == "nothing") ++i;
            while (i + 1 < t.size() && t[i].kind == 'i' && t[i].text != "returns" && t[i + 1].kind == 'i') {
                use(t[i].text);
                locals.insert(t[i + 1].text);
                ++parameters;
                i += 2;
                if (i < t.size() && t[i].text == ",") ++i;
            }
            if (i + 1 < t.size() && t[i].text == "returns") use(t[i + 1].text);
            functions[name] = parameters;
        } else if (t[0].text == "endfunction") {
            locals.clear();
        } else if (t[0].text == "local" && t.size() >= 3) {
            const std::size_t name = t[2].text == "array" ? 3 : 2;
            use(t[1].text);
            if (name + 1 < t.size()) useAll(t, name + 1);
            if (name < t.size()) locals.insert(t[name].text);
        } else if (inGlobals && t[0].kind == 'i') {
            std::size_t name = k + 1;
            if (name < t.size() && t[name].text == "array") ++name;
            use(t[k].text);
            if (name + 1 < t.size()) useAll(t, name + 1);
            if (name < t.size()) declare(t[name].text);
        } else {
            useAll(t, 0);
        }
    }
    return problems;
}

}  // namespace w3x::testing
