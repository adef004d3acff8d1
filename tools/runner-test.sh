#!/usr/bin/env bash
# Black-box checks of the kavri runner: a clean run exits 0 with its summary; broken content exits non-zero
# with one clear error line and no crash.
set -u
kavri=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$kavri" --data "$tmp/data" --seconds 3 2>&1) || fail "clean run exited $?: $out"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Logo ' || fail "no summary line: $out"

cp -r "$src/content" "$tmp/content"
printf '{"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]}' > "$tmp/content/scenes/0_Logo.json"
out=$("$kavri" --data "$tmp/data2" --content "$tmp/content" --seconds 1 2>&1)
code=$?
[ $code -ne 0 ] || fail "broken content exited 0"
[ $code -lt 128 ] || fail "broken content crashed ($code)"
echo "$out" | grep -q "0_Logo.json: object 'X', component 'NoSuchType': unknown component type" || fail "no clear error: $out"

printf '{"objects": [' > "$tmp/content/scenes/0_Logo.json"
out=$("$kavri" --data "$tmp/data3" --content "$tmp/content" --seconds 1 2>&1)
code=$?
[ $code -ne 0 ] && [ $code -lt 128 ] || fail "broken JSON exited $code"
echo "$out" | grep -q "broken JSON" || fail "no broken-JSON line: $out"

# A template whose field names the template itself as a resource (it used to read itself without end).
printf '{"template": {"name": "SelfRef", "components": [{"type": "AudioSource", "fields": {"clip": {"resource": "SelfRef"}}}]}}' \
  > "$tmp/content/Resources/SelfRef.json"
printf '{"objects": [{"name": "Loop", "template": "SelfRef"}]}' > "$tmp/content/scenes/0_Logo.json"
out=$("$kavri" --data "$tmp/data6" --content "$tmp/content" --seconds 1 2>&1); code=$?
[ $code -eq 1 ] || fail "self-referring template exited $code"
echo "$out" | grep -q "SelfRef.json: object 'SelfRef', component 'AudioSource', key 'clip': cycle of resources: SelfRef -> SelfRef" ||
  fail "no line naming the cycle: $out"

# A scene file whose build index does not fit: one line naming it, exit 1.
cp "$src/content/scenes/0_Logo.json" "$tmp/content/scenes/0_Logo.json"
printf '{"objects": []}' > "$tmp/content/scenes/99999999999_Huge.json"
out=$("$kavri" --data "$tmp/data7" --content "$tmp/content" --seconds 1 2>&1); code=$?
[ $code -eq 1 ] || fail "bad build index exited $code"
echo "$out" | grep -q "99999999999_Huge.json: build index 99999999999 is out of range" || fail "no line naming the scene file: $out"

# A fresh data folder: logo, no sign-in, a new record, the tutorial; quest 0 writes nothing.
out=$("$kavri" --data "$tmp/fresh" --seconds 30 2>&1) || fail "fresh run exited $?"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Tutorial_Level quest=0 ' || fail "fresh run did not end in the tutorial: $(echo "$out" | tail -n 1)"
[ ! -e "$tmp/fresh/playerdata.json" ] || fail "quest 0 wrote a record"

# A prepared record past the tutorial: the main menu, the record kept, a backup, no temporary file left.
mkdir -p "$tmp/prepared"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/prepared/playerdata.json"
out=$("$kavri" --data "$tmp/prepared" --seconds 30 2>&1) || fail "prepared run exited $?"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Main_Menu quest=3 gold=321 ' || fail "prepared run: $(echo "$out" | tail -n 1)"
grep -q '"activeQuestIndex": 3' "$tmp/prepared/playerdata.json" || fail "main file lost the record"
grep -q '"tutorialIndex": 8' "$tmp/prepared/playerdata.json.bak" || fail "no backup of the earlier record"
[ ! -e "$tmp/prepared/playerdata.json.tmp" ] || fail "a temporary file was left"
grep -q '"IntroAlreadyPlayed"' "$tmp/prepared/prefs.json" || fail "the intro was not marked as played"

# The options panel in the main menu: a language step and the music two steps down, kept across runs.
mkdir -p "$tmp/options"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/options/playerdata.json"
out=$("$kavri" --data "$tmp/options" --seconds 12 --input "$src/tests/fixtures/input/options_menu.json" 2>&1) ||
  fail "options run exited $?"
grep -q '"selected-locale"' "$tmp/options/prefs.json" || fail "the chosen locale is not in the preference store"
grep -q '"musicVolume": 0.79999995' "$tmp/options/playerdata.json" || fail "the music volume is not in the record"
out=$("$kavri" --data "$tmp/options" --seconds 2 2>&1) || fail "second options run exited $?"
echo "$out" | tail -n 1 | grep -q ' locale=Hungarian ' || fail "the next run lost the language: $(echo "$out" | tail -n 1)"

# Malformed settings and input scripts: one clear line naming the file, exit 2.
printf '{"network": "fibre"}' > "$tmp/bad-services.json"
out=$("$kavri" --data "$tmp/d4" --seconds 1 --services "$tmp/bad-services.json" 2>&1); code=$?
[ $code -eq 2 ] || fail "bad services file exited $code"
echo "$out" | grep -q "bad-services.json" || fail "no line naming the services file: $out"
printf '{"events": [{"t": 1, "touch": {"phase": "sideways"}}]}' > "$tmp/bad-input.json"
out=$("$kavri" --data "$tmp/d5" --seconds 1 --input "$tmp/bad-input.json" 2>&1); code=$?
[ $code -eq 2 ] || fail "bad input script exited $code"
echo "$out" | grep -q "bad-input.json" || fail "no line naming the input script: $out"

out=$("$kavri" --seconds abc 2>&1); code=$?
[ $code -eq 2 ] || fail "bad option exited $code"
echo "runner checks passed"
