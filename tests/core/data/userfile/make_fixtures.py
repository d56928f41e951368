#!/usr/bin/env python3
"""Regenerates the .xls fixtures of the user word file tests with LibreOffice.

Run from anywhere: python3 make_fixtures.py (needs soffice). Each fixture is
a UTF-8 table converted once to BIFF8 .xls; the .xls files are committed so
the tests never need LibreOffice.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

TABLES = {
    # Row rules: repeated headword, headword without meaning then a valid row
    # of the same headword, upper-case headword, meanings up to the first
    # empty cell, an eighth column that is ignored, blank meaning row.
    "rules": [
        ["apple", "りんご", "林檎"],
        ["banana", "バナナ"],
        ["apple", "重複", "使われない"],
        ["cherry", ""],
        ["cherry", "さくらんぼ"],
        ["Dog", "犬"],
        ["egg", "卵", "", "空白の後"],
        ["fig", "1", "2", "3", "4", "5", "6", "H列"],
        ["", "見出し語なし"],
        ["grape", "ぶどう"],
    ],
    # 76 empty rows between two blocks: both are read.
    "gap76": [["one", "1"], ["two", "2"]] + [[]] * 76 + [["three", "3"]],
    # 77 empty rows: the second block is not read.
    "gap77": [["one", "1"], ["two", "2"]] + [[]] * 77 + [["three", "3"]],
    # A sheet before and after the learner edited it: reordered, one word
    # removed (banana), one added (kiwi).
    "edit_before": [["apple", "りんご"], ["banana", "バナナ"], ["cherry", "さくらんぼ"], ["date", "なつめやし"]],
    "edit_after": [["date", "なつめやし"], ["kiwi", "キウイ"], ["cherry", "さくらんぼ"], ["apple", "りんご"]],
}

# A new file's sample rows and notes, as the program writes them for LibreOffice.
SAMPLE = ("capybara\tカピバラ\r\ncatfish\tナマズ\r\ncassowary\tカソワリ\t火食い鳥\r\nwombat\tウォンバット\r\n"
          "dormouse\tヤマネ\r\npika\tナキウサギ\r\ncockatiel\tオカメインコ\r\ngratitude\t感謝\r\n"
          "gentle\t優しい\t穏やかな\t上品な\r\nsincerity\t誠実\t正直\r\n\r\n\r\n"
          "※上記のサンプルの形式に倣ってファイルを作成してください\r\n※語義は６個まで有効です\r\n"
          "※単語の追加、削除、行の変更は自由に何度でも可能です（削除した単語の学習記録は消滅します）\r\n"
          "※重複した単語がある場合、最も若い行の単語だけが有効となります\r\n"
          "※忘却曲線による出題で効率的な学習をするには、少なくとも１００個以上の単語を作成してください\r\n"
          "※ファイル名は変更しないでください")

# Formulas, merged cells and numbers in cells (flat OpenDocument, converted).
FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1">
<table:table-row><table:table-cell office:value-type="string"><text:p>seven</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="2.5"><text:p>2.5</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>sum</text:p></table:table-cell>
<table:table-cell table:formula="of:=1+2" office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>
<table:table-cell table:formula="of:=CONCATENATE(&quot;合&quot;;&quot;計&quot;)" office:value-type="string" office:string-value="合計"><text:p>合計</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>merged</text:p></table:table-cell>
<table:covered-table-cell/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>wide</text:p></table:table-cell>
<table:table-cell table:number-columns-spanned="3" office:value-type="string"><text:p>広い</text:p></table:table-cell>
<table:covered-table-cell/><table:covered-table-cell/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
"""


def convert(source, out_dir, infilter=None):
    work = tempfile.mkdtemp(prefix="veltara-fixtures-")
    try:
        args = ["soffice", "-env:UserInstallation=file://" + work + "/profile", "--headless", "--norestore",
                "--convert-to", "xls:MS Excel 97"]
        if infilter:
            args.append("--infilter=" + infilter)
        args += ["--outdir", out_dir, source]
        env = dict(os.environ, HOME=work)
        subprocess.run(args, check=True, env=env, timeout=120, stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    """python3 make_fixtures.py [name ...]: the named fixtures, or all of them."""
    if shutil.which("soffice") is None:
        sys.exit("soffice not found (install libreoffice-calc-nogui)")
    texts = {name: "".join("\t".join(r) + "\r\n" for r in rows) for name, rows in TABLES.items()}
    texts["sample"] = SAMPLE
    wanted = set(sys.argv[1:]) or set(texts) | {"cells"}
    work = tempfile.mkdtemp(prefix="veltara-tables-")
    try:
        for name, text in texts.items():
            if name not in wanted:
                continue
            src = os.path.join(work, name + ".tsv")
            with open(src, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            convert(src, HERE, "CSV:9,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2/7/2/8/2")
        if "cells" in wanted:
            src = os.path.join(work, "cells.fods")
            with open(src, "w", encoding="utf-8") as f:
                f.write(FODS)
            convert(src, HERE)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
