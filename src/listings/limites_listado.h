#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The rules of the limits dialogs of the books of entries (LimitesMov, LimitesSupProv) over the
// texts of their fields, and the answer they leave in ValorBrw; the windows only bind their
// controls to these.

// The fields of the limits dialogs, Cmp(0) to Cmp(9).
namespace CampoLimites {
enum : int {
    Codigo = 0,
    TipoActividad = 1,
    Concepto = 2, // LimitesMov
    Nif = 3,
    Desde = 4,
    Hasta = 5,
    Nombre = 6,      // shown: the taxpayer's name
    Actividad = 7,   // shown: the activity's description
    DesConcepto = 8, // shown: the concept's description (LimitesMov)
    CliPro = 9,      // shown: the client's or supplier's name
};
} // namespace CampoLimites

enum class DialogoLimites {
    Mov,     // LimitesMov: VAT register, sales and purchases, journals
    SupProv, // LimitesSupProv: outlays and fund provisions
};

// The texts of a limits dialog's fields and what its look-ups chose.
struct CamposLimites {
    std::array<QString, 10> cmp;
    // The activity chosen in the activity browse (field 7 shows its description); 0 none.
    qint64 actividad = 0;
    QString epigrafe;
    // The client or supplier chosen from its pick list; 0 when the NIF was only typed.
    qint64 cliPro = 0;
};

// A check that failed at acceptance: its message (title "Validar"), the field that gets the focus,
// and whether a beep goes first.
struct FalloLimites {
    QString mensaje;
    int campo = 0;
    bool pitido = false;
};

// The checks of "&Aceptar", in order; nothing when every one passes. codigoExiste is whether the
// trimmed code names a taxpayer.
std::optional<FalloLimites> ValidarLimites(const CamposLimites& campos, DialogoLimites dialogo,
                                           bool codigoExiste);

// The answers in ValorBrw: a list of the values, each whole (a "|" in a description stays in it),
// in the order LimitesDeMov and LimitesDeSupProv read them.
QStringList RespuestaLimitesMov(const CamposLimites& campos);
QStringList RespuestaLimitesSupProv(const CamposLimites& campos);

// The value list of the activity type field of the limits dialogs.
inline constexpr char kListaTipoActividadLimites[] = "****03Directa|D|Mod.Empre.|E|Mod.Agraria|A";

// The activity type letter of the type field's text: "D", "A" or "E".
QString LetraTipoActividad(const QString& texto);

// A day and month of 2016 as typed ("15/03", "15-3", "1503"); nothing when it is no date of 2016.
std::optional<QDate> LeerDiaMes(const QString& texto);

// Enter on a day field: four characters get a "/" between day and month, an empty field becomes
// "01/01" (the first) or "31/12" (the last), and a valid day is rewritten "dd/mm". Nothing when the
// text is no day of 2016: the field is emptied and keeps the focus.
std::optional<QString> DiaMesAlConfirmar(const QString& texto, bool ultimo);

// What Enter on the concept number does.
struct ConceptoConfirmado {
    enum class Resultado { Todos, FueraDeRango, SinDescripcion, Valido };
    Resultado resultado = Resultado::Todos;
    int numero = 0;
};
// descripciones: the taxpayer's 15 concepts of the side (index 0 is concept 1); empty when they
// were not read.
ConceptoConfirmado ConfirmarConcepto(const QString& texto,
                                     const std::array<QString, 15>& descripciones);

// The limits as a listing reads them from an answer.
struct LimitesLibro {
    QString codigo;
    QString nombre; // LimitesSupProv only
    QString tipoActividad;
    qint64 actividad = 0;
    QString descripcion;
    QString epigrafe; // LimitesMov only
    QDate desde;
    QDate hasta;
    // Nothing: every concept. "0" selects concept 0 only.
    std::optional<int> concepto;
    QString nif;     // empty: every client or supplier
    qint64 cliPro = 0; // not 0: this client or supplier, whatever the NIF
};
LimitesLibro LimitesDeMov(const QStringList& respuesta);
LimitesLibro LimitesDeSupProv(const QStringList& respuesta);

// A key typed on a taxpayer code field of the limits dialogs: digits, the letters A to Z and a to
// z, Ç, ç, Ñ, ñ and "-" are taken, and so are keys that type no character; the rest are dropped.
bool TeclaDeCodigoLimites(const QString& texto);

// The taxpayer's name as the limits dialogs show it: the surnames, then ", " and the first name
// when there is one.
QString NombreEnLimites(const QString& apellido1, const QString& apellido2, const QString& nombre);
