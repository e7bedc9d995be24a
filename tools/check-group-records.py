#!/usr/bin/env python3
"""Independent check of the group file's records: runs the group tests'
record writer (the test binary given, with QLM_GROUP_RECORDS_OUT set), then
decodes the records it wrote with struct layouts taken from the record
tables ('CPTE', 'CEVT', 'DEVI', 'PBDG', 'PBDX', 'LCOL', 'HIER', 'EXTL', all
big-endian; 'FSEL' with its doubles in the writer's order) and checks every field the writer set.

    check-group-records.py TEST_BINARY
"""
import os
import struct
import subprocess
import sys
import tempfile


def pstr(raw):
    return raw[1:1 + raw[0]].decode("mac_roman")


# UserCompte, 456 bytes: the fields the group relies on.
def user_compte(b):
    assert len(b) == 456, len(b)
    return {
        "historique": struct.unpack_from(">I", b, 0)[0],
        "alias": struct.unpack_from(">h", b, 4)[0],
        "flags": tuple(b[6:14]),  # save solde bilan filters budget tresor titres pro
        "devise": struct.unpack_from(">h", b, 86)[0],
        "encours": struct.unpack_from(">d", b, 346)[0],
        "echeancier": b[354],
        "ownerName": pstr(b[356:389]),
        "bankName": pstr(b[390:441]),
    }


# QLMUserEcheancierHeader 40 bytes, then QLMUserEcheancierItem 66 bytes each.
def echeancier(b):
    assert len(b) >= 40 and (len(b) - 40) % 66 == 0, len(b)
    version, date = struct.unpack_from(">iI", b, 0)
    items = []
    for at in range(40, len(b), 66):
        kind, _, compte_id, data_id, idate = struct.unpack_from(">BBhiI", b, at)
        libelle = pstr(b[at + 12:at + 45])
        montant, = struct.unpack_from(">d", b, at + 46)
        status, _, position, extra, reserved = struct.unpack_from(">BBhii", b, at + 54)
        items.append(dict(type=kind, compteID=compte_id, dataID=data_id, date=idate, libelle=libelle,
                          montant=montant, status=status, position=position, extra=extra, reserved=reserved))
    return version, date, items


# Devise, 54 bytes.
def devise(b):
    assert len(b) == 54, len(b)
    taux, base = struct.unpack_from(">dd", b, 0)
    return dict(taux=taux, base=base, monnaie=pstr(b[16:48]), symbol=pstr(b[48:53]))


# Poste 22 bytes, then BudgetItem 12 bytes each.
def poste(b):
    assert len(b) >= 22 and (len(b) - 22) % 12 == 0, len(b)
    color_id, = struct.unpack_from(">h", b, 0)
    reserved = struct.unpack_from(">5i", b, 2)
    items = [struct.unpack_from(">hhd", b, at) for at in range(22, len(b), 12)]
    return color_id, reserved, items


# PosteExtra 20 bytes, then PosteExtraItem 84 bytes each.
def poste_extra(b):
    assert len(b) >= 20 and (len(b) - 20) % 84 == 0, len(b)
    reserved = struct.unpack_from(">5i", b, 0)
    items = []
    for at in range(20, len(b), 84):
        month, year, note, r1, r2, r3, r4 = struct.unpack_from(">hhhhiii", b, at)
        items.append(dict(month=month, year=year, note=note, formula=pstr(b[at + 20:at + 84])))
    return reserved, items


# CPListHeaderItem, 48 bytes each, no count.
def columns(b):
    assert len(b) % 48 == 0, len(b)
    out = []
    for at in range(0, len(b), 48):
        column_id, visible, _, width, wanted, lo, hi = struct.unpack_from(">hBBhhhh", b, at)
        title = pstr(b[at + 12:at + 46])
        style, = struct.unpack_from(">h", b, at + 46)
        out.append(dict(columnId=column_id, visible=visible, width=width, wantedWidth=wanted, min=lo, max=hi,
                        title=title, style=style))
    return out


# QLMExternLink, 1548 bytes: type, two option words, five strings of 256, the scrambling flag, the password.
def extern_link(b):
    assert len(b) == 1548, len(b)
    return {
        "type": b[0],
        "options": struct.unpack_from(">ii", b, 2),
        "params": [pstr(b[at:at + 256]) for at in (10, 266, 522, 778, 1034)],
        "crypt": b[1290],
        "password": b[1292:1548],
    }


# An order: a 16-bit count, then 8-byte entries (kind, id, extra).
def order(b):
    count, = struct.unpack_from(">h", b, 0)
    assert len(b) == 2 + 8 * count, len(b)
    return [struct.unpack_from(">hhi", b, 2 + 8 * i) for i in range(count)]


# QLMFacturesSelMask, 872 bytes: 16-bit fields big-endian, the reminder
# counts big-endian 32-bit at 808 and 816, doubles as the writer holds them.
def factures_sel_mask(b):
    assert len(b) == 872, len(b)
    return {
        "version": struct.unpack_from(">h", b, 0)[0],
        "dateMode": struct.unpack_from(">h", b, 2)[0],
        "dateMin": pstr(b[4:37]),
        "numeroMode": struct.unpack_from(">h", b, 70)[0],
        "libelle": pstr(b[101:357]),
        "etats": tuple(b[357:360]),
        "ttcMode": struct.unpack_from(">h", b, 688)[0],
        "ttc": struct.unpack_from("=dd", b, 696),
        "relancesMode": struct.unpack_from(">h", b, 802)[0],
        "relances": (struct.unpack_from(">i", b, 808)[0], struct.unpack_from(">i", b, 816)[0]),
        "mois": tuple(b[824:836]),
        "lists": b[840:872],
    }


def check(records):
    def get(kind, rid):
        name, data = records[(kind, rid)]
        return name, data

    name, b = get("CPTE", 3)
    c = user_compte(b)
    assert name == "Courant"
    assert c["devise"] == 2 and c["flags"][6] == 1 and c["encours"] == 1234.5 and c["ownerName"] == "Paul", c

    name, b = get("CEVT", 3)
    version, _, items = echeancier(b)
    assert name == "Courant" and version == 1 and len(items) == 2, (version, items)
    for item, (amount, data_id) in zip(items, [(-42.5, 1000), (10.25, 1001)]):
        assert item["type"] == 2 and item["compteID"] == 3 and item["dataID"] == data_id, item
        assert item["libelle"] == "Loyer" and item["montant"] == amount and item["position"] == 7, item

    name, b = get("DEVI", 2)
    d = devise(b)
    assert name == "USD " and d == dict(taux=0.9, base=1.0, monnaie="Dollar US", symbol="$"), d

    name, b = get("PBDG", 4)
    color_id, reserved, items = poste(b)
    assert name == "Maison" and color_id == 3 and reserved == (0,) * 5, (color_id, reserved)
    assert items == [(1, 2025, 100.0), (2, 2025, 200.0)], items

    name, b = get("PBDX", 4)
    reserved, items = poste_extra(b)
    assert name == "Maison" and reserved == (0,) * 5 and len(items) == 1, items
    assert items[0] == dict(month=1, year=2025, note=9, formula="=A1*2"), items

    name, b = get("LCOL", 1)
    cols = columns(b)
    assert name == "Vue" and [c["title"] for c in cols] == ["Date", "Note"], cols
    assert all(c["visible"] == 1 and c["width"] == 120 and c["style"] == 2 for c in cols), cols
    assert [c["columnId"] for c in cols] == [7, 8], cols

    name, b = get("FSEL", 1)
    f = factures_sel_mask(b)
    assert f["version"] == 1 and f["dateMode"] == 3 and f["dateMin"] == "01/02/2025", f
    assert f["numeroMode"] == 1 and f["libelle"] == "R\u00e9paration" and f["etats"] == (1, 1, 1), f
    assert f["ttcMode"] == 5 and f["ttc"] == (120.5, 900.0), f
    assert f["relancesMode"] == 2 and f["relances"] == (-2, 70000), f
    assert f["mois"] == (1, 0) + (1,) * 10 and f["lists"] == bytes(32), f

    # The password stays out of the file: the credential store keeps it.
    name, b = get("EXTL", 7)
    x = extern_link(b)
    assert name == "Carnet pro" and x["type"] == 1 and x["crypt"] == 1 and x["options"] == (5, 2), (name, x)
    assert x["params"] == ["ldap.example.org", "", "", "", "ou=clients"] and x["password"] == bytes(256), x

    name, b = get("HIER", 1000)
    assert name == "Rudavar" and order(b) == [(0, 3, 0)], (name, order(b))
    name, b = get("HIER", 1003)
    assert name == "Postes" and order(b) == [(0, 4, 0)], (name, order(b))


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        dump = os.path.join(folder, "records.tsv")
        env = dict(os.environ, QLM_GROUP_RECORDS_OUT=dump)
        subprocess.run([argv[1], "--gtest_filter=QLMUserRecordsDump.*"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        records = {}
        with open(dump, encoding="utf-8") as f:
            for line in f:
                kind, rid, name, data = line.rstrip("\n").split("\t")
                records[(kind, int(rid))] = (name, bytes.fromhex(data))
    check(records)
    print("ok: %d records decoded" % len(records))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
