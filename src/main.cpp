#include "driver/run.h"

int main(int argc, char** argv) { return w3x::runTool(argc, argv); }
