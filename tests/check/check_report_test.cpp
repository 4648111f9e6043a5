// The check report on maps built by the map builder: its exit statuses, and
// the tagged line each kind of finding gives, checked in the report as it is
// printed.

#include <gtest/gtest.h>

#include <StormLib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "check/check_fixtures.h"
#include "check/check_map.h"
#include "check/check_report.h"
#include "check/full_summary.h"
#include "mapinfo/map_info.h"
#include "placement/doodads.h"
#include "placement/units.h"
#include "script/script_rewrite.h"
#include "sounds/sounds.h"
#include "support/end_to_end.h"
#include "terrain/terrain.h"
#include "triggers/catalogue_set.h"
#include "triggers/trigger_model.h"

namespace w3x::testing {
namespace {

using mapbuilder::ArchiveEntry;
using mapbuilder::ArchiveOptions;
namespace fx = check;

// What one run of checkMap gave. The status starts at -1, which is none of the values 0, 1 and 2
// the tests expect, so a status that was not set cannot pass for a result. The output stays in the
// console's code page: a UTF-8 text from this source has to go through win1251 or lines before it
// is compared with it.
struct Checked {
    int status = -1;
    std::string output;  // standard output as printed, Windows-1251
};

// A printer that collects the lines in `output`, each with the line end
// the console gives it.
LinePrinter collecting(std::string& output) {
    // The lambda holds a reference to the string and not a copy, so the string has to outlive the
    // printer. The bytes are appended as they come, without a conversion. The line end added here
    // is what hasLine and firstLine later rely on to tell where a line stops.
    return [&output](std::string_view line) {
        output.append(line);
        output += '\n';
    };
}

// Runs checkMap and takes the lines it printed.
Checked checkCapturing(const std::string& path, bool catalogues, const std::string& shownPath = {}) {
    // The printer handed to checkMap writes straight into result.output while the check runs, and
    // the status is stored when it returns. Both parts therefore come from the same run. An empty
    // shownPath is the default; the header test passes a name there and expects it in place of the
    // path that was opened.
    Checked result;
    result.status = checkMap(path, catalogues, shownPath, collecting(result.output));
    return result;
}

// The catalogues of a run: BlzDoNothingNew is a 1.32 action that 1.26 lacks.
void installCatalogues() {
    // The first list stands for the 1.32 catalogue and the second for the 1.26 one. DoNothing is
    // in both, BlzDoNothingNew in the first alone, and a name in neither, such as
    // BlzUnknownToBoth, gives the error that the plain run stops on that function. Tests that
    // check triggers call this before the check, since the lists are not passed to checkMap.
    setCatalogues({{"DoNothing", 0}, {"BlzDoNothingNew", 0}}, {{"DoNothing", 0}});
}

// Takes a list of entries to a finished report: it installs the catalogues, packs the entries into
// m.w3x in a workspace of its own and runs the check on that file. The result holds its own copy
// of the output, so it stays usable after the workspace has gone out of scope at the return.
Checked checkEntries(const std::vector<ArchiveEntry>& entries, bool hm3w = true, bool catalogues = true) {
    // Done even when `catalogues` is false. That flag goes to checkMap and is what makes the
    // report say the catalogue files were not found; the installed lists are the same in both
    // cases.
    installCatalogues();
    Workspace ws;
    ArchiveOptions options;
    // With false the archive is built without the 512-byte header in front, which is what the case
    // NoMapHeader needs. The other cases leave it at true, as a map without the header would add
    // an error of its own and change their status.
    options.hm3wHeader = hm3w;
    ws.buildMap("m.w3x", entries, options);
    return checkCapturing(ws.path("m.w3x"), catalogues);
}

// Looks for the line together with its line end, so a report line that goes on after the expected
// text does not match. The expected text is written in UTF-8 in this source and is converted
// first, because the output is Windows-1251: a Cyrillic letter takes two bytes in the one and a
// single byte in the other.
bool hasLine(const std::string& output, const std::string& utf8Line) {
    return output.find(win1251(utf8Line) + "\n") != std::string::npos;
}

// The clean 1.26 map with one entry set to `bytes`. It serves both for files the clean map has,
// such as war3map.w3i, and for ones it lacks, such as war3map.w3t. As the clean map alone ends
// with status 0, a status of 1 in a case built on this comes from the entry that was set.
std::vector<ArchiveEntry> map126With(const std::string& entry, std::string bytes) {
    std::vector<ArchiveEntry> entries = fx::map126();
    setEntry(entries, entry, std::move(bytes));
    return entries;
}

// The one test here that compares a whole check report of a readable map, so an extra line, a lost
// line or another order of the files fails it. The clean map has no sound list, and its line shows
// that an absent war3map.w3s is information and leaves the status at 0.
TEST(CheckReport, CleanMapOf126ListsEveryFileAsReadAndEndsWithZero) {
    const Checked checked = checkEntries(fx::map126());
    EXPECT_EQ(checked.status, 0);
    // The comparison starts behind the first line end, as the header holds the path of the
    // workspace. If the output had no line end at all, find would give npos, npos + 1 is 0, and
    // the whole output would be compared and shown.
    const std::string expected = lines({
        "[В ПОРЯДКЕ] war3map.w3i: формат 25, редактор 6059; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3map.wtg: классическая разметка, версия 7; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3map.wct: классическая разметка, версия 1; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3mapUnits.doo: формат 8, подверсия 11; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3map.doo: формат 8, подверсия 11; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3map.w3c: версия 0; 1.26 читает его как есть",
        "[В ПОРЯДКЕ] war3map.w3u: формат 2; 1.26 читает его как есть",
        "[СВЕДЕНИЯ] war3map.w3s: нет в карте; игра его не читает, запуск и --full обходятся без него",
        "[В ПОРЯДКЕ] war3map.j: вызывает и использует только то, что есть в 1.26",
        "Итого: ошибок 0 (исправит запуск: 0, исправит --full: 0, не исправит ничто: 0), предупреждений 0",
        "1.26 загрузит и запустит карту: ничего, что ей помешает, не найдено",
    });
    // Everything after the header line, which names the map's path.
    EXPECT_EQ(checked.output.substr(checked.output.find('\n') + 1), expected) << checked.output;
}

// The closing tally counts report lines and not the things they list. The lines below hold 9
// errors for the plain run, 10 for --full and 1 for neither, which makes the 20 of the tally, and
// 2 warnings. The twelve start locations of players 12 to 23, for example, are one line and so one
// error.
TEST(CheckReport, MapOf132ListsWhatEachConversionFixesAndEndsWithOne) {
    const Checked checked = checkEntries(fx::map132());
    EXPECT_EQ(checked.status, 1);
    // Each line is looked for by itself, so neither the order nor a further line matters here,
    // unlike in the test of the clean map. A finding added to the fixture still shows up, because
    // the line with the totals is among those expected.
    for (const char* line : {
             "[ИСПРАВИТ ЗАПУСК] war3map.w3i: формат 31, игра 1.32, редактор 6105; 1.26 читает формат 25, запуск "
             "запишет его",
             "[ИСПРАВИТ ЗАПУСК] war3map.w3i: игроков в слотах 12 и выше: 12 (слоты 12, 13, 14, 15, 16, …); в 1.26 "
             "всего 12 слотов (0–11), запуск удалит лишние",
             "[СВЕДЕНИЯ] war3map.w3i: сил, в списки которых входят слоты 12 и выше: 1; запуск оставляет эти списки "
             "как есть",
             "[ИСПРАВИТ ЗАПУСК] war3map.wtg: разметка редакторов 1.31–1.32, версия 7; 1.26 читает только "
             "классическую разметку, запуск запишет её",
             "[СВЕДЕНИЯ] war3map.wtg: функций и значений, которых нет в 1.26: 1 (триггеры «Spawn»); запуск "
             "отключит записи с ними, а редактор 1.26 не вносит отключённые записи в сценарий",
             "[ИСПРАВИТ ЗАПУСК] war3map.wct: разметка редакторов 1.31–1.32, версия 1; 1.26 читает только "
             "классическую разметку, запуск запишет её",
             "[ИСПРАВИТ ЗАПУСК] war3mapUnits.doo: формат 8, подверсия 11, со скинами игры 1.32 и номерами игроков "
             "редактора на 24 слота; 1.26 читает формат 8 без этого, запуск запишет его",
             "[ИСПРАВИТ ЗАПУСК] war3mapUnits.doo: юнитов и предметов игроков 12–23: 1; запуск отдаст их игрокам "
             "0–11 (номер на 12 меньше)",
             "[ИСПРАВИТ ЗАПУСК] war3mapUnits.doo: стартовых позиций игроков 12–23: 12; запуск их удалит",
             "[ИСПРАВИТ ЗАПУСК] war3map.doo: формат 8, подверсия 11, со скинами игры 1.32; 1.26 читает формат 8 "
             "без этого, запуск запишет его",
             "[ИСПРАВИТ ЗАПУСК] war3map.w3c: версия 0, у камер три поля поворота игры 1.31; 1.26 их не знает, "
             "запуск их уберёт",
             "[ИСПРАВИТ --full] war3map.w3s: формат 3; 1.26 читает только формат 1, --full запишет его",
             "[ПРЕДУПРЕЖДЕНИЕ] war3map.w3s: звуков со встроенными файлами 1.32 (путь через «/», расширение "
             ".flac): 2 из 3; в 1.26 этих файлов нет, и звуки будут молчать",
             "[ИСПРАВИТ --full] war3map.j: вызовы BlzCreateUnitWithSkin, BlzCreateItemWithSkin: 3 (строки 5, 6, "
             "7); в 1.26 их нет, --full заменит их функциями 1.26 без последнего аргумента (скина)",
             "[ИСПРАВИТ --full] war3map.j: вызовы SetEnemyStartLocPrioCount, SetEnemyStartLocPrio: 2 (строки 15, "
             "16); в 1.26 нет приоритетов стартовых позиций врагов, --full удалит эти строки",
             "[ИСПРАВИТ --full] war3map.j: вызовы функций, которых нет в 1.26 (BlzFrameSetVisible): 1 (строки 8); "
             "--full закомментирует эти строки",
             "[ИСПРАВИТ --full] war3map.j: вызовы настройки слотов 12 и выше в config, InitCustomPlayerSlots, "
             "InitCustomTeams, InitAllyPriorities (SetStartLocPrioCount, DefineStartLocation, "
             "SetPlayerSlotAvailable): 3 (строки 17, 22, 23); в 1.26 это нейтральные игроки, --full закомментирует "
             "эти вызовы",
             "[ИСПРАВИТ --full] war3map.j: число игроков или команд больше 12 в config (SetPlayers, SetTeams): 2 "
             "(строки 20, 21); в 1.26 их не больше 12, --full поставит 12",
             "[ИСПРАВИТ --full] war3map.j: функции, которых нет в 1.26, внутри выражений или как ссылки "
             "(BlzGetOriginFrame): 1 (строки 11); --full объявит в сценарии заглушки с теми же именами, которые "
             "возвращают нейтральное значение (0, false, \"\", null)",
             "[ИСПРАВИТ --full] war3map.j: результат GroupAddUnit используется: 1 (строки 9); в 1.26 эти функции "
             "ничего не возвращают, --full возьмёт ответ из замен GroupAddUnit_1_26 и GroupRemoveUnit_1_26, "
             "точных, как в 1.32",
             "[ИСПРАВИТ --full] war3map.j: типы, которых нет в 1.26 (framehandle): 1 (строки 2); --full запишет их "
             "как handle",
             "[ИСПРАВИТ --full] war3map.j: переменные и константы, которых нет в 1.26 (ORIGIN_FRAME_GAME_UI): 1 "
             "(строки 11); --full объявит заглушки с нейтральным значением",
             "[ПРЕДУПРЕЖДЕНИЕ] war3map.j: игроки с номером 12 и выше вне функций настройки (Player(13)): 1 "
             "(строки 6); в 1.26 это нейтральные игроки, --full их не трогает",
             "[ОШИБКА] war3map.j: строк, которые не удалось разобрать: 1 (строки 12); --full оставит их как есть, а "
             "1.26 может отвергнуть из-за них весь сценарий",
             "[СВЕДЕНИЯ] war3mapSkin.txt: файл редакторов новее 1.32; 1.26 его не читает, и он ничему не мешает",
             "Итого: ошибок 20 (исправит запуск: 9, исправит --full: 10, не исправит ничто: 1), предупреждений 2",
             "Часть ошибок не исправит ни запуск, ни --full",
         }) {
        // The expected line and the whole report are printed on a failure, since hasLine gives
        // only true or false and the reason is usually a small difference in wording or in a
        // number.
        EXPECT_TRUE(hasLine(checked.output, line)) << line << "\n--- report:\n" << checked.output;
    }
}

// One map file changed in the clean 1.26 map, and the line it gives.
struct FindingCase {
    // Becomes the last part of the test's name through the lambda at the end of the instantiation.
    // GoogleTest wants these names unique within the suite and made of letters and digits, so no
    // spaces, dots or hyphens.
    const char* name;
    // A function and not a finished list, so a case's map is put together when its test runs and
    // not while the cases are being registered. A fixture function with no parameters can also be
    // given by its name.
    std::function<std::vector<ArchiveEntry>()> entries;
    // The status of the whole map and not of the one line. It is 1 as soon as the report holds an
    // error, also one that a conversion takes care of, and 0 when it holds nothing above a
    // warning. TriggersWithoutCatalogues shows the difference: its line is information, yet the
    // tree layout of its trigger file makes the status 1.
    int status;
    std::string line;
    // These two come last and have defaults, so a case names them only if it is about them:
    // NoMapHeader turns off the header, TriggersWithoutCatalogues the catalogues.
    bool hm3w = true;
    bool catalogues = true;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.name; }

// Empty, as the cases share no set-up: TEST_P needs a fixture class of its own to which the
// parameters are bound, and checkEntries builds a new workspace for each run.
class Findings : public ::testing::TestWithParam<FindingCase> {};

// Only the status and one line are checked. What the other files of the map add to the report is
// left open, which lets a case start from any fixture map.
TEST_P(Findings, GiveTheirTaggedLineAndStatus) {
    const FindingCase& c = GetParam();
    const Checked checked = checkEntries(c.entries(), c.hm3w, c.catalogues);
    EXPECT_EQ(checked.status, c.status) << checked.output;
    EXPECT_TRUE(hasLine(checked.output, c.line)) << c.line << "\n--- report:\n" << checked.output;
}

// Fields not named here keep the defaults of MapInfoFile: players 0 and 1, no flags, script
// language 0. The game version reaches the file only from format 27 on, so for format 26 the last
// two arguments have no effect, and the report line of that case names no game version.
fx::MapInfoFile mapInfoOfFormat(std::int32_t format, std::int32_t editor, std::int32_t major, std::int32_t minor) {
    fx::MapInfoFile file;
    file.format = format;
    file.editorVersion = editor;
    file.gameMajor = major;
    file.gameMinor = minor;
    return file;
}

// The script of script132 as a full conversion writes it: its stand-ins
// declared, their uses the report's to name.
std::vector<ArchiveEntry> mapWithAFullConversionsScript() {
    const std::string script = fx::script132();
    return map126With("war3map.j", script::applyScriptPlan(script, script::planScript(script, {})));
}

// One change to a map for each case, grouped by the file it concerns. A warning or a note here
// goes with status 0 unless the rest of the fixture holds an error, as the maps of 1.31.0 do.
INSTANTIATE_TEST_SUITE_P(
    Check, Findings,
    ::testing::Values(
        FindingCase{"MapInformationMissing",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        removeEntry(entries, "war3map.w3i");
                        return entries;
                    },
                    1, "[ОШИБКА] war3map.w3i: нет в карте; без него 1.26 карту не откроет"},
        FindingCase{"LuaLanguageField",
                    [] {
                        // The format has to be 28 or higher for the script language to be written
                        // at all; the default format 25 has no such field, and the 1 set below
                        // would be lost. Format 31 by itself is one the plain run converts, so
                        // what neither run can help with here is the language.
                        fx::MapInfoFile file = mapInfoOfFormat(31, 6112, 1, 32);
                        file.scriptLanguage = 1;
                        return map126With("war3map.w3i", fx::mapInfo(file));
                    },
                    1,
                    "[ОШИБКА] war3map.w3i: язык сценария карты — Lua; 1.26 знает только JASS, этого не исправит ни "
                    "запуск, ни --full"},
        FindingCase{"LuaScript", [] { return map126With("war3map.lua", "function main() end\n"); }, 1,
                    "[ОШИБКА] war3map.lua: сценарий карты на Lua; 1.26 знает только JASS, этого не исправит ни "
                    "запуск, ни --full"},
        // The files only the editor reads: never an error, as the game does
        // not read them and --full leaves them as they are.
        FindingCase{"CustomTextUnknown", [] { return map126With("war3map.wct", fx::objectData(2)); }, 0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.wct: не файл своего вида (неизвестная версия 2); игра его не читает, "
                    "обычный запуск на нём остановится, --full оставит его как есть"},
        FindingCase{"UnitsThatDoNotReadToTheirEnd",
                    [] {
                        std::string bytes = fx::units({{"hfoo", 0}}, false);
                        // The magic, the format and the sub-version take four bytes each, so
                        // offset 12 is the low byte of the number of units. The file then claims
                        // 127 units while it holds the bytes of one, and reading runs out of data.
                        bytes[12] = '\x7f';
                        return map126With("war3mapUnits.doo", bytes);
                    },
                    0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3mapUnits.doo: не файл своего вида (не читается до конца: «Произошла "
                    "непредвиденная ошибка, возможно карта изначально была повреждена!»); игра его не читает, обычный "
                    "запуск на нём остановится, --full оставит его как есть"},
        FindingCase{"CustomTextOf1310WithAValue",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map1310();
                        // The custom text file ends in 5 where the fixture normally has 0, and the
                        // report treats it as a file that does not read to its end. This is only a
                        // warning; the status 1 of the case comes from the other files of the
                        // 1.31.0 map, whose map information and triggers are errors for --full.
                        setEntry(entries, "war3map.wct", fx::customText1310(5));
                        return entries;
                    },
                    1,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.wct: не файл своего вида (не читается до конца: «Произошла "
                    "непредвиденная ошибка, возможно карта изначально была повреждена!»); игра его не читает, обычный "
                    "запуск на нём остановится, --full оставит его как есть"},
        FindingCase{"TriggersOfAnotherMagic",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        std::string bytes = minimalTriggers();
                        // Only the four magic bytes change, the rest stays a readable classic
                        // file. The plain run still converts it, because triggerFileVersion skips
                        // the magic without looking at it, while --full goes by the magic and
                        // leaves the file alone. The report line has to state both outcomes.
                        bytes.replace(0, 4, "XXXX");
                        setEntry(entries, "war3map.wtg", bytes);
                        return entries;
                    },
                    0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.wtg: не файл своего вида (в начале не та сигнатура); игра его не "
                    "читает, обычный запуск его преобразует, --full оставит его как есть"},
        FindingCase{"CustomTextWithTriggersLeft",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        // The length 8 is given because the literal holds zero bytes: without it
                        // the string would end after the 0x07. Behind the version the classic
                        // layout needs at least 16 bytes, the counts of categories, variables and
                        // triggers and one value between them. The 14 zero bytes are two short, so
                        // the trigger file cannot be read, and the readable custom text file is
                        // left with it.
                        setEntry(entries, "war3map.wtg", std::string("WTG!\x07\0\0\0", 8) + std::string(14, '\0'));
                        return entries;
                    },
                    0, "[ПРЕДУПРЕЖДЕНИЕ] war3map.wct: --full оставит его как есть вместе с war3map.wtg; игра его не читает"},
        FindingCase{"CamerasMissing",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        // An absent camera file is information, while an absent trigger file in
                        // the next case is a warning. The game reads neither; the difference is
                        // that the plain run does without the first and stops without the second.
                        removeEntry(entries, "war3map.w3c");
                        return entries;
                    },
                    0, "[СВЕДЕНИЯ] war3map.w3c: нет в карте; игра его не читает, запуск и --full обходятся без него"},
        FindingCase{"TriggersMissing",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        removeEntry(entries, "war3map.wtg");
                        return entries;
                    },
                    0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.wtg: нет в карте; игра его не читает, обычный запуск без него остановится, "
                    "--full преобразует карту без него"},
        FindingCase{"UnitsMissingBesideWhatThePlainRunFixes",
                    [] {
                        std::vector<ArchiveEntry> entries =
                            map126With("war3map.w3i", fx::mapInfo(mapInfoOfFormat(28, 6072, 1, 31)));
                        // The map information set above is of a format the plain run converts.
                        // With the units file gone as well, the closing line must name --full as
                        // the run that deals with the errors, and no longer the plain one. The
                        // case checks that closing line and not the line of a file.
                        removeEntry(entries, "war3mapUnits.doo");
                        return entries;
                    },
                    1, "Все ошибки исправит запуск с --full"},
        FindingCase{"FunctionTheCatalogueLacks",
                    [] { return map126With("war3map.wtg", fx::treeTriggers("BlzUnknownToBoth")); }, 1,
                    "[ОШИБКА] war3map.wtg: обычный запуск остановится на нём: «Отсутствуют данные о функции: "
                    "BlzUnknownToBoth»"},
        FindingCase{"EntriesDisabledByAnEarlierRun",
                    [] {
                        // The trigger file of a map that was already converted: the action's name
                        // is the note the converter leaves, and the 0 is the fixture's isEnabled.
                        // The report has to recognise the function inside the note and count it as
                        // disabled, which is information and keeps the status at 0.
                        return map126With("war3map.wtg",
                                          fx::classicTriggers(fx::note("Init", "BlzDoNothingNew"), 0));
                    },
                    0,
                    "[СВЕДЕНИЯ] war3map.wtg: функций, которых нет в 1.26, в отключённых записях: 1 (триггеры "
                    "«Init»); редактор 1.26 не вносит отключённые записи в сценарий"},
        FindingCase{"TriggerNameShownInTheConsolesCodePage",
                    [] {
                        // The fixture's trigger is called Init, yet the line names «Волна 1»: the
                        // name shown is the one inside the note and not that of the trigger
                        // record. Being Cyrillic, it also checks that the name is printed in
                        // Windows-1251 like the words around it, where a Latin name would look the
                        // same in both encodings.
                        return map126With("war3map.wtg",
                                          fx::classicTriggers(fx::note("Волна 1", "BlzDoNothingNew"), 0));
                    },
                    0,
                    "[СВЕДЕНИЯ] war3map.wtg: функций, которых нет в 1.26, в отключённых записях: 1 (триггеры "
                    "«Волна 1»); редактор 1.26 не вносит отключённые записи в сценарий"},
        FindingCase{"TriggersWithoutCatalogues",
                    [] { return map126With("war3map.wtg", fx::treeTriggers("BlzDoNothingNew")); }, 1,
                    "[СВЕДЕНИЯ] war3map.wtg: файлы TriggerData_JNGP_32.txt и TriggerData_JNGP_26.txt не найдены, "
                    "записи триггеров не проверены",
                    true, false},
        FindingCase{"DoodadsOfUnknownFormat", [] { return map126With("war3map.doo", fx::doodads(false, 9)); }, 1,
                    "[ОШИБКА] war3map.doo: неизвестный формат 9; 1.26 читает форматы до 8"},
        FindingCase{"ItemDataOf132", [] { return map126With("war3map.w3t", fx::objectData(2)); }, 0,
                    "[В ПОРЯДКЕ] war3map.w3t: формат 2; 1.26 читает его как есть"},
        FindingCase{"SoundsOf126", [] { return map126With("war3map.w3s", fx::sounds(1, {"Sound\\Horn.wav"})); }, 0,
                    "[В ПОРЯДКЕ] war3map.w3s: формат 1; 1.26 читает его как есть"},
        FindingCase{"SoundsOf1320", [] { return map126With("war3map.w3s", fx::sounds(2, {"Sound\\Horn.wav"})); }, 1,
                    "[ИСПРАВИТ --full] war3map.w3s: формат 2; 1.26 читает только формат 1, --full запишет его"},
        FindingCase{"SoundsOfUnknownFormat", [] { return map126With("war3map.w3s", fx::objectData(4)); }, 0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.w3s: не файл своего вида (неизвестная версия 4); игра его не читает, "
                    "обычный запуск его не трогает, --full оставит его как есть"},
        FindingCase{"SoundsTooShortToStateTheirFormat", [] { return map126With("war3map.w3s", "\x01\x00"); }, 0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.w3s: не файл своего вида (не читается до конца: «Произошла "
                    "непредвиденная ошибка, возможно карта изначально была повреждена!»); игра его не читает, обычный "
                    "запуск его не трогает, --full оставит его как есть"},
        FindingCase{"NoScript",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        // The game starts a map by its script, yet its absence is a warning and
                        // the status stays 0, since the 1.26 editor writes the script when it
                        // saves the map.
                        removeEntry(entries, "war3map.j");
                        return entries;
                    },
                    0,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.j: нет в карте; игра запускает карту по нему (редактор 1.26 пишет его, "
                    "когда сохраняет карту)"},
        FindingCase{"ScriptSetupLeftByAPlainRun", [] { return map126With("war3map.j", fx::script132()); }, 1,
                    "[ОШИБКА] war3map.j: вызовы настройки слотов 12 и выше в config, InitCustomPlayerSlots, "
                    "InitCustomTeams, InitAllyPriorities (SetStartLocPrioCount, DefineStartLocation, "
                    "SetPlayerSlotAvailable): 3 (строки 17, 22, 23); в 1.26 это нейтральные игроки, а в "
                    "war3map.w3i этих слотов уже нет, и --full эту настройку не тронет: преобразуйте с --full "
                    "исходную карту"},
        FindingCase{"ScriptCountsLeftByAPlainRun", [] { return map126With("war3map.j", fx::script132()); }, 1,
                    "[ОШИБКА] war3map.j: число игроков или команд больше 12 в config (SetPlayers, SetTeams): 2 "
                    "(строки 20, 21); в 1.26 их не больше 12, а в war3map.w3i слотов 12 и выше уже нет, и --full это "
                    "число не тронет: преобразуйте с --full исходную карту"},
        // The game's own script files in the map: a warning with the names
        // 1.26 lacks that they hold, declared or used.
        FindingCase{"OwnCommonJ",
                    [] {
                        // The count of 2 in the expected line is framehandle and
                        // BlzGetFrameByName. framehandle occurs twice, as a declared type and as a
                        // return type, and counts once; GetUnitX is known to 1.26;
                        // BlzFrameSetVisible stands in a comment and is not counted.
                        return map126With("Scripts\\common.j",
                                          "type framehandle extends handle\n"
                                          "native BlzGetFrameByName takes string name, integer context returns "
                                          "framehandle\n"
                                          "constant native GetUnitX takes unit whichUnit returns real\n"
                                          "// BlzFrameSetVisible\n");
                    },
                    0,
                    "[ПРЕДУПРЕЖДЕНИЕ] Scripts\\common.j: своя копия файла игры; 1.26 может загрузить её вместо своей, "
                    "а имён, которых нет в 1.26, в ней: 2"},
        // The operator % stops 1.26 and nothing rewrites it; a statement
        // that cannot be taken apart is an error too.
        FindingCase{"RemainderOperator",
                    [] {
                        return map126With("war3map.j",
                                          "function main takes nothing returns nothing\n"
                                          "    local integer i = 7 % 3\n"
                                          "    call DisplayTextToPlayer(Player(0), 0, 0, \"50 % off\")\n"
                                          "endfunction\n");
                    },
                    1,
                    "[ОШИБКА] war3map.j: оператор остатка % (появился в Reforged): 1 (строки 2); 1.26 отвергнет из-за "
                    "него весь сценарий, а --full его не перепишет: замените его вызовом ModuloInteger или "
                    "ModuloReal"},
        FindingCase{"ScriptInScriptsFolder",
                    [] {
                        std::vector<ArchiveEntry> entries = fx::map126();
                        // The script at the root is taken out, so the one in the Scripts folder is
                        // the map's only script. The report line must then carry the path of the
                        // entry it looked at, and the line number 2 counts from the start of that
                        // entry.
                        removeEntry(entries, "war3map.j");
                        setEntry(entries, "Scripts\\war3map.j",
                                 "function main takes nothing returns nothing\n"
                                 "    call BlzFrameSetVisible(null, true)\n"
                                 "endfunction\n");
                        return entries;
                    },
                    1,
                    "[ИСПРАВИТ --full] Scripts\\war3map.j: вызовы функций, которых нет в 1.26 (BlzFrameSetVisible): 1 "
                    "(строки 2); --full закомментирует эти строки"},
        // What the full conversion's stand-ins leave: a warning for the
        // neutral answers, information for the exact group results.
        FindingCase{"NeutralStandInsOfAFullConversion", mapWithAFullConversionsScript, 1,
                    "[ПРЕДУПРЕЖДЕНИЕ] war3map.j: имена, которых нет в 1.26, отвечают нейтральным значением заглушек "
                    "--full: использований 2, имён 2 (BlzGetOriginFrame, ORIGIN_FRAME_GAME_UI; строки 20); то, чему "
                    "они служат, в 1.26 не работает"},
        FindingCase{"ExactStandInsOfAFullConversion", mapWithAFullConversionsScript, 1,
                    "[СВЕДЕНИЯ] war3map.j: вызовы замен GroupAddUnit_1_26: 1 (строки 18); они отвечают так же, как "
                    "GroupAddUnit и GroupRemoveUnit в 1.32"},
        FindingCase{"NoMapHeader", [] { return fx::map126(); }, 1,
                    "[ИСПРАВИТ --full] в начале файла нет 512-байтового заголовка HM3W; из него список карт 1.26 "
                    "берёт название карты и число игроков, обычный запуск его не добавляет, --full запишет его",
                    false}),
    [](const auto& info) { return info.param.name; });

// Maps of the editors that only the full conversion takes (1.31.0, 1.33 to
// 2.0), each built from the clean 1.26 map with the files of that editor:
// every line they give, with its tag, and the status. `absent` are starts of
// lines the report must not hold.
struct NewerMapCase {
    // Used by PrintTo and by the name generator of the suite, as in FindingCase: unique, letters
    // and digits.
    const char* name;
    std::function<std::vector<ArchiveEntry>()> entries;
    int status;
    // Unlike a FindingCase, a case here can expect several lines, because one file of a newer
    // editor often gives more than one finding: its format, its slots, its flags and its camera
    // zoom are reported apart.
    std::vector<std::string> lines;
    std::vector<std::string> absent = {};
};

void PrintTo(const NewerMapCase& c, std::ostream* os) { *os << c.name; }

class NewerEditorMaps : public ::testing::TestWithParam<NewerMapCase> {};

TEST_P(NewerEditorMaps, GiveTheirTaggedLinesAndStatus) {
    const NewerMapCase& c = GetParam();
    const Checked checked = checkEntries(c.entries());
    EXPECT_EQ(checked.status, c.status) << checked.output;
    for (const std::string& line : c.lines) {
        EXPECT_TRUE(hasLine(checked.output, line)) << line << "\n--- report:\n" << checked.output;
    }
    // The line end put in front ties the text to the start of a report line, so the same words
    // further inside a line do not count. The header is the first line and has none in front, so
    // it is not looked at. As only the start is given, a line is ruled out whatever it goes on to
    // say.
    for (const std::string& start : c.absent) {
        EXPECT_EQ(checked.output.find("\n" + win1251(start)), std::string::npos) << start << "\n" << checked.output;
    }
}

std::vector<ArchiveEntry> map126WithAll(std::initializer_list<std::pair<const char*, std::string>> files) {
    // For the cases that need a pair of files, such as object data with its skin file. The
    // elements of an initializer list are const, so the bytes are copied into the entries.
    std::vector<ArchiveEntry> entries = fx::map126();
    for (const auto& [entry, bytes] : files) setEntry(entries, entry, bytes);
    return entries;
}

fx::MapInfoFile mapInfoOf20(std::int32_t format, std::int32_t editor, std::uint32_t flags,
                            std::vector<std::int32_t> players) {
    // The game version is fixed at 2.0 also for format 34, which no run converts: the report can
    // still name game and editor of such a file. The flags are passed through as a whole, those
    // 1.26 knows included; the report picks out the others.
    fx::MapInfoFile file = mapInfoOfFormat(format, editor, 2, 0);
    file.flags = flags;
    file.players = std::move(players);
    return file;
}

// Shared by two cases whose main file differs, format 3 in one and format 2 in the other. The text
// is the same in both since it speaks of the skin file alone. The tag counts it as an error, so
// the status is 1 even where the main file is fine as it is.
const char kSkinMerged[] =
    "[ИСПРАВИТ --full] war3mapSkin.w3u: формат 3, внешний вид объектов (названия, модели, значки, подсказки); "
    "1.26 этот файл не читает, и без него всё это пропадёт: --full перенесёт его в war3map.w3u и удалит файл";

INSTANTIATE_TEST_SUITE_P(
    Check, NewerEditorMaps,
    ::testing::Values(
        NewerMapCase{"MapInformationOf1310WithoutGameVersion",
                     [] { return map126With("war3map.w3i", fx::mapInfo(mapInfoOfFormat(26, 6071, 1, 31))); }, 1,
                     {"[ИСПРАВИТ --full] war3map.w3i: формат 26, редактор 6071; 1.26 читает формат 25, обычный запуск "
                      "на этом формате (редактор 1.31.0) остановится, --full запишет его"}},
        NewerMapCase{"TriggerPairOf1310", fx::map1310, 1,
                     {"[ИСПРАВИТ --full] war3map.w3i: формат 27, игра 1.31, редактор 6071; 1.26 читает формат 25, "
                      "обычный запуск на этом формате (редактор 1.31.0) остановится, --full запишет его",
                      "[ИСПРАВИТ --full] war3map.wtg: разметка редактора 1.31.0 (0x80000001), версия 7; 1.26 читает "
                      "только классическую разметку, обычный запуск на ней остановится, --full запишет её",
                      "[ИСПРАВИТ --full] war3map.wct: разметка редактора 1.31.0 (0x80000001), версия 1; 1.26 читает "
                      "только классическую разметку, обычный запуск на ней остановится, --full запишет её",
                      "[В ПОРЯДКЕ] war3map.j: вызывает и использует только то, что есть в 1.26"}},
        // The walk of a 1.31.0 tree finds what 1.26 lacks as in a 1.32 one.
        NewerMapCase{"TriggersOf1310Walked",
                     [] {
                         std::vector<ArchiveEntry> entries = fx::map1310();
                         // The same tree as the 1.32 editor's under the other marker, with an
                         // action that 1.26 lacks. The expected text matches the one in the test
                         // of the 1.32 map, so the walk of the entries may not depend on the
                         // marker.
                         setEntry(entries, "war3map.wtg", fx::treeTriggers("BlzDoNothingNew", fx::kTreeMarker1310));
                         return entries;
                     },
                     1,
                     {"[СВЕДЕНИЯ] war3map.wtg: функций и значений, которых нет в 1.26: 1 (триггеры «Spawn»); запуск "
                      "отключит записи с ними, а редактор 1.26 не вносит отключённые записи в сценарий"}},
        NewerMapCase{"TriggersOf1310OfAnotherSubVersion",
                     [] {
                         std::string bytes = fx::treeTriggers("DoNothing", fx::kTreeMarker1310);
                         // Offset 8 is the low byte of the sub-version, behind the magic and the
                         // marker of four bytes each, and changes it from 7 to 4. Under 0x80000004
                         // the value 4 would be accepted, but triggerVersionReadable takes 7 alone
                         // under 0x80000001. The report therefore prints marker and sub-version
                         // together as the unknown version.
                         bytes[8] = '\x04';
                         return map126With("war3map.wtg", bytes);
                     },
                     0,
                     {"[ПРЕДУПРЕЖДЕНИЕ] war3map.wtg: не файл своего вида (неизвестная версия 0x80000001/4); игра его "
                      "не читает, обычный запуск на нём остановится, --full оставит его как есть"}},
        NewerMapCase{"MapInformationOf203TestBuild",
                     [] { return map126With("war3map.w3i", fx::mapInfo(mapInfoOf20(32, 6116, 0x00280000u, fx::slots0To23()))); },
                     1,
                     {"[ИСПРАВИТ --full] war3map.w3i: формат 32, игра 2.0, редактор 6116; 1.26 читает формат 25, "
                      "обычный запуск на картах новее 1.32 остановится, --full запишет его",
                      "[СВЕДЕНИЯ] war3map.w3i: принудительный масштаб камеры (по умолчанию 1512, наибольший 3000); в "
                      "1.26 карта не может задать масштаб камеры, --full уберёт эти поля",
                      "[СВЕДЕНИЯ] war3map.w3i: флаги карты, которых 1.26 не знает: 0x00280000; запуск и --full копируют "
                      "их как есть",
                      "[ИСПРАВИТ --full] war3map.w3i: игроков в слотах 12 и выше: 12 (слоты 12, 13, 14, 15, 16, …); в "
                      "1.26 всего 12 слотов (0–11), --full удалит лишние",
                      "[СВЕДЕНИЯ] war3map.w3i: сил, в списки которых входят слоты 12 и выше: 1; запуск оставляет эти "
                      "списки как есть"}},
        NewerMapCase{"MapInformationOf204",
                     [] {
                         // Of the four players 0, 12, 1 and 23, the two from slot 12 up are
                         // reported, so the line must say 2 and list 12 and 23. Being short, the
                         // list has no ellipsis, unlike the twelve slots of the case before.
                         fx::MapInfoFile file = mapInfoOf20(33, 6117, 0x00790000u, {0, 12, 1, 23});
                         // The order is default, maximum, minimum. Format 33 stores the three of
                         // them and format 32 the first two, which is why the line of this case
                         // names a smallest value and that of the 2.0.3 case does not. The values
                         // are reported as they stand, even with a minimum above the maximum.
                         file.cameraZoom = {1250, 1300, 1999};
                         return map126With("war3map.w3i", fx::mapInfo(file));
                     },
                     1,
                     {"[ИСПРАВИТ --full] war3map.w3i: формат 33, игра 2.0, редактор 6117; 1.26 читает формат 25, "
                      "обычный запуск на картах новее 1.32 остановится, --full запишет его",
                      "[СВЕДЕНИЯ] war3map.w3i: принудительный масштаб камеры (по умолчанию 1250, наибольший 1300, "
                      "наименьший 1999); в 1.26 карта не может задать масштаб камеры, --full уберёт эти поля",
                      // 0x10000 is a flag of 1.26's.
                      "[СВЕДЕНИЯ] war3map.w3i: флаги карты, которых 1.26 не знает: 0x00780000; запуск и --full копируют "
                      "их как есть",
                      "[ИСПРАВИТ --full] war3map.w3i: игроков в слотах 12 и выше: 2 (слоты 12, 23); в 1.26 всего 12 "
                      "слотов (0–11), --full удалит лишние"}},
        NewerMapCase{"MapInformationNewerThan20",
                     [] { return map126With("war3map.w3i", fx::mapInfo(mapInfoOf20(34, 6118, 0, {0}))); }, 1,
                     {"[ОШИБКА] war3map.w3i: формат 34, игра 2.0, редактор 6118; 1.26 читает формат 25, а форматы новее "
                      "33 (редактор 2.0.4) программа не преобразует: и обычный запуск, и --full на нём остановятся"},
                     {"[СВЕДЕНИЯ] war3map.w3i: принудительный"}},
        NewerMapCase{"UnitObjectDataOf133WithSkin",
                     [] {
                         // Both files change the same object h000, one its umvs and the other its
                         // unam, so they pair and --full can merge them. The second list of the
                         // case makes sure that the skin file is not reported a second time as
                         // mere information, the way war3mapSkin.txt is.
                         return map126WithAll({{"war3map.w3u", fx::unitObjects(3, "umvs")},
                                               {"war3mapSkin.w3u", fx::unitObjects(3, "unam")}});
                     },
                     1,
                     {"[ИСПРАВИТ --full] war3map.w3u: формат 3 (редакторы 1.33 и новее); 1.26 читает формат 2, обычный "
                      "запуск остановится до изменений в карте («Версия карты выше 1.32 не поддерживается!»), --full "
                      "запишет его",
                      kSkinMerged},
                     {"[СВЕДЕНИЯ] war3mapSkin.w3u"}},
        // The formats of a pair may differ; each file is read in its own.
        NewerMapCase{"SkinBesideUnitObjectDataOf132",
                     [] {
                         // The main file is of format 2 and gets its line saying 1.26 reads it as
                         // it is. The skin file beside it still has to be reported for merging, so
                         // an entry in order does not make the pair so.
                         return map126WithAll({{"war3map.w3u", fx::unitObjects(2, "umvs")},
                                               {"war3mapSkin.w3u", fx::unitObjects(3, "unam")}});
                     },
                     1, {"[В ПОРЯДКЕ] war3map.w3u: формат 2; 1.26 читает его как есть", kSkinMerged}},
        NewerMapCase{"AbilityDataOf133", [] { return map126With("war3map.w3a", fx::objectData(3)); }, 1,
                     {"[ИСПРАВИТ --full] war3map.w3a: формат 3 (редакторы 1.33 и новее); 1.26 читает формат 2, обычный "
                      "запуск остановится до изменений в карте («Версия карты выше 1.32 не поддерживается!»), --full "
                      "запишет его"}},
        // A format no editor wrote is read by neither run; 1.26 reads 1 and 2.
        NewerMapCase{"ObjectDataOfUnknownFormat", [] { return map126With("war3map.w3t", fx::objectData(4)); }, 1,
                     {"[ОШИБКА] war3map.w3t: неизвестный формат 4; 1.26 читает форматы 1 и 2; и обычный запуск, и "
                      "--full на нём остановятся"}},
        NewerMapCase{"UnitObjectDataOfFormat0", [] { return map126With("war3map.w3u", fx::unitObjects(0, "umvs")); }, 1,
                     {"[ОШИБКА] war3map.w3u: неизвестный формат 0; 1.26 читает форматы 1 и 2; и обычный запуск, и "
                      "--full на нём остановятся"}},
        NewerMapCase{"UnitObjectDataOfFormat1", [] { return map126With("war3map.w3u", fx::unitObjects(1, "umvs")); }, 0,
                     {"[В ПОРЯДКЕ] war3map.w3u: формат 1; 1.26 читает его как есть"}},
        NewerMapCase{"LoneSkinFile", [] { return map126With("war3mapSkin.w3t", fx::objectData(3)); }, 1,
                     {"[ОШИБКА] war3mapSkin.w3t: есть, а war3map.w3t нет; такого редакторы не сохраняют, 1.26 этот файл "
                      "не читает, а --full на нём остановится"}},
        NewerMapCase{"SkinFileOfUnknownFormat",
                     [] {
                         // The main file alone would be one for --full. The skin file's format 4
                         // is outside the 2 and 3 it merges, and the line names the formats of
                         // both files, since it is the pair that stops the run.
                         return map126WithAll(
                             {{"war3map.w3t", fx::objectData(3)}, {"war3mapSkin.w3t", fx::objectData(4)}});
                     },
                     1,
                     {"[ОШИБКА] war3mapSkin.w3t: формат 4, а war3map.w3t — формат 3; --full объединяет только форматы 2 "
                      "и 3 и на них остановится"}},
        NewerMapCase{"SkinTextStaysInformation", [] { return map126With("war3mapSkin.txt", "[Default]\r\n"); }, 0,
                     {"[СВЕДЕНИЯ] war3mapSkin.txt: файл редакторов новее 1.32; 1.26 его не читает, и он ничему не "
                      "мешает"}},
        NewerMapCase{"TerrainOf11", [] { return map126With("war3map.w3e", fx::terrain(11, 16, 0x1F)); }, 0,
                     {"[В ПОРЯДКЕ] war3map.w3e: версия 11; 1.26 читает его как есть"}},
        NewerMapCase{"TerrainOf12With16TileTypes", [] { return map126With("war3map.w3e", fx::terrain(12, 16, 0x03CF)); },
                     1,
                     {"[ИСПРАВИТ --full] war3map.w3e: версия 12 (редакторы 2.0.3 и новее), типов почвы 16; 1.26 читает "
                      "только версию 11, обычный запуск его не трогает, --full запишет его"}},
        NewerMapCase{"TerrainOf12With17TileTypes", [] { return map126With("war3map.w3e", fx::terrain(12, 17)); }, 1,
                     {"[ОШИБКА] war3map.w3e: версия 12, типов почвы 17, а в версии 11, которую читает 1.26, их не "
                      "больше 16: этого не исправит ни запуск, ни --full, он на нём остановится"}},
        // A corner's texture index beyond the header's list counts as a type.
        NewerMapCase{"TerrainOf12WithTileIndex20", [] { return map126With("war3map.w3e", fx::terrain(12, 4, 20)); },
                     1,
                     {"[ОШИБКА] war3map.w3e: версия 12, типов почвы 21, а в версии 11, которую читает 1.26, их не "
                      "больше 16: этого не исправит ни запуск, ни --full, он на нём остановится"}},
        NewerMapCase{"TerrainOf12WithUnknownCornerBits",
                     [] { return map126With("war3map.w3e", fx::terrain(12, 4, 0x0400)); }, 1,
                     {"[ОШИБКА] war3map.w3e: версия 12, в углах ландшафта есть данные, для которых в версии 11, которую "
                      "читает 1.26, нет места: этого не исправит ни запуск, ни --full, он на нём остановится"}},
        NewerMapCase{"TerrainOfUnknownVersion", [] { return map126With("war3map.w3e", fx::terrain(13, 4)); }, 1,
                     {"[ОШИБКА] war3map.w3e: неизвестная версия 13; 1.26 читает только версию 11"}}),
    [](const auto& info) { return info.param.name; });

// Overwrites the stored bytes of an entry behind its sector table, so that
// the archive still opens but the entry cannot be decompressed.
void damageEntry(const std::string& path, const std::string& entryName) {
    // StormLib is used only to find out where the entry's stored bytes lie and how many there are.
    // The ASSERT macros return from this helper alone and not from the test that called it, though
    // the failure is still recorded.
    HANDLE archive = nullptr;
    ASSERT_TRUE(SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive));
    HANDLE file = nullptr;
    ASSERT_TRUE(SFileOpenFileEx(archive, entryName.c_str(), SFILE_OPEN_FROM_MPQ, &file));
    ULONGLONG offset = 0;
    DWORD stored = 0;
    SFileGetFileInfo(file, SFileInfoByteOffset, &offset, sizeof offset, nullptr);
    SFileGetFileInfo(file, SFileInfoCompressedSize, &stored, sizeof stored, nullptr);
    // The file handle is closed before the archive it belongs to, and both before the same path is
    // opened for writing below. The offset and the size are plain numbers by then and need no open
    // handle.
    SFileCloseFile(file);
    SFileCloseArchive(archive);
    // The size is unsigned, so for a smaller entry the subtraction below would wrap: 5 - 8 would
    // give 4294967293 and not -3. With more than 8 bytes there is also at least one byte to
    // overwrite.
    ASSERT_GT(stored, 8u);
    // in together with out opens the existing file without emptying it, which out alone would do.
    // binary keeps the bytes from being changed on the way, as a text stream may do with line
    // ends.
    std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(offset + 8));
    // Exactly as long as what is left of the entry after its first 8 bytes: for 100 stored bytes,
    // 92 are replaced. The file keeps its size and nothing behind the entry moves.
    const std::string garbage(stored - 8, '\xAA');
    bytes.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// A map that cannot be read, and the one message the report is then.
struct UnreadableCase {
    const char* name;
    // Has to leave its file at m.w3x in the given workspace, the one path the test checks. The
    // case NoFile does nothing here, so the path does not exist.
    std::function<void(const Workspace&)> make;
    std::string message;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class Unreadable : public ::testing::TestWithParam<UnreadableCase> {};

// The whole output is compared, so not even the header may come before the message: the report
// must know that the map can be read before it prints its first line. Status 2 sets this outcome
// apart from a map that was read and has errors, which ends with 1.
TEST_P(Unreadable, PrintsTheUsualMessageAloneAndEndsWithTwo) {
    const UnreadableCase& c = GetParam();
    installCatalogues();
    Workspace ws;
    c.make(ws);
    const Checked checked = checkCapturing(ws.path("m.w3x"), true);
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.output, lines({c.message}));
}

INSTANTIATE_TEST_SUITE_P(
    Check, Unreadable,
    ::testing::Values(
        UnreadableCase{"NotAnArchive", [](const Workspace& ws) { ws.writeFile("m.w3x", std::string(4096, 'x')); },
                       "Ошибка при открытии карты!"},
        UnreadableCase{"NoFile", [](const Workspace&) {}, "Ошибка при открытии карты!"},
        UnreadableCase{"DamagedEntry",
                       [](const Workspace& ws) {
                           ws.buildMap("m.w3x", fx::map126());
                           // The map is built whole first and damaged afterwards. The archive
                           // itself still opens, so the expected message names the entry that
                           // could not be read and is not the one about opening the map.
                           damageEntry(ws.path("m.w3x"), "war3map.w3i");
                       },
                       "Не удалось прочитать файл \"war3map.w3i\""},
        UnreadableCase{"TruncatedDoodads",
                       [](const Workspace& ws) {
                           const std::string whole = fx::doodads(false);
                           // The last 12 bytes are cut off, so the data ends early while the
                           // format in front is still a known one. For war3mapUnits.doo a file
                           // that does not read to its end gives a warning and status 0; for
                           // war3map.doo it ends the report with status 2.
                           ws.buildMap("m.w3x", map126With("war3map.doo", whole.substr(0, whole.size() - 12)));
                       },
                       kGeneralMessage},
        // What the full conversion stops on with the general message.
        UnreadableCase{"UnitObjectsOfTwoSets",
                       [](const Workspace& ws) {
                           // The last argument puts two sets in front of the object, where the
                           // fixture's default is one. The file is well formed and its format
                           // known, so the stop comes from the number of sets and not from its
                           // version.
                           ws.buildMap("m.w3x", map126With("war3map.w3u", fx::unitObjects(3, "umvs", "h000", 2)));
                       },
                       kGeneralMessage},
        UnreadableCase{"SkinObjectsThatDoNotPair",
                       [](const Workspace& ws) {
                           // Each file is readable by itself, but the main file holds h000 and the
                           // skin file h001. The merge has no partner for either, and the report
                           // ends as --full would.
                           ws.buildMap("m.w3x", map126WithAll({{"war3map.w3u", fx::unitObjects(3, "umvs", "h000")},
                                                               {"war3mapSkin.w3u", fx::unitObjects(3, "unam", "h001")}}));
                       },
                       kGeneralMessage},
        UnreadableCase{"TruncatedTerrainOf12",
                       [](const Workspace& ws) {
                           const std::string whole = fx::terrain(12, 4);
                           ws.buildMap("m.w3x", map126With("war3map.w3e", whole.substr(0, whole.size() - 3)));
                       },
                       kGeneralMessage},
        UnreadableCase{"TruncatedMapInformationOf20",
                       [](const Workspace& ws) {
                           // Four bytes are taken from the end of a file of format 33. What is cut
                           // is the tail alone, so the format and versions in front can still be
                           // read and the failure comes only when the reader gets to the end.
                           const std::string whole = fx::mapInfo(mapInfoOf20(33, 6117, 0, {0, 1}));
                           ws.buildMap("m.w3x", map126With("war3map.w3i", whole.substr(0, whole.size() - 4)));
                       },
                       kGeneralMessage}),
    [](const auto& info) { return info.param.name; });

// Includes the line end, so that it can be compared with lines of one element. For an output
// without a line end npos + 1 wraps to 0 and the result is empty, which then fails the comparison.
std::string firstLine(const std::string& output) { return output.substr(0, output.find('\n') + 1); }

TEST(CheckReport, HeaderNamesTheMapInTheConsolesCodePage) {
    installCatalogues();
    Workspace ws;
    // The name in this source is UTF-8 and the file is created under it, while the header must
    // show it in the console's code page. A path of Latin letters would not show whether the
    // conversion takes place.
    ws.buildMap("Карта.w3x", fx::map126());
    EXPECT_EQ(firstLine(checkCapturing(ws.path("Карта.w3x"), true).output),
              lines({"Проверка карты " + ws.path("Карта.w3x") + " для 1.26:"}));
    // A report on a temporary copy names the map it stands for.
    ws.buildMap("tmp.w3x", fx::map126());
    EXPECT_EQ(firstLine(checkCapturing(ws.path("tmp.w3x"), true, "Карта.w3x").output),
              lines({"Проверка карты Карта.w3x для 1.26:"}));
}

// The survey of the entries, in-process, with the catalogues of a run.
MapSurvey surveyOf(const std::vector<ArchiveEntry>& entries) {
    installCatalogues();
    // Serves the survey from memory instead of from an archive. Both functions capture the entries
    // by reference, which is enough because the source is used only until surveyEntries returns.
    // The names are compared exactly here, whereas a lookup in an MPQ archive ignores case, so the
    // entries must be spelled as the survey asks for them.
    const MapEntries source{
        [&](const std::string& name) {
            return std::any_of(entries.begin(), entries.end(), [&](const ArchiveEntry& e) { return e.name == name; });
        },
        [&](const std::string& name) -> std::optional<std::string> {
            for (const ArchiveEntry& e : entries) {
                if (e.name == name) return e.bytes;
            }
            // An absent entry is told apart from an empty one: the latter would come back as an
            // optional holding an empty string.
            return std::nullopt;
        },
    };
    return surveyEntries(source, true);
}

TEST(CheckReport, LeavesTheMapAndItsFolderAsTheyWere) {
    installCatalogues();
    Workspace ws;
    // The 1.32 map has findings for both conversions, so a check that wrote any of them back would
    // change the file.
    ws.buildMap("m.w3x", fx::map132());
    const std::string before = ws.readFile("m.w3x");
    // Taken after the map was built and before the check, so a temporary file the check left in
    // the folder shows up as a difference.
    const std::set<std::string> files = ws.files();
    checkCapturing(ws.path("m.w3x"), true);
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, which would print both archives as text
    // on a failure.
    EXPECT_TRUE(ws.readFile("m.w3x") == before);
    EXPECT_EQ(ws.files(), files);
}

}  // namespace
}  // namespace w3x::testing

namespace w3x::testing {
namespace {

// What printFullSummary prints.
std::string fullSummary(const MapSurvey& input, const FullConversionCounts& counts,
                        std::uintmax_t convertedBytes = 0) {
    // The name passed on is the one the expected lines repeat in their advice to run --check on
    // the copy. The default size 0 is under the hosting limit, so a case that gives no size gets
    // no warning about it.
    std::string output;
    printFullSummary(input, counts, "m_CONVERTED.w3x", convertedBytes, collecting(output));
    return output;
}

// A survey of a map like the 1.32 editor's: everything in it is fixed by
// one of the two conversions.
MapSurvey surveyOf132Map() {
    MapSurvey survey;
    survey.hm3wHeader = true;
    constexpr FileVerdict byRun = FileVerdict::ConvertedByRun;
    // The values are whether the entry is there, its version, its sub-version and the verdict. For
    // the formats that have no sub-version it is 0.
    survey.files[MapFileKind::MapInformation] = {true, 31, 0, byRun};
    survey.mapInfo.gameVersion = 132;
    survey.mapInfo.editorVersion = 6105;
    // The marker's top bit is set, so as a signed 32-bit value it is negative: 0x80000004 becomes
    // -2147483644. The cast is written out because braces do not allow this narrowing silently.
    survey.files[MapFileKind::Triggers] = {true, static_cast<std::int32_t>(0x80000004u), 7, byRun};
    survey.files[MapFileKind::CustomTextTriggers] = {true, static_cast<std::int32_t>(0x80000004u), 1, byRun};
    survey.triggers.walked = true;
    survey.files[MapFileKind::Units] = {true, 8, 11, byRun};
    survey.files[MapFileKind::Doodads] = {true, 8, 11, byRun};
    survey.files[MapFileKind::SoundList] = {true, 3, 0, FileVerdict::ConvertedByFull};
    survey.script.jassEntry = "war3map.j";
    return survey;
}

struct SummaryCase {
    const char* name;
    std::function<MapSurvey()> survey;
    // A finished value and not a function: the counts are plain numbers, whereas the survey of
    // some cases is made from a whole map.
    FullConversionCounts counts;
    std::vector<std::string> lines;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.name; }

class FullSummary : public ::testing::TestWithParam<SummaryCase> {};

// The text is compared as a whole, so the lines of a case must be the complete summary in its
// order, the script lines with a zero included.
TEST_P(FullSummary, CountsTheChangesAndOnlyTheErrorsNeitherConversionFixes) {
    const SummaryCase& c = GetParam();
    EXPECT_EQ(fullSummary(c.survey(), c.counts), lines(c.lines));
}

// The counts of a script step: each number one thing.
FullConversionCounts scriptCounts(std::size_t rewritten, std::size_t removed, std::size_t missingCalls,
                                  std::size_t setupCalls, std::size_t lowered) {
    FullConversionCounts counts;
    // Set also when the five numbers are 0, as in ObjectDataOfUnknownFormatRemains: the summary
    // then still prints its script lines, with zeros. The case LuaScript passes empty counts and
    // gets one line about Lua in their place.
    counts.jassScript = true;
    counts.callsRewritten = rewritten;
    counts.statementsRemoved = removed;
    counts.missingCallsCommented = missingCalls;
    counts.setupCallsCommented = setupCalls;
    counts.countsLowered = lowered;
    return counts;
}

// The script lines of a summary, with the numbers in the order of the lines.
std::vector<std::string> scriptLines(std::initializer_list<std::size_t> values) {
    const char* const patterns[] = {
        "Переписано вызовов (функции ...WithSkin заменены функциями 1.26): {}",
        "Удалено строк (приоритеты стартовых позиций врагов): {}",
        "Закомментировано вызовов функций, которых нет в 1.26: {}",
        "Закомментировано вызовов функций 1.26 с аргументами, которых нет в 1.26: {}",
        // One line, in two pieces.
        ("Закомментировано вызовов настройки слотов 12 и выше (config, InitCustomPlayerSlots, InitCustomTeams, "
         "InitAllyPriorities): {}"),
        "Число игроков и команд в настройке снижено до 12: {}",
        "Объявлено заглушек с нейтральным значением: функций {} (использований {}), переменных {} (использований {})",
        "Типов, которых нет в 1.26, записано как handle: {} (использований {})",
        "Результатов GroupAddUnit и GroupRemoveUnit из точных замен GroupAddUnit_1_26 и GroupRemoveUnit_1_26: {}",
        "Начальных значений глобальных переменных заменено нейтральными: {}",
    };
    std::vector<std::string> out;
    auto value = values.begin();
    for (const char* pattern : patterns) {
        std::string line = pattern;
        // The search starts from the front again after each replacement. That ends because a
        // number never contains the braces, so each round leaves one place fewer: a line with four
        // of them takes four rounds and uses up four values.
        for (std::size_t at = line.find("{}"); at != std::string::npos; at = line.find("{}")) {
            line.replace(at, 2, std::to_string(*value++));
        }
        out.push_back(line);
    }
    return out;
}

// The first list is taken by value, so it can be extended and returned without changing what the
// caller holds.
std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// A full conversion that served uses with stand-ins, as the plan reports it.
FullConversionCounts standInCounts() {
    script::ScriptPlan plan;
    using script::FindingKind;
    // One entry for each use, so a name listed twice stands for two uses. Of these the summary
    // makes, for example, two types with three uses: framehandle twice and oskeytype once. The
    // kinds differ in whether their name ends up in the list of what no longer does anything: the
    // types, the redirected GroupAddUnit and the set-up call SetPlayerColor do not.
    for (const auto& [kind, name] : std::vector<std::pair<FindingKind, std::string>>{
             {FindingKind::ArgumentCallCommented, "CAMERA_FIELD_NEARZ"},
             {FindingKind::ArgumentCallCommented, "CAMERA_FIELD_NEARZ"},
             {FindingKind::MissingCallCommented, "BlzFrameSetVisible"},
             {FindingKind::StandInFunctionUsed, "BlzGetFrameByName"},
             {FindingKind::StandInFunctionUsed, "BlzGetFrameByName"},
             {FindingKind::StandInGlobalUsed, "ORIGIN_FRAME_GAME_UI"},
             {FindingKind::TypeWrittenAsHandle, "framehandle"},
             {FindingKind::TypeWrittenAsHandle, "framehandle"},
             {FindingKind::TypeWrittenAsHandle, "oskeytype"},
             {FindingKind::GroupResultRedirected, "GroupAddUnit"},
             {FindingKind::InitialValueNeutral, "BlzGetOriginFrame"},
             {FindingKind::SetupSlotCallCommented, "SetPlayerColor"},
         }) {
        // The line number is 1 throughout, as the summary gives counts and names but no lines.
        plan.findings.push_back({kind, 1, name});
    }
    // Two functions are declared, yet the expected line says one with neutral values:
    // GroupAddUnit_1_26 gives exact results and is counted in the line on group results instead.
    plan.standInFunctions = {"BlzGetFrameByName", "GroupAddUnit_1_26"};
    plan.standInGlobals = {"ORIGIN_FRAME_GAME_UI"};
    return fullConversionCounts(plan);
}

INSTANTIATE_TEST_SUITE_P(
    Check, FullSummary,
    ::testing::Values(
        SummaryCase{"Melee132NothingLeft", surveyOf132Map, scriptCounts(122, 2, 1, 2, 2),
                    joined(scriptLines({122, 2, 1, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0}),
                           {"Ничего, что 1.26 не примет, не осталось"})},
        // Map information of format 33, object data of format 3 with skin
        // files, terrain of version 12: all of it --full's to fix.
        SummaryCase{"MeleeMapOf20NothingLeft", [] { return surveyOf(fx::meleeMap20()); }, scriptCounts(2, 2, 0, 3, 2),
                    joined(scriptLines({2, 2, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0}),
                           {"Ничего, что 1.26 не примет, не осталось"})},
        // Every kind of stand-in, and what no longer does anything named
        // with its count.
        SummaryCase{"StandIns", surveyOf132Map, standInCounts(),
                    joined(scriptLines({0, 0, 1, 2, 1, 0, 1, 2, 1, 1, 2, 3, 1, 1}),
                           {"В 1.26 ничего не делают: CAMERA_FIELD_NEARZ (2), BlzFrameSetVisible (1), "
                            "BlzGetFrameByName (2), ORIGIN_FRAME_GAME_UI (1), BlzGetOriginFrame (1)",
                            "Ничего, что 1.26 не примет, не осталось"})},
        SummaryCase{"ObjectDataOfUnknownFormatRemains",
                    [] {
                        MapSurvey survey = surveyOf132Map();
                        // Two object files with different verdicts: format 3 is one --full
                        // converts and does not count as remaining, format 4 is taken by neither
                        // run and does. The expected line therefore says 1 and not 2.
                        survey.files[MapFileKind::UnitObjects] = {true, 3, 0, FileVerdict::ConvertedByFull};
                        survey.files[MapFileKind::ItemObjects] = {true, 4, 0, FileVerdict::TakenByNeither};
                        return survey;
                    },
                    scriptCounts(0, 0, 0, 0, 0),
                    joined(scriptLines({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                           {"Осталось того, что 1.26 не примет: 1; подробности покажет w3x126 --check m_CONVERTED.w3x"})},
        SummaryCase{"LuaScript",
                    [] {
                        MapSurvey survey = surveyOf132Map();
                        // Replaced as a whole, which also clears the JASS entry set by
                        // surveyOf132Map. What remains is a map whose only script is in Lua, and
                        // that is the one thing counted as left over.
                        survey.script = ScriptSurvey{};
                        survey.script.luaEntry = true;
                        return survey;
                    },
                    {},
                    {"Сценарий карты на Lua: переписывать нечего, 1.26 его не запустит",
                     "Осталось того, что 1.26 не примет: 1; подробности покажет w3x126 --check m_CONVERTED.w3x"}}),
    [](const auto& info) { return info.param.name; });

// 1.26 hosts no multiplayer game on a map file above 8 MB: the report warns
// of such a map, and the full conversion's summary of such a copy, from one
// byte above the limit on.
TEST(HostingLimit, WarnedOfAboveEightMegabytes) {
    // The limit is 8 × 1024 × 1024 = 8388608 bytes, and the number in this text is the first above
    // it.
    const std::string warning = win1251(
        "[ПРЕДУПРЕЖДЕНИЕ] файл карты: 8388609 байт, больше 8 МБ (8388608 байт); 1.26 не даст создать с такой "
        "картой сетевую игру (одиночная игра и редактор её откроют)");
    // The finding's text is searched in Windows-1251, as it is stored that way. Asking for the tag
    // as well keeps a finding of another kind that happened to mention the size from counting.
    const auto warned = [&](const std::vector<Finding>& findings) {
        return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
            return f.tag == FindingTag::Warning && f.text.find(win1251("8 МБ")) != std::string::npos;
        });
    };
    MapSurvey survey = surveyOf132Map();
    // The size 0 and the limit itself, the largest file that can still host a game. Neither may
    // give the warning, in the report or in the summary, so the comparison has to be a strict one.
    for (const std::uintmax_t bytes : {std::uintmax_t{0}, std::uintmax_t{8388608}}) {
        survey.fileBytes = bytes;
        EXPECT_FALSE(warned(findingsOf(survey))) << bytes;
        EXPECT_EQ(fullSummary(survey, {}, bytes).find(win1251("8 МБ")), std::string::npos) << bytes;
    }
    survey.fileBytes = 8388609;
    const std::vector<Finding> findings = findingsOf(survey);
    // An ASSERT, so that the exact wording is looked for only when there is a warning at all. The
    // loose search tells a lost warning from one whose text has changed.
    ASSERT_TRUE(warned(findings));
    EXPECT_NE(std::find_if(findings.begin(), findings.end(),
                           [&](const Finding& f) { return reportLine(f) == warning; }),
              findings.end());
    // The warning is the summary's last line; the input's size does not count.
    survey.fileBytes = 0;
    // The two sizes are separate: the survey holds that of the input and the last argument that of
    // the converted copy. The expected end includes the line end, so the warning must be the last
    // complete line.
    EXPECT_TRUE(fullSummary(survey, {}, 8388609).ends_with(warning + "\n"));
}


// Entries with no name the run can find: information (the game plays such
// maps), one line that says what the runs will do, worded by whether the
// archive has a (listfile); none when every entry is named. The summary of
// --full does not count it among what remains.
TEST(UnnamedEntries, AreReportedAsInformationWithTheirCount) {
    // The part both wordings share, with the count of 3 that the cases use. It is converted by
    // itself, and joining two converted pieces gives the same bytes as converting the joined text.
    const std::string tail = win1251(
        ": 3; обычный запуск и --full сохранят все файлы, но запишут карту без сжатия (игра такие карты читает)");
    struct Case {
        bool listFile;
        std::size_t unnamed;
        std::string line;  // empty: no line
    };
    // The third case has no (listfile) either and still expects no line: the number of unnamed
    // entries decides whether there is a finding, and the list file only how it is worded.
    const Case cases[] = {
        {false, 3, win1251("[СВЕДЕНИЯ] в архиве нет (listfile), и в самой карте не найдены имена файлов архива") + tail},
        {true, 3, win1251("[СВЕДЕНИЯ] ни в (listfile) архива, ни в самой карте не найдены имена файлов архива") + tail},
        {false, 0, ""},
    };
    for (const Case& c : cases) {
        MapSurvey survey = surveyOf132Map();
        survey.listFile = c.listFile;
        survey.unnamedEntries = c.unnamed;
        const std::vector<Finding> findings = findingsOf(survey);
        // The marker searched for is plain ASCII, which has the same bytes in Windows-1251 and in
        // UTF-8, so it needs no conversion here.
        const auto named = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
            return f.text.find("(listfile)") != std::string::npos;
        });
        if (c.line.empty()) {
            // The iterator must be the end, and the loop goes on at once, because the checks below
            // would look at the finding it points to.
            EXPECT_EQ(named, findings.end());
            continue;
        }
        // ASSERT and not EXPECT, as the next line dereferences the iterator.
        ASSERT_NE(named, findings.end());
        EXPECT_EQ(reportLine(*named), c.line);
        EXPECT_EQ(fullSummary(survey, {}).find("(listfile)"), std::string::npos);
    }
}

}  // namespace
}  // namespace w3x::testing
