# Sourced with the cache folder as argument: sets up Debian's Emscripten to build into caches of
# our own. Its system-library cache ships read-only ("frozen"); a writable copy lets it build
# the variants the game asks for. NODE_PATH finds the JavaScript packages Debian installs for it.
web_cache=$1
em_root=$(dirname "$(readlink -f "$(command -v emcc)")")
em_version=$(cat "$em_root/emscripten-version.txt" 2>/dev/null | tr -d '"' || echo unknown)
export EM_CACHE=$web_cache/emcache-$em_version
export EM_FROZEN_CACHE=0
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [[ ! -f $EM_CACHE/.seeded ]]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$web_cache"
    cp -r "$em_root/cache" "$EM_CACHE"
    touch "$EM_CACHE/.seeded"
fi
