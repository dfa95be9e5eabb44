#!/usr/bin/env python3
"""scripts/make-manifests and scripts/check-manifests on a small release of stand-in executables
(a PE header each, for x64 and x86): the manifests as written pass, and each fault planted in
them, or in the release they describe, fails the check with its reason.

  python3 tests/release/manifests_test.py
"""

import hashlib
import json
import struct
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

import yaml

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts"
VERSION = "2.3.4"
BASE_URL = f"https://github.com/owner/repo/releases/download/v{VERSION}"
ARCHIVE = f"brenvolt-{VERSION}-windows.zip"
WINGET = "manifests/winget/LumekProject.Brenvolt"
SCOOP = "manifests/scoop/brenvolt.json"


def executable(machine):
    """Enough of a PE file for its machine field to be read: MZ, the header's offset, PE."""
    return b"MZ" + bytes(0x3A) + struct.pack("<I", 0x40) + b"PE\0\0" + struct.pack("<H", machine)


def edit_yaml(path, change):
    manifest = yaml.safe_load(path.read_text())
    change(manifest)
    path.write_text(yaml.safe_dump(manifest, allow_unicode=True))


def edit_json(path, change):
    manifest = json.loads(path.read_text())
    change(manifest)
    path.write_text(json.dumps(manifest))


def installer(change):
    return lambda dist: edit_yaml(dist / f"{WINGET}.installer.yaml", change)


def scoop(change):
    return lambda dist: edit_json(dist / SCOOP, change)


def swap_executables(manifest):
    files = [entry["NestedInstallerFiles"] for entry in manifest["Installers"]]
    manifest["Installers"][0]["NestedInstallerFiles"], manifest["Installers"][1][
        "NestedInstallerFiles"] = files[1], files[0]


def wrong_sums(dist):
    sums = dist / "SHA256SUMS"
    sums.write_text(sums.read_text().replace(f"  {ARCHIVE}", f"0  {ARCHIVE}")[1:])


# What is planted, and what the check must say of it.
PLANTS = {
    "a wrong hash in winget's installer": (
        installer(lambda m: m["Installers"][1].update(InstallerSha256="AB" * 32)),
        "is not the SHA-256 of " + ARCHIVE),
    "a wrong hash in Scoop's manifest": (
        scoop(lambda m: m["architecture"]["64bit"].update(hash="ab" * 32)),
        "is not the SHA-256 of " + ARCHIVE),
    "a line of SHA256SUMS that is not the archive's": (wrong_sums, "SHA256SUMS does not give"),
    "winget's PackageIdentifier missing": (
        installer(lambda m: m.pop("PackageIdentifier")), "'PackageIdentifier' is a required"),
    "winget's InstallerType missing": (
        installer(lambda m: m.pop("InstallerType")), "InstallerType is required"),
    "winget's executables swapped between the architectures": (
        installer(swap_executables), "brenvolt-x86.exe is not built for x64"),
    "a download of another release": (
        installer(lambda m: m["Installers"][0].update(
            InstallerUrl=m["Installers"][0]["InstallerUrl"].replace(VERSION, "2.3.3"))),
        "is not a file of the release"),
    "an unknown key in Scoop's manifest": (
        scoop(lambda m: m.update(homepgae="https://example.com")),
        "Additional properties are not allowed ('homepgae'"),
    "an unknown key in an architecture of Scoop's manifest": (
        scoop(lambda m: m["architecture"]["32bit"].update(bins=["brenvolt-x86.exe"])),
        "Additional properties are not allowed ('bins'"),
    "Scoop's version missing": (scoop(lambda m: m.pop("version")), "'version' is a required"),
    "Scoop's url missing": (
        scoop(lambda m: m["architecture"]["64bit"].pop("url")), "'url' is a required"),
    "Scoop's autoupdate giving another download": (
        scoop(lambda m: m["autoupdate"]["architecture"]["32bit"].update(
            url=f"{BASE_URL}/brenvolt-$version.zip")), "autoupdate gives"),
}


class Manifests(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = Path(folder.name)
        header = root / "version_info.h"
        header.write_text("".join(f'#define BRENVOLT_{key} "{value}"\n' for key, value in {
            "VERSION_TEXT": VERSION, "NAME": "Brenvolt", "DESCRIPTION": "A description",
            "COMPANY": "Lumek Project", "COPYRIGHT": "Copyright (C) 2026 Lumek Project"}.items()))
        self.dist = root / "dist"
        self.dist.mkdir()
        with zipfile.ZipFile(self.dist / ARCHIVE, "w") as zip_file:
            zip_file.writestr("brenvolt-x64.exe", executable(0x8664))
            zip_file.writestr("brenvolt-x86.exe", executable(0x14C))
        digest = hashlib.sha256((self.dist / ARCHIVE).read_bytes()).hexdigest()
        (self.dist / "SHA256SUMS").write_text(f"{digest}  {ARCHIVE}\n")
        self.make = [SCRIPTS / "make-manifests", header, self.dist / ARCHIVE]
        subprocess.run(self.make + [BASE_URL], check=True)

    def check(self):
        return subprocess.run([SCRIPTS / "check-manifests", VERSION, BASE_URL, self.dist],
                              capture_output=True, text=True)

    def test_the_manifests_as_written_pass(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(path.name for path in self.dist.glob("manifests/*/*")), [
            "LumekProject.Brenvolt.installer.yaml", "LumekProject.Brenvolt.locale.en-US.yaml",
            "LumekProject.Brenvolt.locale.ja-JP.yaml", "LumekProject.Brenvolt.yaml",
            "brenvolt.json"])

    def test_each_plant_fails_with_its_reason(self):
        pristine = {path: path.read_bytes() for path in self.dist.rglob("*") if path.is_file()}
        for plant, (make_fault, reason) in PLANTS.items():
            with self.subTest(plant):
                for path, content in pristine.items():
                    path.write_bytes(content)
                make_fault(self.dist)
                result = self.check()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(reason, result.stderr)

    def test_a_base_url_of_another_version_or_form_is_refused(self):
        for url in (BASE_URL.replace(VERSION, "2.3.5"), f"https://example.com/v{VERSION}"):
            with self.subTest(url):
                result = subprocess.run(self.make + [url], capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(url, result.stderr)


if __name__ == "__main__":
    unittest.main()
