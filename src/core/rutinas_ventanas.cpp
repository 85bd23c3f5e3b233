#include "core/rutinas_ventanas.h"

#include "core/en_proceso.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"
#include "platform/ui/twips.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cmath>

EnProceso* MostrarEnProceso(const QString& mensaje) {
    try {
        EnProceso* ventana = EnProceso::Cargar();
        ventana->LbMsg()->setText(mensaje.isEmpty() ? QStringLiteral("En proceso ...") : mensaje);
        ventana->LbMsg()->adjustSize();
        ventana->setWindowTitle(QString());
        ventana->show();
        QCoreApplication::processEvents();
        return ventana;
    } catch (...) {
        // A progress window that cannot be shown must not stop the work it announces.
        return EnProceso::Cargado();
    }
}

void Esperar(double segundos) {
    if (!(segundos > 0)) return;
    const qint64 total = std::llround(segundos * 1000);
    QElapsedTimer reloj;
    reloj.start();
    for (qint64 restante = total; restante > 0; restante = total - reloj.elapsed()) {
        QEventLoop bucle;
        QTimer::singleShot(std::chrono::milliseconds(restante), Qt::PreciseTimer, &bucle,
                           &QEventLoop::quit);
        bucle.exec();
    }
}

void OpcionNoDisponible() {
    PunteroPorDefecto();
    Dialogos::Informacion(QStringLiteral("La opción no está disponible en esta versión hasta la "
                                         "aprobación del modelo."));
}

void OpcionNoIncluida() {
    PunteroPorDefecto();
    Dialogos::Informacion(QStringLiteral("Esta opción no está incluida en esta versión del "
                                         "programa."));
}

int IndiceImpresora(const QString& controlador) {
    const QList<Dialogos::Impresora> impresoras = Dialogos::Actual().impresoras();
    for (qsizetype i = 0; i < impresoras.size(); ++i) {
        if (impresoras[i].controlador.compare(controlador, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
