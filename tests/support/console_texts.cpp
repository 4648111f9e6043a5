/*
 * Converts UTF-8 to Windows-1251 through the system's own routines, with one implementation per
 * platform. Both refuse input they cannot convert exactly by throwing.
 */
#include "support/console_texts.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace w3x::testing {

#ifdef _WIN32

std::string win1251(std::string_view utf8) {
    // MultiByteToWideChar fails on a length of 0, so empty text must return before the call.
    if (utf8.empty()) return {};
    const int length = static_cast<int>(utf8.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wideSize == 0) throw std::runtime_error("not UTF-8");
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(), wideSize);
    // No best fit: a character the code page lacks is an error, not a look-alike.
    BOOL lacking = FALSE;
    const int size = WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, nullptr, 0, nullptr, &lacking);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, out.data(), size, nullptr, &lacking);
    // Checked after both calls; size is 0 when the conversion failed, and lacking is set when a
    // character had no exact counterpart.
    if (size == 0 || lacking) throw std::runtime_error("text outside Windows-1251");
    return out;
}

#else

std::string win1251(std::string_view utf8) {
    iconv_t cd = ::iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    std::string in(utf8);
    // Each character takes one byte in CP1251 and at least one in UTF-8, so the input's size is
    // always enough.
    std::string out(in.size() + 1, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("text outside Windows-1251");
    // Keeps the bytes written: five Cyrillic letters are 10 bytes in, 11 reserved, 6 left over, 5
    // kept.
    out.resize(out.size() - outLeft);
    return out;
}

#endif

}  // namespace w3x::testing
