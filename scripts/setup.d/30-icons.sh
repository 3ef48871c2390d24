#!/usr/bin/env bash
# Fetches the icon set that draws the interface's symbol images and keeps its regular and fill
# weights, with the set's licence, in .cache/icons/Icons. cmake/Icons.cmake copies from there
# the icons that tools/icons/symbols.tsv maps, each under its symbol name, into the build's
# Resources/Icons; a new row in the table therefore needs a rebuild, not this step.
#
# The npm package is pinned by tools/icons/package-lock.json and kept, with npm's own cache, in
# .cache/icons, so a later run works offline.
#
# A failure leaves any earlier result in place, warns, and does not stop the rest of the set-up:
# the tests that need the icons then skip and say why.
set -euo pipefail
cd "$(dirname "$0")/../.."

sources=tools/icons
cache=.cache/icons
stage=$cache/Icons
package=@phosphor-icons/core

warn() { echo "icons: $*" >&2; }

stamp=$(cat "$sources/package-lock.json" "$0" | sha256sum | cut -d' ' -f1)
if [[ -f $stage/.stamp && $(<"$stage/.stamp") == "$stamp" ]]; then
  echo "icons: up to date"
  exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
  warn "npm is missing; the symbol icons are not installed"
  exit 0
fi

mkdir -p "$cache/npm"
cp "$sources/package.json" "$sources/package-lock.json" "$cache/npm/"
npm_ci() {
  (cd "$cache/npm" && npm ci "$@" --ignore-scripts --no-audit --no-fund --loglevel=error \
     --cache "$PWD/../npm-cache" >/dev/null)
}
# Offline first (a warm cache needs no network), then from the registry, once more after a pause.
if ! npm_ci --offline 2>/dev/null && ! npm_ci --prefer-offline && ! { sleep 5; npm_ci --prefer-offline; }; then
  warn "could not fetch $package; the symbol icons are not installed"
  exit 0
fi

dir=$cache/npm/node_modules/$package
for needed in LICENSE assets/regular assets/fill; do
  if [[ ! -e $dir/$needed ]]; then
    warn "$package holds no $needed; the symbol icons are not installed"
    exit 0
  fi
done

work=$(mktemp -d "$cache/stage.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Icons"
cp -R "$dir/assets/regular" "$dir/assets/fill" "$work/Icons/"
cp "$dir/LICENSE" "$work/Icons/LICENSE.txt"

# Say now, not at build time only, when a row of the table names an icon the set lacks.
while IFS=$'\t' read -r symbol icon weight; do
  [[ $symbol == symbol || -z $symbol ]] && continue
  file=$icon.svg
  [[ $weight == fill ]] && file=$icon-fill.svg
  [[ -f $work/Icons/$weight/$file ]] || warn "$symbol: $package has no $weight/$file"
done <"$sources/symbols.tsv"

echo "$stamp" >"$work/Icons/.stamp"
rm -rf "$stage.old"
[[ -d $stage ]] && mv "$stage" "$stage.old"
mv "$work/Icons" "$stage"
rm -rf "$stage.old"
echo "icons: $(find "$stage" -name '*.svg' | wc -l) icons ready in $stage"
