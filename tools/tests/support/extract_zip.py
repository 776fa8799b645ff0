#!/usr/bin/env python3
"""Extracts a zip archive as a Mac's archive utility does: Unix modes from the
external attributes, symbolic links from S_IFLNK entries, modification times
from the extended timestamp (else the DOS time). Prints one JSON object per
entry describing what the archive says about it."""
import json
import os
import stat
import struct
import sys
import time
import zipfile


def extended_mtime(extra):
    at = 0
    while at + 4 <= len(extra):
        tag, size = struct.unpack_from('<HH', extra, at)
        body = extra[at + 4:at + 4 + size]
        if tag == 0x5455 and size >= 5 and body[0] & 1:
            return struct.unpack_from('<I', body, 1)[0]
        at += 4 + size
    return None


def main(archive, destination):
    times = []
    with zipfile.ZipFile(archive) as z:
        for info in z.infolist():
            parts = info.filename.split('/')
            if info.filename.startswith('/') or '..' in parts:
                sys.exit('unsafe entry name: ' + info.filename)
            mode = info.external_attr >> 16
            path = os.path.join(destination, info.filename)
            if stat.S_ISDIR(mode):
                os.makedirs(path, exist_ok=True)
                content = None
            elif stat.S_ISLNK(mode):
                content = z.read(info).decode('utf-8')
                os.symlink(content, path)
            elif stat.S_ISREG(mode):
                with open(path, 'wb') as out:
                    out.write(z.read(info))
                os.chmod(path, stat.S_IMODE(mode))
                content = None
            else:
                sys.exit('entry without a Unix file type: ' + info.filename)
            mtime = extended_mtime(info.extra)
            times.append((path, mode, mtime if mtime is not None else time.mktime(info.date_time + (0, 0, -1))))
            print(json.dumps({
                'name': info.filename,
                'host': info.create_system,
                'utf8': bool(info.flag_bits & 0x800),
                'mode': mode,
                'dosTime': list(info.date_time),
                'mtime': mtime,
                'link': content,
                'method': info.compress_type,
            }, ensure_ascii=False))
    # Folders last and deepest first, so that filling them does not change their times.
    for path, mode, mtime in sorted(times, key=lambda t: (stat.S_ISDIR(t[1]), -t[0].count('/'))):
        if stat.S_ISDIR(mode):
            os.chmod(path, stat.S_IMODE(mode))
        os.utime(path, (mtime, mtime), follow_symlinks=False)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
