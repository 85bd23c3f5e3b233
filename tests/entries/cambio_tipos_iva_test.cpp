/*
 * Tests the conversion of client VAT and surcharge rates by CambiarTiposIva and its window
 * CambiarTipoIVA. Each confirmation question is answered by the scripted `guion`, and the rates
 * are read back from ClientesProveedores. The fixture adds clients with chosen rates and reads
 * them back as "iva/recargo" text. The install-file key RUK/CambiarTipoIVA is set once a run is
 * accepted, and after that the question takes its "de nuevo" wording. Failures are injected
 * through a callback that the conversion calls, which throws ErrorSistema; `informador` records
 * each report.
 */
#include "entries/cambio_tipos_iva.h"
#include "entries/libro_movimientos.h"
#include "libro_prueba.h"

#include "core/globales.h"
#include "platform/error_sistema.h"
#include "platform/ui/pantalla.h"

#include <QLabel>

namespace {

using Dialogos::Respuesta;

class CambioTiposIva : public LibroPrueba {
protected:
    // A client of another taxpayer with those default rates.
    qint64 Cliente(const char* iva, const char* recargo) {
        const qint64 c = AltaCliPro(DbDatos, QStringLiteral("OTRO"), QStringLiteral("B1"), QStringLiteral("No"));
        // The rates are overwritten after the client is added, so each case starts from exactly
        // the pair it gives.
        DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET PorcentajeIva = ?, "
                                       "PorcentajeRecargo = ? WHERE Contador = ?"),
                        {QVariant::fromValue(Euros(iva)), QVariant::fromValue(Euros(recargo)), c});
        return c;
    }
    QString Tipos(qint64 c) {
        // Both columns are read separately and joined with '/', so 21 and 5.2 give "21/5.2", the
        // form the expected strings use.
        return Dinero(Valor(QStringLiteral("SELECT PorcentajeIva FROM ClientesProveedores WHERE Contador = ?"), {c}))
                   .texto() +
               QLatin1Char('/') +
               Dinero(Valor(QStringLiteral("SELECT PorcentajeRecargo FROM ClientesProveedores WHERE Contador = ?"), {c}))
                   .texto();
    }
    // Stays empty until a run is answered Yes.
    QString Clave() { return instalacion.leerIni(QStringLiteral("RUK"), QStringLiteral("CambiarTipoIVA")); }
};

// The script matches its answers against these exact texts.
const QString kPrimera = QStringLiteral("¿Desea realizar la conversión de tipos de IVA para TODOS los clientes?");
const QString kOtraVez = QStringLiteral("¿Desea realizar de nuevo la conversión de tipos de IVA para TODOS los clientes?");
const QString kFin = QStringLiteral("La conversión de los tipos de IVA/Recargo equivalencia ha finalizado.");

// Old rates become new ones; every other rate stays; No changes nothing and leaves no mark.
TEST_F(CambioTiposIva, ConvierteSoloLosTiposAntiguos) {
    struct Caso {
        const char *iva, *recargo, *despues;
    };
    // Only 18/4 and 8/1 change, to 21/5.2 and 10/1.4; pairs already new, 4/0.5 and 0/0 are left as
    // they are.
    const Caso casos[] = {{"18", "4", "21/5.2"}, {"8", "1", "10/1.4"},   {"10", "1.4", "10/1.4"},
                          {"4", "0.5", "4/0.5"}, {"21", "5.2", "21/5.2"}, {"0", "0", "0/0"}};
    QList<qint64> clientes;
    for (const Caso& c : casos)
        clientes << Cliente(c.iva, c.recargo);
    // A client of another taxpayer: every taxpayer's clients are converted.
    const qint64 propio = AltaCliPro(DbDatos, kCodigoMov, QStringLiteral("X"), QStringLiteral("No"));
    // Only the VAT part of this client is set, so only that part is checked after the run.
    DbDatos.execute(QStringLiteral("UPDATE ClientesProveedores SET PorcentajeIva = 18 WHERE Contador = ?"), {propio});

    // Answered No: the first client keeps 18/4 and the key stays empty.
    guion.responder(Respuesta::No, kPrimera);
    CambiarTiposIva(DbDatos);
    EXPECT_EQ(Tipos(clientes[0]), QStringLiteral("18/4"));
    EXPECT_EQ(Clave(), QString());

    guion.responder(Respuesta::Si, kPrimera);
    guion.responder(Respuesta::Aceptar, kFin);
    CambiarTiposIva(DbDatos);
    for (int i = 0; i < clientes.size(); ++i)
        EXPECT_EQ(Tipos(clientes[i]), QString::fromLatin1(casos[i].despues)) << casos[i].iva;
    EXPECT_EQ(Tipos(propio).section(u'/', 0, 0), QStringLiteral("21"));
    EXPECT_EQ(Clave(), QStringLiteral("Sí"));

    // A rate keyed since is converted by the next run, which says "de nuevo".
    const qint64 nuevo = Cliente("8", "4");
    guion.responder(Respuesta::Si, kOtraVez);
    guion.responder(Respuesta::Aceptar, kFin);
    CambiarTiposIva(DbDatos);
    EXPECT_EQ(Tipos(nuevo), QStringLiteral("10/5.2"));
    // kPrimera was asked twice, once answered No and once Yes; kOtraVez was asked once, by the
    // third run.
    EXPECT_EQ(guion.textos().count(kPrimera), 2);
    EXPECT_EQ(guion.textos().count(kOtraVez), 1);
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
}

// A failure on any change is reported and leaves every rate as it was.
TEST_F(CambioTiposIva, UnFalloNoDejaLaConversionAMedias) {
    const qint64 c = Cliente("18", "4");
    // Run n throws at the n-th callback call, so each of the first four calls is made to fail
    // once.
    for (int n = 1; n <= 4; ++n) {
        // The mark is set before converting and stays after a failure.
        guion.responder(Respuesta::Si, n == 1 ? kPrimera : kOtraVez);
        int vista = 0;
        CambiarTiposIva(DbDatos, [&] {
            if (++vista == n)
                throw ErrorSistema(3146, QStringLiteral("Error de prueba"));
        });
        // Whichever call fails, the rates stay 18/4, so no part of the conversion is kept.
        EXPECT_EQ(Tipos(c), QStringLiteral("18/4")) << n;
        ASSERT_FALSE(informador.llamadas.isEmpty());
        EXPECT_EQ(informador.llamadas.last().procedimiento, QStringLiteral("IniProceso()"));
    }
    // Each failing run reports once, four reports in all, and none of them reaches kFin.
    EXPECT_EQ(informador.llamadas.size(), 4);
    EXPECT_FALSE(guion.textos().join(u'\n').contains(kFin));
    EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
}

// The window shows its progress label in the middle of the screen while it converts, and closes
// itself at the end whatever the answer; a failure leaves every rate as it was.
TEST_F(CambioTiposIva, LaVentanaConvierteYSeCierra) {
    const qint64 c = Cliente("18", "4");
    struct Caso {
        Respuesta respuesta;
        bool falla;
        const char* despues;
        const QString& pregunta; // a failed conversion leaves the mark set
    };
    const Caso casos[] = {{Respuesta::No, false, "18/4", kPrimera},
                          {Respuesta::Si, true, "18/4", kPrimera},
                          {Respuesta::Si, false, "21/5.2", kOtraVez}};
    // The screen size is fixed so the window's centre can be checked; it is given an empty size
    // again after the loop.
    Pantalla::Fijar(QSize(15000, 12000));
    for (const Caso& caso : casos) {
        QString rotulo;
        QPoint centro;
        bool visible = false;
        // The callback reads the window through this pointer, which is assigned once the window
        // exists and before it is shown.
        CambiarTipoIVA* abierta = nullptr;
        CambiarTipoIVA ventana(DbDatos, [&] {
            rotulo = abierta->cLbOper()->text();
            visible = abierta->isVisible();
            centro = abierta->frameGeometry().center();
            if (caso.falla)
                throw ErrorSistema(3146, QStringLiteral("Error de prueba"));
        });
        abierta = &ventana;
        guion.responder(caso.respuesta, caso.pregunta,
                        {.titulo = QStringLiteral("Cambio tipos IVA"),
                         .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
        // The end message is scripted only for a conversion that succeeds.
        if (caso.respuesta == Respuesta::Si && !caso.falla)
            guion.responder(Respuesta::Aceptar, kFin);
        // Showing the window and processing events runs the question and the conversion; the
        // window is hidden again by the time the checks are made.
        ventana.show();
        QApplication::processEvents();
        if (caso.respuesta == Respuesta::Si) {
            EXPECT_TRUE(visible);
            EXPECT_EQ(rotulo, QStringLiteral("Proceso para cambiar los tipos de IVA ..."));
            EXPECT_NEAR(centro.x(), 500, 1);
            EXPECT_NEAR(centro.y(), 400, 1);
        }
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_EQ(Tipos(c), QString::fromLatin1(caso.despues));
        EXPECT_EQ(informador.llamadas.size(), caso.falla ? 1 : 0);
        informador.llamadas.clear();
        EXPECT_TRUE(guion.agotado()) << guion.desajustes().join(u'\n').toStdString();
    }
    Pantalla::Fijar(QSize());
}

} // namespace
