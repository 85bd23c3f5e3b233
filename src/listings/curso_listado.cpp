#include "listings/curso_listado.h"

#include "core/bases_datos.h"
#include "core/contribuyente_actual.h"
#include "core/en_proceso.h"
#include "core/rutinas_ventanas.h"
#include "platform/db/constantes_dao.h"
#include "platform/report/fuente_filas.h"
#include "platform/report/maquetacion.h"
#include "platform/report/vista_previa.h"
#include "platform/ui/dialogos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>

namespace {

// Often enough for the Cancel button to be heard at once, seldom enough to cost nothing.
constexpr qint64 kMilisegundosEntreAvisos = 100;

QElapsedTimer& RelojProgreso() {
    static QElapsedTimer reloj;
    if (!reloj.isValid()) reloj.start();
    return reloj;
}

QString TextoProgreso(const Informes::Progreso& p) {
    using Fase = Informes::Progreso::Fase;
    switch (p.fase) {
    case Fase::Filas:
        return QStringLiteral("Leídas %1 filas ...").arg(p.hecho);
    case Fase::Maquetacion:
        return QStringLiteral("Compaginando %1 de %2 filas ...").arg(p.hecho).arg(p.total);
    case Fase::Pintura:
        break;
    }
    return QStringLiteral("Página %1 de %2").arg(std::min(p.hecho + 1, p.total)).arg(p.total);
}

} // namespace

void AvisoSinRegistros() {
    Dialogos::Informacion(QStringLiteral("No existen registros entre los límites seleccionados."));
}

ProgresoEnProceso::ProgresoEnProceso() {
    if (EnProceso* ventana = MostrarEnProceso()) ventana->permitirCancelar(true);
}

ProgresoEnProceso::~ProgresoEnProceso() {
    EnProceso::Descargar();
}

bool ProgresoEnProceso::operator()(const Informes::Progreso& progreso) {
    EnProceso* ventana = EnProceso::Cargado();
    if (!ventana) return true;
    const qint64 ahora = RelojProgreso().elapsed();
    if (ultimo_ < 0 || ahora - ultimo_ >= kMilisegundosEntreAvisos) {
        ultimo_ = ahora;
        ventana->LbMsg()->setText(TextoProgreso(progreso));
        ventana->LbMsg()->adjustSize();
        QCoreApplication::processEvents();
        ventana = EnProceso::Cargado();
        if (!ventana) return true;
    }
    return !ventana->cancelado();
}

Informes::ConProgreso ConProgresoEnProceso() {
    return [](const std::function<void(const Informes::AlProgresar&)>& paso) {
        ProgresoEnProceso progreso;
        paso(progreso.alProgresar());
    };
}

bool MostrarLibro(const QString& procedimiento, const QString& codigo,
                  const std::vector<FilaLibro>& filas, const Informes::Informe& informe,
                  const QStringList& columnas) {
    if (!CrearLibroRegistro()) return false;
    MostrarEnProceso();
    struct Descarga {
        ~Descarga() { EnProceso::Descargar(); }
    } descarga;
    const QString id = NuevoIdLibro();
    if (!ConReintentoListado(procedimiento, kTablaLibro,
                             [&] { GrabarFilasLibro(DbTemporal, id, filas); }))
        return false;
    SituarContribuyente(codigo);

    std::optional<Informes::Maquetacion> maquetacion;
    {
        ProgresoEnProceso progreso;
        const auto hecha = ConReintentoListado(procedimiento, kTablaLibro, [&] {
            maquetacion.reset();
            try {
                Informes::FilasRecordset fuente(DbTemporal.openRecordset(
                    ConsultaFilasLibro(columnas), {id}, TipoRecordset::Snapshot));
                maquetacion = Informes::Maquetar(informe, fuente, progreso.alProgresar());
            } catch (const ErrorSistema& e) {
                if (e.numero() != Informes::kErrorCancelado) throw;
            }
        });
        if (!hecha || !maquetacion) return false;
    }
    EnProceso::Descargar();
    Informes::OpcionesVista opciones;
    opciones.maximizada = true;
    opciones.conProgreso = ConProgresoEnProceso();
    Informes::VerInforme(*maquetacion, nullptr, opciones);
    return true;
}
