#!/usr/bin/env python3
"""Writes the seeds of the text fuzz targets (corpus/<target>/): a few small inputs of each
kind the parsers meet, with the NUL byte between the fields of targets that take several."""
import os

here = os.path.dirname(os.path.abspath(__file__))
NUL = b"\0"

seeds = {
    "settings_store_fuzz": {
        "plain": b"[Startup]\nVerifyFiles=1\nTrialRun=0\n\n[Paths]\nOutputNorm=C:\\temp\\new\n",
        "quoted": b"[UserTags]\nTAG1=\" two blanks  \"\nTAG2=\"a\\r\\nb \\\"q\\\" \\\\\"\n\"odd=key\"=v\n",
        "escaped_form": b"; Kestrune settings. Values run from '=' to the end of the line;\n[Paths]\nOutputNorm=C:\\\\temp\n",
        "crlf_comments": b"; comment\r\n# other\r\n[A]\r\nk = v \r\nK=w\r\n[a]\r\nx=\r\n",
        "cut_short": b"[A]\nk=v",
        "built": b"\x01Startup" + NUL + b"Key" + NUL + b"value\r\nwith break" + NUL + b"\x01[odd]" + NUL + b"=" + NUL + b"\"",
    },
    "text_lines_fuzz": {
        "crlf": b"C:\\dwg\\a.dwg\r\n/home/u/b.dwg\r\n",
        "mixed": b"a\nb\r\n\r\nc\rd\r",
        "no_end": b"one\r\ntwo",
        "latin1": b"caf\xe9\r\n\xff\xfe\r\n",
        "utf8": "Zeichnung \u00e4\u00f6\u00fc \U0001F600\r\n".encode(),
    },
    "wildcard_fuzz": {
        "star": b"*.dwg" + NUL + b"Plan.DWG",
        "sets": b"[a-c]#?[!x]*" + NUL + b"b7zy.dwg",
        "open_bracket": b"a[b*" + NUL + b"a[bcd",
        "empty_set": b"a[]b[!]c" + NUL + b"abxc",
        "many_stars": b"*a*a*a*a*a*b" + NUL + b"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
        "reversed": b"[z-a]" + NUL + b"m",
        "folding": "[\u212a]*\u017f".encode() + NUL + b"kiss",
        "astral": "?\U0001F600[\U0001F600-\U0001F64F]".encode() + NUL + "x\U0001F600\U0001F601".encode(),
    },
    "command_line_fuzz": {
        "quoted": b"\"C:\\Program Files\\acad.exe\" /b \"C:\\s c r.scr\"" + NUL + b"a b" + NUL + b"" + NUL + b"q\"q",
        "plain": b"/usr/bin/gedit file.txt" + NUL + b"x",
        "unclosed": b"\"C:\\no end /b" + NUL + b"\"\"",
        "tabs": b"prog\t\"a\"\"b\"  c\t" + NUL + b"\t",
    },
    "capture_fuzz": {
        "history": b"Command: LINE\r\nSpecify first point: 0,0\r\nSpecify next point or [Undo]: 10,10\r\n"
                   b"Specify next point or [Undo]:\r\nCommand:  ZOOM\r\nSpecify opposite corner: \r\n",
        "lf_only": b"Command: ZOOM\nEnter an option [All/Extents]: e\n",
        "cr_only": b"Command: REGEN\rRegenerating model.\r",
        "colons": b"a:b:c:  d\r\n:\r\n ::: \r\n",
    },
    "template_fuzz": {
        "full": b"\r\n".join([b"TITLE"] + [b"NAME%d" % i for i in range(1, 41)] + [b"$TAG%d$" % i for i in range(1, 41)]) + b"\r\n",
        "short": b"BLOCK\r\nONE\r\n",
        "lf": b"BLOCK\nA\nB\n",
        "long": b"x\r\n" * 100,
        "latin1": b"Cart\xe9l\r\n\xe4\r\n",
    },
    "tag_expansion_fuzz": {
        "all_tags": b"\r\n".join(t.encode() for t in [
            "$MM/DD/YY$", "$DD/MM/YY$", "$YY/MM/DD$", "$DATE$", "$TIME_12$", "$TIME_24$", "$COUNTER$",
            "$KES_PATH$", "$USER$", "$COMPUTER$", "$FILENAME$", "$FILEPATH$", "$FIRSTFILECHARS$",
            "$SHEET$"] + ["$TAG%d$" % i for i in range(1, 41)])
            + NUL + b"/projects/A-101 plan.dwg" + NUL + b"/opt/kestrune" + NUL + b"drafter" + NUL + b"CADPC"
            + NUL + b"4" + NUL + b"3" + NUL + b"\x01\x00\x01\x00\x05\x00\x01\x00"
            + b"".join(NUL + b"value%d" % i for i in range(1, 41)),
        "joined": b"$TA$TAG1$G2$ $tag3$ $Sheet$" + NUL + b"C:\\dwg\\S-007.dwg" + NUL + b"C:\\Kes" + NUL + b"u"
                  + NUL + b"c" + NUL + b"x" + NUL + b"3" + NUL + b"\xff\x7f\x01\x00\x00\x01\x03\x02"
                  + NUL + b"$TAG2" + NUL + b"$" + NUL + b"$TAG1$",
        "line_break_value": b"_INSERT $TAG1$ $KES_PATH$" + NUL + b"/d/a.dwg" + NUL + b"/opt/k\nx" + NUL + b"u"
                            + NUL + b"c" + NUL + b"4" + NUL + b"3" + NUL + b"" + NUL + b"a\r\nb",
    },
}

for target, files in seeds.items():
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
