# Debian packages the build and the tests need, and the install step shared by the scripts.
# Sourced, not run.

buildPackages=(g++ cmake ninja-build pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev
    libgl1-mesa-dri)
# libclang-rt-dev is the fuzzing runtime of whatever clang is the release's default.
testPackages=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-dev python3 python3-pytest
    python3-xlib xvfb imagemagick x11-utils apitrace)
# The side-by-side benchmarks of scripts/bench: the peer libraries are linked by them alone.
benchPackages=(libbenchmark-dev libtinyobjloader-dev libassimp-dev python3 xvfb)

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

buildJobs()
{
    nproc 2>/dev/null || echo 2
}
