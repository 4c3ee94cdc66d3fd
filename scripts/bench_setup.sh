# Sourced by the scripts/bench-*.sh: `bench_setup BUILD_FOLDER [TOOL...]`
# sets `cli` and `make_demo` from the native build, checks that they and
# every TOOL given (full paths) are there, and makes `work`, a scratch folder
# removed when the script ends.
bench_setup() {
    build=$(realpath "$1")
    shift
    cli=$build/cli/kestovar-cli
    make_demo=$build/tools/demo/make-demo-images
    local tool
    for tool in "$cli" "$make_demo" "$(command -v hyperfine)" "$@"; do
        [[ -n "$tool" && -x "$tool" ]] ||
            { echo "missing: ${tool:-a tool} (build first; scripts/install-deps.sh installs the rest)" >&2; exit 1; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}
