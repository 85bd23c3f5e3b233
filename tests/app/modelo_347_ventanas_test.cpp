#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/instalacion_prueba.h"
#include "forms/engine/impreso_cargado.h"
#include "forms/engine/registro_datos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/import/importar_347.h"
#include "forms/import/importar_modelo.h"
#include "forms/import/importar_resumenes.h"
#include "forms/output/graba_telema.h"
#include "forms/output/registrar_salida.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace modelo_347_ventanas {

using Dialogos::Respuesta;

[[maybe_unused]] const auto* const kEspacioModelo347 = ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// 121 clients over the threshold do not fit the form: the import tells the user, writes the
// direct files to the scratch folder and opens the telematic file window the program installs
// at start-up; the user saves the file under the name proposed to a directory typed, and the copy
// holds the declarant and the 121 records, read back against the 2016 design.
TEST(Modelo347Ventanas, CientoVeintiunDeclaradosPorLaVentanaTelematica) {
    InstalacionPrueba instalacion;
    instalacion.sembrar();
    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    const QString codigo = QStringLiteral("M347");
    instalacion.contribuyente(codigo);
    const ServiciosImpreso antes = ServiciosDeImpreso();
    RegistrarSalidaImpresos();
    for (int n = 1; n <= 121; ++n)
        DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, CodigoPostal, "
                                       "Baja, VolumenVentas, VolumenVentas3T) VALUES (?, ?, ?, '46001', "
                                       "'Sí', 3005.07, 3005.07)"),
                        {codigo, QString(QString::number(10000000 + n) + u'X'),
                         QStringLiteral("Cliente %1").arg(n)});
    // One under the threshold, left out.
    DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, Baja, "
                                   "VolumenVentas) VALUES (?, '99999999R', 'POCO', 'Sí', 3005.06)"),
                    {codigo});

    RegistroMapa contribuyente{{QStringLiteral("Nif"), QStringLiteral("12345678Z")},
                               {QStringLiteral("Apellido1"), QStringLiteral("GARCÍA")},
                               {QStringLiteral("Apellido2"), QStringLiteral("PÉREZ")},
                               {QStringLiteral("Nombre"), QStringLiteral("ANA")},
                               {QStringLiteral("TelefonoContacto"), QStringLiteral("963000000")},
                               {QStringLiteral("Telefono"), QString()},
                               {QStringLiteral("PersonaContacto"), QStringLiteral("Ana García")}};
    ImpresoCargado impreso;
    ImportacionImpreso datos;
    datos.codigoContribuyente = codigo;
    datos.periodo = QStringLiteral("A");
    datos.codigoModelo = QStringLiteral("347");
    datos.impreso = &impreso;
    FuenteImportacion fuente;
    fuente.datos = &DbDatos;
    fuente.contribuyente = &contribuyente;
    fuente.hoy = QDate(2017, 2, 20);

    const QString destino = instalacion.dir.ruta(QStringLiteral("Declaraciones"));
    QDir().mkpath(destino);
    Dialogos::Guion guion;
    guion.responder(Respuesta::Aceptar, AvisoDirecto347(), {.titulo = QStringLiteral("Importación")});
    guion.responder(Respuesta::Aceptar, QStringLiteral("El proceso de grabación ha terminado."),
                    {.titulo = QStringLiteral("Información")});
    AlMostrarse<GrabaTelema> al([&](GrabaTelema& v) {
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("347.LAS"));
        EXPECT_FALSE(v.CmOp(1)->isVisible()); // "&Enviar AEAT" is the 190's
        EXPECT_TRUE(v.ChPdf()->isVisible());
        v.Cmp(1)->setText(destino);
        v.CmOp(2)->click();
    });
    ImportarDatosResumenes(datos, fuente);
    EXPECT_TRUE(al.vista);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();

    QFile copia(destino + QStringLiteral("/347.LAS"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = copia.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 123);
    EXPECT_TRUE(lineas[0].startsWith("1347201612345678Z" "GARCIA PEREZ ANA"));
    EXPECT_EQ(lineas[0].mid(135, 9), QByteArray("000000121"));
    EXPECT_EQ(lineas[0].mid(144, 16), QByteArray(" 000000036361347")); // 121 x 3.005,07
    for (int i = 1; i <= 121; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lineas[i].size(), 501); // 500 and the CR
        EXPECT_EQ(lineas[i].mid(75, 3), QByteArray("D46"));
        EXPECT_EQ(lineas[i].mid(199, 16), QByteArray(" 000000000300507"));
    }
    ServiciosDeImpreso() = antes;
}

} // namespace modelo_347_ventanas
