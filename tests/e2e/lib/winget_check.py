"""Checks a winget multi-file manifest (version, defaultLocale, installer; schema 1.12.0) against
the rules of winget's published JSON schemas: required fields, types, patterns, allowed values,
lengths and counts, and no field the schema does not name. Usage: winget_check.py FILE...
Prints one line per fault and exits 1 when there is one."""
import re
import sys

import yaml

ID_PART = r'[^.\s\\/:*?"<>|\x01-\x1f]{1,32}'
NUMBER = r'(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])'
LOCALE = r'([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*'
URL = r'([Hh][Tt][Tt][Pp][Ss]?)://.+'


def text(pattern=None, least=0, most=None, enum=None):
    return {"type": str, "pattern": pattern, "least": least, "most": most, "enum": enum}


IDENTIFIER = text(rf'{ID_PART}(\.{ID_PART}){{1,7}}', 1, 128)
VERSION = text(r'[^\\/:*?"<>|\x01-\x1f]+', 1, 128)
MANIFEST_VERSION = text(rf'{NUMBER}(\.{NUMBER}){{2}}')
SWITCH = text(None, 1, 512)
RETURN_RESPONSES = ["packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse",
                    "missingDependency", "diskFull", "insufficientMemory", "invalidParameter",
                    "noNetwork", "contactSupport", "rebootRequiredToFinish",
                    "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser",
                    "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported",
                    "custom"]
INSTALLER_TYPES = ["msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa",
                   "portable", "font"]

# An object: its fields' rules and the fields it must have. A list: the rule of its items.
SWITCHES = {"fields": {k: SWITCH for k in ["Silent", "SilentWithProgress", "Interactive",
                                          "InstallLocation", "Log", "Upgrade", "Repair"]}}
SWITCHES["fields"]["Custom"] = text(None, 1, 2048)
RETURN_CODE = {"type": int, "least": -2147483648, "most": 4294967295, "not": [0]}
EXPECTED = {"items": {"fields": {"InstallerReturnCode": RETURN_CODE,
                                 "ReturnResponse": text(enum=RETURN_RESPONSES),
                                 "ReturnResponseUrl": text(URL, 0, 2048)},
                      "required": ["InstallerReturnCode", "ReturnResponse"]}, "most": 128}
ENTRY = {"fields": {"DisplayName": text(None, 1, 256), "Publisher": text(None, 1, 256),
                    "DisplayVersion": text(None, 1, 128), "ProductCode": text(None, 1, 255),
                    "UpgradeCode": text(None, 1, 255),
                    "InstallerType": text(enum=INSTALLER_TYPES)}}
# The fields an installer may have at the root or in each installer (those this tool writes and
# their neighbours; any other is reported as unknown).
SHARED = {
    "InstallerType": text(enum=INSTALLER_TYPES),
    "Scope": text(enum=["user", "machine"]),
    "InstallModes": {"items": text(enum=["interactive", "silent", "silentWithProgress"]),
                     "most": 3, "unique": True},
    "InstallerSwitches": SWITCHES,
    "InstallerSuccessCodes": {"items": RETURN_CODE, "most": 16, "unique": True},
    "ExpectedReturnCodes": EXPECTED,
    "UpgradeBehavior": text(enum=["install", "uninstallPrevious", "deny"]),
    "AppsAndFeaturesEntries": {"items": ENTRY, "most": 128, "unique": True},
    "ElevationRequirement": text(enum=["elevationRequired", "elevationProhibited", "elevatesSelf"]),
    "InstallerLocale": text(LOCALE, 0, 20),
    "ProductCode": text(None, 1, 255),
    "MinimumOSVersion": text(rf'{NUMBER}(\.{NUMBER}){{0,3}}'),
}
INSTALLER = {"fields": dict(SHARED, **{
    "Architecture": text(enum=["x86", "x64", "arm", "arm64", "neutral"]),
    "InstallerUrl": text(URL, 0, 2048),
    "InstallerSha256": text(r'[A-Fa-f0-9]{64}')}),
    "required": ["Architecture", "InstallerUrl", "InstallerSha256"]}
HEAD = {"PackageIdentifier": IDENTIFIER, "PackageVersion": VERSION,
        "ManifestVersion": MANIFEST_VERSION}
SCHEMAS = {
    "version": {"fields": dict(HEAD, DefaultLocale=text(LOCALE, 0, 20),
                               ManifestType=text(enum=["version"])),
                "required": ["PackageIdentifier", "PackageVersion", "DefaultLocale",
                             "ManifestType", "ManifestVersion"]},
    "defaultLocale": {"fields": dict(HEAD, **{
        "PackageLocale": text(LOCALE, 0, 20), "Publisher": text(None, 2, 256),
        "PublisherUrl": text(URL, 0, 2048), "PublisherSupportUrl": text(URL, 0, 2048),
        "PackageName": text(None, 2, 256), "PackageUrl": text(URL, 0, 2048),
        "License": text(None, 3, 512), "LicenseUrl": text(URL, 0, 2048),
        "ShortDescription": text(None, 3, 256), "Description": text(None, 3, 10000),
        "ManifestType": text(enum=["defaultLocale"])}),
        "required": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                     "PackageName", "License", "ShortDescription", "ManifestType",
                     "ManifestVersion"]},
    "installer": {"fields": dict(HEAD, **SHARED, **{
        "Installers": {"items": INSTALLER, "least": 1, "most": 1024},
        "ManifestType": text(enum=["installer"])}),
        "required": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                     "ManifestVersion"]},
}


def check(value, rule, where, faults):
    if "fields" in rule:
        if not isinstance(value, dict):
            return faults.append(f"{where}: not a mapping")
        for name in rule.get("required", []):
            if name not in value:
                faults.append(f"{where}: {name} is required")
        for name, item in value.items():
            if name not in rule["fields"]:
                faults.append(f"{where}: unknown field {name}")
            else:
                check(item, rule["fields"][name], f"{where}.{name}", faults)
    elif "items" in rule:
        if not isinstance(value, list):
            return faults.append(f"{where}: not a list")
        if not rule.get("least", 0) <= len(value) <= rule.get("most", len(value)):
            faults.append(f"{where}: {len(value)} items")
        if rule.get("unique") and len({repr(v) for v in value}) != len(value):
            faults.append(f"{where}: items not unique")
        for i, item in enumerate(value):
            check(item, rule["items"], f"{where}[{i}]", faults)
    elif rule["type"] is int:
        # YAML's true is an int to Python; winget's schema takes none.
        if not isinstance(value, int) or isinstance(value, bool):
            return faults.append(f"{where}: {value!r} is not an integer")
        if not rule["least"] <= value <= rule["most"] or value in rule["not"]:
            faults.append(f"{where}: {value} out of range")
    else:
        if not isinstance(value, str):
            return faults.append(f"{where}: {value!r} is not a string")
        if rule["enum"] is not None and value not in rule["enum"]:
            faults.append(f"{where}: {value!r} is not one of the allowed values")
        if rule["pattern"] is not None and not re.fullmatch(rule["pattern"], value):
            faults.append(f"{where}: {value!r} does not match {rule['pattern']}")
        if len(value) < rule["least"] or (rule["most"] is not None and len(value) > rule["most"]):
            faults.append(f"{where}: {len(value)} characters")


def main(paths):
    faults, seen = [], {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            document = yaml.safe_load(f)
        kind = document.get("ManifestType") if isinstance(document, dict) else None
        if kind not in SCHEMAS:
            faults.append(f"{path}: ManifestType {kind!r} is none of {sorted(SCHEMAS)}")
            continue
        check(document, SCHEMAS[kind], path, faults)
        seen[kind] = document
    # The three files describe one package version in one schema version.
    if sorted(seen) != sorted(SCHEMAS):
        faults.append(f"the set has {sorted(seen)}, not {sorted(SCHEMAS)}")
    for name in ["PackageIdentifier", "PackageVersion", "ManifestVersion"]:
        if len({d.get(name) for d in seen.values()}) > 1:
            faults.append(f"{name} differs between the files")
    if "version" in seen and "defaultLocale" in seen and \
            seen["version"].get("DefaultLocale") != seen["defaultLocale"].get("PackageLocale"):
        faults.append("DefaultLocale differs from the locale manifest's PackageLocale")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
