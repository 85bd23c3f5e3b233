#include "maintenance/avisos.h"

#include "core/bases_datos.h"
#include "core/favoritos.h"
#include "core/rutinas_ventanas.h"
#include "core/tratar_error.h"
#include "maintenance/ventana_registro.h"
#include "platform/db/constantes_dao.h"
#include "platform/text/importe.h"
#include "platform/ui/reloj.h"

#include <QCursor>
#include <QListWidget>
#include <QMenu>

namespace {

const QString kModuloAvisos = QStringLiteral("Rutinas de Mantenimiento");
const QString kProcedimientoAvisos = QStringLiteral("AvisosMostrar()");

QString LineaAviso(const QString& modelo, const QString& falta) {
    return QStringLiteral("  Modelo ") + modelo + QStringLiteral(", ") + falta;
}

// A quarter's stored result: 0 and Null both mean that none is recorded.
bool ResultadoGrabado(const QVariant& valor) {
    if (valor.metaType() == QMetaType::fromType<Importe>()) return !valor.value<Importe>().esCero();
    return valor.toDouble() != 0;
}

} // namespace

bool EsResumenAnual(const QString& modelo) {
    // Whole codes: "80" or an empty model is no summary.
    static const QStringList kResumenes = {QStringLiteral("180"), QStringLiteral("190"),
                                           QStringLiteral("390"), QStringLiteral("347"),
                                           QStringLiteral("425")};
    return kResumenes.contains(modelo.trimmed());
}

QString ModeloHistorico(const QString& modelo) {
    const QString m = modelo.trimmed();
    return m == u"111" ? QStringLiteral("110") : m;
}

bool RegistraResultado(const QString& modelo) {
    static const QStringList kModelos = {QStringLiteral("110"), QStringLiteral("115"), QStringLiteral("130"),
                                         QStringLiteral("131"), QStringLiteral("303"), QStringLiteral("310"),
                                         QStringLiteral("311"), QStringLiteral("370"), QStringLiteral("371")};
    return kModelos.contains(ModeloHistorico(modelo));
}

int TrimestreEnPresentacion(int mes) {
    switch (mes) {
    case 4:
        return 1;
    case 7:
        return 2;
    case 10:
        return 3;
    case 1:
        return 4;
    default:
        return 0;
    }
}

QStringList AvisosModelo(const QString& modelo, const std::optional<TrimestresGrabados>& grabados,
                         int mes) {
    QStringList lineas;
    const int trimestre = TrimestreEnPresentacion(mes);
    if (trimestre == 0 || !RegistraResultado(modelo)) return lineas;
    if (EsResumenAnual(modelo)) {
        // The summary's result goes into the fourth quarter when it is recorded.
        if (mes == 1 && !(grabados && (*grabados)[3]))
            lineas.append(LineaAviso(modelo, QStringLiteral("falta el resumen anual")));
        return lineas;
    }
    if (!grabados) {
        lineas.append(LineaAviso(modelo, QStringLiteral("faltan todos los trimestres")));
        return lineas;
    }
    for (int i = trimestre; i >= 1; --i)
        if (!(*grabados)[i - 1])
            lineas.append(
                LineaAviso(modelo, QStringLiteral("falta el trimestre ") + QString::number(i)));
    return lineas;
}

void AvisosMostrar(const QString& codigo, QListWidget* lista) {
    if (!lista) return;
    lista->hide();
    const int mes = Hoy().month();
    if (TrimestreEnPresentacion(mes) == 0) return;

    PunteroEspera espera;
    lista->clear();
    const auto paso = [](auto&& accion) {
        return ConReintento(kModuloAvisos, kProcedimientoAvisos, QString(), accion);
    };
    std::optional<Recordset> avisos = paso([&] {
        // Jet gave the rows in the order of the primary key.
        return DbGeneral.openRecordset(
            QStringLiteral("SELECT Modelo FROM [Avisos] WHERE Codigo = ? ORDER BY Modelo"),
            {codigo}, TipoRecordset::Snapshot);
    });
    if (!avisos) return;
    Recordset& rs = *avisos;
    // A step given up leaves the list as it stands, hidden.
    bool completa = false;
    for (;;) {
        const std::optional<bool> fin = paso([&] { return rs.eof(); });
        if (!fin) break;
        if (*fin) {
            completa = true;
            break;
        }
        const std::optional<QString> modelo = paso([&] { return rs.value(0).toString(); });
        if (!modelo) break;
        const std::optional<std::optional<TrimestresGrabados>> grabados = paso([&] {
            std::optional<TrimestresGrabados> trimestres;
            // Earlier versions recorded the 111's results as "111": a quarter recorded under
            // either code is recorded.
            const QString codigoHistorico = ModeloHistorico(*modelo);
            QStringList codigos{codigoHistorico};
            if (codigoHistorico == u"110") codigos << QStringLiteral("111");
            for (const QString& m : codigos) {
                RsHistorico.seek(QStringLiteral("="), {codigo, m});
                if (RsHistorico.noMatch()) continue;
                if (!trimestres) trimestres.emplace();
                for (int i = 0; i < 4; ++i)
                    (*trimestres)[i] = (*trimestres)[i] ||
                                       ResultadoGrabado(RsHistorico.value(QStringLiteral("Trimestre") +
                                                                          QString::number(i + 1)));
            }
            return trimestres;
        });
        if (!grabados) break;
        lista->addItems(AvisosModelo(*modelo, *grabados, mes));
        if (!paso([&] { rs.moveNext(); })) break;
    }
    try {
        rs.close();
    } catch (const ErrorSistema&) {
        // Closing a read-only recordset has nothing left to lose.
    }
    if (completa && lista->count() > 0) {
        lista->show();
        lista->setCurrentRow(0);
    }
}

void MenuFavoritosVentana(VentanaRegistro& /*ventana*/) {
    // Shown where the pointer is, over the window whose tab was clicked.
    if (QMenu* menu = MenuFavoritos()) menu->popup(QCursor::pos());
}

void InstalarFavoritosAvisos() {
    Servicios().menuFavoritos = MenuFavoritosVentana;
    Servicios().avisosMostrar = AvisosMostrar;
}
