#pragma once

// Every text the tool shows or writes of its own, in one place. Console texts
// are Windows-1251 bytes, converted from the readable UTF-8 beside them while
// compiling (see cp1251.h). Entry names and function names that are glued to
// some of them come from the map and are byte strings of their own.

#include "driver/cp1251.h"

namespace w3x::messages {

using cp1251::encode;

// Command line and backup copy.
inline constexpr auto kNoArguments = encode(
    u8"Недостаточно аргументов командной строки!\r\n"
    u8"Попробуйте запустить карту с помощью этой программы");
inline constexpr auto kNotMapArchive = encode(u8"Файл не является архивом карты!");
inline constexpr auto kCopyFailed = encode(u8"Ошибка при копировании карты!");
inline constexpr auto kErrorNumber = encode(u8" Номер ошибки: ");
inline constexpr auto kOpenArchiveFailed = encode(u8"Ошибка при открытии карты!");
inline constexpr auto kUnexpectedFailure =
    encode(u8"Произошла непредвиденная ошибка, возможно карта изначально была повреждена!");

// Archive entries; each is followed by the entry name in quotation marks.
inline constexpr auto kEntryOpenFailed = encode(u8"Не удалось открыть файл ");
inline constexpr auto kEntryReadFailed = encode(u8"Не удалось прочитать файл ");
inline constexpr auto kEntryReplaceFailed = encode(u8"Не удалось перезаписать файл ");
inline constexpr auto kCloseFailed = encode(u8"Не удалось закрыть карту");
// The closing of an archive some of whose entries have no name the tool could
// find; the count goes between the two parts.
inline constexpr auto kEntriesUnnamed = encode(u8"Не найдены имена файлов карты: ");
inline constexpr auto kEntriesUnnamedKept = encode(u8". Все файлы сохранены, карта записана без сжатия");
// --full: the entries stored as a single unit, which 1.26 cannot read, stored
// again in sectors; the count follows.
inline constexpr auto kSingleUnitEntriesStored =
    encode(u8"Файлы, сохранённые одним куском (1.26 такие не читает), записаны по секторам: ");
// The same when every entry has a name, but some names of encrypted bytes that
// several names share read under no key of theirs; the count goes between.
inline constexpr auto kEntriesEncryptedForOtherName = encode(u8"Файлы карты, зашифрованные под другим именем: ");
// --full: the map header (map_header.h) in front of the compacted archive.
inline constexpr auto kMapHeaderWriteFailed = encode(u8"Не удалось записать заголовок карты");

// Progress lines.
inline constexpr auto kCopying = encode(u8"Копирование карты...");
inline constexpr auto kLoadingCatalogue132 = encode(u8"Чтение данных о триггерах 1.32...");
inline constexpr auto kLoadingCatalogue126 = encode(u8"Чтение данных о триггерах 1.26...");
inline constexpr auto kOpening = encode(u8"Открытие ");
inline constexpr auto kReading = encode(u8"Чтение ");
inline constexpr auto kPatching = encode(u8"Патчинг ");
inline constexpr auto kRewriting = encode(u8"Перезапись ");
inline constexpr auto kEllipsis = encode(u8"...");
inline constexpr auto kDone = encode(u8"Завершено!");

// The console's "press a key" line where there is no command processor to ask.
inline constexpr auto kPausePrompt = encode(u8"Для продолжения нажмите любую клавишу . . .");

// --full: a file only the editor reads that is missing, or holds no file of
// its kind, is left as it is. The entry name in quotation marks goes between
// the first text and the second; the reason between the parentheses.
inline constexpr auto kEditorFileMissing = encode(u8"Файла ");
inline constexpr auto kEditorFileMissingEnd = encode(u8" нет в карте; игра его не читает, карта преобразуется без него");
inline constexpr auto kEditorFileLeft = encode(u8"Файл ");
inline constexpr auto kEditorFileLeftEnd = encode(u8" оставлен как есть ({}); игра его не читает");
inline constexpr auto kEditorFileLeftWithTriggers =
    encode(u8" оставлен как есть вместе с \"war3map.wtg\"; игра его не читает");
// Why a file is no file of its kind (also in the check report).
inline constexpr auto kNotOfKindMagic = encode(u8"в начале не та сигнатура");
inline constexpr auto kNotOfKindVersion = encode(u8"неизвестная версия ");
inline constexpr auto kNotOfKindUnreadable = encode(u8"не читается до конца");

// Trigger catalogues.
inline constexpr auto kCatalogue132File = encode(u8"TriggerData_JNGP_32.txt");
inline constexpr auto kCatalogue126File = encode(u8"TriggerData_JNGP_26.txt");
inline constexpr auto kCatalogue132Missing = encode(u8"Не удалось открыть \"TriggerData_JNGP_32.txt\"!");
inline constexpr auto kCatalogue126Missing = encode(u8"Не удалось открыть \"TriggerData_JNGP_26.txt\"!");

// Trigger files.
inline constexpr auto kWtgEndWhileParsing =
    encode(u8"Достигнут конец war3map.wtg! Невозможно продолжить парсинг");
inline constexpr auto kWtgEnd = encode(u8"Достигнут конец war3map.wtg! Невозможно продолжить");
inline constexpr auto kMissingFunction = encode(u8"Отсутствуют данные о функции: ");
inline constexpr auto kWtgUnknownVersion = encode(u8"Неизвестная версия war3map.wtg!");
inline constexpr auto kWctUnknownVersion = encode(u8"Неизвестная версия war3map.wct!");

// The text that stands in a converted map for a function 1.26 does not know:
// line feed, "Trigger: ", trigger name, line feed, "Function: ", function name.
inline constexpr auto kReplacedTrigger = encode(u8"\nTrigger: ");
inline constexpr auto kReplacedFunction = encode(u8"\nFunction: ");

// --help, printed line by line: kHelpUsage, the folders the catalogues are
// looked up in (working folder, program folder, data folder), kHelpOptions.
inline constexpr auto kHelpUsage = encode(
    u8"w3x126 переводит карту Warcraft III, сохранённую редактором 1.32, в вид, который\n"
    u8"загружают игра 1.26 и её редактор.\n"
    u8"\n"
    u8"Использование: w3x126 [параметры] КАРТА.w3x (или КАРТА.w3m)\n"
    u8"\n"
    u8"Сама карта не изменяется: результат записывается рядом с ней как\n"
    u8"КАРТА_CONVERTED.w3x (или .w3m). Файл с этим именем, оставшийся от прежнего\n"
    u8"запуска, заменяется только тогда, когда новый запуск завершился успешно.\n"
    u8"\n"
    u8"Нужны два файла данных о триггерах: TriggerData_JNGP_32.txt (UI\\TriggerData.txt\n"
    u8"редактора 1.32) и TriggerData_JNGP_26.txt (UI\\TriggerData.txt редактора 1.26).\n"
    u8"Каждый берётся из первой папки, где он есть:");
inline constexpr auto kHelpWorkingFolder = encode(u8"  рабочая папка");
inline constexpr auto kHelpProgramFolder = encode(u8"  папка, где лежит программа");
inline constexpr auto kHelpOptions = encode(
    u8"\n"
    u8"Параметры (в любом месте среди аргументов):\n"
    u8"  --help      эта справка\n"
    u8"  --version   версия и папки, из которых будут взяты файлы данных о триггерах\n"
    u8"  --no-pause  не ждать нажатия клавиши в конце\n"
    u8"  --full      также переводит скрипт карты и список звуков, чтобы 1.26 могла\n"
    u8"              запустить карту\n"
    u8"  --check     сообщает, ничего не записывая, что 1.26 всё ещё не примет (код\n"
    u8"              выхода 0 — ничего, 1 — что-то есть, 2 — карту не удалось прочитать,\n"
    u8"              3 — для --check --full нет файла данных о триггерах)\n"
    u8"\n"
    u8"Код выхода обычного запуска всегда 0, успешен он или нет: об успехе говорит\n"
    u8"последняя строка \"Завершено!\". Прерванный запуск (Ctrl-C, закрытое окно)\n"
    u8"не оставляет ничего; в Linux его код выхода 128 + номер сигнала.");

// --version: the version line, then where each catalogue would be taken from.
inline constexpr auto kVersionCatalogueMissing = encode(u8": не найден");

// Map information.
inline constexpr auto kMapTooNew = encode(u8"Версия карты выше 1.32 не поддерживается!");

// Terrain (--full): what a version 12 war3map.w3e holds that version 11, the
// one 1.26 reads, has no room for.
inline constexpr auto kTerrainTooManyTileTypes =
    encode(u8"Ландшафт карты нельзя записать для 1.26: в нём больше 16 типов почвы!");
inline constexpr auto kTerrainUnknownCornerBits =
    encode(u8"Ландшафт карты нельзя записать для 1.26: в нём есть данные, которых 1.26 не знает!");

}  // namespace w3x::messages
