/*
 * Helpers for tests that load forms through the real engine. SinErrores takes the place of the
 * installed error reporter for as long as it lives, turning each reported error into a test
 * failure, and puts the previous reporter back when destroyed. ContribuyentePrueba builds a fixed
 * taxpayer record. CrearDatos copies a shared template database that holds only the Liquidaciones
 * table. CargarImpresoConstruido uses these: it fills the form's context, opens the built legal
 * database and a fresh data database, scripts the expected dialog, and loads the form through
 * ImpresoAlmacenado.
 */
#include "forms/apoyo/impreso_construido.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "forms/engine/impreso_almacenado.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/db/sql/traductor_sql.h"
#include "platform/ui/dialogos_guion.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The current reporter is read in the initializer before this object installs itself, so nested
// instances restore in reverse order.
SinErrores::SinErrores() : anterior_(InformadorErroresActual()) {
    InstalarInformadorErrores(this);
}

SinErrores::~SinErrores() {
    InstalarInformadorErrores(anterior_);
}

// The failure is recorded without aborting, so the engine goes on and later errors are reported
// too.
int SinErrores::tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
                       const ErrorSistema& error) {
    ADD_FAILURE() << modulo.toStdString() << " " << procedimiento.toStdString() << " "
                  << contexto.toStdString() << ": " << error.what();
    return 0;
}

RegistroMapa ContribuyentePrueba(bool mensual) {
    return RegistroMapa{
        {QStringLiteral("Nif"), QStringLiteral("12345678Z")},
        {QStringLiteral("Nombre"), QStringLiteral("ANA")},
        {QStringLiteral("Apellido1"), QStringLiteral("PEREZ")},
        {QStringLiteral("Apellido2"), QStringLiteral("GIL")},
        {QStringLiteral("Poblacion"), QStringLiteral("SORIA")},
        {QStringLiteral("IvaMensual"), mensual ? QStringLiteral("Sí") : QStringLiteral("No")},
        {QStringLiteral("BancoIBAN"), QStringLiteral("ES91")},
        {QStringLiteral("BancoEntidad"), QStringLiteral("2100")},
        {QStringLiteral("BancoOficina"), QStringLiteral("0418")},
        {QStringLiteral("BancoDC"), QStringLiteral("45")},
        {QStringLiteral("BancoCuenta"), QStringLiteral("0200051332")}};
}

BaseDatos CrearDatos(EspacioTrabajo& espacio, const QString& ruta) {
    // Made once per program and copied: each statement that makes the table is a commit the disk
    // syncs, and the tests of the returns load a form hundreds of times.
    static QTemporaryDir carpetaPlantilla;
    // The lambda runs only on the first call, using that call's espacio; later calls skip it and
    // just copy the file.
    static const QString plantilla = [&] {
        const QString r = carpetaPlantilla.filePath(QStringLiteral("RUK16.MDB"));
        QFile fichero(QStringLiteral(RUK_DATOS "/schema/RUK16.sql"));
        EXPECT_TRUE(fichero.open(QIODevice::ReadOnly));
        BaseDatos bd = espacio.createDatabase(r);
        // Only statements naming the [Liquidaciones] table followed by an opening parenthesis are
        // run; the rest of the schema is skipped.
        const QRegularExpression tabla(QStringLiteral(R"(\[Liquidaciones\]\s*\()"));
        for (const QString& sentencia :
             SqlJet::DividirSentencias(QString::fromUtf8(fichero.readAll())))
            if (tabla.match(sentencia).hasMatch()) bd.execute(sentencia);
        // Closed before any copy so the template on disk is complete.
        bd.close();
        return r;
    }();
    // QFile::copy does not overwrite an existing file, so each ruta must be a new path.
    EXPECT_TRUE(QFile::copy(plantilla, ruta));
    return espacio.openDatabase(ruta);
}

bool CargarImpresoConstruido(ImpresoCargado& impreso, const QString& modelo, const QString& periodo,
                             const RegistroDatos& contribuyente) {
    impreso.contexto.modelo = modelo;
    impreso.contexto.periodo = periodo;
    impreso.contexto.codigo = QStringLiteral("00012");
    impreso.contexto.tag = u'T' + modelo;
    // The context keeps a pointer to the caller's record, so that record must outlive every use of
    // impreso.
    impreso.contexto.contribuyente = &contribuyente;
    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos legal =
        espacio.openDatabase(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_LEGAL16.MDB"), false,
                             true, QStringLiteral(";pwd=") + kClaveBDPorDefecto);
    BaseDatos datos = CrearDatos(espacio, dir.ruta(QStringLiteral("RUK16.MDB")));
    Dialogos::Guion guion;
    // The earlier-period question is scripted only when the period has an earlier one.
    if (!PeriodoAnterior(periodo).isEmpty())
        guion.responder(Dialogos::Respuesta::Si, QStringLiteral("La declaración del periodo anterior no esta realizada, desea continuar."),
                    {.titulo = QStringLiteral("Información"),
                     .estilo = Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta});
    ImpresoAlmacenado almacen(espacio, datos, legal);
    // If AbrirFicheros fails, CargarImpreso is never tried and the dialog script is not checked.
    if (!almacen.AbrirFicheros() || !almacen.CargarImpreso(impreso)) return false;
    // An unused answer fails the test, so a period with an earlier one must actually ask the
    // question.
    EXPECT_TRUE(guion.agotado());
    return true;
}
