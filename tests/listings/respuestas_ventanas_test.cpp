#include "libro_prueba_listados.h"

#include "core/agenda_telefonos.h"
#include "entries/buscar_actividad.h"
#include "listings/limites_actividad.h"
#include "listings/limites_listado.h"
#include "listings/limites_maestros.h"
#include "listings/ventana_limites.h"
#include "maintenance/brw_mnt.h"
#include "maintenance/selec_iva.h"

#include <QListWidget>
#include <QTableView>
#include <functional>

namespace {

// What a window answered and what its reader got, field by field.
struct Llegada {
    QStringList recibido;
    QStringList esperado;
};

// Every answer from one window to another that carries a user's text, with a separator a user
// can type in that text: the reader gets every field whole, the fields after it in their place,
// and codes trimmed and upper case.
class RespuestasEntreVentanas : public LibroListados {
protected:
    // The activity's browse answered with Enter on its only row.
    template <class Eleccion> Eleccion ConBrw(const std::function<Eleccion()>& buscar) {
        AlMostrarse<BrwMnt> rejilla([](BrwMnt& b) { QTest::keyClick(b.DbGrid(), Qt::Key_Return); });
        Eleccion e = buscar();
        EXPECT_TRUE(rejilla.vista);
        return e;
    }
};

TEST_F(RespuestasEntreVentanas, CadaCampoLlegaEntero) {
    const std::function<Llegada(const QString&)> respuestas[] = {
        // The entry window's and the daily generator's activity look-up.
        [&](const QString& texto) {
            DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET Descripcion = ?, "
                                           "RegimenIVA = ? WHERE Contador = ?"),
                            {texto, QStringLiteral("s"), actividad});
            const auto a = ConBrw<std::optional<ActividadElegida>>(
                [] { return BuscarActividadMov(nullptr, QStringLiteral("Directa"), kCodigoLibro); });
            return Llegada{a ? QStringList{QString::number(a->contador), a->descripcion, a->regimen}
                             : QStringList(),
                           {QString::number(actividad), texto, QStringLiteral("S")}};
        },
        // The listings' activity look-up: the epigraph for the header.
        [&](const QString& texto) {
            DbDatos.execute(QStringLiteral("UPDATE [Actividades Directas] SET Descripcion = ? "
                                           "WHERE Contador = ?"),
                            {texto, actividad});
            const auto a = ConBrw<std::optional<ActividadLimites>>([] {
                return BuscarActividadLimites(nullptr, QStringLiteral("Directa"), kCodigoLibro);
            });
            return Llegada{a ? QStringList{QString::number(a->contador), a->descripcion, a->epigrafe}
                             : QStringList(),
                           {QString::number(actividad), texto, QStringLiteral("659.4")}};
        },
        // The VAT register's, the sales books' and the journals' limits.
        [&](const QString& texto) {
            CamposLimites c;
            c.cmp[CampoLimites::Codigo] = kCodigoLibro;
            c.cmp[CampoLimites::TipoActividad] = QStringLiteral("Directa");
            c.cmp[CampoLimites::Concepto] = QStringLiteral("3");
            c.cmp[CampoLimites::Nif] = QStringLiteral("B1234567");
            c.cmp[CampoLimites::Desde] = QStringLiteral("01/04");
            c.cmp[CampoLimites::Hasta] = QStringLiteral("30/06");
            c.cmp[CampoLimites::Actividad] = texto;
            c.actividad = actividad;
            c.epigrafe = QStringLiteral("659.4");
            c.cliPro = 12;
            const LimitesLibro l = LimitesDeMov(RespuestaLimitesMov(c));
            return Llegada{{l.codigo, l.tipoActividad, QString::number(l.actividad), l.descripcion,
                            QString::number(l.concepto.value_or(-1)), l.nif,
                            QString::number(l.cliPro), l.epigrafe,
                            l.desde.toString(Qt::ISODate), l.hasta.toString(Qt::ISODate)},
                           {kCodigoLibro, QStringLiteral("D"), QString::number(actividad), texto,
                            QStringLiteral("3"), QStringLiteral("B1234567"), QStringLiteral("12"),
                            QStringLiteral("659.4"), QStringLiteral("2016-04-01"),
                            QStringLiteral("2016-06-30")}};
        },
        // The outlays' and provisions' limits: the taxpayer's name and the activity.
        [&](const QString& texto) {
            CamposLimites c;
            c.cmp[CampoLimites::Codigo] = kCodigoLibro;
            c.cmp[CampoLimites::Nombre] = QStringLiteral("Peña ") + texto;
            c.cmp[CampoLimites::TipoActividad] = QStringLiteral("Directa");
            c.cmp[CampoLimites::Actividad] = texto;
            c.cmp[CampoLimites::Nif] = QStringLiteral("B1234567");
            c.cmp[CampoLimites::Desde] = QStringLiteral("01/01");
            c.cmp[CampoLimites::Hasta] = QStringLiteral("31/12");
            c.actividad = actividad;
            const LimitesLibro l = LimitesDeSupProv(RespuestaLimitesSupProv(c));
            return Llegada{{l.codigo, l.nombre, l.descripcion, l.nif, QString::number(l.actividad),
                            l.hasta.toString(Qt::ISODate)},
                           {kCodigoLibro, QStringLiteral("Peña ") + texto, texto,
                            QStringLiteral("B1234567"), QString::number(actividad),
                            QStringLiteral("2016-12-31")}};
        },
        // The activity summaries' limits: description and regime.
        [&](const QString& texto) {
            const LimitesActividad l = LimitesDeActDir(
                RespuestaLimitesActDir(kCodigoLibro, QString::number(actividad), texto, QStringLiteral(" s")));
            return Llegada{{l.codigo, QString::number(l.actividad), l.descripcion, l.regimen},
                           {kCodigoLibro, QString::number(actividad), texto, QStringLiteral("S")}};
        },
        // The phone book's rows: "Llamar" dials the telephone, never the NIF.
        [&](const QString& texto) {
            DbDatos.execute(QStringLiteral("DELETE FROM ClientesProveedores"));
            DbDatos.execute(QStringLiteral("INSERT INTO ClientesProveedores (Codigo, Nif, Nombre, "
                                           "Telefono, Email) VALUES (?, ?, ?, ?, ?)"),
                            {kCodigoLibro, QStringLiteral("B1"), texto, QStringLiteral("600 11"),
                             QStringLiteral("bar@x.es")});
            const QList<EntradaAgenda> filas =
                LeerAgenda(DbDatos, QStringLiteral("ClientesProveedores"));
            return Llegada{filas.size() == 1 ? ColumnasAgenda(filas.first()) : QStringList(),
                           {texto, QStringLiteral("B1"), QStringLiteral("60011"),
                            QStringLiteral("bar@x.es"), QStringLiteral("ClientesProveedores")}};
        },
        // The list of VAT activities handed to the picker of the accumulation.
        [&](const QString& texto) {
            QWidget llamador;
            llamador.setProperty("Parametros", QStringList{QStringLiteral("659.4"), texto,
                                                           QStringLiteral("7"), QStringLiteral("A1"),
                                                           QStringLiteral("Otra"), QStringLiteral("9")});
            SelecIVA v(&llamador);
            v.show();
            QStringList lineas;
            for (int i = 0; i < v.LsLimites()->count(); ++i)
                lineas << v.LsLimites()->item(i)->text();
            v.LsLimites()->setCurrentRow(0);
            v.CmOp()->click();
            lineas << llamador.property("Parametros").toString();
            return Llegada{lineas,
                           {SelecIVA::LineaActividad(QStringLiteral("659.4"), texto),
                            SelecIVA::LineaActividad(QStringLiteral("A1"), QStringLiteral("Otra")),
                            QStringLiteral("7")}};
        },
    };
    // The separators the program ever joined answers with, and the others a user can type.
    const char* const separadores[] = {"|", ",", ";", "\t", "/", "-"};
    for (const char* s : separadores) {
        const QString texto = QStringLiteral("Libros %1 prensa").arg(QString::fromLatin1(s));
        for (size_t i = 0; i < std::size(respuestas); ++i) {
            SCOPED_TRACE(QStringLiteral("respuesta %1, «%2»").arg(i).arg(texto).toStdString());
            const Llegada l = respuestas[i](texto);
            EXPECT_EQ(l.recibido, l.esperado);
        }
    }
    EXPECT_TRUE(informador.llamadas.isEmpty());
}

} // namespace
