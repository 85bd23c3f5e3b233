#include "libro_prueba_listados.h"

#include "apoyo/bloqueo_externo.h"
#include "core/informador_errores.h"
#include "core/opciones.h"
#include "listings/limites_renum.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/ventana_registro.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <optional>
#include <sqlite3.h>

namespace limites_renum_ventanas {

using Dialogos::Respuesta;

// The reporter names the table it could not write.
const QString kBloqueado = QStringLiteral("Movimientos bloqueado(a) en estos momentos.");
constexpr int kInformacion = Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion;

// A script whose answer to the locked-file question can also let the lock go, as a user who waits
// for the other program before choosing Retry.
class GuionDeBloqueo : public Dialogos::Guion {
public:
    Respuesta mensaje(const QString& texto, int estilo, const QString& titulo) override {
        const Respuesta r = Guion::mensaje(texto, estilo, titulo);
        if (texto == kBloqueado && alResponder) alResponder(r);
        return r;
    }
    std::function<void(Respuesta)> alResponder;
};

class LimitesRenumVentanas : public LibroListados {
protected:
    LimitesRenumVentanas() {
        Servicios() = ServiciosMantenimiento();
        instalacion.grabarIni(QStringLiteral("UltimoCodigoRUK"), kCodigoLibro);
        Opciones::QuitarRegistros();
        RegistrarRenumeracion();
        // The three invoices of the book's example, an exempt one, and one whose first line is
        // not subject to VAT, which is no invoice.
        enero = Emitida("10-01-2016", "7");
        marzo = Emitida("05-03-2016", "8");
        febrero = Emitida("05-02-2016", "9");
        exenta = Emitida("20-02-2016", "1", "", "Ex");
        noSujeta = Emitida("21-02-2016", "5", "", "No");
    }
    ~LimitesRenumVentanas() override {
        Opciones::QuitarRegistros();
        Servicios() = ServiciosMantenimiento();
    }

    // "serie/número" of each entry, in the order given.
    QStringList Numeros(const QList<qint64>& contadores) {
        QStringList r;
        for (const qint64 c : contadores)
            DbDatos.recorrerFilas(QStringLiteral("SELECT SerieFactura, NumeroFactura FROM Movimientos "
                                                 "WHERE Contador = ?"),
                                  {c}, [&](const QVector<QVariant>& f) {
                                      r << f[0].toString() + u'/' + f[1].toString();
                                      return false;
                                  });
        return r;
    }
    QStringList Todas() { return Numeros({enero, febrero, exenta, marzo, noSujeta}); }

    // The window as the main window's option "Renumerar facturas" opens it, worked by accion.
    static void Abrir(const std::function<void(LimitesRenum&)>& accion) {
        const EntradaOpcion* opcion = Opciones::Buscar(Opciones::ClaveLbOp(38));
        ASSERT_TRUE(opcion);
        EXPECT_EQ(opcion->titulo, QStringLiteral("Renumerar facturas"));
        AlMostrarse<LimitesRenum> ventana(accion);
        Opciones::Abrir(opcion->apertura);
        EXPECT_TRUE(ventana.vista);
    }
    // Enter on the activity type, the taxpayer's one activity chosen in the browse; the window
    // active again.
    static void ElegirActividad(QWidget& ventana) {
        AlMostrarse<BrwMnt> actividades([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_TRUE(actividades.vista);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ventana.isActiveWindow(); }));
    }
    // From the proposed code to the first number, typed: the code confirmed, the activity chosen,
    // the issued invoices of the whole year.
    void Teclear(LimitesRenum& v, const QString& serie, const QString& numero) {
        ASSERT_EQ(CampoConFoco(v, 8), 0);
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(v, 8), 1);
        ElegirActividad(v);
        ASSERT_EQ(CampoConFoco(v, 8), 2);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Emitidas"));
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(v, 8), 3);
        EscribirEnFoco(QStringLiteral("0101"));
        EscribirEnFoco(QStringLiteral("3112"));
        ASSERT_EQ(CampoConFoco(v, 8), 5);
        EscribirEnFoco(serie);
        ASSERT_EQ(CampoConFoco(v, 8), 6);
        EscribirEnFoco(numero);
    }
    void Esperar(const QString& texto, const QString& titulo = QStringLiteral("Renumerar")) {
        guion.responder(Respuesta::Aceptar, texto, {.titulo = titulo, .estilo = kInformacion});
    }

    GuionDeBloqueo guion;
    qint64 enero = 0, febrero = 0, marzo = 0, exenta = 0, noSujeta = 0;
};

// The renumbering typed through the window opened by its option: the code proposed and confirmed,
// the activity from its browse, days, series and first number; the window says how many it
// renumbered and the entries hold the new numbers in date order, the exempt invoice among them.
TEST_F(LimitesRenumVentanas, RenumerarFacturasConElTeclado) {
    Esperar(QStringLiteral("Se han renumerado 4 facturas."));
    Abrir([&](LimitesRenum& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Renumeración de facturas"));
        EXPECT_EQ(v.Cmp(0)->text(), kCodigoLibro);
        EXPECT_EQ(v.Cmp(1)->text(), QStringLiteral("Directa"));
        EXPECT_TRUE(v.ImBrw(0)->isVisible());
        EXPECT_TRUE(v.Cmp(8)->text().isEmpty());
        Teclear(v, QStringLiteral("A"), QStringLiteral("101"));
        EXPECT_EQ(v.Cmp(7)->text(), QStringLiteral("Peña Ibáñez, Núria"));
        EXPECT_EQ(v.Cmp(8)->text(), QStringLiteral("Librería|G"));
        EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("01/01"));
        EXPECT_EQ(v.Cmp(4)->text(), QStringLiteral("31/12"));
        ASSERT_EQ(QApplication::focusWidget(), v.CmOp(1));
        TeclaEnFoco(Qt::Key_Space);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(Todas(), QStringList({"A/101", "A/102", "A/103", "A/104", "/5"}));
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The checks of the window: at Enter under "Información", at acceptance under "Validar", each with
// the focus where the user mends it; a plan refused keeps the window open at the field to mend;
// nothing is written until the renumbering runs.
TEST_F(LimitesRenumVentanas, ComprobacionesYRechazos) {
    // The first quarter's invoices of series A but one of series B, and 103 of series A held
    // after the quarter.
    for (const qint64 c : {enero, febrero, exenta, marzo})
        DbDatos.execute(QStringLiteral("UPDATE Movimientos SET SerieFactura = 'A' WHERE Contador = ?"), {c});
    const qint64 serieB = Emitida("06-03-2016", "2", "B");
    const qint64 ocupada = Emitida("12-04-2016", "103", "A");
    const QStringList antes = Numeros({enero, febrero, exenta, marzo, serieB, ocupada});
    Esperar(QStringLiteral("El código no existe."), QStringLiteral("Información"));
    Esperar(QStringLiteral("La fecha es incorrecta. "), QStringLiteral("Información"));
    Esperar(QStringLiteral("La fecha es incorrecta. "), QStringLiteral("Información"));
    Esperar(QStringLiteral("No se ha seleccionado ninguna actividad."), QStringLiteral("Validar"));
    Esperar(QStringLiteral("El número de factura ha de estar informado."), QStringLiteral("Validar"));
    Esperar(QStringLiteral("La fecha inicial no puede ser mayor que la fecha final."), QStringLiteral("Validar"));
    Esperar(QStringLiteral("Las facturas de los límites tienen series distintas (A, B): indique la serie."));
    Esperar(QStringLiteral("El número 103 ya lo tiene la factura del 12-04-2016, fuera de los límites."));
    Esperar(QStringLiteral("No existen facturas a renumerar con estos límites"));
    Abrir([&](LimitesRenum& v) {
        // A code that does not exist keeps the focus; the code takes no quote.
        v.Cmp(0)->selectAll();
        QTest::keyClicks(v.Cmp(0), QStringLiteral("Z'9"));
        EXPECT_EQ(v.Cmp(0)->text(), QStringLiteral("Z9"));
        TeclaEnFoco(Qt::Key_Return);
        EXPECT_EQ(CampoConFoco(v, 8), 0);
        v.Cmp(0)->setText(kCodigoLibro);
        TeclaEnFoco(Qt::Key_Return);
        ASSERT_EQ(CampoConFoco(v, 8), 1);
        // A day: 3103 becomes 31/03, 3102 and nothing at all are refused.
        v.Cmp(3)->setFocus();
        EscribirEnFoco(QStringLiteral("3102"));
        EXPECT_TRUE(v.Cmp(3)->text().isEmpty());
        EXPECT_EQ(CampoConFoco(v, 8), 3);
        EscribirEnFoco(QString());
        EXPECT_EQ(CampoConFoco(v, 8), 3);
        EscribirEnFoco(QStringLiteral("3103"));
        EXPECT_EQ(v.Cmp(3)->text(), QStringLiteral("31/03"));
        EXPECT_EQ(CampoConFoco(v, 8), 4);
        EscribirEnFoco(QStringLiteral("0101"));
        // No activity chosen yet.
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v, 8), 1);
        ElegirActividad(v);
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v, 8), 6);
        v.Cmp(6)->setText(QStringLiteral("101"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_EQ(CampoConFoco(v, 8), 3);
        v.Cmp(3)->setText(QStringLiteral("01/01"));
        v.Cmp(4)->setText(QStringLiteral("31/03"));
        // Series A and B within the limits, and no series given.
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(CampoConFoco(v, 8), 5);
        // Series A from 101: the fifth invoice would be 103's.
        EscribirEnFoco(QStringLiteral("A"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(CampoConFoco(v, 8), 6);
        EXPECT_EQ(Numeros({enero, febrero, exenta, marzo, serieB, ocupada}), antes);
        // Another kind of activity asks for its activity again; a day with no invoice ends it.
        v.Cmp(1)->setText(QStringLiteral("Mod.Empre."));
        EXPECT_TRUE(v.Cmp(8)->text().isEmpty());
        v.Cmp(1)->setText(QStringLiteral("Directa"));
        v.Cmp(1)->setFocus();
        ElegirActividad(v);
        v.Cmp(3)->setText(QStringLiteral("01/01"));
        v.Cmp(4)->setText(QStringLiteral("01/01"));
        QTest::mouseClick(v.CmOp(1), Qt::LeftButton);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(Numeros({enero, febrero, exenta, marzo, serieB, ocupada}), antes);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString()
                                 << guion.desajustes().join(u'\n').toStdString();
}

// Another program holding the data file: Retry, once it let go, renumbers them all; Cancel rolls
// the renumbering back, says so and leaves every number as it was.
TEST_F(LimitesRenumVentanas, EntradaBloqueadaReintentarOCancelar) {
    InformadorInteractivo interactivo;
    InstalarInformadorErrores(&interactivo);
    std::optional<BloqueoExterno> bloqueo;
    guion.alResponder = [&](Respuesta r) {
        if (r == Respuesta::Reintentar) bloqueo.reset();
    };
    const QStringList antes = Todas();
    const Dialogos::Guion::Caja pregunta{.titulo = QStringLiteral("Información"),
                                         .estilo = Dialogos::Botones::ReintentarCancelar +
                                                   Dialogos::Icono::Pregunta};
    struct Caso {
        Respuesta respuesta;
        const char* aviso;
        QStringList numeros;
    };
    const Caso casos[] = {
        {Respuesta::Cancelar, "No se ha renumerado ninguna factura.", antes},
        {Respuesta::Reintentar, "Se han renumerado 4 facturas.", {"/201", "/202", "/203", "/204", "/5"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.respuesta));
        guion.responder(c.respuesta, kBloqueado, pregunta);
        Esperar(QString::fromUtf8(c.aviso));
        Abrir([&](LimitesRenum& v) {
            Teclear(v, QString(), QStringLiteral("201"));
            bloqueo.emplace(instalacion.datos() + QStringLiteral("RUK16.MDB"));
            TeclaEnFoco(Qt::Key_Space);
            EXPECT_FALSE(v.isVisible());
        });
        bloqueo.reset();
        EXPECT_EQ(Espacio().transactionLevel(), 0);
        EXPECT_EQ(Todas(), c.numeros);
    }
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
    InstalarInformadorErrores(&informador);
}

// "&Salir" and Esc change nothing.
TEST_F(LimitesRenumVentanas, SalirNoCambiaNada) {
    const QStringList antes = Todas();
    for (const bool escape : {false, true}) {
        Abrir([&](LimitesRenum& v) {
            Teclear(v, QStringLiteral("A"), QStringLiteral("101"));
            if (escape) {
                v.Cmp(6)->setFocus();
                TeclaEnFoco(Qt::Key_Escape);
            } else {
                QTest::mouseClick(v.CmOp(0), Qt::LeftButton);
            }
            EXPECT_FALSE(v.isVisible());
        });
    }
    EXPECT_EQ(Todas(), antes);
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

// The keys of a list field: Delete keeps the value chosen from the list, where it deletes in
// another field; Down goes into the value list shown under the field.
TEST_F(LimitesRenumVentanas, TeclasDeLosCamposDeLista) {
    Abrir([&](LimitesRenum& v) {
        v.Cmp(2)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.LsCmp()->isVisible(); }));
        v.Cmp(2)->setCursorPosition(0);
        TeclaEnFoco(Qt::Key_Delete);
        EXPECT_EQ(v.Cmp(2)->text(), QStringLiteral("Emitidas"));
        TeclaEnFoco(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), v.LsCmp());

        v.Cmp(5)->setFocus(Qt::OtherFocusReason);
        EXPECT_FALSE(v.LsCmp()->isVisible());
        v.Cmp(5)->setText(QStringLiteral("B"));
        v.Cmp(5)->setCursorPosition(0);
        TeclaEnFoco(Qt::Key_Delete);
        EXPECT_TRUE(v.Cmp(5)->text().isEmpty());
        TeclaEnFoco(Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_TRUE(guion.agotado()) << guion.textos().join(u'\n').toStdString();
}

} // namespace limites_renum_ventanas
