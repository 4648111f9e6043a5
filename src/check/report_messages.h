/*
 * Holds the wording of the check findings and of the --full summary as compile-time constants,
 * with no state and no logic. A caller picks a pattern by what it found in the map and passes the
 * values to fillIn in the order of the marks. The compiler does not check that match: with a value
 * too few a bare "{}" reaches the report, and one too many is dropped without a word. Some
 * constants are fragments, filled first and then passed as one value into a longer pattern. Many
 * patterns come in near-identical variants that differ in who cures the finding, so they must stay
 * in step with what the converters do.
 */
#pragma once

// The texts of the check report (--check) and of the full conversion's
// summary, in the style of driver/messages.h: readable UTF-8 here, turned
// into Windows-1251 bytes while compiling. "{}" marks where a value goes, in
// order (see fillIn in report_text.h); values that come from the map
// (entry names, trigger names, function names) are byte strings of their own.

#include <string_view>

#include "driver/cp1251.h"
#include "driver/map_file_kind.h"

namespace w3x::report_messages {

using cp1251::encode;

// The tag in front of every finding, so that the report greps well.
inline constexpr auto kTagFine = encode(u8"[В ПОРЯДКЕ]");
// The three error tags follow the split in kSummary: errors that nothing cures, that the plain run
// cures and that --full cures.
inline constexpr auto kTagError = encode(u8"[ОШИБКА]");
inline constexpr auto kTagFixedByRun = encode(u8"[ИСПРАВИТ ЗАПУСК]");
inline constexpr auto kTagFixedByFull = encode(u8"[ИСПРАВИТ --full]");
inline constexpr auto kTagWarning = encode(u8"[ПРЕДУПРЕЖДЕНИЕ]");
inline constexpr auto kTagInformation = encode(u8"[СВЕДЕНИЯ]");

inline constexpr auto kHeader = encode(u8"Проверка карты {} для 1.26:");

// Lists of places: the first few, then this when there are more.
inline constexpr auto kMore = encode(u8", …");
inline constexpr auto kLines = encode(u8"строки {}");

// Versions, as the files state them.
inline constexpr auto kFormat = encode(u8"формат {}");
// Two marks, format before subversion: 8 and 11 give "формат 8, подверсия 11". The result is a
// fragment for the version mark of a longer line.
inline constexpr auto kFormatAndSub = encode(u8"формат {}, подверсия {}");
inline constexpr auto kVersion = encode(u8"версия {}");
inline constexpr auto kMapInfoVersion = encode(u8"формат {}, редактор {}");
// The game version stands between the format and the editor, so adding it to a kMapInfoVersion
// call means inserting a value, not appending one. It is meant as readable text: gameVersionText
// turns 132 into "1.32".
inline constexpr auto kMapInfoVersionWithGame = encode(u8"формат {}, игра {}, редактор {}");
inline constexpr auto kClassicLayout = encode(u8"классическая разметка, версия {}");
inline constexpr auto kNewerLayout = encode(u8"разметка редакторов 1.31–1.32, версия {}");
// The marker is part of the text here, so the one mark is for the version that goes with it, not
// for the marker.
inline constexpr auto kLayout1310 = encode(u8"разметка редактора 1.31.0 (0x80000001), версия {}");

// Any file 1.26 reads as the map holds it.
inline constexpr auto kFileFine = encode(u8"{}: {}; 1.26 читает его как есть");
// One of the files the plain run always converts, and stops on when it is missing.
inline constexpr auto kConvertedFileMissing =
    encode(u8"{}: нет в карте; игре он не нужен, но обычный запуск без него остановится");

// The files only the editor reads (map_survey.h, editorFiles): missing, or
// no file of its kind (the entry, the reason, what the plain run does).
inline constexpr auto kEditorFileMissingStops = encode(
    u8"{}: нет в карте; игра его не читает, обычный запуск без него остановится, --full преобразует карту без "
    u8"него");
// Differs from the text above in the plain run's behaviour: here the run gets by without the file,
// there it stops. Choosing the wrong one would promise a run that does not finish.
inline constexpr auto kEditorFileMissing =
    encode(u8"{}: нет в карте; игра его не читает, запуск и --full обходятся без него");
inline constexpr auto kEditorFileNotOfItsKind =
    encode(u8"{}: не файл своего вида ({}); игра его не читает, {}, --full оставит его как есть");
// One of these three clauses fills the last mark of kEditorFileNotOfItsKind. They start in lower
// case and carry no punctuation because that pattern puts a comma on both sides.
inline constexpr auto kPlainRunStops = encode(u8"обычный запуск на нём остановится");
inline constexpr auto kPlainRunConverts = encode(u8"обычный запуск его преобразует");
inline constexpr auto kPlainRunLeaves = encode(u8"обычный запуск его не трогает");
// The guillemets set a message quoted from elsewhere apart from the report's own words.
inline constexpr auto kReaderMessage = encode(u8"{}: «{}»");
inline constexpr auto kCustomTextLeftWithTriggers =
    encode(u8"war3map.wct: --full оставит его как есть вместе с war3map.wtg; игра его не читает");

// war3map.w3i.
inline constexpr auto kMapInfoMissing = encode(u8"war3map.w3i: нет в карте; без него 1.26 карту не откроет");
// The mark takes a whole fragment made from kMapInfoVersion or kMapInfoVersionWithGame. Of the
// four texts on the format, this is the one where the plain run succeeds; in the next two it stops
// and --full converts, and in the last both stop.
inline constexpr auto kMapInfoConverted =
    encode(u8"war3map.w3i: {}; 1.26 читает формат 25, запуск запишет его");
inline constexpr auto kMapInfo1310 = encode(
    u8"war3map.w3i: {}; 1.26 читает формат 25, обычный запуск на этом формате (редактор 1.31.0) "
    u8"остановится, --full запишет его");
inline constexpr auto kMapInfo20 = encode(
    u8"war3map.w3i: {}; 1.26 читает формат 25, обычный запуск на картах новее 1.32 остановится, --full "
    u8"запишет его");
// The limit is part of the text: format 33 is still converted, 34 belongs here. When the converter
// learns a newer format, this number has to move with it.
inline constexpr auto kMapInfoTooNew = encode(
    u8"war3map.w3i: {}; 1.26 читает формат 25, а форматы новее 33 (редактор 2.0.4) программа не "
    u8"преобразует: и обычный запуск, и --full на нём остановятся");
// The mark takes the zoom fragments that follow, each filled with its own value and then joined,
// so one line can name one, two or all three fields.
inline constexpr auto kMapInfoCameraZoom = encode(
    u8"war3map.w3i: принудительный масштаб камеры ({}); в 1.26 карта не может задать масштаб камеры, "
    u8"--full уберёт эти поля");
inline constexpr auto kZoomDefault = encode(u8"по умолчанию {}");
inline constexpr auto kZoomMaximum = encode(u8"наибольший {}");
inline constexpr auto kZoomMinimum = encode(u8"наименьший {}");
// Bits are easier to look up in hexadecimal, which is what hexText writes: bit 15 alone reads
// 0x00008000. The bits are reported but kept, so the finding is still there after a conversion.
inline constexpr auto kMapInfoUnknownFlags = encode(
    u8"war3map.w3i: флаги карты, которых 1.26 не знает: {}; запуск и --full копируют их как есть");
// The count comes first, then the slots: players in 12, 13 and 20 give "3 (слоты 12, 13, 20)".
inline constexpr auto kPlayerSlotsAbove11 = encode(
    u8"war3map.w3i: игроков в слотах 12 и выше: {} (слоты {}); в 1.26 всего 12 слотов (0–11), запуск "
    u8"удалит лишние");
// Takes the same two values as the text above; what changes is that --full, not the plain run,
// removes the players. A change of wording in one belongs in the other too.
inline constexpr auto kPlayerSlotsAbove11ByFull = encode(
    u8"war3map.w3i: игроков в слотах 12 и выше: {} (слоты {}); в 1.26 всего 12 слотов (0–11), --full "
    u8"удалит лишние");
// Counts forces, not slots: two forces that each list slots 12 to 14 count as 2. The lists stay
// although the players themselves are removed, so this can still be reported for a converted map.
inline constexpr auto kForcesWithSlotsAbove11 = encode(
    u8"war3map.w3i: сил, в списки которых входят слоты 12 и выше: {}; запуск оставляет эти списки как есть");

// war3map.wtg and war3map.wct.
inline constexpr auto kTriggerLayoutConverted =
    encode(u8"{}: {}; 1.26 читает только классическую разметку, запуск запишет её");
// The second mark takes a layout fragment such as kNewerLayout, already filled with its version.
inline constexpr auto kTriggerLayoutConvertedByFull = encode(
    u8"{}: {}; 1.26 читает только классическую разметку, обычный запуск на ней остановится, --full "
    u8"запишет её");
// The version is best written by versionText, which shows a value with the top bit set in
// hexadecimal; in decimal such a marker would be a negative number.
inline constexpr auto kTriggerVersionUnknown =
    encode(u8"{}: неизвестная версия {}; 1.26 её не прочитает, а обычный запуск на ней остановится");
inline constexpr auto kTriggerConverterStops = encode(u8"war3map.wtg: обычный запуск остановится на нём: «{}»");
// Without these files the functions in the trigger entries are not checked against 1.26, so the
// absence of the two findings below then says nothing about the map.
inline constexpr auto kTriggersNotWalked = encode(
    u8"war3map.wtg: файлы TriggerData_JNGP_32.txt и TriggerData_JNGP_26.txt не найдены, записи "
    u8"триггеров не проверены");
// Counts the entries a run has yet to disable; the next text counts those that are disabled
// already. Both take the count before the trigger names.
inline constexpr auto kEntriesToDisable = encode(
    u8"war3map.wtg: функций и значений, которых нет в 1.26: {} (триггеры {}); запуск отключит записи с "
    u8"ними, а редактор 1.26 не вносит отключённые записи в сценарий");
inline constexpr auto kEntriesDisabled = encode(
    u8"war3map.wtg: функций, которых нет в 1.26, в отключённых записях: {} (триггеры {}); редактор 1.26 "
    u8"не вносит отключённые записи в сценарий");

// war3map.doo and war3mapUnits.doo.
inline constexpr auto kWithSkins = encode(u8"со скинами игры 1.32");
inline constexpr auto kWith24Slots = encode(u8"с номерами игроков редактора на 24 слота");
// Follows kWithSkins when a file has both additions. The leading space joins the two, and the
// preposition is left out because the one in kWithSkins serves both: "со скинами игры 1.32 и
// номерами игроков редактора на 24 слота".
inline constexpr auto kAnd24Slots = encode(u8" и номерами игроков редактора на 24 слота");
// The marks are the entry, its version fragment and what it has beyond plain format 8, so even a
// file of format 8 can need converting.
inline constexpr auto kPlacementConverted =
    encode(u8"{}: {}, {}; 1.26 читает формат 8 без этого, запуск запишет его");
inline constexpr auto kPlacementUnknown = encode(u8"{}: неизвестный формат {}; 1.26 читает форматы до 8");
// Each number drops by 12, so 12 becomes 0 and 23 becomes 11, and the units join whatever those
// players already own. Start locations are removed instead, as the next text says.
inline constexpr auto kUnitsOfSlotsAbove11 = encode(
    u8"war3mapUnits.doo: юнитов и предметов игроков 12–23: {}; запуск отдаст их игрокам 0–11 (номер на "
    u8"12 меньше)");
inline constexpr auto kStartLocationsAbove11 =
    encode(u8"war3mapUnits.doo: стартовых позиций игроков 12–23: {}; запуск их удалит");

// war3map.w3c.
inline constexpr auto kCamerasConverted = encode(
    u8"war3map.w3c: версия {}, у камер три поля поворота игры 1.31; 1.26 их не знает, запуск их уберёт");

// Object data.
inline constexpr auto kObjectDataStopsRun = encode(
    u8"{}: формат 3 (редакторы 1.33 и новее); 1.26 читает формат 2, обычный запуск остановится до "
    u8"изменений в карте («Версия карты выше 1.32 не поддерживается!»), --full запишет его");
// The marks are the skin file, its format and the object file that receives the data.
// walkEntrySteps reads the merged entry before converting and removes it after the receiving entry
// is rewritten, so a conversion that stops earlier leaves the skin file in place.
inline constexpr auto kSkinObjectData = encode(
    u8"{}: формат {}, внешний вид объектов (названия, модели, значки, подсказки); 1.26 этот файл не "
    u8"читает, и без него всё это пропадёт: --full перенесёт его в {} и удалит файл");
// The first mark is the skin file that is there, the second the object file that is not; swapped,
// the line would say the opposite.
inline constexpr auto kLoneSkinObjectData = encode(
    u8"{}: есть, а {} нет; такого редакторы не сохраняют, 1.26 этот файл не читает, а --full на нём "
    u8"остановится");
// Four values in two pairs, each entry followed by its own format.
inline constexpr auto kSkinObjectDataNotMerged = encode(
    u8"{}: формат {}, а {} — формат {}; --full объединяет только форматы 2 и 3 и на них остановится");
inline constexpr auto kObjectDataUnknown = encode(
    u8"{}: неизвестный формат {}; 1.26 читает форматы 1 и 2; и обычный запуск, и --full на нём остановятся");

// war3map.w3e.
inline constexpr auto kTerrainConvertedByFull = encode(
    u8"war3map.w3e: версия 12 (редакторы 2.0.3 и новее), типов почвы {}; 1.26 читает только версию 11, "
    u8"обычный запуск его не трогает, --full запишет его");
// The limit is 16 inclusive: a version 12 file with 16 tile types can still be written as version
// 11, one with 17 cannot.
inline constexpr auto kTerrainTooManyTileTypes = encode(
    u8"war3map.w3e: версия 12, типов почвы {}, а в версии 11, которую читает 1.26, их не больше 16: этого не "
    u8"исправит ни запуск, ни --full, он на нём остановится");
inline constexpr auto kTerrainUnknownCornerBits = encode(
    u8"war3map.w3e: версия 12, в углах ландшафта есть данные, для которых в версии 11, которую читает 1.26, "
    u8"нет места: этого не исправит ни запуск, ни --full, он на нём остановится");
inline constexpr auto kTerrainUnknown = encode(u8"war3map.w3e: неизвестная версия {}; 1.26 читает только версию 11");

// war3map.w3s.
inline constexpr auto kSoundsConvertedByFull =
    encode(u8"war3map.w3s: формат {}; 1.26 читает только формат 1, --full запишет его");
inline constexpr auto kSoundsUnknown = encode(u8"war3map.w3s: неизвестный формат {}; 1.26 читает только формат 1");
// The affected sounds come first and the total second, as in "3 из 40". This is about where the
// sounds' files are, so it can apply even when the list's format is one 1.26 reads.
inline constexpr auto kSoundsBuiltIn = encode(
    u8"war3map.w3s: звуков со встроенными файлами 1.32 (путь через «/», расширение .flac): {} из {}; в "
    u8"1.26 этих файлов нет, и звуки будут молчать");

// The texts of each file whose findings are its verdict alone
// (check_report.cpp, verdictFindings), by its kind: how its line states the
// file's version ("{}": the version), and its line for each verdict but
// ReadBy126, whose line is kFileFine's ("{}": the version). A verdict that
// the file's folder never gives has none. A new file kind of that sort
// needs only its texts and its line here.
struct VerdictTexts {
    MapFileKind kind;
    // A pattern in its own right: it is filled with the number, and the result goes into
    // kFileFine. A sound list of format 1 gives "war3map.w3s: формат 1; 1.26 читает его как есть".
    std::string_view version;
    // These three are filled with the bare version number, not with the fragment made from the
    // field above, since their texts already say "версия" or "формат".
    std::string_view convertedByRun;
    std::string_view convertedByFull;
    std::string_view takenByNeither;
};
// The fields are set by position and three of them share a type, so a text in the wrong column
// compiles and reports the wrong cure. The views point into the constants above, which live as
// long as the program; a temporary would not do here.
inline constexpr VerdictTexts kVerdictTexts[] = {
    {MapFileKind::Cameras, kVersion, kCamerasConverted, {}, {}},
    {MapFileKind::SoundList, kFormat, {}, kSoundsConvertedByFull, kSoundsUnknown},
};

// Imported models (.mdx): the entry, its version; the reason one is left.
inline constexpr auto kModelConvertedByFull =
    encode(u8"{}: модель версии {}; 1.26 читает только версию 800, --full запишет её в версии 800");
// The last mark takes one of the reasons below. They are clauses in lower case without a full
// stop, so that they can follow this colon as well as the dash of kFullModelLeft.
inline constexpr auto kModelLeft = encode(
    u8"{}: модель версии {}; 1.26 читает только версию 800, а --full оставит её как есть: {}");
inline constexpr auto kModelUnknownVersion = encode(u8"эту версию не читает ни 1.26, ни --full");
inline constexpr auto kModelUnknownChunk = encode(u8"в ней есть блоки, которых нет в версиях 800–1000");
inline constexpr auto kModelMalformed = encode(u8"она повреждена или обрезана");
// The limit counts distinct bone groups, not vertices: 256 groups still fit, 257 do not.
inline constexpr auto kModelTooManyGroups =
    encode(u8"весам SKIN в ней нужно больше 256 групп костей, а в версии 800 их не больше 256");
// The texture paths (the first few).
inline constexpr auto kModelHdTextures = encode(
    u8"{}: модель называет текстуры HD ({}): файлов .dds и .tif в 1.26 нет, модель будет без этих текстур");

// The script.
inline constexpr auto kLuaEntry = encode(
    u8"war3map.lua: сценарий карты на Lua; 1.26 знает только JASS, этого не исправит ни запуск, ни --full");
// A second sign of the same obstacle, read from the map's settings and not from the presence of
// war3map.lua.
inline constexpr auto kLuaLanguage = encode(
    u8"war3map.w3i: язык сценария карты — Lua; 1.26 знает только JASS, этого не исправит ни запуск, ни "
    u8"--full");
// Script findings: the entry, the names (the first few), the count, the lines.
inline constexpr auto kScriptFine = encode(u8"{}: вызывает и использует только то, что есть в 1.26");
// Names and lines may be cut to the first few, but the count between them covers all the calls, so
// it can be larger than the number of lines shown.
inline constexpr auto kSkinNatives = encode(
    u8"{}: вызовы {}: {} (строки {}); в 1.26 их нет, --full заменит их функциями 1.26 без последнего "
    u8"аргумента (скина)");
inline constexpr auto kPriorityCalls = encode(
    u8"{}: вызовы {}: {} (строки {}); в 1.26 нет приоритетов стартовых позиций врагов, --full удалит эти "
    u8"строки");
// Here the function itself is missing; in the next text 1.26 has the function but not the value
// passed to it. These calls can be commented out because nothing uses a result, unlike the uses in
// kStandInFunctions.
inline constexpr auto kMissingCalls = encode(
    u8"{}: вызовы функций, которых нет в 1.26 ({}): {} (строки {}); --full закомментирует эти строки");
inline constexpr auto kArgumentCalls = encode(
    u8"{}: вызовы функций 1.26 с аргументами, которых нет в 1.26 ({}): {} (строки {}); --full закомментирует "
    u8"эти вызовы");
// The names in brackets are the called functions; the four setup functions searched are fixed in
// the text and must match the search.
inline constexpr auto kSetupCallsOfSlotsAbove11 = encode(
    u8"{}: вызовы настройки слотов 12 и выше в config, InitCustomPlayerSlots, InitCustomTeams, "
    u8"InitAllyPriorities ({}): {} (строки {}); в 1.26 это нейтральные игроки, --full закомментирует эти "
    u8"вызовы");
inline constexpr auto kSetupCountsAbove12 = encode(
    u8"{}: число игроков или команд больше 12 в config ({}): {} (строки {}); в 1.26 их не больше 12, --full "
    u8"поставит 12");
// The case of a map whose extra slots the plain run has already removed from war3map.w3i: --full
// then leaves the script's setup alone. That is why the text sends the user back to the source map
// instead of to another run.
inline constexpr auto kSetupCallsLeftForSlotsAbove11 = encode(
    u8"{}: вызовы настройки слотов 12 и выше в config, InitCustomPlayerSlots, InitCustomTeams, "
    u8"InitAllyPriorities ({}): {} (строки {}); в 1.26 это нейтральные игроки, а в war3map.w3i этих слотов "
    u8"уже нет, и --full эту настройку не тронет: преобразуйте с --full исходную карту");
// The same situation as above, for the player and team counts in config.
inline constexpr auto kSetupCountsLeftAbove12 = encode(
    u8"{}: число игроков или команд больше 12 в config ({}): {} (строки {}); в 1.26 их не больше 12, а в "
    u8"war3map.w3i слотов 12 и выше уже нет, и --full это число не тронет: преобразуйте с --full исходную "
    u8"карту");
// A call inside an expression has to yield a value, so its line cannot simply be commented out:
// set x = F() needs something to assign. A stub of the same name keeps the expression whole and
// gives 0, false, "" or null by type.
inline constexpr auto kStandInFunctions = encode(
    u8"{}: функции, которых нет в 1.26, внутри выражений или как ссылки ({}): {} (строки {}); --full объявит "
    u8"в сценарии заглушки с теми же именами, которые возвращают нейтральное значение (0, false, \"\", null)");
inline constexpr auto kStandInGlobals = encode(
    u8"{}: переменные и константы, которых нет в 1.26 ({}): {} (строки {}); --full объявит заглушки с "
    u8"нейтральным значением");
// handle is the JASS type the other object types extend, so a variable of an unknown type can
// still be declared and passed around.
inline constexpr auto kTypesAsHandle = encode(
    u8"{}: типы, которых нет в 1.26 ({}): {} (строки {}); --full запишет их как handle");
inline constexpr auto kGroupResultsUsed = encode(
    u8"{}: результат {} используется: {} (строки {}); в 1.26 эти функции ничего не возвращают, --full "
    u8"возьмёт ответ из замен GroupAddUnit_1_26 и GroupRemoveUnit_1_26, точных, как в 1.32");
// A script's functions come after its globals block, so an initial value cannot call a stub
// declared there; a neutral value is written in its place.
inline constexpr auto kInitialValuesNeutral = encode(
    u8"{}: начальные значения глобальных переменных вызывают функции, которых нет в 1.26 ({}): {} (строки {}); "
    u8"--full поставит нейтральное значение");
// The percent sign is plain text, since fillIn looks for "{}" alone. The suggested calls give the
// same answer for ordinary operands: 7 % 3 and ModuloInteger(7, 3) are both 1.
inline constexpr auto kRemainderOperator = encode(
    u8"{}: оператор остатка % (появился в Reforged): {} (строки {}); 1.26 отвергнет из-за него весь сценарий, а "
    u8"--full его не перепишет: замените его вызовом ModuloInteger или ModuloReal");
// The entry, the uses, the names' count, the names (the first few), the lines.
inline constexpr auto kNeutralStandIns = encode(
    u8"{}: имена, которых нет в 1.26, отвечают нейтральным значением заглушек --full: использований {}, имён {} "
    u8"({}; строки {}); то, чему они служат, в 1.26 не работает");
inline constexpr auto kExactStandIns = encode(
    u8"{}: вызовы замен {}: {} (строки {}); они отвечают так же, как GroupAddUnit и GroupRemoveUnit в 1.32");
inline constexpr auto kPlayerLiterals = encode(
    u8"{}: игроки с номером 12 и выше вне функций настройки ({}): {} (строки {}); в 1.26 это нейтральные "
    u8"игроки, --full их не трогает");
// No names here, so the count follows the entry directly, as in kRemainderOperator.
inline constexpr auto kUnparsableLines = encode(
    u8"{}: строк, которые не удалось разобрать: {} (строки {}); --full оставит их как есть, а 1.26 может "
    u8"отвергнуть из-за них весь сценарий");
// The entry, the count of names 1.26 lacks.
inline constexpr auto kOwnGameFile = encode(
    u8"{}: своя копия файла игры; 1.26 может загрузить её вместо своей, а имён, которых нет в 1.26, в ней: {}");
inline constexpr auto kNoScript = encode(
    u8"war3map.j: нет в карте; игра запускает карту по нему (редактор 1.26 пишет его, когда сохраняет "
    u8"карту)");

// The file as a whole and the files of newer editors.
inline constexpr auto kNoHm3wHeader = encode(
    u8"в начале файла нет 512-байтового заголовка HM3W; из него список карт 1.26 берёт название карты и "
    u8"число игроков, обычный запуск его не добавляет, --full запишет его");
// Both ways of opening a map apply the needed patches before StormLib sees the file, or a private
// copy of it, so the header read afterwards no longer shows this. The handle carries
// headerFieldsSet over from the inspection for that reason.
inline constexpr auto kMpqHeaderFields = encode(
    u8"заголовок MPQ: размер заголовка, версия формата или размер архива не те, что у архива формата 0 "
    u8"такой длины; запуск и --full поставят их такими в копии карты (игра эти поля не читает)");
// The limit appears twice, in megabytes and in bytes, so both values must come from the same
// number.
inline constexpr auto kTooLargeToHost = encode(
    u8"файл карты: {} байт, больше {} МБ ({} байт); 1.26 не даст создать с такой картой сетевую игру "
    u8"(одиночная игра и редактор её откроют)");
inline constexpr auto kSkinFile =
    encode(u8"{}: файл редакторов новее 1.32; 1.26 его не читает, и он ничему не мешает");
// The count of entries whose names neither the archive nor the map gives,
// without and with a (listfile).
inline constexpr auto kUnnamedEntriesNoListFile = encode(
    u8"в архиве нет (listfile), и в самой карте не найдены имена файлов архива: {}; обычный запуск и --full "
    u8"сохранят все файлы, но запишут карту без сжатия (игра такие карты читает)");
// "Без сжатия" means that the archive is not compacted: closeMapArchive skips SFileCompactArchive
// while a name is unknown, and replaced entries leave their old bytes behind. Converted entries
// are still compressed with zlib by replaceMapEntry.
inline constexpr auto kUnnamedEntries = encode(
    u8"ни в (listfile) архива, ни в самой карте не найдены имена файлов архива: {}; обычный запуск и --full "
    u8"сохранят все файлы, но запишут карту без сжатия (игра такие карты читает)");
// One such name is enough to skip compacting, because StormLib would fail on it half-way with its
// tables already changed.
inline constexpr auto kEntriesEncryptedForOtherName = encode(
    u8"имён файлов архива, чьи общие с другим именем зашифрованные байты под их ключом не читаются: {}; "
    u8"игра их тоже не прочтёт, обычный запуск и --full сохранят все файлы, но запишут карту без сжатия");
// storeSingleUnitEntriesInSectors does this by reading each entry and writing it back through
// replaceMapEntry. An entry StormLib cannot read stays as it was and is not counted, so fewer may
// be rewritten than are reported here.
inline constexpr auto kSingleUnitEntries = encode(
    u8"файлов архива, сохранённых одним куском: {}; 1.26 такие не читает, обычный запуск оставит их как есть, "
    u8"--full запишет их по секторам");

// The end of the report.
inline constexpr auto kSummary = encode(
    u8"Итого: ошибок {} (исправит запуск: {}, исправит --full: {}, не исправит ничто: {}), "
    u8"предупреждений {}");
inline constexpr auto kVerdictClean =
    encode(u8"1.26 загрузит и запустит карту: ничего, что ей помешает, не найдено");
// Holds when no error needs more than the plain run. With two errors for the run and one for
// --full, the next text applies; a single error that neither cures calls for kVerdictRemains.
inline constexpr auto kVerdictFixedByRun = encode(u8"Все ошибки исправит обычный запуск");
inline constexpr auto kVerdictFixedByFull = encode(u8"Все ошибки исправит запуск с --full");
inline constexpr auto kVerdictRemains = encode(u8"Часть ошибок не исправит ни запуск, ни --full");

// The full conversion's summary, before "Завершено!".
inline constexpr auto kFullRewritten =
    encode(u8"Переписано вызовов (функции ...WithSkin заменены функциями 1.26): {}");
inline constexpr auto kFullRemoved = encode(u8"Удалено строк (приоритеты стартовых позиций врагов): {}");
// This and the next two count separate kinds of commented-out calls, matching kMissingCalls,
// kArgumentCalls and kSetupCallsOfSlotsAbove11 in the check.
inline constexpr auto kFullMissingCalls = encode(u8"Закомментировано вызовов функций, которых нет в 1.26: {}");
inline constexpr auto kFullArgumentCalls =
    encode(u8"Закомментировано вызовов функций 1.26 с аргументами, которых нет в 1.26: {}");
inline constexpr auto kFullSetupCalls = encode(
    u8"Закомментировано вызовов настройки слотов 12 и выше (config, InitCustomPlayerSlots, InitCustomTeams, "
    u8"InitAllyPriorities): {}");
inline constexpr auto kFullLowered = encode(u8"Число игроков и команд в настройке снижено до 12: {}");
// Two pairs, each the number of stubs declared and then how often the script uses them: one
// function called nine times counts as 1 and 9.
inline constexpr auto kFullStandIns = encode(
    u8"Объявлено заглушек с нейтральным значением: функций {} (использований {}), переменных {} (использований "
    u8"{})");
inline constexpr auto kFullTypesAsHandle = encode(u8"Типов, которых нет в 1.26, записано как handle: {} (использований {})");
inline constexpr auto kFullGroupResults = encode(
    u8"Результатов GroupAddUnit и GroupRemoveUnit из точных замен GroupAddUnit_1_26 и GroupRemoveUnit_1_26: {}");
inline constexpr auto kFullInitialValues =
    encode(u8"Начальных значений глобальных переменных заменено нейтральными: {}");
inline constexpr auto kFullDoNothing = encode(u8"В 1.26 ничего не делают: {}");
// One item of a list: a name used three times becomes the name followed by "(3)".
inline constexpr auto kNameWithCount = encode(u8"{} ({})");
// The models: written as 800, left; then the ones left, each with why.
inline constexpr auto kFullModels = encode(u8"Моделей (.mdx) записано в версии 800: {}, оставлено как есть: {}");
// The mark takes the joined items made with kFullModelLeft, each an entry and one of the kModel
// reasons, so the check and the summary explain a model in the same words.
inline constexpr auto kFullModelsLeft = encode(u8"Оставлены как есть: {}");
inline constexpr auto kFullModelLeft = encode(u8"{} — {}");
inline constexpr auto kFullLua = encode(u8"Сценарий карты на Lua: переписывать нечего, 1.26 его не запустит");
inline constexpr auto kFullNoScript = encode(u8"В карте нет сценария war3map.j: переписывать нечего");
// The second mark completes a command the user can type, so it takes the map's path. When nothing
// remains, the text below is used instead.
inline constexpr auto kFullRemaining =
    encode(u8"Осталось того, что 1.26 не примет: {}; подробности покажет w3x126 --check {}");
inline constexpr auto kFullNothingLeft = encode(u8"Ничего, что 1.26 не примет, не осталось");

}  // namespace w3x::report_messages
