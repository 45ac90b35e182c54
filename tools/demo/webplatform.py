"""What the company's web platform does on the document server, for the demo and the tests.

The platform reads what Fendrel uploads and, when a user asks for a download that exceeds its own
limit, places the file in "/temp" under the name both sides agree on. Names here follow those
conventions: every prepared name ends in the UID of the user who asked for it.
"""
import os
import shutil

# The kinds' folders on the document server.
DOCUMENT_FOLDERS = ("pcb", "spec", "soft", "ui", "bid", "interview", "server",
                    "mechanism", "wire", "task", "knowledge", "temp", "update", "upload")

# Codes and IDs of the records the demo's platform knows; the README's hand-run examples use them.
DEMO_CODE = "AB12345678"
DEMO_SOFTWARE_ID = 15
DEMO_BID_ID = 15
DEMO_INTERVIEW_ID = 21
DEMO_CERTIFICATE_ID = 31
DEMO_SINGLE_FILE_ID = 88
# The project whose mechanical drawings the platform has packed for every user (the drawing
# download, fendrel://5,0,P24002).
DEMO_PROJECT = "P24002"


def prepared_names(uid):
    """The files the platform has prepared in "/temp" for one user: (name, content kind)."""
    u = str(uid)
    return [
        ("pcb_%s_1_%s.zip" % (DEMO_CODE, u), "zip"),       # PCB download, type index 0
        ("pcb_%s_2_%s.zip" % (DEMO_CODE, u), "zip"),       # type index 1
        ("spec_%s_1_%s.docx" % (DEMO_CODE, u), "zip"),     # data sheet, Chinese version
        ("spec_%s_3_%s.zip" % (DEMO_CODE, u), "zip"),      # data sheet, test tools
        ("ui_%s_1_%s.zip" % (DEMO_CODE, u), "zip"),
        ("software_%d_%s.zip" % (DEMO_SOFTWARE_ID, u), "zip"),
        ("bid_%d_%s.zip" % (DEMO_BID_ID, u), "zip"),
        ("bid_%d_2_%s.pdf" % (DEMO_BID_ID, u), "pdf"),
        ("interview_%d_%s.zip" % (DEMO_INTERVIEW_ID, u), "zip"),
        ("server_%d_%s.zip" % (DEMO_CERTIFICATE_ID, u), "zip"),
        ("%d_6_%s.xlsx" % (DEMO_SINGLE_FILE_ID, u), "zip"),  # single file, "BOM导出xlsx"
        ("mechanism_%s_%s.zip" % (DEMO_PROJECT, u), "zip"),  # drawing download, mechanical drawings
    ]


def prepare_pcb_download(document_root, code, type_text, uid):
    """Prepares the PCB package that user `uid` uploaded as CODE_TYPE for download through
    "/temp", as the platform does when the user asks for it; returns the prepared path.

    The upload is stored as CODE_TYPE_UID.zip in "pcb"; the download name carries the type as
    the one-based index of the type selector.
    """
    uploaded = os.path.join(document_root, "pcb", "%s_%s_%s.zip" % (code, type_text, uid))
    if not os.path.isfile(uploaded):
        raise FileNotFoundError("the platform finds no upload %s" % uploaded)
    prepared = os.path.join(document_root, "temp", "pcb_%s_%s_%s.zip" % (code, type_text, uid))
    partial = prepared + ".part"
    shutil.copyfile(uploaded, partial)
    os.replace(partial, prepared)
    return prepared
