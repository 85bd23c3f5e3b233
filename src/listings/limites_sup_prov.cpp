#include "listings/limites_sup_prov.h"

#include "core/globales.h"
#include "platform/ui/ajuste_pantalla.h"

#include <QApplication>
#include <QLineEdit>

LimitesSupProv::LimitesSupProv(const QString& clase, QWidget* padre)
    : VentanaLimites(QStringLiteral("LimitesSupProv"), DialogoLimites::SupProv, padre),
      clase_(clase) {
    setWindowTitle(QStringLiteral("Limites Listado") +
                   (clase == u"S" ? QStringLiteral(" - Suplidos") : QStringLiteral(" - Provisiones")));
    AjustarAPantalla(this);
}

QStringList PedirLimitesSupProv(const QString& clase, const LimitesDesdeMovimientos* previos) {
    return RespuestaDeLimites([&] {
        LimitesSupProv dialogo(clase, QApplication::activeWindow());
        if (previos) {
            dialogo.Cmp(CampoLimites::Codigo)->setText(previos->codigo);
            dialogo.Cmp(CampoLimites::Nombre)->setText(previos->nombre);
            dialogo.Cmp(CampoLimites::TipoActividad)->setText(previos->tipoActividad);
        }
        dialogo.exec();
    });
}
