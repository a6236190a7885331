#!/usr/bin/env bash
# Compares two lyravane-cli binaries byte for byte: stdout, stderr, exit code and every file a
# command writes, for a change that must not change what the program prints or saves (build the
# two commits with -DLYRA_WITH_GUI=OFF and the target lyravane-cli).
# Usage: bench/compare_cli.sh BEFORE_BIN AFTER_BIN [INPUT.mid ...]
# Inputs default to data/demo/*.mid of the BEFORE binary's source tree (binary at
# TREE/build/bin/lyravane-cli) and every file of $REAL (default ../shared/testdata/real beside
# this project)
# except .md/.tsv. Each run happens in a fresh empty directory with HOME/XDG_DATA_HOME pointing
# to an empty folder (no user voice lists). Prints one line per difference and a summary;
# exit 0 when everything matched. argv[0] is "lyravane-cli" for both (help texts print it).
# KEEP=1 keeps the work folder (printed at the end); PROBES=1 adds meter-patched inputs (below).
# Not compared: make-demo --help (its default path names the source tree of each binary).
set -u
B=$(readlink -f "$1"); A=$(readlink -f "$2"); shift 2
REAL=${REAL:-$(cd "$(dirname "$0")/.." && pwd)/../shared/testdata/real}
W=$(mktemp -d /tmp/cli_compare.XXXXXX)
mkdir -p "$W/in" "$W/home" "$W/diff"
if [ $# -gt 0 ]; then inputs=("$@"); else
    tree=$(dirname "$(dirname "$(dirname "$B")")")
    inputs=("$tree"/data/demo/*.mid)
    for f in "$REAL"/*; do case "$f" in *.md|*.tsv) ;; *) inputs+=("$f") ;; esac; done
fi
# One copy of each input under a neutral path, the same for both binaries.
for f in "${inputs[@]}"; do cp "$f" "$W/in/"; done
# PROBES=1: also meter-patched copies (every FF 58 time signature set to 2/2, 5/4, 12/8) of the
# real files with lyrics, to reach the meter rules of chord insertion that the originals miss.
if [ "${PROBES:-0}" = 1 ]; then
    python3 - "$REAL" "$W/in" <<'PY'
import sys
real, out = sys.argv[1], sys.argv[2]
names = ["dwm_SHAGGY_Angel_lyrics_cp1252.mid", "dwm_ARMSTRONG_Ramona_lyrics_with_percent_chords.mid",
         "dwm_joss_stone_lyrics_CR_runningstatus_after_meta.mid", "dwm_shakira_tu_kar_latin1_badchunksize.mid",
         "dwm_cats1_kar_lyrics_notenoughbytes.mid", "dwm_JOPLIN_zero_length_track_no_eot.mid",
         "dwm_yeu_em_ha_noi_lyrics_vietnamese_div30.mid", "mc_MEGALOVANIA_XF_header_lyrics.mid",
         "dwm_CREEDENCE_large_11012_lyrics.mid"]
for nm in names:
    d = open(f"{real}/{nm}", "rb").read()
    for tag, (num, power) in {"2-2": (2, 1), "5-4": (5, 2), "12-8": (12, 3)}.items():
        e, i, k = bytearray(d), 0, 0
        while (i := e.find(b"\xff\x58\x04", i)) >= 0:
            e[i + 3], e[i + 4], i, k = num, power, i + 7, k + 1
        if k:
            open(f"{out}/{tag}__{nm}", "wb").write(e)
PY
fi
DESC=""
tree=$(dirname "$(dirname "$(dirname "$B")")")
for d in "$tree"/data/demo/amazing-grace.txt "$tree"/data/demo/amazing-grace.song-description; do
    [ -f "$d" ] && { cp "$d" "$W/in/demo-description"; DESC="$W/in/demo-description"; break; }
done

n=0; cmps=0; diffs=0
run() { # run ID ARGS... : runs both binaries, compares out/err/rc/written files
    local id=$1; shift; n=$((n+1))
    local side bin
    for side in before after; do
        [ $side = before ] && bin=$B || bin=$A
        mkdir -p "$W/r/$side/$n"
        ( cd "$W/r/$side/$n" && env -i PATH=/usr/bin:/bin LC_ALL=C HOME="$W/home" XDG_DATA_HOME="$W/home" \
            timeout 300 bash -c 'exec -a lyravane-cli "$0" "$@"' "$bin" "$@" >"$W/$side.out" 2>"$W/$side.err"; echo $? >"$W/$side.rc" )
    done
    local what
    for what in out err rc; do
        cmps=$((cmps+1))
        if ! cmp -s "$W/before.$what" "$W/after.$what"; then
            diffs=$((diffs+1))
            echo "DIFF [$what] $id :: lyravane-cli $*"
            diff "$W/before.$what" "$W/after.$what" >"$W/diff/$n.$what.diff"
            head -n 12 "$W/diff/$n.$what.diff" | cut -c1-160 | sed 's/^/    /'
        fi
    done
    local files f
    files=$( (cd "$W/r/before/$n" && find . -type f; cd "$W/r/after/$n" && find . -type f) | sort -u)
    for f in $files; do
        cmps=$((cmps+1))
        if ! cmp -s "$W/r/before/$n/$f" "$W/r/after/$n/$f"; then
            diffs=$((diffs+1))
            echo "DIFF [file $f] $id :: lyravane-cli $*"
            cmp "$W/r/before/$n/$f" "$W/r/after/$n/$f" 2>&1 | head -n 2 | sed 's/^/    /'
        fi
    done
    rm -rf "$W/r/before/$n" "$W/r/after/$n"
}

# Song-independent commands (cheap).
run help --help
for c in info page analyse chords mtc ticks export save recognise chordtable chordline; do run help-$c $c --help; done
run chordtable chordtable --count
run recognise recognise C4 E4 G4
run recognise recognise 48 Bb3 D4 F4 Ab4
run recognise recognise C4
run chordline chordline "C  G/B  Am  F"
run chordline chordline --german "H  Fis  E"
run chordline chordline --chord-text Intro -- "Intro: C G"
run bad-option page --no-such-option x
run missing-file info "$W/in/does-not-exist.mid"
if [ -n "$DESC" ]; then
    run make-demo make-demo --description "$DESC" out.mid
    run make-demo-de --lang de make-demo --description "$W/in/missing" out.mid
fi

for F in "$W"/in/*; do
    case "$F" in */demo-description) continue ;; esac
    id=$(basename "$F")
    run "$id" info "$F"
    run "$id" info --events "$F"
    run "$id" --prev-command-mode 0 info --events "$F"
    run "$id" --prev-command-mode 0 page --json "$F"
    run "$id" page "$F"
    run "$id" page --json "$F"
    run "$id" page --german --json "$F"
    run "$id" page --chord-text "" --json "$F"
    run "$id" analyse "$F"
    run "$id" --lang de analyse "$F"
    run "$id" mtc "$F" 0 1 47 48 95 96 119 120 240 383 384 480 767 768 959 960 1919 1920 3840 7680 15360 100000 1000000 2147483647
    for t in "1 1 0" "1 2 0" "2 1 0" "2 1 96" "3 2 5" "4 4 0" "5 6 0" "9 1 0" "17 3 10" "33 1 0" "100 1 0" "0 1 0" "1 0 0" "1 1 9999" "9999 1 0"; do
        # shellcheck disable=SC2086
        run "$id" ticks "$F" $t
    done
    for src in xf midi; do
        run "$id" chords "$F" --from $src
        run "$id" chords "$F" --from $src --json
        run "$id" --lang de chords "$F" --from $src --json
        run "$id" chords "$F" --from $src --json --flat
        run "$id" chords "$F" --from $src --json --sharp
        run "$id" chords "$F" --from $src --json --german
        run "$id" chords "$F" --from $src --json --offset 0
        run "$id" chords "$F" --from $src --json --offset 60
        run "$id" chords "$F" --from $src --json --chord-text ""
    done
    run "$id" chords "$F" --from midi --json --channels 1,2,3,4,5
    run "$id" chords "$F" --from midi --json --channels 10
    run "$id" chords "$F" --from midi --json --bass 2
    run "$id" chords "$F" --from midi --json --bass 3 --channels 1,3
    run "$id" export "$F"
    run "$id" export --format chordpro "$F"
    run "$id" export --out out.txt "$F"
    run "$id" export --format chordpro --out out.cho "$F"
    run "$id" export --from midi "$F"
    run "$id" export --from midi --format chordpro --german "$F"
    run "$id" export --from xf --format chordpro "$F"
    run "$id" export --out missing-dir/out.txt "$F"
    run "$id" save "$F" out.mid
    run "$id" save --format 0 "$F" out.mid
    run "$id" save --format 1 --from midi "$F" out.mid
    run "$id" save --format 0 --from midi --flat "$F" out.mid
    run "$id" save --format 1 --from xf "$F" out.mid
    run "$id" save --format 0 --from xf "$F" out.mid
    run "$id" --lang de save "$F" missing-dir/out.mid
done

echo "runs: $n  comparisons: $cmps  differences: $diffs  (work folder: $W)"
[ "${KEEP:-0}" = 1 ] || rm -rf "$W"
[ $diffs -eq 0 ]
