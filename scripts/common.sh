# Sourced by the build scripts: what every configure step shares.
# A compiler cache where one is installed, so that rebuilds after small changes stay quick.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
