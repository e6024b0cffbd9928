#!/usr/bin/env python3
"""Copies C++ sources with every non-ASCII character of a narrow string or character literal
written as octal escapes of its GB18030 bytes.

GCC compiles our UTF-8 sources with -fexec-charset=GB18030, so narrow literals hold GBK text;
clang knows no execution character set but UTF-8. Fed these copies, clang produces the same
bytes. Prefixed literals (L, u, U, u8) keep their UTF-8 source text, which clang reads right.

    gbk_literals.py SOURCE_ROOT TARGET_ROOT   copies the .c/.cpp/.h files, other files as they are
"""
import os
import shutil
import sys

SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.h', '.hpp')


def escape(ch):
    return ''.join('\\%03o' % b for b in ch.encode('gb18030'))


def escape_raw(body):
    out = []
    for ch in body:
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            out.append(escape(ch))
    return '"' + ''.join(out) + '"'


def convert(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(text[i:j])
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(text[i:j])
            i = j
        elif c in '"\'':
            # The prefix, if any, was copied already; look back for it.
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] == '_'):
                k -= 1
            prefix = text[k:i]
            if c == '"' and prefix.endswith('R'):
                close = text.index('(', i)
                delimiter = text[i + 1:close]
                end = text.index(')' + delimiter + '"', close)
                body = text[close + 1:end]
                j = end + len(delimiter) + 2
                if prefix == 'R' and any(ord(ch) >= 0x80 for ch in body):
                    out[-1] = out[-1][:-1] if out and out[-1].endswith('R') else out[-1]
                    out.append(escape_raw(body))
                else:
                    out.append(text[i:j])
                i = j
                continue
            narrow = prefix in ('', 'R') or not prefix or prefix[-1] not in 'LuU8'
            j = i + 1
            piece = [c]
            while j < n and text[j] != c:
                if text[j] == '\\':
                    piece.append(text[j:j + 2])
                    j += 2
                    continue
                if text[j] == '\n':
                    break
                piece.append(escape(text[j]) if narrow and ord(text[j]) >= 0x80 else text[j])
                j += 1
            piece.append(text[j:j + 1])
            out.append(''.join(piece))
            i = j + 1
        else:
            # Copy identifiers and numbers whole, so a digit separator (1'000) is no literal.
            if c.isalnum() or c == '_':
                j = i
                while j < n and (text[j].isalnum() or text[j] == '_' or
                                 (text[j] == "'" and j + 1 < n and text[j + 1].isalnum() and text[i].isdigit())):
                    j += 1
                out.append(text[i:j])
                i = j
            else:
                out.append(c)
                i += 1
    return ''.join(out)


def main(source_root, target_root):
    for folder, dirs, files in os.walk(source_root):
        dirs[:] = [d for d in dirs if not d.startswith('.') and d != 'build']
        relative = os.path.relpath(folder, source_root)
        os.makedirs(os.path.join(target_root, relative), exist_ok=True)
        for name in files:
            source = os.path.join(folder, name)
            target = os.path.join(target_root, relative, name)
            if name.endswith(SOURCE_SUFFIXES):
                with open(source, encoding='utf-8') as f:
                    converted = convert(f.read())
                old = None
                if os.path.exists(target):
                    with open(target, encoding='utf-8') as f:
                        old = f.read()
                if old != converted:  # untouched copies keep their time, so rebuilds stay small
                    with open(target, 'w', encoding='utf-8') as f:
                        f.write(converted)
            elif not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(source):
                shutil.copy2(source, target)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
