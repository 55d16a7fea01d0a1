#!/usr/bin/python3
"""The bill of materials among the downloads (velmora-VERSION.spdx.json):
the fields that SPDX 2.3 requires, one package for each download that
SHA256SUMS lists with the same checksum and the build's licence, the
relationships between elements it defines, and what the downloads hold
(the runtimes linked into velmora.scr, emscripten's libraries in the page,
the shared libraries of the Linux programs). The checks are then shown to
refuse a table of damaged copies of the same document.

  sbom_test.py DIST LICENSE
"""
import copy
import json
import os
import re
import sys

SPDXID = re.compile(r"^SPDXRef-[A-Za-z0-9.-]+$")
CREATED = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$")
PACKAGE_FIELDS = ("SPDXID", "name", "downloadLocation")
# What a download must hold or need: the relationship and the start of the
# related package's name.
HOLDS = [
    ("velmora.scr", "CONTAINS", "GCC runtime"),
    ("velmora.scr", "CONTAINS", "mingw-w64 runtime"),
    ("velmora.scr", "CONTAINS", "winpthreads"),
    ("velmora.html", "CONTAINS", "emscripten libraries"),
    ("velmora-render", "DEPENDS_ON", "libc.so.6"),
]
LINUX_PACKAGE_NEEDS = ("libX11.so.6", "libXext.so.6", "libwayland-client.so.0", "libstdc++.so.6")


def problems(document, sums, licence):
    """What is wrong with the document, given SHA256SUMS as {name: sha256}."""
    found = []
    for field, want in (("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT")):
        if document.get(field) != want:
            found.append("%s is %r, not %r" % (field, document.get(field), want))
    if not document.get("name"):
        found.append("no document name")
    namespace = document.get("documentNamespace", "")
    if not re.match(r"^https?://[^#]+$", namespace):
        found.append("documentNamespace %r is no URI without a #" % namespace)
    info = document.get("creationInfo", {})
    if not CREATED.match(info.get("created", "")):
        found.append("creationInfo.created %r is no UTC time" % info.get("created"))
    if not info.get("creators"):
        found.append("creationInfo has no creators")

    packages = document.get("packages", [])
    ids = {}
    for package in packages:
        missing = [field for field in PACKAGE_FIELDS if not package.get(field)]
        if missing:
            found.append("package %r lacks %s" % (package.get("name"), ", ".join(missing)))
        if not SPDXID.match(package.get("SPDXID", "")):
            found.append("package %r has the SPDXID %r" % (package.get("name"), package.get("SPDXID")))
        if package.get("SPDXID") in ids:
            found.append("two elements are %s" % package.get("SPDXID"))
        ids[package.get("SPDXID")] = package
        if package.get("filesAnalyzed", True) and "packageVerificationCode" not in package:
            found.append("package %r: files analysed without a verification code" % package.get("name"))
    relationships = document.get("relationships", [])
    for relation in relationships:
        for end in ("spdxElementId", "relatedSpdxElement"):
            if relation.get(end) != "SPDXRef-DOCUMENT" and relation.get(end) not in ids:
                found.append("a relationship names %r, which is no element" % relation.get(end))

    by_file = {p["packageFileName"]: p for p in packages if "packageFileName" in p}
    described = {r["relatedSpdxElement"] for r in relationships
                 if r.get("spdxElementId") == "SPDXRef-DOCUMENT" and r.get("relationshipType") == "DESCRIBES"}
    own = os.path.basename(sums.get("__self__", ""))
    for name, digest in sorted(sums.items()):
        if name in ("__self__", own):
            continue
        package = by_file.get(name)
        if package is None:
            found.append("%s is in SHA256SUMS but not in the bill" % name)
            continue
        checksums = {c.get("algorithm"): c.get("checksumValue") for c in package.get("checksums", [])}
        if checksums.get("SHA256") != digest:
            found.append("%s: SHA256 %s in the bill, %s in SHA256SUMS" % (name, checksums.get("SHA256"), digest))
        for field in ("licenseConcluded", "licenseDeclared"):
            if package.get(field) != licence:
                found.append("%s: %s is %r, not the build's %r" % (name, field, package.get(field), licence))
        if package["SPDXID"] not in described:
            found.append("the document does not describe %s" % name)
    for name in by_file:
        if name not in sums:
            found.append("the bill lists %s, which SHA256SUMS does not" % name)

    def related(name, kind):
        package = by_file.get(name)
        if package is None:
            return []
        return [ids[r["relatedSpdxElement"]]["name"] for r in relationships
                if r.get("spdxElementId") == package["SPDXID"] and r.get("relationshipType") == kind
                and r.get("relatedSpdxElement") in ids]

    wants = list(HOLDS)
    for name in by_file:
        if name.endswith((".deb", ".rpm", ".pkg.tar.zst")):
            wants.extend((name, "DEPENDS_ON", library) for library in LINUX_PACKAGE_NEEDS)
        if name.endswith(".msi"):
            wants.append((name, "CONTAINS", "velmora.scr"))
            wants.append((name, "CONTAINS", "velmora-settings.exe"))
    for name, kind, part in wants:
        if not any(other.startswith(part) for other in related(name, kind)):
            found.append("%s does not %s %s" % (name, kind, part))
    return found


def main():
    dist, licence = sys.argv[1], sys.argv[2]
    sums = {}
    with open(os.path.join(dist, "SHA256SUMS")) as stream:
        for line in stream:
            digest, name = line.split(None, 1)
            sums[name.strip().lstrip("*")] = digest
    bills = [name for name in sums if name.endswith(".spdx.json")]
    if len(bills) != 1:
        print("FAIL SHA256SUMS lists %d bills of materials: %s" % (len(bills), bills))
        return 1
    sums["__self__"] = bills[0]
    with open(os.path.join(dist, bills[0])) as stream:
        document = json.load(stream)
    failures = 0
    found = problems(document, sums, licence)
    if found:
        failures += 1
        print("FAIL %s: %s" % (bills[0], "; ".join(found)))
    else:
        print("ok   %s: the fields SPDX 2.3 requires, %d downloads as SHA256SUMS lists them, what they hold"
              % (bills[0], len(sums) - 2))

    def without_package(d, name):
        d["packages"] = [p for p in d["packages"] if p.get("packageFileName") != name]

    def changed_checksum(d, name):
        for p in d["packages"]:
            if p.get("packageFileName") == name:
                p["checksums"][0]["checksumValue"] = "0" * 64

    def without_winpthreads(d, _):
        d["packages"] = [p for p in d["packages"] if p.get("name") != "winpthreads"]
        kept = {p["SPDXID"] for p in d["packages"]}
        d["relationships"] = [r for r in d["relationships"] if r["relatedSpdxElement"] in kept]

    damages = [
        ("spdxVersion 2.2", lambda d, _: d.update(spdxVersion="SPDX-2.2")),
        ("no documentNamespace", lambda d, _: d.pop("documentNamespace")),
        ("no creation time", lambda d, _: d["creationInfo"].pop("created")),
        ("a download left out", without_package),
        ("a checksum changed", changed_checksum),
        ("another licence", lambda d, _: d["packages"][0].update(licenseDeclared="MIT")),
        ("winpthreads left out of velmora.scr", without_winpthreads),
        ("a relationship to nothing", lambda d, _: d["relationships"].append(
            {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES", "relatedSpdxElement": "SPDXRef-X"})),
    ]
    first = sorted(name for name in sums if name not in ("__self__", bills[0]) and not name.endswith(".spdx.json"))[0]
    for what, damage in damages:
        damaged = copy.deepcopy(document)
        damage(damaged, first)
        if problems(damaged, sums, licence):
            print("ok   a bill with %s is refused" % what)
        else:
            failures += 1
            print("FAIL a bill with %s passes the checks" % what)
    return 1 if failures else 0


sys.exit(main())
