#include "forms/engine/paginas_impreso.h"

#include "apoyo/apoyo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pruebas_paginas_impreso {

// The page menu's captions by model: the titled pages of 036 and 390, the declared, property
// and cover pages of 347, the certificates, and nothing for a single page.
TEST(PaginasImpreso, TitulosDelMenuDeHojas) {
    struct Caso {
        const char* modelo;
        int hojas;
        int item;
        const char* titulo;
        bool visible;
    };
    const Caso casos[] = {
        {"347", 33, 30, "Relación de declarados   hoja 30", true},
        {"347", 33, 31, "Relación de inmuebles   hoja 1", true},
        {"347", 33, 32, "Relación de inmuebles   hoja 2", true},
        {"347", 33, 33, "Carátula", true},
        {"190", 36, 35, "Hoja Resumen", true},
        {"190", 36, 36, "Relación de perceptores  hoja 36", false},
        {"180", 11, 11, "Hoja Resumen", true},
        {"002", 36, 34, "Certificado número 34", true},
        {"002", 36, 35, "Siguientes certificados ...", true},
        {"840", 3, 3, "Relación de locales", true},
        {"303", 4, 2, "Hoja 2", true},
        {"036", 10, 5, "Pág 3  - Representantes", true},
        {"390", 9, 9, "Pág 9 - Actividades con regimenes de deducción diferenciados", true},
        {"390", 1, 1, "Pág 1 - Sujeto pasivo", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " " + std::to_string(c.item));
        const QList<ElementoPagina> items = TitulosPaginas(QString::fromUtf8(c.modelo), c.hojas);
        ASSERT_GE(items.size(), c.item);
        EXPECT_EQ(items[c.item - 1].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(items[c.item - 1].visible, c.visible);
    }
    const QList<ElementoPagina> una = TitulosPaginas(QStringLiteral("115"), 1);
    ASSERT_EQ(una.size(), 1);
    EXPECT_FALSE(una[0].visible);
}

// F5 to F8 move to the first, previous, next and last page; the previous of the first and the
// next of the last beep and stay; the first on the first page and the last on the last do
// nothing; a single page ignores them.
TEST(PaginasImpreso, TeclasDeHoja) {
    struct Caso {
        int tecla, actual, total;
        int hoja;
        bool pitido;
    };
    const Caso casos[] = {
        {Qt::Key_F5, 3, 4, 1, false}, {Qt::Key_F6, 3, 4, 2, false}, {Qt::Key_F6, 1, 4, 0, true},
        {Qt::Key_F7, 3, 4, 4, false}, {Qt::Key_F7, 4, 4, 0, true},  {Qt::Key_F8, 1, 4, 4, false},
        {Qt::Key_F7, 1, 1, 0, false}, {Qt::Key_F9, 1, 4, 0, false}, {Qt::Key_F5, 1, 4, 0, false},
        {Qt::Key_F8, 4, 4, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla - Qt::Key_F1 + 1);
        const CambioHoja r = GestionDeHojas(c.tecla, c.actual, c.total);
        EXPECT_EQ(r.hoja, c.hoja);
        EXPECT_EQ(r.pitido, c.pitido);
    }
}

// The picture of a page: its period's own, or that of period 1 when a quarter or month has
// none; never for the year; certificates always page 01; model 349 for the year period 1.
TEST(PaginasImpreso, FicheroDeLaHoja) {
    DirectorioPrueba dir;
    const QString carpeta = dir.ruta(QStringLiteral("2016/"));
    QDir().mkpath(carpeta);
    for (const char* nombre : {"303E101.JPG", "303E102.JPG", "303E302.JPG", "390EA01.JPG"})
        QFile(carpeta + QString::fromLatin1(nombre)).open(QIODevice::WriteOnly);
    struct Caso {
        const char* modelo;
        const char* periodo;
        int hoja;
        const char* fichero;
    };
    const Caso casos[] = {
        {"303", "3", 2, "303E302.JPG"}, {"303", "3", 1, "303E101.JPG"},
        {"303", "05", 1, "303E101.JPG"}, {"390", "A", 2, "390EA02.JPG"},
        {"002", "A", 7, "002EA01.JPG"}, {"349", "A", 1, "349E101.JPG"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + c.periodo);
        EXPECT_EQ(FicheroHoja(carpeta, QString::fromUtf8(c.modelo), QString::fromUtf8(c.periodo),
                              c.hoja),
                  carpeta + QString::fromUtf8(c.fichero));
    }
}

// The help documents of a model, by the numbered names of the year folder; a document that
// leads outside that folder is never opened.
TEST(PaginasImpreso, DocumentosDeAyudaDeLaCarpetaDelAnyo) {
    DirectorioPrueba dir;
    const QString carpeta = dir.ruta(QStringLiteral("2016/"));
    QDir().mkpath(carpeta);
    QDir().mkpath(dir.ruta(QStringLiteral("fuera")));
    for (const char* nombre : {"AYU30301_Instrucciones.PDF", "ayu30303 Casillas.htm",
                               "AYU30309_Fuera de rango.PDF", "AYU13001_Otro modelo.PDF",
                               "AYU30302_Texto.TXT"})
        QFile(carpeta + QString::fromLatin1(nombre)).open(QIODevice::WriteOnly);
    QFile(dir.ruta(QStringLiteral("fuera/secreto.pdf"))).open(QIODevice::WriteOnly);
    QFile::link(dir.ruta(QStringLiteral("fuera/secreto.pdf")),
                carpeta + QStringLiteral("AYU30305_Enlace.PDF"));

    const QList<DocumentoAyuda> docs = DocumentosAyuda(carpeta, QStringLiteral("303"));
    QStringList vistos;
    for (const DocumentoAyuda& d : docs)
        vistos.append(QStringLiteral("%1 %2").arg(d.indice).arg(d.titulo));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("0 Instrucciones"), QStringLiteral("4 Enlace"),
                                   QStringLiteral("2 Casillas")}));
    for (const DocumentoAyuda& d : docs)
        EXPECT_EQ(DocumentoDeCarpeta(carpeta, d.ruta), d.indice != 4) << d.titulo.toStdString();
    EXPECT_FALSE(DocumentoDeCarpeta(carpeta, carpeta + QStringLiteral("../fuera/secreto.pdf")));
    EXPECT_FALSE(DocumentoDeCarpeta(carpeta, carpeta + QStringLiteral("AYU30308_No existe.PDF")));
}

} // namespace pruebas_paginas_impreso
