#include "entries/cambio_tipos_iva.h"

#include "core/bases_datos.h"
#include "core/globales.h"
#include "core/opciones.h"
#include "core/tratar_error.h"
#include "platform/error_sistema.h"
#include "platform/ini/ini.h"
#include "platform/ui/ajuste_pantalla.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pantalla.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kVentanaCambioIva = QStringLiteral("CambiarTipoIVA");
const QString kSeccionCambioIva = QStringLiteral("CambiarTipoIVA");

} // namespace

void CambiarTiposIva(BaseDatos& db, const std::function<void()>& antesDeEscribir) {
    const QString clave = IdAplicacion.left(3);
    const bool yaHecho = LeerIni(FicheroIni, kSeccionCambioIva, clave) == u"Sí";
    const QString pregunta = QStringLiteral("¿Desea realizar") +
                             (yaHecho ? QStringLiteral(" de nuevo ") : QStringLiteral(" ")) +
                             QStringLiteral("la conversión de tipos de IVA para TODOS los clientes?");
    if (Dialogos::Mensaje(pregunta, Dialogos::Botones::SiNo + Dialogos::Icono::Pregunta,
                          QStringLiteral("Cambio tipos IVA")) != Dialogos::Respuesta::Si)
        return;
    GrabarIni(FicheroIni, kSeccionCambioIva, clave, QStringLiteral("Sí"));
    static const char* const kCambios[] = {
        "UPDATE ClientesProveedores SET PorcentajeIva = 21 WHERE PorcentajeIva = 18",
        "UPDATE ClientesProveedores SET PorcentajeIva = 10 WHERE PorcentajeIva = 8",
        "UPDATE ClientesProveedores SET PorcentajeRecargo = 5.2 WHERE PorcentajeRecargo = 4",
        "UPDATE ClientesProveedores SET PorcentajeRecargo = 1.4 WHERE PorcentajeRecargo = 1",
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        EnTransaccion(Espacio(), [&] {
            for (const char* sql : kCambios) {
                if (antesDeEscribir)
                    antesDeEscribir();
                db.execute(QString::fromLatin1(sql));
            }
        });
    } catch (const ErrorSistema& e) {
        QApplication::restoreOverrideCursor();
        TratarError(kVentanaCambioIva, QStringLiteral("IniProceso()"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    Dialogos::Mensaje(QStringLiteral("La conversión de los tipos de IVA/Recargo equivalencia ha finalizado."),
                      Dialogos::Botones::Aceptar + Dialogos::Icono::Informacion,
                      QStringLiteral("Cambio tipos IVA/Recargo"));
}

CambiarTipoIVA::CambiarTipoIVA(BaseDatos& db, std::function<void()> antesDeEscribir, QWidget* padre)
    : QDialog(padre), db_(db), antesDeEscribir_(std::move(antesDeEscribir)) {
    AjustarAPantalla(this);
    setObjectName(kVentanaCambioIva);
    setWindowTitle(QStringLiteral("Cambio tipos IVA"));
    setModal(true);
    auto* porcentaje = new QLabel(QStringLiteral("%"), this);
    QFont grande = porcentaje->font();
    grande.setPointSize(36);
    grande.setBold(true);
    porcentaje->setFont(grande);
    oper_ = new QLabel(QStringLiteral("Proceso para cambiar los tipos de IVA ..."), this);
    oper_->setObjectName(QStringLiteral("cLbOper"));
    auto* fila = new QHBoxLayout(this);
    fila->addWidget(porcentaje);
    fila->addWidget(oper_, 1);
}

void CambiarTipoIVA::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (activada_)
        return;
    activada_ = true;
    CentrarFormulario(this);
    // The work runs once the window is on screen, and the window closes when it ends, from the
    // event loop: closing from inside its own showing would leave a modal loop running.
    QMetaObject::invokeMethod(this, [this] { iniProceso(); }, Qt::QueuedConnection);
}

void CambiarTipoIVA::iniProceso() {
    CambiarTiposIva(db_, antesDeEscribir_);
    accept();
}

void RegistrarCambioTiposIva() {
    Opciones::Registrar(kVentanaCambioIva, [](const Apertura&) {
        CambiarTipoIVA ventana(DbDatos);
        ventana.exec();
    });
}
