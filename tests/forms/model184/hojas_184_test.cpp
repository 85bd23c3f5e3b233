#include "core/globales.h"
#include "forms/model184/borrador_184.h"
#include "forms/model184/diccionario_184.h"
#include "forms/model184/hojas_184.h"
#include "forms/model184/textos_184.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hojas_184 {

const QString kConstruida = QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA);

// The installed sheets copied into dir, the positions file replaced by texto when given.
void CopiarHojas(const QString& dir, const QByteArray* texto = nullptr) {
    for (const QString& f : QDir(kConstruida).entryList({QStringLiteral("184*")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(kConstruida).filePath(f), QDir(dir).filePath(f))) << f.toStdString();
    if (texto) {
        QFile pos(QDir(dir).filePath(QStringLiteral("184_Pos.txt")));
        ASSERT_TRUE(pos.remove());
        ASSERT_TRUE(pos.open(QIODevice::WriteOnly));
        pos.write(*texto);
    }
}

QByteArray PosicionesInstaladas() {
    QFile f(QDir(kConstruida).filePath(QStringLiteral("184_Pos.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every box of the dictionary framed inside its page's picture, on the picture's box frame.
TEST(Hojas184, LasCasillasSobreLasImagenes) {
    Hojas184 hojas;
    ASSERT_TRUE(LeerHojas184(kConstruida, hojas));
    ASSERT_EQ(hojas.cajas.size(), kCasillas184);
    for (const Casilla184& c : Casillas184()) {
        SCOPED_TRACE(c.casilla);
        const QImage& imagen = hojas.imagen[c.hoja];
        const QRect r = hojas.cajas.value(c.casilla);
        EXPECT_TRUE(imagen.rect().contains(r));
        EXPECT_GE(r.height(), 10);
        EXPECT_LT(qGray(imagen.pixel(r.left(), r.center().y())), 100);
    }
}

// A sheet that does not hold the dictionary is not used: a box on another page, a box missing,
// a line that is not numbers, a picture missing.
TEST(Hojas184, HojasQueNoCuadranNoSeUsan) {
    const QByteArray bien = PosicionesInstaladas();
    ASSERT_TRUE(bien.contains("\r\n1 0 "));
    struct Caso {
        const char* nombre;
        QByteArray texto;
        bool quitarImagen;
    } casos[] = {
        {"casilla en otra hoja", QByteArray(bien).replace("\r\n1 0 ", "\r\n2 0 "), false},
        {"casilla que falta", QByteArray(bien).replace("\r\n1 0 ", "\r\n# 1 0 "), false},
        {"linea que no es de numeros", QByteArray(bien).replace("\r\n1 0 ", "\r\n1 x "), false},
        {"imagen que falta", bien, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QTemporaryDir dir;
        CopiarHojas(dir.path(), &caso.texto);
        if (caso.quitarImagen) {
            ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("184E103.JPG"))));
        }
        Hojas184 hojas;
        EXPECT_FALSE(LeerHojas184(dir.path(), hojas));
    }
    QTemporaryDir dir;
    CopiarHojas(dir.path(), &bien);
    Hojas184 hojas;
    EXPECT_TRUE(LeerHojas184(dir.path(), hojas));
}

// The draft prints the values over the installed sheets, not the dictionary's labelled grid.
TEST(Hojas184, ElBorradorSobreLasHojas) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("2016")));
    CopiarHojas(dir.filePath(QStringLiteral("2016")));
    const QString antes = PathAplicacion;
    PathAplicacion = dir.path() + u'/';
    const QString pdf = dir.filePath(QStringLiteral("184.pdf"));
    Textos184 socio = TextosIniciales184(3, QDate(2017, 1, 31));
    socio[170] = QStringLiteral("11111111H");
    GuardarBorrador184Pdf({{3, socio, QStringLiteral("1 de 1")}}, pdf);
    PathAplicacion = antes;
    QProcess proceso;
    proceso.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(proceso.waitForFinished(60000));
    const QString texto = QString::fromUtf8(proceso.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("11111111H")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1 de 1")));
    EXPECT_FALSE(texto.contains(QStringLiteral("[170] Id_170")));
}

} // namespace hojas_184
