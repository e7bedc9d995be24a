#!/usr/bin/env python3
"""Writes the program's own document templates into its models folder.

Usage: make-document-templates.py <strings 350 tsv> <strings 600 tsv> <data folder>

Each kind of template goes in the models subfolder named by its string list
item, from which a company's "Documents/Modèles" folder is filled when first
used:
  "Devis", "Bons de livraison", "Factures" (invoice and credit note) and
  "Relances": flat OpenDocument texts (.fodt) that LibreOffice Writer opens,
  with the document variables between « and », laid out as a French
  business document with the mentions the law asks of an invoice;
  "Emails de règlement", "Emails d'envoi de documents", "Emails tiers": the
  e-mail dialog's templates (XML: a UTF-8 subject, a Mac Roman body in
  base64, lines ended by CR), with its variables between < and >.
Run with --self-test to check the documents are well-formed.
"""
import base64
import os
import sys
import tempfile
import xml.dom.minidom
from xml.sax.saxutils import escape

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
}

# Line rows of a sales document, and per-rate rows of its VAT summary.
LINE_ROWS = 15
RATE_ROWS = 4

PENALTIES = ("En cas de retard de paiement, une pénalité égale à trois fois le taux d'intérêt légal est exigible "
             "(article L441-10 du Code de commerce), ainsi qu'une indemnité forfaitaire pour frais de recouvrement "
             "de 40 € (article D441-5 du Code de commerce). Pas d'escompte pour paiement anticipé.")


def var(name):
    return "«" + name + "»"


def strings(*tables):
    """The string lists' items by (list, item)."""
    found = {}
    for table in tables:
        with open(table, encoding="utf-8") as source:
            for line in source:
                if line.startswith("#") or not line.strip():
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) == 3 and parts[0].isdigit() and parts[1].isdigit():
                    found[(int(parts[0]), int(parts[1]))] = parts[2]
    return found


# ---- OpenDocument pieces ----

STYLES = """<office:font-face-decls>
<style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss"/>
</office:font-face-decls>
<office:styles>
<style:default-style style:family="paragraph">
<style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0cm"/>
<style:text-properties style:font-name="Liberation Sans" fo:font-size="9pt" fo:language="fr" fo:country="FR"/>
</style:default-style>
<style:style style:name="Standard" style:family="paragraph"/>
<style:style style:name="Titre" style:family="paragraph">
<style:paragraph-properties fo:text-align="end"/>
<style:text-properties fo:font-size="18pt" fo:font-weight="bold" fo:color="#1f3864"/>
</style:style>
<style:style style:name="Droite" style:family="paragraph"><style:paragraph-properties fo:text-align="end"/></style:style>
<style:style style:name="Gras" style:family="paragraph"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="GrasDroite" style:family="paragraph">
<style:paragraph-properties fo:text-align="end"/><style:text-properties fo:font-weight="bold"/>
</style:style>
<style:style style:name="Vendeur" style:family="paragraph"><style:text-properties fo:font-size="12pt" fo:font-weight="bold"/></style:style>
<style:style style:name="Entete" style:family="paragraph">
<style:text-properties fo:font-weight="bold" fo:color="#ffffff"/>
</style:style>
<style:style style:name="EnteteDroite" style:family="paragraph">
<style:paragraph-properties fo:text-align="end"/><style:text-properties fo:font-weight="bold" fo:color="#ffffff"/>
</style:style>
<style:style style:name="Espace" style:family="paragraph"><style:paragraph-properties fo:margin-top="0.35cm"/></style:style>
<style:style style:name="Texte" style:family="paragraph">
<style:paragraph-properties fo:margin-top="0.25cm" fo:text-align="justify"/>
<style:text-properties fo:font-size="10pt"/>
</style:style>
<style:style style:name="Mentions" style:family="paragraph">
<style:paragraph-properties fo:margin-top="0.3cm" fo:text-align="justify"/><style:text-properties fo:font-size="7.5pt"/>
</style:style>
<style:style style:name="Pied" style:family="paragraph">
<style:paragraph-properties fo:text-align="center" fo:border-top="0.5pt solid #808080" fo:padding-top="0.1cm"/>
<style:text-properties fo:font-size="7.5pt" fo:color="#404040"/>
</style:style>
</office:styles>
"""


def automatic_styles(tables):
    """The page and the tables' columns and cells; tables: name -> column widths in cm."""
    out = ['<office:automatic-styles>',
           '<style:page-layout style:name="Page"><style:page-layout-properties fo:page-width="21cm" '
           'fo:page-height="29.7cm" fo:margin-top="1.2cm" fo:margin-bottom="1cm" fo:margin-left="1.5cm" '
           'fo:margin-right="1.5cm"/><style:footer-style><style:header-footer-properties fo:min-height="0.8cm" '
           'fo:margin-top="0.2cm"/></style:footer-style></style:page-layout>']
    for name, widths in tables.items():
        out.append(f'<style:style style:name="{name}" style:family="table"><style:table-properties '
                   f'style:width="{sum(widths):.2f}cm" table:align="left" fo:margin-top="0.3cm"/></style:style>')
        for i, width in enumerate(widths):
            out.append(f'<style:style style:name="{name}.C{i + 1}" style:family="table-column">'
                       f'<style:table-column-properties style:column-width="{width:.2f}cm"/></style:style>')
    cells = {
        "Nu": 'fo:padding="0.05cm" fo:border="none"',
        "Grille": 'fo:padding="0.06cm" fo:border-left="0.5pt solid #808080" fo:border-right="0.5pt solid #808080" '
                  'fo:border-top="none" fo:border-bottom="0.3pt solid #d0d0d0"',
        "Tete": 'fo:padding="0.08cm" fo:background-color="#1f3864" fo:border="0.5pt solid #1f3864"',
        "Cadre": 'fo:padding="0.15cm" fo:border="0.5pt solid #808080"',
        "Total": 'fo:padding="0.08cm" fo:border="0.5pt solid #808080" fo:background-color="#e8ecf4"',
    }
    for name, properties in cells.items():
        out.append(f'<style:style style:name="{name}" style:family="table-cell">'
                   f'<style:table-cell-properties {properties}/></style:style>')
    out.append('</office:automatic-styles>')
    return "\n".join(out)


def p(text, style="Standard"):
    return f'<text:p text:style-name="{style}">{escape(text)}</text:p>'


def cell(content, style="Nu", span=1):
    """A cell of content, already OpenDocument paragraphs or tables."""
    spanned = f' table:number-columns-spanned="{span}"' if span > 1 else ""
    covered = "<table:covered-table-cell/>" * (span - 1)
    return f'<table:table-cell table:style-name="{style}" office:value-type="string"{spanned}>{content}</table:table-cell>{covered}'


def table(name, widths, rows, header=None):
    out = [f'<table:table table:name="{name}" table:style-name="{name}">']
    for i in range(len(widths)):
        out.append(f'<table:table-column table:style-name="{name}.C{i + 1}"/>')
    if header:
        out.append("<table:table-header-rows><table:table-row>" + "".join(header) + "</table:table-row></table:table-header-rows>")
    for row in rows:
        out.append("<table:table-row>" + "".join(row) + "</table:table-row>")
    out.append("</table:table>")
    return "\n".join(out)


def document(title, tables, body):
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<office:document ' + " ".join(
        f'xmlns:{k}="{v}"' for k, v in NS.items()) + ' office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">\n'
    meta = f'<office:meta><dc:title xmlns:dc="http://purl.org/dc/elements/1.1/">{escape(title)}</dc:title></office:meta>\n'
    # A label prints whether its value is there or not (the filling has no conditional text): the footer keeps the
    # mentions an invoice needs, the SIREN under its own name (the SIRET's variable is the SIREN alone when no
    # establishment is given), and leaves out the APE code, which no invoice needs.
    footer = p(f'{var("S_SOCIETE")} – SIREN {var("S_SIREN")} – N° TVA intracommunautaire {var("S_NII")}', "Pied")
    master = ('<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="Page">'
              f'<style:footer>{footer}</style:footer></style:master-page></office:master-styles>\n')
    return (head + meta + STYLES + automatic_styles(tables) + "\n" + master +
            "<office:body><office:text>\n" + body + "\n</office:text></office:body></office:document>\n")


# ---- The documents ----

def seller_block():
    # The telephone and the e-mail read as what they are without a label, which would print alone when they are empty.
    return "".join([p(var("S_SOCIETE"), "Vendeur"), p(var("S_ADRESSE")), p(f'SIREN {var("S_SIREN")}'),
                    p(f'N° TVA {var("S_NII")}'), p(var("S_TEL")), p(var("S_MAIL"))])


def address_block(prefix, label, vat=True):
    lines = [p(label, "Gras")] + [p(var(f"{prefix}{n}")) for n in range(1, 7)]
    if vat:
        lines.append(p(f'N° TVA : {var("F_NII")}'))
    return "".join(lines)


def heading(title, fields, address):
    """The seller on the left, the title, number and dates on the right, then the client's address."""
    right = p(title, "Titre") + "".join(p(f, "Droite") for f in fields)
    widths = [9.5, 8.5]
    rows = [[cell(seller_block()), cell(right)],
            [cell(p(f'Référence : {var("F_REF")}') + p(f'Code client : {var("F_CODE")}')),
             cell(address, "Cadre")]]
    return table("Entete", widths, rows), {"Entete": widths}


LINE_COLUMNS = [  # title, width, variable, right-aligned
    ("Référence", 2.4, "F_LREF", False),
    ("Désignation", 6.9, "F_LLIB", False),
    ("Qté", 1.3, "F_LQTE", True),
    ("PU HT", 2.0, "F_LPU2d", True),
    ("Remise", 1.4, "F_L%", True),
    ("TVA", 1.4, "F_LTX", True),
    ("Total HT", 2.6, "F_LTOT", True),
]


def lines_table(columns):
    header = [cell(p(t, "EnteteDroite" if right else "Entete"), "Tete") for t, _, _, right in columns]
    rows = [[cell(p(var(f"{v}{n}"), "Droite" if right else "Standard"), "Grille") for _, _, v, right in columns]
            for n in range(1, LINE_ROWS + 1)]
    widths = [w for _, w, _, _ in columns]
    return table("Lignes", widths, rows, header), {"Lignes": widths}


def totals_tables():
    rates_widths = [2.2, 3.0, 3.0]
    header = [cell(p("Taux", "Entete"), "Tete"), cell(p("Base HT", "EnteteDroite"), "Tete"),
              cell(p("TVA", "EnteteDroite"), "Tete")]
    rows = [[cell(p(var(f"F_TX{n}")), "Grille"), cell(p(var(f"F_HT{n}"), "Droite"), "Grille"),
             cell(p(var(f"F_TVA{n}"), "Droite"), "Grille")] for n in range(1, RATE_ROWS + 1)]
    rates = table("Taux", rates_widths, rows, header)
    totals_widths = [4.2, 3.0]
    totals = table("Totaux", totals_widths, [
        [cell(p("Total HT"), "Cadre"), cell(p(f'{var("F_TOTALHT")} €', "Droite"), "Cadre")],
        [cell(p("Total TVA"), "Cadre"), cell(p(f'{var("F_TOTALTVA")} €', "Droite"), "Cadre")],
        [cell(p("Total TTC", "Gras"), "Total"), cell(p(f'{var("F_TOTALTTC")} €', "GrasDroite"), "Total")],
        [cell(p("Déjà réglé"), "Cadre"), cell(p(f'{var("F_ACOMPTE")} €', "Droite"), "Cadre")],
        [cell(p("Net à payer", "Gras"), "Total"), cell(p(f'{var("F_SOLDE")} €', "GrasDroite"), "Total")],
    ])
    side_widths = [9.0, 9.0]
    side = table("Pied", side_widths, [[cell(p("TVA par taux", "Gras") + rates), cell(totals)]])
    return side, {"Pied": side_widths, "Taux": rates_widths, "Totaux": totals_widths}


def comments():
    return "".join(p(var(f"F_COMMENT{n}")) for n in range(1, 5))


def sales_document(title, number, date, extra_fields, mentions, priced=True, delivery=False):
    address = address_block("F_LIVADRESSE" if delivery else "F_ADRESSE",
                            "Livrer à :" if delivery else "Facturer à :", vat=not delivery)
    fields = [f"N° {var(number)}", f"Date : {var(date)}"] + extra_fields
    top, tables = heading(title, fields, address)
    columns = LINE_COLUMNS if priced else [c for c in LINE_COLUMNS if c[2] in ("F_LREF", "F_LLIB", "F_LQTE")]
    if not priced:
        columns = [(t, {"F_LREF": 3.0, "F_LLIB": 12.0, "F_LQTE": 3.0}[v], v, r) for t, _, v, r in columns]
    lines, line_tables = lines_table(columns)
    tables.update(line_tables)
    parts = [top, lines]
    if priced:
        side, totals = totals_tables()
        tables.update(totals)
        parts.append(side)
    parts.append(p("", "Espace"))
    parts.append(comments())
    parts.extend(p(m, "Mentions") for m in mentions)
    return document(title, tables, "\n".join(parts))


def invoice():
    terms = [f'Conditions de paiement : {var("F_MODALITE")}', f'Date d\'échéance : {var("F_ECH")}',
             f'Mode de règlement : {var("F_MODE")}']
    return sales_document("FACTURE", "F_NUM", "F_DATE", [f'Date de livraison : {var("F_BDATE")}'],
                          [" ".join(terms), PENALTIES])


def credit_note():
    return sales_document("AVOIR", "F_NUM", "F_DATE", [],
                          [f'Avoir à valoir sur vos prochains règlements ou remboursé par {var("F_MODE")}.'])


def quote():
    return sales_document("DEVIS", "F_DNUM", "F_DDATE", [],
                          [f'Conditions de paiement : {var("F_MODALITE")} Devis valable trente jours à compter de '
                           'sa date.', PENALTIES,
                           "Bon pour accord, date et signature du client, précédées de la mention « Lu et approuvé » :"])


def delivery_note():
    return sales_document("BON DE LIVRAISON", "F_BNUM", "F_BDATE", [f'Commande : {var("F_REF")}'],
                          ["Marchandises reçues en bon état et conformes à la commande.",
                           "Date et signature du destinataire :"], priced=False, delivery=True)


def reminder():
    address = address_block("F_ADRESSE", "", vat=False)
    widths = [9.5, 8.5]
    top = table("Entete", widths, [[cell(seller_block()), cell(address, "Cadre")]])
    body = [top, p("", "Espace"), p("", "Espace"),
            p(f'Objet : relance de la facture n° {var("F_NUM")} du {var("F_DATE")}', "Gras"),
            p("Madame, Monsieur,", "Texte"),
            p(f'Sauf erreur ou omission de notre part, le règlement de la facture n° {var("F_NUM")} du '
              f'{var("F_DATE")}, d\'un montant de {var("F_TOTALTTC")} € TTC, échue le {var("F_ECH")}, ne nous est '
              f'pas parvenu. Le montant restant dû s\'élève à {var("F_SOLDE")} €.', "Texte"),
            p("Nous vous remercions de bien vouloir procéder à son règlement dans les meilleurs délais. Si celui-ci "
              "nous a été adressé entre-temps, nous vous prions de ne pas tenir compte de la présente.", "Texte"),
            p(PENALTIES, "Texte"),
            p("Nous vous prions d'agréer, Madame, Monsieur, l'expression de nos salutations distinguées.", "Texte"),
            p("", "Espace"), p(var("S_NOMCOMPLET"), "Droite"), p(var("S_SOCIETE"), "Droite")]
    return document("Relance", {"Entete": widths}, "\n".join(body))


def mail(subject, body):
    data = base64.b64encode("\r".join(body).encode("mac_roman")).decode("ascii")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<mail>\n  <subject>' + escape(subject) +
            "</subject>\n  <body>" + data + "</body>\n</mail>\n")


def templates(texts):
    """(folder name, file name) -> content."""
    folder = lambda item: texts[(602, item)]
    return {
        (folder(5), "Devis.fodt"): quote(),
        (folder(6), "Bon de livraison.fodt"): delivery_note(),
        (folder(7), "Facture.fodt"): invoice(),
        (folder(7), "Avoir.fodt"): credit_note(),
        (folder(14), "Relance.fodt"): reminder(),
        (folder(15), "Avis de règlement.xml"): mail(
            "Règlement de votre facture <NOFACTURE>",
            ["Bonjour <NOM_COMPLET>,", "", "Nous vous informons du règlement de <MONTANT> € au titre de la facture "
             "<NOFACTURE>.", "", "Cordialement,"]),
        (folder(16), "Envoi du document.xml"): mail(
            "Document n° <NO DOCUMENT> du <DATE DOCUMENT>",
            ["Bonjour <NOM COMPLET>,", "", "Veuillez trouver ci-joint notre document n° <NO DOCUMENT> du "
             "<DATE DOCUMENT>, d'un montant de <TOTAL TTC> € TTC.", "", "Nous restons à votre disposition pour tout "
             "renseignement.", "", "Cordialement,"]),
        (folder(16), "Relance de facture.xml"): mail(
            "Facture n° <NO FACTURE> du <DATE FACTURE> en attente de règlement",
            ["Bonjour <NOM COMPLET>,", "", "Sauf erreur de notre part, la facture n° <NO FACTURE> du "
             "<DATE FACTURE>, d'un montant de <TOTAL TTC> € TTC, ci-jointe, reste à régler.", "",
             "Nous vous remercions de bien vouloir procéder à son règlement.", "", "Cordialement,"]),
        (folder(17), "Message.xml"): mail(
            "Bonjour <PRENOM>", ["Bonjour <NOM COMPLET>,", "", "", "Cordialement,"]),
    }


def write(texts, data):
    models = os.path.join(data, texts[(361, 4)])
    for (folder, name), content in templates(texts).items():
        target = os.path.join(models, folder)
        os.makedirs(target, exist_ok=True)
        path = os.path.join(target, name)
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as out:
            out.write(content)
        os.replace(path + ".tmp", path)
        # The documents' files keep one date, as the other starter files do.
        os.utime(path, (1767268800, 1767268800))


def self_test():
    texts = {(361, 4): "Modèles", (602, 5): "Devis", (602, 6): "Bons de livraison", (602, 7): "Factures",
             (602, 14): "Relances", (602, 15): "Emails de règlement", (602, 16): "Emails d'envoi de documents",
             (602, 17): "Emails tiers"}
    for (folder, name), content in templates(texts).items():
        xml.dom.minidom.parseString(content.encode("utf-8"))
        if name.endswith(".fodt"):
            assert "office:mimetype=\"application/vnd.oasis.opendocument.text\"" in content[:4096], name
    invoice_text = templates(texts)[("Factures", "Facture.fodt")]
    for needed in ("«F_NUM»", "«F_TOTALTTC»", "«F_LTOT15»", "«F_TVA4»", "«S_NII»", "SIREN «S_SIREN»", "40 €",
                   "L441-10"):
        assert needed in invoice_text, needed
    # No label that prints alone when its value is empty, none naming another figure.
    for dangling in ("SIRET", "APE", "Tél."):
        for name, content in templates(texts).items():
            assert dangling not in content, (name, dangling)
    with tempfile.TemporaryDirectory() as folder:
        write(texts, folder)
        assert os.path.exists(os.path.join(folder, "Modèles", "Factures", "Facture.fodt"))


def main(argv):
    if argv[1:] == ["--self-test"]:
        self_test()
        return 0
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    write(strings(argv[1], argv[2]), argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
