#!/usr/bin/env bash
# Makes the README's pictures of the reports (docs/reports/*.png): the first
# page of each report on the sample Book, written by kelpo-cli report and
# turned into a picture by pdftoppm. The Duplicate Sites picture uses a copy
# of the sample Book with two of its sites entered a second time.
#   tools/report_pictures.sh [program folder, default build/release/bin]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/bin}
out=docs/reports
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
cp "$bin/SAMPLE.MDB" "$work/SAMPLE.MDB"
cp "$bin/SAMPLE.MDB" "$work/DUPS.MDB"
sqlite3 "$work/DUPS.MDB" "INSERT INTO Records (Name, Area, Category, SubCat, SiteType, TD1, TD2, LAT, L1, LON, L2)
  SELECT Name || ' (again)', Area, Category, SubCat, SiteType, TD1, TD2, LAT, L1, LON, L2 FROM Records WHERE ID IN (1, 7)"
cli() { "$bin/kelpo-cli" report "$@" >/dev/null; }
cli "$work/SAMPLE.MDB" page --site 1 --output "$work/page.pdf"
cli "$work/SAMPLE.MDB" tab --region Carolinas --output "$work/tab.pdf"
cli "$work/SAMPLE.MDB" sites --output "$work/sites.pdf"
cli "$work/DUPS.MDB" duplicates --output "$work/duplicates.pdf"
cli "$work/SAMPLE.MDB" counts --output "$work/counts.pdf"
for r in page tab sites duplicates counts; do
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/$r.pdf" "$out/$r"
done
echo "written: $out/{page,tab,sites,duplicates,counts}.png"
