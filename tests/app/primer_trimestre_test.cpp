#include "escenario_ventanas.h"

#include "apoyo/apoyo.h"
#include "core/bases_datos.h"
#include "core/instalacion_prueba.h"
#include "core/rutinas_tablas.h"
#include "entries/movimientos.h"
#include "forms/engine/servicios_impreso.h"
#include "forms/engine/ventana_impreso.h"
#include "forms/import/importar_modelo.h"
#include "forms/output/imprimir.h"
#include "forms/output/registrar_salida.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/selec_codigo.h"
#include "maintenance/tipo_epigrafe.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/sql/tipos.h"
#include "platform/text/importe.h"
#include "platform/ui/dialogos_guion.h"
#include "taxpayers/actividad_directa.h"
#include "taxpayers/carpetas_contribuyente.h"
#include "taxpayers/datos_contribuyente.h"
#include "taxpayers/entrada_datos.h"
#include "taxpayers/ventanas_directa.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

// Named apart: the test files of this folder share one unit.
namespace primer_trimestre {

using Dialogos::Respuesta;
using Tipo = Dialogos::Guion::Tipo;

[[maybe_unused]] const auto* const kEspacioPrimerTrimestre =
    ::testing::AddGlobalTestEnvironment(new EspacioDePrueba);

// Nine characters, the longest code a taxpayer may have.
const QString kCodigo = QStringLiteral("PRIMER-T1");

// Types into the widget with the focus, as it is when the focus arrives there (a field's text
// selected), and presses Enter.
void TeclearEnFoco(const QString& texto) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    QTest::keyClicks(foco, texto);
    TeclaEnFoco(Qt::Key_Return);
}

// The offscreen platform activates a window only when asked: after a modal window closes the
// window under it is made active again, as the desktop does.
void Reactivar(QWidget& v) {
    v.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
}

// The row of a table under the taxpayer's code, as a snapshot.
Recordset Fila(BaseDatos& bd, const QString& sql) {
    return bd.openRecordset(sql, {kCodigo}, TipoRecordset::Snapshot);
}

// What the user types into the taxpayer window, field by field; the coded fields at their full
// length. The fields not listed are passed with Enter and keep what a new record has: the list
// fields their defaults, the rest nothing (the notes, the disability, and the Canary Islands'
// codes of a taxpayer who lives in Madrid).
struct Tecleado {
    int campo;
    const char* columna;
    const char* texto;
};
const Tecleado kContribuyente[] = {
    {1, "Apellido1", "GARCIA"},
    {2, "Apellido2", "FERNANDEZ DE CORDOBA"}, // A20
    {3, "Nombre", "ANA MARIA LUISA"},         // A15
    {4, "Telefono", "915551234"},
    {5, "Email", "ana.garcia@correo.es"},
    {6, "Siglas", "AV"},
    {7, "Domicilio", "DE LA CIUDAD DE BARCELONA"},
    {8, "Numero", "1234"},
    {9, "Escalera", "B1"},
    {10, "Piso", "12"},
    {11, "Puerta", "DC"},
    {12, "CodigoPostal", "28013"},
    {13, "Poblacion", "MADRID"},
    {14, "Provincia", "MADRID"},
    {15, "BancoEntidad", "2100"},
    {16, "CodigoAdministracion", "28601"},
    {17, "AdministracionHacienda", "ARGANZUELA"},
    {18, "DelegacionHacienda", "MADRID"},
    {19, "Nif", "12345678Z"},
    {22, "BancoOficina", "0418"},
    {23, "BancoDC", "45"},
    {24, "BancoCuenta", "0200051332"},
    {25, "Fax", "915551235"},
    {26, "CodigoPoblacion", "28079"},
    {28, "CodigoPais", "ES"},
    {29, "PersonaContacto", "ANA GARCIA"},
    {30, "TelefonoContacto", "600123456"}, // A09
    {33, "Observaciones", "PRIMER TRIMESTRE"},
    {34, "LetrasEtiqueta", "GAFL"},
    {40, "Movil", "600123457"},
    {41, "BancoIBAN", "ES91"},
};

// The client made from the entry window: its name and address as typed there (fields 10 to 19).
struct DatoCliente {
    const char* columna;
    const char* texto;
};
const DatoCliente kCliente[] = {
    {"Nombre", "LUIS PEREZ MARTIN"},
    {"Siglas", "PZ"},
    {"Domicilio", "DE LA VILLA"},
    {"Numero", "0012"},
    {"Escalera", "B2"},
    {"Piso", "03"},
    {"Puerta", "IZ"},
    {"CodigoPostal", "28009"},
    {"Poblacion", "MADRID"},
    {"Provincia", "MADRID"},
};
const QString kNifCliente = QStringLiteral("87654321X");

// One invoice as it is typed in the entry window, and what the window works out and stores.
struct Factura {
    const char* lado;          // "Ingreso" or "Gasto"
    const char* dia;           // ddmm
    const char* conceptoNuevo; // the text typed after "Sí" to the new concept; nullptr: it exists
    const char* nif;           // "" for none
    bool clienteNuevo;         // "Sí" to the new client, whose name and address are then typed
    const char* total;         // the total typed; nullptr: the lines are typed and give it
    const char* tasa2;         // with no total: the second line's rate and the two bases typed
    const char* base1;
    const char* base2;
    // Stored: total, bases and quotas.
    double importe, b1, c1, b2, c2;
    bool raton = false; // the base typed after a mouse click into its field, not reached by Enter
};

// The first quarter of a bar, worked by hand; each quota is the base times the rate, rounded
// once to the cent:
//   a banquet, two rates typed as bases: 1.234,56 at 21 % -> 259,26 (259,2576) and 345,67 at
//     10 % -> 34,57 (34,567); the total follows, 1.874,06;
//   a purchase, its total typed at 21 %: 498,97 / 1,21 = 412,37 (412,371...), quota 86,60
//     (86,5977), which add up to the total;
//   a sale to the same client, its base 500,00 typed after a click into the field, at 21 %:
//     105,00, total 605,00.
const Factura kFacturas[] = {
    {"Ingreso", "1501", "VENTAS BAR", "87654321X", true, nullptr, "10", "1234,56", "345,67",
     1874.06, 1234.56, 259.26, 345.67, 34.57},
    {"Gasto", "2002", "COMPRAS", "", false, "498,97", nullptr, nullptr, nullptr, 498.97, 412.37,
     86.60, 0, 0},
    {"Ingreso", "1003", nullptr, "87654321X", false, nullptr, nullptr, "500", nullptr, 605, 500,
     105, 0, 0, true},
};

// The boxes of our form (page, number) that the three invoices fill, the official box beside
// each:
//   [04] = 345,67 and [06] = 34,57 (10 %);
//   [07] = 1.234,56 + 500,00 = 1.734,56 and [09] = 259,26 + 105,00 = 364,26 (21 %);
//   [27] = [06] + [09] = 398,83 (total output VAT);
//   [28] = 412,37 and [29] = 86,60 (current goods), [45] = [29] = 86,60 (total deductible);
//   [46] = [27] - [45] = 312,23 and [71] = [46] x 100 % = 312,23 (the result).
struct Casilla303 {
    int hoja, numero;
    double valor;
    const char* oficial;
};
const Casilla303 kCasillas[] = {
    {1, 4, 345.67, "[04]"},  {1, 6, 34.57, "[06]"},   {1, 1, 1734.56, "[07]"},
    {1, 3, 364.26, "[09]"},  {1, 21, 398.83, "[27]"}, {1, 43, 412.37, "[28]"},
    {1, 22, 86.60, "[29]"},  {1, 27, 86.60, "[45]"},  {1, 28, 312.23, "[46]"},
    {4, 34, 312.23, "[71]"},
};

class PrimerTrimestre : public VentanasDePrueba {
protected:
    PrimerTrimestre() {
        Instalar();
        // What the program wires at start-up for this road.
        RegistrarVentanasDirecta();
        RegistrarImportaciones();
        RegistrarSalidaImpresos();
    }

    // The new taxpayer: its code, then every field in the order Enter takes, and Ctrl+G.
    void AltaContribuyente(EntradaDatos& v) {
        ASSERT_EQ(CampoConFoco(v, 41), 0);
        TeclearEnFoco(kCodigo);
        ASSERT_EQ(v.LbCodigo()->text(), kCodigo);
        for (int i = 1; i <= 41; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(CampoConFoco(v, 41), i);
            const Tecleado* t = nullptr;
            for (const Tecleado& c : kContribuyente)
                if (c.campo == i) t = &c;
            if (i == 16) {
                // The tax-office lookup has nothing to offer and says where the code is found.
                TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
                Reactivar(v);
                ASSERT_EQ(CampoConFoco(v, 41), 16);
            }
            const QString texto = t ? QString::fromUtf8(t->texto) : QString();
            if (i == 41) {
                // Saved from the last field: Enter would leave the fields for the check boxes.
                QTest::keyClicks(QApplication::focusWidget(), texto);
                TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
            } else if (t) {
                TeclearEnFoco(texto);
            } else {
                TeclaEnFoco(Qt::Key_Return);
            }
        }
    }

    // Its direct-estimation activity: a business (the new record's type), the epigraph of a bar
    // from the lookup (Ctrl+L), the premises and the date it started; saved with Ctrl+G and left
    // with Esc.
    void AltaActividad(Directa& w) {
        ASSERT_EQ(CampoConFoco(w, 56), 0);
        EXPECT_EQ(w.Cmp(0)->text(), QStringLiteral("EMPRESARIAL"));
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(w, 56), 1);
        {
            AlMostrarse<TipoEPIGRAFE> epigrafes([](TipoEPIGRAFE& l) {
                TeclearEnFoco(QStringLiteral("CAFÉS Y BARES"));
                EXPECT_EQ(QApplication::focusWidget(), l.List1());
                TeclaEnFoco(Qt::Key_Return);
                if (l.isVisible()) {
                    ADD_FAILURE() << "the epigraph list stays open";
                    l.reject();
                }
            });
            TeclaEnFoco(Qt::Key_L, Qt::ControlModifier);
            EXPECT_TRUE(epigrafes.vista);
        }
        Reactivar(w);
        ASSERT_EQ(CampoConFoco(w, 56), 1);
        EXPECT_EQ(w.Cmp(1)->text(), QStringLiteral("6732"));
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(w, 56), 2);
        EXPECT_EQ(w.Cmp(2)->text(), QStringLiteral("OTROS CAFÉS Y BARES"));
        TeclaEnFoco(Qt::Key_Return);
        for (const char* texto : {"CALLE MAYOR 7", "28013", "MADRID", "MADRID"})
            TeclearEnFoco(QString::fromUtf8(texto));
        // On past the regime, the coefficient, the quarters and the VAT regime (its default).
        for (int pasos = 0; pasos < 60 && CampoConFoco(w, 56) != 54; ++pasos)
            TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(w, 56), 54);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01-01-2016"));
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        TeclaEnFoco(Qt::Key_Escape);
    }

    static int Foco(const Movimientos& v) { return CampoConFoco(v, kCamposMov - 1); }

    // One invoice typed from the side field and saved with Ctrl+G.
    void Asentar(Movimientos& v, const Factura& f) {
        SCOPED_TRACE(f.dia);
        ASSERT_EQ(Foco(v), 4);
        const QString lado = QString::fromLatin1(f.lado);
        ASSERT_TRUE(v.LsCmp()->isVisible());
        if (v.Cmp(4)->text() != lado) {
            // The side from its open list: Down goes into it on the item after the one shown
            // ("Gasto", the last), Up goes back to "Ingreso".
            TeclaEnFoco(Qt::Key_Down);
            ASSERT_EQ(QApplication::focusWidget(), v.LsCmp());
            if (lado != u"Gasto") TeclaEnFoco(Qt::Key_Up);
        }
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(v.Cmp(4)->text(), lado);
        ASSERT_EQ(Foco(v), 5);
        EXPECT_EQ(v.Cmp(5)->text(), QStringLiteral("General"));
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(Foco(v), 6);
        TeclearEnFoco(QString::fromLatin1(f.dia));
        ASSERT_EQ(Foco(v), 7);
        if (f.conceptoNuevo) {
            guion.responder(Respuesta::Si, QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            TeclearEnFoco(QStringLiteral("1"));
            ASSERT_EQ(Foco(v), 8);
            EXPECT_EQ(v.Cmp(8)->text(), QString());
            TeclearEnFoco(QString::fromUtf8(f.conceptoNuevo));
        } else {
            TeclearEnFoco(QStringLiteral("1"));
            ASSERT_EQ(Foco(v), 8);
            TeclaEnFoco(Qt::Key_Return);
        }
        ASSERT_EQ(Foco(v), 9);
        const QString nif = QString::fromLatin1(f.nif);
        if (nif.isEmpty()) {
            // The NIF of the last entry stays, selected: it is deleted.
            if (!v.Cmp(9)->text().isEmpty()) TeclaEnFoco(Qt::Key_Backspace);
            TeclaEnFoco(Qt::Key_Return);
        } else if (f.clienteNuevo) {
            guion.responder(Respuesta::Si,
                            QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                   "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                    {.titulo = QStringLiteral("Nuevo"), .estilo = Dialogos::Botones::SiNo});
            TeclearEnFoco(nif);
            for (int i = 0; i < 10; ++i) {
                SCOPED_TRACE(kCliente[i].columna);
                ASSERT_EQ(Foco(v), 10 + i);
                TeclearEnFoco(QString::fromUtf8(kCliente[i].texto));
            }
        } else {
            TeclearEnFoco(nif);
            EXPECT_EQ(v.Cmp(10)->text(), QString::fromUtf8(kCliente[0].texto));
        }
        ASSERT_EQ(Foco(v), 20);
        if (f.raton) {
            // A click into the empty base selects the "0,00" it shows, so the digits typed
            // replace it; a click into another field takes the base.
            QTest::mouseClick(v.Cmp(29), Qt::LeftButton);
            ASSERT_EQ(Foco(v), 29);
            QTest::keyClicks(v.Cmp(29), QString::fromLatin1(f.base1));
            QTest::mouseClick(v.Cmp(21), Qt::LeftButton);
            ASSERT_EQ(Foco(v), 21);
            EXPECT_EQ(v.Cmp(29)->text(), QStringLiteral("500,00"));
        } else if (f.total) {
            TeclearEnFoco(QString::fromLatin1(f.total));
        } else {
            // Every field on the way to the second line, the invoice's series and number typed.
            const std::map<int, QString> tecleados = {
                {24, QStringLiteral("A")},          {25, QStringLiteral("2016-0001")},
                {29, QString::fromLatin1(f.base1)}, {36, QString::fromLatin1(f.tasa2)},
                {37, QString::fromLatin1(f.base2)},
            };
            for (int i = 20; i <= 37; ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(Foco(v), i);
                const auto t = tecleados.find(i);
                if (t != tecleados.end())
                    TeclearEnFoco(t->second);
                else
                    TeclaEnFoco(Qt::Key_Return);
            }
        }
        EXPECT_DOUBLE_EQ(ImporteDe(v.Cmp(20)->text()).aDouble(), f.importe);
        TeclaEnFoco(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(Foco(v), 4);
    }

    // The form window with the 303 loaded: imported (Alt+O), saved (Alt+G), its draft printed to
    // a PDF file from the output dialog (Alt+M, then Alt+B and the focused "Aceptar"), left
    // (Alt+S).
    void Hoja303(VentanaImpreso& f) {
        Reactivar(f);
        guion.responder(Respuesta::Si, QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
                    {.titulo = QStringLiteral("Importar Datos"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        TeclaEnFoco(Qt::Key_O, Qt::AltModifier);
        for (const Casilla303& c : kCasillas)
            mostrados << f.Impreso().campo(c.hoja, c.numero).ValorNume;
        TeclaEnFoco(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(f.EstadoCambios(), 0);
        {
            AlMostrarse<Imprimir> salida([&](Imprimir& d) {
                TeclaEnFoco(Qt::Key_B, Qt::AltModifier);
                EXPECT_TRUE(QTest::qWaitFor([&] { return d.opcion() == 3; }));
                // The option hands the focus to "Aceptar", which the space bar presses.
                EXPECT_EQ(QApplication::focusWidget(), d.CmOp(1));
                guion.responder(Respuesta::Si,
                                QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\r"
                                               "Pulse <No> para imprimir solo la hoja actual"));
                guion.responderTexto(pdf, QStringLiteral("Imprimir"));
                TeclaEnFoco(Qt::Key_Space);
                // After a draft the dialog stays open until it is left.
                EXPECT_TRUE(d.isVisible());
                TeclaEnFoco(Qt::Key_Escape);
                if (d.isVisible()) {
                    ADD_FAILURE() << "the output dialog stays open";
                    d.reject();
                }
            });
            TeclaEnFoco(Qt::Key_M, Qt::AltModifier);
            EXPECT_TRUE(salida.vista);
        }
        Reactivar(f);
        // Saved and not changed since: left without a question.
        TeclaEnFoco(Qt::Key_S, Qt::AltModifier);
    }

    // Where the draft is printed, and the boxes the window showed after the import.
    QString pdf;
    QList<double> mostrados;
};

// A bar's first quarter by a new user through the windows the program wires, with the keyboard
// alone: the taxpayer typed in full, its activity with an epigraph from the lookup, three
// invoices that make a concept and a client on the way, the 303 of the quarter imported and
// saved, its draft printed to a PDF file; then every value stored, and what the draft reads.
// The windows are opened as the main window's options open them.
TEST_F(PrimerTrimestre, DelContribuyenteAlBorradorConElTeclado) {
    {
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EntradaDatos v;
        v.show();
        Reactivar(v);
        ASSERT_TRUE(v.iniciar());
        AltaContribuyente(v);
        ASSERT_FALSE(HasFatalFailure());
        // A folder opens with a click on its tab: the window has no key for it.
        guion.responder(Respuesta::Si,
                        QStringLiteral("No existen registros. ¿Crear un registro ahora?"));
        EnCarpeta<Directa>(v, 3, [this](Directa& w) {
            AltaActividad(w);
            if (w.isVisible()) {
                ADD_FAILURE() << "the activity window stays open";
                w.descargar();
            }
        });
        ASSERT_EQ(CampoConFoco(v, 41), 41);
        TeclaEnFoco(Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    }
    // The invoices, in the entry window.
    {
        Movimientos v;
        v.show();
        Reactivar(v);
        // The window proposes the taxpayer last used.
        ASSERT_EQ(Foco(v), 0);
        EXPECT_EQ(v.Cmp(0)->text(), kCodigo);
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(Foco(v), 2);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Directa"));
        {
            AlMostrarse<BrwMnt> actividades(
                [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
            TeclaEnFoco(Qt::Key_Return);
            EXPECT_TRUE(actividades.vista);
        }
        Reactivar(v);
        EXPECT_EQ(v.Cmp(52)->text(), QStringLiteral("OTROS CAFÉS Y BARES"));
        ASSERT_EQ(Foco(v), 3);
        TeclaEnFoco(Qt::Key_Return);
        for (const Factura& f : kFacturas) {
            Asentar(v, f);
            ASSERT_FALSE(HasFatalFailure());
        }
        // Leaving the taxpayer keeps the new concepts and adds up the entries: Esc closes the
        // side's open list, the next one leaves.
        TeclaEnFoco(Qt::Key_Escape);
        TeclaEnFoco(Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    }
    // The 303 of the first quarter: chosen, imported, saved and its draft printed to a PDF file.
    pdf = instalacion.dir.ruta(QStringLiteral("borrador 303.pdf"));
    bool abierto = false;
    {
        // "Modelo 303" clicked in the main window, whose form window the start-up registers.
        RegistrarVentanaImpreso();
        Principal principal;
        AbrirPorSelector(
            QString(), QStringLiteral("1"),
            [&] { PulsarOpcion(principal, Opciones::ClaveLbOp(26)); },
            [&](VentanaImpreso& f) {
                abierto = true;
                Hoja303(f);
            },
            // The chooser proposes the taxpayer last used, with the focus: taken with Enter, and
            // the quarter typed.
            [](DialogoCodigos& s) {
                Reactivar(s);
                EXPECT_EQ(qobject_cast<SelecCodigo*>(&s), &s);
                EXPECT_EQ(s.Cmp(0)->text(), kCodigo);
                EXPECT_EQ(QApplication::focusWidget(), s.Cmp(0));
            });
    }
    ASSERT_TRUE(abierto);

    // Every box, question and dialog the road showed, whole and with its title.
    struct Visto {
        Tipo tipo;
        QString texto;
        const char* titulo;
    };
    const QString crear = QStringLiteral("No existen registros. ¿Crear un registro ahora?");
    const QString concepto =
        QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?");
    const Visto vistos[] = {
        {Tipo::Mensaje, crear, "Nuevo"},
        {Tipo::Mensaje,
         QStringLiteral("La lista de administraciones de la Agencia Tributaria no está disponible. "
                        "El código de su administración figura en cualquier notificación de la "
                        "Agencia: cinco cifras, las dos primeras las de la provincia."),
         "Información"},
        {Tipo::Mensaje, crear, "Nuevo"},
        {Tipo::Mensaje, concepto, "Nuevo"},
        {Tipo::Mensaje,
         QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n¿Desea dar de alta un "
                        "nuevo Cliente/Proveedor?"),
         "Nuevo"},
        {Tipo::Mensaje, concepto, "Nuevo"},
        {Tipo::Mensaje,
         QStringLiteral("Con la importación se inicializarán todos los campos. ¿Continuar?"),
         "Importar Datos"},
        // A first year with the program: there is no last year's file to carry a quota from.
        {Tipo::Mensaje,
         QStringLiteral("No se encuentra el fichero del ejercicio anterior (%1). No se ha "
                        "trasladado ninguna cuota a compensar de periodos anteriores; puede "
                        "escribirla en la casilla [67].")
             .arg(instalacion.datos() + QStringLiteral("RUK15.MDB")),
         "Importación"},
        {Tipo::Mensaje,
         QStringLiteral("\rPulse <Sí> para imprimir todas las hojas \r\rPulse <No> para imprimir "
                        "solo la hoja actual"),
         "Imprimir"},
        {Tipo::Imprimir, QString(), "Imprimir"},
    };
    ASSERT_EQ(guion.mostrados().size(), std::size(vistos))
        << guion.textos().join(u'\n').toStdString();
    for (qsizetype i = 0; i < guion.mostrados().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guion.mostrados()[i].tipo, vistos[i].tipo);
        EXPECT_EQ(guion.mostrados()[i].texto, vistos[i].texto);
        EXPECT_EQ(guion.mostrados()[i].titulo, QString::fromUtf8(vistos[i].titulo));
    }
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());

    // The taxpayer: every typed field whole, the list fields passed with Enter at the new
    // record's values, and every other text empty, not a blank.
    {
        Recordset t =
            Fila(DbGeneral, QStringLiteral("SELECT * FROM Contribuyentes WHERE Codigo = ?"));
        ASSERT_FALSE(t.eof());
        QHash<QString, QString> esperados = {
            {QStringLiteral("Codigo"), kCodigo},
            {QStringLiteral("IvaTrimestre4"), QStringLiteral("C")},
            {QStringLiteral("SociedadCivil"), QStringLiteral("No")},
            {QStringLiteral("CuentaCorrienteTributaria"), QStringLiteral("No")},
            {QStringLiteral("DomiciliaPago"), QStringLiteral("Sí")},
            {QStringLiteral("IVAMensual"), QStringLiteral("No")},
            {QStringLiteral("PagoHipoteca"), QStringLiteral("No")},
            {QStringLiteral("Moneda"), QStringLiteral("E")},
        };
        for (const Tecleado& c : kContribuyente)
            esperados.insert(QString::fromLatin1(c.columna), QString::fromUtf8(c.texto));
        const QList<DefinicionCampo> columnas = t.fields();
        for (int i = 0; i < columnas.size(); ++i) {
            if (columnas[i].tipo != TipoCampo::Texto && columnas[i].tipo != TipoCampo::Memo)
                continue;
            SCOPED_TRACE(columnas[i].nombre.toStdString());
            EXPECT_EQ(t.value(i).toString(), esperados.value(columnas[i].nombre));
        }
        EXPECT_EQ(t.value(QStringLiteral("Apl1")).toInt(), 1);
    }

    // The activity, with the quarter the entries added up: income 2.080,23 (the three bases of
    // the sales) and expenses 412,37; 5 % of the difference 1.667,86 is hard to justify, 83,39;
    // the net 1.584,47 at 20 % gives the instalment 316,89.
    qint64 actividad = 0;
    {
        Recordset a =
            Fila(DbDatos, QStringLiteral("SELECT * FROM [Actividades Directas] WHERE Codigo = ?"));
        ASSERT_FALSE(a.eof());
        actividad = a.value(QStringLiteral("Contador")).toLongLong();
        const std::pair<const char*, const char*> textos[] = {
            {"TipoActividad", "E"},
            {"Epigrafe", "6732"},
            {"Descripcion", "OTROS CAFÉS Y BARES"},
            {"Domicilio", "CALLE MAYOR 7"},
            {"CodigoPostal", "28013"},
            {"Poblacion", "MADRID"},
            {"Provincia", "MADRID"},
            {"Regimen", "S"},
            {"RegimenIVA", "G"},
            {"FechaAlta", "2016-01-01"},
        };
        for (const auto& [columna, valor] : textos)
            EXPECT_EQ(a.value(QString::fromLatin1(columna)).toString(), QString::fromUtf8(valor))
                << columna;
        const std::pair<const char*, double> importes[] = {
            {"CoeficienteGastos", 5},      {"IngresoTrimestre1", 2080.23},
            {"GastosTrimestre1", 412.37},  {"ImpCoefGasTrim1", 83.39},
            {"DifereEmpreTrim1", 1584.47}, {"ImporteTrimestre1", 316.89},
            {"CuotaTrimestre1", 316.89},
        };
        for (const auto& [columna, valor] : importes)
            EXPECT_DOUBLE_EQ(DineroGuardado(a.value(QString::fromLatin1(columna))), valor)
                << columna;
        a.moveNext();
        EXPECT_TRUE(a.eof());
    }

    // The concept made in the entry window, on both sides.
    {
        Recordset c = Fila(DbDatos, QStringLiteral("SELECT * FROM Conceptos WHERE Codigo = ?"));
        ASSERT_FALSE(c.eof());
        EXPECT_EQ(c.value(QStringLiteral("DescripcionIngreso1")).toString(),
                  QStringLiteral("VENTAS BAR"));
        EXPECT_EQ(c.value(QStringLiteral("DescripcionGasto1")).toString(),
                  QStringLiteral("COMPRAS"));
        for (const char* marca : {"RentaIngreso1", "IVAIngreso1", "347Ingreso1", "RentaGasto1",
                                  "IVAGasto1", "347Gasto1"})
            EXPECT_EQ(c.value(QString::fromLatin1(marca)).toString(), QStringLiteral("Sí"))
                << marca;
        EXPECT_EQ(c.value(QStringLiteral("DescripcionIngreso2")).toString(), QString());
    }

    // The client made in the entry window, with the name and address typed after it, and its
    // sales of the quarter: 1.874,06 + 605,00.
    qint64 cliente = 0;
    {
        Recordset c =
            Fila(DbDatos, QStringLiteral("SELECT * FROM ClientesProveedores WHERE Codigo = ?"));
        ASSERT_FALSE(c.eof());
        cliente = c.value(QStringLiteral("Contador")).toLongLong();
        EXPECT_EQ(c.value(QStringLiteral("Nif")).toString(), kNifCliente);
        for (const DatoCliente& d : kCliente)
            EXPECT_EQ(c.value(QString::fromLatin1(d.columna)).toString(),
                      QString::fromUtf8(d.texto))
                << d.columna;
        EXPECT_DOUBLE_EQ(DineroGuardado(c.value(QStringLiteral("VolumenVentas"))), 2479.06);
        EXPECT_DOUBLE_EQ(DineroGuardado(c.value(QStringLiteral("VolumenVentas1T"))), 2479.06);
        EXPECT_DOUBLE_EQ(DineroGuardado(c.value(QStringLiteral("PorcentajeIVA"))), 21);
        c.moveNext();
        EXPECT_TRUE(c.eof());
    }

    // The three entries, to the cent.
    {
        Recordset m = Fila(
            DbDatos, QStringLiteral("SELECT * FROM Movimientos WHERE Codigo = ? ORDER BY Fecha"));
        for (const Factura& f : kFacturas) {
            SCOPED_TRACE(f.dia);
            ASSERT_FALSE(m.eof());
            const QDate fecha(2016, QString::fromLatin1(f.dia).right(2).toInt(),
                              QString::fromLatin1(f.dia).left(2).toInt());
            EXPECT_EQ(m.value(QStringLiteral("Fecha")).toDate(), fecha);
            EXPECT_EQ(m.value(QStringLiteral("FechaFactura")).toDate(), fecha);
            EXPECT_EQ(m.value(QStringLiteral("TipoIG")).toString(),
                      QString(QChar::fromLatin1(f.lado[0])));
            EXPECT_EQ(m.value(QStringLiteral("TipoActividad")).toString(), QStringLiteral("D"));
            EXPECT_EQ(m.value(QStringLiteral("NumeroActividad")).toLongLong(), actividad);
            EXPECT_EQ(m.value(QStringLiteral("RegimenIva")).toString(), QStringLiteral("G"));
            EXPECT_EQ(m.value(QStringLiteral("ClaseMov")).toString(), QStringLiteral("+"));
            EXPECT_EQ(m.value(QStringLiteral("NumConcepto")).toInt(), 1);
            EXPECT_EQ(m.value(QStringLiteral("Concepto")).toString(),
                      f.lado[0] == 'I' ? QStringLiteral("VENTAS BAR") : QStringLiteral("COMPRAS"));
            EXPECT_EQ(m.value(QStringLiteral("NifClienteProveedor")).toString(),
                      QString::fromLatin1(f.nif));
            EXPECT_EQ(m.value(QStringLiteral("ContadorClienteProveedor")).toLongLong(),
                      *f.nif ? cliente : 0);
            const std::pair<const char*, double> importes[] = {
                {"ImporteFactura", f.importe},
                {"BaseImponible1", f.b1},
                {"CuotaIva1", f.c1},
                {"PorcentajeIva1", 21},
                {"BaseImponible2", f.b2},
                {"CuotaIva2", f.c2},
                {"PorcentajeIva2", f.tasa2 ? 10 : 0},
                {"Retencion", 0},
            };
            for (const auto& [columna, valor] : importes)
                EXPECT_DOUBLE_EQ(DineroGuardado(m.value(QString::fromLatin1(columna))), valor)
                    << columna;
            m.moveNext();
        }
        EXPECT_TRUE(m.eof());
    }

    // The 303: the boxes the window showed after the import, and the rows saved.
    ASSERT_EQ(mostrados.size(), std::size(kCasillas));
    for (qsizetype i = 0; i < mostrados.size(); ++i)
        EXPECT_DOUBLE_EQ(mostrados[i], kCasillas[i].valor) << kCasillas[i].oficial;
    QHash<QPair<int, int>, double> guardados;
    DbDatos.recorrerFilas(
        QStringLiteral("SELECT Hoja, IndexCampo, ValorNume FROM Liquidaciones WHERE Codigo = ? "
                       "AND Modelo = ? AND Tipo = ?"),
        {QString(u'E' + kCodigo), QStringLiteral("303E"), QStringLiteral("1")},
        [&](const QVector<QVariant>& f) {
            guardados.insert({f[0].toInt(), f[1].toInt()}, f[2].toDouble());
            return true;
        });
    for (const Casilla303& c : kCasillas) {
        ASSERT_TRUE(guardados.contains({c.hoja, c.numero})) << c.oficial;
        EXPECT_DOUBLE_EQ(guardados.value({c.hoja, c.numero}), c.valor) << c.oficial;
    }

    // The draft, read back from its PDF: the taxpayer's name and the result.
    QString leido;
    LeerPdf(pdf, leido);
    if (HasFatalFailure()) return;
    for (const char* esperado :
         {"GARCIA FERNANDEZ DE CORDOBA, ANA MARIA LUISA", "12345678Z", "1.734,56", "312,23"})
        EXPECT_TRUE(leido.contains(QString::fromUtf8(esperado))) << esperado;
}

// One keystroke, or a run of typed characters.
struct Pulsacion {
    Qt::Key tecla = Qt::Key_unknown;
    Qt::KeyboardModifiers estado = {};
    const char* texto = nullptr;
};
const Pulsacion kIntro{Qt::Key_Return};
const Pulsacion kAbajo{Qt::Key_Down};
const Pulsacion kGrabar{Qt::Key_G, Qt::ControlModifier};
Pulsacion Texto(const char* texto) { return {Qt::Key_unknown, {}, texto}; }

// The keys as fast as a user types them: each to the widget that has the focus when it comes,
// with nothing run in between (no wait, no pending event).
void TeclearDeCorrido(std::initializer_list<Pulsacion> pulsaciones) {
    for (const Pulsacion& p : pulsaciones) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco);
        if (p.texto)
            QTest::keyClicks(foco, QString::fromLatin1(p.texto));
        else
            QTest::keyClick(foco, p.tecla, p.estado);
    }
}

// A shop whose entries are typed in a row, as fast as the keys go.
class EntradasDeCorrido : public EscenarioVentanas {
protected:
    EntradasDeCorrido() : EscenarioVentanas(kCodigo) { RegistrarMovimientos(); }
};

// Three entries typed at speed with the keys of the entry window alone, the window opened from
// the main window's option: Enter from field to field; on a list field Enter keeps what it shows,
// a letter or Down picks another, and Enter takes it. Every row stores what was typed, a concept
// and a client made on the way included.
TEST_F(EntradasDeCorrido, TresEntradasSeGuardanComoSeTeclearon) {
    AltaTienda();
    ASSERT_FALSE(HasFatalFailure());
    const QString nuevoConcepto =
        QStringLiteral(" Codigo de Concepto no existe.\n\n¿Desea dar de alta un nuevo Concepto?");
    const Dialogos::Guion::Caja nuevo{.titulo = QStringLiteral("Nuevo"),
                                      .estilo = Dialogos::Botones::SiNo};
    guion.responder(Respuesta::Si, nuevoConcepto, nuevo);
    guion.responder(Respuesta::Si,
                    QStringLiteral(" No existe un Cliente-Proveedor con este NIF.\n\n"
                                   "¿Desea dar de alta un nuevo Cliente/Proveedor?"),
                    nuevo);
    guion.responder(Respuesta::Si, nuevoConcepto, nuevo);
    bool vista = false;
    {
        AlMostrarse<Movimientos> entradas([&](Movimientos& v) {
            vista = true;
            ASSERT_EQ(CampoConFoco(v), 0);
            v.Cmp(0)->selectAll();
            QTest::keyClicks(v.Cmp(0), kCodigo);
            {
                AlMostrarse<BrwMnt> actividades(
                    [](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
                TeclearDeCorrido({kIntro, kIntro});
                EXPECT_TRUE(actividades.vista);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return v.isActiveWindow(); }));
            ASSERT_EQ(CampoConFoco(v), 3);
            TeclearDeCorrido({kIntro});
            ASSERT_EQ(CampoConFoco(v), 4);
            TeclearDeCorrido({
                // A sale with a new concept and a new client: the side and the regime as shown.
                kIntro, kIntro, Texto("1501"), kIntro, Texto("1"), kIntro, Texto("VENTAS"), kIntro,
                Texto("87654321X"), kIntro, Texto("LUIS PEREZ"), kIntro, Texto("PZ"), kIntro,
                Texto("MAYOR"), kIntro, Texto("12"), kIntro, kIntro, kIntro, kIntro,
                Texto("28009"), kIntro, Texto("MADRID"), kIntro, Texto("MADRID"), kIntro,
                Texto("121"), kIntro, kIntro, kIntro, kIntro, Texto("A"), kIntro, Texto("0001"),
                kIntro, Texto("1"), kIntro, Texto("VENTA DE LIBROS"), kIntro, kGrabar,
                // A purchase without NIF: Down and Enter in the side's list take "Gasto", and
                // in the class's list the class after the one shown.
                kAbajo, kIntro, kIntro, Texto("2002"), kIntro, Texto("2"), kIntro,
                Texto("COMPRAS"), kIntro, {Qt::Key_Backspace}, kIntro, Texto("60,50"), kIntro,
                kIntro, kAbajo, kIntro, kIntro, kIntro, Texto("F-77"), kIntro, kIntro,
                Texto("MATERIAL"), kGrabar,
                // A sale under another regime to the client made above: "i" for the side, three
                // times Down in the regime's list.
                Texto("i"), kIntro, kAbajo, kAbajo, kAbajo, kIntro, Texto("3103"), kIntro,
                Texto("1"), kIntro, kIntro, Texto("87654321X"), kIntro, Texto("242"), kIntro,
                kIntro, kIntro, kIntro, kIntro, Texto("0002"), kGrabar,
            });
            EXPECT_EQ(CampoConFoco(v), 4);
            // Esc closes the side's list, the next one leaves.
            TeclearDeCorrido({{Qt::Key_Escape}, {Qt::Key_Escape}});
            EXPECT_FALSE(v.isVisible());
        });
        Principal principal;
        PulsarOpcion(principal, Opciones::ClaveLbOp(1));
    }
    ASSERT_TRUE(vista);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString()
                                 << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());

    qint64 cliente = 0;
    {
        Recordset c = Fila(DbDatos, QStringLiteral("SELECT * FROM ClientesProveedores WHERE "
                                                   "Codigo = ?"));
        ASSERT_FALSE(c.eof());
        cliente = c.value(QStringLiteral("Contador")).toLongLong();
        const std::pair<const char*, const char*> datos[] = {
            {"Nif", "87654321X"},   {"Nombre", "LUIS PEREZ"},  {"Siglas", "PZ"},
            {"Domicilio", "MAYOR"}, {"Numero", "12"},          {"Escalera", ""},
            {"Piso", ""},           {"Puerta", ""},            {"CodigoPostal", "28009"},
            {"Poblacion", "MADRID"}, {"Provincia", "MADRID"},
        };
        for (const auto& [columna, valor] : datos)
            EXPECT_EQ(c.value(QString::fromLatin1(columna)).toString(), QString::fromLatin1(valor))
                << columna;
        c.moveNext();
        EXPECT_TRUE(c.eof());
    }
    {
        Recordset c = Fila(DbDatos, QStringLiteral("SELECT * FROM Conceptos WHERE Codigo = ?"));
        ASSERT_FALSE(c.eof());
        EXPECT_EQ(c.value(QStringLiteral("DescripcionIngreso1")).toString(), QStringLiteral("VENTAS"));
        EXPECT_EQ(c.value(QStringLiteral("DescripcionGasto2")).toString(), QStringLiteral("COMPRAS"));
    }

    // Each row, column by column: what was typed, and what the window worked out from it.
    struct Esperado {
        const char* fecha;
        const char* tipoIG;
        const char* regimen;
        int concepto;
        const char* textoConcepto;
        bool conCliente;
        double total, base, cuota;
        const char* clase;
        const char* serie;
        const char* factura;
        int registro;
        const char* comentario;
    };
    const Esperado esperados[] = {
        {"2016-01-15", "I", "G", 1, "VENTAS", true, 121, 100, 21, "+", "A", "0001", 1,
         "VENTA DE LIBROS"},
        {"2016-02-20", "G", "G", 2, "COMPRAS", false, 60.5, 50, 10.5, "F", "", "F-77", 0,
         "MATERIAL"},
        {"2016-03-31", "I", "R", 1, "VENTAS", true, 242, 200, 42, "+", "", "0002", 0, ""},
    };
    Recordset m =
        Fila(DbDatos, QStringLiteral("SELECT * FROM Movimientos WHERE Codigo = ? ORDER BY Fecha"));
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.fecha);
        ASSERT_FALSE(m.eof());
        const QDate fecha = QDate::fromString(QString::fromLatin1(e.fecha), Qt::ISODate);
        EXPECT_EQ(m.value(QStringLiteral("Fecha")).toDate(), fecha);
        EXPECT_EQ(m.value(QStringLiteral("FechaFactura")).toDate(), fecha);
        const std::pair<const char*, QString> textos[] = {
            {"TipoActividad", QStringLiteral("D")},
            {"TipoIG", QString::fromLatin1(e.tipoIG)},
            {"RegimenIva", QString::fromLatin1(e.regimen)},
            {"Concepto", QString::fromLatin1(e.textoConcepto)},
            {"NifClienteProveedor", e.conCliente ? QStringLiteral("87654321X") : QString()},
            {"ClaseMov", QString::fromLatin1(e.clase)},
            {"SerieFactura", QString::fromLatin1(e.serie)},
            {"NumeroFactura", QString::fromLatin1(e.factura)},
            {"Comentario", QString::fromLatin1(e.comentario)},
            {"IvaDeducible1", QStringLiteral("Sí")},
            {"Metalico", QStringLiteral("No")},
        };
        for (const auto& [columna, valor] : textos)
            EXPECT_EQ(m.value(QString::fromLatin1(columna)).toString(), valor) << columna;
        EXPECT_EQ(m.value(QStringLiteral("NumConcepto")).toInt(), e.concepto);
        EXPECT_EQ(m.value(QStringLiteral("NumeroRegistro")).toInt(), e.registro);
        EXPECT_EQ(m.value(QStringLiteral("ContadorClienteProveedor")).toLongLong(),
                  e.conCliente ? cliente : 0);
        const std::pair<const char*, double> importes[] = {
            {"ImporteFactura", e.total}, {"Retencion", 0},      {"PorcentajeIva1", 21},
            {"BaseImponible1", e.base},  {"CuotaIva1", e.cuota}, {"BaseImponible2", 0},
        };
        for (const auto& [columna, valor] : importes)
            EXPECT_DOUBLE_EQ(DineroGuardado(m.value(QString::fromLatin1(columna))), valor)
                << columna;
        m.moveNext();
    }
    EXPECT_TRUE(m.eof());
}

} // namespace primer_trimestre
