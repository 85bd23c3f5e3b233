#pragma once

#include "listings/ventana_limites.h"

#include <QString>
#include <optional>

// "Limites Listado - Suplidos" or " - Provisiones": the limits of the lists of outlays ("S") and
// of fund provisions ("P").
class LimitesSupProv : public VentanaLimites {
public:
    explicit LimitesSupProv(const QString& clase, QWidget* padre = nullptr);
    const QString& clase() const { return clase_; }

private:
    QString clase_;
};

// What the entry window passes on when the list is started from its menu: the taxpayer's code and
// name, and the activity type, as its fields show them.
struct LimitesDesdeMovimientos {
    QString codigo;
    QString nombre;
    QString tipoActividad;
};

// The entry window's taxpayer and activity type, when a listing was started from its books menu.
std::optional<LimitesDesdeMovimientos> LimitesDeLaVentanaDeMovimientos();

// Shows LimitesSupProv for the class, filled first from the entry window when given: the answer,
// empty when left. ValorBrw is emptied before and after.
QStringList PedirLimitesSupProv(const QString& clase, const LimitesDesdeMovimientos* previos = nullptr);
