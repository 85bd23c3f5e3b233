#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "apoyo/caja_guion.h"
#include "apoyo/espera_quieta.h"
#include "core/bases_datos.h"
#include "core/principal.h"
#include "entries/movimientos.h"
#include "platform/ui/teclas_adelantadas.h"
#include "maintenance/ventana_fichero.h"
#include "taxpayers/actividad_iva.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/epigrafes.h"
#include "taxpayers/modulos_empre.h"
#include "taxpayers/ventanas_directa.h"
#include "taxpayers/ventanas_ficheros.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Named apart: the test files of this folder share one unit.
namespace teclas_adelantadas {

[[maybe_unused]] const auto* const kEspacioTeclas =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

const QString kCodigo = QStringLiteral("TECLAS-1");

// The entry stored beforehand, with the client it made: a sale of 15 May.
const AsientoTecleado kVentaDeMayo[] = {
    {"Ingreso", "1505", "1", "Ventas", "242", "21", "200,00", "42,00", "11111111H",
     "PAPELERIA LA PLAZA SL", "46001"},
};

// Enter, typed ahead that many times.
void EncolarIntro(QObject* destino, int veces = 1) {
    for (int i = 0; i < veces; ++i)
        EncolarTecla(destino, Qt::Key_Return, QStringLiteral("\r"));
}

const QString kPreguntaNif = QStringLiteral(
    "El dígito de control  '8'  de este Dni es erróneo, el correcto es  'M'. ¿Desea cambiarlo?");

class TeclasAdelantadasEscenario : public EscenarioVentanas {
protected:
    TeclasAdelantadasEscenario() : EscenarioVentanas(kCodigo) { RegistrarMovimientos(); }
    ~TeclasAdelantadasEscenario() override { TeclasAdelantadas::Quitar(); }

    // The program started as a user starts it: the main window opens the databases, and keys
    // typed ahead are handled as the program installs it at start-up.
    void Arrancar(Principal& principal) {
        ArrancarPrincipal(principal);
        if (HasFatalFailure()) return;
        TeclasAdelantadas::Instalar();
    }

    // The main window started for a taxpayer with no clients, the questions of its first client's
    // card scripted: "Sí" to create the first record, "No" to the letter of the NIF typed.
    void ArrancarSinClientes(Principal& principal) {
        RegistrarVentanasFicheros();
        AltaContribuyente(kCodigo);
        if (HasFatalFailure()) return;
        Arrancar(principal);
        if (HasFatalFailure()) return;
        guion.responder(Dialogos::Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
        guion.responder(Dialogos::Respuesta::No, kPreguntaNif,
                        {.titulo = QStringLiteral("Información"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Informacion});
    }

    // A click on the clients and suppliers folder of the taxpayer window, as soon as its event
    // loop runs; the box that takes the keys typed meanwhile (none when the folder is missing).
    static QObject* PulsarClientes(EntradaDatos& v) {
        QLabel* carpeta = v.LbMnt(5);
        if (!carpeta) return nullptr;
        QMetaObject::invokeMethod(
            carpeta, [carpeta] { QTest::mousePress(carpeta, Qt::LeftButton); }, Qt::QueuedConnection);
        return QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                           : static_cast<QObject*>(&v);
    }

    // The taxpayer's rows of a table, each as the values of those columns joined.
    QStringList Filas(const char* tabla, const char* columnas = "*") {
        return FilasDeCodigo(kCodigo, tabla, columnas);
    }
};

// A whole entry typed ahead from the main window, through the look-up of the activity, arrives
// as typed: the new entry of 07/04 for the client of that NIF is stored, the entry of 15/05 is
// left as it was and no client is made.
TEST_F(TeclasAdelantadasEscenario, UnaEntradaTecleadaDeCorridoSeGuardaComoSeTecleo) {
    AltaTienda();
    if (HasFatalFailure()) return;
    TeclearAsientos(kVentaDeMayo);
    if (HasFatalFailure()) return;
    const QStringList movimientosAntes = Filas("Movimientos");
    // The clients as the user made them; their totals are the year's, added up when the
    // taxpayer is left.
    const char* const kCliente = "Contador, Nif, Nombre, Domicilio, CodigoPostal";
    const QStringList clientesAntes = Filas("ClientesProveedores", kCliente);
    ASSERT_EQ(movimientosAntes.size(), 1);
    ASSERT_EQ(clientesAntes.size(), 1);

    const qsizetype vistos = guion.textos().size();
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;
    // Typed before any window opens, into the window the keyboard is on: the main window.
    QObject* aqui = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                                : static_cast<QObject*>(&principal);
    EncolarTexto(aqui, kCodigo);
    EncolarIntro(aqui, 6); // code, kind, look-up, empty day, income, general regime
    EncolarTexto(aqui, QStringLiteral("0704"));
    EncolarIntro(aqui);
    EncolarTexto(aqui, QStringLiteral("1"));
    EncolarIntro(aqui, 2); // the concept, and its name as proposed
    EncolarTexto(aqui, QStringLiteral("11111111H"));
    EncolarIntro(aqui);
    EncolarTexto(aqui, QStringLiteral("121"));
    EncolarIntro(aqui);
    EncolarTecla(aqui, Qt::Key_G, QString(), Qt::ControlModifier);
    EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));
    EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));

    // Should a key go astray, the windows it leaves open (the exit question of a stray Esc
    // among them) are closed once the program has nothing left to do, so that the test fails
    // instead of hanging.
    const GuardaQuieta guarda;
    PulsarOpcion(principal, QStringLiteral("LbOp(1)"));

    // The release of the last Esc goes to the main window once it is active again, as the
    // desktop makes it.
    principal.activateWindow();
    EXPECT_TRUE(EsperarQuieto([] { return TeclasAdelantadas::Retenidas() == 0; }));
    EXPECT_EQ(guion.textos().size(), vistos) << guion.textos().join(u'\n').toStdString();
    EXPECT_EQ(Filas("ClientesProveedores", kCliente), clientesAntes);
    const QStringList movimientos = Filas("Movimientos");
    ASSERT_EQ(movimientos.size(), 2);
    EXPECT_EQ(movimientos[0], movimientosAntes[0]);
    Recordset nuevo = DbDatos.openRecordset(
        QStringLiteral("SELECT Fecha, FechaFactura, Concepto, NifClienteProveedor, ImporteFactura FROM "
                       "Movimientos WHERE Codigo = ? ORDER BY Contador DESC"),
        {kCodigo}, TipoRecordset::Snapshot);
    ASSERT_FALSE(nuevo.eof());
    EXPECT_EQ(nuevo.value(0).toString().left(10), QStringLiteral("2016-04-07"));
    EXPECT_EQ(nuevo.value(1).toString().left(10), QStringLiteral("2016-04-07"));
    EXPECT_EQ(nuevo.value(2).toString(), QStringLiteral("Ventas"));
    EXPECT_EQ(nuevo.value(3).toString(), QStringLiteral("11111111H"));
    EXPECT_DOUBLE_EQ(DineroGuardado(nuevo.value(4)), 121.0);
}

// (mended) A client's foreign VAT number, typed ahead with the rest of its card: the card opened
// as a user opens it (the taxpayer window from the main window, a click on its clients' folder)
// and the keys typed before the card is up. The question of the number's letter, a box that takes
// the focus, is answered No: the number keeps its last character, the card moves on to the name
// as the entry window does, and every value typed after it lands in its own field. Back on the
// number with Up, Enter asks nothing again: the answer stands for that number.
TEST_F(TeclasAdelantadasEscenario, UnNoAlNifDeLaFichaSeQuedaYLaFichaSigue) {
    Principal principal;
    ArrancarSinClientes(principal);
    if (HasFatalFailure()) return;
    const CajaDelGuion cajas(guion);
    const GuardaQuieta guarda;
    bool ficha = false;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        // The click on the folder, and the card typed after it before the card is up.
        QObject* aqui = PulsarClientes(v);
        ASSERT_NE(aqui, nullptr);
        // NIF, name, street type (the one proposed), street, number, stair, floor, door, postal
        // code.
        for (const char* valor : {"129273398", "MUSTER GMBH", "", "HAUPTSTRASSE", "1", "", "", "",
                                  "80331"}) {
            EncolarTexto(aqui, QString::fromLatin1(valor));
            EncolarIntro(aqui);
        }
        EncolarTecla(aqui, Qt::Key_G, QString(), Qt::ControlModifier);
        for (int i = 0; i < 9; ++i)
            EncolarTecla(aqui, Qt::Key_Up);
        EncolarIntro(aqui);
        EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));
        ficha = EsperarQuieto([&] {
            return TeclasAdelantadas::Retenidas() == 0 && QApplication::activeModalWidget() == &v &&
                   !Filas("ClientesProveedores", "Nif").isEmpty();
        });
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
    EXPECT_TRUE(ficha);
    EXPECT_EQ(Filas("ClientesProveedores",
                    "Nif, Nombre, Siglas, Domicilio, Numero, Escalera, Piso, Puerta, CodigoPostal"),
              QStringList{QStringLiteral("129273398|MUSTER GMBH|CL|HAUPTSTRASSE|1||||80331")});
    EXPECT_EQ(guion.textos().count(kPreguntaNif), 1) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) The clients' folder of a taxpayer who has none, typed ahead from its window as a user
// types it: the card shows and asks "No existen registros. ¿Crear un registro ahora?" before it is
// active, and each question is answered by its letter in the program's own box as the keys come,
// the keys after each answer held until the window they go to has them. "s" makes the record,
// the NIF goes into the new card, whose question on its letter is answered "n", and each value
// after it lands in its own box: the row is stored as typed.
TEST_F(TeclasAdelantadasEscenario, LaFichaQuePreguntaAntesDeMostrarseTomaLasTeclas) {
    Principal principal;
    ArrancarSinClientes(principal);
    if (HasFatalFailure()) return;
    const CajaDelGuion cajas(guion, CajaDelGuion::Respuestas::PorTeclas);
    const GuardaQuieta guarda;
    bool ficha = false;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        QObject* aqui = PulsarClientes(v);
        ASSERT_NE(aqui, nullptr);
        EncolarTexto(aqui, QStringLiteral("s129273398"));
        EncolarIntro(aqui);
        EncolarTexto(aqui, QStringLiteral("n"));
        // Name, street type (the one proposed), street, number, stair, floor, door, postal code.
        for (const char* valor : {"MUSTER GMBH", "", "HAUPTSTRASSE", "1", "", "", "", "80331"}) {
            EncolarTexto(aqui, QString::fromLatin1(valor));
            EncolarIntro(aqui);
        }
        EncolarTecla(aqui, Qt::Key_G, QString(), Qt::ControlModifier);
        EncolarTecla(aqui, Qt::Key_Escape, QStringLiteral("\x1b"));
        ficha = EsperarQuieto([&] {
            return TeclasAdelantadas::Retenidas() == 0 && QApplication::activeModalWidget() == &v &&
                   !Filas("ClientesProveedores", "Nif").isEmpty();
        });
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
    EXPECT_TRUE(ficha);
    EXPECT_EQ(Filas("ClientesProveedores",
                    "Nif, Nombre, Siglas, Domicilio, Numero, Escalera, Piso, Puerta, CodigoPostal"),
              QStringList{QStringLiteral("129273398|MUSTER GMBH|CL|HAUPTSTRASSE|1||||80331")});
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// (mended) Every folder window of the taxpayer window asks "No existen registros. ¿Crear un
// registro ahora?" before it is active when the taxpayer has nothing in it: for each, the folder
// clicked and "s" with the first value typed ahead at once, the question answered by its letter,
// the value lands in the new record's first box.
TEST_F(TeclasAdelantadasEscenario, CadaCarpetaQuePreguntaAntesDeMostrarseTomaLasTeclas) {
    struct Caso {
        int carpeta;
        const char* titulo; // of the folder window, before its count of records
        const char* tecleado; // after the "s" (a list box proposes its first value: nothing)
        const char* caja;     // what its first box shows
    };
    const Caso casos[] = {
        {1, "Módulos Empresariales", "12", "12"},
        {2, "Actividades Agrícolas", "12", "12"},
        {3, "Actividades en Estimación Directa", "", "EMPRESARIAL"},
        {4, "I.V.A.", "", "EMPRESARIAL"},
        {5, "Clientes y Proveedores", "12", "12"},
        {0, "Socios", "12", "12"},
        {6, "Conceptos", "12", "12"},
        {7, "Bienes de inversión", "12", "12"},
        {8, "Representantes", "12", "12"},
        {9, "I.G.I.C.", "", "EMPRESARIAL"},
        {10, "Perceptores 190", "12", "12"},
    };
    RegistrarVentanasFicheros();
    RegistrarVentanasDirecta();
    RegistrarActividadesIva();
    RegistrarVentanasModulos();
    AltaContribuyente(kCodigo);
    if (HasFatalFailure()) return;
    // A civil partnership, whose partners' folder opens.
    DbGeneral.execute(QStringLiteral("UPDATE Contribuyentes SET SociedadCivil = 'Sí' WHERE Codigo = ?"),
                      {kCodigo});
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;
    const CajaDelGuion cajas(guion, CajaDelGuion::Respuestas::PorTeclas);
    const GuardaQuieta guarda;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.titulo);
            guion.responder(Dialogos::Respuesta::Si,
                            QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
            QLabel* carpeta = v.LbMnt(c.carpeta);
            ASSERT_NE(carpeta, nullptr);
            QMetaObject::invokeMethod(
                carpeta, [carpeta] { QTest::mousePress(carpeta, Qt::LeftButton); },
                Qt::QueuedConnection);
            QObject* aqui = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                                        : static_cast<QObject*>(&v);
            EncolarTexto(aqui, u's' + QString::fromUtf8(c.tecleado));
            // The folder window is waited for from within, as it runs: once it has dealt with the
            // keys and its first box shows what they typed, what it shows is taken and it is left.
            QString titulo, caja;
            QTimer mirar;
            QObject::connect(&mirar, &QTimer::timeout, [&] {
                auto* ficha = dynamic_cast<VentanaFichero*>(QApplication::activeModalWidget());
                if (TeclasAdelantadas::Retenidas() != 0 || !ficha || ficha == &v || !ficha->Cmp(0) ||
                    ficha->Cmp(0)->text().isEmpty())
                    return;
                titulo = ficha->windowTitle();
                caja = ficha->Cmp(0)->text();
                ficha->descargar();
            });
            mirar.start(20);
            EXPECT_TRUE(EsperarQuieto([&] {
                return !caja.isEmpty() && QApplication::activeModalWidget() == &v;
            }));
            EXPECT_TRUE(titulo.startsWith(QString::fromUtf8(c.titulo))) << titulo.toStdString();
            EXPECT_EQ(caja, QString::fromUtf8(c.caja));
            EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        }
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
}

// (mended) The windows of the main window that ask "No existen registros. ¿Crear un registro
// ahora?" before they are active, when their file is empty: the taxpayer window on a data
// directory without taxpayers, and the epigraphs of a legal table left empty. For each, "s", the
// new record's code and Enter typed ahead on the main window before the option is chosen, the
// question answered by its letter: the record is stored with the code typed.
TEST_F(TeclasAdelantadasEscenario, CadaVentanaQuePreguntaAntesDeMostrarseTomaLasTeclas) {
    const QString epigrafe = QStringLiteral("9990");
    const auto filasIgic = [&] {
        BaseDatos legal = AbrirLegal(RutaLegalUsuario(), true);
        return legal.contarFilas(QStringLiteral("SELECT * FROM IGIC WHERE Epigrafe = ?"), {epigrafe});
    };
    struct Caso {
        const char* nombre;
        QString opcion;
        QString codigo;
        std::function<bool()> guardado;
    };
    const Caso casos[] = {
        {"Entrada de datos", QStringLiteral("LbOp(0)"), QStringLiteral("NUEVO1"),
         [] {
             return DbGeneral.contarFilas(QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = 'NUEVO1'"),
                                          {}) == 1;
         }},
        {"Epígrafes del I.G.I.C.", QStringLiteral("MnEpi(0)"), epigrafe, [&] { return filasIgic() == 1; }},
    };
    RegistrarVentanaEpigrafes();
    // The user's copy of the legal tables, its IGIC epigraphs deleted.
    ASSERT_TRUE(QFile::copy(RutaLegalInstalada(), RutaLegalUsuario()));
    QFile::setPermissions(RutaLegalUsuario(), QFile::ReadOwner | QFile::WriteOwner);
    AbrirLegal(RutaLegalUsuario(), false).execute(QStringLiteral("DELETE FROM IGIC"));
    ASSERT_EQ(DbGeneral.contarFilas(QStringLiteral("SELECT * FROM Contribuyentes"), {}), 0);
    Principal principal;
    Arrancar(principal);
    if (HasFatalFailure()) return;
    const CajaDelGuion cajas(guion, CajaDelGuion::Respuestas::PorTeclas);
    const GuardaQuieta guarda;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.responder(Dialogos::Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"), kNuevo);
        QObject* aqui = QApplication::focusWidget() ? static_cast<QObject*>(QApplication::focusWidget())
                                                    : static_cast<QObject*>(&principal);
        EncolarTexto(aqui, u's' + c.codigo);
        EncolarIntro(aqui);
        // The window is waited for from within, as it runs: once it has dealt with the keys and
        // stored the record, it is left.
        bool guardado = false;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, [&] {
            auto* ventana = dynamic_cast<VentanaFichero*>(QApplication::activeModalWidget());
            if (TeclasAdelantadas::Retenidas() != 0 || !ventana || !c.guardado())
                return;
            guardado = true;
            mirar.stop();
            ventana->descargar();
        });
        mirar.start(20);
        if (c.opcion.startsWith(u"LbOp("))
            PulsarOpcion(principal, c.opcion);
        else
            principal.Elemento(c.opcion)->trigger();
        EXPECT_TRUE(EsperarQuieto([&] { return guardado && QApplication::activeModalWidget() == nullptr; }));
        EXPECT_TRUE(guardado);
        EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
        principal.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&principal));
    }
}

// (mended) A question asked on a key that went straight in, the rest typed ahead meanwhile: the
// card is up and active when its NIF and Enter are typed, so they are not held; Enter asks about
// the NIF's letter, and the keys typed after it wait while the question is up. "n" answers it and
// the box moves on to the name with a Tab of the program's own, sent as the question goes, before
// the card has the keys back: that Tab goes before the name typed ahead, and each value lands in
// its own box.
TEST_F(TeclasAdelantadasEscenario, ElPasoDeCampoTrasUnaPreguntaVaAntesDeLoTecleado) {
    Principal principal;
    ArrancarSinClientes(principal);
    if (HasFatalFailure()) return;
    const CajaDelGuion cajas(guion, CajaDelGuion::Respuestas::PorTeclas);
    const GuardaQuieta guarda;
    bool guardada = false;
    AlMostrarse<EntradaDatos> contribuyente([&](EntradaDatos& v) {
        QObject* aqui = PulsarClientes(v);
        ASSERT_NE(aqui, nullptr);
        EncolarTexto(aqui, QStringLiteral("s"));
        // Looked at from within the card's own wait: once it is active with nothing held, the
        // card is typed; once its row is stored, it is left.
        bool tecleada = false;
        QTimer mirar;
        QObject::connect(&mirar, &QTimer::timeout, [&] {
            auto* ficha = dynamic_cast<VentanaFichero*>(QApplication::activeModalWidget());
            if (!ficha || ficha == &v || TeclasAdelantadas::Retenidas() != 0 || !ficha->isActiveWindow())
                return;
            if (!tecleada) {
                QObject* foco = QApplication::focusWidget();
                EncolarTexto(foco, QStringLiteral("129273398"));
                EncolarIntro(foco);
                EncolarTexto(foco, QStringLiteral("n"));
                for (const char* valor : {"MUSTER GMBH", "", "HAUPTSTRASSE", "1", "", "", "", "80331"}) {
                    EncolarTexto(foco, QString::fromLatin1(valor));
                    EncolarIntro(foco);
                }
                EncolarTecla(foco, Qt::Key_G, QString(), Qt::ControlModifier);
                tecleada = true;
            } else if (!Filas("ClientesProveedores", "Nombre").value(0).isEmpty()) {
                guardada = true;
                ficha->descargar();
                mirar.stop();
            }
        });
        mirar.start(20);
        EXPECT_TRUE(EsperarQuieto([&] { return guardada && QApplication::activeModalWidget() == &v; }));
        v.LbOp_Click(0);
    });
    PulsarOpcion(principal, QStringLiteral("LbOp(0)"));
    EXPECT_TRUE(contribuyente.vista);
    EXPECT_TRUE(guardada);
    EXPECT_EQ(Filas("ClientesProveedores",
                    "Nif, Nombre, Siglas, Domicilio, Numero, Escalera, Piso, Puerta, CodigoPostal"),
              QStringList{QStringLiteral("129273398|MUSTER GMBH|CL|HAUPTSTRASSE|1||||80331")});
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace teclas_adelantadas
