# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# The build that scripts/run and scripts/screenshot configure: the viewer and nothing more, so it
# needs only the build packages (no tests, no benchmarks) and warnings do not stop it. It has its
# own folder, so an earlier test build's settings never carry over. Sourced, not run.

runBuildDir=build/run
runConfigureOptions=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYVARN_TESTS=OFF -DSKYVARN_BENCH=OFF
    -DSKYVARN_FUZZ=OFF -DSKYVARN_WERROR=OFF -DSKYVARN_SANITIZE=OFF)
