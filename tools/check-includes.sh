#!/usr/bin/env bash
# The layers' include rules, checked on every source file under src/ (see CONTRIBUTING.md):
#   story/ and settings/ include only the standard library, the operating system's C headers and
#   themselves (settings/ also story/); document/ is standard C++ on story/ and settings/;
#   platform/ never includes ui/ nor document/, and its rooms lean one way: host/ includes no other
#   room (only platform/qt_text.h), look/ no widgets/ nor a11y/, widgets/ no a11y/, title_repaint/
#   nothing of platform/; ui/chooser/ never includes ui/main/, ui/play/ and ui/library/ neither
#   ui/main/ nor ui/chooser/; spell/ includes the standard library, Nuspell, story/ and itself;
#   pack/ the standard library, the system's C headers, libarchive, nettle or Windows' CNG
#   (bcrypt.h), nlohmann-json, CLI11 (its program), story/, settings/, check/console.h and
#   check/json_path.h (its program) and itself.
#   Prints each offending include as file:line: include, and fails when there is one.
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/../src}" && pwd)

# C++ standard library headers, and the C and operating-system headers the core may use (and the
# compiler's SSE2 intrinsics, for the search).
std_headers=" algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono
cinttypes climits clocale cmath compare concepts condition_variable csignal cstdarg cstddef cstdint
cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception expected filesystem format
forward_list fstream functional initializer_list iomanip ios iosfwd iostream istream iterator
limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version "
os_headers=" assert.h ctype.h errno.h fcntl.h float.h inttypes.h limits.h locale.h math.h
signal.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h time.h wchar.h unistd.h dirent.h
grp.h pwd.h poll.h windows.h io.h direct.h share.h shlobj.h knownfolders.h emmintrin.h "

std_headers=" $(echo $std_headers) "
os_headers=" $(echo $os_headers) "

# The area (story, settings, platform, ui/main, ...) a file of src/ lies in.
area_of() {
    case "$1" in
    story/*) echo story ;;
    settings/*) echo settings ;;
    document/*) echo document ;;
    platform/host/*) echo platform/host ;;
    platform/look/*) echo platform/look ;;
    platform/widgets/*) echo platform/widgets ;;
    platform/a11y/*) echo platform/a11y ;;
    platform/title_repaint/*) echo platform/title_repaint ;;
    platform/*) echo platform ;;
    ui/main/*) echo ui/main ;;
    ui/chooser/*) echo ui/chooser ;;
    ui/play/*) echo ui/play ;;
    ui/library/*) echo ui/library ;;
    ui/*) echo ui ;;
    *) echo "${1%%/*}" ;;
    esac
}

failures=0
offend() {
    echo "$1:$2: $3 ($4)"
    failures=$((failures + 1))
}

while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    from=$(area_of "$rel")
    dir=$(dirname "$file")
    while IFS= read -r hit; do
        line=${hit%%:*}
        include=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//; s/[[:space:]]*(\/\/.*)?$//' <<<"${hit#*:}")
        name=${include:1:${#include}-2}
        if [[ $include == \<* ]]; then
            case $from in
            story | settings | document)
                if [[ $std_headers != *" $name "* && $os_headers != *" ${name,,} "* &&
                    $name != sys/*.h ]]; then
                    offend "$rel" "$line" "$include" "$from/ includes only the standard library and the system's C headers"
                fi
                ;;
            spell)
                if [[ $std_headers != *" $name "* && $name != nuspell/* ]]; then
                    offend "$rel" "$line" "$include" "spell/ includes only the standard library and Nuspell"
                fi
                ;;
            pack)
                if [[ $std_headers != *" $name "* && $os_headers != *" ${name,,} "* &&
                    $name != sys/*.h && $name != archive.h && $name != archive_entry.h &&
                    $name != nettle/* && ${name,,} != bcrypt.h && $name != nlohmann/* && $name != CLI/* ]]; then
                    offend "$rel" "$line" "$include" "pack/ includes only the standard library, the system's C headers, libarchive, nettle, bcrypt.h, nlohmann-json and CLI11"
                fi
                ;;
            esac
            continue
        fi
        # A quoted include is found beside the file first, then under src/.
        if [[ -e $dir/$name ]]; then
            target=$(realpath -m "$dir/$name")
            target=${target#"$src"/}
        elif [[ -e $src/$name ]]; then
            target=$name
        else
            target=$(realpath -m "$dir/$name")
            target=${target#"$src"/} # generated, such as a form's ui_*.h, lies beside its file
        fi
        to=$(area_of "$target")
        case $from in
        story) [[ $to == story ]] || offend "$rel" "$line" "$include" "story/ includes only story/" ;;
        settings) [[ $to == story || $to == settings ]] ||
            offend "$rel" "$line" "$include" "settings/ includes only story/ and settings/" ;;
        spell) [[ $to == story || $to == spell ]] ||
            offend "$rel" "$line" "$include" "spell/ includes only story/ and spell/" ;;
        pack) [[ $to == story || $to == settings || $to == pack || $target == check/console.h ||
                 $target == check/json_path.h ]] ||
            offend "$rel" "$line" "$include" "pack/ includes only story/, settings/, pack/, check/console.h and check/json_path.h" ;;
        document) [[ $to == story || $to == settings || $to == document ]] ||
            offend "$rel" "$line" "$include" "document/ includes only story/, settings/ and document/" ;;
        platform*)
            if [[ $to == ui* || $to == document ]]; then
                offend "$rel" "$line" "$include" "platform/ never includes ui/ nor document/"
            fi
            case $from in
            platform/host) [[ $to == platform/host || $to != platform/* ]] ||
                offend "$rel" "$line" "$include" "platform/host/ includes no other room of platform/" ;;
            platform/look) [[ $to != platform/widgets && $to != platform/a11y && $to != platform/title_repaint ]] ||
                offend "$rel" "$line" "$include" "platform/look/ includes neither widgets/, a11y/ nor title_repaint/" ;;
            platform/widgets) [[ $to != platform/a11y && $to != platform/title_repaint ]] ||
                offend "$rel" "$line" "$include" "platform/widgets/ includes neither a11y/ nor title_repaint/" ;;
            platform/title_repaint) [[ $to == platform/title_repaint || $to != platform* ]] ||
                offend "$rel" "$line" "$include" "platform/title_repaint/ includes nothing else of platform/" ;;
            esac
            ;;
        ui/chooser) [[ $to != ui/main ]] ||
            offend "$rel" "$line" "$include" "ui/chooser/ never includes ui/main/" ;;
        ui/play) [[ $to != ui/main && $to != ui/chooser ]] ||
            offend "$rel" "$line" "$include" "ui/play/ includes neither ui/main/ nor ui/chooser/" ;;
        ui/library) [[ $to != ui/main && $to != ui/chooser ]] ||
            offend "$rel" "$line" "$include" "ui/library/ includes neither ui/main/ nor ui/chooser/" ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 | sort -z)

if ((failures > 0)); then
    echo "$failures include(s) break the layer rules"
    exit 1
fi
echo "The layer rules hold."
