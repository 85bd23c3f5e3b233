#include "escenario_ventanas.h"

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
#include "forms/output/imprimir.h"
#include "forms/output/lector_diseno.h"
#include "forms/output/registrar_salida.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/datos_contribuyente.h"
#include "platform/text/texto_telematico.h"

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
                        {codigo, QString(QString::number(10000000 + n) + LetraDni(10000000 + n)),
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

const QString kCodigo = QStringLiteral("T-347");

// A shop's year typed in the entry window, its clients and supplier made on the way; each total
// at 21 % is worked back to base and quota, and the 347 declares the totals with VAT:
//   DISTRIBUCIONES LEVANTE SL: 2.420,00 in March and 1.210,00 in May, 3.630,00 of sales (key B);
//   PEREZ MARTIN LUIS: 3.388,00 of purchases in February (key A);
//   BAR LA ESQUINA SL: 1.210,00, not above 3.005,06, left out; a sale without NIF, left out.
// The declared total is 3.630,00 + 3.388,00 = 7.018,00.
const AsientoTecleado kAnyo347[] = {
    {"Ingreso", "1503", "1", "Ventas", "2420", "21", "2.000,00", "420,00", "B46123451",
     "DISTRIBUCIONES LEVANTE SL", "46001"},
    {"Gasto", "2002", "1", "Compras", "3388", "21", "2.800,00", "588,00", "87654321X",
     "PEREZ MARTIN LUIS", "28009"},
    {"Ingreso", "1005", "1", nullptr, "1210", "21", "1.000,00", "210,00", "B46123451"},
    {"Ingreso", "2009", "1", nullptr, "1210", "21", "1.000,00", "210,00", "B46999991",
     "BAR LA ESQUINA SL", "46002"},
    {"Ingreso", "0611", "1", nullptr, "605", "21", "500,00", "105,00"},
};

class Modelo347Escenario : public EscenarioVentanas {
protected:
    Modelo347Escenario() : EscenarioVentanas(kCodigo) {
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }
};

// A new user's year through the windows: the taxpayer and its shop, the year's entries with
// their clients and supplier, the taxpayer left (which adds up each party's year); then "Modelo
// 347" clicked in the main window, the form imported, saved and written as the agency's file
// from its output dialog. The parties' totals, the rows stored and the file's records read
// back against the 2016 design.
TEST_F(Modelo347Escenario, DelLibroAlFicheroDesdeLaVentanaPrincipal) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kAnyo347);
    if (HasFatalFailure()) return;

    // The parties of the year, as leaving the taxpayer added them up.
    struct Parte {
        const char* nif;
        const char* columna;
        double anyo, primero, segundo;
    };
    const Parte partes[] = {{"B46123451", "VolumenVentas", 3630, 2420, 1210},
                            {"87654321X", "VolumenCompras", 3388, 3388, 0},
                            {"B46999991", "VolumenVentas", 1210, 0, 0}};
    for (const Parte& p : partes) {
        SCOPED_TRACE(p.nif);
        const QString c = QString::fromLatin1(p.columna);
        Recordset rs = DbDatos.openRecordset(
            QStringLiteral("SELECT [%1], [%1%2], [%1%3] FROM ClientesProveedores WHERE Codigo = ? "
                           "AND Nif = ?")
                .arg(c, QStringLiteral("1T"), QStringLiteral("2T")),
            {kCodigo, QString::fromLatin1(p.nif)}, TipoRecordset::Snapshot);
        ASSERT_FALSE(rs.eof());
        EXPECT_DOUBLE_EQ(DineroGuardado(rs.value(0)), p.anyo);
        if (p.primero || p.segundo) {
            EXPECT_DOUBLE_EQ(DineroGuardado(rs.value(1)), p.primero);
            EXPECT_DOUBLE_EQ(DineroGuardado(rs.value(2)), p.segundo);
        }
    }

    // The form: imported, saved, and its file written through the output dialog.
    DirectorioPrueba destino;
    QString fichero;
    const bool abierto = EnImpreso(QStringLiteral("347"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
        fichero = GrabarTelematico(f, destino.ruta());
    });
    ASSERT_TRUE(abierto);

    // Stored under the taxpayer's key: the client's block first (the order the parties were
    // made in), then the supplier's; four to a page, the second from box 26 on.
    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("347E"), QStringLiteral("A"));
    const struct {
        int numero;
        const char* texto;
        double valor;
    } casillas[] = {
        {2, "B46123451", 0},     {6, "DISTRIBUCIONES LEVANTE SL", 0}, {7, "46", 0},
        {9, "B", 0},             {16, nullptr, 3630},                 {19, nullptr, 2420},
        {20, nullptr, 1210},     {27, "87654321X", 0},                {31, "PEREZ MARTIN LUIS", 0},
        {32, "28", 0},           {34, "A", 0},                        {41, nullptr, 3388},
        {44, nullptr, 3388},     {52, "", 0},
    };
    for (const auto& c : casillas) {
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(guardados.contains({1, c.numero}));
        const auto& [nume, alfa] = guardados.value({1, c.numero});
        if (c.texto)
            EXPECT_EQ(alfa, QString::fromLatin1(c.texto));
        else
            EXPECT_DOUBLE_EQ(nume, c.valor);
    }

    // The file: the declarant, then the client and the supplier, each read by the design's
    // fields.
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 4); // three records and the end after the last CR LF
    const auto registro = [&](int i, const char* diseno) {
        return LeerRegistroComprobado(QString::fromLatin1(lineas[i].chopped(1)),
                                      QString::fromLatin1(diseno), 500);
    };
    const QMap<int, QString> uno = registro(0, "347_type1.csv");
    EXPECT_EQ(uno[1] + uno[2] + uno[5] + uno[9], QStringLiteral("1347201612345678Z"));
    EXPECT_EQ(uno[58], QStringLiteral("T"));
    EXPECT_EQ(uno[136], QStringLiteral("000000002"));
    EXPECT_EQ(uno[145], QStringLiteral(" 000000000701800"));
    const struct {
        const char* nif;
        const char* provincia;
        const char* clave;
        const char* importe, *primero, *segundo;
    } declarados[] = {
        {"B46123451", "46  ", "B", " 000000000363000", " 000000000242000", " 000000000121000"},
        {"87654321X", "28  ", "A", " 000000000338800", " 000000000338800", " 000000000000000"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        const QMap<int, QString> r = registro(i + 1, "347_type2_declarado.csv");
        EXPECT_EQ(r[1] + r[2] + r[5] + r[9], QStringLiteral("2347201612345678Z"));
        EXPECT_EQ(r[18], QString::fromLatin1(declarados[i].nif));
        EXPECT_EQ(r[76], QStringLiteral("D"));
        EXPECT_EQ(r[77], QString::fromLatin1(declarados[i].provincia));
        EXPECT_EQ(r[82], QString::fromLatin1(declarados[i].clave));
        EXPECT_EQ(r[83], QString::fromLatin1(declarados[i].importe));
        EXPECT_EQ(r[136], QString::fromLatin1(declarados[i].primero));
        EXPECT_EQ(r[168], QString::fromLatin1(declarados[i].segundo));
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// A supplier made on the way with only his name (the NIF question answered, the rest of the card
// left empty) and bought from above the threshold: the form takes him with province "00", and its
// file is refused naming the box, where it is and what it holds; no "ended" message, nothing at
// the destination.
const AsientoTecleado kSoloNombre347[] = {
    {"Gasto", "2002", "1", "Compras", "4840", "21", "4.000,00", "840,00", "44444444A", "GIL SOLER, EVA"},
};

TEST_F(Modelo347Escenario, UnProveedorSoloConNombreNoVaAlFichero) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kSoloNombre347);
    if (HasFatalFailure()) return;
    DirectorioPrueba destino;
    QString fichero;
    const bool abierto = EnImpreso(QStringLiteral("347"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        EXPECT_EQ(f.Impreso().campo(1, 2).ValorAlfa, QStringLiteral("44444444A"));
        fichero = GrabacionRechazada(
            f, destino.ruta(),
            QStringLiteral("El fichero del modelo 347 está incompleto: no se han podido rellenar "
                           "estos campos:\n\nLa casilla «Provincia» (hoja 1, declarado 1: 44444444A GIL "
                           "SOLER EVA) tiene «00»: el diseño de la AEAT sólo admite 01 a 52 o 99.\n\nNo se "
                           "ha grabado ningún fichero en el directorio de destino."));
    });
    ASSERT_TRUE(abierto);
    ASSERT_FALSE(fichero.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(destino.ruta()).filePath(fichero)));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The declarant's name and the contact person typed on page 33 after the import, as a user fills
// the summary: stored with the form and written in the declarant's record instead of the card's.
TEST_F(Modelo347Escenario, ElContactoDeLaHoja33VaAlFichero) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kAnyo347);
    if (HasFatalFailure()) return;
    DirectorioPrueba destino;
    QString fichero;
    const bool abierto = EnImpreso(QStringLiteral("347"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        f.Accion(QStringLiteral("MImpreso(33)"))->trigger();
        ASSERT_EQ(f.HojaActual(), 33);
        TeclearCasilla(f, 6, QStringLiteral("COMERCIAL GARCIA SL"));
        TeclearCasilla(f, 7, QStringLiteral("MARTA RUIZ SOLER"));
        f.Accion(QStringLiteral("Menu(25)"))->trigger();
        EXPECT_EQ(f.EstadoCambios(), 0);
        fichero = GrabarTelematico(f, destino.ruta());
    });
    ASSERT_TRUE(abierto);

    const auto guardados = GuardadosImpreso(kCodigo, QStringLiteral("347E"), QStringLiteral("A"));
    EXPECT_EQ(guardados.value({33, 6}).second, QStringLiteral("COMERCIAL GARCIA SL"));
    EXPECT_EQ(guardados.value({33, 7}).second, QStringLiteral("MARTA RUIZ SOLER"));

    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    const QMap<int, QString> uno =
        LeerRegistroComprobado(QString::fromLatin1(f.readLine().chopped(2)), QStringLiteral("347_type1.csv"), 500);
    EXPECT_EQ(uno[18].toStdString(), QStringLiteral("COMERCIAL GARCIA SL").leftJustified(40).toStdString());
    EXPECT_EQ(uno[59].mid(9).toStdString(), QStringLiteral("MARTA RUIZ SOLER").leftJustified(40).toStdString());
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The key of the client's operations typed over as "X" in the form: the output dialog's file is
// refused naming the box where it was typed and the keys the design admits, nothing reaches the
// destination, and the form keeps what was typed, unsaved.
TEST_F(Modelo347Escenario, UnaClaveFueraDelDisenoSeNombraYElImpresoSeConserva) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kAnyo347);
    if (HasFatalFailure()) return;
    DirectorioPrueba destino;
    QString fichero;
    const bool abierto = EnImpreso(QStringLiteral("347"), QStringLiteral("A"), [&](VentanaImpreso& f) {
        ImportarEnVentana(f);
        ASSERT_EQ(f.HojaActual(), 1);
        ASSERT_EQ(f.Impreso().campo(1, 9).ValorAlfa, QStringLiteral("B"));
        TeclearCasilla(f, 9, QStringLiteral("X"));
        ASSERT_EQ(f.Impreso().campo(1, 9).ValorAlfa, QStringLiteral("X"));
        fichero = GrabacionRechazada(
            f, destino.ruta(),
            QStringLiteral("El fichero del modelo 347 está incompleto: no se han podido rellenar "
                           "estos campos:\n\nLa casilla «Clave» (hoja 1, declarado 1: B46123451 "
                           "DISTRIBUCIONES LEVANTE SL) tiene «X»: el diseño de la AEAT sólo admite "
                           "A, B, C, D, E, F o G.\n\nNo se ha grabado ningún fichero en el "
                           "directorio de destino."));
        // Nothing typed is lost: the key as typed, the rest as imported, the change not saved.
        EXPECT_EQ(f.Impreso().campo(1, 9).ValorAlfa, QStringLiteral("X"));
        EXPECT_EQ(f.Impreso().campo(1, 2).ValorAlfa, QStringLiteral("B46123451"));
        EXPECT_EQ(f.Impreso().campo(1, 34).ValorAlfa, QStringLiteral("A"));
        EXPECT_DOUBLE_EQ(f.Impreso().campo(1, 16).ValorNume, 3630);
        EXPECT_EQ(f.EstadoCambios(), -1);
    });
    ASSERT_TRUE(abierto);
    ASSERT_FALSE(fichero.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(destino.ruta()).filePath(fichero)));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace modelo_347_ventanas
