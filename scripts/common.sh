# Sourced by the build scripts (after they set `root`): what every configure step shares.
# A compiler cache where one is installed, so that rebuilds after small changes stay quick. It is
# keyed without the checkout's folder, so that another checkout of the same sources on this machine
# reuses what was compiled, and with the leeway that lets it keep the users of precompiled headers.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
fi
