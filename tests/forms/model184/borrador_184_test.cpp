#include "forms/model184/borrador_184.h"
#include "forms/model184/textos_184.h"
#include "libro_184.h"

#include <QProcess>
#include <QTemporaryDir>

namespace borrador_184 {

// The text of each page of a PDF, as pdftotext reads it.
QStringList PaginasPdf(const QString& ruta) {
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << proceso.readAllStandardError().toStdString();
        return {};
    }
    QStringList paginas = QString::fromUtf8(proceso.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

Fila184 Fila(int hoja, long contador, int casilla, const QString& texto) {
    Textos184 t;
    t.insert(casilla, texto);
    return FilaDeTextos184(hoja, t, contador);
}

// All pages: the cover and every stored record page by page (a page without records prints
// nothing), the record on screen with what is typed in it and unsaved; the current page alone:
// what the screen shows, with its position.
TEST(Borrador184, HojasDeTodasLasPaginasYDeLaActual) {
    Declaracion184 d;
    d.caratula = Fila(0, 0, 2, QStringLiteral("TALLER ARTE CB"));
    d.rentasI = {Fila(1, 1, 60, QStringLiteral("2")), Fila(1, 2, 60, QStringLiteral("3"))};
    d.socios = {Fila(3, 7, 170, QStringLiteral("11111111H")), Fila(3, 8, 170, QStringLiteral("22222222J")),
                Fila(3, 9, 170, QStringLiteral("33333333P"))};
    PantallaBorrador184 p{3, {{170, QStringLiteral("TECLEADO")}}, 8, QStringLiteral("2 de 3")};

    const QList<HojaBorrador184> todas = HojasBorrador184(d, p, true, QDate(2017, 1, 31));
    ASSERT_EQ(todas.size(), 6);
    const int paginas[] = {0, 1, 1, 3, 3, 3};
    const char* posiciones[] = {"", "1 de 2", "2 de 2", "1 de 3", "2 de 3", "3 de 3"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(todas[i].hoja, paginas[i]) << i;
        EXPECT_EQ(todas[i].posicion, QString::fromLatin1(posiciones[i])) << i;
    }
    EXPECT_EQ(todas[0].textos.value(2), u"TALLER ARTE CB");
    EXPECT_EQ(todas[2].textos.value(60), u"3");
    EXPECT_EQ(todas[4].textos.value(170), u"TECLEADO");
    EXPECT_EQ(todas[5].textos.value(170), u"33333333P");

    // A new record not stored yet prints after the stored ones.
    p.contador = 0;
    const QList<HojaBorrador184> conNueva = HojasBorrador184(d, p, true, QDate(2017, 1, 31));
    ASSERT_EQ(conNueva.size(), 7);
    EXPECT_EQ(conNueva[6].posicion, u"4 de 4");
    EXPECT_EQ(conNueva[6].textos.value(170), u"TECLEADO");

    const QList<HojaBorrador184> una =
        HojasBorrador184(d, {2, {{105, QStringLiteral("X")}}, 5, QStringLiteral("2 de 3")}, false,
                         QDate(2017, 1, 31));
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(una[0].hoja, 2);
    EXPECT_EQ(una[0].posicion, u"2 de 3");
}

// One PDF page a sheet, each with its entity, position and values.
TEST(Borrador184, PdfUnaPaginaPorHoja) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("184.pdf"));
    Textos184 caratula = TextosIniciales184(0, QDate(2017, 1, 31));
    caratula[0] = QStringLiteral("E12345674");
    caratula[2] = QStringLiteral("TALLER ARTE CB");
    Textos184 socio = TextosIniciales184(3, QDate(2017, 1, 31));
    socio[170] = QStringLiteral("11111111H");
    socio[185] = QStringLiteral("-14.400,00");
    GuardarBorrador184Pdf({{0, caratula, QString()}, {3, socio, QStringLiteral("1 de 1")}}, pdf);
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("TALLER ARTE CB")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("11111111H")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("E12345674")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("1 de 1")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("-14.400,00")));
}

} // namespace borrador_184
