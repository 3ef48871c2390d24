#!/usr/bin/env bash
# Fetches the font files that ship in the application resources and prepares them, each under
# its manifest file name with its licence text, in .cache/fonts/Fonts. cmake/Fonts.cmake copies
# that folder into the build's Resources/Fonts.
#
# The npm packages are pinned by tools/fonts/package-lock.json and kept, with npm's own cache, in
# .cache/fonts, so a later run works offline. tools/fonts/fonts.tsv says which file of which
# package becomes which bundled file. Packages that ship only web fonts are decompressed and their
# latin and latin-ext subsets merged back into one TrueType file.
#
# A failure leaves any earlier result in place, warns, and does not stop the rest of the set-up:
# the tests that need the fonts then skip and say why.
set -euo pipefail
cd "$(dirname "$0")/../.."

sources=tools/fonts
cache=.cache/fonts
stage=$cache/Fonts
python=/usr/bin/python3 # Debian's, which carries fontTools; a python3 earlier on the PATH may not

warn() { echo "fonts: $*" >&2; }

stamp=$(cat "$sources/package-lock.json" "$sources/fonts.tsv" "$0" | sha256sum | cut -d' ' -f1)
if [[ -f $stage/.stamp && $(<"$stage/.stamp") == "$stamp" ]]; then
  echo "fonts: up to date"
  exit 0
fi

for tool in npm woff2_decompress pyftmerge "$python"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    warn "$tool is missing; the bundled fonts are not installed"
    exit 0
  fi
done

mkdir -p "$cache/npm"
cp "$sources/package.json" "$sources/package-lock.json" "$cache/npm/"
npm_ci() {
  (cd "$cache/npm" && npm ci "$@" --ignore-scripts --no-audit --no-fund --loglevel=error \
     --cache "$PWD/../npm-cache" >/dev/null)
}
# Offline first (a warm cache needs no network), then from the registry, once more after a pause.
if ! npm_ci --offline 2>/dev/null && ! npm_ci --prefer-offline && ! { sleep 5; npm_ci --prefer-offline; }; then
  warn "could not fetch the font packages; the bundled fonts are not installed"
  exit 0
fi

modules=$cache/npm/node_modules
work=$(mktemp -d "$cache/stage.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Fonts" "$work/tmp"

# The full text of the SIL Open Font License, for packages that ship a font without its licence:
# the licence file of a web-font package, from its separator line on.
ofl_body=$work/tmp/OFL-body.txt
sed -n '/^-\{20,\}$/,$p' "$modules/@fontsource/oi/LICENSE" >"$ofl_body"
[[ -s $ofl_body ]] || { warn "no licence text found in @fontsource/oi"; exit 0; }

write_licence() { # package-dir font-file destination
  local dir=$1 font=$2 dest=$3
  if [[ -f $dir/LICENSE_FONT ]]; then
    cp "$dir/LICENSE_FONT" "$dest"
  elif [[ -f $dir/LICENSE ]] && grep -q "Open Font License" "$dir/LICENSE"; then
    cp "$dir/LICENSE" "$dest"
  else
    # The copyright notice stored in the font, followed by the licence it names.
    "$python" - "$font" "$ofl_body" "$dest" <<'EOF'
import sys
from fontTools.ttLib import TTFont
font, body, dest = sys.argv[1:]
notice = TTFont(font)["name"].getDebugName(0) or ""
with open(dest, "w", encoding="utf-8") as out:
    out.write(notice.strip() + "\n\n")
    out.write("This Font Software is licensed under the SIL Open Font License, Version 1.1.\n")
    out.write("This license is copied below, and is also available with a FAQ at:\n")
    out.write("https://openfontlicense.org\n\n")
    out.write(open(body, encoding="utf-8").read())
EOF
  fi
}

failed=0
count=0
while IFS=$'\t' read -r table _display _family _style _postscript resource _licence _category package source; do
  [[ $table == table ]] && continue
  dir=$modules/$package
  target=$work/Fonts/$resource
  if [[ $source == *.woff2* ]]; then
    parts=()
    for woff in $source; do
      name=$(basename "$woff" .woff2)
      cp "$dir/$woff" "$work/tmp/$name.woff2"
      woff2_decompress "$work/tmp/$name.woff2" >/dev/null
      parts+=("$work/tmp/$name.ttf")
    done
    # A fixed modification time in the merged file's header makes every run, on every machine,
    # produce the same bytes.
    SOURCE_DATE_EPOCH=1704067200 pyftmerge --output-file="$target" "${parts[@]}" 2>/dev/null ||
      { warn "could not merge $resource"; failed=1; continue; }
  else
    file=$(find "$dir" -name "$source" -type f | head -n 1)
    [[ -n $file ]] || { warn "$package holds no $source"; failed=1; continue; }
    cp "$file" "$target"
  fi
  write_licence "$dir" "$target" "$work/Fonts/${resource%.*}.LICENSE.txt"
  count=$((count + 1))
done <"$sources/fonts.tsv"

if ((failed)); then
  warn "some bundled fonts could not be prepared; the previous set is kept"
  exit 0
fi
echo "$stamp" >"$work/Fonts/.stamp"
rm -rf "$stage.old"
[[ -d $stage ]] && mv "$stage" "$stage.old"
mv "$work/Fonts" "$stage"
rm -rf "$stage.old"
echo "fonts: $count font files ready in $stage"
