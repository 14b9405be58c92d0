#!/usr/bin/env bash
# Builds the C libraries that the web build links, from Debian's own source packages, with
# Debian's Emscripten, into a cache that later runs (and other clones on the machine) reuse.
#
#   tools/web/build-deps.sh CACHE_DIR JOBS
#
# Prints the prefix (include/, lib/) on its last line. The prefix's folder name is a hash of
# this script (which pins every source version) and the compiler's version, so a change to
# either builds afresh beside the old one. Emscripten's ports are never used: they download.
set -euo pipefail

CACHE=$1
JOBS=${2:-2}
SCRIPT=$(readlink -f "$0")

# Source package, pinned version, how it is built. Add a line to link another library.
LIBRARIES=(
    "zlib 1:1.2.13.dfsg-1+deb12u1 zlib"
    "libpng1.6 1.6.39-2+deb12u6 libpng"
    "freetype 2.12.1+dfsg-5+deb12u4 freetype"
    "harfbuzz 6.0.0+dfsg-3 harfbuzz"
    "libsdl2 2.26.5+dfsg-1 sdl2"
    "libsdl2-ttf 2.20.1+dfsg-2 sdl2_ttf"
    "libsdl2-image 2.6.3+dfsg-1 sdl2_image"
    "libogg 1.3.5-3 autotools"
    "libvorbis 1.3.7-1 autotools"
    "libsdl2-mixer 2.6.2+dfsg-2 sdl2_mixer"
    "libdatrie 0.2.13-2 autotools"
    "libthai 0.1.29-1 libthai"
    "libunibreak 6.1-3 libunibreak"
)

source "$(dirname "$SCRIPT")/emscripten-env.sh" "$CACHE"
emcc_version=$(emcc --version | head -1)
key=$( (cat "$SCRIPT"; echo "$emcc_version") | sha256sum | cut -c1-16)
PREFIX=$CACHE/deps-$key
if [[ -f $PREFIX/.complete ]]; then
    echo "$PREFIX"
    exit 0
fi

WORK=$CACHE/work-$key
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/src" "$PREFIX/include" "$PREFIX/lib/pkgconfig"
log() { echo "[web deps] $*" >&2; }

# A private apt state with the system's own archives as source lists, so the machine's package
# lists stay as they are.
apt_state=$WORK/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial" "$apt_state/sources"
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt_state/sources/$(basename "$f")"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_state/sources/main.list"
fi
# The archive no longer holds bookworm's libunibreak sources (1.1); trixie's source package, picked
# by its pinned version, builds the same library. Its tables follow a newer Unicode than the
# desktop's package, which the text module's own rules for the game's texts make up for.
for f in "$apt_state"/sources/*.sources; do
    [[ -f $f ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" } /Suites:[^\n]*bookworm( |\n|$)/ {
             sub(/Suites:[^\n]*/, "Suites: trixie"); print; exit }' "$f" > "$apt_state/sources/trixie.sources"
    [[ -s $apt_state/sources/trixie.sources ]] && break
done
APT=(-o "Dir::State=$apt_state" -o "Dir::State::Lists=$apt_state/lists"
     -o "Dir::Cache=$apt_state/cache" -o "Dir::Etc::SourceList=/dev/null"
     -o "Dir::Etc::SourceParts=$apt_state/sources" -o "Debug::NoLocking=1")
log "fetching the source lists"
apt-get "${APT[@]}" -qq update

export EM_PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH=$PREFIX/lib/pkgconfig
export CFLAGS="-O2" CXXFLAGS="-O2"

CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
              -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
              -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

cmake_build() { # source dir, options...
    local src=$1; shift
    emcmake cmake -S "$src" -B "$src/_build" "${CMAKE_COMMON[@]}" "$@" >"$src/_build.log" 2>&1 ||
        { tail -30 "$src/_build.log" >&2; return 1; }
    cmake --build "$src/_build" -j "$JOBS" >>"$src/_build.log" 2>&1 &&
        cmake --install "$src/_build" >>"$src/_build.log" 2>&1 ||
        { tail -30 "$src/_build.log" >&2; return 1; }
}

autotools_build() { # source dir, configure options...
    local src=$1; shift
    # Debian's config.sub knows Emscripten; the ones in older tarballs do not.
    local f
    for f in $(find "$src" -name config.sub -o -name config.guess); do
        cp "/usr/share/misc/$(basename "$f")" "$f"
    done
    (cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
        --disable-shared --enable-static "$@" && emmake make -j "$JOBS" && emmake make install) \
        >"$src/_build.log" 2>&1 || { tail -30 "$src/_build.log" >&2; return 1; }
}

# zlib's own configure: its CMake file names a Windows resource that the Debian source drops.
build_zlib() {
    (cd "$1" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$JOBS" libz.a &&
        emmake make install) >"$1/_build.log" 2>&1 || { tail -30 "$1/_build.log" >&2; return 1; }
}
build_libpng() { cmake_build "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"; }
build_freetype() { cmake_build "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"; }
# HarfBuzz builds as its one amalgamated source file: smaller and quicker than its build system.
build_harfbuzz() {
    local src=$1
    em++ -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -I"$PREFIX/include/freetype2" \
        -c "$src/src/harfbuzz.cc" -o "$src/harfbuzz.o"
    emar rcs "$PREFIX/lib/libharfbuzz.a" "$src/harfbuzz.o"
    mkdir -p "$PREFIX/include/harfbuzz"
    cp "$src"/src/hb.h "$src"/src/hb-*.h "$PREFIX/include/harfbuzz/"
    cat >"$PREFIX/lib/pkgconfig/harfbuzz.pc" <<PC
prefix=$PREFIX
Name: harfbuzz
Description: HarfBuzz text shaping library
Version: 6.0.0
Requires: freetype2
Libs: -L\${prefix}/lib -lharfbuzz
Cflags: -I\${prefix}/include/harfbuzz
PC
}
build_sdl2() { cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
build_sdl2_ttf() { cmake_build "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"; }
build_sdl2_image() { cmake_build "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"; }
build_sdl2_mixer() { cmake_build "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"; }
build_autotools() { autotools_build "$1"; }
# Without the dictionary: the game ships the system's compiled one with its resources.
build_libthai() { autotools_build "$1" --disable-dict --disable-doxygen-doc; }

# The source package carries no configure script; the library is a handful of C files.
build_libunibreak() {
    local src=$1/src f
    local sources=(unibreakbase unibreakdef linebreak linebreakdata linebreakdef eastasianwidthdef
                   emojidef graphemebreak wordbreak)
    (cd "$src" && for f in "${sources[@]}"; do emcc -O2 -c "$f.c" -o "$f.o" || exit 1; done &&
        emar rcs "$PREFIX/lib/libunibreak.a" "${sources[@]/%/.o}" &&
        cp unibreakbase.h unibreakdef.h linebreak.h linebreakdef.h eastasianwidthdef.h \
            graphemebreak.h wordbreak.h "$PREFIX/include/") >"$1/_build.log" 2>&1 ||
        { tail -30 "$1/_build.log" >&2; return 1; }
}

start=$(date +%s)
for entry in "${LIBRARIES[@]}"; do
    read -r package version method <<<"$entry"
    log "$package $version"
    upstream=${version#*:}
    upstream=${upstream%-*}
    dir=$WORK/src/$package-$upstream
    if ! (cd "$WORK/src" && apt-get "${APT[@]}" -qq source --only-source "$package=$version" \
        >"$package.fetch.log" 2>&1); then
        # A mirror may lack the Debian part of a source package; its upstream tarball, which the
        # Debian part only patches, then serves.
        orig=$(ls "$WORK/src/${package}_$upstream".orig.tar.* 2>/dev/null | head -1)
        [[ -n $orig ]] || { cat "$WORK/src/$package.fetch.log" >&2; exit 1; }
        log "$package: only the upstream tarball could be fetched; building it unpatched"
        mkdir -p "$dir" && tar -xf "$orig" -C "$dir" --strip-components=1
    fi
    [[ -d $dir ]] || { echo "no source folder $dir for $package" >&2; exit 1; }
    "build_$method" "$dir"
done
# Header-only libraries come from the machine's own packages.
cp -r /usr/include/nlohmann /usr/include/fmt "$PREFIX/include/"
touch "$PREFIX/.complete"
rm -rf "$WORK"
log "built in $(( $(date +%s) - start )) s"
echo "$PREFIX"
