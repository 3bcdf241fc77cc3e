// SPDX-License-Identifier: MIT
// Prints the name of the record file of the scene in a folder, read with the program's own
// loading, as the last line of its output (the loading may name missing files before it):
// recordName DIR. The whole-program tests put prepared records there.
#include "app/sceneModels.h"
#include "records/recordFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: recordName DIR\n", stderr);
        return 2;
    }
    std::printf("%s\n", recordFileName(loadSceneModels(argv[1])).c_str());
    return 0;
}
