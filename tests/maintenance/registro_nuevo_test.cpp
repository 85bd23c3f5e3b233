#include "maintenance/registro_nuevo.h"

#include "apoyo/apoyo.h"
#include "core/globales.h"
#include "core/tratar_error.h"
#include "maintenance/diccionario_campos.h"
#include "platform/db/constantes_dao.h"
#include "platform/db/errores_jet.h"
#include "platform/db/espacio_trabajo.h"
#include "platform/text/importe.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kCodigo = QStringLiteral("'or''='");

// Records what reaches the reporter and answers as told (0 unless told otherwise).
class InformadorGrabador : public InformadorErrores {
public:
    struct Llamada {
        QString modulo;
        QString procedimiento;
        QString contexto;
        long numero;
    };
    InformadorGrabador() : anterior_(InformadorErroresActual()) { InstalarInformadorErrores(this); }
    ~InformadorGrabador() override { InstalarInformadorErrores(anterior_); }

    int tratar(const QString& modulo, const QString& procedimiento, const QString& contexto,
               const ErrorSistema& error) override {
        llamadas.append({modulo, procedimiento, contexto, error.numero()});
        return responder ? responder() : RespuestaError::Otro;
    }

    std::function<int()> responder;
    QList<Llamada> llamadas;

private:
    InformadorErrores* anterior_;
};

// The year's data database, fresh from the template the build made, in a private directory.
class RegistroNuevoPrueba : public ::testing::Test {
protected:
    RegistroNuevoPrueba() {
        QFile::copy(QStringLiteral(RUK_CARPETA_ANYO_CONSTRUIDA "/_RUK16.MDB"), ruta());
        QFile::setPermissions(ruta(), QFile::ReadOwner | QFile::WriteOwner);
        espacio.setEsperaBloqueo(0);
        bd = espacio.openDatabase(ruta(), false, false, conectar());
    }

    QString ruta() const { return dir.ruta(QStringLiteral("RUK16.MDB")); }
    static QString conectar() { return QStringLiteral(";pwd=") + kClaveBDPorDefecto; }

    // The window's recordset: the taxpayer's rows of its table.
    Recordset Abrir(const QString& tabla) {
        return bd.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(tabla),
                                {kCodigo});
    }

    // The rows stored for the taxpayer, as another reader finds them.
    long Filas(const QString& tabla) {
        Recordset rs = bd.openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(tabla), {kCodigo},
            TipoRecordset::Snapshot);
        if (rs.eof())
            return 0;
        rs.moveLast();
        return rs.recordCount();
    }

    // The one stored row: the code, the defaults given, and for every other column zero, an
    // empty text or Null by its type; a text column that refuses empty texts holds one blank.
    void ComprobarFila(const QString& tabla, const QList<ValorPorDefecto>& defectos) {
        Recordset rs = Abrir(tabla);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(QStringLiteral("Codigo")).toString(), kCodigo);
        for (const DefinicionCampo& c : rs.fields()) {
            SCOPED_TRACE(c.nombre.toStdString());
            const QVariant v = rs.value(c.nombre);
            auto d = std::find_if(defectos.begin(), defectos.end(),
                                  [&](const ValorPorDefecto& x) { return x.columna == c.nombre; });
            if (c.nombre == QLatin1String("Codigo") || c.nombre == QLatin1String("Contador"))
                continue;
            if (d != defectos.end()) {
                if (c.tipo == TipoCampo::Moneda)
                    EXPECT_EQ(v.value<Importe>(), Importe::desdeEntero(d->valor.toInt()));
                else
                    EXPECT_EQ(v.toString().toStdString(), d->valor.toString().toStdString());
            } else if (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo) {
                EXPECT_EQ(v.toString().toStdString(), c.permitirLongitudCero ? "" : " ");
            } else if (c.tipo == TipoCampo::Moneda) {
                EXPECT_EQ(v.value<Importe>(), Importe());
                EXPECT_FALSE(v.isNull());
            } else if (c.tipo >= TipoCampo::SiNo && c.tipo <= TipoCampo::Doble) {
                EXPECT_FALSE(v.isNull());
                EXPECT_EQ(v.toDouble(), 0.0);
            } else {
                EXPECT_TRUE(v.isNull());
            }
        }
        rs.moveNext();
        EXPECT_TRUE(rs.eof()) << "one row only";
    }

    const QString& TablaDe(const QString& ventana) {
        const DiccionarioVentana* d = DiccionarioDeVentana(ventana);
        EXPECT_NE(d, nullptr) << ventana.toStdString();
        static const QString ninguna;
        return d ? d->tablas.first() : ninguna;
    }

    DirectorioPrueba dir;
    EspacioTrabajo espacio;
    BaseDatos bd;
    InformadorGrabador informador;
};

} // namespace

// Each window's new record, as stored: its starting values in their columns, everything else
// empty by type.
TEST_F(RegistroNuevoPrueba, CadaVentanaGrabaSusValoresIniciales) {
    struct Caso {
        const char* ventana;
        QStringList columnas;
        QStringList valores; // as text; CoeficienteGastos is checked as a number below
    };
    const Caso casos[] = {
        {"Directa",
         {"TipoActividad", "Regimen", "CoeficienteGastos", "RegimenIVA"},
         {"E", "S", "5", "G"}},
        {"IVA", {"TipoActividad", "Regimen", "ActividadPrincipal"}, {"E", "G", "No"}},
        {"Socios", {"Siglas", "PagoHipoteca"}, {"CL", "No"}},
        {"CliPro", {"Siglas", "ArrendadoSiglas", "Baja", "Metalico"}, {"CL", "CALLE", "Sí", "No"}},
        {"BInversion", {"TipoInmovilizado", "TipoAmortizacion"}, {"2", "T"}},
        {"Agrarias", {"IndiceJovenes"}, {"No"}},
        {"IGIC", {"TipoActividad", "Regimen", "ActividadPrincipal"}, {"E", "S", "No"}},
        {"Representantes", {"Siglas"}, {"CL"}},
        {"Perceptores",
         {"Siglas", "CeutaMelilla", "ProlongacionLaboral", "MovilidadGeografica",
          "ViviendaHabitual"},
         {"CL", "No", "No", "No", "No"}},
        {"ModulosEmpre",
         {"RegimenIVA", "CeutaMelilla", "Local", "CapacidadCarga"},
         {"S", "No", "Sí", "No"}},
    };
    QStringList ventanas;
    for (const Caso& c : casos) {
        const QString ventana = QString::fromLatin1(c.ventana);
        SCOPED_TRACE(c.ventana);
        ventanas.append(ventana);
        QList<ValorPorDefecto> esperados;
        for (int i = 0; i < c.columnas.size(); ++i)
            esperados.append({c.columnas[i], c.valores[i]});
        const QList<ValorPorDefecto> defectos = DefectosRegistroNuevo(ventana);
        ASSERT_EQ(defectos.size(), esperados.size());
        for (int i = 0; i < defectos.size(); ++i)
            EXPECT_EQ(defectos[i].columna.toStdString(), esperados[i].columna.toStdString());
        const QString tabla = TablaDe(ventana);
        Recordset rs = Abrir(tabla);
        ASSERT_TRUE(AnadirRegistroNuevo(ventana, tabla, kCodigo, rs));
        ComprobarFila(tabla, esperados);
    }
    EXPECT_EQ(VentanasConDefectos(), ventanas);
    EXPECT_TRUE(informador.llamadas.isEmpty());

    // The expense coefficient is the number 5, as its D0202 field shows it.
    const QVariant coeficiente = Abrir(QStringLiteral("Actividades Directas"))
                                     .value(QStringLiteral("CoeficienteGastos"));
    EXPECT_EQ(coeficiente.value<Importe>(), Importe::desdeEntero(5));
}

// Any other window stores only the code, zeros, empty texts and Null dates, even in a table that
// has the columns another window gives values to.
TEST_F(RegistroNuevoPrueba, OtraVentanaNoDaValoresIniciales) {
    EXPECT_TRUE(DefectosRegistroNuevo(QStringLiteral("Conceptos")).isEmpty());
    for (const QString& ventana : VentanasConDefectos()) {
        const QString tabla = TablaDe(ventana);
        SCOPED_TRACE(tabla.toStdString());
        Recordset rs = Abrir(tabla);
        ASSERT_TRUE(AnadirRegistroNuevo(QStringLiteral("Conceptos"), tabla, kCodigo, rs));
        ComprobarFila(tabla, {});
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

// A column the table lacks is skipped without a word, and the values after it are still set. The
// table's texts refuse empty texts (an older table): they get one blank.
TEST_F(RegistroNuevoPrueba, ColumnaQueFaltaSeSalta) {
    bd.execute(QStringLiteral("CREATE TABLE [CliProAntigua] ([Codigo] TEXT(9), [Contador] COUNTER, "
                              "[Siglas] TEXT(2), [Baja] TEXT(2), [Metalico] TEXT(2), "
                              "[Nombre] TEXT(40), [VolumenCompras] CURRENCY)"));
    Recordset rs = Abrir(QStringLiteral("CliProAntigua"));
    ASSERT_TRUE(AnadirRegistroNuevo(QStringLiteral("CliPro"), QStringLiteral("CliProAntigua"),
                                    kCodigo, rs));
    EXPECT_TRUE(informador.llamadas.isEmpty());
    EXPECT_EQ(Abrir(QStringLiteral("CliProAntigua")).value(QStringLiteral("Nombre")),
              QVariant(QStringLiteral(" ")));
    QList<ValorPorDefecto> defectos = DefectosRegistroNuevo(QStringLiteral("CliPro"));
    defectos.removeIf([](const ValorPorDefecto& d) { return d.columna == "ArrendadoSiglas"; });
    ComprobarFila(QStringLiteral("CliProAntigua"), defectos);
}

// Any other fault in a starting value is reported, and nothing is stored.
TEST_F(RegistroNuevoPrueba, OtroFalloEnUnValorSeInforma) {
    bd.execute(QStringLiteral("CREATE TABLE [CliProEstrecha] ([Codigo] TEXT(9), "
                              "[Contador] COUNTER, [Siglas] TEXT(2), [Baja] TEXT(1))"));
    Recordset rs = Abrir(QStringLiteral("CliProEstrecha"));
    EXPECT_FALSE(AnadirRegistroNuevo(QStringLiteral("CliPro"), QStringLiteral("CliProEstrecha"),
                                     kCodigo, rs));
    ASSERT_EQ(informador.llamadas.size(), 1);
    EXPECT_EQ(informador.llamadas.first().numero, ErroresJet::CampoDemasiadoPequeno);
    EXPECT_EQ(informador.llamadas.first().contexto, "CliProEstrecha");
    EXPECT_EQ(Filas(QStringLiteral("CliProEstrecha")), 0);
}

// Another program holds the file while the record is stored: retry stores it once; any other
// answer stores nothing, and the record cannot be stored later by mistake.
TEST_F(RegistroNuevoPrueba, FalloAlGrabarReintentaOAbandona) {
    const QString tabla = QStringLiteral("Socios");
    struct Caso {
        int respuesta;
        bool grabado;
    };
    const Caso casos[] = {{RespuestaError::Reintentar, true},
                          {RespuestaError::Bloqueado, false},
                          {RespuestaError::Otro, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        bd.execute(QStringLiteral("DELETE * FROM Socios"));
        informador.llamadas.clear();
        EspacioTrabajo otro;
        BaseDatos suya = otro.openDatabase(ruta(), false, false, conectar());
        otro.beginTrans();
        suya.execute(QStringLiteral("INSERT INTO Representantes (Codigo) VALUES ('OTRO')"));
        informador.responder = [&] {
            otro.rollback();
            return c.respuesta;
        };

        Recordset rs = Abrir(tabla);
        EXPECT_EQ(AnadirRegistroNuevo(QStringLiteral("Socios"), tabla, kCodigo, rs), c.grabado);

        ASSERT_EQ(informador.llamadas.size(), 1);
        const InformadorGrabador::Llamada& ll = informador.llamadas.first();
        EXPECT_EQ(ll.modulo, "Rutinas de Mantenimiento");
        EXPECT_EQ(ll.procedimiento, "RegNuevoD");
        EXPECT_EQ(ll.contexto, tabla);
        EXPECT_TRUE(EsErrorBloqueo(ll.numero)) << ll.numero;
        EXPECT_EQ(rs.editMode(), ModoEdicion::Ninguno);
        if (!c.grabado) {
            // Nothing left half-added for a later update to store.
            EXPECT_EQ(NumeroError([&] { rs.update(); }), ErroresJet::UpdateSinEdicion);
        }
        EXPECT_EQ(Filas(tabla), c.grabado ? 1 : 0);
        if (c.grabado)
            ComprobarFila(tabla, DefectosRegistroNuevo(QStringLiteral("Socios")));
    }
}
