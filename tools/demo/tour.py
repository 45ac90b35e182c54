#!/usr/bin/python3
"""The headless tour: a handful of operations run one after the other against the seeded demo
servers, as the web platform's links would start them, then a table of what ran and how it ended.

    tour.py --program BIN --root DEMO_ROOT [--site FILE] [--workstation "CPU|DISKS|NAME"]

Every step is one `fendrel --headless ... fendrel://LINK` run (or, between the upload and the
download, the web platform preparing the file in "/temp"); its lines are printed as they come.
A step ends "ok" when the program exits 0 and its lines show what the step is there to show;
"refused, as meant" when the demo data makes the run refuse something on purpose (it then exits
1, as any run that reports a failure) and its lines show that refusal and the rest; "skipped"
when this build does not have the operation yet; and "FAILED" otherwise. Exit status: 0 when no
step failed, 1 otherwise.
"""
import argparse
import filecmp
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import seed  # noqa: E402
import webplatform  # noqa: E402

ADMINISTRATOR = "BFEBFBFF000A0650|ADMIN-DISK-0001|ADMIN-PC"
ADMINISTRATOR_UID = "1"
NOT_IN_BUILD = "此版本尚未包含该操作"
# The result of a step whose run refuses something on purpose.
REFUSED = "refused, as meant"


class Step:
    def __init__(self, title, link=None, options=(), shows=(), action=None, needs=None,
                 refuses=None, errors=()):
        self.title = title
        # What the demo data makes the operation refuse on purpose; such a run reports that
        # failure and exits 1.
        self.refuses = refuses
        self.expected_status = 1 if refuses else 0
        # Every error-list line of the run must match one of these: what the step reports on
        # purpose. Any other error-list line fails the step.
        self.errors = list(errors)
        # The title of an earlier step whose result this one works on.
        self.needs = needs
        self.link = link
        self.options = list(options)
        # (what it shows, regular expression over the step's lines)
        self.shows = list(shows)
        self.action = action
        self.result = "not run"
        self.status = ""
        self.note = ""


def steps(root):
    ws = os.path.join(root, "workstation")
    project = os.path.join(ws, "projects", seed.LOCAL_PROJECT)
    fetched = os.path.join(ws, "fetched")
    downloads = os.path.join(ws, "downloads")
    documents = os.path.join(root, "document-server")
    dxf_count = len(seed.LOCAL_DXF)
    good = len(seed.PCB_PACKAGES)
    prepared = "pcb_%s_1_%s.zip" % (seed.PCB_CODE, ADMINISTRATOR_UID)

    station_pair = (r"@FTP端文件图号【ZX-1002】文件名【P24001_[24]_ZX-1002_Q235_2\.DXF】"
                    r"【P24001_[24]_ZX-1002_Q235_2\.DXF】一样")
    fetch_duplicate = r"激光文件@★★★\[1\]获取失败【P24001_[24]_ZX-1002_Q235_2\.DXF】.*ZX-1002"
    pdf_pair = r"@【PDF】文件图号【ZX-2002】文件名【P24002_[27]_ZX-2002_[AB]_1\.PDF】【P24002_[27]_ZX-2002_[AB]_1\.PDF】一样"

    def prepare():
        path = webplatform.prepare_pcb_download(documents, seed.PCB_CODE, "1", ADMINISTRATOR_UID)
        return ["web platform: the user asked for %s; prepared %s" % (seed.PCB_CODE, path)]

    def same_as_uploaded(lines):
        local = os.path.join(downloads, prepared)
        original = os.path.join(ws, "pcb", seed.PCB_PACKAGES[0])
        if os.path.isfile(local) and filecmp.cmp(local, original, shallow=False):
            return ["tour: %s has the bytes of the uploaded %s" % (local, original)]
        return []

    return [
        Step("distribution: publish the local project to the laser station (full upload)",
             "fendrel://0,0", ["--input-folder", os.path.join(ws, "projects"), "--code", seed.LOCAL_PROJECT,
                               "--mode", "0"],
             [("all local files uploaded",
               r"@共计【%d】个文件，成功【%d】个文件" % (dxf_count, dxf_count))]),
        Step("file check: drawing numbers that occur twice on the station",
             "fendrel://33,0", ["--code", seed.STATION_PROJECT],
             [("the station's duplicate", station_pair)], errors=[station_pair]),
        Step("fetch: the station project's laser files, named by drawing number; of the two files "
             "with one drawing number the second is refused, so the run reports one failure",
             "fendrel://1,0", ["--output-folder", fetched, "--code", seed.STATION_PROJECT],
             [("the file dated years back", r"获取成功【[^】]*ZX-0987\.dxf】"),
              ("the Chinese-named file", r"获取成功【[^】]*ZX-1005\.dxf】"),
              ("the duplicate refused", fetch_duplicate),
              # Six files on the station, one of them refused.
              ("the summary", r"@已获取【%d】个文件" % (len(seed.STATION_FILES) + 1 - 1))],
             refuses="the second file with drawing number ZX-1002", errors=[fetch_duplicate]),
        Step("drawing-number check: DXF and PDF files of the local project",
             "fendrel://34,0", ["--input-folder", project],
             [("no DXF duplicates", r"@【DXF】文件图号未发现一样的！"),
              ("the PDF duplicate", pdf_pair)], errors=[pdf_pair]),
        Step("PCB upload: packages named by the rules are uploaded; the one that breaks them is "
             "refused, so the run reports one failure",
             "fendrel://13,0", ["--input-folder", os.path.join(ws, "pcb")],
             [("the name without type refused", r"@★★★【%s】ZIP文件格式非法" % seed.PCB_CODE),
              ("the others uploaded", r"@共计【%d】个文件，成功【%d】个文件" % (good, good))],
             refuses="%s, a package name without its type" % seed.PCB_BAD_PACKAGE),
        Step("web platform: prepares the uploaded package in /temp", action=prepare,
             shows=[("prepared", re.escape(prepared))], needs="PCB upload"),
        Step("PCB download through /temp",
             "fendrel://14,0,%s" % seed.PCB_CODE, ["--output-folder", downloads],
             [("the file fetched", r"@获取文件成功【[^】]*%s】" % re.escape(prepared)),
              ("the uploaded bytes", r"^tour: .* has the bytes of the uploaded ")]),
        Step("version check: the update store holds this build's version",
             "fendrel://7,0", [],
             [("current version", r"@已经是最新版本！")]),
    ], same_as_uploaded


def run_program(args, step):
    """Runs one headless step, printing its lines as they come; returns (exit status, lines)."""
    command = [args.program, "--headless", "--program-dir", args.program_dir,
               "--workstation", args.workstation]
    if args.site:
        command += ["--site", args.site]
    command += step.options + [step.link]
    print("$ " + " ".join(["fendrel", "--headless"] + [quote(o) for o in step.options] + [step.link]), flush=True)
    lines = []
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        for raw in process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n")
            lines.append(line)
            print("  " + line, flush=True)
        status = process.wait()
    except KeyboardInterrupt:
        process.terminate()
        process.wait()
        raise
    return status, lines


def quote(text):
    return "'%s'" % text if (" " in text or not text) else text


def judge(step, status, lines):
    if step.link and any(NOT_IN_BUILD in l for l in lines):
        step.result, step.note = "skipped", "not in this build yet"
        return
    missing = [what for what, pattern in step.shows
               if not any(re.search(pattern, l) for l in lines)]
    unexpected = [l for l in lines if l.startswith("ERROR ")
                  and not any(re.search(pattern, l) for pattern in step.errors)]
    problems = []
    if status != step.expected_status:
        problems.append("exit status %d, not %d" % (status, step.expected_status))
    if missing:
        problems.append("missing: " + ", ".join(missing))
    if unexpected:
        problems.append("%d unexpected error line(s)" % len(unexpected))
    shows = "shows " + ", ".join(what for what, _ in step.shows)
    if problems:
        step.result, step.note = "FAILED", "; ".join(problems)
    elif step.refuses:
        step.result, step.note = REFUSED, "%s; %s" % (step.refuses, shows)
    else:
        step.result, step.note = "ok", shows


def summary(tour):
    rows = [("#", "step", "link", "exit", "result", "how it ended")]
    for i, step in enumerate(tour, 1):
        rows.append((str(i), step.title.split(":")[0], step.link or "-", step.status, step.result, step.note))
    widths = [max(len(r[c]) for r in rows) for c in range(5)]
    print("\nTour summary")
    for r in rows:
        print("  " + "  ".join(r[c].ljust(widths[c]) for c in range(5)) + "  " + r[5])
    counts = {k: sum(1 for s in tour if s.result == k) for k in ("ok", REFUSED, "skipped", "FAILED")}
    print("  %d ok, %d refused as meant, %d skipped, %d failed"
          % (counts["ok"], counts[REFUSED], counts["skipped"], counts["FAILED"]), flush=True)
    return counts["FAILED"] == 0 and all(s.result != "not run" for s in tour)


def main():
    parser = argparse.ArgumentParser(description="Runs the headless tour against the seeded demo servers.")
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True, help="the seeded demo folder")
    parser.add_argument("--site", help="site data when the servers do not run on the built-in ports")
    parser.add_argument("--workstation", default=ADMINISTRATOR)
    parser.add_argument("--program-dir", help="default: the demo workstation's program folder")
    args = parser.parse_args()
    args.program_dir = args.program_dir or os.path.join(args.root, "workstation", "program")

    tour, after_download = steps(args.root)
    print("Tour: %d steps as workstation %s" % (len(tour), args.workstation), flush=True)
    for i, step in enumerate(tour, 1):
        print("\n== %d/%d %s" % (i, len(tour), step.title), flush=True)
        started = time.monotonic()
        needed = [s for s in tour if step.needs and s.title.startswith(step.needs)]
        if needed and needed[0].result == "skipped":
            step.result, step.note = "skipped", "needs the %s step" % step.needs
            print("-- skipped: needs the %s step" % step.needs, flush=True)
            continue
        if step.action:
            try:
                lines = step.action()
                status = 0
            except OSError as e:
                lines, status = ["web platform: %s" % e], 1
            for line in lines:
                print("  " + line, flush=True)
        else:
            status, lines = run_program(args, step)
            if step.link.startswith("fendrel://14,"):
                for line in after_download(lines):
                    print("  " + line, flush=True)
                    lines.append(line)
        step.status = str(status)
        judge(step, status, lines)
        ended = "%s: %s" % (step.result, step.refuses) if step.result == REFUSED else step.result
        print("-- %s (%.1f s)" % (ended, time.monotonic() - started), flush=True)
    return 0 if summary(tour) else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        # The program it ran has been stopped; tools/demo/demo.sh says that it was interrupted.
        sys.exit(130)
