#!/usr/bin/env python3
"""Writes the seed corpus of the diz_reader fuzz target: small archives of the kinds the
description reader opens, with and without a description, whole and cut short."""
import hashlib
import io
import pathlib
import tarfile
import zipfile

out = pathlib.Path(__file__).resolve().parent.parent / "tests/fuzz/corpus/diz_reader"
out.mkdir(parents=True, exist_ok=True)
box = b"\xc9\xcd\xcd\xbb\r\n\xba GAME \xba\r\n\xc8\xcd\xcd\xbc\r\n"


def zip_of(members, method=zipfile.ZIP_DEFLATED):
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", method) as archive:
        for name, body in members:
            archive.writestr(name, body)
    return data.getvalue()


def tar_of(members, mode):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode=mode) as archive:
        for name, body in members:
            info = tarfile.TarInfo(name)
            info.size = len(body)
            archive.addfile(info, io.BytesIO(body))
    return data.getvalue()


seeds = [
    zip_of([("GAME.EXE", b"MZ"), ("FILE_ID.DIZ", box)]),
    zip_of([("FILE_ID.DIZ", b"A tool\r\nsecond line\r\n")], zipfile.ZIP_STORED),
    zip_of([("DESC.SDI", b"From SDI")]),
    zip_of([("README", b"no description")]),
    zip_of([("DOCS/FILE_ID.DIZ", b"below a folder")]),
    tar_of([("FILE_ID.DIZ", b"tarred")], "w:gz"),
    tar_of([("a", b"x"), ("file_id.diz", b"bz")], "w:bz2"),
    tar_of([("./FILE_ID.DIZ", b"xz")], "w:xz"),
    b"\x60\xea\x29\x00arj",
]
seeds.append(seeds[0][: len(seeds[0]) // 2])
for seed in seeds:
    (out / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
