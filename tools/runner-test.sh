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

# The main menu's map: the Throne Room button fades out, loads scene 2 and the menu's mark is stored.
mkdir -p "$tmp/menu"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/menu/playerdata.json"
out=$("$kavri" --data "$tmp/menu" --seconds 20 --input "$src/tests/fixtures/input/menu_throne_room.json" 2>&1) ||
  fail "menu run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -q "WaitFor Fade Corutine" || fail "no fade line on leaving the menu"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Throne_Room ' || fail "the menu did not load scene 2: $(echo "$out" | tail -n 1)"
grep -q '"tutorialIndex": 10' "$tmp/menu/playerdata.json" || fail "the menu's tutorial mark was not stored"

# Escape, then Yes on the exit panel: time stops, the goodbye line, a clean exit in the menu.
mkdir -p "$tmp/menu-exit"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/menu-exit/playerdata.json"
out=$("$kavri" --data "$tmp/menu-exit" --seconds 20 --input "$src/tests/fixtures/input/menu_exit.json" 2>&1); code=$?
[ $code -eq 0 ] || fail "menu exit exited $code"
echo "$out" | grep -q "Az időskála megváltozott: 0" || fail "no time-scale line: $out"
echo "$out" | grep -q "Kilépés..." || fail "no goodbye line: $out"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Main_Menu ' || fail "the exit did not end in the menu: $(echo "$out" | tail -n 1)"

# Malformed settings and input scripts: one clear line naming the file, exit 2.
printf '{"network": "fibre"}' > "$tmp/bad-services.json"
out=$("$kavri" --data "$tmp/d4" --seconds 1 --services "$tmp/bad-services.json" 2>&1); code=$?
[ $code -eq 2 ] || fail "bad services file exited $code"
echo "$out" | grep -q "bad-services.json" || fail "no line naming the services file: $out"
printf '{"events": [{"t": 1, "touch": {"phase": "sideways"}}]}' > "$tmp/bad-input.json"
out=$("$kavri" --data "$tmp/d5" --seconds 1 --input "$tmp/bad-input.json" 2>&1); code=$?
[ $code -eq 2 ] || fail "bad input script exited $code"
echo "$out" | grep -q "bad-input.json" || fail "no line naming the input script: $out"

# ---- Bad files for every JSON reader (nesting that would overflow the stack, a number beyond a double, a
# number beyond a float where one is read): one clear line, a fallback or the stated exit status, never a crash.
deep=$(printf '%*s' 100000 '' | tr ' ' '['; printf '%*s' 100000 '' | tr ' ' ']')
children=$(for i in $(seq 10000); do printf '{"name": "C", "children": ['; done; printf '{"name": "L"}';
           for i in $(seq 10000); do printf ']}'; done)
overflow="number overflow parsing '1e400'"
nested="nested deeper than 256 levels"
# expect_run <what> <status> <line> -- <kavri args...>: the run exits with the status and prints the line.
expect_run() {
  local what=$1 want=$2 line=$3; shift 4
  out=$("$kavri" "$@" 2>&1); code=$?
  [ $code -lt 128 ] || fail "$what crashed ($code)"
  [ $code -eq "$want" ] || fail "$what exited $code, expected $want: $(echo "$out" | grep -m1 -E '^\[(error|warning)\]')"
  echo "$out" | grep -qF -- "$line" || fail "$what: no line '$line': $(echo "$out" | grep -m3 -E '^\[(error|warning)\]')"
}
bad=$tmp/bad
mkdir -p "$bad"
# The record: an unreadable main file without a backup is a new game.
for fault in deep overflow; do
  mkdir -p "$bad/rec-$fault"
  case $fault in
    deep) printf '{"playerGold": 5, "x": %s, "activeQuestIndex": 3}' "$deep" > "$bad/rec-$fault/playerdata.json"
          want="Main save corrupted: playerdata.json: $nested" ;;
    overflow) printf '{"playerGold": 5, "playerHP": 1e400}' > "$bad/rec-$fault/playerdata.json"
          want="Main save corrupted: playerdata.json: broken JSON: [json.exception.out_of_range.406] $overflow" ;;
  esac
  expect_run "record with $fault" 0 "$want" -- --data "$bad/rec-$fault" --seconds 2
  echo "$out" | tail -n 1 | grep -q '^summary: scene=Logo quest=0 ' || fail "record with $fault: $(echo "$out" | tail -n 1)"
done
# The cloud copy: the local record is used.
for fault in deep overflow; do
  case $fault in
    deep) text="{\\\"x\\\": $deep}"; want="Cloud load failed: $nested" ;;
    overflow) text='{\"playerHP\": 1e400}'; want="Cloud load failed: broken JSON: [json.exception.out_of_range.406] $overflow" ;;
  esac
  printf '{"network": "wifi", "cloud": {"signIn": "success", "games": [{"name": "playerdata", "text": "%s"}]}}' \
    "$text" > "$bad/cloud-$fault.json"
  expect_run "cloud text with $fault" 0 "$want" -- --data "$bad/cloud-$fault" --seconds 3 --services "$bad/cloud-$fault.json"
  echo "$out" | grep -q "Using local save" || fail "cloud text with $fault: the local record was not used"
done
# The preferences: a warning, the defaults, and the file left as it is.
for fault in deep overflow float; do
  mkdir -p "$bad/prefs-$fault"
  case $fault in
    deep) printf '{"format": 1, "values": {"IntroAlreadyPlayed": %s}}' "$deep"; want="is broken: $nested" ;;
    overflow) printf '{"format": 1, "values": {"v": {"float": 1e400}}}'; want="is broken: broken JSON: [json.exception.out_of_range.406] $overflow" ;;
    float) printf '{"format": 1, "values": {"v": {"float": 1e39}}}'; want="key 'v': \"float\" needs a finite number in the float range, got 1e+39; key skipped" ;;
  esac > "$bad/prefs-$fault/prefs.json"
  cp "$bad/prefs-$fault/prefs.json" "$bad/prefs-$fault.before"
  expect_run "preferences with $fault" 0 "$want" -- --data "$bad/prefs-$fault" --seconds 1
  cmp -s "$bad/prefs-$fault/prefs.json" "$bad/prefs-$fault.before" || fail "preferences with $fault: the file changed"
done
# Input scripts and service settings: one line naming the file, status 2.
printf '{"events": %s}' "$deep" > "$bad/input-deep.json"
printf '{"events": [{"t": 1e400, "click": "A"}]}' > "$bad/input-overflow.json"
printf '{"events": [{"t": 1, "tap": {"x": 1e39, "y": 0}}]}' > "$bad/input-float.json"
expect_run "deep input script" 2 "input-deep.json: $nested" -- --data "$bad/d" --seconds 1 --input "$bad/input-deep.json"
expect_run "1e400 input script" 2 "input-overflow.json: broken JSON: [json.exception.out_of_range.406] $overflow" -- \
  --data "$bad/d" --seconds 1 --input "$bad/input-overflow.json"
expect_run "1e39 input script" 2 "input-float.json: events[0].tap.x: expected a number in the float range" -- \
  --data "$bad/d" --seconds 1 --input "$bad/input-float.json"
printf '{"ads": %s}' "$deep" > "$bad/services-deep.json"
printf '{"ads": {"initDelay": 1e400}}' > "$bad/services-overflow.json"
expect_run "deep services file" 2 "services-deep.json: $nested" -- --data "$bad/d" --seconds 1 --services "$bad/services-deep.json"
expect_run "1e400 services file" 2 "services-overflow.json: broken JSON: [json.exception.out_of_range.406] $overflow" -- \
  --data "$bad/d" --seconds 1 --services "$bad/services-overflow.json"
# Content: one error naming the file, status 1.
cp -r "$src/content" "$bad/content"
printf '{"objects": [%s]}' "$children" > "$bad/content/scenes/0_Logo.json"
expect_run "10,000 nested children" 1 "0_Logo.json: $nested" -- --data "$bad/d" --content "$bad/content" --seconds 1
printf '{"objects": [{"name": "A", "position": [0, 1e400, 0]}]}' > "$bad/content/scenes/0_Logo.json"
expect_run "1e400 in a scene" 1 "0_Logo.json: broken JSON: [json.exception.out_of_range.406] $overflow" -- \
  --data "$bad/d" --content "$bad/content" --seconds 1
# ---- end of the bad files

# The ad mediation's start-up line never shows the whole app key.
out=$("$kavri" --data "$tmp/d6" --seconds 3 2>&1) || fail "ads run exited $?"
echo "$out" | grep -q 'Initialization success: appKey=stan\.\.\., ' || fail "no masked app key: $(echo "$out" | grep -m1 appKey)"
echo "$out" | grep -q 'stand-in-app-key' && fail "the app key is in the log"

# Options are read strictly: each bad one is one line naming it, and exit 2 before anything runs.
while IFS='|' read -r opt value; do
  out=$("$kavri" --data "$tmp/opts" "$opt" "$value" 2>&1); code=$?
  [ $code -eq 2 ] || fail "$opt '$value' exited $code: $out"
  [ "$(echo "$out" | wc -l)" -eq 1 ] || fail "$opt '$value': more than one line: $out"
  echo "$out" | grep -q -- "$opt" || fail "$opt '$value': the line does not name the option: $out"
done <<'CASES'
--seconds|abc
--seconds|inf
--seconds|nan
--seconds|5abc
--seconds|-1
--seed|-1
--seed|1.5
--seed|4294967296
--data|
--scene|-1
--dump-every|1
CASES
[ ! -e "$tmp/opts" ] || fail "a bad option still created the data folder"
# A build index with no scene is known once the content is read: still a bad option.
out=$("$kavri" --data "$tmp/opts" --scene 9 2>&1); code=$?
[ $code -eq 2 ] || fail "--scene 9 exited $code: $out"
echo "$out" | grep -q -- "--scene takes a build index of a scene in the build (0, 1, 2, 3, 4, 5, 6, 7, 8), got '9'" || fail "--scene 9: $out"

# A developer start keeps the start-up: the stored record (quest 3, 777 gold, the tutorial unfinished) loads,
# then scene 5 replaces the tutorial the start-up would choose.
mkdir -p "$tmp/dev"
cp "$src/tests/fixtures/records/quest3_gold777_tutorial2.json" "$tmp/dev/playerdata.json"
out=$("$kavri" --data "$tmp/dev" --scene 5 --seconds 10 2>&1) || fail "--scene 5 run exited $?: $out"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Main_Menu quest=3 gold=777 ' ||
  fail "--scene 5 lost the record: $(echo "$out" | tail -n 1)"

# The live scene as JSON: the shipped main menu's objects with their fields; one document per second as lines.
mkdir -p "$tmp/dump"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/dump/playerdata.json"
out=$("$kavri" --data "$tmp/dump" --scene 5 --seconds 6 --dump "$tmp/menu.json" 2>&1) || fail "--dump run exited $?: $out"
python3 - "$tmp/menu.json" <<'PY' || fail "the main menu dump is incomplete"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["scene"] == "Main_Menu", doc["scene"]
objects = {o["path"]: o for o in doc["objects"]}
for o in objects.values():
    assert {"path", "active", "activeInHierarchy", "position", "components"} <= o.keys(), o
camera = objects["Main Camera"]
# The menu camera sways: without gyroscope input it rests inside its square at the depth the screen's
# aspect gives (-13 on the wide default screen).
x, y, z = camera["position"]
assert abs(x) <= 0.5 and abs(y) <= 0.5 and z == -13, camera["position"]
assert camera["components"][0]["fields"]["fieldOfView"] == 60
sway = [c for c in camera["components"] if c["type"] == "ParallaxCamera"][0]
assert sway["enabled"] and sway["fields"]["gyroEnabled"] is True, sway
button = objects["Canvas_Main_Menu/Options_Button"]
click = [c for c in button["components"] if c["type"] == "Button"][0]["fields"]["onClick"][0]
assert click["target"] == "Canvas_Main_Menu" and click["method"] == "OptionsPanelOn", click
assert objects["Canvas_Main_Menu/Options_Panel"]["active"] is False
PY
out=$("$kavri" --data "$tmp/dump" --scene 5 --seconds 3 --dump "$tmp/lines.json" --dump-every 1 2>&1) ||
  fail "--dump-every run exited $?: $out"
python3 - "$tmp/lines.json" <<'PY' || fail "the dump lines are wrong"
import json, sys
docs = [json.loads(line) for line in open(sys.argv[1])]
times = [round(d["realTime"], 3) for d in docs]
assert times == [1, 2, 3, 3], times  # one a second, and the last picture as the run ends
PY

# The hero in the stand-in Goblins Cave from a developer start: the record's quest, his HP raised to 25 for the
# level with the level start kept as he came, his weapon bone found.
mkdir -p "$tmp/hero"
printf '{"activeQuestIndex": 3, "tutorialIndex": 8, "playerHP": 10}' > "$tmp/hero/playerdata.json"
out=$("$kavri" --data "$tmp/hero" --scene 3 --seconds 8 2>&1) || fail "hero run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Goblins_Cave quest=3 ' || fail "hero run: $(echo "$out" | tail -n 1)"
grep -q '"playerHP": 25' "$tmp/hero/playerdata.json" || fail "the record does not hold playerHP 25"
grep -q '"levelstartHP": 10' "$tmp/hero/playerdata.json" || fail "the record does not hold levelstartHP 10"
echo "$out" | grep -q "nincs meg a fegyver" && fail "the hero's weapon bone is missing"
# The smith's stock from a developer start into the Throne Room at quest 10: the potions, the bolts and the
# quest's weapons, armours, helmets and crossbows.
mkdir -p "$tmp/smith"
printf '{"activeQuestIndex": 10, "tutorialIndex": 8}' > "$tmp/smith/playerdata.json"
out=$("$kavri" --data "$tmp/smith" --scene 2 --seconds 8 2>&1) || fail "smith run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Throne_Room quest=10 ' || fail "smith run: $(echo "$out" | tail -n 1)"
echo "$out" | grep -q "Shop feltöltve 21 itemmel (questIndex: 10)" || fail "no stock line: $(echo "$out" | grep -m3 -i shop)"
echo "$out" | grep -q "Armor max ID: StringTableForLocalization/" || fail "the armour stand shows nothing"
# The Throne Room as a level scene: the hero, the HUD wired, nothing of its content missing; a tap on the smith's
# sign where it shows as the hero comes in (clear of the HUD's controls) opens the shop and the camera frames it.
mkdir -p "$tmp/throne"
printf '{"activeQuestIndex": 10, "tutorialIndex": 8}' > "$tmp/throne/playerdata.json"
out=$("$kavri" --data "$tmp/throne" --scene 2 --seconds 5 2>&1) || fail "throne run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Throne_Room quest=10 ' || fail "throne run: $(echo "$out" | tail -n 1)"
echo "$out" | grep -q "is not set in the scene" && fail "throne run: $(echo "$out" | grep -m1 'is not set')"
errors=$(echo "$out" | grep -E '^\[error\]' | grep -v '^\[error\] Social authenticate error: not signed in')
[ -z "$errors" ] || fail "throne run logged errors: $(echo "$errors" | head -3)"
# In the left-handed mode the picture and the HUD mirror together, so the sign shows at 2400 - x, open still.
for mode in right left; do
  mkdir -p "$tmp/shop-$mode"
  printf '{"activeQuestIndex": 10, "tutorialIndex": 8}' > "$tmp/shop-$mode/playerdata.json"
  x=1833
  if [ $mode = left ]; then
    x=567
    printf '{"format": 1, "values": {"left_handed_mode": {"int": 1}}}' > "$tmp/shop-$mode/prefs.json"
  fi
  printf '{"events": [{"t": 4.0, "tap": {"x": %d, "y": 737}}]}' $x > "$tmp/shop-$mode.json"
  out=$("$kavri" --data "$tmp/shop-$mode" --scene 2 --seconds 8 --input "$tmp/shop-$mode.json" --dump "$tmp/throne-$mode.json" 2>&1) ||
    fail "shop sign run ($mode-handed) exited $?: $(echo "$out" | tail -n 3)"
  [ "$(echo "$out" | grep -c "ShopButtonHit")" -eq 1 ] || fail "the tap on the sign ($mode-handed) did not reach the shop button once"
  python3 - "$tmp/throne-$mode.json" <<'PY' || fail "the shop is not open and framed after the tap on the sign ($mode-handed)"
import json, sys
objects = {o["path"]: o for o in json.load(open(sys.argv[1]))["objects"]}
def fields(path, kind):
    return [c for c in objects[path]["components"] if c["type"] == kind][0]["fields"]
assert fields("Canvas", "GUIcontroller")["shopOpened"] is True
assert fields("Main Camera", "CameraFollower")["shopopened"] is True
cam, shop = objects["Main Camera"]["position"], objects["ShopCameraTransform"]["position"]
assert max(abs(a - b) for a, b in zip(cam, shop)) < 0.1, (cam, shop)
assert abs(objects["Player"]["position"][0] + 6) < 0.01, objects["Player"]["position"]
PY
done

# The cave's enemies for twenty seconds from a developer start: they land, take their slots and walk in, and
# nothing their clips or code call is missing.
mkdir -p "$tmp/enemies"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/enemies/playerdata.json"
out=$("$kavri" --data "$tmp/enemies" --scene 3 --seed 7 --seconds 20 --dump "$tmp/enemies.json" 2>&1) ||
  fail "enemy run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Goblins_Cave quest=3 ' || fail "enemy run: $(echo "$out" | tail -n 1)"
echo "$out" | grep -q "has no receiver" && fail "enemy run: $(echo "$out" | grep -m1 "has no receiver")"
echo "$out" | grep -q "does not exist on the animator" && fail "enemy run: $(echo "$out" | grep -m1 "does not exist on the animator")"
python3 - "$tmp/enemies.json" <<'PY' || fail "the cave's enemies are not where they belong"
import json, sys
objects = {o["path"]: o for o in json.load(open(sys.argv[1]))["objects"]}
def enemy(path):
    o = objects[path]
    return o, [c for c in o["components"] if c["type"] == "enemyController"][0]["fields"]
for path, slot in (("Enemies/Goblin_Club_1", "Front_01"), ("Enemies/Goblin_Club_2", "Front_02")):
    o, f = enemy(path)
    assert f["TargetPosition"] == "Player_Enemy_Positions/" + slot, (path, f["TargetPosition"])
    assert f["isgrounded"] and f["islanded"] and f["onplayer"] and f["facingRight"], (path, f)
    assert abs(o["position"][0] - objects["Player_Enemy_Positions/" + slot]["position"][0]) < 0.1, (path, o["position"])
o, f = enemy("Enemies/Goblin_Archer")
assert f["TargetPosition"] is None and f["onplayer"], f
assert 5 < o["position"][0] < 7, o["position"]
PY

# The level HUD from a developer start: two gate keys that never outlive a level, the on-screen stick dragged
# right for two seconds, then the gamepad's south button pressed and released.
mkdir -p "$tmp/hud"
printf '{"activeQuestIndex": 3, "tutorialIndex": 8, "playerHP": 80, "inventoryContainer": [%s, %s]}' \
  '{"Type": 6, "Rarity": 0, "ID": 19, "totalAmount": 1}' '{"Type": 6, "Rarity": 0, "ID": 19, "totalAmount": 1}' \
  > "$tmp/hud/playerdata.json"
out=$("$kavri" --data "$tmp/hud" --scene 3 --seconds 10 --input "$src/tests/fixtures/input/hud_level.json" \
  --dump "$tmp/hud.json" 2>&1) || fail "HUD run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -n "GAMEPAD ATTACK HIT" | tr '\n' ' ' | grep -q "GAMEPAD ATTACK HIT1 .*GAMEPAD ATTACK HIT0" ||
  fail "no gamepad press and release in order: $(echo "$out" | grep GAMEPAD)"
grep -q '"ID": 19' "$tmp/hud/playerdata.json" && fail "a gate key outlived the level"
echo "$out" | grep -q "is not set in the scene" && fail "the HUD misses a reference: $(echo "$out" | grep -m1 'is not set')"
python3 - "$tmp/hud.json" <<'PY' || fail "the stick did not walk the hero right"
import json, sys
doc = json.load(open(sys.argv[1]))
objects = {o["path"]: o for o in doc["objects"]}
assert objects["Player"]["position"][0] > 3, objects["Player"]["position"]
hud = [c for c in objects["Canvas"]["components"] if c["type"] == "GUIcontroller"][0]["fields"]
assert hud["attackstrenght"] > 0.5, hud["attackstrenght"]
PY
# The hero's vitals against his skills from a developer start: stamina 500 in the record is held to the maximum
# the stamina skill at level 3 raises to 130, and the saved skill levels come back as they went in.
mkdir -p "$tmp/vitals"
python3 - "$tmp/vitals/playerdata.json" <<'PY'
import json, sys
skills = [{"skill_Type": t, "skillLevel": 3 if t == 2 else 0} for t in range(8)]
json.dump({"activeQuestIndex": 3, "tutorialIndex": 8, "playerStamina": 500, "skills_Container": skills}, open(sys.argv[1], "w"))
PY
out=$("$kavri" --data "$tmp/vitals" --scene 3 --seconds 8 2>&1) || fail "vitals run exited $?: $(echo "$out" | tail -n 3)"
python3 - "$tmp/vitals/playerdata.json" <<'PY' || fail "the record's stamina or skills are wrong after the vitals run"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["playerStamina"] == 130, d["playerStamina"]
assert d["skills_Container"] == [{"skill_Type": t, "skillLevel": 3 if t == 2 else 0} for t in range(8)], d["skills_Container"]
PY

# A Spiders Nest built from a developer start: the record loads first, the level is not blocked, and one seed
# gives the same run twice.
mkdir -p "$tmp/nest"
printf '{"activeQuestIndex": 3, "tutorialIndex": 8, "spiderLevel": 5}' > "$tmp/nest/playerdata.json"
cp -r "$tmp/nest" "$tmp/nest2"
nest1=$("$kavri" --data "$tmp/nest" --scene 6 --seed 9 --seconds 10 2>&1) || fail "nest run exited $?: $(echo "$nest1" | tail -n 3)"
nest2=$("$kavri" --data "$tmp/nest2" --scene 6 --seed 9 --seconds 10 2>&1) || fail "second nest run exited $?"
echo "$nest1" | grep -q "Is level blocked? : False" || fail "nest run: no blocked line"
echo "$nest1" | tail -n 1 | grep -q '^summary: scene=Spiders_Nest ' || fail "nest run: $(echo "$nest1" | tail -n 1)"
[ "$(echo "$nest1" | sed "s|$tmp/nest2\?|DATA|g")" = "$(echo "$nest2" | sed "s|$tmp/nest2\?|DATA|g")" ] ||
  fail "two nest runs with one seed differ: $(diff <(echo "$nest1") <(echo "$nest2") | head -5)"
echo "$nest1" | grep -q "has no receiver" && fail "nest run: $(echo "$nest1" | grep -m1 "has no receiver")"

# The HUD's menus: the pause button, then the pause panel's restart, at quest 3 with the level's progress to
# lose; at quest 0 the restart starts the game over (preferences emptied, the stored record left as it was);
# the back key's quit panel and its yes button end the run with the summary.
mkdir -p "$tmp/menus3" "$tmp/menus0" "$tmp/menusq"
printf '{"activeQuestIndex": 3, "tutorialIndex": 8, "playerHP": 40, "questobjectCounter": 4}' > "$tmp/menus3/playerdata.json"
# The run ends 4 s after the restart: later the reloaded cave's goblins reach the hero and the next save keeps his
# wounds, which is play, not the restart.
out=$("$kavri" --data "$tmp/menus3" --scene 3 --seconds 9 --input "$src/tests/fixtures/input/pause_restart.json" 2>&1) ||
  fail "pause-restart run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -q "Scene Index3" || fail "the restart did not reload scene 3"
python3 - "$tmp/menus3/playerdata.json" <<'PY' || fail "the restart did not store a fresh level"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["questobjectCounter"] == 0 and d["playerHP"] == 100, (d["questobjectCounter"], d["playerHP"])
PY
printf '{"activeQuestIndex": 0, "tutorialIndex": 8, "playerHP": 40, "questobjectCounter": 4}' > "$tmp/menus0/playerdata.json"
printf '{"graphics_level": 1, "left_handed_mode": 1}' > "$tmp/menus0/prefs.json"
cp "$tmp/menus0/playerdata.json" "$tmp/menus0.orig"
out=$("$kavri" --data "$tmp/menus0" --scene 3 --seconds 12 --input "$src/tests/fixtures/input/pause_restart.json" 2>&1) ||
  fail "quest-0 restart run exited $?: $(echo "$out" | tail -n 3)"
grep -q '"graphics_level"\|"left_handed_mode"' "$tmp/menus0/prefs.json" && fail "the quest-0 restart kept preferences"
cmp -s "$tmp/menus0/playerdata.json" "$tmp/menus0.orig" || fail "the quest-0 restart wrote the record"
printf '{"activeQuestIndex": 3, "tutorialIndex": 8}' > "$tmp/menusq/playerdata.json"
out=$("$kavri" --data "$tmp/menusq" --scene 3 --seconds 12 --input "$src/tests/fixtures/input/back_key_quit.json" 2>&1) ||
  fail "back-key quit exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -q "Kilépés..." || fail "no quit line"
echo "$out" | grep -q "^summary:" || fail "the quit gave no summary"
# Fights in the cave by gamepad from a developer start with no potions and no preferences: the south button
# pressed and released every half second. The first kill gives the first gift drink, a stamina potion; the
# preference counts every gift line; the same seed and script give the same run again.
for run in 1 2; do
  mkdir -p "$tmp/gifts$run"
  printf '{"activeQuestIndex": 3, "tutorialIndex": 8}' > "$tmp/gifts$run/playerdata.json"
  "$kavri" --data "$tmp/gifts$run" --scene 3 --seed 11 --seconds 40 \
    --input "$src/tests/fixtures/input/gamepad_south_every_half_second.json" > "$tmp/gifts$run.log" 2>&1 ||
    fail "gift run $run exited $?: $(tail -n 3 "$tmp/gifts$run.log")"
done
grep -m1 "Gift Drink count" "$tmp/gifts1.log" | grep -q "^\[info\] Gift Drink count  : 1  Stamina$" ||
  fail "the first gift is not the stamina potion: $(grep -m1 'Gift Drink' "$tmp/gifts1.log")"
gifts=$(grep -c "Gift Drink count" "$tmp/gifts1.log")
python3 - "$tmp/gifts1/prefs.json" "$gifts" <<'PY' || fail "GiftDrink does not count the gift lines"
import json, sys
assert json.load(open(sys.argv[1]))["values"]["GiftDrink"]["int"] == int(sys.argv[2])
PY
cmp -s <(sed "s#$tmp/gifts1#DIR#g" "$tmp/gifts1.log") <(sed "s#$tmp/gifts2#DIR#g" "$tmp/gifts2.log") ||
  fail "two gift runs with one seed differ"

# A quest reached on foot from a developer start: quest 3's trigger a few steps right of the hero's start in
# the Goblins Cave. The gamepad stick walks him in; the quest completes, and the stored record holds the next.
mkdir -p "$tmp/quest"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/quest/playerdata.json"
out=$("$kavri" --data "$tmp/quest" --scene 3 --seconds 20 --input "$src/tests/fixtures/input/gamepad_walk_right.json" 2>&1) ||
  fail "quest run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -q "QuestCompleted 3" || fail "walking into the trigger did not complete quest 3"
echo "$out" | grep -q "QuestCompleted 4" && fail "the trigger completed more than its quest"
grep -q '"activeQuestIndex": 4' "$tmp/quest/playerdata.json" || fail "the record does not hold quest 4"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Goblins_Cave quest=4 ' || fail "quest run: $(echo "$out" | tail -n 1)"

# The cave's portal to the Spiders Nest from a developer start: the gamepad stick held right walks the hero out
# of the area that reveals the teleports button and into the portal, whose travel loads scene 6.
mkdir -p "$tmp/portal"
cp "$src/tests/fixtures/records/quest3_tutorial8.json" "$tmp/portal/playerdata.json"
out=$("$kavri" --data "$tmp/portal" --scene 3 --seconds 30 --input "$src/tests/fixtures/input/gamepad_stick_right.json" 2>&1) ||
  fail "portal run exited $?: $(echo "$out" | tail -n 3)"
echo "$out" | grep -q "Kavri left the trigger area. Activating manual teleport system" || fail "portal run: no activator line"
echo "$out" | tail -n 1 | grep -q '^summary: scene=Spiders_Nest ' || fail "portal run: $(echo "$out" | tail -n 1)"
echo "$out" | grep -q "has no receiver" && fail "portal run: $(echo "$out" | grep -m1 "has no receiver")"

echo "runner checks passed"
