#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The rules of LimitesActDir (one taxpayer and one of its direct-estimation activities) over the
// texts of its fields, and the answer it leaves in ValorBrw; the window only binds its controls to
// these.

// The fields of LimitesActDir, Cmp(0) to Cmp(2).
namespace CampoActDir {
enum : int {
    Codigo = 0,
    Nombre = 1,    // shown: the taxpayer's name
    Actividad = 2, // shown: the description of the activity chosen; its Tag the counter
};
} // namespace CampoActDir

// The check of "&Aceptar" that failed: its message, under "Validar" after a beep, the focus then
// on the code. Nothing when the limits pass. codigoExiste is whether the trimmed code names a
// taxpayer; actividad the text of the activity field.
std::optional<QString> ValidarLimitesActDir(bool codigoExiste, const QString& actividad);

// The answer: a list of the trimmed code, the activity's counter (the Tag of the activity field),
// the activity's description and its VAT regime, each whole.
QStringList RespuestaLimitesActDir(const QString& codigo, const QString& contador,
                                   const QString& descripcion, const QString& regimen);

// The limits as a listing reads them from an answer.
struct LimitesActividad {
    QString codigo;
    qint64 actividad = 0;
    QString descripcion;
    QString regimen;
};
LimitesActividad LimitesDeActDir(const QStringList& respuesta);
