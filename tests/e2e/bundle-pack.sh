#!/usr/bin/env bash
# setup-pack --bundle: the demo product's medium made into one file that begins with the stub's
# exact bytes and that unzip and Python's zipfile read as a whole, holding every file of the
# medium but Setup.exe with the same bytes, packed files stored, times in local time; refusals
# (a script with errors, names the wizard cannot address, a stub that cannot carry a bundle, 4 GiB,
# an existing result) change nothing; the winget manifests carry the bundle's SHA-256, one
# installer per scope the script allows, and keep every rule of winget's schema, also when made
# afterwards of a signed bundle; without the values winget requires nothing is made;
# a signed bundle verifies and still unzips; the Windows build makes the same bytes under Wine.
set -u
cd "$(dirname "$0")/../.."
root=$(pwd)
BUILD=${BUILD:-build}
pack=$root/$BUILD/host/tools/setup-pack/setup-pack
win=$root/$BUILD/win64
. scripts/wizard-keys.sh
needs "$pack" "$win/src/wizard/Setup.exe" "$win/src/uninstall/QUIBUninstall.exe" \
  "$win/examples/demo/app/Kassenbuch.exe"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
cd "$t"

# The stub as shipped in dist/: stripped.
x86_64-w64-mingw32-strip -o Setup.exe "$win/src/wizard/Setup.exe"
"$root/scripts/make-medium.sh" Setup.exe "$win/examples/demo/app/Kassenbuch.exe" medium \
  "$win/src/uninstall/QUIBUninstall.exe"
touch -d @1700000000 medium/Liesmich.txt
B=Kassenbuch-1.0-Setup.exe

# A zone three hours east of UTC, so that a time stamp in UTC would show.
winget_texts=(--winget-license Proprietär --winget-description "Das Kassenbuch für kleine Betriebe")
TZ=XYZ-3 "$pack" --bundle medium -o $B --winget winget --winget-url https://example.com/$B \
  "${winget_texts[@]}" >log 2>&1; rc=$?
check "bundles the demo medium (exit code 0)" '[ $rc -eq 0 ] && [ -f $B ] && [ -z "$(ls | grep "~new")" ]'
check "the bundle begins with the stub's bytes" 'cmp -s -n "$(stat -c %s Setup.exe)" Setup.exe $B'
unzip -l $B >list 2>&1; rc=$?
check "unzip -l lists it without a warning" '[ $rc -eq 0 ] && ! grep -qiE "warning|extra bytes" list'
unzip -t $B >test 2>&1; rc=$?
check "unzip -t tests it" '[ $rc -eq 0 ] && grep -q "No errors detected" test'
TZ=XYZ-3 python3 - $B medium >py 2>&1 <<'EOF'; rc=$?
import os, sys, time, zipfile
bundle, medium = sys.argv[1], sys.argv[2]
z = zipfile.ZipFile(bundle)
assert z.testzip() is None, "testzip"
want = sorted(os.path.relpath(os.path.join(d, f), medium).replace(os.sep, "/")
              for d, _, fs in os.walk(medium) for f in fs)
want.remove("Setup.exe")
assert sorted(z.namelist()) == want, (z.namelist(), want)
for info in z.infolist():
    path = os.path.join(medium, info.filename)
    assert z.read(info) == open(path, "rb").read(), info.filename + " differs"
    t = time.localtime(os.stat(path).st_mtime)
    assert info.date_time == t[:5] + (t[5] // 2 * 2,), (info.filename, info.date_time, t)
    packed = info.filename.endswith("_")
    assert (info.compress_type == zipfile.ZIP_STORED) == packed or \
        (not packed and info.compress_size == info.file_size), info.filename + " method"
assert z.getinfo("Liesmich.txt").date_time == (2023, 11, 15, 1, 13, 20), "local time"
assert z.getinfo("Liesmich.txt").compress_type == zipfile.ZIP_DEFLATED
print("ok")
EOF
check "zipfile: testzip, every file but Setup.exe with its bytes, local times, \"_\" stored" \
  '[ $rc -eq 0 ] && [ "$(cat py)" = ok ] || { cat py; false; }'

# The same medium with Zstandard entries: smaller, listed by the common tools with every name,
# size and CRC-32, and read back by the wizard's own reader (--verify).
"$pack" --bundle -q --verify --codec zstd medium -o zstd.exe >zlog 2>&1; rc=$?
check "bundles it with --codec zstd, verified (0), smaller than deflate's" \
  '[ $rc -eq 0 ] && [ "$(stat -c %s zstd.exe)" -lt "$(stat -c %s $B)" ] || { cat zlog; false; }'
unzip -l zstd.exe >zlist 2>&1; rc=$?
check "unzip -l lists the zstd bundle's files as the deflate one's" \
  '[ $rc -eq 0 ] && diff <(unzip -Z1 $B | sort) <(unzip -Z1 zstd.exe | sort) >/dev/null'
python3 - zstd.exe $B >zpy 2>&1 <<'EOF'; rc=$?
import sys, zipfile
zstd, deflate = (zipfile.ZipFile(p) for p in sys.argv[1:3])
by_name = {i.filename: i for i in deflate.infolist()}
for info in zstd.infolist():
    other = by_name.pop(info.filename)
    assert (info.file_size, info.CRC) == (other.file_size, other.CRC), info.filename
    packed = info.filename.endswith("_")
    assert info.compress_type == (0 if packed else 93) or info.compress_size == info.file_size, info.filename
assert not by_name, by_name
print("ok")
EOF
check "zipfile lists it: names, sizes and CRC-32s as deflate's, method 93 (Zstandard)" \
  '[ $rc -eq 0 ] && [ "$(cat zpy)" = ok ] || { cat zpy; false; }'
"$pack" --bundle -q --codec lzma medium -o bad.exe >badlog 2>&1; rc=$?
check "an unknown --codec is refused (2), nothing written" \
  '[ $rc -eq 2 ] && [ ! -e bad.exe ] && grep -q "codec takes deflate or zstd" badlog'

TZ=XYZ-3 "$pack" --bundle medium --stub Setup.exe -o again.exe -q --verify --jobs 1; rc=$?
check "made again (the stub named, one job, --verify): the same bytes" '[ $rc -eq 0 ] && cmp -s again.exe $B'

# winget: the digest of the bundle, the three files, every field by the schema's rules, and the
# values as meant.
sha=$(sha256sum $B | cut -d" " -f1)
y=winget/MusterGmbH.Kassenbuch.installer.yaml
set_of() { echo "$1/$2.yaml" "$1/$2.locale.${3:-de-DE}.yaml" "$1/$2.installer.yaml"; }
check "winget manifests: version, locale and installer, with the bundle's SHA-256" \
  '[ "$(ls winget | wc -l)" -eq 3 ] && ls $(set_of winget MusterGmbH.Kassenbuch) >/dev/null &&
   grep -qi "^    InstallerSha256: \"$sha\"$" "$y"'
python3 "$root/tests/e2e/lib/winget_check.py" $(set_of winget MusterGmbH.Kassenbuch) >py 2>&1; rc=$?
check "winget manifests keep every rule of the schema" '[ $rc -eq 0 ] || { cat py; false; }'
python3 - winget "$sha" >py 2>&1 <<'EOF'; rc=$?
import sys, yaml
d, sha = sys.argv[1], sys.argv[2]
load = lambda name: yaml.safe_load(open(f"{d}/MusterGmbH.Kassenbuch{name}.yaml", encoding="utf-8"))
v, l, m = load(""), load(".locale.de-DE"), load(".installer")
assert all(x["ManifestVersion"] == "1.12.0" for x in (v, l, m))
assert v["DefaultLocale"] == "de-DE" and v["PackageVersion"] == "1.0", v
assert (l["Publisher"], l["PackageName"], l["License"], l["ShortDescription"]) == \
    ("Muster GmbH", "Kassenbuch", "Proprietär", "Das Kassenbuch für kleine Betriebe"), l
assert m["PackageIdentifier"] == "MusterGmbH.Kassenbuch" and m["InstallerType"] == "exe"
codes = {c["InstallerReturnCode"]: c["ReturnResponse"] for c in m["ExpectedReturnCodes"]}
assert codes == {1: "contactSupport", 2: "cancelledByUser", 3: "contactSupport",
                 4: "invalidParameter", 5: "rebootRequiredToFinish", 6: "blockedByPolicy"}, codes
assert m["AppsAndFeaturesEntries"] == [{"DisplayName": "Muster GmbH Kassenbuch", "Publisher": "Muster GmbH",
                                        "DisplayVersion": "1.0", "ProductCode": "Muster Kassenbuch"}]
# [ProgInfos] has no Installationsart: for all users only, and no scope switch.
[i] = m["Installers"]
assert i["Architecture"] == "x64" and i["InstallerSha256"].lower() == sha and i["Scope"] == "machine"
assert i["InstallerUrl"] == "https://example.com/Kassenbuch-1.0-Setup.exe"
assert i["InstallerSwitches"] == {"Silent": "/SILENT", "SilentWithProgress": "/SILENT /PROGRESS",
                                  "InstallLocation": '/DIR="<INSTALLPATH>"', "Log": '/LOG="<LOGPATH>"'}
assert i["ElevationRequirement"] == "elevationRequired"
print("ok")
EOF
check "winget manifests say what the demo's Setup.exe does" '[ $rc -eq 0 ] && [ "$(cat py)" = ok ] || { cat py; false; }'

# One installer per scope Installationsart allows; the scope switch only where it is a choice.
# value | the installers' Scope and Custom switch
while IFS='|' read -r art want; do
  rm -rf scoped wscoped; cp -r medium scoped
  sed -i "s/^Uninstaller=.*\r/&\nInstallationsart=$art\r/" scoped/Setup.ini
  "$pack" --bundle scoped -o scoped.exe -q --force --winget wscoped --winget-url https://example.com/s.exe \
    "${winget_texts[@]}" >err 2>&1; rc=$?
  python3 "$root/tests/e2e/lib/winget_check.py" $(set_of wscoped MusterGmbH.Kassenbuch) >py 2>&1; valid=$?
  got=$(python3 -c 'import sys, yaml
m = yaml.safe_load(open(sys.argv[1], encoding="utf-8"))
print(" ".join(i["Scope"] + ":" + i["InstallerSwitches"].get("Custom", "-") for i in m["Installers"]))' \
    wscoped/MusterGmbH.Kassenbuch.installer.yaml 2>&1)
  check "Installationsart=$art: $want" '[ $rc -eq 0 ] && [ $valid -eq 0 ] && [ "$got" = "$want" ] || { cat err py; echo "$got"; false; }'
done <<'EOF'
Alle|machine:-
Benutzer|user:-
Wahl|machine:/ALLUSERS user:/CURRENTUSER
wahl|machine:/ALLUSERS user:/CURRENTUSER
EOF

# The checker itself finds what breaks a rule (a wrong value, a missing field, a long text).
# what | sed expression on a copy | file
long=$(printf 'x%.0s' $(seq 257))
while IFS='|' read -r what edit file; do
  rm -rf broken; cp -r winget broken
  sed -i "$edit" "broken/MusterGmbH.Kassenbuch$file.yaml"
  python3 "$root/tests/e2e/lib/winget_check.py" $(set_of broken MusterGmbH.Kassenbuch) >py 2>&1; rc=$?
  check "the schema check refuses $what" '[ $rc -eq 1 ] && [ -s py ]'
done <<EOF
a scope winget does not name|s/Scope: machine/Scope: system/|.installer
a missing licence|/^License:/d|.locale.de-DE
a SHA-256 of 63 digits|s/InstallerSha256: "./InstallerSha256: "/|.installer
an exit code 0|s/InstallerReturnCode: 1\$/InstallerReturnCode: 0/|.installer
an identifier of one part|s/PackageIdentifier: .*/PackageIdentifier: "Kassenbuch"/|
an unknown field|s/^UpgradeBehavior: install/Upgrade: install/|.installer
a short description of 257 characters|s/^ShortDescription: .*/ShortDescription: "$long"/|.locale.de-DE
another schema version in one file|s/^ManifestVersion: .*/ManifestVersion: "1.6.0"/|
EOF

# Without what winget requires nothing is made: exit code 2, the option named.
# what is missing | arguments | reason
while IFS='|' read -r what args reason; do
  rm -rf wnone none.exe
  eval "\"\$pack\" --bundle medium -o none.exe --winget wnone $args" >/dev/null 2>err; rc=$?
  check "refuses --winget without $what (exit code 2)" \
    '[ $rc -eq 2 ] && grep -qF -- "$reason" err && [ ! -e none.exe ] && [ ! -e wnone ] || { cat err; false; }'
done <<'EOF'
an address|--winget-license MIT --winget-description Kasse|--winget needs --winget-url
a licence|--winget-url https://x.example/a.exe --winget-description Kasse|--winget needs --winget-license
a description|--winget-url https://x.example/a.exe --winget-license MIT|--winget needs --winget-description
a description of at least 3 characters|--winget-url https://x.example/a.exe --winget-license MIT --winget-description Ka|--winget-description takes 3 to 256 characters for winget, not 2
an identifier winget takes|--winget-url https://x.example/a.exe --winget-license MIT --winget-description Kasse --winget-id Kasse|--winget-id takes two to eight parts
EOF

# Values that YAML would take apart unquoted: a quote, ": ", " #", a backslash, an umlaut.
cp -r medium odd
printf '[ProgInfos]\r\nFirma=M\374ller "& S\366hne": #1\\\r\nName=Kasse 2\r\nVersion=2.0\r\nUninstaller=QUIBUninstall.exe\r\n\r\n[Registry]\r\nSoftwareKey=Kasse "2"\r\n' >odd/Setup.ini
"$pack" --bundle odd -o odd.exe -q --force --winget wodd --winget-url https://example.com/odd.exe \
  --winget-license 'MIT: "frei" #1' --winget-description Kasse >/dev/null 2>&1
python3 - wodd/*.installer.yaml wodd/*.locale.*.yaml >py 2>&1 <<'EOF'; rc=$?
import sys, yaml
m = yaml.safe_load(open(sys.argv[1], encoding="utf-8"))
assert m["PackageIdentifier"] == "Müller&Söhne#1.Kasse2", m["PackageIdentifier"]
assert m["PackageVersion"] == "2.0", m["PackageVersion"]
assert m["AppsAndFeaturesEntries"] == [{"DisplayName": 'Müller "& Söhne": #1\\ Kasse 2',
    "Publisher": 'Müller "& Söhne": #1\\', "DisplayVersion": "2.0", "ProductCode": 'Kasse "2"'}], m
l = yaml.safe_load(open(sys.argv[2], encoding="utf-8"))
assert l["Publisher"] == 'Müller "& Söhne": #1\\' and l["License"] == 'MIT: "frei" #1', l
print("ok")
EOF
check "winget manifests keep odd [ProgInfos] values as they are" '[ $rc -eq 0 ] && [ "$(cat py)" = ok ] || { cat py; false; }'
python3 "$root/tests/e2e/lib/winget_check.py" wodd/*.yaml >py 2>&1; rc=$?
check "winget manifests of odd values keep the schema's rules" '[ $rc -eq 0 ] || { cat py; false; }'

# A throwaway certificate, made here and gone with the folder.
openssl req -x509 -newkey rsa:2048 -nodes -keyout k.pem -out c.pem -days 1 -subj /CN=Test 2>/dev/null
osslsigncode sign -certs c.pem -key k.pem -in Setup.exe -out signed-stub.exe >/dev/null 2>&1

# Refusals: exit code, the reason on stderr, and nothing written (no bundle, no new file left).
# name | prepare the copy "case" of the medium | arguments | exit code | reason
while IFS='|' read -r name prep args want reason; do
  rm -rf case out.exe out.exe.~new; cp -r medium case
  eval "$prep"
  before=$(md5sum out.exe 2>/dev/null)
  eval "\"\$pack\" --bundle case -o out.exe $args" >/dev/null 2>err; rc=$?
  check "refuses $name (exit code $want)" \
    '[ $rc -eq $want ] && grep -qF -- "$reason" err && [ "$(md5sum out.exe 2>/dev/null)" = "$before" ] && [ ! -e out.exe.~new ] || { cat err; false; }'
done <<'EOF'
a script whose check has an error|rm case/kbnt.dat||1|line 46: error [source-missing] The source file "kbnt.dat" is missing
a name that is no UTF-8|echo x >case/Hilfe/$'\xFF'.txt||1|skipped case/Hilfe/\xFF.txt: its name is not UTF-8 text
a character Windows refuses|echo x >'case/a:b.txt'||1|its name has a character Windows refuses in names
names that differ only in case|echo x >case/LIESMICH.TXT||1|its name differs from LIESMICH.TXT only in case
a device name with an extension|echo x >case/Hilfe/nul.txt||1|skipped case/Hilfe/nul.txt: its name is the device nul on Windows
a device name before a blank|echo x >'case/COM1 .dll'||1|skipped case/COM1 .dll: its name is the device COM1 on Windows
a name ending in a dot|echo x >case/Liesmich.txt.||1|skipped case/Liesmich.txt.: its name has a character Windows refuses in names (< > : " / \ | ? * or a control character) or ends in a dot or a blank
an existing result without --force|echo old >out.exe||1|out.exe exists already (--force replaces it)
a result in the product folder|:|-o case/x.exe|1|lies in the product folder
no Setup.ini|rm case/Setup.ini||1|no Setup.ini in case
a signed stub|:|--stub signed-stub.exe|1|it is signed: sign the bundle, never Setup.exe before bundling
a bundle as the stub|:|--stub $B|1|is it a bundle already?
4 GiB of packed files|truncate -s 2G case/Riesig1.dat_ case/Riesig2.dat_||1|the bundle would be larger than 4 GiB
a file of 4 GiB|truncate -s 4G case/Riesig.dat||1|the bundle would be larger than 4 GiB
--level|:|--level 5|2|--level does not apply to --bundle
a missing stub|:|--stub nothing.exe|2|no such file: nothing.exe
EOF

# An unstripped stub keeps its symbols behind its image; the archive follows them.
"$pack" --bundle medium --stub "$win/src/wizard/Setup.exe" -o unstripped.exe -q; rc=$?
check "an unstripped stub carries a bundle too" \
  '[ $rc -eq 0 ] && cmp -s -n "$(stat -c %s "$win/src/wizard/Setup.exe")" "$win/src/wizard/Setup.exe" unstripped.exe && unzip -tq unstripped.exe >/dev/null'

# --force bundles all the same, still naming what the check found.
rm -rf case out.exe; cp -r medium case; rm case/kbnt.dat
"$pack" --bundle case -o out.exe --force >/dev/null 2>err; rc=$?
check "--force bundles despite the check's error, naming it" \
  '[ $rc -eq 0 ] && grep -q source-missing err && unzip -l out.exe | grep -q Liesmich.txt && ! unzip -l out.exe | grep -q kbnt.dat'

# A script in UTF-8 with a mark names a target the code page lacks: it checks clean and bundles.
rm -rf lodz; cp -r medium lodz
{ printf '\357\273\277'; iconv -f CP1252 -t UTF-8 medium/Setup.ini |
  sed 's/^ZielVerz=.*/ZielVerz=C:\\Łódź\r/'; } >lodz/Setup.ini
"$root/$BUILD/host/tools/setup-check/setup-check" lodz/Setup.ini >check.txt 2>&1; rcCheck=$?
"$pack" --bundle lodz -o lodz.exe -q >err 2>&1; rc=$?
check "a marked UTF-8 script naming C:\\Łódź checks clean and bundles" \
  '[ $rcCheck -eq 0 ] && [ $rc -eq 0 ] && unzip -p lodz.exe Setup.ini | grep -qF "ZielVerz=C:\\Łódź" || { cat check.txt err; false; }'

# Signed afterwards: the signature verifies and the archive still reads.
osslsigncode sign -certs c.pem -key k.pem -in $B -out signed.exe >/dev/null 2>&1; rc=$?
check "osslsigncode signs the bundle" '[ $rc -eq 0 ]'
check "the signature verifies against the certificate" \
  'osslsigncode verify -CAfile c.pem -in signed.exe 2>&1 | grep -q "Signature verification: ok"'
check "the signed bundle still unzips" \
  'unzip -t signed.exe >/dev/null 2>&1 && python3 -c "import zipfile,sys; sys.exit(zipfile.ZipFile(\"signed.exe\").testzip() is not None)"'

# The manifests of a bundle made before: the same as --bundle wrote them; of the signed bundle,
# its own SHA-256; a plain Setup.exe is no bundle that winget could install.
"$pack" --winget again-w --winget-url https://example.com/$B "${winget_texts[@]}" -q $B; rc=$?
check "--winget on a bundle writes what --bundle --winget wrote" '[ $rc -eq 0 ] && diff -r winget again-w'
"$pack" --winget signed-w --winget-url https://example.com/$B "${winget_texts[@]}" -q signed.exe; rc=$?
python3 "$root/tests/e2e/lib/winget_check.py" $(set_of signed-w MusterGmbH.Kassenbuch) >py 2>&1; valid=$?
check "--winget on the signed bundle: its SHA-256, the schema's rules kept" \
  '[ $rc -eq 0 ] && [ $valid -eq 0 ] && grep -qi "^    InstallerSha256: \"$(sha256sum signed.exe | cut -d" " -f1)\"$" signed-w/*.installer.yaml || { cat py; false; }'
"$pack" --winget plain-w --winget-url https://example.com/Setup.exe "${winget_texts[@]}" Setup.exe 2>err; rc=$?
check "--winget refuses a plain Setup.exe (exit code 1)" '[ $rc -eq 1 ] && grep -q "is no bundle" err && [ ! -e plain-w ]'
"$pack" --winget signed-w --winget-url https://example.com/$B "${winget_texts[@]}" -q signed.exe 2>err; rc=$?
check "--winget replaces no manifest without --force" '[ $rc -eq 1 ] && grep -q "exists already" err'

exe=$win/tools/setup-pack/setup-pack.exe
if [ -f "$exe" ]; then
  # Wine's local time is the prefix's zone, made from this machine's: no TZ here.
  "$pack" --bundle medium --stub Setup.exe -o host.exe -q
  "$root/scripts/wine-run.sh" "$exe" --bundle -q "$(winepath -w "$t/medium" 2>/dev/null)" \
    --stub "$(winepath -w "$t/Setup.exe" 2>/dev/null)" -o "$(winepath -w "$t/wine.exe" 2>/dev/null)" >wine.log; rc=$?
  check "the Windows build makes the same bytes under Wine" '[ $rc -eq 0 ] && cmp host.exe wine.exe || { cat wine.log; false; }'
fi
exit $failed
