#!/usr/bin/env python3
"""Generates the static rows of the character tables in src/common/text/unicode/generated/.

Reads the Unicode Character Database as Debian's unicode-data package installs it
(UnicodeData.txt, DerivedNormalizationProps.txt and Unihan_Variants.txt.bz2 under
/usr/share/unicode) and writes three C++ sources:

  arabic_letter_forms.cpp     44 letter rows: letter, isolated, initial, medial, final form
  decomposition_rows.cpp      every BMP character whose NFKC form differs from it, with that form
  character_variant_rows.cpp  CJK characters and their variant characters, a symmetric relation

Only the build's maintainers run it (python3 scripts/generate_unicode_tables.py [UCD folder]);
the build itself needs no data package. NFKC is computed here from the database files, and
checked against Python's own unicodedata for every character both know.
"""

import bz2
import collections
import os
import sys
import unicodedata

UCD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "common", "text", "unicode",
                   "generated")

# ---------------------------------------------------------------------------------------------
# The database


def read_unicode_data():
    names, decompositions, combining = {}, {}, {}
    with open(os.path.join(UCD, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            names[cp] = fields[1]
            if fields[3] != "0":
                combining[cp] = int(fields[3])
            if fields[5]:
                parts = fields[5].split()
                tag = None
                if parts[0].startswith("<"):
                    tag, parts = parts[0][1:-1], parts[1:]
                decompositions[cp] = (tag, [int(p, 16) for p in parts])
    return names, decompositions, combining


def read_composition_exclusions():
    excluded = set()
    with open(os.path.join(UCD, "DerivedNormalizationProps.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split(";")]
            if fields[1] != "Full_Composition_Exclusion":
                continue
            if ".." in fields[0]:
                lo, hi = (int(x, 16) for x in fields[0].split(".."))
                excluded.update(range(lo, hi + 1))
            else:
                excluded.add(int(fields[0], 16))
    return excluded


def version_of_database():
    with open(os.path.join(UCD, "DerivedNormalizationProps.txt"), encoding="utf-8") as f:
        first = f.readline()
    return first.strip("# \n").replace("DerivedNormalizationProps-", "").replace(".txt", "")


NAMES, DECOMPOSITIONS, COMBINING = read_unicode_data()
EXCLUDED = read_composition_exclusions()
VERSION = version_of_database()

# ---------------------------------------------------------------------------------------------
# Normalization forms (Unicode Standard Annex #15)

S_BASE, L_BASE, V_BASE, T_BASE = 0xAC00, 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28
N_COUNT = V_COUNT * T_COUNT
S_COUNT = L_COUNT * N_COUNT


def decompose(cp, compatibility):
    if S_BASE <= cp < S_BASE + S_COUNT:
        s = cp - S_BASE
        out = [L_BASE + s // N_COUNT, V_BASE + (s % N_COUNT) // T_COUNT]
        if s % T_COUNT:
            out.append(T_BASE + s % T_COUNT)
        return out
    entry = DECOMPOSITIONS.get(cp)
    if entry is None or (entry[0] is not None and not compatibility):
        return [cp]
    out = []
    for part in entry[1]:
        out.extend(decompose(part, compatibility))
    return out


def reorder(cps):
    cps = list(cps)
    i = 0
    while i < len(cps):
        if COMBINING.get(cps[i], 0) == 0:
            i += 1
            continue
        j = i
        while j < len(cps) and COMBINING.get(cps[j], 0) != 0:
            j += 1
        cps[i:j] = sorted(cps[i:j], key=lambda c: COMBINING[c])  # stable
        i = j
    return cps


COMPOSE = {}
for _cp, (_tag, _parts) in DECOMPOSITIONS.items():
    if _tag is None and len(_parts) == 2 and _cp not in EXCLUDED:
        COMPOSE[tuple(_parts)] = _cp


def compose_pair(a, b):
    if L_BASE <= a < L_BASE + L_COUNT and V_BASE <= b < V_BASE + V_COUNT:
        return S_BASE + ((a - L_BASE) * V_COUNT + (b - V_BASE)) * T_COUNT
    if S_BASE <= a < S_BASE + S_COUNT and (a - S_BASE) % T_COUNT == 0 and T_BASE < b < T_BASE + T_COUNT:
        return a + (b - T_BASE)
    return COMPOSE.get((a, b))


def compose(cps):
    """Canonical composition: each character joins the last starter unless something between them
    is a starter or has a combining class at least its own."""
    out, starter, last_class = [], None, 0
    for cp in cps:
        ccc = COMBINING.get(cp, 0)
        if starter is not None:
            adjacent = starter == len(out) - 1
            if adjacent or (last_class != 0 and last_class < ccc):
                composed = compose_pair(out[starter], cp)
                if composed is not None:
                    out[starter] = composed
                    continue
        if ccc == 0:
            starter = len(out)
        last_class = ccc
        out.append(cp)
    return out


def nfc(cps):
    return compose(reorder([d for cp in cps for d in decompose(cp, False)]))


def nfkc(cps):
    return compose(reorder([d for cp in cps for d in decompose(cp, True)]))


def utf16(cps):
    units = []
    for cp in cps:
        if cp >= 0x10000:
            v = cp - 0x10000
            units += [0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)]
        else:
            units.append(cp)
    return units


def check_against_python():
    """NFKC of every BMP character both databases assign must agree."""
    mismatches = []
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF or unicodedata.category(chr(cp)) == "Cn":
            continue
        expected = [ord(c) for c in unicodedata.normalize("NFKC", chr(cp))]
        if nfkc([cp]) != expected:
            mismatches.append(cp)
    if mismatches:
        sys.exit("NFKC disagrees with Python's unicodedata for " + " ".join("%04X" % c for c in mismatches[:20]))


# ---------------------------------------------------------------------------------------------
# Rows


ARABIC_LETTERS = list(range(0x0621, 0x063B)) + [0x0640] + list(range(0x0641, 0x064B)) + \
    [0x06C0, 0x06CC, 0x06A9, 0x067E, 0x0686, 0x0698, 0x06AF]
FORM_TAGS = ["isolated", "initial", "medial", "final"]
# Letters whose forms are not the database's.
ARABIC_EXCEPTIONS = {
    0x0640: [0x0640, 0, 0, 0],
    0x0649: [0xFEEF, 0, 0, 0xFEF0],
    0x0698: [0xFB8A, 0, 0, 0xFB8B],
}


def arabic_letter_rows():
    forms = collections.defaultdict(dict)
    for cp, (tag, parts) in DECOMPOSITIONS.items():
        if tag in FORM_TAGS and len(parts) == 1:
            letter = parts[0]
            if tag in forms[letter]:
                sys.exit("two %s forms of %04X" % (tag, letter))
            forms[letter][tag] = cp
    rows = []
    for letter in ARABIC_LETTERS:
        if letter in ARABIC_EXCEPTIONS:
            rows.append([letter] + ARABIC_EXCEPTIONS[letter])
        else:
            rows.append([letter] + [forms[letter].get(tag, 0) for tag in FORM_TAGS])
    return rows


# Rows that hold the canonical form instead of the compatibility one.
CANONICAL_ONLY = {0x2000, 0x2001, 0x1FFD, 0x1FEE}
DECOMPOSITION_WIDTH = 20


def decomposition_rows():
    rows = []
    for cp in range(0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        mapped = nfc([cp]) if cp in CANONICAL_ONLY else nfkc([cp])
        if mapped == [cp]:
            continue
        units = utf16(mapped)
        if len(units) > DECOMPOSITION_WIDTH - 2:
            sys.exit("decomposition of %04X too long" % cp)
        rows.append([cp] + units)
    return rows


VARIANT_FIELDS = ("kTraditionalVariant", "kSimplifiedVariant", "kZVariant")
VARIANT_KEYS = (0x4E00, 0x9FA5)
# Pairs the table holds that Unihan does not give: the kana marks written for ideographs, and
# Japanese forms of two ideographs.
EXTRA_VARIANT_PAIRS = [(0x3006, 0x4E44), (0x30F6, 0x4E2A), (0x30F6, 0x500B), (0x30F6, 0x7B87),
                       (0x9F9C, 0x4E80), (0x9F99, 0x7ADC), (0x9F99, 0x9F92)]
VARIANT_WIDTH = 12


def variant_rows():
    relation = collections.defaultdict(set)
    with bz2.open(os.path.join(UCD, "Unihan_Variants.txt.bz2"), "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t")
            if field not in VARIANT_FIELDS:
                continue
            a = int(cp[2:], 16)
            for item in value.split():
                b = int(item.split("<")[0][2:], 16)
                if a != b and all(VARIANT_KEYS[0] <= x <= VARIANT_KEYS[1] for x in (a, b)):
                    relation[a].add(b)
                    relation[b].add(a)
    for a, b in EXTRA_VARIANT_PAIRS:
        relation[a].add(b)
        relation[b].add(a)
    rows = []
    for key in sorted(relation):
        variants = sorted(relation[key])
        if len(variants) > VARIANT_WIDTH - 2:
            sys.exit("%04X has more than ten variants" % key)
        rows.append([key] + variants)
    return rows


# ---------------------------------------------------------------------------------------------
# Output


def header(what):
    return ("// Generated by scripts/generate_unicode_tables.py from the Unicode Character Database %s; "
            "do not edit.\n//\n// %s\n\n#include \"common/text/unicode/character_table_data.h\"\n\n"
            "namespace common {\nnamespace character_table_data {\n\n") % (VERSION, what)


FOOTER = "\n}  // namespace character_table_data\n}  // namespace common\n"


def row_literal(cps):
    """A char16_t row as a string literal; characters beyond U+FFFF as \\U escapes (two units)."""
    text = "".join("\\U%08X" % cp if cp >= 0x10000 else "\\u%04X" % cp for cp in cps)
    return "u\"" + text + "\""


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    check_against_python()
    os.makedirs(OUT, exist_ok=True)

    letters = arabic_letter_rows()
    body = header("Arabic letters and their isolated, initial, medial and final presentation forms (0: none).")
    body += "const WideChar kArabicLetterForms[kArabicLetterRowCount][5] = {\n"
    body += "".join("    {%s},\n" % ", ".join("0x%04X" % u for u in row) for row in letters)
    body += "};\n" + FOOTER
    assert len(letters) == 44
    write("arabic_letter_forms.cpp", body)

    decompositions = decomposition_rows()
    body = header("Each BMP character whose compatibility normalization (NFKC) differs from it, then that "
                  "form;\n// U+1FEE, U+1FFD, U+2000 and U+2001 with their canonical (NFC) form.")
    body += "const WideChar kDecompositionRows[][kDecompositionRowWidth] = {\n"
    for row in decompositions:
        # The mapped string may hold characters beyond U+FFFF: rebuild them from their units.
        cps, units, i = [row[0]], row[1:], 0
        while i < len(units):
            if 0xD800 <= units[i] <= 0xDBFF:
                cps.append(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00))
                i += 2
            else:
                cps.append(units[i])
                i += 1
        body += "    {%s},\n" % row_literal(cps)
    body += "};\nconst std::size_t kDecompositionRowCount = %d;\n" % len(decompositions) + FOOTER
    write("decomposition_rows.cpp", body)

    variants = variant_rows()
    body = header("CJK characters and their variants (Unihan %s, with the kana marks U+3006 and U+30F6),\n"
                  "// keys ascending, each relation listed from both ends." % ", ".join(VARIANT_FIELDS))
    body += "const WideChar kVariantRows[][kVariantRowWidth] = {\n"
    body += "".join("    {%s},\n" % row_literal(row) for row in variants)
    body += "};\nconst std::size_t kVariantRowCount = %d;\n" % len(variants) + FOOTER
    write("character_variant_rows.cpp", body)

    print("Unicode %s: %d decomposition rows, %d variant rows" % (VERSION, len(decompositions), len(variants)))


if __name__ == "__main__":
    main()
