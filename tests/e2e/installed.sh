#!/usr/bin/env bash
# Makes the Debian package from the build folder given as $1, installs it and
# walks the installed program under its own X server. Installing needs root:
# anyone else is told so and the test is skipped (exit code 77).
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
shots="${2:-$build/walk-installed}"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the package needs root (as root this test makes the package, installs it, checks it and walks the installed program)"
  exit 77
fi

cd "$build"
rm -f corvantis_*.deb
if ! cpack -G DEB > cpack.log 2>&1; then
  cat cpack.log
  echo "FAILED: cpack could not make the package" >&2
  exit 1
fi
deb="$(ls corvantis_*.deb)"
echo "- made $deb ($(du -h "$deb" | cut -f1))"

# The package is installed for the whole machine: test runs of other build
# folders on it (several checkouts, several people) take turns, from the
# install to the removal.
exec 9> /var/lock/corvantis-walk-installed.lock
if ! flock -w 480 9; then
  echo "FAILED: another test run kept the installed package for 8 minutes" >&2
  exit 1
fi

before="$(dpkg-query -W -f='${Status}' corvantis 2>/dev/null || true)"
# Only the package itself: whatever it depends on is installed by setup
# already, so this reaches no network. Another apt-get at work is waited for.
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "./$deb" > apt.log 2>&1; then
  cat apt.log
  echo "FAILED: apt-get could not install $deb" >&2
  exit 1
fi
# A machine that had no Corvantis before the test has none after it.
home=""
if [ "$before" != "install ok installed" ]; then
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 corvantis > /dev/null 2>&1 || true; [ -z "$home" ] || rm -rf "$home"' EXIT
fi
echo "- installed: $(command -v corvantis), $(dpkg -L corvantis | grep -c .) paths"
# The program where the system keeps programs, what it only reads where the
# system keeps such data, both names on the PATH, the menu entry with its
# icon and metainfo, the manual page and the package's own documents.
for path in /usr/bin/corvantis /usr/bin/dormel /usr/lib/corvantis/dormel \
    /usr/share/corvantis/RESTOREDATA/ZentrelData.db /usr/share/corvantis/Graphics \
    /usr/share/corvantis/Help/ZENTREL.qch /usr/share/applications/corvantis.desktop \
    /usr/share/icons/hicolor/256x256/apps/corvantis.png \
    /usr/share/metainfo/example.kestrune.corvantis.metainfo.xml \
    /usr/share/man/man1/corvantis.1.gz /usr/share/man/man1/dormel.1.gz \
    /usr/share/doc/corvantis/copyright /usr/share/doc/corvantis/changelog.Debian.gz; do
  if [ ! -e "$path" ]; then
    echo "FAILED: the package installs no $path" >&2
    exit 1
  fi
done
if dpkg -L corvantis | grep -q '^/usr/share/corvantis/Data'; then
  echo "FAILED: the package installs a writable Data folder" >&2
  exit 1
fi

# The package's checks, with the tools where they are installed: Debian's
# rules for a package, the menu entry's and the software centre's.
if command -v lintian > /dev/null; then
  if ! lintian --fail-on error,warning \
      "$build/$deb" > lintian.log 2>&1; then
    cat lintian.log
    echo "FAILED: lintian finds errors or warnings in $deb" >&2
    exit 1
  fi
  if grep -E '^[EW]:' lintian.log; then
    echo "FAILED: lintian finds errors or warnings in $deb" >&2
    exit 1
  fi
  echo "- lintian: no error, no warning"
else
  echo "- lintian is not installed: the package's rules are not checked (apt-get install lintian)"
fi
if command -v desktop-file-validate > /dev/null; then
  said="$(desktop-file-validate /usr/share/applications/corvantis.desktop 2>&1)" || true
  if [ -n "$said" ]; then
    echo "$said"
    echo "FAILED: desktop-file-validate finds fault with the menu entry" >&2
    exit 1
  fi
  echo "- desktop-file-validate: silent"
else
  echo "- desktop-file-validate is not installed: the menu entry is not checked" \
    "(apt-get install desktop-file-utils)"
fi
if command -v appstreamcli > /dev/null; then
  if ! appstreamcli validate --no-net /usr/share/metainfo/example.kestrune.corvantis.metainfo.xml \
      > appstream.log 2>&1; then
    cat appstream.log
    echo "FAILED: appstreamcli does not accept the metainfo" >&2
    exit 1
  fi
  echo "- appstreamcli validate: $(tail -1 appstream.log)"
else
  echo "- appstreamcli is not installed: the metainfo is not checked (apt-get install appstream)"
fi

# Help on a terminal without a display.
if ! help="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb corvantis --help 2>&1)" ||
    [[ "$help" != Usage:* ]]; then
  echo "$help"
  echo "FAILED: corvantis --help does not answer without a display" >&2
  exit 1
fi
echo "- corvantis --help answers without a display"

# A user's folder holds only what that user writes: the first command makes
# Data from the clean copy, and no copy of the program goes there.
home="$(mktemp -d)"
[ "$before" != "install ok installed" ] || trap 'rm -rf "$home"' EXIT
mine="$home/.local/share/corvantis"
if ! HOME="$home" dormel --export "$home/all.tsv" > export.log 2>&1; then
  cat export.log
  echo "FAILED: dormel --export does not run for a new user" >&2
  exit 1
fi
kept="$(cd "$mine" && find . -mindepth 1 | sort | tr '\n' ' ')"
if [ "$kept" != "./Data ./Data/ZentrelData.db " ]; then
  echo "FAILED: a new user's folder holds $kept, not only Data/ZentrelData.db" >&2
  exit 1
fi
echo "- a new user's folder holds only Data/ZentrelData.db"

# An update whose bank the user's data does not hold yet: the next start
# brings the shipped questions in (here the one the user's data lacks) and
# keeps the user's own.
db="$mine/Data/ZentrelData.db"
shipped="$(python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
print(c.execute("PRAGMA user_version").fetchone()[0], c.execute("SELECT count(*) FROM vocabbnk").fetchone()[0])' \
  /usr/share/corvantis/RESTOREDATA/ZentrelData.db)"
python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("PRAGMA user_version = 1")
c.execute("DELETE FROM vocabbnk WHERE vocabid = (SELECT min(vocabid) FROM vocabbnk)")
c.execute("INSERT INTO vocabbnk (vocabid, vocabulary, optiona, optionb, optionc, optiond, aiscorrect) VALUES (1000001, ?, ?, ?, ?, ?, 1)", ("Who kept wicket in our club final?", "Ann", "Bo", "Cy", "Di"))
c.commit()' "$db"
if ! HOME="$home" dormel --export "$home/all.tsv" > export.log 2>&1; then
  cat export.log
  echo "FAILED: dormel --export does not run after an update of the bank" >&2
  exit 1
fi
now="$(python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
print(c.execute("PRAGMA user_version").fetchone()[0], c.execute("SELECT count(*) FROM vocabbnk WHERE vocabid < 1000000").fetchone()[0], c.execute("SELECT count(*) FROM vocabbnk WHERE vocabid = 1000001").fetchone()[0])' "$db")"
if [ "$now" != "$shipped 1" ]; then
  echo "FAILED: after the update the user's data holds (bank version, shipped questions, own) $now, not $shipped 1" >&2
  exit 1
fi
echo "- an updated bank comes into the user's data, the user's own question stays"

# A user of an earlier package has a private copy of the whole program
# folder there: the copy goes, the user's own files stay.
old="$home/old/.local/share/corvantis"
mkdir -p "$old/Graphics" "$old/Attachment" "$old/RESTOREDATA"
cp -R /usr/share/corvantis/RESTOREDATA/. "$old/RESTOREDATA/"
cp -R "$mine/Data" "$old/Data"
cp /usr/lib/corvantis/dormel "$old/dormel"
touch "$old/Graphics/splash.jpg" "$old/Attachment/1975_final_scoreboard.png" \
  "$old/Attachment/own-0123456789abcdef.png" "$old/MyQuestions.tsv"
if ! HOME="$home/old" dormel --export "$home/old.tsv" > export.log 2>&1; then
  cat export.log
  echo "FAILED: dormel --export does not run for a user of an earlier package" >&2
  exit 1
fi
kept="$(cd "$old" && find . -mindepth 1 | sort | tr '\n' ' ')"
if [ "$kept" != "./Attachment ./Attachment/own-0123456789abcdef.png ./Data ./Data/ZentrelData.db ./MyQuestions.tsv " ]; then
  echo "FAILED: the earlier package's copy left $kept" >&2
  exit 1
fi
echo "- an earlier package's copy of the program goes, the user's own files stay"

python3 "$here/walk.py" --xvfb --installed --shots "$shots"

# Removing the package leaves each user's own data, and nothing else.
if [ "$before" != "install ok installed" ]; then
  trap 'rm -rf "$home"' EXIT
  if ! DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 corvantis \
      > remove.log 2>&1; then
    cat remove.log
    echo "FAILED: apt-get remove corvantis failed" >&2
    exit 1
  fi
  for path in /usr/bin/corvantis /usr/bin/dormel /usr/lib/corvantis /usr/share/corvantis; do
    if [ -e "$path" ]; then
      echo "FAILED: $path is left after apt-get remove" >&2
      exit 1
    fi
  done
  if [ ! -s "$mine/Data/ZentrelData.db" ]; then
    echo "FAILED: the user's data went with the package" >&2
    exit 1
  fi
  echo "- removed: the program is gone, the user's Data stays"
fi
