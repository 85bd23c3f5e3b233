#include "core/bases_datos.h"

#include "core/informador_errores.h"
#include "core/rutinas_gen.h"
#include "core/rutinas_tablas.h"
#include "instalacion_prueba.h"
#include "platform/db/errores_jet.h"
#include "platform/sistema/bloqueo_fichero.h"
#include "platform/ui/dialogos_guion.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using Dialogos::Respuesta;

namespace {

class BasesDatos : public ::testing::Test {
protected:
    BasesDatos() { instalacion_.sembrar(); }

    void estropear(const QString& ruta) {
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(4096, 'x'));
    }

    InstalacionPrueba instalacion_;
};

} // namespace

// Historico is created with its primary index when missing, and found at the next opening.
TEST_F(BasesDatos, CreaHistoricoUnaSolaVez) {
    {
        EspacioTrabajo espacio;
        BaseDatos general =
            espacio.openDatabase(instalacion_.datos() + QStringLiteral("GEN16.MDB"), false, false,
                                 ConectarConClave());
        BorrarTabla(general, QStringLiteral("Historico"));
        general.close();
    }
    InformadorGrabador informador;
    bool informesCerrados = false;
    InstalarCerrarInformes([&] { informesCerrados = true; });

    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    EXPECT_EQ(RsHistorico.index(), QStringLiteral("Principal"));
    EXPECT_EQ(ConexionesInformes.ConRuk, instalacion_.datos() + QStringLiteral("RUK16.MDB"));
    for (int i = 0; i < 2; ++i) {
        RsHistorico.addNew();
        RsHistorico.setValue(QStringLiteral("Codigo"), QStringLiteral("A1"));
        RsHistorico.setValue(QStringLiteral("Modelo"), QStringLiteral("303"));
        if (i == 0) {
            RsHistorico.update();
        } else {
            // The index is the table's primary key: a second row for the same code and model
            // is refused.
            try {
                RsHistorico.update();
                ADD_FAILURE() << "clave duplicada aceptada";
            } catch (const ErrorSistema& e) {
                EXPECT_EQ(e.numero(), ErroresJet::ValoresDuplicados);
            }
            RsHistorico.cancelUpdate();
        }
    }

    CerrarBDs();
    EXPECT_TRUE(informesCerrados);
    EXPECT_FALSE(DbGeneral.isOpen());
    EXPECT_TRUE(ConexionesInformes.ConGen.isEmpty());

    ASSERT_EQ(AbrirBDs(), kBDsAbiertas);
    EXPECT_EQ(RsHistorico.recordCount(), 1);
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A locked data database retried: only its own step runs again. The general database is moved
// away meanwhile, so that opening it again would fail.
TEST_F(BasesDatos, ReintentoRepiteSoloElPasoFallido) {
    BloqueoFichero otroPrograma;
    ASSERT_TRUE(otroPrograma.tomar(instalacion_.datos() + QStringLiteral("RUK16.MDB"), true));
    InformadorGrabador informador;
    informador.responder = [&](const InformadorGrabador::Llamada&) {
        if (!otroPrograma.tomado()) return RespuestaError::Otro; // one retry only
        otroPrograma.soltar();
        QFile::rename(instalacion_.datos() + QStringLiteral("GEN16.MDB"),
                      instalacion_.datos() + QStringLiteral("otro.MDB"));
        return RespuestaError::Reintentar;
    };

    EXPECT_EQ(AbrirBDs(), kBDsAbiertas);
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas[0].procedimiento, QStringLiteral("AbrirBDs%()"));
    EXPECT_EQ(informador.llamadas[0].contexto, instalacion_.datos() + QStringLiteral("RUK16.MDB"));
    EXPECT_TRUE(RsContribuyentes.isOpen());
    EXPECT_TRUE(RsSocios.isOpen());
}

// Through the program's own reporter: a lock whose retry is cancelled answers 1 with what was
// opened left open; a damaged database answers 2 after saying so.
TEST_F(BasesDatos, BloqueoCanceladoYBaseDefectuosa) {
    InformadorInteractivo interactivo;
    InformadorErrores* anterior = InformadorErroresActual();
    InstalarInformadorErrores(&interactivo);
    {
        BloqueoFichero otroPrograma;
        ASSERT_TRUE(otroPrograma.tomar(instalacion_.datos() + QStringLiteral("RUK16.MDB"), true));
        Dialogos::Guion guion;
        const QString bloqueado =
            instalacion_.datos() + QStringLiteral("RUK16.MDB bloqueado(a) en estos momentos.");
        const Dialogos::Guion::Caja caja{
            .titulo = QStringLiteral("Información"),
            .estilo = Dialogos::Botones::ReintentarCancelar + Dialogos::Icono::Pregunta};
        guion.responder(Respuesta::Reintentar, bloqueado, caja)
            .responder(Respuesta::Cancelar, bloqueado, caja);
        EXPECT_EQ(AbrirBDs(), RespuestaError::Bloqueado);
        EXPECT_TRUE(guion.agotado());
        EXPECT_TRUE(DbGeneral.isOpen());
        EXPECT_FALSE(DbDatos.isOpen());
    }
    CerrarBDs();
    estropear(instalacion_.datos() + QStringLiteral("GEN16.MDB"));
    {
        Dialogos::Guion guion;
        EXPECT_EQ(AbrirBDs(), RespuestaError::Defectuosa);
        EXPECT_TRUE(guion.textos().join(u'\n').contains(QStringLiteral("GEN16.MDB está defectuosa")));
        EXPECT_TRUE(guion.agotado());
    }
    InstalarInformadorErrores(anterior);
}

// A valid database exists and opens with the installation's password; nothing is reported.
TEST_F(BasesDatos, BDValida) {
    const QString otra = instalacion_.dir.ruta(QStringLiteral("otra.MDB"));
    {
        EspacioTrabajo espacio;
        espacio.createDatabase(otra, QStringLiteral(";pwd=secreta")).close();
    }
    estropear(instalacion_.dir.ruta(QStringLiteral("rota.MDB")));
    InformadorGrabador informador;
    struct Caso {
        QString ruta;
        QString clave; // [General] ClaveBD
        bool valida;
    };
    const Caso casos[] = {
        {instalacion_.datos() + QStringLiteral("GEN16.MDB"), QString(), true},
        {instalacion_.datos() + QStringLiteral("GEN16.MDB"), QStringLiteral("secreta"), false},
        {otra, QString(), false},
        {otra, QStringLiteral("secreta"), true},
        {instalacion_.dir.ruta(QStringLiteral("rota.MDB")), QString(), false},
        {instalacion_.dir.ruta(QStringLiteral("falta.MDB")), QString(), false},
        {instalacion_.datos(), QString(), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.ruta + u' ' + c.clave));
        instalacion_.grabarIni(QStringLiteral("ClaveBD"), c.clave);
        EXPECT_EQ(BDValida(c.ruta), c.valida);
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// The scratch database: made when missing; a damaged one made again, empty; one that cannot be
// made again ends with the notice instead of looping.
TEST_F(BasesDatos, AbrirBDTemp) {
    InformadorGrabador informador;
    informador.responder = [](const InformadorGrabador::Llamada& llamada) {
        return EsErrorDefectuosa(llamada.numero) ? RespuestaError::Defectuosa
                                                 : RespuestaError::Otro;
    };
    const QString ruta = RutaTemporal();
    EXPECT_TRUE(ruta.startsWith(instalacion_.dir.ruta(QStringLiteral("run/"))));
    {
        Dialogos::Guion guion;
        ASSERT_TRUE(AbrirBDTemp(ruta, DbTemporal));
        EXPECT_TRUE(DbTemporal.isOpen());
        EXPECT_EQ(QFileInfo(ruta).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
        DbTemporal.close();

        estropear(ruta);
        ASSERT_TRUE(AbrirBDTemp(ruta, DbTemporal));
        EXPECT_TRUE(DbTemporal.isOpen());
        EXPECT_EQ(informador.llamadas.size(), 1);
        EXPECT_TRUE(guion.mostrados().isEmpty());
        DbTemporal.close();
    }
    // A directory where the file should be: neither removed nor opened.
    const QString imposible = instalacion_.dir.ruta(QStringLiteral("VUBTemp.MDB"));
    QDir().mkpath(imposible);
    informador.llamadas.clear();
    Dialogos::Guion guion;
    guion.responder(Respuesta::Aceptar,
                    QStringLiteral("Por algún motivo el archivo ") + imposible +
                        QStringLiteral(" se ha quedado bloqueado. Le aconsejamos que reinicialice "
                                       "el ordenador.\n\nSi después de reiniciar el problema aún "
                                       "persiste anote este error y contacte con VUB."),
                    {.titulo = QStringLiteral("Información")});
    EXPECT_FALSE(AbrirBDTemp(imposible, DbTemporal));
    EXPECT_EQ(informador.llamadas.size(), 2);
    EXPECT_TRUE(guion.agotado());
}

// Each running copy has a scratch database of its own, in a private folder of the scratch
// directory; at shutdown it goes with its folder, and another copy's stays.
TEST_F(BasesDatos, TemporalPropioDeCadaCopia) {
    const QString temporal = DirectorioTemporal();
    const QString otraCopia = temporal + QStringLiteral("Ruk-otra/VUBTemp.MDB");
    QDir().mkpath(temporal + QStringLiteral("Ruk-otra"));
    QFile(otraCopia).open(QIODevice::WriteOnly);
    QFile(temporal + QStringLiteral("VUBTemp.MDB")).open(QIODevice::WriteOnly);

    const QString ruta = RutaTemporal();
    const QFileInfo carpeta(QFileInfo(ruta).absolutePath());
    EXPECT_EQ(carpeta.absolutePath() + u'/', temporal);
    EXPECT_NE(ruta, otraCopia);
    EXPECT_EQ(carpeta.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::Permissions());
    EXPECT_EQ(RutaTemporal(), ruta);
    Dialogos::Guion guion;
    ASSERT_TRUE(AbrirBDTemp(ruta, DbTemporal));
    DbTemporal.close();
    BorrarTemporal();
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(QFileInfo::exists(carpeta.absoluteFilePath()));
    EXPECT_TRUE(QFileInfo::exists(otraCopia));
    EXPECT_TRUE(QFileInfo::exists(temporal + QStringLiteral("VUBTemp.MDB")));
}
