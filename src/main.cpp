#include "driver/run.h"

#ifdef _WIN32
#include <string>
#include <vector>

#include "driver/platform.h"

// Windows hands the arguments over in UTF-16 (wmain, -municode with
// mingw-w64); the run takes them in UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments = w3x::platform::utf8Arguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return w3x::runTool(argc, pointers.data());
}
#else
int main(int argc, char** argv) { return w3x::runTool(argc, argv); }
#endif
