#!/usr/bin/env bash
# Builds the Debian package of Pinbox: a release build with Debian's build
# flags (hardening included) in build/deb, packaged by CPack and checked by
# lintian, which fails the script on any error or warning. The package is
# left in build/deb/package/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
jobs="${PINBOX_JOBS:-$(nproc)}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
# Warnings that only these flags bring out do not stop a packager.
cmake --preset release -B build/deb -DPINBOX_TESTS=OFF -DPINBOX_BENCH=OFF -DPINBOX_WERROR=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build/deb --parallel "$jobs"
rm -rf build/deb/package
(cd build/deb && cpack -G DEB -B "$PWD/package")
package=$(echo build/deb/package/pinbox_*.deb)
lintian --fail-on error,warning "$package"
echo "$package"
