#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// A part of a workbook (.xlsx), read with `unzip -p`, which must be installed.
inline QByteArray ParteLibro(const QString& libro, const QString& parte) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro, parte});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// A cell as the sheet's XML holds it: its text or value, its type ("s" shared string, "inlineStr",
// "str", "b" boolean, empty for a number or a date) and its number format ("General" when none).
struct CeldaLibro {
    QString valor;
    QString tipo;
    QString formato;
    bool operator==(const CeldaLibro&) const = default;
};

// The cells of the first sheet by reference ("A1").
inline QMap<QString, CeldaLibro> CeldasLibro(const QString& libro) {
    QStringList compartidos;
    QXmlStreamReader ss(ParteLibro(libro, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            compartidos << ss.readElementText();

    // Number formats: the built-in ones used here, then the workbook's own by id; each style's.
    QHash<int, QString> formatos = {{0, QStringLiteral("General")},
                                    {1, QStringLiteral("0")},
                                    {2, QStringLiteral("0.00")},
                                    {3, QStringLiteral("#,##0")},
                                    {4, QStringLiteral("#,##0.00")}};
    QStringList estilos;
    QXmlStreamReader es(ParteLibro(libro, QStringLiteral("xl/styles.xml")));
    bool enCeldas = false;
    while (!es.atEnd()) {
        es.readNext();
        if (es.isStartElement() && es.name() == u"numFmt")
            formatos.insert(es.attributes().value(QLatin1String("numFmtId")).toInt(),
                            es.attributes().value(QLatin1String("formatCode")).toString());
        else if (es.isStartElement() && es.name() == u"cellXfs")
            enCeldas = true;
        else if (es.isEndElement() && es.name() == u"cellXfs")
            enCeldas = false;
        else if (enCeldas && es.isStartElement() && es.name() == u"xf")
            estilos << formatos.value(es.attributes().value(QLatin1String("numFmtId")).toInt(),
                                      QStringLiteral("?"));
    }

    QMap<QString, CeldaLibro> celdas;
    QXmlStreamReader xml(ParteLibro(libro, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    CeldaLibro celda;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            celda = CeldaLibro{};
            celda.tipo = xml.attributes().value(QLatin1String("t")).toString();
            celda.formato = estilos.value(xml.attributes().value(QLatin1String("s")).toInt(),
                                          QStringLiteral("General"));
        } else if (xml.name() == u"t" || xml.name() == u"v") {
            const QString texto = xml.readElementText();
            celda.valor = celda.tipo == u"s" ? compartidos.value(texto.toInt()) : texto;
            celdas[ref] = celda;
        }
    }
    return celdas;
}
