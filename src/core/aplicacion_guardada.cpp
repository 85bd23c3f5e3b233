#include "core/aplicacion_guardada.h"

#include "core/tratar_error.h"
#include "platform/error_sistema.h"
#include "platform/ui/teclas_adelantadas.h"

#include <QWidget>
#include <exception>

namespace {

// The runtime's "internal error": what an exception that carries no error number is reported as.
constexpr long kErrorInterno = 51;

// Where the error happened: the window the receiver belongs to, as a procedure's own handler
// would name it.
QString VentanaDe(const QObject* receptor) {
    for (const QObject* o = receptor; o; o = o->parent()) {
        if (!o->isWidgetType())
            continue;
        const QWidget* ventana = static_cast<const QWidget*>(o)->window();
        if (!ventana->objectName().isEmpty())
            return ventana->objectName();
        if (!ventana->windowTitle().isEmpty())
            return ventana->windowTitle();
        break;
    }
    return QStringLiteral("Rutinas Generales");
}

// An event has no procedure name; the receiver that handled it is the nearest thing to one.
QString ProcedimientoDe(const QObject* receptor) {
    if (!receptor)
        return QString();
    return receptor->objectName().isEmpty() ? QString::fromLatin1(receptor->metaObject()->className())
                                            : receptor->objectName();
}

} // namespace

void TratarExcepcionEvento(const QObject* receptor) {
    const QString modulo = VentanaDe(receptor);
    const QString procedimiento = ProcedimientoDe(receptor);
    try {
        throw;
    } catch (const ErrorSistema& e) {
        TratarError(modulo, procedimiento, e);
    } catch (const std::exception& e) {
        TratarError(modulo, procedimiento, ErrorSistema(kErrorInterno, QString::fromUtf8(e.what())));
    } catch (...) {
        TratarError(modulo, procedimiento,
                    ErrorSistema(kErrorInterno, QStringLiteral("Error interno")));
    }
}

AplicacionGuardada::AplicacionGuardada(int& argc, char** argv) : QApplication(argc, argv) {
    TeclasAdelantadas::Instalar();
}

bool AplicacionGuardada::notify(QObject* receptor, QEvent* evento) {
    return NotificarConGuarda(receptor, [&] { return QApplication::notify(receptor, evento); });
}
