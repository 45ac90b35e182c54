#!/usr/bin/python3
"""Seeds the demo: the two FTP servers' folders and the demo workstation's local folders.

    seed.py --root DIR [--site FILE] [--build-number N]

Everything lives under DIR, which is rebuilt on every call (the program folder keeps its
settings, only its installed version is set):

    document-server/   the document server's tree: the kinds' folders, files the web platform
                       prepared in "temp" for every demo UID, and the update store
                       "update/FendrelFtp.ini" whose version is the build's own
    laser-station/     the laser transfer station: project P24001 (several drawing numbers, one
                       duplicate, one file dated years back, a material name in Chinese) and an
                       older P24002 that a full distribution replaces
    workstation/       the demo workstation: projects/P24002 to publish (DXF files, PDF drawings
                       with one duplicate drawing number), pcb/ with PCB packages named by the
                       rules and one that breaks them, fetched/ and downloads/ for the results,
                       program/ the program folder (Fendrel.ini with the installed version,
                       and downloads/ and projects/P24002 as the folders every operation starts
                       with until the user picks others)

Names on the servers' disks are GBK bytes, as the company's servers keep them. Prints the layout
as NAME=PATH lines for the scripts that start the servers.
"""
import argparse
import io
import os
import re
import shutil
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webplatform  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MARKER = ".fendrel-demo"

# The station project that is already on the station.
STATION_PROJECT = "P24001"
STATION_FILES = [
    "P24001_1_ZX-1001_Q235_3.DXF",
    "P24001_2_ZX-1002_Q235_2.DXF",
    "P24001_3_ZX-1003_SUS304_1.DXF",
    "P24001_4_ZX-1002_Q235_2.DXF",     # the same drawing number as the second file
    "P24001_5_ZX-1005_不锈钢_4.DXF",    # material name in Chinese: GBK bytes on the disk
]
# Dated years back: the listing shows a year where the others show a time of day.
STATION_OLD_FILE = "P24001_6_ZX-0987_Q345_2.DXF"
STATION_OLD_DATE = (2019, 3, 5, 14, 7, 0)

# The project the workstation publishes; the station holds an older state of it.
LOCAL_PROJECT = "P24002"
LOCAL_DXF = [
    "P24002_1_ZX-2001_Q235_3.DXF",
    "P24002_2_ZX-2002_Q235_2.DXF",
    "P24002_3_ZX-2003_不锈钢_1.DXF",
]
LOCAL_PDF = [
    "P24002_1_ZX-2001_A_1.PDF",
    "P24002_2_ZX-2002_A_1.PDF",
    "P24002_7_ZX-2002_B_1.PDF",        # a second revision's drawing under the same number
]
STATION_STALE_FILE = "P24002_9_ZX-2009_Q235_1.DXF"

# PCB packages: material code, underscore, type, ".zip"; the last one has no type.
PCB_CODE = "CB24002001"
PCB_PACKAGES = ["%s_1.zip" % PCB_CODE, "%s_2.zip" % PCB_CODE]
PCB_BAD_PACKAGE = "%s.zip" % PCB_CODE


def dxf(drawing):
    return ("0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$PROJECTNAME\r\n1\r\n%s\r\n0\r\nENDSEC\r\n"
            "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n0\r\n10\r\n0.0\r\n20\r\n0.0\r\n"
            "11\r\n100.0\r\n21\r\n50.0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n" % drawing).encode("ascii", "replace")


def pdf(title):
    return ("%%PDF-1.4\n%% %s\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
            "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%%%EOF\n"
            % title).encode("ascii", "replace")


def zipped(title):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("README.txt", "Fendrel demo package: %s\n" % title)
    return buffer.getvalue()


def write(path, data, mtime=None):
    """path: text (UTF-8 on the disk) or bytes (written as given, for GBK names)."""
    with open(path, "wb") as f:
        f.write(data)
    if mtime is not None:
        stamp = time.mktime(mtime + (0, 0, -1))
        os.utime(path, (stamp, stamp))


def gbk_path(folder, name):
    return os.fsencode(folder) + b"/" + name.encode("gbk")


def build_number():
    header = os.path.join(REPO, "src", "app", "Application.h")
    with open(header, encoding="utf-8") as f:
        match = re.search(r'kBuildNumber\s*=\s*"([^"]*)"', f.read())
    if not match:
        raise SystemExit("seed.py: no kBuildNumber in %s" % header)
    return match.group(1)


def roster_uids(site_file):
    """The UIDs of the site's roster, in roster order, without the empty and the "0" ones."""
    uids, in_roster = [], False
    with open(site_file, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                in_roster = line == "[roster]"
                continue
            if not in_roster or not line or line.startswith("#"):
                continue
            fields = [p.strip() for p in line.split("|")]
            if len(fields) >= 5 and fields[4] not in ("", "0") and fields[4] not in uids:
                uids.append(fields[4])
    return uids


def get_ini_value(path, section, key):
    """One key of a settings file (GBK), or None."""
    if not os.path.exists(path):
        return None
    current = None
    with open(path, "rb") as f:
        for line in f.read().decode("gbk").splitlines():
            stripped = line.strip()
            if stripped.startswith("[") and stripped.endswith("]"):
                current = stripped[1:-1].strip()
            elif (current is not None and current.lower() == section.lower() and "=" in stripped
                  and stripped.split("=", 1)[0].strip().lower() == key.lower()):
                return stripped.split("=", 1)[1].strip()
    return None


def set_ini_value(path, section, key, value):
    """Sets one key of a settings file (GBK, CRLF) and keeps everything else in it."""
    lines = []
    if os.path.exists(path):
        with open(path, "rb") as f:
            lines = f.read().decode("gbk").splitlines()
    out, current, done = [], None, False
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            if current is not None and current.lower() == section.lower() and not done:
                out.append("%s=%s" % (key, value))
                done = True
            current = stripped[1:-1].strip()
        elif (current is not None and current.lower() == section.lower()
              and stripped.split("=", 1)[0].strip().lower() == key.lower() and "=" in stripped):
            if not done:
                out.append("%s=%s" % (key, value))
                done = True
            continue
        out.append(line)
    if not done:
        if current is None or current.lower() != section.lower():
            out.append("[%s]" % section)
        out.append("%s=%s" % (key, value))
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode("gbk"))
    os.replace(temporary, path)


def prepare_root(root):
    """The root is ours when it is new, empty or carries the marker; anything else is refused,
    so a mistyped FENDREL_DEMO_ROOT never wipes someone's folder."""
    if os.path.isdir(root) and os.listdir(root) and not os.path.exists(os.path.join(root, MARKER)):
        raise SystemExit("seed.py: %s holds files of something else; choose another FENDREL_DEMO_ROOT" % root)
    os.makedirs(root, exist_ok=True)
    write(os.path.join(root, MARKER), b"Fendrel demo data; tools/demo/seed.py rebuilds this folder.\n")
    for part in ("document-server", "laser-station"):
        shutil.rmtree(os.path.join(root, part), ignore_errors=True)
    workstation = os.path.join(root, "workstation")
    if os.path.isdir(workstation):
        for entry in os.listdir(workstation):
            if entry != "program":
                shutil.rmtree(os.path.join(workstation, entry), ignore_errors=True)


def seed_document_server(top, uids, version):
    for folder in webplatform.DOCUMENT_FOLDERS:
        os.makedirs(os.path.join(top, folder), exist_ok=True)
    for uid in uids:
        for name, kind in webplatform.prepared_names(uid):
            data = pdf(name) if kind == "pdf" else zipped("%s, prepared for UID %s" % (name, uid))
            write(os.path.join(top, "temp", name), data)
    # An earlier upload, as the platform keeps them.
    write(os.path.join(top, "pcb", "%s_1_104.zip" % webplatform.DEMO_CODE), zipped("PCB design files"))
    write(os.path.join(top, "update", "FendrelFtp.ini"), ("[Info]\r\nVer=%s\r\n" % version).encode("ascii"))


def seed_station(top):
    project = os.path.join(top, STATION_PROJECT)
    os.makedirs(project)
    for name in STATION_FILES:
        write(gbk_path(project, name), dxf(name))
    write(gbk_path(project, STATION_OLD_FILE), dxf(STATION_OLD_FILE), STATION_OLD_DATE)
    older = os.path.join(top, LOCAL_PROJECT)
    os.makedirs(older)
    write(gbk_path(older, STATION_STALE_FILE), dxf(STATION_STALE_FILE), (2023, 11, 20, 9, 30, 0))


def seed_workstation(top, version):
    project = os.path.join(top, "projects", LOCAL_PROJECT)
    os.makedirs(project)
    for name in LOCAL_DXF:
        write(os.path.join(project, name), dxf(name))
    for name in LOCAL_PDF:
        write(os.path.join(project, name), pdf(name))
    pcb = os.path.join(top, "pcb")
    os.makedirs(pcb)
    for name in PCB_PACKAGES + [PCB_BAD_PACKAGE]:
        write(os.path.join(pcb, name), zipped("PCB package %s" % name))
    for folder in ("fetched", "downloads", "program"):
        os.makedirs(os.path.join(top, folder), exist_ok=True)
    # The program as a previous update installed it: the same version as the store's.
    settings = os.path.join(top, "program", "Fendrel.ini")
    set_ini_value(settings, "Info", "Ver", version)
    # The folders every operation starts with (the fields' common memory), so that a link runs
    # on the demo's own folders; a folder the user chose and that still exists is kept.
    for key, folder in (("IDC_TXT_FOLDERSRC", project), ("IDC_TXT_FOLDERDES", os.path.join(top, "downloads"))):
        chosen = get_ini_value(settings, "His", key)
        if not chosen or not os.path.isdir(chosen):
            set_ini_value(settings, "His", key, folder)


def seed(root, site_file, version):
    root = os.path.abspath(root)
    prepare_root(root)
    seed_document_server(os.path.join(root, "document-server"), roster_uids(site_file), version)
    seed_station(os.path.join(root, "laser-station"))
    seed_workstation(os.path.join(root, "workstation"), version)
    return {
        "DOCUMENT_ROOT": os.path.join(root, "document-server"),
        "STATION_ROOT": os.path.join(root, "laser-station"),
        "WORKSTATION": os.path.join(root, "workstation"),
        "PROGRAM_DIR": os.path.join(root, "workstation", "program"),
        "VERSION": version,
    }


def main():
    parser = argparse.ArgumentParser(description="Seeds the Fendrel demo servers and workstation.")
    parser.add_argument("--root", required=True)
    parser.add_argument("--site", default=os.path.join(REPO, "site", "default.site"),
                        help="site data whose roster names the demo UIDs")
    parser.add_argument("--build-number", help="version of the update store (default: the build's own)")
    args = parser.parse_args()
    layout = seed(args.root, args.site, args.build_number or build_number())
    for key, value in layout.items():
        print("%s=%s" % (key, value))
    return 0


if __name__ == "__main__":
    sys.exit(main())
