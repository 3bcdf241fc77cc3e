# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034
# What the scripts share: the Debian packages the build, the tests and the benchmarks need with
# their install step, the job count of every build and test step, and the private X server.
# Sourced, not run.

buildPackages=(g++ cmake ninja-build pkg-config freeglut3-dev libx11-dev libxi-dev zlib1g-dev
    libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri libpng-dev)
# libclang-rt-dev is the fuzzing runtime of whatever clang is the release's default.
testPackages=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-dev python3 python3-pytest
    python3-xlib xvfb imagemagick x11-utils xdotool apitrace shellcheck)
# The side-by-side benchmarks of scripts/bench: the peer libraries are linked by them alone.
benchPackages=(libbenchmark-dev libtinyobjloader-dev libassimp-dev python3 xvfb x11-utils)

# The install and package checks: desktop-file-validate, man, cpack's dpkg-shlibdeps and file,
# lintian, appstreamcli and readelf.
testPackages+=(desktop-file-utils man-db dpkg-dev file lintian appstream binutils)

missingPackages()
{
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
            echo "$package"
    done
}

# Installs what is missing with apt-get when root; otherwise prints the one line to run and stops.
ensurePackages()
{
    local missing
    missing=$(missingPackages "$@" | tr '\n' ' ')
    [ -z "${missing// /}" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: $missing"
        apt-get update -qq
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
    else
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install -y --no-install-recommends $missing"
        exit 1
    fi
}

# How many jobs each build and test step runs: SKYVARN_JOBS when it is set, else every core.
buildJobs()
{
    if [ -z "${SKYVARN_JOBS:-}" ]; then
        nproc 2>/dev/null || echo 2
    elif [[ $SKYVARN_JOBS =~ ^[1-9][0-9]*$ ]]; then
        echo "$SKYVARN_JOBS"
    else
        echo "SKYVARN_JOBS must be a positive whole number, not '$SKYVARN_JOBS'" >&2
        exit 2
    fi
}

# Starts a private Xvfb on a display it chooses itself and exports DISPLAY for it; the server is
# stopped when the script exits. It is up once it has written its display number and a client
# can connect, which on a busy machine may take long. Returns 1 when it does not come up.
startPrivateXServer()
{
    xDisplayFile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$xDisplayFile" \
        >/dev/null 2>&1 &
    xServerPid=$!
    trap 'kill "$xServerPid" 2>/dev/null || true; rm -f "$xDisplayFile"' EXIT
    local display _
    for _ in $(seq 600); do
        if [ -s "$xDisplayFile" ]; then
            display=":$(head -n 1 "$xDisplayFile")"
            if xdpyinfo -display "$display" >/dev/null 2>&1; then
                export DISPLAY="$display"
                return 0
            fi
        fi
        kill -0 "$xServerPid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the private X server did not start (Xvfb -displayfd; xdpyinfo could not connect)" >&2
    return 1
}
