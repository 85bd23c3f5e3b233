#include "maintenance/ayuda_campos.h"

#include "apoyo/apoyo.h"
#include "core/campos_mantenimiento.h"
#include "core/globales.h"
#include "ventana_mantenimiento_base_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Points the program's INI file at a file of the test's own for as long as it lives.
class IniAplicacion {
public:
    explicit IniAplicacion(const QByteArray& contenido) : anterior_(FicheroIniApl) {
        FicheroIniApl = dir_.ruta(QStringLiteral("RUK16.INI"));
        QFile f(FicheroIniApl);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
    }
    ~IniAplicacion() { FicheroIniApl = anterior_; }

private:
    DirectorioPrueba dir_;
    QString anterior_;
};

} // namespace

TEST(TextoAyuda, PorVentanaYCampo) {
    const IniAplicacion ini("[Socios]\r\n3=NIF del socio.|Se comprueba la letra.\r\n"
                            "4=" + QByteArray(300, 'x') + "\r\n[CliPro]\r\n3=Otro\r\n");
    VentanaPrueba v(QStringLiteral("Socios"), {{3, "A15  @"}});

    EXPECT_EQ(LeerTextoAyuda(QStringLiteral("socios"), QStringLiteral("3")),
              QStringLiteral("NIF del socio.\nSe comprueba la letra."));
    EXPECT_EQ(LeerTextoAyuda(QStringLiteral("Socios"), QStringLiteral("4")).size(), 249);

    EXPECT_EQ(TextoAyuda(v, QStringLiteral("3")),
              QStringLiteral("       NIF del socio.\nSe comprueba la letra."));
    EXPECT_FALSE(v.ImInfo()->isHidden());
    EXPECT_EQ(TextoAyuda(v, QStringLiteral("5")), QString());
    EXPECT_TRUE(v.ImInfo()->isHidden());
}

// Entering a field shows its help under the window.
TEST(TextoAyuda, AlEntrarEnElCampo) {
    const IniAplicacion ini("[Socios]\r\n1=Nombre completo.\r\n");
    VentanaPrueba v(QStringLiteral("Socios"), {{0, "A15  @"}, {1, "A15  @"}});
    EntrarCampo(v, 1);
    EXPECT_EQ(v.LbAyuda()->text(), QStringLiteral("       Nombre completo."));
    EntrarCampo(v, 0);
    EXPECT_EQ(v.LbAyuda()->text(), QString());
}

// The installed file: Windows-1252 with CR LF, texts within what the reader gives.
TEST(TextoAyuda, FicheroInstalado) {
    QFile f(QStringLiteral(RUK_DATOS "/RUK16.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    ASSERT_TRUE(contenido.endsWith("\r\n"));
    EXPECT_EQ(contenido.count('\n'), contenido.count("\r\n"));
    EXPECT_EQ(contenido.count('\r'), contenido.count("\r\n"));
    QList<QByteArray> lineas = contenido.split('\n');
    lineas.removeLast(); // after the last CR LF
    for (const QByteArray& texto : lineas) {
        SCOPED_TRACE(texto.toStdString());
        const QByteArray linea = texto.chopped(1); // the CR
        // Bytes Windows-1252 leaves undefined, and the first byte of every accented Spanish
        // letter in UTF-8 ("Ã", which Spanish never writes).
        for (const char c : {'\x81', '\x8D', '\x8F', '\x90', '\x9D', '\xC3'})
            EXPECT_FALSE(linea.contains(c));
        if (linea.isEmpty() || linea.startsWith(';') || linea.startsWith('['))
            continue;
        const qsizetype igual = linea.indexOf('=');
        ASSERT_GT(igual, 0);
        EXPECT_LE(linea.size() - igual - 1, 249);
    }
}
