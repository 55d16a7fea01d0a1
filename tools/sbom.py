#!/usr/bin/python3
"""Writes the software bill of materials of the downloads in a folder, as
SPDX 2.3 JSON on standard output, from what each download holds:

  velmora.scr     the GCC runtime, the mingw-w64 runtime and winpthreads,
                  linked in statically (each found by its own text in the
                  file);
  velmora.html    emscripten's libraries, compiled into the page;
  .deb, .rpm, .pkg.tar.zst and velmora-render
                  the shared libraries that their programs need (the ELF
                  files' NEEDED entries, read with readelf);
  velmora-VERSION-x64.msi
                  velmora.scr and velmora-settings.exe, which dist.sh
                  builds it around;
  the tarball     the source itself.

The versions are those of the tools installed here (dpkg), which built the
downloads. Nothing depends on the clock or the folder: the time is
SOURCE_DATE_EPOCH and the document's namespace is made from the downloads'
checksums, so the same downloads give the same bytes.

  sbom.py DIST VERSION LICENSE SOURCE_DATE_EPOCH COPYRIGHT
"""
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile

SUPPLIER = "Organization: The Velmora developers"

# What a statically linked program or a page can hold: its name, the Debian
# package that gives its version here, its declared licence, and the bytes
# that show it is inside.
EMBEDDED = {
    (".scr", ".exe"): [
        ("GCC runtime (libgcc, libstdc++)", "g++-mingw-w64-x86-64-posix",
         "GPL-3.0-or-later WITH GCC-exception-3.1", b"GCC: (GNU) "),
        ("mingw-w64 runtime", "mingw-w64-x86-64-dev", "NOASSERTION", b"Mingw-w64 runtime failure:"),
        ("winpthreads", "mingw-w64-x86-64-dev", "NOASSERTION", b"winpthreads"),
    ],
    ".html": [
        ("emscripten libraries (musl libc, libc++, libc++abi, compiler-rt)", "emscripten",
         "NOASSERTION", b"WebAssembly"),
    ],
}


def debian_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                            capture_output=True, text=True, check=False)
    return result.stdout.strip() if result.returncode == 0 and result.stdout.strip() else "NOASSERTION"


def sha256(path):
    with open(path, "rb") as stream:
        return hashlib.sha256(stream.read()).hexdigest()


def sonames(path):
    """The sonames that one ELF file needs."""
    dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic))


def needed(folder):
    """The sonames that the ELF files below folder need."""
    found = set()
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            if os.path.islink(path):
                continue
            with open(path, "rb") as stream:
                if stream.read(4) == b"\x7fELF":
                    found |= sonames(path)
    return found


def download_needs(path):
    """The sonames that the programs of a package, or an ELF file, need, sorted."""
    if not path.endswith((".deb", ".rpm", ".pkg.tar.zst")):
        return sorted(sonames(path))
    with tempfile.TemporaryDirectory() as folder:
        if path.endswith(".deb"):
            subprocess.run(["dpkg-deb", "-x", path, folder], check=True)
        elif path.endswith(".pkg.tar.zst"):
            subprocess.run(["tar", "--zstd", "-xf", path, "-C", folder], check=True)
        else:
            payload = subprocess.run(["rpm2cpio", path], capture_output=True, check=True).stdout
            subprocess.run(["cpio", "-idm", "--quiet", "--no-absolute-filenames"], input=payload, cwd=folder,
                           check=True)
        return sorted(needed(folder))


def purpose(name):
    if name.endswith(".tar.gz") or name == "PKGBUILD":
        return "SOURCE"
    if name.endswith((".deb", ".rpm", ".msi")):
        return "INSTALL"
    return "APPLICATION"


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: sbom.py DIST VERSION LICENSE SOURCE_DATE_EPOCH COPYRIGHT")
    dist, version, licence, epoch, copyright_text = sys.argv[1:]
    names = sorted(name for name in os.listdir(dist)
                   if name != "SHA256SUMS" and not name.endswith(".spdx.json"))
    packages, relationships, components = [], [], {}

    def component(name, version_info, declared):
        key = (name, version_info)
        if key not in components:
            components[key] = {
                "SPDXID": "SPDXRef-Component-%d" % (len(components) + 1),
                "name": name,
                "versionInfo": version_info,
                "downloadLocation": "NOASSERTION",
                "filesAnalyzed": False,
                "licenseConcluded": "NOASSERTION",
                "licenseDeclared": declared,
                "copyrightText": "NOASSERTION",
            }
        return components[key]["SPDXID"]

    for number, name in enumerate(names, 1):
        path = os.path.join(dist, name)
        spdxid = "SPDXRef-Download-%d" % number
        packages.append({
            "SPDXID": spdxid,
            "name": name,
            "versionInfo": version,
            "packageFileName": name,
            "supplier": SUPPLIER,
            "downloadLocation": "NOASSERTION",
            "filesAnalyzed": False,
            "checksums": [{"algorithm": "SHA256", "checksumValue": sha256(path)}],
            "licenseConcluded": licence,
            "licenseDeclared": licence,
            "copyrightText": copyright_text,
            "primaryPackagePurpose": purpose(name),
        })
        relationships.append({"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                              "relatedSpdxElement": spdxid})
        with open(path, "rb") as stream:
            content = stream.read()
        for ending, parts in EMBEDDED.items():
            if name.endswith(ending):
                for part, debian, declared, mark in parts:
                    if mark in content:
                        relationships.append({"spdxElementId": spdxid, "relationshipType": "CONTAINS",
                                              "relatedSpdxElement": component(part, debian_version(debian), declared)})
        if content[:4] == b"\x7fELF" or name.endswith((".deb", ".rpm", ".pkg.tar.zst")):
            for soname in download_needs(path):
                relationships.append({"spdxElementId": spdxid, "relationshipType": "DEPENDS_ON",
                                      "relatedSpdxElement": component(soname, "NOASSERTION", "NOASSERTION")})

    scr = [p["SPDXID"] for p in packages if p["name"] in ("velmora.scr", "velmora-settings.exe")]
    for msi in [p["SPDXID"] for p in packages if p["name"].endswith(".msi")]:
        relationships.extend({"spdxElementId": msi, "relationshipType": "CONTAINS", "relatedSpdxElement": s}
                             for s in scr)

    created = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    sums = hashlib.sha256("".join(p["checksums"][0]["checksumValue"] + p["name"] for p in packages).encode()).hexdigest()
    document = {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": "velmora-%s" % version,
        "documentNamespace": "https://velmora.app/spdx/velmora-%s-%s" % (version, sums[:32]),
        "creationInfo": {"created": created, "creators": [SUPPLIER, "Tool: velmora sbom.py"]},
        "packages": packages + list(components.values()),
        "relationships": relationships,
    }
    json.dump(document, sys.stdout, indent=2, sort_keys=True)
    sys.stdout.write("\n")


main()
