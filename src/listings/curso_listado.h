#pragma once

#include "core/tratar_error.h"
#include "listings/informe_libro.h"
#include "listings/libro_registro.h"
#include "platform/report/informe.h"
#include "platform/report/salida_informe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The course every book of entries follows once its rows are worked out: the work table made,
// the rows written under the run's Id, read back into the report, and the report shown in the
// maximised preview. Errors go to the error reporter as "Rutinas Impreso" with the listing's
// name, the table worked on as context; the answer 99 retries the step that failed.

inline const QString kModuloListados = QStringLiteral("Rutinas Impreso");

// "No existen registros entre los límites seleccionados." (title "Información").
void AvisoSinRegistros();

// Runs a step of a listing under the error reporter; nothing (false) when the user gave it up.
template <class Paso>
auto ConReintentoListado(const QString& procedimiento, const QString& contexto, Paso&& paso) {
    return ConReintento(kModuloListados, procedimiento, contexto, std::forward<Paso>(paso));
}

// The book itself: codigo the taxpayer made current again afterwards, columnas those the report
// reads. False when it stopped on an error or the user cancelled it.
bool MostrarLibro(const QString& procedimiento, const QString& codigo,
                  const std::vector<FilaLibro>& filas, const Informes::Informe& informe,
                  const QStringList& columnas);

// The progress of a long step in the window EnProceso, which counts the rows and pages and offers
// "&Cancelar": loaded when made and unloaded when it goes. Events are handled now and then, so
// that the button is heard.
class ProgresoEnProceso {
public:
    ProgresoEnProceso();
    ~ProgresoEnProceso();
    ProgresoEnProceso(const ProgresoEnProceso&) = delete;
    ProgresoEnProceso& operator=(const ProgresoEnProceso&) = delete;

    bool operator()(const Informes::Progreso& progreso);
    Informes::AlProgresar alProgresar() {
        return [this](const Informes::Progreso& p) { return (*this)(p); };
    }

private:
    qint64 ultimo_ = -1;
};

// The preview's printing and saving under ProgresoEnProceso.
Informes::ConProgreso ConProgresoEnProceso();
