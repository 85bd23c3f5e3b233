#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The activity of an entry chosen in the browse grid (Ctrl+L on the activity field of the entry
// window and of the generators): the taxpayer's activities of the kind the field shows
// ("Directa", "Mod.Empre.", agricultural otherwise).
struct ActividadElegida {
    qint64 contador = 0;
    QString descripcion;
    QString regimen; // the activity's VAT regime code
};

// Tells the user when the taxpayer has no activity of that kind; nothing then, or when the user
// leaves the grid without a choice.
std::optional<ActividadElegida> BuscarActividadMov(QWidget* ventana, const QString& tipo,
                                                   const QString& codigo);

// The table of the taxpayer's activities of that kind.
QString TablaDeActividades(const QString& tipo);

// The grid itself, under the name whose definition makes its answer: the parts of that answer,
// trimmed.
std::optional<QStringList> ElegirActividad(QWidget* ventana, const QString& tipo,
                                           const QString& codigo, const QString& rejilla);
